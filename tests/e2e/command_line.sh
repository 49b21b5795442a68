#!/usr/bin/env bash
# The real binary's command line: a table of arguments, the exit code, and
# what it printed (stdout lines at least, stderr lines exactly). A start
# that is accepted keeps running: it is given two seconds and stopped.
set -euo pipefail
build=$(cd "${1:?build directory}" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export RUKAN_HOME=$work/home QT_QPA_PLATFORM=offscreen
unset XDG_DATA_HOME
mkdir -p "$work/dir" "$work/Long Name Dir"
: >"$work/file.txt"

# arguments (| separates words) | exit code | stdout lines >= | stderr lines
cases=(
  "--help|0|5|0"
  "-h|0|5|0"
  "--version|0|1|0"
  "-platform|offscreen|--version|0|1|0"
  "--bogus|2|0|1"
  "-x|$work/dir|2|0|1"
  "$work/nosuch|2|0|1"
  "$work/file.txt|2|0|1"
  "$work/dir|$work|2|0|1"
  "Q:\\NOWHERE|2|0|1"
  "$work/dir|124|0|0"
  "$work/Long Name Dir|124|0|0"
  "-style|fusion|$work/dir|124|0|0"
)
passed=0 failed=0
for c in "${cases[@]}"; do
  IFS='|' read -r -a f <<<"$c"
  n=${#f[@]}
  args=("${f[@]:0:n-3}") want=${f[n-3]} out_min=${f[n-2]} err_want=${f[n-1]}
  status=0
  (cd "$work" && timeout 2 "$build/rukan" "${args[@]}") >"$work/out" 2>"$work/err" || status=$?
  out=$(wc -l <"$work/out") err=$(grep -vc '^QStandardPaths\|propagateSizeHints' "$work/err" || true)
  if [ "$status" -eq "$want" ] && [ "$out" -ge "$out_min" ] && [ "$err" -eq "$err_want" ]; then
    passed=$((passed + 1))
  else
    failed=$((failed + 1))
    echo "FAIL: rukan ${args[*]}: exit $status (want $want), $out stdout lines (want >= $out_min), $err stderr lines (want $err_want)"
    sed 's/^/  | /' "$work/err"
  fi
done
grep -qx 'rukan [0-9.]*' < <(cd "$work" && "$build/rukan" --version) || { echo "FAIL: --version prints no version"; failed=$((failed + 1)); }
echo "e2e command line: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
