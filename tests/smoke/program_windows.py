#!/usr/bin/env python3
"""The program windows as a user reaches them: Ctrl+N in the main window opens "New program 1" (1057 × 593), typing
marks it modified, the syntax check's verdict appears in the parser bar and Ctrl+Enter prints the program's result
in the console; the Program button's menu opens above the button on a click and a second click closes it for good;
Tab opens the identifier pop-up, whose choice completes the word; Ctrl+S asks for a file name and writes the file;
Ctrl+W closes the saved window."""
import os
import re
import subprocess
import sys
import time

import smoke

QUORBEX = sys.argv[1]
BUTTON = (50, 581)  # the Program button at the window's bottom-left corner


def menus():
    """The program's open popup menus as (x, y, width, height): its mapped top-level windows named "Quorbex" other
    than the main window. A popup carries no process id, so the X server's window list is read."""
    out = subprocess.run(["xwininfo", "-root", "-children"], capture_output=True, text=True).stdout
    found = []
    for m in re.finditer(r'"Quorbex": \("quorbex" "Quorbex"\)\s+(\d+)x(\d+)\+(-?\d+)\+(-?\d+)', out):
        w, h, x, y = map(int, m.groups())
        if (w, h) != (980, 725):
            found.append((x, y, w, h))
    return found


def test():
    app = smoke.App([QUORBEX], name="quorbex-programs")
    main = app.wait_window("^Quorbex$")
    main.click(290, 300)
    app.key("ctrl+n")
    editor = app.wait_window("^New program 1$")
    assert editor.geometry()[2:] == (1057, 593), editor.geometry()
    editor.click(500, 300)
    app.type("1+2")
    app.wait_window(r"^New program 1 \*$")

    # "Syntax OK" is written into the parser bar right of the Program button half a second after typing stops.
    bar = editor.screenshot().pixel(528, 580)
    smoke.wait_for("the syntax check's verdict in the parser bar",
                   lambda: editor.screenshot().region_has_ink(104, 572, 300, 590, background=bar))
    app.key("ctrl+Return")
    main.click(290, 650)  # the console below the program window, which covers the rest of it
    main.wait_text("the program's result in the console", lambda t: "3" in t.replace("\r\n", "\n").split("\n"))

    # The menu opens on a click and closes for good on a second one; Escape closes it too.
    editor.click(500, 300)
    editor.click(*BUTTON)
    opened = smoke.wait_for("the Program menu", menus)
    mx, my, mw, mh = opened[0]
    ex, ey, _, _ = editor.screen_geometry()
    assert (mx, my + mh) == (ex, ey + 569), (opened[0], editor.screen_geometry())
    editor.click(*BUTTON)
    smoke.wait_for("the menu to close", lambda: not menus())
    time.sleep(0.3)  # longer than the 100 ms in which the closing click could reopen it
    assert not menus(), "the click that closed the menu opened it again"
    editor.click(*BUTTON)
    smoke.wait_for("the menu again", menus)
    app.key("Escape")
    smoke.wait_for("the menu to close on Escape", lambda: not menus())

    # Tab: the pop-up filtered by the word before the caret; its choice replaces the word.
    editor.click(500, 300)
    app.key("ctrl+End")
    app.type(" + sq")
    app.key("Tab")
    app.wait_window("^Identifiers: sq$")
    app.key("Down", "Return")
    app.wait_no_window("^Identifiers")
    text = editor.wait_text("the completed word", lambda t: t.endswith("sqrt"))
    assert text == "1+2 + sqrt", text

    # Ctrl+S on a new program asks for a name and writes the file with CR LF after its line.
    path = os.path.join(app.home, "smoke.prg")
    app.key("ctrl+s")
    app.wait_window("^Save As$")
    app.type(path)
    app.key("Return")
    saved = app.wait_window("^smoke$")
    with open(path, "rb") as f:
        assert f.read() == b"1+2 + sqrt\r\n"

    saved.wait_focused()
    app.key("ctrl+w")
    app.wait_no_window("^smoke$")
    main.close()
    assert app.wait_exit() == 0, app.output()


smoke.run(test)
