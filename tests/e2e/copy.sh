#!/usr/bin/env bash
# Copies a file by keys in the real program under Xvfb: the cursor onto the
# file, C, a typed destination, Enter; then checks the copy on disk (content
# and modification time) and that the source stayed.
set -euo pipefail
build=${1:?build directory}
work=$(mktemp -d)
xvfb_pid=
app_pid=
trap 'kill $xvfb_pid $app_pid 2>/dev/null || true; rm -rf "$work"' EXIT
export RUKAN_HOME=$work/home
mkdir -p "$work/start" "$work/dest"
printf 'copied by keys\n' > "$work/start/a.txt"
touch -d '2001-02-03 04:05:06' "$work/start/a.txt"

display=:$((200 + RANDOM % 100))
Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
export DISPLAY=$display
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done

wait_window() {
  local name=$1 id=
  for _ in $(seq 100); do
    id=$(xdotool search --name "$name" 2>/dev/null | head -n 1) && [ -n "$id" ] && break
    sleep 0.1
  done
  echo "$id"
}

cd "$work/start"
"$build/rukan" &
app_pid=$!
win=$(wait_window '^RUKAN$')
[ -n "$win" ] || { echo "FAIL: no RUKAN window"; exit 1; }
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
for _ in $(seq 50); do kill -0 $app_pid 2>/dev/null || break; sleep 0.1; done
if kill -0 $app_pid 2>/dev/null; then echo "FAIL: Alt+F4 did not close the frame"; exit 1; fi
wait $app_pid || { echo "FAIL: exit code $?"; exit 1; }
app_pid=
echo "e2e copy: 1 passed, 0 failed"
