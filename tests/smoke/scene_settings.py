#!/usr/bin/env python3
"""The 3D view's scene settings window: "Scene settings" from the context menu opened on an empty spot opens
"Visualisation Settings" with the camera frame; the "Objects" button shows the object manager, where a click on the
quad's row and Ctrl+H uncheck it and hide the quad; Escape closes the window, the view shows the quad hidden, and the
program keeps running."""
import sys

import smoke

QBSCENE = sys.argv[1]
RED = (255, 0, 0)
COLUMN = 145  # the width of the column of buttons


def test():
    app = smoke.App([QBSCENE, "--axes", "off", "--demo", "quad", "--wait", "600000"], name="qbscene")
    view = app.wait_window("^qbscene$")
    smoke.wait_for("the red quad in the middle", lambda: view.screenshot().pixel(200, 150) == RED)
    view.click(20, 20, button=3)
    app.key("Down", "Return")
    win = app.wait_window("^Visualisation Settings$")
    shot = win.settled_screenshot()
    assert shot.region_has_ink(COLUMN + 10, 0, shot.width, 120), "the camera frame is not painted"
    # The buttons are 40 pixels high: View, Axes, Objects.
    win.click(COLUMN // 2, 100)
    # Below the header: the captions of the rows Axes and Quad, beside their check boxes.
    captions = lambda: win.screenshot().dark_runs(COLUMN + 22, 18, COLUMN + 90, 120, vertical=True, gap=2)
    rows = smoke.wait_for("the object manager's two rows", lambda: (lambda r: r if len(r) == 2 else None)(captions()))
    top, bottom = rows[1]
    win.click(COLUMN + 40, (top + bottom) // 2)
    app.key("ctrl+h")
    # The window covers the view: the view is looked at once the window is closed (the keys arrive in order).
    app.key("Escape")
    app.wait_no_window("^Visualisation Settings$")
    smoke.wait_for("the quad hidden", lambda: view.screenshot().pixel(200, 150) == (255, 255, 255))
    app.check_running()


if __name__ == "__main__":
    smoke.run(test)
