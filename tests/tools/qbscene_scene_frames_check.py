#!/usr/bin/env python3
"""Checks the scene's settings window and the container frames through the driver under a decimal-comma locale on
a 1920 × 1080 screen: the window's buttons with "View" pressed, the camera frame's fields and its animation to the
entered point, the object manager's deletion past the protected axes with one report and a rebuilt list, a grid
added by name, and the text rectangle's Y scale following the new text. Skips (77) without a display."""
import math
import os
import subprocess
import sys

QBSCENE = sys.argv[1]
ENV = dict(os.environ, LC_ALL="de_DE.UTF-8", LIBGL_ALWAYS_SOFTWARE="1")


def run(*args):
    p = subprocess.run([QBSCENE, "--screen-height", "1080", *args], capture_output=True, text=True, timeout=120,
                       env=ENV)
    if p.returncode != 0:
        sys.exit(f"qbscene {' '.join(args)} failed: {p.stderr}")
    return p.stdout.splitlines()


def value(lines, name):
    for line in lines:
        parts = line.split("\t")
        if parts[0] == name:
            return parts[1]
    raise AssertionError(f"no {name} in {lines}")


def main():
    if not os.environ.get("DISPLAY"):
        print("no X display")
        sys.exit(77)
    scene = run("--demo", "quad", "--demo", "sphere", "--frame", "scene", "--frame-dump")
    buttons = [line for line in scene if line.split("\t")[0] in ("View", "Axes", "Objects", "Quad", "Sphere")]
    assert buttons == ["View\tdown", "Axes\tup", "Objects\tup", "Quad\tup", "Sphere\tup"], buttons
    assert value(scene, "eR") == "25", scene

    view = run("--frame", "view", "--frame-dump")
    for name, text in [("eR", "25"), ("eTheta", "45"), ("ePhi", "45"), ("rbPerspective", "true")]:
        assert value(view, name) == text, (name, view)
    camera = run("--frame", "view", "--frame-set", "eTheta=90", "--frame-set", "ePhi=0", "--frame-click", "btnApply",
                 "--wait", "1300", "--print", "camera")
    r, theta, phi = (float(v) for v in camera[-1].split()[1:])
    assert abs(r - 25) < 1e-4 and abs(theta - math.pi / 2) < 1e-4 and abs(phi) < 1e-4, camera

    deleted = run("--demo", "sphere", "--frame", "objects", "--frame-select", "all", "--frame-click", "Delete",
                  "--print", "objects", "--frame-dump")
    assert deleted.count("error: Cannot remove protected object.") == 1, deleted
    assert any('TAxes "Axes"' in line for line in deleted), deleted
    assert not any("TSphere" in line for line in deleted), deleted
    items = [line for line in deleted if line.startswith("item ")]
    assert len(items) == 1 and items[0].startswith("item Axes"), items

    axes = run("--frame", "axes", "--frame-click", "Grids", "--input", "G", "--frame-click", "Add...", "--frame-dump")
    grids = [line for line in axes if line.startswith("item ")]
    assert grids == ["item z = 0 grid", "item x = 0 grid", "item y = 0 grid", "item G"], grids

    text = run("--demo", "text", "--frame", "#1", "--frame-set", "eScaleX=2", "--frame-set", "eText=abcdefgh",
               "--frame-dump", "--print", "object", "#1")
    scale_y = float(value(text, "eScaleY").replace(",", "."))
    aspect = float(next(line.split()[1] for line in text if line.startswith("aspect ")))
    assert abs(scale_y - 2 * aspect) < 1e-3, (scale_y, aspect)

    image = run("--demo", "image", "--frame", "#1", "--frame-dump", "--frame-set",
                "cbTransparencyMode=Single-colour transparency", "--frame-dump")
    states = [line for line in image if line.startswith(("ccTransparentColor", "ccOpaqueColor"))]
    assert states == ["ccTransparentColor\t#000000\tdisabled", "ccOpaqueColor\t#000000\tdisabled",
                      "ccTransparentColor\t#000000", "ccOpaqueColor\t#000000\tdisabled"], states
    print("ok")


if __name__ == "__main__":
    main()
