#!/usr/bin/env python3
"""Checks the 3D view as a person reads and turns it, through the driver on the X display: "Remove this object" on
the axes, answered Yes, hides them; a first visual fitted to its data shows the whole surface inside the window with
its middle covered; the axis labels are 9 pixels high or more. Skips (77) without a display."""
import os
import subprocess
import sys
import tempfile

from pngpixels import png_pixels

QBSCENE = sys.argv[1]


def run(*args):
    p = subprocess.run([QBSCENE, *args], capture_output=True, text=True, timeout=120)
    if p.returncode != 0:
        sys.exit(f"qbscene {' '.join(args)} failed: {p.stderr}")
    if "error:" in p.stderr:
        sys.exit(f"qbscene {' '.join(args)} reported: {p.stderr}")
    return p.stdout.splitlines()


def reddish(p):
    return p[0] > 60 and p[0] > p[1] + 40 and p[0] > p[2] + 40


def check_removing_the_axes_hides_them():
    # The origin, where the three rods meet, is the axes' at the default camera.
    lines = run("--choose", "200,150,Remove this object", "--print", "objects")
    axes = [line for line in lines if ' TAxes "Axes" ' in line]
    assert axes and axes[0].endswith(" hidden"), lines[:3]


def check_a_first_visual_is_fitted(d):
    png = os.path.join(d, "fit.png")
    run("--fit", "on", "--demo", "sincos", "--png", png)
    w, h, px = png_pixels(png)
    red = lambda x, y: reddish(px(x, y))
    border = [(x, y) for x in range(w) for y in (0, h - 1) if red(x, y)] + \
             [(x, y) for y in range(h) for x in (0, w - 1) if red(x, y)]
    assert not border, f"the surface reaches the window's edge at {border[:5]}"
    middle = [red(x, y) for y in range(h * 2 // 5, h * 3 // 5) for x in range(w * 2 // 5, w * 3 // 5)]
    assert sum(middle) * 2 > len(middle), f"{sum(middle)} of {len(middle)} middle pixels red"
    xs = [x for y in range(h) for x in range(w) if red(x, y)]
    assert max(xs) - min(xs) > w // 2, (min(xs), max(xs))
    # Without the fit the same data overflow the window.
    run("--demo", "sincos", "--png", png)
    w, h, px = png_pixels(png)
    assert any(reddish(px(x, y)) for x in range(w) for y in (0, h - 1)), "the unfitted surface fits already"


def check_axis_labels_are_readable(d):
    png = os.path.join(d, "labels.png")
    # Grids off, the rods hidden: what is dark is the labels of the x axis.
    run("--size", "800x600", "--set", "axes.gridcount=0", "--set", "axes.y.labels=false",
        "--set", "axes.z.labels=false", "--set", "axes.x.cylinder.visible=false",
        "--set", "axes.y.cylinder.visible=false", "--set", "axes.z.cylinder.visible=false", "--png", png)
    w, h, px = png_pixels(png)
    # Any ink on white: the anti-aliased strokes of small glyphs are grey.
    dark = [[sum(px(x, y)) < 600 for x in range(w)] for y in range(h)]
    rows = [y for y in range(h) if any(dark[y])]
    assert rows, "no labels"
    # The digits' heights: runs of dark rows in each column band of ink.
    heights = []
    seen = [[False] * w for _ in range(h)]
    for y0 in range(h):
        for x0 in range(w):
            if not dark[y0][x0] or seen[y0][x0]:
                continue
            stack, top, bottom, left, right = [(x0, y0)], y0, y0, x0, x0
            seen[y0][x0] = True
            while stack:
                x, y = stack.pop()
                top, bottom, left, right = min(top, y), max(bottom, y), min(left, x), max(right, x)
                for nx, ny in ((x + dx, y + dy) for dx in (-1, 0, 1) for dy in (-1, 0, 1)):
                    if 0 <= nx < w and 0 <= ny < h and dark[ny][nx] and not seen[ny][nx]:
                        seen[ny][nx] = True
                        stack.append((nx, ny))
            if (bottom - top + 1) * 2 >= right - left + 1:
                heights.append(bottom - top + 1)
    assert len(heights) >= 11, heights
    assert min(heights) >= 9, f"label digits {sorted(heights)} pixels high"


def main():
    if not os.environ.get("DISPLAY"):
        print("no X display")
        sys.exit(77)
    check_removing_the_axes_hides_them()
    with tempfile.TemporaryDirectory() as d:
        check_a_first_visual_is_fitted(d)
        check_axis_labels_are_readable(d)
    print("ok")


if __name__ == "__main__":
    main()
