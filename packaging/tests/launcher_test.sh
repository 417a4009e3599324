#!/usr/bin/env bash
# The desktop launcher, installed as the package installs it, started by the desktop entry's
# Exec line with a stand-in for vemol that records where and how it was started.
# Arguments: the cmake program and the build directory.
set -euo pipefail
cmake=$1
build_dir=$2

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
prefix="$scratch/prefix with blank"
"$cmake" --install "$build_dir" --prefix "$prefix" --component desktop >/dev/null

failures=0
fail() {
    echo "FAILED: $*" >&2
    failures=$((failures + 1))
}

# The stand-in writes its working folder, process id and arguments into $STANDIN_RECORD and
# exits with $STANDIN_EXIT.
cat >"$prefix/bin/vemol" <<'STANDIN'
#!/bin/sh
{ pwd -P; echo "$$"; for a in "$@"; do printf '%s\n' "$a"; done; } >"$STANDIN_RECORD"
exit "${STANDIN_EXIT:-0}"
STANDIN
chmod +x "$prefix/bin/vemol"

# A vemol earlier on PATH must not be the one started.
mkdir -p "$scratch/decoy"
printf '#!/bin/sh\necho decoy >"$STANDIN_RECORD"\nexit 99\n' >"$scratch/decoy/vemol"
chmod +x "$scratch/decoy/vemol"

entry="$prefix/share/applications/vemol.desktop"
[ -f "$entry" ] || { echo "FAILED: no desktop entry at $entry" >&2; exit 1; }
exec_line=$(sed -n 's/^Exec=//p' "$entry")
launcher=${exec_line%% *}
[ -x "$prefix/bin/$launcher" ] || { echo "FAILED: Exec=$exec_line names no program in bin" >&2; exit 1; }

# Starts the entry's Exec line as a desktop does, from / and with the launcher found on PATH.
# Sets $status, $record and $pid, the process that the desktop started.
start_from_menu() {
    local home=$1
    record="$scratch/record"
    rm -f "$record"
    status=0
    (cd / && HOME=$home PATH="$scratch/decoy:$prefix/bin:/usr/bin:/bin" STANDIN_RECORD=$record \
        exec sh -c "exec $exec_line") 2>"$scratch/stderr" &
    pid=$!
    wait "$pid" || status=$?
}

# First start: the folder is made, the help text copied, the program started inside it.
home="$scratch/home of a user"
mkdir -p "$home"
start_from_menu "$home"
[ "$status" -eq 0 ] || fail "first start: exit code $status ($(cat "$scratch/stderr"))"
[ -d "$home/Vemol" ] || fail "first start: no folder $home/Vemol"
cmp -s "$home/Vemol/help.txt" "$prefix/share/vemol/help.txt" ||
    fail "first start: help.txt in the working folder is not the installed help text"
[ "$(head -n 1 "$record" 2>/dev/null)" = "$(cd "$home/Vemol" && pwd -P)" ] ||
    fail "first start: vemol ran in '$(head -n 1 "$record" 2>/dev/null)', not in $home/Vemol"
[ "$(wc -l <"$record")" -eq 2 ] || fail "first start: vemol got arguments: $(tail -n +3 "$record")"
# Replaced by vemol rather than waiting for it: the desktop then tracks the program itself.
[ "$(sed -n 2p "$record")" = "$pid" ] || fail "first start: vemol is not the process the desktop started"

# A user's edited copy is kept, byte for byte and with its time stamp.
printf 'my notes\r\n' >>"$home/Vemol/help.txt"
cp -p "$home/Vemol/help.txt" "$scratch/edited"
touch -d '2001-01-01' "$home/Vemol/help.txt" "$scratch/edited"
start_from_menu "$home"
[ "$status" -eq 0 ] || fail "second start: exit code $status"
cmp -s "$home/Vemol/help.txt" "$scratch/edited" || fail "second start: the edited help.txt was replaced"
[ "$home/Vemol/help.txt" -nt "$scratch/edited" ] && fail "second start: help.txt was rewritten"
[ "$(head -n 1 "$record")" = "$(cd "$home/Vemol" && pwd -P)" ] || fail "second start: wrong folder"

# Other files of the user stay, and a deleted help text comes back.
printf 'old report\r\n' >"$home/Vemol/vemolout.txt"
rm "$home/Vemol/help.txt"
start_from_menu "$home"
cmp -s "$home/Vemol/help.txt" "$prefix/share/vemol/help.txt" || fail "a deleted help.txt was not copied again"
[ "$(cat "$home/Vemol/vemolout.txt")" = $'old report\r' ] || fail "vemolout.txt was touched"

# The program's exit code is the launcher's: it execs vemol.
export STANDIN_EXIT=3
start_from_menu "$home"
unset STANDIN_EXIT
[ "$status" -eq 3 ] || fail "exit code 3 of vemol came back as $status"

# Started through a link, as from another bin folder, it still finds its own files.
ln -s "$prefix/bin/$launcher" "$scratch/linked-launcher"
home2="$scratch/home2"
mkdir -p "$home2"
status=0
(cd / && HOME=$home2 STANDIN_RECORD="$scratch/record" "$scratch/linked-launcher") || status=$?
[ "$status" -eq 0 ] && [ -f "$home2/Vemol/help.txt" ] || fail "start through a link: exit code $status"

# A file where the folder should be: a message, and the program is not started.
home3="$scratch/home3"
mkdir -p "$home3"
printf 'not a folder' >"$home3/Vemol"
start_from_menu "$home3"
[ "$status" -ne 0 ] || fail "with a file named Vemol the launcher succeeded"
[ -e "$record" ] && fail "with a file named Vemol vemol was started"
grep -q 'working folder' "$scratch/stderr" || fail "with a file named Vemol no message: $(cat "$scratch/stderr")"

if [ "$failures" -eq 0 ]; then
    echo "desktop launcher: all checks passed"
fi
exit $((failures > 0))
