#!/usr/bin/env bash
# A click into a field of a window that is not yet active gives that field the keyboard, though
# the window system reports the activation after the click: what is typed next lands there.
# Usage: click_into_inactive_window.sh VEMOL
source "$(dirname "$0")/x_session.sh"
vemol=$1

use_stand_in_opener
start_x
start_program "$vemol"
wait_for_window_shown
[ "$(xdotool getactivewindow 2>/dev/null)" != "$window" ] || fail "the window was active before the click"

type_into "${s_field[@]}" 120
type_into "${r_field[@]}" 45
click "${compute_button[@]}"
click "${print_button[@]}"
reported() { [ -s "$work/vemolout.txt" ]; }
wait_until 50 reported || fail "no report was written"
sr_line=$(sed -n 3p "$work/vemolout.txt" | tr -d '\r')
[ "$sr_line" = "S=120 R=45" ] || fail "the report says '$sr_line': typing after the first click was lost"

click "${close_button[@]}"
expect_exit 0
echo "passed"
