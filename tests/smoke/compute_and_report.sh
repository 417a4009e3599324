#!/usr/bin/env bash
# Types S, R and two observed numbers into the real window, clicks Compute and "Print into
# file", and compares vemolout.txt byte for byte with what vemol-cli reports for the same texts.
# The desktop's opener is a stand-in that records how it was started.
# Usage: compute_and_report.sh VEMOL VEMOL_CLI
source "$(dirname "$0")/x_session.sh"
vemol=$1
vemol_cli=$2

mkdir "$work/bin"
cat >"$work/bin/xdg-open" <<OPENER
#!/bin/sh
printf '%s %s\n' "\$(pwd -P)" "\$*" >>"$work/opened"
OPENER
chmod +x "$work/bin/xdg-open"

start_x
PATH="$work/bin:$PATH" start_program "$vemol"
wait_for_window

type_into 130 46 120  # S
type_into 230 46 45   # R
type_into 130 101 20  # observed, captured 1 x
type_into 130 126 10  # observed, captured 2 x
click 390 102         # Compute
click 390 132         # Print into file

opened() { [ -s "$work/opened" ]; }
wait_until 50 opened || fail "no editor was started"
[ "$(cat "$work/opened")" = "$(cd "$work" && pwd -P) vemolout.txt" ] ||
    fail "the editor was started as: $(cat "$work/opened")"

"$vemol_cli" report 120 45 20 10 >"$work/expected.txt"
cmp "$work/expected.txt" "$work/vemolout.txt" || fail "vemolout.txt differs from vemol-cli report"

click 390 242  # Close
expect_exit 0
echo "passed"
