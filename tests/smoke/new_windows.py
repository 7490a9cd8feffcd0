#!/usr/bin/env python3
"""Windows the program opens, under a window manager: a plot's window leaves the keyboard with the console, so a
line typed straight after the plot is evaluated there; the plot's window and large object windows (a table, a
pixmap, a matrix as text) fit, frame included, into the work area; the main window carries the program's icon."""
import subprocess
import sys

import smoke

QUORBEX = sys.argv[1]


def cardinals(name, window="-root"):
    args = ["xprop", window, name] if window == "-root" else ["xprop", "-id", str(window), name]
    out = subprocess.run(args, capture_output=True, text=True).stdout
    if "=" not in out:
        return None
    return [int(v) for v in out.split("=", 1)[1].replace(",", " ").split()]


def frame_of(window):
    """The window's rectangle with the manager's frame around it: (left, top, right, bottom)."""
    def probe():
        extents = cardinals("_NET_FRAME_EXTENTS", window.id)
        return extents if extents and len(extents) == 4 else None

    left, right, top, bottom = smoke.wait_for("the frame's extents", probe)
    info = subprocess.run(["xwininfo", "-id", str(window.id)], capture_output=True, text=True).stdout
    field = dict(line.strip().split(":", 1) for line in info.splitlines() if ":" in line)
    x, y = int(field["Absolute upper-left X"]), int(field["Absolute upper-left Y"])
    w, h = int(field["Width"]), int(field["Height"])
    return x - left, y - top, x + w + right, y + h + bottom


def assert_in_work_area(window, what):
    work = cardinals("_NET_WORKAREA")
    wx, wy, ww, wh = work[:4]
    # The manager may still be placing it: the frame settles once.
    frame = smoke.wait_for(f"{what} to settle", lambda: (lambda a, b: a if a == b else None)(frame_of(window),
                                                                                              frame_of(window)))
    assert wx <= frame[0] and wy <= frame[1] and frame[2] <= wx + ww and frame[3] <= wy + wh, \
        f"{what}: frame {frame} outside the work area {(wx, wy, wx + ww, wy + wh)}"


def test():
    if "window id #" not in subprocess.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], capture_output=True,
                                           text=True).stdout:
        raise smoke.SmokeFailure("no window manager on the display")
    app = smoke.App([QUORBEX], name="new-windows")
    main = app.wait_window("^Quorbex$")
    # The program's own icon, not the platform's stand-in: its blue tile is among the pixels of every size.
    icon = subprocess.run(["xprop", "-id", str(main.id), "-notype", "-f", "_NET_WM_ICON", "32c", "=$0+", "_NET_WM_ICON"],
                          capture_output=True, text=True).stdout
    pixels = {int(v) for v in icon.split("=", 1)[-1].replace(",", " ").split() if v.isdigit()}
    assert 0xFF1F4E99 in pixels, f"the main window does not carry the program's icon: {icon[:200]}"

    main.click(290, 300)
    app.type("plot(y = x^2, -1, 1)")
    app.key("Return")
    app.type("40+2")
    app.key("Return")
    plot = app.wait_window("^Unnamed diagram 1$")
    text = main.wait_text("the line typed after the plot evaluated in the console",
                          lambda t: "42" in t.replace("\r\n", "\n").split("\n"))
    assert "40+2" in text, text
    assert_in_work_area(plot, "the plot's window")

    for line, title in (('window(ToTable(IdentityMatrix(80)), "T")', "^T$"),
                        ('window(CreatePixmap(3000, 2500, "navy"), "P")', "^P$"),
                        ('window(IdentityMatrix(60), "M")', "^M$")):
        # The console has the focus back with its window (a click could land on a window over it).
        smoke.xdotool("windowactivate", "--sync", main.id, check=False)
        app.type(line)
        app.key("Return")
        assert_in_work_area(app.wait_window(title), title)
    main.close()
    assert app.wait_exit() == 0, app.output()


smoke.run(test)
