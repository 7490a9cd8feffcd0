#!/usr/bin/env python3
"""The first-run welcome as a user meets it across three starts with one HOME: the first start creates the settings
and offers nothing; the second offers the quick start guide in a box that Escape cannot close and Alt+N answers No;
the third offers nothing. "startup.prg" of the storage folder runs after the window first shows, and the zoom a
user set comes back at the next start."""
import os
import re
import sys

import smoke

QUORBEX = sys.argv[1]
SHOT = os.environ.get("QB_WELCOME_SHOT")  # where to keep a picture of the box, when asked


def registry_text(home):
    try:
        with open(os.path.join(home, ".config/Kestrane/registry"), encoding="utf-8") as f:
            return f.read()
    except OSError:
        return ""


def start(home, name):
    app = smoke.App([QUORBEX], env={"HOME": home}, name=name)
    return app, app.wait_window("^Quorbex$")


def quorbex_windows(app):
    # A window found may be gone a moment later (the start-up's short-lived ones): such a one is left out.
    return [w for w in app.windows("^Quorbex$")
            if smoke.xdotool("getwindowname", w.id, check=False).rstrip("\n") == "Quorbex"]


def width_of(window):
    try:
        return window.geometry()[2]
    except (smoke.SmokeFailure, KeyError):
        return None


def test():
    first = smoke.App([QUORBEX], name="welcome-1")
    home = first.home
    first.wait_window("^Quorbex$")
    # The settings saver's first write creates the key; the first start has no key yet, so no box.
    smoke.wait_for("the first settings write", lambda: "MathInputMode" in registry_text(home))
    assert len(quorbex_windows(first)) == 1
    quorbex_windows(first)[0].close()
    assert first.wait_exit() == 0, first.output()
    text = registry_text(home)
    assert "SaveHistory" in text and "NotFirstRun" not in text, text

    # "startup.prg" for the next start: its result shows in the console, its text does not.
    folder = os.path.join(home, ".local/share/Kestrane/Quorbex")
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, "startup.prg"), "wb") as f:
        f.write(b"\xef\xbb\xbf  40+2\r\n")

    second = smoke.App([QUORBEX], env={"HOME": home}, name="welcome-2")
    boxes = smoke.wait_for("the welcome box beside the main window",
                           lambda: [w for w in quorbex_windows(second) if (width_of(w) or 900) < 900] or None)
    box = boxes[0]
    second.seen.append(box)
    assert "NotFirstRun" in registry_text(home), "the mark is stored before the question"
    if SHOT:
        box.screenshot().save_png(SHOT)
    smoke.xdotool("windowactivate", "--sync", box.id, check=False)
    second.key("Escape")
    second.key("alt+n")
    smoke.wait_for("the box to close", lambda: len(quorbex_windows(second)) == 1)
    main = quorbex_windows(second)[0]
    main.click(290, 300)
    lines = main.wait_text("the start-up file's result", lambda t: "42" in t.replace("\r\n", "\n").split("\n"))
    assert "40+2" not in lines, lines
    # Ctrl with the wheel zooms the console; the zoom is kept for the next start.
    smoke.xdotool("keydown", "ctrl")
    main.click(290, 300, button=4)
    smoke.xdotool("keyup", "ctrl")
    smoke.wait_for("the zoom written", lambda: re.search(r'"ConsoleZoom"=dword:110\b', registry_text(home)))
    main.close()
    assert second.wait_exit() == 0, second.output()

    third, win = start(home, "welcome-3")
    # The first activation runs "startup.prg" and then would open the welcome, a modal box that takes the console's
    # keys: the script's result copied from the console shows the start-up over without one. (A settings write
    # told nothing: its timer runs from the window's first show and, the window manager late, came before.)
    win.click(290, 300)
    win.wait_text("the start-up file's result", lambda t: "42" in t.replace("\r\n", "\n").split("\n"))
    assert len(quorbex_windows(third)) == 1, "no welcome at the third start"
    win.close()
    assert third.wait_exit() == 0, third.output()


smoke.run(test)
