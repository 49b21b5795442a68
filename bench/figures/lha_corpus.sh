#!/usr/bin/env bash
# Extracting the shared LZH corpus (archives written by historical archivers
# of many systems, beside the repository) with build/rukan-lha and with
# lhasa: every archive into a fresh folder, one process per archive for both.
set -euo pipefail
source "$(dirname "$0")/lib/common.bash"
lha="$build/rukan-lha"
corpus="$(cd "$(dirname "$0")/../.." && pwd)/../shared/lzh-corpus"
runs=3
command -v lhasa >/dev/null || { echo "lha_corpus.sh: lhasa is not installed" >&2; exit 1; }
[ -x "$lha" ] || { echo "lha_corpus.sh: $lha is missing" >&2; exit 1; }
[ -d "$corpus" ] || { echo "lha_corpus.sh: no corpus at $corpus" >&2; exit 1; }

make_work lhacorpus
mkdir -p "$work/data/IN"
map_drive r "$work/data"
# Copies under 8.3 names. The 4.7 GB member of morphos-a__h2_huge is left
# out: lhasa keeps only the low 32 bits of its size and writes a tenth of it.
n=0
for f in "$corpus"/*; do
    case "$(basename "$f")" in README.md | morphos-a__h2_huge.lzh) continue ;; esac
    n=$((n + 1))
    cp "$f" "$work/data/IN/$(printf 'A%04d.LZH' "$n")"
done

rk_times=() lh_times=()
for ((r = 0; r < runs; r++)); do
    rm -rf "$work/data/X1" "$work/data/X2" && mkdir -p "$work/data/X1" "$work/data/X2"
    t0=$(now)
    for ((i = 1; i <= n; i++)); do
        a=$(printf 'A%04d' "$i")
        (cd "$work/data" && "$lha" "x R:\\IN\\$a.LZH R:\\X1\\$a\\" >/dev/null) || true
    done
    t1=$(now)
    rk_times+=($((t1 - t0)))
    t0=$(now)
    for ((i = 1; i <= n; i++)); do
        a=$(printf 'A%04d' "$i")
        mkdir -p "$work/data/X2/$a/x/y"
        (cd "$work/data/X2/$a/x/y" && lhasa xq "$work/data/IN/$a.LZH" >/dev/null 2>&1) || true
    done
    t1=$(now)
    lh_times+=($((t1 - t0)))
done
rk=$(printf '%s\n' "${rk_times[@]}" | median)
lh=$(printf '%s\n' "${lh_times[@]}" | median)
echo "# $n corpus archives: rukan $((rk / 1000)) ms, lhasa $((lh / 1000)) ms"
echo "lzh-corpus-extract: ratio $(awk -v a="$rk" -v b="$lh" 'BEGIN { printf "%.2f", a / b }') (rukan/lhasa)"
