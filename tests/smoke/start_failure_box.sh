#!/usr/bin/env bash
# Told by the desktop launcher that a start failed, the program shows the message in a message
# box titled like its window, and ends with exit code 1 once the box is answered.
# Usage: start_failure_box.sh VEMOL
source "$(dirname "$0")/x_session.sh"
vemol=$1

start_x
start_program env VEMOL_START_FAILURE="Vemol cannot start: /home/anna/Vemol is not a folder." "$vemol"
wait_for_window
# The main window has no default button: only a message box ends on Return.
xdotool key Return
expect_exit 1
echo "passed"
