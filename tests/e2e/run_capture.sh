#!/usr/bin/env bash
# A fresh user's Run with a line ending in ">" in the real program under
# Xvfb, started in a directory outside drive C: R, a slow command and ">",
# Enter; the output is captured in C:\WINDOWS\TEMP. Nothing here activates
# the frame: under a window manager it is activated again as the dialog
# closes, while the command still writes, and that must leave the capture
# alone; when the command ends the program shows it in a viewer by itself,
# which removes both capture files.
set -euo pipefail
build=${1:?build directory}
source "$(dirname "$0")/lib/x_session.bash"
line='sh -c "ls; sleep 1.5; echo last" >'
printf 'listed\n' > "$work/start/captured-name.txt"

start_rukan

# A key pressed while the new frame still settles may be lost: pressed again.
run=
for _ in 1 2 3; do
  xdotool key r
  run=$(wait_window '^Run Exe$' 50)
  [ -n "$run" ] && break
done
[ -n "$run" ] || { echo "FAIL: no Run dialog"; exit 1; }
sleep 0.2
xdotool type --delay 20 "$line"
xdotool key Return

temp=$RUKAN_HOME/drive_c/WINDOWS/TEMP
capture=
for _ in $(seq 100); do
  capture=$(find "$temp" -maxdepth 1 -iname stdout.tmp | head -n 1)
  [ -n "$capture" ] && grep -q captured-name.txt "$capture" && break
  sleep 0.1
done
[ -n "$capture" ] && grep -q captured-name.txt "$capture" ||
  { echo "FAIL: no captured listing in $temp"; ls -la "$temp"; cat "$work/rukan.log"; exit 1; }
batch=$(find "$temp" -maxdepth 1 -iname stdout.bat | head -n 1)
[ -n "$batch" ] || { echo "FAIL: no stdout.bat"; exit 1; }
content=$(cat "$batch")
[ "$content" = "${line}C:\\WINDOWS\\TEMP\\stdout.tmp" ] || { echo "FAIL: stdout.bat holds '$content'"; exit 1; }

sleep 0.5
grep -q '^last$' "$capture" && { echo "FAIL: the command ended too soon for this test"; exit 1; }
[ -e "$capture" ] || { echo "FAIL: the capture was taken while its command still ran"; exit 1; }

for _ in $(seq 100); do [ -e "$capture" ] || [ -e "$batch" ] || break; sleep 0.1; done
[ ! -e "$capture" ] || { echo "FAIL: stdout.tmp was not shown when the command ended"; exit 1; }
[ ! -e "$batch" ] || { echo "FAIL: stdout.bat is still there"; exit 1; }

close_rukan
echo "e2e run capture: 1 passed, 0 failed"
