#!/usr/bin/env bash
# Copies a file by keys in the real program under Xvfb: the cursor onto the
# file, C, a typed destination, Enter; then checks the copy on disk (content
# and modification time) and that the source stayed.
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
mkdir -p "$work/start" "$work/dest"
printf 'copied by keys\n' > "$work/start/a.txt"
touch -d '2001-02-03 04:05:06' "$work/start/a.txt"

# A display of its own whose lock is free; a server that does not answer is
# given up for another number.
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
  for _ in $(seq 150); do
    id=$(xdotool search --name "$name" 2>/dev/null | head -n 1) && [ -n "$id" ] && break
    kill -0 "$app_pid" 2>/dev/null || break
    sleep 0.1
  done
  echo "$id"
}

start_display || { echo "FAIL: no X server"; exit 1; }
(cd "$work/start" && exec "$build/rukan") >"$work/rukan.log" 2>&1 &
app_pid=$!
win=$(wait_window '^RUKAN$')
[ -n "$win" ] || { echo "FAIL: no RUKAN window"; cat "$work/rukan.log"; exit 1; }
sleep 0.5
xdotool windowactivate --sync "$win" 2>/dev/null || xdotool windowfocus --sync "$win"
# The listing: ".", "..", A.TXT.
xdotool key Down Down c
prompt=$(wait_window '^Copy File$')
[ -n "$prompt" ] || { echo "FAIL: no Copy File prompt"; exit 1; }
sleep 0.2
xdotool type --delay 20 '..\dest'
xdotool key Return
for _ in $(seq 50); do [ -s "$work/dest/A.TXT" ] && break; sleep 0.1; done

copy=$work/dest/A.TXT
[ -f "$copy" ] || { echo "FAIL: no copy in dest"; ls -la "$work/dest"; exit 1; }
cmp -s "$work/start/a.txt" "$copy" || { echo "FAIL: the copy differs"; exit 1; }
[ "$(stat -c %Y "$work/start/a.txt")" = "$(stat -c %Y "$copy")" ] || { echo "FAIL: the copy's time differs"; exit 1; }
[ -f "$work/start/a.txt" ] || { echo "FAIL: the source is gone"; exit 1; }

xdotool key alt+F4
for _ in $(seq 50); do kill -0 "$app_pid" 2>/dev/null || break; sleep 0.1; done
if kill -0 "$app_pid" 2>/dev/null; then echo "FAIL: Alt+F4 did not close the frame"; exit 1; fi
status=0
wait "$app_pid" || status=$?
app_pid=
[ "$status" -eq 0 ] || { echo "FAIL: exit code $status"; exit 1; }
echo "e2e copy: 1 passed, 0 failed"
