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


AXES_PARENTS = ('"Axes"', '"X axis"', '"Y axis"', '"Z axis"')


def own_objects(lines):
    """The object lines without the view's coordinate system (there, hidden, also with --axes off); numbers kept."""
    return [line for line in lines
            if ' TAxes "Axes" ' not in line and not any(line.endswith("child of " + p) for p in AXES_PARENTS)]


def view_png(d, *args):
    png = os.path.join(d, "v.png")
    run("--axes", "off", *args, "--png", png)
    return png_pixels(png)


def camera(*args):
    return [float(v) for v in run(*args, "--print", "camera")[0].split()[1:]]


def red(p):
    return p[0] > p[1] + 40 and p[0] > p[2] + 40


def blue(p):
    return p[2] > p[0] + 40 and p[2] > p[1] + 40


def check_info():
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


def check_pictures():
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


def check_clock_and_camera():
    errors = run("--axes", "off", "--demo", "broken", "--frames", "3", stderr=True)
    assert errors == ["error: Resource nosuchprogram not found"], errors
    time = run("--axes", "off", "--set", "scene.effects=[Underwater]", "--frames", "5", "--print", "time")
    assert time[0].startswith("time ") and float(time[0][5:]) > 0, time
    assert run("--axes", "off", "--frames", "5", "--print", "time") == ["time 0"]
    assert camera("--key", "Up")[1] == 0.722566310325652
    assert camera("--drag", "200,150,200,250")[1] == 0.685398163397448
    pole = ["--drag", "200,0,200,299"] * 3
    assert camera(*pole)[1] == 0
    with tempfile.TemporaryDirectory() as d:
        _, _, pixel = view_png(d, *pole, "--demo", "quad")
        assert near(pixel(200, 150), (255, 0, 0), 8), pixel(200, 150)
        assert run("--axes", "off", "--demo", "quad", "--choose", "200,150,Copy image to clipboard...",
                   "--clipboard-png", os.path.join(d, "c.png")) == []
        w, h, pixel = png_pixels(os.path.join(d, "c.png"))
        assert (w, h) == (400, 300) and near(pixel(200, 150), (255, 0, 0), 8), (w, h, pixel(200, 150))
        run("--axes", "off", "--demo", "quad", "--image-size", "80x60", "--choose", "200,150,Copy image to clipboard...",
            "--clipboard-png", os.path.join(d, "c.png"))
        assert png_pixels(os.path.join(d, "c.png"))[:2] == (80, 60)
    for args, r in ((["--wheel", "1"], 22.7272727272727), (["--wheel", "1,ctrl"], 9.63858), (["--wheel", "1,shift"], 24.7629),
                    (["--wheel", "-100,ctrl"], 900)):
        assert abs(camera(*args)[0] - r) < 1e-4, (args, camera(*args))
    assert camera("--key", "Right")[2] == 0.848230016469244


def check_menus():
    menu = run("--axes", "off", "--menu", "5,5")
    assert menu[:9] == ["Scene settings | Opens the scene's settings dialog.", "-",
                        "Remove this object | Removes the selected object. | disabled", "-",
                        "Show axes\tCtrl+A | Shows or hides the coordinate axes.", "-",
                        "Save image to file...\tCtrl+S | Saves the current scene to a bitmap picture file.",
                        "Copy image to clipboard...\tCtrl+C | Copies the current scene to the clipboard.", "-"], menu
    assert "  Perspective | Displays the scene using perspective projection. | checked" in menu
    msaa = [line for line in menu if "MSAA" in line or "No anti-aliasing" in line]
    assert msaa == ["  No anti-aliasing | Disables all anti-aliasing.", "  2× MSAA | Enables 2× MSAA.",
                    "  4× MSAA | Enables 4× MSAA. | checked"], msaa
    effects = menu[menu.index("Effects | Contains available post-processing effects.") + 1:][:11]
    assert effects[0] == "  Identity | Enables or disables the Identity post-processing effect." and len(effects) == 11
    assert menu[-2:] == ["-", "-"], menu[-2:]
    shifted = run("--axes", "off", "--menu", "5,5,shift")
    assert shifted[-4:-1] == ["-", "OpenGL info | Displays information about your system's OpenGL implementation.",
                              "OpenGL extensions | Displays information about your system's OpenGL extensions."], shifted
    nested = run("--axes", "off", "--demo", "nested", "--menu", "200,150")
    assert nested[:5] == ["Inner settings | Displays the settings dialog for this Inner object.",
                          "Outer settings | Displays the settings dialog for this Outer object.",
                          "Scene settings | Opens the scene's settings dialog.", "-",
                          "Remove this object | Removes the selected object."], nested
    assert own_objects(run("--axes", "off", "--demo", "nested", "--choose", "200,150,Remove this object",
                           "--print", "objects")) == []
    assert run("--axes", "off", "--custom-item", "Hello", "--menu", "5,5")[-1] == "Hello"


