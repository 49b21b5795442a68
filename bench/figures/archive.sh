#!/usr/bin/env bash
# Figure of the archive window: opening and painting a window on an archive
# of 10,000 members, against another LZH tool listing the same archive.
set -euo pipefail
source "$(dirname "$0")/lib/common.bash"
export QT_QPA_PLATFORM=offscreen
members=10000
runs=5

make_work archive
mkdir -p "$work/data/SRC"
(cd "$work/data/SRC" && seq -f 'F%06g.DAT' 1 $members | while read -r f; do echo "$f" > "$f"; done)
map_drive r "$work/data"
(cd "$work/data/SRC" && "$build/rukan-lha" "a R:\\BIG.LZH $(seq -f 'F%06g.DAT' 1 $members | tr '\n' ' ')" >/dev/null)

window=$(run bench_archive open 'R:\BIG.LZH' $runs)
window_s=$(awk '{ print $2 }' <<<"$window")
shown=$(awk '{ print $3 }' <<<"$window")
[ "$shown" -eq "$members" ] || { echo "archive-open-10k: the window shows $shown of $members members" >&2; exit 1; }

times=()
for _ in $(seq $runs); do
    t0=$(now)
    lhasa l "$work/data/BIG.LZH" >/dev/null
    times+=($(( $(now) - t0 )))
done
lhasa_s=$(printf '%s\n' "${times[@]}" | median | awk '{ printf "%.6f", $1 / 1e6 }')
echo "# $members members: window opened and painted $(awk -v s="$window_s" 'BEGIN { printf "%d", s * 1000 }') ms, lhasa l $(awk -v s="$lhasa_s" 'BEGIN { printf "%d", s * 1000 }') ms"
awk -v a="$window_s" -v b="$lhasa_s" 'BEGIN { printf "archive-open-10k: ratio %.2f (rukan/lhasa)\n", a / b }'
