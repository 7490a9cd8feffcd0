#!/usr/bin/env bash
# The program windows through the X server, as a user reaches them: the program started on the display, Ctrl+N for
# a new program, typing, the Program button's menu opened and closed by real clicks, Ctrl+S through the Save-as
# dialog to a file, Tab's identifier pop-up. Usage: program_windows_smoke.sh QUORBEX. Skips (77) without a display.
set -euo pipefail
[[ -n "${SMOKE_TRACE:-}" ]] && set -x
quorbex=$1
[[ -n "${DISPLAY:-}" ]] || { echo "no X display"; exit 77; }

home=$(mktemp -d)
pid=
cleanup() {
  # The sound layer takes over SIGTERM, so the program is ended for good.
  if [[ -n "$pid" ]]; then { kill -9 "$pid" && wait "$pid"; } 2>/dev/null || true; fi
  rm -rf "$home"
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*"
  xwininfo -root -children | grep quorbex || true
  exit 1
}
# A visible window whose name matches, waited for (the program's own windows only).
window() { timeout 20 xdotool search --sync --all --onlyvisible --pid "$pid" --name "$1" | head -n1; }
# Waits until the program has (1) or has not (0) a visible window of the menu's size.
menu_shown() {
  for _ in $(seq 100); do
    local n
    n=$(xwininfo -root -children | grep -c '"Quorbex": ("quorbex" "Quorbex")  [0-9]*x1[0-9][0-9]+' || true)
    [[ "$n" == "$1" ]] && return 0
    sleep 0.05
  done
  return 1
}

HOME=$home QT_QPA_PLATFORM=xcb "$quorbex" >"$home/out.log" 2>&1 &
pid=$!
main=$(window '^Quorbex$') || fail "the main window did not show"
xdotool windowfocus --sync "$main"

xdotool key ctrl+n
editor=$(window '^New program 1$') || fail "Ctrl+N showed no program window"
xdotool windowfocus --sync "$editor"
xdotool type '1+2'
timeout 10 xdotool search --sync --all --onlyvisible --pid "$pid" --name '^New program 1 \*$' >/dev/null ||
  fail "typing did not mark the program modified"

# The Program button at the window's bottom-left corner: a click opens the menu, a second click closes it for good.
xdotool mousemove --window "$editor" 50 581 click 1
menu_shown 1 || fail "the Program button opened no menu"
xdotool mousemove --window "$editor" 50 581 click 1
menu_shown 0 || fail "a second click on the button left the menu open"
sleep 0.3
menu_shown 0 || fail "the menu opened again after the click that closed it"
xdotool mousemove --window "$editor" 50 581 click 1
menu_shown 1 || fail "the next click opened no menu"
xdotool key Escape
menu_shown 0 || fail "Escape left the menu open"

# Tab completes through the identifier pop-up: its window shows the filter typed before the caret.
xdotool windowfocus --sync "$editor"
xdotool key ctrl+a Delete
xdotool type 'sq'
xdotool key Tab
popup=$(window '^Identifiers: sq$') || fail "Tab showed no identifier pop-up"
xdotool windowfocus --sync "$popup"
xdotool key Escape
for _ in $(seq 100); do
  xdotool search --all --onlyvisible --pid "$pid" --name '^Identifiers' >/dev/null 2>&1 || break
  sleep 0.05
done
xdotool search --all --onlyvisible --pid "$pid" --name '^Identifiers' >/dev/null 2>&1 && fail "Escape left the pop-up open"
xdotool windowfocus --sync "$editor"
xdotool key ctrl+a Delete
xdotool type '1+2'

# Ctrl+S on a new program asks for a name; the file gets CR LF after its line and the window the file's name.
xdotool windowfocus --sync "$editor"
xdotool key ctrl+s
dialog=$(window '^Save As$') || fail "Ctrl+S showed no Save-as dialog"
xdotool windowfocus --sync "$dialog"
xdotool type "$home/smoke.prg"
xdotool key Return
timeout 10 xdotool search --sync --all --onlyvisible --pid "$pid" --name '^smoke$' >/dev/null || fail "the caption did not become smoke"
[[ "$(od -An -c "$home/smoke.prg" | tr -s ' ')" == " 1 + 2 \r \n" ]] || fail "smoke.prg holds $(od -An -c "$home/smoke.prg")"
echo "program windows: ok"
