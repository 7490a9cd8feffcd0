#!/usr/bin/env python3
"""The main window's commands as a user reaches them: a click on the "Quorbex" button at the bottom left opens the
start menu above it, Escape closes it; Ctrl+F10 twice opens two "UI Colour" windows; F4 pressed in one of them
still reaches the main window and shows the full layout."""
import sys

import smoke

QUORBEX = sys.argv[1]
WHITE = (255, 255, 255)


def menu_shown(win, area):
    """The menu is a pop-up window of its own: the screen shows it over the main window's white console."""
    x, y = win.screen_geometry()[:2]
    return smoke.whole_screen().region_has_ink(x + area[0], y + area[1], x + area[2], y + area[3], background=WHITE)


def test():
    app = smoke.App([QUORBEX], name="commands")
    win = app.wait_window("^Quorbex$")
    width, height = win.geometry()[2:]
    win.click(290, 300)
    # Above the console's status bar, which takes the last 60 pixels or so with the bottom bar.
    above = (4, height - 200, 90, height - 70)
    assert not menu_shown(win, above), "nothing above the button at first"
    win.click(50, height - 12)
    smoke.wait_for("the start menu above the button", lambda: menu_shown(win, above))
    if len(sys.argv) > 2:
        smoke.whole_screen().save_png(sys.argv[2])
    app.key("Escape")
    smoke.wait_for("the start menu closed", lambda: not menu_shown(win, above))

    app.key("ctrl+F10")
    app.key("ctrl+F10")
    smoke.wait_for("two UI Colour windows", lambda: len(app.windows("^UI Colour$")) == 2)
    # The main window's keys act from the program's other windows.
    app.key("F4")
    smoke.wait_for("the sidebar's panels", lambda: win.screenshot().region_has_ink(
        width // 2 + 20, 340, width - 20, 400, background=WHITE))
    for w in app.windows("^UI Colour$"):
        w.close()
    smoke.wait_for("the UI Colour windows closed", lambda: not app.windows("^UI Colour$"))
    win.close()
    assert app.wait_exit() == 0, app.output()


smoke.run(test)
