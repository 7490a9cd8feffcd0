#!/usr/bin/env python3
"""Checks the solids, OBJ models, arrows and vector fields through the 3D driver: the shared solid meshes and the
cylinder meshes by hole and angle, the resource library's LF model, an OBJ parse error, the arrow's children, its
colour on the screen and its context menu, and the vector field's elements. Skips (77) without a display."""
import os
import subprocess
import sys
import tempfile

from pngpixels import png_pixels

QBSCENE = sys.argv[1]
MODELS = sys.argv[2]


def run(*args, ok=True):
    p = subprocess.run([QBSCENE, "--axes", "off", *args], capture_output=True, text=True, timeout=120)
    if ok and p.returncode != 0:
        sys.exit(f"qbscene {' '.join(args)} failed: {p.stderr}")
    if not ok:
        assert p.returncode == 1, (args, p.returncode)
        return [line for line in p.stderr.splitlines() if not line.startswith("QStandardPaths")]
    return p.stdout.splitlines()


def dominant(pixel, channel):
    others = [c for i, c in enumerate(pixel) if i != channel]
    return all(pixel[channel] > c + 40 for c in others)


def main():
    if not os.environ.get("DISPLAY"):
        print("no X display")
        sys.exit(77)
    assert run("--demo", "cube", "--demo", "cube", "--print", "solids") == ["solid TSolidCube vertices 36 refs 2"]
    cylinders = run("--demo", "solidcylinder", "--demo", "solidcylinder", "--demo", "sector", "--print", "solids")
    assert sorted(cylinders) == ["cylinder 0 180 counts 66 138 66 refs 1",
                                 "cylinder 0 360 counts 130 258 130 refs 2"], cylinders
    solids = run(*[a for d in ("tetrahedron", "octahedron", "dodecahedron", "icosahedron", "pyramid", "solidcone",
                               "tube") for a in ("--demo", d)], "--print", "solids")
    for line in ("solid TSolidTetrahedron vertices 12 refs 1", "solid TSolidOctahedron vertices 24 refs 1",
                 "solid TSolidDodecahedron vertices 108 refs 1", "solid TSolidIcosahedron vertices 60 refs 1",
                 "solid TSolidPyramid vertices 18 refs 1", "solid TSolidCone vertices 128 refs 1",
                 "cylinder 0.5 360 counts 258 516 258 refs 1"):
        assert line in solids, (line, solids)

    tetrahedron = os.path.join(MODELS, "tetrahedron.obj")
    assert "vertices 12" in run("--obj", tetrahedron, "--print", "object", "#1")
    assert "vertices 12" in run("--obj-file", tetrahedron, "--print", "object", "#1")

    # Without the running numbers: the view's own axes come first.
    objects = [line.split(" ", 1)[1] for line in run("--demo", "arrow", "--print", "objects")]
    for line in ('TSolidCone "Head" visible child of "Arrow"', 'TSolidCylinder "Line" visible child of "Arrow"',
                 'TArrow "Arrow" visible'):
        assert line in objects, (line, objects)
    menu = run("--demo", "arrow", "--set", "#1.linewidth=0.3", "--menu", "200,122")
    assert menu[0].startswith("Line settings | ") and menu[1].startswith("Arrow settings | "), menu
    assert "elements 2 maxnorm 4" in run("--demo", "vectorfield", "--print", "object", "#1")

    with tempfile.TemporaryDirectory() as d:
        bad = os.path.join(d, "bad.obj")
        with open(bad, "w", newline="\n") as f:
            f.write("v 0 0 0\nv 1 0 0\nv 0 1 0\nv 1 1 0\nf 1 0 2\n")
        assert run("--obj", bad, ok=False) == ["Couldn't parse OBJ file at line 5. Invalid vertex index."]
        png = os.path.join(d, "a.png")
        run("--demo", "cube", "--png", png)
        _, _, pixel = png_pixels(png)
        assert dominant(pixel(200, 150), 1), pixel(200, 150)
        run("--demo", "arrow", "--set", "#1.linewidth=0.3", "--png", png)
        _, _, pixel = png_pixels(png)
        assert dominant(pixel(200, 122), 0), pixel(200, 122)


if __name__ == "__main__":
    main()
