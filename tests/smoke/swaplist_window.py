#!/usr/bin/env python3
"""Swaplist's window as a new user meets it: a fresh data folder is created, a click into the list and typed entries
(the code "\\int" stays as typed), Apply writes them with CR LF, the close box asks before unsaved changes go (Enter
keeps No, the default), and Yes ends the program."""
import os
import sys

import smoke

SWAPLIST = sys.argv[1]


def test():
    app = smoke.App([SWAPLIST], name="swaplist")
    win = app.wait_window("^Swaplist Editor$")
    folder = os.path.join(app.home, ".local/share/Kestrane/Swaplist/1.0")
    smoke.wait_for("the list's folder", lambda: os.path.isdir(folder))
    listfile = os.path.join(folder, "swaplist.dat")
    assert not os.path.exists(listfile)
    x, y, width, height = win.geometry()
    assert (width, height) == (600, 450), (width, height)
    win.click(300, 200)  # into the list
    app.type("\\int x")
    app.key("Return")
    app.type("\\pi y ")
    win.click(355 + 37, 392 + 12)  # Apply
    smoke.wait_for("Apply to write the list", lambda: os.path.exists(listfile) and os.path.getsize(listfile) > 0)
    with open(listfile, "rb") as f:
        assert f.read() == b"\\int x\r\n\\pi y \r\n", open(listfile, "rb").read()

    win.click(300, 200)
    app.type("z")
    win.close()
    app.wait_window("^List Changed$")
    app.key("Return")  # No, the default: the window stays
    app.wait_no_window("^List Changed$")
    assert app.proc.poll() is None, app.output()
    win.close()
    app.wait_window("^List Changed$")
    app.key("alt+y")
    assert app.wait_exit() == 0, app.output()
    with open(listfile, "rb") as f:
        assert f.read() == b"\\int x\r\n\\pi y \r\n"


smoke.run(test)
