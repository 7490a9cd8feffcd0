#!/usr/bin/env python3
"""Plots typed into the main window's console open their own windows: diagram() an empty "Unnamed diagram 1", a plot
of sin over one period "Unnamed diagram 2" with the curve's peak top right and its trough bottom left, scene() an
"Unnamed scene 1"; in panel mode plots open no window."""
import os
import sys

import smoke

QUORBEX = sys.argv[1]


def dark_near(image, fx, fy, radius=3):
    """Whether a pixel with every channel below 160 lies within radius pixels of (fx W, fy H)."""
    cx, cy = round(fx * image.width), round(fy * image.height)
    for y in range(max(0, cy - radius), min(image.height, cy + radius + 1)):
        for x in range(max(0, cx - radius), min(image.width, cx + radius + 1)):
            if max(image.pixel(x, y)) < 160:
                return True
    return False


def test():
    app = smoke.App([QUORBEX], name="quorbex-plot")
    main = app.wait_window("^Quorbex$")
    main.click(290, 300)
    app.type("diagram()")
    app.key("Return")
    empty = app.wait_window("^Unnamed diagram 1$")
    # Without a window manager the new window covers the console: moved out of the way.
    empty.move(640, 544)
    main.click(290, 300)
    # "\pi " is replaced by π as it is typed.
    app.type("plot(y = sin(x), -\\pi , \\pi )")
    app.key("Return")
    plot = app.wait_window("^Unnamed diagram 2$")

    def curve_drawn():
        shot = plot.screenshot()
        return dark_near(shot, 0.708, 0.083) and dark_near(shot, 0.292, 0.917)

    smoke.wait_for("the curve's peak and trough", curve_drawn)
    shot = plot.screenshot()
    assert not dark_near(shot, 0.708, 0.917), "ink where the curve never goes"
    if os.environ.get("QB_SMOKE_SHOT"):
        shot.save_png(os.environ["QB_SMOKE_SHOT"])

    plot.move(640, 544)
    main.click(290, 300)
    app.type("scene()")
    app.key("Return")
    scene = app.wait_window("^Unnamed scene 1$")

    # Panel mode: unnamed plots go into the imaging panel (hidden in the console layout), no window opens. A sum
    # typed after them answers once they have been handled.
    scene.move(640, 544)
    # The new window takes the keyboard focus as it shows, which may come after a click on the console: typing
    # waits until the focus is back in the main window.
    focused = lambda: int(smoke.xdotool("getwindowfocus").strip() or 0)
    for command in ("diagram(\"@panel\")", "plot(y = x^2, -1, 1)", "plot(y = sin(x), -\\pi , \\pi )", "40+2"):
        smoke.wait_for("the main window's focus", lambda: (main.click(290, 300), focused() == main.id)[1])
        app.type(command)
        app.key("Return")
    main.wait_text("the sum after the plots", lambda t: "42" in t.replace("\r\n", "\n").split("\n"))
    assert not app.windows("^Unnamed diagram 3$"), "a window opened in panel mode"
    main.close()
    assert app.wait_exit() == 0, app.output()


smoke.run(test)
