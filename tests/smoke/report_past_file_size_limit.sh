#!/usr/bin/env bash
# Under a file size limit of zero the report cannot be written: the program says so in a message
# box and goes on, instead of being ended by the signal with a temporary file left behind.
# Usage: report_past_file_size_limit.sh VEMOL
source "$(dirname "$0")/x_session.sh"
vemol=$1

use_stand_in_opener
start_x
start_program bash -c 'ulimit -f 0 && exec "$0"' "$vemol"
wait_for_window

type_into "${s_field[@]}" 120
type_into "${r_field[@]}" 45
click "${compute_button[@]}"
click "${print_button[@]}"
two_windows() { [ "$(xdotool search --onlyvisible --name "$title_pattern" 2>/dev/null | wc -l)" -ge 2 ]; }
wait_until 50 two_windows || fail "no message box told of the failed report"
kill -0 "$program_pid" 2>/dev/null || fail "the program ended at the failed report"
xdotool key Return
sleep 0.3

leftovers=$(find "$work" -maxdepth 1 -name '*vemolout*' -printf '%f\n')
[ -z "$leftovers" ] || fail "files left behind: $leftovers"
[ ! -e "$work/opened" ] || fail "the editor was started after a failed report"

wait_for_window
click "${close_button[@]}"
expect_exit 0
echo "passed"
