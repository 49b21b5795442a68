#!/usr/bin/env bash
# Fuzzes the archive reader with libFuzzer (clang, libclang-rt-dev).
#   tests/platform/lha/fuzz/run.sh [seconds]    default 600
# Starts from the fixtures and corpus/; new findings go to a temporary
# folder; crashes are written to the current directory.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../../../.." && pwd)"
out="${TMPDIR:-/tmp}/rukan-lha-fuzz"
mkdir -p "$out/corpus"
lha="$root/src/platform/lha"
clang++ -std=c++17 -O1 -g -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
  -I"$root/src" -I"$here/.." \
  "$here/libfuzzer_entry.cpp" "$here/../fuzz_archive.cpp" \
  "$lha"/{archive_reader,bit_stream,crc16,decoder,header,huffman,listing,member_names,method}.cpp \
  "$root/src/platform/text/sjis.cpp" -o "$out/fuzz_archive"
cp -n "$here"/../fixtures/*.lzh "$here"/corpus/* "$out/corpus/" 2>/dev/null || true
"$out/fuzz_archive" -max_total_time="${1:-600}" -max_len=65536 -rss_limit_mb=512 -timeout=10 "$out/corpus"
