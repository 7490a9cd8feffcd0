#!/usr/bin/env python3
"""Checks the 3D engine's driver on the X display: the eleven "OpenGL info" rows, the twelve programs linked with
their standard uniforms, the clear colour on every pixel of a grab, a context below 3.3 core painted as the
"OpenGL context not set up." text without failing; the 3D view's pictures with effects, the hit test's rows, images
of another size with and without multisampling, a refused size, the view at the pole, one report of a paint error and
the animation clock. Skips (77) without a display."""
import os
import subprocess
import sys
import tempfile

from pngpixels import png_pixels

QBSCENE = sys.argv[1]


def run(*args, env=None, ok=True, stderr=False):
    p = subprocess.run([QBSCENE, *args], capture_output=True, text=True, env={**os.environ, **(env or {})}, timeout=120)
    if ok and p.returncode != 0:
        sys.exit(f"qbscene {' '.join(args)} failed: {p.stderr}")
    if not ok and p.returncode != 1:
        sys.exit(f"qbscene {' '.join(args)} exited {p.returncode}, expected 1")
    if stderr:
        return [line for line in p.stderr.splitlines() if not line.startswith("QStandardPaths")]
    return p.stdout.splitlines()


def near(pixel, colour, tolerance):
    return all(abs(a - b) <= tolerance for a, b in zip(pixel, colour))


def view_png(d, *args):
    png = os.path.join(d, "v.png")
    run("--axes", "off", *args, "--png", png)
    return png_pixels(png)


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

        red, white, blue = (255, 0, 0), (255, 255, 255), (0, 0, 255)
        w, h, pixel = view_png(d, "--demo", "quad")
        assert (w, h) == (400, 300)
        assert near(pixel(200, 150), red, 8) and near(pixel(180, 150), red, 8), (pixel(200, 150), pixel(180, 150))
        assert pixel(5, 5) == white and pixel(200, 100) == white, (pixel(5, 5), pixel(200, 100))
        _, _, pixel = view_png(d, "--demo", "quad", "--set", "scene.effects=[Invert]")
        assert near(pixel(200, 150), (0, 255, 255), 8) and pixel(5, 5) == (0, 0, 0), (pixel(200, 150), pixel(5, 5))
        _, _, pixel = view_png(d, "--demo", "quad", "--set", "scene.effects=[Greyscale]")
        assert near(pixel(200, 150), (0x36, 0x36, 0x36), 3), pixel(200, 150)
        _, _, pixel = view_png(d, "--demo", "tophalf")
        assert pixel(200, 75) == blue and pixel(200, 225) == white, (pixel(200, 75), pixel(200, 225))
        _, _, pixel = view_png(d, "--demo", "tophalf", "--set", "scene.effects=[Vertical flip]")
        assert pixel(200, 75) == white and pixel(200, 225) == blue, (pixel(200, 75), pixel(200, 225))
        # The hit test reads the row of the pixel itself (the last row of the band at 149, the first at 0).
        picks = run("--axes", "off", "--demo", "tophalf", "--pick", "200,149", "--pick", "200,150", "--pick", "200,0")
        assert picks == ["pick Top half", "pick nil", "pick Top half"], picks
        assert run("--axes", "off", "--demo", "quad", "--pick", "200,150", "--pick", "5,5") == ["pick Quad", "pick nil"]
        # Another size: drawn through a target with depth and stencil, with and without multisampling.
        for msaa in (["--set", "scene.antialiasing=0"], []):
            big = os.path.join(d, "b.png")
            run("--axes", "off", *msaa, "--demo", "quad", "--save", big, "640x480")
            w, h, pixel = png_pixels(big)
            assert (w, h) == (640, 480) and near(pixel(320, 240), red, 8) and pixel(5, 5) == white, msaa
        assert run("--axes", "off", "--save", os.path.join(d, "z.png"), "0x10", ok=False, stderr=True) == \
            ["Invalid image size 0×10."]
        assert not os.path.exists(os.path.join(d, "z.png"))
        assert run("--axes", "off", "--print", "msaa") == ["msaa 4"]
        _, _, pixel = view_png(d, "--set", "view.rθφ=(25,0,0)", "--demo", "quad")
        assert near(pixel(200, 150), red, 8), pixel(200, 150)

    errors = run("--axes", "off", "--demo", "broken", "--frames", "3", stderr=True)
    assert errors == ["error: Resource nosuchprogram not found"], errors
    time = run("--axes", "off", "--set", "scene.effects=[Underwater]", "--frames", "5", "--print", "time")
    assert time[0].startswith("time ") and float(time[0][5:]) > 0, time
    assert run("--axes", "off", "--frames", "5", "--print", "time") == ["time 0"]


if __name__ == "__main__":
    main()
