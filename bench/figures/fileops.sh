#!/usr/bin/env bash
# Figures of the file commands, each against a standard tool in the same run:
#   copy-1g          one 1 GiB file, page cache warm, same file system, against cp
#   copy-10k         a tree of 10,000 small files against cp -r --preserve=timestamps
#   delete-10k       deleting that tree against rm -rf
#   tree-read-20k    READ of a drive of 20,000 directories against find -type d
#   tree-write-20k   WRITE of that tree against its READ
set -euo pipefail
source "$(dirname "$0")/lib/common.bash"
bench="$build/bench/bench_fileops"
[ -x "$bench" ] || { echo "fileops.sh: $bench is missing" >&2; exit 1; }
runs=5

make_work fileops
mkdir -p "$work/copy" "$work/tree"
map_drive r "$work/copy"
map_drive t "$work/tree"
export QT_QPA_PLATFORM=offscreen

us() { awk -v k="$1" '$1 == k { printf "%d", $2 * 1e6 }'; }
ratio() { awk -v a="$2" -v b="$3" -v n="$1" -v w="$4" 'BEGIN { printf "%s: ratio %.2f (%s)\n", n, a / b, w }'; }

# ---- copy-1g ----
yes 'RUKAN copies this line into a gibibyte of data.' | head -c 1073741824 > "$work/copy/BIG.DAT" || true
cat "$work/copy/BIG.DAT" > /dev/null
mkdir -p "$work/copy/OUT" "$work/copy/PEER"
rukan=() peer=()
for ((r = 0; r < runs; r++)); do
    rm -f "$work/copy/OUT/BIG.DAT" "$work/copy/PEER/BIG.DAT"
    rukan+=($("$bench" copy 'R:\' BIG.DAT 'R:\OUT' | us copy))
    t0=$(now); cp "$work/copy/BIG.DAT" "$work/copy/PEER/"; t1=$(now)
    peer+=($((t1 - t0)))
done
cmp -s "$work/copy/BIG.DAT" "$work/copy/OUT/BIG.DAT" || { echo "copy-1g: the copy differs" >&2; exit 1; }
a=$(printf '%s\n' "${rukan[@]}" | median); b=$(printf '%s\n' "${peer[@]}" | median)
echo "# 1 GiB in $base: rukan $((a / 1000)) ms, cp $((b / 1000)) ms"
ratio copy-1g "$a" "$b" rukan/cp
rm -rf "$work/copy/BIG.DAT" "$work/copy/OUT" "$work/copy/PEER"

# ---- copy-10k and delete-10k: 100 directories of 100 files of 1 KiB ----
# Files of real data: files of zeros without data blocks would let a peer
# that detects holes skip the reading and writing a real copy does.
make_tree() {
    mkdir -p "$1"
    local chunk
    chunk=$(head -c 768 /dev/urandom | base64 -w0)
    (cd "$1" && for d in $(seq -f 'D%03g' 1 100); do
        mkdir "$d" && (cd "$d" && for f in $(seq -f 'F%03g.TXT' 1 100); do printf '%s' "$chunk" > "$f"; done)
    done)
    touch -d '2001-02-03 04:05:06' "$1"/*/*
}
make_tree "$work/copy/SRC"
[ "$(find "$work/copy/SRC" -type f | wc -l)" -eq 10000 ] || { echo "copy-10k: tree not made" >&2; exit 1; }
rukan=() peer=()
for ((r = 0; r < runs; r++)); do
    rm -rf "$work/copy/OUT" "$work/copy/PEER"; mkdir -p "$work/copy/OUT"
    rukan+=($("$bench" copy 'R:\' SRC 'R:\OUT' | us copy))
    t0=$(now); cp -r --preserve=timestamps "$work/copy/SRC" "$work/copy/PEER"; t1=$(now)
    peer+=($((t1 - t0)))
done
[ "$(find "$work/copy/OUT/SRC" -type f | wc -l)" -eq 10000 ] || { echo "copy-10k: not all copied" >&2; exit 1; }
a=$(printf '%s\n' "${rukan[@]}" | median); b=$(printf '%s\n' "${peer[@]}" | median)
echo "# 10,000 files of 1 KiB in 100 directories: rukan $((a / 1000)) ms, cp -r $((b / 1000)) ms"
ratio copy-10k "$a" "$b" rukan/cp

rukan=() peer=()
for ((r = 0; r < runs; r++)); do
    rm -rf "$work/copy/A" "$work/copy/B"
    cp -r "$work/copy/SRC" "$work/copy/A"; cp -r "$work/copy/SRC" "$work/copy/B"
    rukan+=($("$bench" delete 'R:\' A | us delete))
    t0=$(now); rm -rf "$work/copy/B"; t1=$(now)
    peer+=($((t1 - t0)))
    [ ! -e "$work/copy/A" ] || { echo "delete-10k: the tree is still there" >&2; exit 1; }
done
a=$(printf '%s\n' "${rukan[@]}" | median); b=$(printf '%s\n' "${peer[@]}" | median)
echo "# deleting 10,000 files in 100 directories: rukan $((a / 1000)) ms, rm -rf $((b / 1000)) ms"
ratio delete-10k "$a" "$b" rukan/rm

# ---- tree-read-20k and tree-write-20k: 100 directories of 199 subdirectories ----
(cd "$work/tree" && for d in $(seq -f 'T%03g' 1 100); do
    mkdir "$d" && (cd "$d" && seq -f 'S%03g' 1 199 | xargs mkdir)
done)
[ "$(find "$work/tree" -mindepth 1 -type d | wc -l)" -eq 20000 ] || { echo "tree-20k: tree not made" >&2; exit 1; }
find_times=()
for ((r = 0; r < runs; r++)); do
    t0=$(now); find "$work/tree" -type d > /dev/null; t1=$(now)
    find_times+=($((t1 - t0)))
done
out=$("$bench" tree 'T:\' $runs)
lines=$(awk '$1 == "lines" { print $2 }' <<<"$out")
[ "$lines" -eq 20001 ] || { echo "tree-20k: $lines lines, expected 20001" >&2; exit 1; }
[ "$(wc -l < "$work/tree/VESMOR.DIR")" -eq 20001 ] || { echo "tree-20k: the tree file is incomplete" >&2; exit 1; }
read_us=$(us read <<<"$out"); write_us=$(us write <<<"$out")
find_us=$(printf '%s\n' "${find_times[@]}" | median)
echo "# 20,000 directories: READ $((read_us / 1000)) ms, WRITE $((write_us / 1000)) ms, find -type d $((find_us / 1000)) ms"
ratio tree-read-20k "$read_us" "$find_us" rukan/find
ratio tree-write-20k "$write_us" "$read_us" write/read
