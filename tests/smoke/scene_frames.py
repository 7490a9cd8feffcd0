#!/usr/bin/env python3
"""The 3D view's settings window: the context menu opened with the right button on the red quad offers "Quad
settings", which opens the modal "Object Settings" window; Alt+P goes to the position's x field, a new value typed
and Enter (Apply is the default button while a field has the focus) moves the quad out of the middle of the view,
Escape closes the window, and the program keeps running."""
import sys

import smoke

QBSCENE = sys.argv[1]
RED = (255, 0, 0)


def test():
    app = smoke.App([QBSCENE, "--axes", "off", "--demo", "quad", "--wait", "600000"], name="qbscene")
    view = app.wait_window("^qbscene$")
    smoke.wait_for("the red quad in the middle", lambda: view.screenshot().pixel(200, 150) == RED)
    view.click(200, 150, button=3)
    # The object's own item comes first in the menu.
    app.key("Down", "Return")
    frame = app.wait_window("^Object Settings$")
    shot = frame.settled_screenshot()
    assert shot.region_has_ink(0, 0, shot.width, shot.height // 2), "the frame's fields are not painted"
    app.key("alt+p", "ctrl+a")
    app.type("100")
    app.key("Return")
    smoke.wait_for("the quad moved away", lambda: view.screenshot().pixel(200, 150) == (255, 255, 255))
    app.key("Escape")
    app.wait_no_window("^Object Settings$")
    app.check_running()


if __name__ == "__main__":
    smoke.run(test)
