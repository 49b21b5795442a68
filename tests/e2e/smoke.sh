#!/usr/bin/env bash
# Starts the real program under Xvfb in a fresh home, drives it with real key
# presses, takes a screenshot, closes the frame with Alt+F4 and checks what
# the run left behind.
set -euo pipefail
build=${1:?build directory}
extra_tools="import convert"
source "$(dirname "$0")/lib/x_session.bash"
mkdir -p "$work/start/SUBDIR"
printf 'hello\n' > "$work/start/readme.txt"
printf 'data\n' > "$work/start/data.bin"

start_rukan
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

close_rukan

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
