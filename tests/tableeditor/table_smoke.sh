#!/usr/bin/env bash
# The table editor through the X server: real wheel and tilt events over the driver's window, each answered by the
# scroll position it leads to, then a real double click on a cell and typed keys that edit it in place.
# Usage: table_smoke.sh TABLESHOT
set -euo pipefail
tableshot=$1
[[ -n "${DISPLAY:-}" ]] || { echo "no X display (./test.sh provides one)"; exit 77; }
dir=$(mktemp -d)
fifo=$dir/script
out=$dir/out
mkfifo "$fifo"
QT_QPA_PLATFORM=xcb "$tableshot" --size 400x300 --table 10x100 --cellstyle '1,1=text-align: right' --script "$fifo" >"$out" 2>"$dir/err" &
pid=$!
exec 3>"$fifo"
trap 'exec 3>&-; kill $pid 2>/dev/null || true; rm -rf "$dir"' EXIT

# Waits until the driver has printed N lines (or gave up), then matches line N against a glob pattern.
expect_line() {
  local n=$1 want=$2
  for _ in $(seq 600); do
    (($(wc -l <"$out") >= n)) && break
    kill -0 $pid 2>/dev/null || break
    sleep 0.05
  done
  local got
  got=$(sed -n "${n}p" "$out")
  # shellcheck disable=SC2053
  [[ "$got" == $want ]] || { echo "line $n: expected '$want', got '$got'"; cat "$dir/err"; exit 1; }
}

win=$(timeout 30 xdotool search --sync --onlyvisible --pid $pid | head -n1)
xdotool mousemove --window "$win" 150 100
# One notch towards the user: three lines of half a row, 48 pixels down.
echo "waitscroll 0,48" >&3
xdotool click 5
expect_line 1 "scroll 0,48"
echo "waitscroll 0,0" >&3
xdotool click 4
expect_line 2 "scroll 0,0"
# A tilt to the right: a fifth of the cell width.
echo "waitscroll 20,0" >&3
xdotool click 7
expect_line 3 "scroll 20,0"
echo "dump" >&3
expect_line 4 "dump client * extents 1015,3305 * scroll 20,0 active 0,0 anchor 0,0"
# Back to the top, then a double click on cell (1, 1) opens the editor; typed text and Enter store it.
echo "waitscroll 0,0" >&3
xdotool click 6
expect_line 5 "scroll 0,0"
xdotool windowfocus --sync "$win"
xdotool mousemove --window "$win" 150 50 click --repeat 2 --delay 80 1
echo "waitediting" >&3
expect_line 6 "editor visible rect 104,36,204,68 text \"\""
xdotool type --delay 20 "ok"
xdotool key Return
echo "waitcell 1 1 ok" >&3
expect_line 7 "cell 1,1 ok"
echo "dump" >&3
expect_line 8 "dump * active 1,2 anchor 1,2"
echo "smoke: wheel, tilt, double click and typing in the table editor work through the X server"
