#!/usr/bin/env bash
# Figures of launching and of the viewer: WinExec of a program that sleeps
# for a minute against one of /bin/true (it never waits), a page key of the
# viewer near the end of a text against near its start, and the last page
# (Shift+Home) of a 1 GiB text file against that of a 64 KiB one. The 1 GiB
# file is written to a disk folder (not to memory) and removed at the end.
set -euo pipefail
source "$(dirname "$0")/lib/common.bash"
export QT_QPA_PLATFORM=offscreen

make_work viewer
cd "$work"

launch=$(run bench_launch 200)
true_s=$(awk '/^true/ { print $2 }' <<<"$launch")
sleep_s=$(awk '/^sleep/ { print $2 }' <<<"$launch")
true_key=$(awk '/^true/ { print $3 }' <<<"$launch")
sleep_key=$(awk '/^sleep/ { print $3 }' <<<"$launch")
sleeping=$(awk '/^sleeping/ { print $2 }' <<<"$launch")
us() { awk -v s="$1" 'BEGIN { printf "%.0f", s * 1e6 }'; }
echo "# WinExec: $(us "$true_s") us for true, $(us "$sleep_s") us for sleep 60 ($sleeping still asleep when measured); a file window key after it: $(us "$true_key") us and $(us "$sleep_key") us"
awk -v a="$sleep_s" -v b="$true_s" 'BEGIN { printf "winexec-sleep: ratio %.2f (sleep/true)\n", a / b }'

disk=$(mktemp -d /var/tmp/rukan-bench-viewer.XXXXXX)
trap 'rm -rf "$work" "$disk"' EXIT
map_drive r "$disk"
viewer=$(run bench_viewer 2000 R)
start_s=$(awk '$1 == "start" { print $2 }' <<<"$viewer")
end_s=$(awk '$1 == "end" { print $2 }' <<<"$viewer")
echo "# viewer page key over $(awk '/^bytes/ { print $2 }' <<<"$viewer") bytes in $(awk '/^lines/ { print $2 }' <<<"$viewer") lines, $(awk '/^rows/ { print $2 }' <<<"$viewer") rows: $(us "$start_s") us at the start, $(us "$end_s") us at the end"
awk -v a="$end_s" -v b="$start_s" 'BEGIN { printf "viewer-page-end: ratio %.2f (end/start)\n", a / b }'

end64k=$(awk '/^end64k/ { print $2 }' <<<"$viewer")
end1g=$(awk '/^end1g/ { print $2 }' <<<"$viewer")
echo "# viewer Shift+Home from the first page: $(us "$end64k") us on 64 KiB, $(us "$end1g") us on 1 GiB"
awk -v a="$end1g" -v b="$end64k" 'BEGIN { printf "viewer-end-1g: ratio %.2f (1g/64k)\n", a / b }'
