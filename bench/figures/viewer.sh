#!/usr/bin/env bash
# Figures of launching and of the viewer: WinExec of a program that sleeps
# for a minute against one of /bin/true (it never waits), and a page key of
# the viewer at the end of its largest text against at its start.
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

viewer=$(run bench_viewer 2000)
start_s=$(awk '/^start/ { print $2 }' <<<"$viewer")
end_s=$(awk '/^end/ { print $2 }' <<<"$viewer")
echo "# viewer page key over $(awk '/^bytes/ { print $2 + 1 }' <<<"$viewer") bytes in $(awk '/^lines/ { print $2 }' <<<"$viewer") lines, $(awk '/^rows/ { print $2 }' <<<"$viewer") rows: $(us "$start_s") us at the start, $(us "$end_s") us at the end"
awk -v a="$end_s" -v b="$start_s" 'BEGIN { printf "viewer-page-end: ratio %.2f (end/start)\n", a / b }'
