#!/usr/bin/env bash
# A window follows its directory on disk: the program starts on an empty
# drive, another process then writes a file there, and within a second the
# window lists it: C copies the entry under the cursor, which exists only if
# the window read the directory again.
set -euo pipefail
build=${1:?build directory}
source "$(dirname "$0")/lib/x_session.bash"
mkdir -p "$work/dest"

prepare_home() {
  mkdir -p "$RUKAN_HOME/dosdevices"
  ln -sfn "$work/start" "$RUKAN_HOME/dosdevices/e:"
  ln -sfn "$work/dest" "$RUKAN_HOME/dosdevices/f:"
}
start_rukan
printf 'written by another program\n' > "$work/start/late.txt"
sleep 1.2
xdotool key c  # no prompt comes unless the window listed the new file
answer 'Copy File' 'F:\'
for _ in $(seq 50); do [ -s "$work/dest/late.txt" ] && break; sleep 0.1; done
cmp -s "$work/start/late.txt" "$work/dest/late.txt" || { echo "FAIL: the new file was not copied"; ls -la "$work/dest"; exit 1; }

close_rukan
echo "e2e live: 1 passed, 0 failed"
