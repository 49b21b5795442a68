# Shared by the end-to-end scripts (sourced, not run): a private X server, a
# fresh RUKAN_HOME, the program started in a start directory, and cleanup.
#
# After sourcing: $work (temporary), $RUKAN_HOME, $work/start (created), and
# the functions below. The caller sets `build` (and `extra_tools`, more
# programs it needs) first.
#
# With RUKAN_E2E_WM=openbox the display gets that window manager before the
# program starts ($wm names it, empty without one): it frames, places and
# activates the program's windows as on a user's desktop.

wm=${RUKAN_E2E_WM:-}
for tool in Xvfb xdotool xdpyinfo xprop $wm ${extra_tools:-}; do
  command -v "$tool" >/dev/null || { echo "FAIL: $tool is not installed (scripts/install-deps)"; exit 1; }
done
work=$(mktemp -d)
xvfb_pid=
wm_pid=
app_pid=
win=
# The server is waited for: one still shutting down removes its socket file,
# which may already belong to the next server on the same display number.
x_session_cleanup() {
  if [ -n "$app_pid" ]; then kill "$app_pid" 2>/dev/null || true; wait "$app_pid" 2>/dev/null || true; fi
  stop_display
  rm -rf "$work"
}
trap x_session_cleanup EXIT
export RUKAN_HOME=$work/home
unset XDG_DATA_HOME
# The window manager's own files stay in the temporary directory.
export XDG_CONFIG_HOME=$work/config XDG_CACHE_HOME=$work/cache
mkdir -p "$work/start"

# A display of its own: a random number away from the low ones other
# programs take, whose lock is free; a server that does not answer is given
# up for another number. The server keeps running when its last client
# leaves: by default it resets then, and a program started in that moment (the
# first after xdpyinfo, or a restart after the program ended) is refused.
start_display() {
  for _ in $(seq 20); do
    local n=$((100 + RANDOM % 800))
    [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ] && continue
    Xvfb ":$n" -screen 0 1024x768x24 -nolisten tcp -noreset >"$work/xvfb.log" 2>&1 &
    xvfb_pid=$!
    for _ in $(seq 50); do
      if xdpyinfo -display ":$n" >/dev/null 2>&1; then
        export DISPLAY=":$n"
        [ -z "$wm" ] || start_window_manager || { stop_display; continue 2; }
        return 0
      fi
      kill -0 "$xvfb_pid" 2>/dev/null || break
      sleep 0.1
    done
    stop_display
  done
  return 1
}

# The window manager on $DISPLAY, waited for until it has announced itself
# on the root window.
start_window_manager() {
  "$wm" >"$work/wm.log" 2>&1 &
  wm_pid=$!
  for _ in $(seq 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && return 0
    kill -0 "$wm_pid" 2>/dev/null || break
    sleep 0.1
  done
  echo "# $wm did not start on $DISPLAY" >&2
  sed "s/^/#   /" "$work/wm.log" >&2
  return 1
}

stop_display() {
  if [ -n "$wm_pid" ]; then kill "$wm_pid" 2>/dev/null || true; wait "$wm_pid" 2>/dev/null || true; fi
  if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; wait "$xvfb_pid" 2>/dev/null || true; fi
  wm_pid=
  xvfb_pid=
}

# The id of the first window whose name matches, waiting up to 15 s (or the
# tenths of a second given) while the program runs; empty when none appeared.
wait_window() {
  local name=$1 id=
  for _ in $(seq "${2:-150}"); do
    id=$(xdotool search --name "$name" 2>/dev/null | head -n 1) && [ -n "$id" ] && break
    [ -z "$app_pid" ] || kill -0 "$app_pid" 2>/dev/null || break
    sleep 0.1
  done
  echo "$id"
}

# Types a line into the dialog captioned $1 and confirms it.
answer() {
  local prompt
  prompt=$(wait_window "^$1\$")
  [ -n "$prompt" ] || { echo "FAIL: no $1 prompt"; import -window root "$work/fail.png" 2>/dev/null; exit 1; }
  sleep 0.2
  xdotool windowactivate --sync "$prompt" 2>/dev/null || xdotool windowfocus --sync "$prompt" 2>/dev/null || true
  xdotool type --delay 20 "$2"
  xdotool key Return
  for _ in $(seq 50); do xdotool search --name "^$1\$" >/dev/null 2>&1 || break; sleep 0.1; done
}

stop_program() {
  if [ -n "$app_pid" ]; then kill "$app_pid" 2>/dev/null || true; wait "$app_pid" 2>/dev/null || true; fi
  app_pid=
}

# Starts the program in $work/start on a display of its own and waits for
# its frame ($win). While other X servers on the machine start and stop, a
# program now and then fails to connect to its own, freshly answering
# server; that costs a fresh server and start, at most three times, with a
# fresh RUKAN_HOME and no history file left by the failed start.
# A script may define prepare_home to lay out $RUKAN_HOME (drive links)
# before each start.
start_rukan() {
  for attempt in 1 2 3; do
    if declare -F prepare_home >/dev/null; then prepare_home; fi
    start_display || { echo "FAIL: Xvfb did not start"; exit 1; }
    (cd "$work/start" && exec "$build/rukan") >"$work/rukan.log" 2>&1 &
    app_pid=$!
    win=$(wait_window '^RUKAN$')
    if [ -n "$win" ]; then
      sleep 0.5
      xdotool windowactivate --sync "$win" 2>/dev/null || xdotool windowfocus --sync "$win" 2>/dev/null || true
      return 0
    fi
    echo "# attempt $attempt on $DISPLAY: no frame" >&2
    sed "s/^/#   /" "$work/rukan.log" >&2
    stop_program
    stop_display
    rm -rf "$RUKAN_HOME" "$work/start"/[Rr][Uu][Kk][Aa][Nn].[Hh][Ii][Ss]
  done
  echo "FAIL: no RUKAN window"; cat "$work/rukan.log" "$work/xvfb.log"; exit 1
}

# Closes the frame with Alt+F4 and checks that the program ended with 0.
close_rukan() {
  xdotool key alt+F4
  for _ in $(seq 100); do kill -0 "$app_pid" 2>/dev/null || break; sleep 0.1; done
  if kill -0 "$app_pid" 2>/dev/null; then echo "FAIL: Alt+F4 did not close the frame"; exit 1; fi
  local status=0
  wait "$app_pid" || status=$?
  app_pid=
  [ "$status" -eq 0 ] || { echo "FAIL: exit code $status"; cat "$work/rukan.log"; exit 1; }
}
