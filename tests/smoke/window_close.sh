#!/usr/bin/env bash
# The real window appears with its title and ends with exit code 0 when Close is clicked.
# Usage: window_close.sh VEMOL
source "$(dirname "$0")/x_session.sh"
vemol=$1

start_x
start_program "$vemol"
wait_for_window

eval "$(xdotool getwindowgeometry --shell "$window")"
[ "$WIDTH" -ge 460 ] && [ "$HEIGHT" -ge 370 ] || fail "the window is ${WIDTH}x$HEIGHT"

click "${close_button[@]}"
expect_exit 0
echo "passed"
