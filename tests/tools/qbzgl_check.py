#!/usr/bin/env python3
"""Checks the 3D core's driver: the OBJ reader's vertices and normals, its errors with their lines, a face of 40
vertices, standard input, the matrix constructors' rows, the camera's keys and animation on the manual clock, the
stock meshes' counts and curves, and a geometric object's matrices; failures print "failure: " and exit 1."""
import math
import os
import subprocess
import sys

QBZGL = sys.argv[1]
MODELS = sys.argv[2]


def run(*args, stdin=None, ok=True):
    p = subprocess.run([QBZGL, *args], input=stdin, capture_output=True, text=True)
    if ok and p.returncode != 0:
        sys.exit(f"qbzgl {' '.join(args)} failed: {p.stdout}{p.stderr}")
    if not ok and p.returncode != 1:
        sys.exit(f"qbzgl {' '.join(args)} exited {p.returncode}, expected 1: {p.stdout}")
    return p.stdout.splitlines()


def failure(text, message):
    out = run("obj", "-", stdin=text, ok=False)
    assert out == ["failure: " + message], out


def main():
    out = run("obj", os.path.join(MODELS, "tetrahedron.obj"))
    assert out[0] == "12 vertices", out[0]
    assert out[1] == "1.000000 1.000000 1.000000 0.577350 -0.577350 0.577350", out[1]
    assert len(out) == 13

    square = "v 0 0 0\nv 1 0 0\nv 0 1 0\nv 1 1 0\n"
    out = run("obj", "-", stdin=square + "f 1 2 4 3\n")
    assert out[0] == "6 vertices", out[0]
    # Normals (0, 0, 1), and no zero written with a sign.
    assert all(line.endswith(" 0.000000 0.000000 1.000000") for line in out[1:]), out
    assert not any("-0.000000" in line for line in out), out

    failure(square[:24] + "\nf 1 0 2\n", "Couldn't parse OBJ file at line 5. Invalid vertex index.")
    failure("v 1 2\n", "Couldn't parse OBJ file at line 1. Vector is of too small dimension.")
    failure("def a b\ndef b c\ndef a d\n", "Couldn't parse OBJ file at line 3. Duplicates not allowed")
    out = run("obj", "-", stdin="def s 0.5\nv s s s\nf 1 1 1\n")
    assert out[1].startswith("0.500000 0.500000 0.500000 "), out

    circle = "".join(f"v {math.cos(2 * math.pi * i / 40):.6f} {math.sin(2 * math.pi * i / 40):.6f} 0\n" for i in range(40))
    out = run("obj", "-", stdin=circle + "f " + " ".join(str(i + 1) for i in range(40)) + "\n")
    assert out[0] == "114 vertices", out[0]

    out = run("matrix", "lookat", "0", "0", "5", "0", "0", "0", "0", "1", "0")
    assert out == ["1.0000 0.0000 0.0000 0.0000", "0.0000 1.0000 0.0000 0.0000", "0.0000 0.0000 1.0000 -5.0000",
                   "0.0000 0.0000 0.0000 1.0000"], out
    out = run("matrix", "perspective", "90", "1", "1", "100")
    assert out[0] == "1.0000 0.0000 0.0000 0.0000", out
    assert out[3] == "0.0000 0.0000 -1.0000 0.0000", out
    out = run("matrix", "rotation", "90", "0", "0", "1")
    assert out[0] == "0.0000 -1.0000 0.0000 0.0000", out
    out = run("matrix", "translation", "1", "2", "x", ok=False)
    assert out == ["failure: 'x' is not a valid floating point value"], out
    run("matrix", "scale", "1", "2", ok=False)
    run("matrix", "shear", "1", ok=False)

    assert run("camera", "set", "r=0", "print") == ["camera 0.01 0.785398163397448 0.785398163397448"]
    r, theta, phi = map(float, run("camera", "set", "xyz=(0,0,-5)", "print")[0].split()[1:])
    assert abs(r - 5) < 1e-6 and abs(theta - math.pi) < 1e-6 and phi == 0, (r, theta, phi)
    # Keyframe 15 of 30 at 510 ms; the target after the second.
    r, theta, phi = map(float, run("camera", "set", "xyzt=(0,0,5)", "tick", "510", "print")[0].split()[1:])
    assert abs(r - 13.9662) < 1e-4 and abs(theta - 0.352101) < 1e-4 and abs(phi - 0.352101) < 1e-4, (r, theta, phi)
    assert run("camera", "set", "xyzt=(0,0,5)", "tick", "1100", "print") == ["camera 5 0 0"]
    run("camera", "set", "projection=Perspective")
    assert run("camera", "set", "projection=oblique", ok=False) == ['failure: Unknown projection: "oblique".']

    assert run("mesh", "ellipsoid", "257", "257", "2", "2") == ["vertices 66049", "triangles 131072", "ucurves 0 128 256",
                                                                "vcurves 0 128 256"]
    out = run("mesh", "ellipsoid", "0", "0", "0", "0")
    assert out[0] == "vertices 16641", out
    assert out[2] == "ucurves " + " ".join(str(i) for i in range(0, 129, 2)), out[2]
    out = run("mesh", "cylinder", "9", "5", "2", "2", "curvesonly")
    assert out[0] == "vertices 0" and out[1] == "triangles 0", out
    assert run("mesh", "plane", "3", "1", "1", "1", ok=False) == ["failure: TriangulateSurface: Invalid parameters."]
    out = run("object", "set", "direction=(0,0,-2)", "print")
    assert out[:4] == ["1.0000 0.0000 0.0000 0.0000", "0.0000 1.0000 0.0000 0.0000", "0.0000 0.0000 -1.0000 0.0000",
                       "0.0000 0.0000 0.0000 1.0000"], out
    assert run("object", "set", "position=(1,2)", "print", ok=False) == ["failure: Vector must be three-dimensional."]


if __name__ == "__main__":
    main()
