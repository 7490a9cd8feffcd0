#!/usr/bin/env python3
"""The table window as a user opens it from the console, under a window manager: a table larger than the screen,
opened while the main window is maximised (its frame then has no borders), fits, frame included, into the work area;
the cell style dialog, chosen from the table's context menu, dims the table window while it runs, and Escape brings
the window's colours back."""
import subprocess
import sys

import smoke

QUORBEX = sys.argv[1]


def cardinals(name, window=None):
    args = ["xprop", "-root", name] if window is None else ["xprop", "-id", str(window), name]
    out = subprocess.run(args, capture_output=True, text=True).stdout
    return [int(v) for v in out.split("=", 1)[1].replace(",", " ").split()] if "=" in out else None


def frame_of(window):
    """The window's rectangle with the manager's frame around it: (left, top, right, bottom)."""
    extents = smoke.wait_for("the frame's extents", lambda: (lambda e: e if e and len(e) == 4 else None)(
        cardinals("_NET_FRAME_EXTENTS", window.id)))
    left, right, top, bottom = extents
    info = subprocess.run(["xwininfo", "-id", str(window.id)], capture_output=True, text=True).stdout
    field = dict(line.strip().split(":", 1) for line in info.splitlines() if ":" in line)
    x, y = int(field["Absolute upper-left X"]), int(field["Absolute upper-left Y"])
    w, h = int(field["Width"]), int(field["Height"])
    return x - left, y - top, x + w + right, y + h + bottom


def wait_in_work_area(window, what):
    wx, wy, ww, wh = cardinals("_NET_WORKAREA")[:4]
    last = [None]

    def inside():
        last[0] = frame_of(window)
        left, top, right, bottom = last[0]
        return wx <= left and wy <= top and right <= wx + ww and bottom <= wy + wh

    try:
        smoke.wait_for(f"{what}'s frame inside the work area", inside)
    except smoke.SmokeFailure as e:
        raise smoke.SmokeFailure(f"{e}: frame {last[0]}, work area {(wx, wy, wx + ww, wy + wh)}") from None


def test():
    app = smoke.App([QUORBEX], name="table-window")
    main = app.wait_window("^Quorbex$")
    # A double click on the title bar maximises the main window.
    left, top, right, _ = frame_of(main)
    smoke.xdotool("mousemove", (left + right) // 2, top + 8, "click", "--repeat", 2, "--delay", 80, 1)
    smoke.wait_for("the main window maximised", lambda: "MAXIMIZED_HORZ" in subprocess.run(
        ["xprop", "-id", str(main.id), "_NET_WM_STATE"], capture_output=True, text=True).stdout)
    main.click(290, 300)
    app.type('window(ToTable(IdentityMatrix(80)), "T")')
    app.key("Return")
    table = app.wait_window("^T$")
    wait_in_work_area(table, "the large table's window")

    # White cell pixels at the window's four corners, away from the dialog that opens over the window's middle.
    table.click(100, 50)
    _, _, width, height = table.geometry()
    before = table.settled_screenshot()
    spots = [(x, y) for x0, y0 in ((40, 40), (width - 200, 40), (40, height - 200), (width - 200, height - 200))
             for x, y in ((x0 + dx, y0 + dy) for dx in range(0, 160, 8) for dy in range(0, 160, 8))
             if sum(before.pixel(x, y)) > 720]
    assert len(spots) > 100, len(spots)

    # The context menu on a cell, its second item: "Change cell style...".
    table.click(100, 50, button=3)
    app.key("Down", "Down", "Return")
    style = app.wait_window("^Style$")
    sx, sy, sw, sh = style.geometry()
    tx, ty, _, _ = table.geometry()
    spots = [(x, y) for x, y in spots if not (sx - 40 <= tx + x < sx + sw + 40 and sy - 60 <= ty + y < sy + sh + 40)]
    assert len(spots) > 100, (len(spots), style.geometry(), table.geometry())

    def dimmed():
        shot = table.screenshot()
        return all(sum(shot.pixel(x, y)) < sum(before.pixel(x, y)) - 60 for x, y in spots)

    smoke.wait_for("the table window dimmed while the cell style dialog runs", dimmed)
    smoke.xdotool("windowfocus", "--sync", style.id)
    app.key("Escape")
    app.wait_no_window("^Style$")
    smoke.wait_for("the table window's colours back", lambda: (lambda shot: all(
        shot.pixel(x, y) == before.pixel(x, y) for x, y in spots))(table.screenshot()))
    table.close()
    app.wait_no_window("^T$")
    main.close()
    assert app.wait_exit() == 0, app.output()


smoke.run(test)