def check_shapes():
    with tempfile.TemporaryDirectory() as d:
        _, _, pixel = view_png(d, "--demo", "sphere")
        assert red(pixel(200, 150)) and pixel(5, 5) == (255, 255, 255), (pixel(200, 150), pixel(5, 5))
        assert run("--axes", "off", "--demo", "sphere", "--demo", "sphere", "--demo", "scatter", "--print", "stock") == \
            ["stock 1 indices 393216", "stock 2 indices 393216", "stock 5 indices 192"]  # 2: the axes' cylinders; 5: 4 × 8 cells
        _, _, pixel = view_png(d, "--demo", "sphere", "--set", "#1.position=(0,0,4)")
        assert red(pixel(200, 104)) and pixel(200, 150) == (255, 255, 255), (pixel(200, 104), pixel(200, 150))
        _, _, pixel = view_png(d, "--demo", "scatter", "--set", "#1.size=1")
        assert red(pixel(200, 150)), pixel(200, 150)
        _, _, pixel = view_png(d, "--demo", "advscatter")
        assert red(pixel(200, 150)) and blue(pixel(200, 104)), (pixel(200, 150), pixel(200, 104))
        objects = [line.split(" ", 1)[1] for line in own_objects(run("--axes", "off", "--demo", "badsurface", "--demo",
                                                                     "sphere", "--print", "objects"))]
        assert objects == ['TCustomSurface "Surface" hidden', 'TSphere "Sphere" visible'], objects
        _, _, pixel = view_png(d, "--demo", "badsurface", "--demo", "sphere")
        assert red(pixel(200, 150)), pixel(200, 150)
        _, _, pixel = view_png(d, "--set", "view.r=4", "--demo", "circle")
        assert any(blue(pixel(x, y)) for x in range(400) for y in range(300)), "no blue circle"


def check_stock_shapes():
    with tempfile.TemporaryDirectory() as d:
        for demo in ("ellipsoid", "cylinder", "cone", "plane", "disk", "infiniteplane", "surface", "colouredsurface",
                     "colouredcurve"):
            _, _, pixel = view_png(d, "--demo", demo)
            assert any(pixel(x, y) != (255, 255, 255) for x in range(0, 400, 4) for y in range(0, 300, 4)), demo
    described = run("--axes", "off", "--demo", "circle", "--print", "object", "#1")
    assert described[0] == 'TCurve3D "Curve"' and "color #0000FF" in described and "linewidth 3" in described, described
    cylinder = run("--axes", "off", "--demo", "cylinder", "--set", "#1.radius=2", "--print", "object", "#1")
    assert "scale 2 2 1" in cylinder and "parametercurvecounts 64 64" in cylinder, cylinder

    table = run("--choose", "5,5,OpenGL info")
    assert len(table) == 11 and table[8] == "table Max MSAA samples\t4", table


# The checks in parts, each its own test (tests/CMakeLists.txt), so that ctest runs them side by side.
PARTS = {"info": check_info, "pictures": check_pictures, "camera": check_clock_and_camera, "menus": check_menus,
         "shapes": check_shapes, "stock": check_stock_shapes}


def main():
    if not os.environ.get("DISPLAY"):
        print("no X display")
        sys.exit(77)
    for name in sys.argv[3:] or PARTS:
        PARTS[name]()


if __name__ == "__main__":
    main()
