#!/usr/bin/env bash
# Figures of commands on many marked files in one directory: the time per
# file with 10,000 marked against 1,000 marked (1.00 when the work grows in
# proportion, 10 when every file costs a pass over the directory). The names
# are Japanese, with second bytes that look like lower-case letters.
#   marked-delete-10k   D on every file
#   marked-copy-10k     C of every file into an empty directory
set -euo pipefail
source "$(dirname "$0")/lib/common.bash"
export QT_QPA_PLATFORM=offscreen
runs=3

make_work marked
mkdir -p "$work/data"
map_drive r "$work/data"

# fill N: R:\J holds N empty files テ00001.TXT ...; R:\OUT is empty.
fill() {
    rm -rf "$work/data/J" "$work/data/OUT"
    mkdir -p "$work/data/J" "$work/data/OUT"
    (cd "$work/data/J" && seq -f 'テ%05g.TXT' 1 "$1" | xargs touch)
}

# per_file KEY N: median seconds per file of the command over N marked files.
per_file() {
    local key=$1 n=$2 times=() out
    for ((r = 0; r < runs; r++)); do
        fill "$n"
        out=$(run bench_fileops marked "$key" 'R:\J' 'R:\OUT')
        [ "$(awk '{ print $3 }' <<<"$out")" -eq "$n" ] || { echo "marked: $n files not marked" >&2; exit 1; }
        times+=("$(awk '{ print $2 }' <<<"$out")")
    done
    case $key in
    D) [ -z "$(ls "$work/data/J")" ] || { echo "marked-delete: files left" >&2; exit 1; } ;;
    C) [ "$(ls "$work/data/OUT" | wc -l)" -eq "$n" ] || { echo "marked-copy: not all copied" >&2; exit 1; } ;;
    esac
    printf '%s\n' "${times[@]}" | sort -g | awk -v n="$n" '{ v[NR] = $1 } END { printf "%.9f", v[int((NR + 1) / 2)] / n }'
}

for cmd in delete:D copy:C; do
    name=${cmd%%:*} key=${cmd##*:}
    small=$(per_file "$key" 1000)
    big=$(per_file "$key" 10000)
    echo "# $name of marked files: $(awk -v s="$small" 'BEGIN { printf "%.1f", s * 1e6 }') us per file of 1,000, $(awk -v s="$big" 'BEGIN { printf "%.1f", s * 1e6 }') us per file of 10,000"
    awk -v a="$big" -v b="$small" -v n="marked-$name-10k" 'BEGIN { printf "%s: ratio %.2f (per file 10k/1k)\n", n, a / b }'
done
