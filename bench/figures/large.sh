#!/usr/bin/env bash
# Figures far past the other scripts' sizes, each against a peer or a
# smaller case in the same run:
#   listing-1m          walking and collecting 1,000,000 entries (half long
#                       names) in a fresh process, against find -printf
#   listing-memory-1m   growth of peak memory per listed entry
#   key-1m              a cursor key in a window on those entries, against
#                       one on 100 entries
#   sort-1m             sorting the listing by name, against listing it
#   tree-read-200k      READ of a drive of 200,000 directories against
#                       find -type d (READ ends at a full list of 32,767 lines)
# The fixtures are empty files and directories made once in the work
# directory and removed at the end.
set -euo pipefail
source "$(dirname "$0")/lib/common.bash"
export QT_QPA_PLATFORM=offscreen
entries=1000000
runs=3

make_work large
mkdir -p "$work/data/BIG" "$work/data/SMALL" "$work/tree"
(cd "$work/data/BIG" &&
    seq -f 'F%07g.DAT' 1 $((entries / 2)) | xargs touch &&
    seq -f 'a long file name %07g.text' 1 $((entries / 2)) | xargs -d '\n' touch)
(cd "$work/data/SMALL" && seq -f 'F%06g.DAT' 1 100 | xargs touch)
map_drive r "$work/data"
map_drive t "$work/tree"
dir='R:\BIG'

# ---- listing-1m ----
find_times=() rukan_times=()
for ((r = 0; r < runs; r++)); do
    t0=$(now); find "$work/data/BIG" -maxdepth 1 -printf '%y %s %T@ %f\n' >/dev/null; t1=$(now)
    find_times+=($((t1 - t0)))
    t0=$(now); n=$(run bench_listing once "$dir"); t1=$(now)
    rukan_times+=($((t1 - t0)))
done
[ "$n" -eq $((entries + 2)) ] || { echo "listing-1m: listed $n entries, expected $((entries + 2))" >&2; exit 1; }
a=$(printf '%s\n' "${rukan_times[@]}" | median); b=$(printf '%s\n' "${find_times[@]}" | median)
echo "# $entries entries in $base: rukan $((a / 1000)) ms in a fresh process, find $((b / 1000)) ms"
awk -v a="$a" -v b="$b" 'BEGIN { printf "listing-1m: ratio %.2f (rukan/find)\n", a / b }'

# ---- listing-memory-1m ----
run bench_listing memory "$dir" | sed 's/^listing-memory:/listing-memory-1m:/'

# ---- key-1m ----
keys=$(run bench_window key 'R:\SMALL' "$dir" 2000)
small_s=$(awk 'NR == 1 { print $2 }' <<<"$keys")
big_s=$(awk 'NR == 2 { print $2 }' <<<"$keys")
echo "# cursor key: $(awk -v s="$small_s" 'BEGIN { printf "%.1f", s * 1e6 }') us at 100 entries, $(awk -v s="$big_s" 'BEGIN { printf "%.1f", s * 1e6 }') us at $entries"
awk -v a="$big_s" -v b="$small_s" 'BEGIN { printf "key-1m: ratio %.2f (1m/100)\n", a / b }'

# ---- sort-1m ----
out=$(run bench_listing sort "$dir" $runs)
listing_s=$(awk '$1 == "listing" { print $2 }' <<<"$out")
sort_s=$(awk '$1 == "sort" { print $2 }' <<<"$out")
echo "# $entries entries: listing $(awk -v s="$listing_s" 'BEGIN { printf "%d", s * 1000 }') ms, sorting by name $(awk -v s="$sort_s" 'BEGIN { printf "%d", s * 1000 }') ms"
awk -v a="$sort_s" -v b="$listing_s" 'BEGIN { printf "sort-1m: ratio %.2f (sort/listing)\n", a / b }'
rm -rf "$work/data"

# ---- tree-read-200k: 400 directories of 499 subdirectories ----
(cd "$work/tree" && seq -f 'T%03g' 1 400 | xargs mkdir &&
    for d in T*; do (cd "$d" && seq -f 'S%03g' 1 499 | xargs mkdir); done)
[ "$(find "$work/tree" -mindepth 1 -type d | wc -l)" -eq 200000 ] || { echo "tree-read-200k: tree not made" >&2; exit 1; }
find_times=()
for ((r = 0; r < runs; r++)); do
    t0=$(now); find "$work/tree" -type d > /dev/null; t1=$(now)
    find_times+=($((t1 - t0)))
done
out=$(run bench_fileops tree 'T:\' $runs)
lines=$(awk '$1 == "lines" { print $2 }' <<<"$out")
read_us=$(awk '$1 == "read" { printf "%d", $2 * 1e6 }' <<<"$out")
find_us=$(printf '%s\n' "${find_times[@]}" | median)
echo "# 200,000 directories: READ $((read_us / 1000)) ms ($lines lines), find -type d $((find_us / 1000)) ms"
awk -v a="$read_us" -v b="$find_us" 'BEGIN { printf "tree-read-200k: ratio %.2f (rukan/find)\n", a / b }'
