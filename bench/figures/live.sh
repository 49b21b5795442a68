#!/usr/bin/env bash
# Figures of the status line and the live windows: a cursor key in a window
# on 100,000 entries with long host names, with the frame's status line shown
# against hidden; and 1,000 files made in one burst in a shown directory of
# 100,000 entries by another process, the program's CPU time until its
# window lists them against one listing of the directory (a burst must cost
# one read, not one per change).
set -euo pipefail
source "$(dirname "$0")/lib/common.bash"
export QT_QPA_PLATFORM=offscreen
entries=100000

make_work live

mkdir -p "$work/data/LONG"
(cd "$work/data/LONG" && seq -f 'Entry number %06g with a long host name.dat' 1 $entries | tr '\n' '\0' | xargs -0 touch)
map_drive r "$work/data"

keys=$(run bench_window status 'R:\LONG' 4000)
with_s=$(awk '/^with / { print $2 }' <<<"$keys")
without_s=$(awk '/^without / { print $2 }' <<<"$keys")
echo "# cursor key at $entries entries: $(awk -v s="$with_s" 'BEGIN { printf "%.1f", s * 1e6 }') us with the status line, $(awk -v s="$without_s" 'BEGIN { printf "%.1f", s * 1e6 }') us without"
awk -v a="$with_s" -v b="$without_s" 'BEGIN { printf "status-key-100k: ratio %.2f (with/without)\n", a / b }'

mkdir -p "$work/data/BIG"
(cd "$work/data/BIG" && seq -f 'F%06g.DAT' 1 $entries | xargs touch)
burst=$(run bench_window burst 'R:\BIG' "$work/data/BIG" 5)
burst_s=$(awk '/^burst / { print $2 }' <<<"$burst")
listing_s=$(awk '/^listing / { print $2 }' <<<"$burst")
echo "# 1,000 files made at once in $entries: $(awk -v s="$burst_s" 'BEGIN { printf "%.1f", s * 1e3 }') ms of CPU until listed, one listing $(awk -v s="$listing_s" 'BEGIN { printf "%.1f", s * 1e3 }') ms"
awk -v a="$burst_s" -v b="$listing_s" 'BEGIN { printf "refresh-burst-100k: ratio %.2f (burst/listing)\n", a / b }'
