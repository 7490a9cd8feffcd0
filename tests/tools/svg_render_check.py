#!/usr/bin/env python3
"""Renders the diagram driver's SVG exports with a real renderer (rsvg-convert) and checks pixels of the PNG, so an
export that reads right as text but draws elsewhere, or not at all, fails."""
import os
import subprocess
import sys
import tempfile

from pngpixels import png_pixels

QBDIAG, RSVG = sys.argv[1], sys.argv[2]


def render(d, *args):
    svg, png = os.path.join(d, "d.svg"), os.path.join(d, "d.png")
    subprocess.run([QBDIAG, "--size", "400x300", *args, "--svg", svg], check=True, capture_output=True)
    subprocess.run([RSVG, svg, "-o", png], check=True)
    return png_pixels(png, alpha=True)


def dark(pixel, x0, x1, y0, y1):
    return any(max(pixel(x, y)[:3]) < 100 and pixel(x, y)[3] > 200 for x in range(x0, x1) for y in range(y0, y1))


def main():
    with tempfile.TemporaryDirectory() as d:
        w, h, pixel = render(d, "--demo", "rectangle", "--demo", "heatmap")
        assert (w, h) == (400, 300), (w, h)
        for (x, y), colour in (((80, 75), (0, 0, 128, 255)), ((250, 127), (255, 0, 0, 255)),
                               ((250, 143), (0, 0, 255, 255))):
            assert pixel(x, y) == colour, ((x, y), pixel(x, y))
        assert dark(pixel, 50, 51, 149, 152), pixel(50, 150)
        assert pixel(350, 30)[3] == 0, pixel(350, 30)
        # The line from (100, 225) to (300, 75) with the marker's triangle at its end, and the text.
        _, _, pixel = render(d, "--demo", "line", "--demo", "text", "--set", "#2.position=(5,-5)")
        assert dark(pixel, 149, 152, 186, 190), "no line"
        assert dark(pixel, 290, 293, 80, 83), "no arrow head"
        assert not dark(pixel, 320, 330, 50, 60), "beyond the arrow"
        # The text hangs from its box's top at y = 229 (4 inside the box at 225): its glyphs lie below that line.
        assert dark(pixel, 304, 330, 231, 245), "no text below its box's top"
        assert not dark(pixel, 304, 330, 215, 228), "text above its box"
        # The default axes: the x labels below the axis line and its ticks (none over them), the edge labels kept
        # inside the picture, the top y label whole below the top edge.
        _, _, pixel = render(d)
        assert dark(pixel, 290, 310, 156, 172), "no x label under the axis"
        assert not dark(pixel, 285, 298, 135, 145), "an x label over the axis"
        assert dark(pixel, 10, 26, 156, 172) and dark(pixel, 376, 391, 156, 172), "the edge x labels not moved inside"
        assert dark(pixel, 170, 196, 1, 8) and not dark(pixel, 170, 196, 0, 1), "the top y label cut"
    print("SVG render check: all checks passed")


main()
