#!/usr/bin/env bash
# Starting the program on a directory of 100,000 entries (half long names)
# against starting it on an empty one, each until it is idle with the
# listing painted:
#   start-100k   ratio of the medians (rukan/bare)
# Idle is the main thread using no CPU time for 300 ms; the time is taken
# to the last moment it used any. The program runs headless and is ended
# by its process id once idle.
set -euo pipefail
source "$(dirname "$0")/lib/common.bash"
export QT_QPA_PLATFORM=offscreen
entries=100000
runs=5

make_work start
mkdir -p "$work/data/BIG" "$work/data/EMPTY"
(cd "$work/data/BIG" &&
    seq -f 'F%06g.DAT' 1 $((entries / 2)) | xargs touch &&
    seq -f 'a long file name %06g.text' 1 $((entries / 2)) | xargs -d '\n' touch)
map_drive r "$work/data"

# cpu_ns PID: the CPU time of the process's main thread in nanoseconds.
cpu_ns() { awk '{ print $1 }' "/proc/$1/schedstat" 2>/dev/null; }

# until_idle DIR: microseconds from the start on DIR until idle.
until_idle() {
    local t0 pid last now used prev=-1
    t0=$(now)
    "$build/rukan" "$1" 2>>"$work/stderr" &
    pid=$!
    last=$t0
    while used=$(cpu_ns $pid) && [ -n "$used" ]; do
        now=$(now)
        if [ "$used" != "$prev" ]; then prev=$used; last=$now; fi
        [ $((now - last)) -lt 300000 ] || break
        sleep 0.002
    done
    kill "$pid" 2>/dev/null || { echo "start: the program ended by itself" >&2; cat "$work/stderr" >&2; exit 1; }
    wait "$pid" 2>/dev/null || true
    echo $((last - t0))
}

until_idle "$work/data/EMPTY" >/dev/null  # the first start makes the installation
bare=() big=()
for ((r = 0; r < runs; r++)); do
    bare+=("$(until_idle "$work/data/EMPTY")")
    big+=("$(until_idle "$work/data/BIG")")
done
a=$(printf '%s\n' "${big[@]}" | median); b=$(printf '%s\n' "${bare[@]}" | median)
echo "# start until idle: $((b / 1000)) ms on an empty directory, $((a / 1000)) ms on $entries entries"
awk -v a="$a" -v b="$b" 'BEGIN { printf "start-100k: ratio %.2f (rukan/bare)\n", a / b }'
