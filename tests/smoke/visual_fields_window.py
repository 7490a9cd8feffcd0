#!/usr/bin/env python3
"""A heat map typed into the main window's console opens "Unnamed diagram 1", black on the left through red on the
right; a disk and a circle of the same place open the next two, the disk filled at its centre, the circle not."""
import os
import sys

import smoke

QUORBEX = sys.argv[1]


def colour_at(image, fx, fy):
    return image.pixel(round(fx * (image.width - 1)), round(fy * (image.height - 1)))


def is_red(rgb):
    r, g, b = rgb
    return r > 170 and g < 60 and b < 60


def is_dark(rgb):
    r, g, b = rgb
    return r < 90 and g < 40 and b < 40


def is_fill(rgb):
    """The geometry's blue fill."""
    r, g, b = rgb
    return b > 100 and r < 60 and g < 60


def test():
    app = smoke.App([QUORBEX], name="quorbex-visual-fields")
    main = app.wait_window("^Quorbex$")

    def run(command, caption):
        main.click(290, 300)
        app.type(command)
        app.key("Return")
        window = app.wait_window(caption)
        # Without a window manager the new window (800 × 600) covers the console: moved into the screen's
        # bottom right corner, clear of the place clicked.
        window.move(480, 424)
        return window

    # Plain keys only: "\mapsto " becomes ↦ as it is typed, and vector() makes the vectors.
    heatmap = run("heatmap((x, y) \\mapsto x, vector(0, 1), vector(0, 1))", "^Unnamed diagram 1$")
    smoke.wait_for("the heat map's red at 80 % of the width",
                   lambda: is_red(colour_at(heatmap.screenshot(), 0.8, 0.5)))
    shot = heatmap.screenshot()
    assert is_dark(colour_at(shot, 0.2, 0.5)), f"not dark at 20 %: {colour_at(shot, 0.2, 0.5)}"
    if os.environ.get("QB_SMOKE_SHOT"):
        shot.save_png(os.environ["QB_SMOKE_SHOT"])

    # In the default view (−10 … 10 both ways) the centre (5, 5) lies at 3/4 of the width and 1/4 of the height.
    disk = run("disk(vector(5, 5), 2)", "^Unnamed diagram 2$")
    smoke.wait_for("the disk's fill at its centre", lambda: is_fill(colour_at(disk.screenshot(), 0.75, 0.25)))
    circle = run("circle(vector(5, 5), 2)", "^Unnamed diagram 3$")

    def outline_drawn():
        shot = circle.screenshot()
        # Right of the centre, above the horizontal axis: only the outline can be there.
        return shot.region_has_ink(round(0.75 * shot.width) + 5, 5, shot.width - 5, shot.height // 2 - 5)

    smoke.wait_for("the circle's outline", outline_drawn)
    assert colour_at(circle.screenshot(), 0.75, 0.25) == (255, 255, 255), "the circle is filled"
    main.close()
    assert app.wait_exit() == 0, app.output()


smoke.run(test)
