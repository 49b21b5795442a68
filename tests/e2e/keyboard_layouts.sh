#!/usr/bin/env bash
# Command letters follow the X server's keyboard layout, as Windows' virtual
# keys do: under German the key that types Z shows the Debug Box and the one
# that types Y the mask dialog; under French the key that types A runs Attr
# and the key that types Q (where US has A) runs nothing.
set -euo pipefail
build=${1:?build directory}
extra_tools=setxkbmap
source "$(dirname "$0")/lib/x_session.bash"
printf 'x\n' > "$work/start/a.txt"

# Presses a key (by the character it types on the layout now set) and waits
# for a window of that name; closes it with the key given.
expect_window() {
  local key=$1 name=$2 close=$3 id=
  for _ in 1 2 3; do
    xdotool key "$key"
    id=$(wait_window "$name" 30)
    [ -n "$id" ] && break
  done
  [ -n "$id" ] || { echo "FAIL: $(setxkbmap -query | grep layout): '$key' did not open '$name'"; exit 1; }
  sleep 0.2
  xdotool key "$close"
  for _ in $(seq 50); do xdotool search --name "$name" >/dev/null 2>&1 || return 0; sleep 0.1; done
  echo "FAIL: '$name' stayed open"; exit 1
}

start_rukan

setxkbmap -layout de
expect_window z '^Debug Box$' Return
expect_window y '^ワイルドカードの変更$' Escape

setxkbmap -layout fr
expect_window a '^ファイル属性の変更$' Escape
xdotool key q
[ -z "$(wait_window '^ファイル属性の変更$' 10)" ] || { echo "FAIL: French Q ran Attr"; exit 1; }

setxkbmap -layout us
close_rukan
echo "e2e keyboard layouts: 1 passed, 0 failed"
