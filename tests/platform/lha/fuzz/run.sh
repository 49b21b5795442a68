#!/usr/bin/env bash
# Fuzzes the archive reader with libFuzzer for a given time (default 600 s):
#   tests/platform/lha/fuzz/run.sh [seconds]
# The target is fuzz-lzh of bench/fuzz, which builds and runs it.
set -euo pipefail
exec "$(cd "$(dirname "$0")/../../../.." && pwd)/bench/fuzz" "${1:-600}" lzh
