#!/usr/bin/env python3
"""Checks the 3D engine's driver on the X display: the eleven "OpenGL info" rows, the twelve programs linked with
their standard uniforms, the clear colour on every pixel of a grab, and a context below 3.3 core painted as the
"OpenGL context not set up." text without failing. Skips (77) without a display."""
import os
import subprocess
import sys
import tempfile

from pngpixels import png_pixels

QBSCENE = sys.argv[1]


def run(*args, env=None):
    p = subprocess.run([QBSCENE, *args], capture_output=True, text=True, env={**os.environ, **(env or {})}, timeout=120)
    if p.returncode != 0:
        sys.exit(f"qbscene {' '.join(args)} failed: {p.stderr}")
    return p.stdout.splitlines()


def main():
    if not os.environ.get("DISPLAY"):
        print("no X display")
        sys.exit(77)
    info = run("--info")
    assert len(info) == 11, info
    names = [line.split(": ", 1)[0] for line in info]
    assert names == ["Version", "Vendor", "Renderer", "GLSL version", "Context profile mask", "Context flags",
                     "Line widths (aliased)", "Line widths (smooth)", "Max MSAA samples", "Max texture size",
                     "Max texture anisotropy"], names
    assert info[0].startswith("Version: 4.5 (Core Profile) Mesa ") and info[0].endswith(" (4.5)"), info[0]
    assert "Context profile mask: 00000001" in info, info
    assert "Max MSAA samples: 4" in info, info

    programs = run("--programs")
    assert [p.split(":")[0] for p in programs] == ["default", "ucdef", "ucinf", "light", "uclight", "uclightus",
                                                   "scatter", "advsca", "vf", "zimage", "ztext", "tex"], programs
    assert all(": linked; uniforms " in p for p in programs), programs
    assert "tex: linked; uniforms t, ppgreyscale, ppinvert, ppflipv, ppfliph, ppbinary, ppspectra, ppedgedetect, " \
           "ppsharpen, ppblur, ppunderwater" in programs, programs
    assert "ucinf: linked; uniforms MVP, color, OM" in programs, programs

    with tempfile.TemporaryDirectory() as d:
        png = os.path.join(d, "c.png")
        run("--bare", "--color", "#336699", "--grab", png)
        w, h, pixel = png_pixels(png)
        assert (w, h) == (400, 300), (w, h)
        assert all(pixel(x, y) == (0x33, 0x66, 0x99) for x in range(w) for y in range(h)), "not all #336699"

        # A context below 3.3 core: no failure, the text in black on white at mid-height.
        png = os.path.join(d, "n.png")
        run("--bare", "--grab", png, env={"MESA_GL_VERSION_OVERRIDE": "2.1"})
        w, h, pixel = png_pixels(png)
        for x, y in ((0, 0), (w - 1, 0), (0, h - 1), (w - 1, h - 1)):
            assert pixel(x, y) == (255, 255, 255), ((x, y), pixel(x, y))
        assert min(min(pixel(x, h // 2)) for x in range(w)) < 60, "no text at mid-height"
        assert all(pixel(x, 20) == (255, 255, 255) for x in range(w)), "text away from the middle"


if __name__ == "__main__":
    main()
