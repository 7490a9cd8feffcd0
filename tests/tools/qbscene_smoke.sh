#!/usr/bin/env bash
# Smoke test of the 3D view through the X server: qbscene's window with the quad is mapped, takes a click and arrow
# keys from xdotool, keeps running, and the X server shows the red quad in the middle of the window. Skips (77)
# without a display.
set -euo pipefail
qbscene=$1
[[ -n ${DISPLAY:-} ]] || { echo "no X display"; exit 77; }
dir=$(mktemp -d)
pid=
cleanup() {
  [[ -n $pid ]] && kill "$pid" 2>/dev/null || true
  rm -rf "$dir"
}
trap cleanup EXIT

# The wait only keeps the window up while the script drives it; the script ends it.
LIBGL_ALWAYS_SOFTWARE=1 "$qbscene" --axes off --demo quad --wait 600000 >"$dir/out" 2>&1 &
pid=$!
wid=$(timeout 60 xdotool search --sync --onlyvisible --pid "$pid" | head -n1)
[[ -n $wid ]] || { echo "the window was not mapped"; exit 1; }

here=$(dirname "$0")
# Raised first: the dump of a window shows what is on the screen there, other windows included.
centre() {
  xdotool windowraise "$wid"
  xwd -silent -id "$wid" | python3 "$here/xwdpixel.py" 200 150
}
# The first frame comes after the mapping: wait for the quad to show.
for _ in $(seq 200); do
  [[ $(centre) == "255,0,0" ]] && break
  sleep 0.1
done
[[ $(centre) == "255,0,0" ]] || { echo "no red quad in the middle: $(centre)"; cat "$dir/out"; exit 1; }

xdotool mousemove --window "$wid" 200 150 click 1
xdotool key --window "$wid" Right Left Up Down
# Still running and still showing the quad after the events.
kill -0 "$pid" || { echo "qbscene ended after the events"; cat "$dir/out"; exit 1; }
[[ $(centre) == "255,0,0" ]] || { echo "the quad is gone after the events: $(centre)"; exit 1; }
echo "ok"
