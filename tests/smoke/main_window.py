#!/usr/bin/env python3
"""The main window as a new user meets it: the banner on the first line at start, a first click into the console
that gives it the keys, 2*3 with Enter printing 6, the close box ending the program, and SIGINT and SIGTERM closing
the window and ending the program by the signal."""
import signal
import sys

import smoke

QUORBEX = sys.argv[1]


def test():
    app = smoke.App([QUORBEX], name="quorbex")
    win = app.wait_window("^Quorbex$")
    x, y, width, height = win.geometry()
    assert (width, height) == (980, 725), (width, height)
    # The console panel's first text line, below its caption: the banner is written there at start and stays in
    # view (left of the sidebar, whose splitter sits at about 580).
    smoke.wait_for("the banner on the console's first line",
                   lambda: win.screenshot().region_has_ink(24, 28, 400, 50, background=(255, 255, 255)))
    win.click(290, 300)
    app.type("2*3")
    app.key("Return")
    text = win.wait_text("the result 6", lambda t: "\n6\n" in t.replace("\r\n", "\n"))
    lines = text.replace("\r\n", "\n").split("\n")
    assert lines[0] == "Quorbex kernel 3.1.0", lines[:3]
    assert "2⋅3" in lines, lines
    win.close()
    assert app.wait_exit() == 0, app.output()

    for sig in (signal.SIGINT, signal.SIGTERM):
        app = smoke.App([QUORBEX], name=f"quorbex-{sig.name}")
        app.wait_window("^Quorbex$")
        app.signal(sig)
        assert app.wait_exit(deadline=10) == -sig, (sig.name, app.proc.returncode, app.output())


smoke.run(test)
