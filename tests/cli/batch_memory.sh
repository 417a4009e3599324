#!/usr/bin/env bash
# vemol-cli batch keeps its memory bounded whatever the input: hostile inputs are streamed into
# it (never stored) and its peak resident size, as /usr/bin/time measures it, must stay under
# 16 MB. A virtual-memory limit makes a regression fail at once instead of filling the machine.
# Usage: batch_memory.sh VEMOL_CLI
set -euo pipefail
cli=$1
limit_kb=16384
[ -x /usr/bin/time ] || { echo "SKIP: /usr/bin/time is missing (Debian package time)"; exit 0; }

megabytes_of() {  # megabytes_of COUNT CHAR: COUNT MB of CHAR
    head -c "$(( $1 * 1024 * 1024 ))" /dev/zero | tr '\0' "$2"
}

declare -A inputs=(
    ["50 MB of commas in one record"]='printf "120,45"; megabytes_of 50 ","; printf "\n120,45\n"'
    ["a 100 MB line of digits"]='megabytes_of 100 7; printf "\n120,45\n"'
    ["a 100 MB R"]='printf "120,"; megabytes_of 100 7; printf "\n"'
    ["an unterminated quote before 100 MB"]='printf "120,45\n\"1"; megabytes_of 100 x'
    ["a million rows"]='printf "S,R\n"; yes 120,45 | head -n 1000000'
)

failed=0
for name in "${!inputs[@]}"; do
    # time's last line is "EXIT-STATUS PEAK-KB"; exit 1 (some row has no result) is expected.
    result=$( { eval "${inputs[$name]}"; } |
              ( ulimit -v $(( 256 * 1024 )); /usr/bin/time -f '%x %M' -o /dev/stderr "$cli" batch 2>&1 >/dev/null ) |
              tail -n 1 ) || true
    read -r status peak <<<"$result"
    if ! [[ $status =~ ^[01]$ && $peak =~ ^[0-9]+$ ]] || (( peak >= limit_kb )); then
        echo "FAIL: $name: exit status ${status:-?}, peak resident size ${peak:-?} kB, limit $limit_kb kB"
        failed=1
    else
        echo "ok: $name: peak resident size $peak kB"
    fi
done
exit $failed
