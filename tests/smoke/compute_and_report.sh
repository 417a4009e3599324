#!/usr/bin/env bash
# Types S, R and two observed numbers into the real window, clicks Compute and "Print into
# file", and compares vemolout.txt byte for byte with what vemol-cli reports for the same texts.
# The desktop's opener is a stand-in that records how it was started.
# Usage: compute_and_report.sh VEMOL VEMOL_CLI
source "$(dirname "$0")/x_session.sh"
vemol=$1
vemol_cli=$2

use_stand_in_opener
start_x
start_program "$vemol"
wait_for_window

type_into "${s_field[@]}" 120
type_into "${r_field[@]}" 45
type_into "${observed_field1[@]}" 20
type_into "${observed_field2[@]}" 10
click "${compute_button[@]}"
click "${print_button[@]}"

opened() { [ -s "$work/opened" ]; }
wait_until 50 opened || fail "no editor was started"
[ "$(cat "$work/opened")" = "$(cd "$work" && pwd -P) vemolout.txt" ] ||
    fail "the editor was started as: $(cat "$work/opened")"

"$vemol_cli" report 120 45 20 10 >"$work/expected.txt"
cmp "$work/expected.txt" "$work/vemolout.txt" || fail "vemolout.txt differs from vemol-cli report"

click "${close_button[@]}"
expect_exit 0
echo "passed"
