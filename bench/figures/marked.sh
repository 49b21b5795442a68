#!/usr/bin/env bash
# Figures of commands on many marked files in one directory: the time per
# file with 10,000 marked against 1,000 marked (1.00 when the work grows in
# proportion, 10 when every file costs a pass over the directory). The names
# are Japanese, with second bytes that look like lower-case letters.
#   marked-delete-10k   D on every file
#   marked-copy-10k     C of every file into an empty directory
# and the same commands on 10,000 marked files against the shell tools on the
# same files, each pair in one run:
#   copy-marked-10k     C into a directory of another drive, against cp
#   delete-marked-10k   D, against rm
#   move-marked-10k     M to another drive, against mv; that drive is on
#                       another file system when one can be had, where mv
#                       copies too (on the same one it only renames)
#   marked-scaling      C of 40,000 marked files against 10,000
set -euo pipefail
source "$(dirname "$0")/lib/common.bash"
export QT_QPA_PLATFORM=offscreen
runs=3

make_work marked
mkdir -p "$work/data" "$work/other"
map_drive r "$work/data"
map_drive s "$work/other"
# The move's drive: a directory of another file system, removed at the end.
far=$(mktemp -d "${TMPDIR:-/tmp}/rukan-bench-far.XXXXXX")
trap 'rm -rf "$work" "$far"' EXIT
if [ "$(stat -c %d "$far")" = "$(stat -c %d "$work")" ]; then
    rm -rf "$far"; far="$work/far"; mkdir -p "$far"
    echo "# move-marked-10k: no second file system; mv renames"
fi
map_drive m "$far"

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

# ---- against the shell tools ----
ratio() { awk -v a="$2" -v b="$3" -v n="$1" -v w="$4" 'BEGIN { printf "%s: ratio %.2f (%s)\n", n, a / b, w }'; }
ms() { awk -v s="$1" 'BEGIN { printf "%d", s * 1000 }'; }
# in DIR: the files a shell tool is given, listed before the timing as the
# marks are set before the key.
files=()
in_dir() { files=("$1"/*); }
# timed COMMAND...: seconds it takes.
timed() { local t0 t1; t0=$(now); "$@"; t1=$(now); awk -v a="$t0" -v b="$t1" 'BEGIN { printf "%.6f", (b - a) / 1e6 }'; }
# rukan KEY DEST N: seconds of the command on N marked files of R:\J.
rukan() {
    local out
    out=$(run bench_fileops marked "$1" 'R:\J' "$2")
    [ "$(awk '{ print $3 }' <<<"$out")" -eq "$3" ] || { echo "marked: $3 files not marked" >&2; exit 1; }
    awk '{ print $2 }' <<<"$out"
}
count() { find "$1" -mindepth 1 -maxdepth 1 | wc -l; }
expect() { [ "$(count "$1")" -eq "$2" ] || { echo "marked: $3" >&2; exit 1; }; }

n=10000
copy_r=() copy_p=() del_r=() del_p=() move_r=() move_p=() big=()
for ((r = 0; r < runs; r++)); do
    fill $n; rm -rf "$work/other/OUT" "$work/other/PEER"; mkdir -p "$work/other/OUT" "$work/other/PEER"
    copy_r+=("$(rukan C 'S:\OUT' $n)"); expect "$work/other/OUT" $n "copy: not all copied"
    in_dir "$work/data/J"; copy_p+=("$(timed cp --preserve=timestamps -- "${files[@]}" "$work/other/PEER/")")
    expect "$work/other/PEER" $n "cp: not all copied"

    del_r+=("$(rukan D '' $n)"); expect "$work/data/J" 0 "delete: files left"
    fill $n; in_dir "$work/data/J"; del_p+=("$(timed rm -f -- "${files[@]}")"); expect "$work/data/J" 0 "rm: files left"

    fill $n; rm -rf "$far/OUT" "$far/PEER"; mkdir -p "$far/OUT" "$far/PEER"
    move_r+=("$(rukan M 'M:\OUT' $n)"); expect "$far/OUT" $n "move: not all moved"; expect "$work/data/J" 0 "move: sources left"
    fill $n; in_dir "$work/data/J"; move_p+=("$(timed mv -- "${files[@]}" "$far/PEER/")"); expect "$far/PEER" $n "mv: not all moved"
done
for ((r = 0; r < runs; r++)); do
    fill 40000; rm -rf "$work/other/OUT"; mkdir -p "$work/other/OUT"
    big+=("$(rukan C 'S:\OUT' 40000)"); expect "$work/other/OUT" 40000 "copy of 40,000: not all copied"
done
rm -rf "$work/data/J" "$work/other/OUT" "$work/other/PEER" "$far/OUT" "$far/PEER"
med() { printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
a=$(med "${copy_r[@]}") b=$(med "${copy_p[@]}")
echo "# copy of 10,000 marked files to another drive: rukan $(ms "$a") ms, cp $(ms "$b") ms"
ratio copy-marked-10k "$a" "$b" rukan/cp
a=$(med "${del_r[@]}") b=$(med "${del_p[@]}")
echo "# delete of 10,000 marked files: rukan $(ms "$a") ms, rm $(ms "$b") ms"
ratio delete-marked-10k "$a" "$b" rukan/rm
a=$(med "${move_r[@]}") b=$(med "${move_p[@]}")
echo "# move of 10,000 marked files to another drive: rukan $(ms "$a") ms, mv $(ms "$b") ms"
ratio move-marked-10k "$a" "$b" rukan/mv
a=$(med "${big[@]}") b=$(med "${copy_r[@]}")
echo "# copy of 40,000 marked files: $(ms "$a") ms"
ratio marked-scaling "$a" "$b" 40k/10k
