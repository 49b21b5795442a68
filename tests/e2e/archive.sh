#!/usr/bin/env bash
# The archive side by keys in the real program under Xvfb: Enter on an .LZH
# opens its members, Home marks them all, C with a typed destination
# extracts every one byte for byte; then, back in a file window, P packs the
# marked files of another drive into an archive another LZH reader accepts.
set -euo pipefail
build=${1:?build directory}
extra_tools="lhasa"
source "$(dirname "$0")/lib/x_session.bash"
mkdir -p "$work/src" "$work/dest" "$work/pack"
printf 'first member\n' > "$work/src/one.txt"
head -c 70000 /dev/urandom > "$work/src/two.bin"
seq 1 20000 > "$work/src/three.txt"
printf 'packed by keys\n' > "$work/pack/a.txt"
seq 1 3000 > "$work/pack/b.txt"

prepare_home() {
  mkdir -p "$RUKAN_HOME/dosdevices"
  ln -sfn "$work/start" "$RUKAN_HOME/dosdevices/e:"
  ln -sfn "$work/dest" "$RUKAN_HOME/dosdevices/f:"
  ln -sfn "$work/pack" "$RUKAN_HOME/dosdevices/g:"
  rm -f "$work/start/ARC.LZH"
  (cd "$work/src" && "$build/rukan-lha" 'a E:\ARC.LZH ONE.TXT TWO.BIN THREE.TXT' >/dev/null)
}

start_rukan
# The archive is the only entry of E:'s root: the cursor is on it.
xdotool key Return
sleep 1
xdotool key Home
sleep 0.3
xdotool key c
answer 'Copy File' 'F:\'
for f in one.txt two.bin three.txt; do
  for _ in $(seq 50); do [ -s "$work/dest/${f^^}" ] || [ -s "$work/dest/$f" ] && break; sleep 0.1; done
  got=$(find "$work/dest" -maxdepth 1 -iname "$f" | head -n 1)
  [ -n "$got" ] || { echo "FAIL: $f was not extracted"; ls -la "$work/dest"; exit 1; }
  cmp -s "$work/src/$f" "$got" || { echo "FAIL: $f differs"; exit 1; }
done

# Ctrl+F4 closes the archive window; 7 makes G: current in the file window.
xdotool key ctrl+F4
sleep 0.5
xdotool key 7
sleep 0.5
xdotool key Home
sleep 0.3
xdotool key p
answer 'Pack' 'NEW.LZH'
answer 'Pack' 'F:\'
for _ in $(seq 50); do [ -s "$work/dest/NEW.LZH" ] && break; sleep 0.1; done
[ -s "$work/dest/NEW.LZH" ] || { echo "FAIL: no archive packed"; ls -la "$work/dest"; exit 1; }
lhasa t "$work/dest/NEW.LZH" >"$work/lhasa.log" 2>&1 || { echo "FAIL: lhasa rejects the archive"; cat "$work/lhasa.log"; exit 1; }
for f in A.TXT B.TXT; do
  grep -qi "$f" "$work/lhasa.log" || { echo "FAIL: $f is not in the archive"; cat "$work/lhasa.log"; exit 1; }
done

close_rukan
echo "e2e archive: 1 passed, 0 failed"
