#!/usr/bin/env bash
# Figures of the listing core: listing a directory of 100,000 entries against
# find(1), peak memory per listed entry, and sorting equal against distinct keys.
set -euo pipefail
source "$(dirname "$0")/lib/common.bash"
entries=100000
runs=5

make_work listing

# Half 8.3 names, half long names that need aliases.
mkdir -p "$work/data/BIG"
(cd "$work/data/BIG" &&
    seq -f 'F%06g.DAT' 1 $((entries / 2)) | xargs touch &&
    seq -f 'a long file name %06g.text' 1 $((entries / 2)) | xargs -d '\n' touch)
map_drive r "$work/data"
dir='R:\BIG'

find_times=() fresh_times=()
for ((r = 0; r < runs; r++)); do
    t0=$(now); find "$work/data/BIG" -maxdepth 1 -printf '%y %s %T@ %f\n' >/dev/null; t1=$(now)
    find_times+=($((t1 - t0)))
    t0=$(now); n=$(run bench_listing once "$dir"); t1=$(now)
    fresh_times+=($((t1 - t0)))
done
[ "$n" -eq $((entries + 2)) ] || { echo "listing-100k: listed $n entries, expected $((entries + 2))" >&2; exit 1; }
find_us=$(printf '%s\n' "${find_times[@]}" | median)
fresh_us=$(printf '%s\n' "${fresh_times[@]}" | median)

in_process=$(run bench_listing time "$dir" $runs)
cold_us=$(awk '/^cold/ { printf "%d", $2 * 1e6 }' <<<"$in_process")
warm_us=$(awk '/^warm/ { printf "%d", $2 * 1e6 }' <<<"$in_process")
dos_us=$(awk '/^find/ { printf "%d", $2 * 1e6 }' <<<"$in_process")

echo "# $entries entries in $base: find $((find_us / 1000)) ms; rukan cold (DOS layer reset) $((cold_us / 1000)) ms, fresh process $((fresh_us / 1000)) ms, listed again $((warm_us / 1000)) ms"
echo "# of the cold listing, the DOS layer's find-first/find-next alone take $((dos_us / 1000)) ms"
awk -v a="$cold_us" -v b="$find_us" 'BEGIN { printf "listing-100k: ratio %.2f (rukan/find)\n", a / b }'
awk -v a="$fresh_us" -v b="$find_us" 'BEGIN { printf "listing-100k-fresh-process: ratio %.2f (rukan/find)\n", a / b }'
awk -v a="$warm_us" -v b="$find_us" 'BEGIN { printf "listing-100k-listed-again: ratio %.2f (rukan/find)\n", a / b }'

run bench_listing memory "$dir"
run bench_sort $entries $runs
