#!/usr/bin/env python3
"""The documentation browser under a window manager: once its page's context menu has been opened and closed,
Ctrl+U ("Show source") still reaches the browser and opens the page's source."""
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
    before = len(app.windows(".*"))
    # The page, right of the sidebar and below the tool bar: its menu is one more window of the program.
    browser.click(width * 3 // 4, height // 2, button=3)
    smoke.wait_for("the page's context menu", lambda: len(app.windows(".*")) > before)
    app.key("Escape")
    smoke.wait_for("the menu to close", lambda: len(app.windows(".*")) == before)
    app.key("ctrl+u")
    app.wait_window("^Source of sin$")
    smoke.xdotool("windowactivate", "--sync", main.id, check=False)
    main.close()
    assert app.wait_exit() == 0, app.output()


smoke.run(test)
