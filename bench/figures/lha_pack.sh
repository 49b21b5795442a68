#!/usr/bin/env bash
# Packing figures of the archiver library, through build/rukan-lha against
# jlha, on corpora built from what the system holds:
#   a 20 MB text corpus (C headers and number tables): archive size;
#   a mixed corpus (prose, source, number tables, programs, already-packed
#   data): archive size, the worst file packed alone, and the packing time.
set -euo pipefail
source "$(dirname "$0")/lib/common.bash"
lha="$build/rukan-lha"
runs=3
for tool in jlha lhasa; do
    command -v "$tool" >/dev/null || { echo "lha_pack.sh: $tool is not installed" >&2; exit 1; }
done
[ -x "$lha" ] || { echo "lha_pack.sh: $lha is missing" >&2; exit 1; }

make_work lha-pack
mkdir -p "$work/data/TEXT" "$work/data/MIXED" "$work/data/OUT" "$work/data/ONE"
map_drive r "$work/data"

# head ends the pipes early: their status is not checked.
headers() { find /usr/include -name '*.h' -type f -print0 | LC_ALL=C sort -z | xargs -0 cat 2>/dev/null | head -c "$1" || true; }
# A table of a measurement's rows: counter, reading, timestamp (a fixed seed).
table() { awk 'BEGIN { srand(17); for (i = 1; ; i++) printf "%d\t%.4f\t%d\n", i, rand() * 1000, 1700000000 + i * 37 + int(rand() * 30) }' | head -c "$1" || true; }

# The text corpus: 12 MB of headers in twelve files, 8 MB of number tables.
t="$work/data/TEXT"
headers 12000000 | split -b 1000000 -d -a 2 --additional-suffix=.H - "$t/SRC"
seq 1 2000000 | head -c 4000000 > "$t/SEQ.TXT" || true
table 4000000 > "$t/TABLE.TXT"

# The mixed corpus.
m="$work/data/MIXED"
find /usr/share/doc -name copyright -type f -print0 | LC_ALL=C sort -z | xargs -0 cat 2>/dev/null | head -c 3000000 > "$m/DOC.TXT" || true
headers 3000000 > "$m/SRC.H"
seq 1 30000 > "$m/SEQ.TXT"
table 2000000 > "$m/TABLE.TXT"
binary=$(ls -S /usr/bin/* 2>/dev/null | head -1 || true)
head -c 4000000 "$binary" > "$m/PROGRAM.BIN"
library=$(ls -S /usr/lib/x86_64-linux-gnu/*.so* 2>/dev/null | head -1 || true)
head -c 2000000 "$library" > "$m/LIBRARY.SO"
(cat /usr/bin/* 2>/dev/null | head -c 20000000 | gzip -1 | head -c 3000000 > "$m/PACKED.GZ") || true
find /usr/share -name '*.png' -type f -print0 | LC_ALL=C sort -z | xargs -0 cat 2>/dev/null | head -c 1000000 > "$m/IMAGES.PNG" || true
head -c 4000 "$m/DOC.TXT" > "$m/SMALL.TXT"

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.3f", a / b }'; }
names() { (cd "$1" && ls | tr '\n' ' '); }

# pack_rukan DIR ARCHIVE, pack_jlha DIR ARCHIVE: both add the files by name
# from inside the folder.
pack_rukan() { (cd "$1" && "$lha" "a R:\\OUT\\$2 $(names .)" >/dev/null); }
pack_jlha() { (cd "$1" && jlha aq "$work/data/OUT/$2" $(names .) >/dev/null 2>&1); }
# The packed size of the member NAME of ARCHIVE, as lhasa lists it.
packed() { lhasa v "$1" | awk -v n="$2" 'tolower($NF) == tolower(n) { print $2 }'; }

# Text corpus: sizes (and the time of this one run, for a note).
t0=$(now); pack_rukan "$t" TEXT.LZH; t1=$(now)
rk_text_time=$((t1 - t0))
t0=$(now); pack_jlha "$t" text.lzh; t1=$(now)
jl_text_time=$((t1 - t0))
lhasa t "$work/data/OUT/TEXT.LZH" >/dev/null 2>&1 || { echo "lha_pack.sh: lhasa rejects RUKAN's archive" >&2; exit 1; }
rk_text=$(stat -c %s "$work/data/OUT/TEXT.LZH")
jl_text=$(stat -c %s "$work/data/OUT/text.lzh")

# Mixed corpus: sizes and times.
rk_times=() jl_times=()
for ((r = 0; r < runs; r++)); do
    rm -f "$work/data/OUT/MIXED.LZH" "$work/data/OUT/mixed.lzh"
    t0=$(now); pack_rukan "$m" MIXED.LZH; t1=$(now)
    rk_times+=($((t1 - t0)))
    t0=$(now); pack_jlha "$m" mixed.lzh; t1=$(now)
    jl_times+=($((t1 - t0)))
done
lhasa t "$work/data/OUT/MIXED.LZH" >/dev/null 2>&1 || { echo "lha_pack.sh: lhasa rejects RUKAN's archive" >&2; exit 1; }
rk_mixed=$(stat -c %s "$work/data/OUT/MIXED.LZH")
jl_mixed=$(stat -c %s "$work/data/OUT/mixed.lzh")
rk_pack=$(printf '%s\n' "${rk_times[@]}" | median)
jl_pack=$(printf '%s\n' "${jl_times[@]}" | median)

# Every file of both corpora packed alone: the packed sizes of its member.
worst=0 worst_file=
for f in "$t"/* "$m"/*; do
    rm -rf "$work/data/ONE" && mkdir "$work/data/ONE" && cp "$f" "$work/data/ONE/"
    name=$(basename "$f")
    rm -f "$work/data/OUT/ONE.LZH" "$work/data/OUT/one.lzh"
    pack_rukan "$work/data/ONE" ONE.LZH
    pack_jlha "$work/data/ONE" one.lzh
    rk=$(packed "$work/data/OUT/ONE.LZH" "$name")
    jl=$(packed "$work/data/OUT/one.lzh" "$name")
    r=$(ratio "$rk" "$jl")
    echo "# $name: $(stat -c %s "$f") bytes, rukan $rk, jlha $jl packed ($r)"
    if awk -v a="$r" -v b="$worst" 'BEGIN { exit !(a > b) }'; then worst=$r worst_file=$name; fi
done

echo "# text corpus $(du -sb "$t" | cut -f1) bytes: rukan $rk_text in $((rk_text_time / 1000)) ms, jlha $jl_text in $((jl_text_time / 1000)) ms (one run)"
echo "# mixed corpus $(du -sb "$m" | cut -f1) bytes: rukan $rk_mixed in $((rk_pack / 1000)) ms, jlha $jl_mixed in $((jl_pack / 1000)) ms"
echo "lzh-pack-size-text: ratio $(ratio "$rk_text" "$jl_text") (rukan/jlha)"
echo "lzh-pack-size: ratio $(ratio "$rk_mixed" "$jl_mixed") (rukan/jlha)"
echo "lzh-pack-size-worst-file: ratio $worst (rukan/jlha, $worst_file)"
echo "lzh-pack-time: ratio $(ratio "$rk_pack" "$jl_pack") (rukan/jlha)"
