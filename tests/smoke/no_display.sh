#!/usr/bin/env bash
# Without a display, or with one that cannot be reached, the program says so in one line on
# standard error and ends with exit code 1, instead of aborting inside the toolkit.
# Usage: no_display.sh VEMOL
set -euo pipefail
vemol=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() {
    echo "FAILED: $*" >&2
    exit 1
}

# Runs the program with env's arguments; sets $code and $said, what it wrote on standard error.
start() {
    code=0
    (cd "$work" && exec timeout 20 env -u QT_QPA_PLATFORM "$@" "$vemol") 2>"$work/stderr" || code=$?
    said=$(cat "$work/stderr")
}

start -u DISPLAY -u WAYLAND_DISPLAY
[ "$code" -eq 1 ] || fail "with no display: exit code $code ($said)"
[ "$said" = "vemol: the window needs a desktop session, and neither DISPLAY nor WAYLAND_DISPLAY is set" ] ||
    fail "with no display it said: $said"

start -u DISPLAY WAYLAND_DISPLAY=
[ "$code" -eq 1 ] && [ "$(wc -l <"$work/stderr")" -eq 1 ] || fail "with empty names: exit code $code ($said)"

# A display that no server answers; Qt's own warnings name it before the program's line.
n=900
while [ -e "/tmp/.X11-unix/X$n" ]; do n=$((n + 1)); done
start -u WAYLAND_DISPLAY DISPLAY=":$n"
[ "$code" -eq 1 ] || fail "with DISPLAY=:$n: exit code $code ($said)"
[ "$(tail -n 1 <<<"$said")" = "vemol: the window needs a desktop session, and the display cannot be reached" ] ||
    fail "with DISPLAY=:$n it said: $said"
echo "passed"
