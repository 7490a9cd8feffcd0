#!/usr/bin/env python3
"""The main window's layouts as a user switches them: F4 shows the sidebar with the imaging, identifier and task
panels beside the console; F8 highlights the divider between console and sidebar in the theme's colour, Left moves
it and Escape puts it back; F5 leaves the full layout for the console alone."""
import sys

import smoke

QUORBEX = sys.argv[1]
THEME = (0x92, 0x64, 0x64)


def column_is_theme(shot, x, y0, y1):
    return all(shot.pixel(x, y) == THEME for y in range(y0, y1, 25))


def divider_x(shot):
    """The left edge of the vertical divider filled with the theme's colour in the upper half (six columns at
    least: a focused panel's frame is one), or None."""
    run = 0
    for x in range(100, shot.width - 100):
        run = run + 1 if column_is_theme(shot, x, 100, shot.height // 2) else 0
        if run == 6:
            return x - 5
    return None


def test():
    app = smoke.App([QUORBEX], name="layout")
    win = app.wait_window("^Quorbex$")
    win.click(290, 300)
    width = win.geometry()[2]
    assert divider_x(win.screenshot()) is None, "no divider in the console layout"
    app.key("F4")
    # The identifier panel lists the predefined constants at the right once the full layout is shown.
    smoke.wait_for("the sidebar's panels", lambda: win.screenshot().region_has_ink(width // 2 + 20, 340, width - 20, 400,
                                                                                 background=(255, 255, 255)))
    app.key("F8")
    x = smoke.wait_for("the highlighted divider", lambda: divider_x(win.screenshot()))
    assert abs(x - width // 2) <= 8, (x, width)
    app.key("Left")
    smoke.wait_for("the divider moved left", lambda: divider_x(win.screenshot()) == x - 16)
    app.key("Escape")
    smoke.wait_for("the highlight gone", lambda: divider_x(win.screenshot()) is None)
    app.key("F5")
    smoke.wait_for("the console alone", lambda: not win.screenshot().region_has_ink(
        width // 2 + 20, 340, width - 20, 400, background=(255, 255, 255)))
    win.close()
    assert app.wait_exit() == 0, app.output()


smoke.run(test)
