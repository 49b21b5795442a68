#!/usr/bin/env bash
# kill -TERM ends a run as Alt+F4 does, saving the histories and the frame's
# rectangle; the frame comes back exactly where it was, however often it is
# reopened (a window manager's decoration must not move it by its own size
# each time). Without a window manager nothing moves a window.
set -euo pipefail
build=${1:?build directory}
extra_tools=xwininfo
source "$(dirname "$0")/lib/x_session.bash"
ini=$RUKAN_HOME/drive_c/WINDOWS/rukan.ini

frame() { xdotool search --onlyvisible --name '^RUKAN$' 2>/dev/null | head -n 1; }
# The frame's client area on the screen: "x y width height".
placement() {
  xwininfo -id "$(frame)" | awk '/Absolute upper-left X/ { x = $NF } /Absolute upper-left Y/ { y = $NF }
    /^ *Width/ { w = $NF } /^ *Height/ { h = $NF } END { print x, y, w, h }'
}
stored() { tr -d '\r' <"$ini" | grep -E '^[XYWH]=' | sort | tr '\n' ' '; }
history_file() { find "$work/start" -maxdepth 1 -iname rukan.his | head -n 1; }

# Starts the program again on the same display and waits for its frame.
restart() {
  (cd "$work/start" && exec "$build/rukan") >"$work/rukan.log" 2>&1 &
  app_pid=$!
  for _ in $(seq 100); do [ -n "$(frame)" ] && break; sleep 0.1; done
  [ -n "$(frame)" ] || { echo "FAIL: no frame after a restart"; exit 1; }
  sleep 0.5
}
# Waits for the program to end; its exit code in $status.
ended() {
  for _ in $(seq 100); do kill -0 "$app_pid" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$app_pid" 2>/dev/null && { echo "FAIL: the program did not end ($1)"; exit 1; }
  status=0
  wait "$app_pid" || status=$?
  app_pid=
}

start_rukan
if [ -n "$wm" ]; then
  xdotool windowmove --sync "$(frame)" 120 90 || true
  sleep 0.5
fi
where=$(placement)
rm -f "$(history_file)"

kill -TERM "$app_pid"
ended 'kill -TERM'
[ "$status" -eq 0 ] || { echo "FAIL: kill -TERM did not end the run as Alt+F4 does"; exit 1; }
[ -n "$(history_file)" ] || { echo "FAIL: kill -TERM left no history file"; exit 1; }
after_term=$(stored)

for cycle in 1 2; do
  restart
  [ "$(placement)" = "$where" ] || { echo "FAIL: reopened at $(placement), was at $where (cycle $cycle; $(stored))"; exit 1; }
  xdotool windowactivate --sync "$(frame)" 2>/dev/null || true
  close_rukan
done
[ "$(stored)" = "$after_term" ] || { echo "FAIL: the stored rectangle moved: $after_term, then $(stored)"; exit 1; }

echo "e2e ending: 1 passed, 0 failed"
