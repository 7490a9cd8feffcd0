#!/usr/bin/env python3
"""Checks the 3D view's coordinate system and the picture rectangles through the driver: the axes, grids and labels
as objects, a negative side labelled with the minus sign, the grid count's line ends and limit, the axes' colours on
the screen, the image rectangle's rows and transparency, and the text picture's font height. Skips (77) without a
display."""
import os
import subprocess
import sys
import tempfile

from pngpixels import png_pixels

QBSCENE = sys.argv[1]


def run(*args, ok=True):
    p = subprocess.run([QBSCENE, *args], capture_output=True, text=True, timeout=120)
    if ok and p.returncode != 0:
        sys.exit(f"qbscene {' '.join(args)} failed: {p.stderr}")
    if not ok:
        assert p.returncode == 1, (args, p.returncode)
        return [line for line in p.stderr.splitlines() if not line.startswith("QStandardPaths")]
    return p.stdout.splitlines()


def dominant(pixel, channel):
    others = [c for i, c in enumerate(pixel) if i != channel]
    return all(pixel[channel] > c + 40 for c in others)


def names(lines):
    return [line.split('"')[1] for line in lines]


def main():
    if not os.environ.get("DISPLAY"):
        print("no X display")
        sys.exit(77)
    objects = names(run("--print", "objects"))
    for name in ("Axes", "X axis", "Y axis", "Z axis", "z = 0 grid", "x = 0 grid", "y = 0 grid", "x axis label 10"):
        assert name in objects, (name, objects)
    # 0 … 10 on the positive side and the origin again from the negative side.
    assert objects.count("x axis label 0") == 2 and "x axis label 11" not in objects, objects
    assert "x axis label \u22125" in names(run("--set", "axes.x.negativelength=-5", "--print", "objects"))
    grid = run("--set", "axes.grid1.umax=5000", "--set", "axes.grid1.ustep=1000", "--print", "object", "axes.grid1")
    assert "lines 6 11" in grid, grid
    assert run("--set", "axes.gridcount=1025", ok=False) == ["Number of grids must be between 0 and 1024."]
    assert "lines 11 11" in run("--set", "axes.grid1.umax=1", "--set", "axes.grid1.ustep=0.1", "--print", "object",
                                "axes.grid1")

    with tempfile.TemporaryDirectory() as d:
        png = os.path.join(d, "a.png")
        run("--png", png)
        _, _, pixel = png_pixels(png)
        assert dominant(pixel(149, 186), 0) and dominant(pixel(251, 186), 1) and dominant(pixel(200, 97), 2), \
            (pixel(149, 186), pixel(251, 186), pixel(200, 97))

        image = ["--axes", "off", "--demo", "image"]
        run(*image, "--png", png)
        _, _, pixel = png_pixels(png)
        assert dominant(pixel(223, 131), 0) and dominant(pixel(222, 155), 2), (pixel(223, 131), pixel(222, 155))
        run(*image, "--set", "#1.transparencymode=equal", "--set", "#1.transparentcolor=#FF0000", "--png", png)
        _, _, pixel = png_pixels(png)
        assert pixel(223, 131) == (255, 255, 255) and dominant(pixel(222, 155), 2), (pixel(223, 131), pixel(222, 155))
    assert run(*image, "--set", "#1.transparencymode=Opaque", ok=False) == ['Unknown transparency mode: "Opaque".']

    text = run("--screen-height", "1080", "--axes", "off", "--demo", "text", "--print", "object", "#1")
    assert "fontheight 1620" in text, text


if __name__ == "__main__":
    main()
