#!/usr/bin/env python3
"""The 3D view's window (qbscene with the red quad): mapped, showing the quad in its middle; zoom keys through the X
server bring the camera close (the quad fills the window above it) and back, arrow keys and a left-button drag orbit
it about the quad, Ctrl+A shows the coordinate axes (red x and green y axis) and hides them again, and the window
keeps running."""
import sys

import smoke

QBSCENE = sys.argv[1]
RED = (255, 0, 0)


def centre(win):
    return win.screenshot().pixel(200, 150)


def test():
    app = smoke.App([QBSCENE, "--axes", "off", "--demo", "quad", "--wait", "600000"], name="qbscene")
    win = app.wait_window("^qbscene$")
    smoke.wait_for("the red quad in the middle", lambda: centre(win) == RED)
    win.click(200, 150)
    above = lambda: win.screenshot().pixel(200, 60)
    assert above() == (255, 255, 255), above()
    on_y_axis = lambda: win.screenshot().pixel(251, 186)
    dominant = lambda p, i: all(p[i] > c + 40 for j, c in enumerate(p) if j != i)
    smoke.xdotool("key", "--window", win.id, "ctrl+a")
    smoke.wait_for("the axes shown", lambda: dominant(on_y_axis(), 1) and dominant(win.screenshot().pixel(149, 186), 0))
    smoke.xdotool("key", "--window", win.id, "ctrl+a")
    smoke.wait_for("the axes hidden", lambda: on_y_axis() == (255, 255, 255))
    # Ctrl with the keypad's plus: ten steps each, from r = 25 to 3.7, where the quad covers the window's middle.
    smoke.xdotool("key", "--window", win.id, "--delay", 15, "ctrl+KP_Add", "ctrl+KP_Add")
    smoke.wait_for("the quad close up", lambda: above() == RED)
    smoke.xdotool("key", "--window", win.id, "--delay", 15, "ctrl+KP_Subtract", "ctrl+KP_Subtract")
    smoke.wait_for("the quad far again", lambda: above() == (255, 255, 255))
    # Orbiting keeps the origin, and the quad, in the middle.
    smoke.xdotool("key", "--window", win.id, "--delay", 15, "Left", "Left", "Up", "Right", "Down")
    smoke.xdotool("mousemove", "--window", win.id, 200, 150, "mousedown", 1, "mousemove", "--window", win.id, 200, 250,
                  "mouseup", 1)
    smoke.wait_for("the quad in the middle after orbiting", lambda: centre(win) == RED)
    app.check_running()


if __name__ == "__main__":
    smoke.run(test)
