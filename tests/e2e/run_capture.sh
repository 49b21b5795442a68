#!/usr/bin/env bash
# A fresh user's Run with a line ending in ">" in the real program under
# Xvfb, started in a directory outside drive C: R, "ls -l >", Enter; the
# output is captured in C:\WINDOWS\TEMP; the next activation of the frame
# shows it in a viewer, which removes both capture files. Without a window
# manager nothing gives the frame back its activation when the dialog
# closes, so the test focuses it, as the user returning to it would.
set -euo pipefail
build=${1:?build directory}
for tool in Xvfb xdotool xdpyinfo; do
  command -v "$tool" >/dev/null || { echo "FAIL: $tool is not installed (scripts/install-deps)"; exit 1; }
done
work=$(mktemp -d)
xvfb_pid=
app_pid=
cleanup() {
  if [ -n "$app_pid" ]; then kill "$app_pid" 2>/dev/null || true; wait "$app_pid" 2>/dev/null || true; fi
  if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; wait "$xvfb_pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT
export RUKAN_HOME=$work/home
unset XDG_DATA_HOME
mkdir -p "$work/start"
printf 'listed\n' > "$work/start/captured-name.txt"

start_display() {
  for _ in $(seq 20); do
    local n=$((100 + RANDOM % 800))
    [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ] && continue
    Xvfb ":$n" -screen 0 1024x768x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
    xvfb_pid=$!
    for _ in $(seq 50); do
      if xdpyinfo -display ":$n" >/dev/null 2>&1; then export DISPLAY=":$n"; return 0; fi
      kill -0 "$xvfb_pid" 2>/dev/null || break
      sleep 0.1
    done
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
    xvfb_pid=
  done
  return 1
}
wait_window() {
  local name=$1 id=
  for _ in $(seq 100); do
    id=$(xdotool search --name "$name" 2>/dev/null | head -n 1) && [ -n "$id" ] && break
    sleep 0.1
  done
  echo "$id"
}

# A server that vanishes under the program (another one on the machine
# shutting down) costs a fresh start, at most three times.
win=
for attempt in 1 2 3; do
  start_display || { echo "FAIL: Xvfb did not start"; exit 1; }
  (cd "$work/start" && exec "$build/rukan") >"$work/rukan.log" 2>&1 &
  app_pid=$!
  win=$(wait_window '^RUKAN$')
  [ -n "$win" ] && break
  kill "$app_pid" 2>/dev/null || true; wait "$app_pid" 2>/dev/null || true; app_pid=
  kill "$xvfb_pid" 2>/dev/null || true; wait "$xvfb_pid" 2>/dev/null || true; xvfb_pid=
  rm -rf "$RUKAN_HOME"
done
[ -n "$win" ] || { echo "FAIL: no RUKAN window"; cat "$work/rukan.log"; exit 1; }
sleep 0.5
xdotool windowactivate --sync "$win" 2>/dev/null || xdotool windowfocus --sync "$win" 2>/dev/null || true

xdotool key r
[ -n "$(wait_window '^Run Exe$')" ] || { echo "FAIL: no Run dialog"; exit 1; }
sleep 0.2
xdotool type --delay 20 'ls -l >'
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
[ "$content" = 'ls -l >C:\WINDOWS\TEMP\stdout.tmp' ] || { echo "FAIL: stdout.bat holds '$content'"; exit 1; }

xdotool windowfocus --sync "$win" 2>/dev/null || true
for _ in $(seq 50); do [ -e "$capture" ] || [ -e "$batch" ] || break; sleep 0.1; done
[ ! -e "$capture" ] || { echo "FAIL: stdout.tmp was not shown (still there)"; exit 1; }
[ ! -e "$batch" ] || { echo "FAIL: stdout.bat is still there"; exit 1; }

xdotool key alt+F4
for _ in $(seq 100); do kill -0 "$app_pid" 2>/dev/null || break; sleep 0.1; done
status=0
wait "$app_pid" || status=$?
app_pid=
[ "$status" -eq 0 ] || { echo "FAIL: exit code $status"; cat "$work/rukan.log"; exit 1; }
echo "e2e run capture: 1 passed, 0 failed"
