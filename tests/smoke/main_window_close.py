#!/usr/bin/env python3
"""Closing the main window as a user does: the close box during a computation asks whether to abort it, Yes
waits for the abort and the program ends; an "exit.prg" answering false keeps the window open; F11 covers the
screen without a frame and F11 again brings the window back where it was."""
import os
import sys

import smoke

QUORBEX = sys.argv[1]
STATUS = (95, 703, 400, 723)  # the kernel's state in the status bar ("Ready", "Running")


def quorbex_windows(app):
    return [w for w in app.windows("^Quorbex$")
            if smoke.xdotool("getwindowname", w.id, check=False).rstrip("\n") == "Quorbex"]


def test():
    app = smoke.App([QUORBEX], name="close-busy")
    win = app.wait_window("^Quorbex$")
    win.click(290, 300)
    app.type("sleep(60)")
    ready = win.settled_screenshot()
    app.key("Return")
    # The status bar says "Running" once the kernel has taken the job, on a busy machine a while after Return;
    # closing before that closes an idle window.
    smoke.wait_for("the computation to run", lambda: not win.screenshot().region_same_as(ready, *STATUS))
    win.close()
    # The question beside the main window; Alt+Y answers Yes, the job is aborted and the program ends.
    boxes = smoke.wait_for("the abort question", lambda: [w for w in quorbex_windows(app) if w.id != win.id] or None)
    app.seen.append(boxes[0])
    smoke.xdotool("windowactivate", "--sync", boxes[0].id, check=False)
    app.key("alt+y")
    assert app.wait_exit() == 0, app.output()

    app = smoke.App([QUORBEX], name="close-exitprg")
    folder = os.path.join(app.home, ".local/share/Kestrane/Quorbex")
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, "exit.prg"), "w", encoding="utf-8") as f:
        f.write("false\n")
    win = app.wait_window("^Quorbex$")
    win.close()
    win.click(290, 300)
    app.check_running()
    assert len(quorbex_windows(app)) == 1

    before = win.geometry()
    app.key("F11")
    smoke.wait_for("the window over the whole screen", lambda: win.geometry()[2:] == (1280, 1024))
    app.key("F11")
    smoke.wait_for("the window back at its size", lambda: win.geometry()[2:] == before[2:])
    os.remove(os.path.join(folder, "exit.prg"))
    win.close()
    assert app.wait_exit() == 0, app.output()


smoke.run(test)
