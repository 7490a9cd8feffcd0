#!/usr/bin/env python3
"""Checks the 3D settings frames through the driver under a decimal-comma locale: a geometric object's frame filled
from the object, an edit applied, a field that does not parse (the fields before it written, the rest not), an
axis's negative extent stored as a length, the surface frame with its trimmed transformation frame, and the frames'
PNGs. Skips (77) without a display."""
import os
import subprocess
import sys
import tempfile

QBSCENE = sys.argv[1]
ENV = dict(os.environ, LC_ALL="de_DE.UTF-8", LIBGL_ALWAYS_SOFTWARE="1")


def run(*args):
    p = subprocess.run([QBSCENE, *args], capture_output=True, text=True, timeout=120, env=ENV)
    if p.returncode != 0:
        sys.exit(f"qbscene {' '.join(args)} failed: {p.stderr}")
    return p.stdout.splitlines()


def dump(lines):
    """The --frame-dump lines as NAME -> (VALUE, STATE)."""
    controls = {}
    for line in lines:
        parts = line.split("\t")
        if len(parts) >= 2:
            controls[parts[0]] = (parts[1], parts[2] if len(parts) > 2 else "")
    return controls


def rows(lines):
    return {line.split(" ", 1)[0]: line.split(" ", 1)[1] if " " in line else "" for line in lines}


def check_object_frames():
    quad = dump(run("--demo", "quad", "--frame", "#1", "--frame-dump"))
    assert quad["ccColor"] == ("#FF0000", ""), quad["ccColor"]
    assert quad["eLineWidth"] == ("1,5", ""), quad["eLineWidth"]
    assert quad["cbTransKind"] == ("Simple", ""), quad["cbTransKind"]
    assert quad["ePosX"] == ("0", "") and quad["eScaleX"] == ("1", ""), quad
    assert quad["m11"] == ("1", "hidden"), quad["m11"]
    assert quad["btnApply"] == ("Apply", ""), quad["btnApply"]

    applied = run("--demo", "quad", "--frame", "#1", "--frame-set", "ePosX=1,5", "--frame-click", "btnApply",
                  "--print", "object", "#1")
    assert rows(applied)["position"] == "1.5 0 0", applied

    failed = run("--demo", "quad", "--frame", "#1", "--frame-set", "eLineWidth=3", "--frame-set", "ePosY=abc",
                 "--frame-click", "btnApply", "--print", "object", "#1")
    assert failed[0] == "error: 'abc' is not a valid floating point value", failed
    assert rows(failed)["linewidth"] == "3" and rows(failed)["position"] == "0 0 0", failed

    axis = run("--frame", "axes.x", "--frame-set", "eNegExt=-3", "--frame-click", "btnApply", "--print", "object",
               "axes.x")
    assert rows(axis)["negativelength"] == "3", axis


def check_card_switches():

    # Switching the card applies at once: "Advanced" makes the object use its (identity) manual matrix.
    advanced = run("--demo", "quad", "--frame", "#1", "--frame-set", "cbTransKind=Advanced", "--frame-dump")
    assert dump(advanced)["m11"] == ("1", "") and dump(advanced)["ePosX"][1] == "hidden", advanced

    cube = dump(run("--demo", "cube", "--frame", "#1", "--frame-dump"))
    for name, value in [("ccColor", "#00FF00"), ("eLineWidth", "1,5"), ("cbTransKind", "Simple"), ("ePosX", "0"),
                        ("eScaleX", "2")]:
        assert cube[name] == (value, ""), (name, cube[name])

    # The cylinder opens on "General"; its own Apply shows with the page "Cylinder".
    cylinder = dump(run("--demo", "solidcylinder", "--frame", "#1", "--frame-dump"))
    assert cylinder["btnApply"] == ("Apply", "hidden") and cylinder["FGeneral.btnApply"] == ("Apply", ""), cylinder
    holed = run("--demo", "solidcylinder", "--frame", "#1", "--frame-click", "Cylinder", "--frame-set",
                "eInnerRadius=50", "--frame-click", "btnApply", "--print", "object", "#1")
    assert rows(holed)["innerradius"] == "0.5", holed

    sphere = dump(run("--demo", "sphere", "--frame", "#1", "--frame-dump"))
    assert sphere["FTransforms.ePosX"] == ("0", ""), sphere.get("FTransforms.ePosX")
    assert "FTransforms.btnApply" not in sphere, sphere
    assert sphere["FTransforms.ccColor"][1] == "hidden", sphere["FTransforms.ccColor"]
    assert sphere["ePCCx"] == ("64", ""), sphere["ePCCx"]
    unchecked = run("--demo", "sphere", "--frame", "#1", "--frame-set", "cbShowSurface=false", "--print", "object",
                    "#1")
    assert rows(unchecked)["showsurface"] == "false", unchecked


def check_pngs():
    with tempfile.TemporaryDirectory() as d:
        for name, args in [("geoobj", ["--demo", "quad", "--frame", "#1"]),
                           ("surface", ["--demo", "sphere", "--frame", "#1"]),
                           ("axis", ["--frame", "axes.x"]), ("grid", ["--frame", "axes.grid1"]),
                           ("scatter", ["--demo", "scatter", "--frame", "#1"]),
                           ("arrow", ["--demo", "arrow", "--frame", "#1"]),
                           ("cylinder", ["--demo", "solidcylinder", "--frame", "#1", "--frame-click", "Cylinder"]),
                           ("vectorfield", ["--demo", "vectorfield", "--frame", "#1"])]:
            png = os.path.join(d, name + ".png")
            run(*args, "--frame-png", png)
            with open(png, "rb") as f:
                assert f.read(8) == b"\x89PNG\r\n\x1a\n", name


# The checks in parts, each its own test (tests/CMakeLists.txt), so that ctest runs them side by side.
PARTS = {"objects": check_object_frames, "cards": check_card_switches, "pngs": check_pngs}


def main():
    if not os.environ.get("DISPLAY"):
        print("no X display")
        sys.exit(77)
    for name in sys.argv[3:] or PARTS:
        PARTS[name]()
    print("ok")


if __name__ == "__main__":
    main()
