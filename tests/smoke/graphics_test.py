#!/usr/bin/env python3
"""The graphics test as a person at the screen meets it: "quorbex /GrphTest" opens the main window and the
"Visualization Objects" window; test 1's sine curve (black) shows in the imaging panel; F9 pressed on the keyboard,
in whichever of the program's windows has the focus, moves on to test 2, the region between cos x and 2 cos x in
navy. Closing the main window ends the program although the manager is still open."""
import os
import sys

import smoke

QUORBEX = sys.argv[1]
NAVY = (0, 0, 128)


def navy_in(win):
    shot = win.screenshot()
    return shot.box_of(NAVY, 0, 0, shot.width, shot.height, tolerance=40) is not None


def test():
    app = smoke.App([QUORBEX, "/GrphTest"], name="grphtest")
    main = app.wait_window("^Quorbex$")
    manager = app.wait_window("^Visualization Objects$")
    # Without a window manager the manager covers the main window: moved out of the way.
    manager.move(1000, 600)
    smoke.wait_for("test 1's curve in the imaging panel", lambda: main.screenshot().region_has_ink(
        main.geometry()[2] // 2 + 20, 40, main.geometry()[2] - 20, 300, background=(255, 255, 255)))
    assert not navy_in(main), "test 2's region before F9"
    app.key("F9")
    smoke.wait_for("test 2's region", lambda: navy_in(main))
    if os.environ.get("QB_SMOKE_SHOT"):
        main.screenshot().save_png(os.environ["QB_SMOKE_SHOT"])
    # The main window's close ends the program, the manager still open.
    main.close()
    assert app.wait_exit() == 0, app.output()


smoke.run(test)
