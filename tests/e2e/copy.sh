#!/usr/bin/env bash
# Copies a file by keys in the real program under Xvfb: C on the file, a
# typed destination on another drive, Enter; then checks the copy on disk
# (content and modification time) and that the source stayed. The program
# starts in the root of a drive of its own, where the file is the only entry
# and under the cursor from the start: no key needs to land before the
# listing is ready.
set -euo pipefail
build=${1:?build directory}
source "$(dirname "$0")/lib/x_session.bash"
mkdir -p "$work/dest"
printf 'copied by keys\n' > "$work/start/a.txt"
touch -d '2001-02-03 04:05:06' "$work/start/a.txt"

prepare_home() {
  mkdir -p "$RUKAN_HOME/dosdevices"
  ln -sfn "$work/start" "$RUKAN_HOME/dosdevices/e:"
  ln -sfn "$work/dest" "$RUKAN_HOME/dosdevices/f:"
}
start_rukan
xdotool key c
answer 'Copy File' 'F:\'
for _ in $(seq 50); do [ -s "$work/dest/a.txt" ] && break; sleep 0.1; done

# The copy keeps the spelling of its source (seen as A.TXT).
copy=$work/dest/a.txt
[ -f "$copy" ] || { echo "FAIL: no copy in dest"; ls -la "$work/dest"; exit 1; }
cmp -s "$work/start/a.txt" "$copy" || { echo "FAIL: the copy differs"; exit 1; }
[ "$(stat -c %Y "$work/start/a.txt")" = "$(stat -c %Y "$copy")" ] || { echo "FAIL: the copy's time differs"; exit 1; }
[ -f "$work/start/a.txt" ] || { echo "FAIL: the source is gone"; exit 1; }

close_rukan
echo "e2e copy: 1 passed, 0 failed"
