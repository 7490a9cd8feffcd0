#!/usr/bin/env python3
"""The main window's other windows while a documentation browser is open, under a window manager: the page's
context menu, once opened, leaves Ctrl+U ("Show source") to the browser; F10's options window paints its
controls rather than a black rectangle."""
import sys

import smoke

QUORBEX = sys.argv[1]


def test():
    app = smoke.App([QUORBEX], name="doc-open")
    main = app.wait_window("^Quorbex$")
    main.click(290, 300)
    app.type("sin")
    app.key("F1")
    browser = app.wait_window("^sin$")
    smoke.xdotool("windowactivate", "--sync", browser.id, check=False)
    _, _, width, height = browser.geometry()
    # The page: right of the sidebar, below the tool bar.
    browser.click(width * 3 // 4, height // 2, button=3)
    smoke.wait_for("the page's context menu", lambda: app.windows("") and len(app.windows(".*")) > 2 or
                   smoke.xdotool("search", "--onlyvisible", "--pid", app.proc.pid, "--class", ".", check=False))
    app.key("Escape")
    smoke.xdotool("windowactivate", "--sync", browser.id, check=False)
    app.key("ctrl+u")
    app.wait_window("^Source of sin$")

    smoke.xdotool("windowactivate", "--sync", main.id, check=False)
    app.key("F10")
    options = app.wait_window("^Options$")
    shot = options.settled_screenshot()
    assert shot.region_has_ink(0, 0, shot.width, shot.height, background=(0, 0, 0)), \
        "the options window is black"
    app.key("Escape")
    app.wait_no_window("^Options$")
    smoke.xdotool("windowactivate", "--sync", main.id, check=False)
    main.close()
    assert app.wait_exit() == 0, app.output()


smoke.run(test)
