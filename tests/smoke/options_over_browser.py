#!/usr/bin/env python3
"""F10's "Options" window over an open documentation browser: the screen shows the dialog painted (its band, its
boxes and its button), not a black rectangle, and Escape closes it."""
import sys

import smoke

QUORBEX = sys.argv[1]


def overlap(a, b):
    ax, ay, aw, ah = a
    bx, by, bw, bh = b
    return min(ax + aw, bx + bw) > max(ax, bx) and min(ay + ah, by + bh) > max(ay, by)


def colours(image):
    return {image.pixel(x, y) for y in range(0, image.height, 2) for x in range(0, image.width, 2)}


def test():
    app = smoke.App([QUORBEX], name="options-over-browser")
    main = app.wait_window("^Quorbex$")
    main.click(290, 300)
    app.type("sin")
    app.key("F1")
    browser = app.wait_window("^sin$")
    # Back to the console, as a click on the main window would: F10 is its key.
    smoke.wait_for("the main window focused", lambda: smoke.xdotool("windowactivate", "--sync", main.id, check=False)
                   is not None and smoke.xdotool("getwindowfocus").strip() == str(main.id))
    app.key("F10")
    dialog = app.wait_window("^Options$")
    assert overlap(dialog.screen_geometry(), browser.screen_geometry()), (dialog.screen_geometry(),
                                                                            browser.screen_geometry())
    # The band, the white client area, the boxes' captions and the button: many colours, and never only black.
    smoke.wait_for("the dialog painted on the screen", lambda: len(colours(dialog.on_screen())) >= 10)
    app.key("Escape")
    app.wait_no_window("^Options$")
    main.close()
    assert app.wait_exit() == 0, app.output()


smoke.run(test)
