#!/usr/bin/env bash
# Figures of the file window: a cursor key in a listing of 100,000 entries
# against one of 100 entries (only the two changed cells are repainted), and
# opening and painting a window on 100,000 entries against listing them alone.
set -euo pipefail
source "$(dirname "$0")/lib/common.bash"
export QT_QPA_PLATFORM=offscreen
entries=100000

make_work window

mkdir -p "$work/data/BIG" "$work/data/SMALL"
(cd "$work/data/BIG" && seq -f 'F%06g.DAT' 1 $entries | xargs touch)
(cd "$work/data/SMALL" && seq -f 'F%06g.DAT' 1 100 | xargs touch)
map_drive r "$work/data"

keys=$(run bench_window key 'R:\SMALL' 'R:\BIG' 4000)
small_s=$(awk 'NR == 1 { print $2 }' <<<"$keys")
big_s=$(awk 'NR == 2 { print $2 }' <<<"$keys")
echo "# cursor key: $(awk -v s="$small_s" 'BEGIN { printf "%.1f", s * 1e6 }') us at 100 entries, $(awk -v s="$big_s" 'BEGIN { printf "%.1f", s * 1e6 }') us at $entries"
awk -v a="$big_s" -v b="$small_s" 'BEGIN { printf "key-100k: ratio %.2f (100k/100)\n", a / b }'

open=$(run bench_window open 'R:\BIG' 5)
listing_s=$(awk '/^listing/ { print $2 }' <<<"$open")
window_s=$(awk '/^window/ { print $2 }' <<<"$open")
echo "# $entries entries: listing alone $(awk -v s="$listing_s" 'BEGIN { printf "%d", s * 1000 }') ms, window opened and painted $(awk -v s="$window_s" 'BEGIN { printf "%d", s * 1000 }') ms"
awk -v a="$window_s" -v b="$listing_s" 'BEGIN { printf "open-100k: ratio %.2f (window/listing)\n", a / b }'
