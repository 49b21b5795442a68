#!/usr/bin/env bash
# Figures of the archiver library, through build/rukan-lha: extracting a
# 20 MB mixed corpus (source text, a binary, already-compressed data) packed
# by RUKAN, and listing an archive of 10,000 members, against lhasa. Packing
# is measured by lha_pack.sh.
set -euo pipefail
source "$(dirname "$0")/lib/common.bash"
lha="$build/rukan-lha"
runs=3
command -v lhasa >/dev/null || { echo "lha.sh: lhasa is not installed" >&2; exit 1; }
[ -x "$lha" ] || { echo "lha.sh: $lha is missing" >&2; exit 1; }

make_work lha
mkdir -p "$work/data/CORPUS" "$work/data/OUT" "$work/data/MANY"
map_drive r "$work/data"

# The corpus: 8 MB of C headers in eight files, 6 MB of a program, 6 MB of gzip output.
c="$work/data/CORPUS"
find /usr/include -name '*.h' -type f -print0 | LC_ALL=C sort -z | xargs -0 cat 2>/dev/null | head -c 8000000 |
    split -b 1000000 -d -a 1 --additional-suffix=.TXT - "$c/SRC" || true  # head ends the pipe early
binary=$(ls -S /usr/bin/* /usr/lib/x86_64-linux-gnu/*.so* 2>/dev/null | head -1 || true)
head -c 6000000 "$binary" > "$c/PROGRAM.BIN"
(cat /usr/bin/* 2>/dev/null | head -c 30000000 | gzip -1 | head -c 6000000 > "$c/PACKED.GZ") || true
files=$(cd "$c" && ls)
rukan_files=$(echo $files)

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }

(cd "$c" && "$lha" "a R:\\OUT\\RK.LZH $rukan_files" >/dev/null)
lhasa t "$work/data/OUT/RK.LZH" >/dev/null 2>&1 || { echo "lha.sh: lhasa rejects RUKAN's archive" >&2; exit 1; }

# Extracting RUKAN's archive of the corpus.
rk_times=() lh_times=()
for ((r = 0; r < runs; r++)); do
    rm -rf "$work/data/X1" "$work/data/X2" && mkdir -p "$work/data/X1" "$work/data/X2"
    t0=$(now); (cd "$work/data" && "$lha" "x R:\\OUT\\RK.LZH R:\\X1\\" >/dev/null); t1=$(now)
    rk_times+=($((t1 - t0)))
    t0=$(now); (cd "$work/data/X2" && lhasa xq "$work/data/OUT/RK.LZH"); t1=$(now)
    lh_times+=($((t1 - t0)))
done
for f in $files; do cmp -s "$c/$f" "$work/data/X1/$f" || { echo "lha.sh: $f extracted wrongly" >&2; exit 1; }; done
rk_x=$(printf '%s\n' "${rk_times[@]}" | median)
lh_x=$(printf '%s\n' "${lh_times[@]}" | median)

# Listing 10,000 members.
(cd "$work/data/MANY" && seq 1 10000 | awk '{ f = sprintf("F%05d.TXT", $1); print "member " f > f; close(f) }')
(cd "$work/data" && "$lha" "a R:\\OUT\\MANY.LZH R:\\MANY" >/dev/null)
members=$(lhasa l "$work/data/OUT/MANY.LZH" | grep -ci 'f[0-9]*\.txt$' || true)
[ "$members" -ge 10000 ] || { echo "lha.sh: the 10k archive holds $members members" >&2; exit 1; }
rk_times=() lh_times=()
for ((r = 0; r < 5; r++)); do
    t0=$(now); (cd "$work/data" && "$lha" "l R:\\OUT\\MANY.LZH" >/dev/null); t1=$(now)
    rk_times+=($((t1 - t0)))
    t0=$(now); lhasa l "$work/data/OUT/MANY.LZH" >/dev/null; t1=$(now)
    lh_times+=($((t1 - t0)))
done
rk_l=$(printf '%s\n' "${rk_times[@]}" | median)
lh_l=$(printf '%s\n' "${lh_times[@]}" | median)

echo "# 20 MB corpus in $base: extracting: rukan $((rk_x / 1000)) ms, lhasa $((lh_x / 1000)) ms; listing 10,000 members: rukan $((rk_l / 1000)) ms, lhasa $((lh_l / 1000)) ms"
echo "# (rukan-lha prints what fits in LHA's 16-bit output buffer; the whole listing is read and formatted)"
echo "lzh-extract: ratio $(ratio "$rk_x" "$lh_x") (rukan/lhasa)"
echo "lzh-list-10k: ratio $(ratio "$rk_l" "$lh_l") (rukan/lhasa)"
