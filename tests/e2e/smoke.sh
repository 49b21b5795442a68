#!/usr/bin/env bash
# Starts the real program under Xvfb in a fresh home, drives it with real key
# presses, takes a screenshot, closes the frame with Alt+F4 and checks what
# the run left behind.
set -euo pipefail
build=${1:?build directory}
for tool in Xvfb xdotool xdpyinfo import convert; do
  command -v "$tool" >/dev/null || { echo "FAIL: $tool is not installed (scripts/install-deps)"; exit 1; }
done
work=$(mktemp -d)
xvfb_pid=
app_pid=
# The server is waited for: one still shutting down removes its socket file,
# which may already belong to the next server on the same display number.
cleanup() {
  if [ -n "$app_pid" ]; then kill "$app_pid" 2>/dev/null || true; wait "$app_pid" 2>/dev/null || true; fi
  if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; wait "$xvfb_pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT
export RUKAN_HOME=$work/home
unset XDG_DATA_HOME
mkdir -p "$work/start/SUBDIR"
printf 'hello\n' > "$work/start/readme.txt"
printf 'data\n' > "$work/start/data.bin"

# A display of its own: a random number away from the low ones other
# programs take, whose lock is free; a server that does not answer is given up
# for another number.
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

# Starts the program and waits for its frame; false when it did not appear.
start_rukan() {
  (cd "$work/start" && exec "$build/rukan") >"$work/rukan.log" 2>&1 &
  app_pid=$!
  win=
  for _ in $(seq 150); do
    win=$(xdotool search --name '^RUKAN$' 2>/dev/null | head -n 1) && [ -n "$win" ] && return 0
    kill -0 "$app_pid" 2>/dev/null || break
    sleep 0.1
  done
  return 1
}

# A server that vanishes under the program (another one on the machine
# shutting down) costs a fresh start, at most three times.
started=
for attempt in 1 2 3; do
  start_display || { echo "FAIL: Xvfb did not start"; exit 1; }
  if start_rukan; then started=1; break; fi
  echo "# attempt $attempt on $DISPLAY: no frame" >&2; sed "s/^/#   /" "$work/rukan.log" >&2
  kill "$app_pid" 2>/dev/null || true; wait "$app_pid" 2>/dev/null || true; app_pid=
  kill "$xvfb_pid" 2>/dev/null || true; wait "$xvfb_pid" 2>/dev/null || true; xvfb_pid=
  rm -rf "$RUKAN_HOME" "$work/start"/[Rr][Uu][Kk][Aa][Nn].[Hh][Ii][Ss]
done
[ -n "$started" ] || { echo "FAIL: no RUKAN window"; cat "$work/rukan.log" "$work/xvfb.log"; exit 1; }
sleep 0.5
xdotool windowactivate --sync "$win" 2>/dev/null || xdotool windowfocus --sync "$win" 2>/dev/null || true
xdotool key Down Down space
sleep 0.5
import -window root "$work/shot.png"
colors=$(convert "$work/shot.png" -format '%k' info:)
[ "$colors" -ge 4 ] || { echo "FAIL: screenshot has $colors colours"; exit 1; }
# The listing shows directory entries in cyan and archived files in yellow
# on black; the frame sits at the top left, 640 pixels wide.
for colour in 'rgb(0,255,255)' 'rgb(255,255,0)'; do
  lit=$(convert "$work/shot.png" -crop 640x400+0+0 +repage -fill black +opaque "$colour" \
        -fill white -opaque "$colour" -format '%[fx:mean*w*h]' info:)
  awk -v n="$lit" 'BEGIN { exit !(n > 20) }' || { echo "FAIL: no $colour in the listing ($lit)"; exit 1; }
done
outside=$(convert "$work/shot.png" -crop 384x368+640+400 +repage -format '%k' info:)
[ "$outside" -eq 1 ] || { echo "FAIL: something drawn outside 640 x 400"; exit 1; }

xdotool key alt+F4
for _ in $(seq 100); do kill -0 "$app_pid" 2>/dev/null || break; sleep 0.1; done
if kill -0 "$app_pid" 2>/dev/null; then echo "FAIL: Alt+F4 did not close the frame"; exit 1; fi
status=0
wait "$app_pid" || status=$?
app_pid=
[ "$status" -eq 0 ] || { echo "FAIL: exit code $status"; cat "$work/rukan.log"; exit 1; }

ini=$RUKAN_HOME/drive_c/WINDOWS/rukan.ini
[ -f "$ini" ] || { echo "FAIL: no rukan.ini"; exit 1; }
for key in X Y W H; do
  grep -qi "^$key=-\?[0-9]\+" "$ini" || { echo "FAIL: $key missing in rukan.ini"; cat "$ini"; exit 1; }
done
tr -d '\r' <"$ini" | grep -qx 'W=640' && tr -d '\r' <"$ini" | grep -qx 'H=400' ||
  { echo "FAIL: frame not 640 x 400"; cat "$ini"; exit 1; }
# The history file is created through the DOS layer, which writes DOS names
# in upper case; DOS names match without regard to case.
his=$(find "$work/start" -maxdepth 1 -iname rukan.his | head -n 1)
[ -n "$his" ] || { echo "FAIL: no rukan.his"; ls "$work/start"; exit 1; }
size=$(stat -c %s "$his")
[ "$size" -eq 19200 ] || { echo "FAIL: rukan.his has $size bytes"; exit 1; }
echo "e2e smoke: 1 passed, 0 failed"
