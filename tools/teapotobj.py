#!/usr/bin/env python3
"""Writes the teapot model of the resource library: a body and lid turned about the z axis, a spout and a handle
as tubes along curves, with smooth vertex normals. Usage: teapotobj.py OUT.obj"""
import math
import sys

SEGMENTS = 40  # around the body and the lid
TUBE = 12  # around the spout and the handle

verts, faces = [], []


def add_vertex(p):
    verts.append(p)
    return len(verts)


def grid(rows, closed_around):
    """Quads between consecutive rings of vertex numbers, as triangles."""
    for a, b in zip(rows, rows[1:]):
        n = len(a)
        for i in range(n if closed_around else n - 1):
            j = (i + 1) % n
            faces.append((a[i], b[j], b[i]))
            faces.append((a[i], a[j], b[j]))


def revolve(profile):
    """Turns (r, z) points about the z axis; a point with r = 0 becomes one vertex."""
    rows = []
    for r, z in profile:
        if r == 0:
            v = add_vertex((0.0, 0.0, z))
            rows.append([v] * SEGMENTS)
        else:
            rows.append([add_vertex((r * math.cos(2 * math.pi * k / SEGMENTS),
                                     r * math.sin(2 * math.pi * k / SEGMENTS), z)) for k in range(SEGMENTS)])
    grid(rows, True)


def bezier(ps, t):
    n = len(ps) - 1
    out = [0.0, 0.0, 0.0]
    for i, p in enumerate(ps):
        w = math.comb(n, i) * t ** i * (1 - t) ** (n - i)
        for c in range(3):
            out[c] += w * p[c]
    return out


def tube(ps, radius, steps, squash=1.0):
    """A tube along a Bézier curve in the x-z plane; radius(t) gives its width, squash flattens it in y."""
    rows = []
    for s in range(steps + 1):
        t = s / steps
        c = bezier(ps, t)
        a, b = bezier(ps, max(t - 1e-3, 0)), bezier(ps, min(t + 1e-3, 1))
        tx, tz = b[0] - a[0], b[2] - a[2]
        ln = math.hypot(tx, tz)
        nx, nz = -tz / ln, tx / ln  # the normal of the curve in its plane
        r = radius(t)
        ring = []
        for k in range(TUBE):
            ang = 2 * math.pi * k / TUBE
            ring.append(add_vertex((c[0] + r * math.cos(ang) * nx, c[1] - r * squash * math.sin(ang),
                                    c[2] + r * math.cos(ang) * nz)))
        rows.append(ring)
    grid(rows, True)
    # End caps as fans, so no hole shows where the tube leaves the body.
    for ring, flip in ((rows[0], True), (rows[-1], False)):
        centre = add_vertex(tuple(sum(verts[v - 1][c] for v in ring) / TUBE for c in range(3)))
        for i in range(TUBE):
            a, b = ring[i], ring[(i + 1) % TUBE]
            faces.append((centre, b, a) if flip else (centre, a, b))


revolve([(0, 0.0), (0.62, 0.0), (0.8, 0.04), (0.95, 0.16), (1.08, 0.36), (1.14, 0.58), (1.12, 0.78),
         (1.02, 0.98), (0.88, 1.13), (0.78, 1.2)])
revolve([(0.78, 1.2), (0.8, 1.23), (0.7, 1.27), (0.5, 1.35), (0.24, 1.41), (0.12, 1.44), (0.16, 1.5),
         (0.17, 1.56), (0.11, 1.62), (0, 1.64)])
tube([(0.85, 0, 0.35), (1.55, 0, 0.35), (1.55, 0, 0.95), (1.9, 0, 1.2)], lambda t: 0.24 - 0.15 * t, 16)
tube([(-0.95, 0, 1.0), (-1.75, 0, 1.15), (-1.75, 0, 0.25), (-1.0, 0, 0.35)], lambda t: 0.08, 20, 1.6)

# Centred on the origin and scaled into [-1, 1] along its longest extent.
lo = [min(v[c] for v in verts) for c in range(3)]
hi = [max(v[c] for v in verts) for c in range(3)]
mid = [(lo[c] + hi[c]) / 2 for c in range(3)]
scale = 2 / max(hi[c] - lo[c] for c in range(3))
verts = [tuple((v[c] - mid[c]) * scale for c in range(3)) for v in verts]

normals = [[0.0, 0.0, 0.0] for _ in verts]
for f in faces:
    a, b, c = (verts[i - 1] for i in f)
    u = [b[k] - a[k] for k in range(3)]
    w = [c[k] - a[k] for k in range(3)]
    n = (u[1] * w[2] - u[2] * w[1], u[2] * w[0] - u[0] * w[2], u[0] * w[1] - u[1] * w[0])
    for i in f:
        for k in range(3):
            normals[i - 1][k] += n[k]
faces = [f for f in faces if len(set(f)) == 3]

with open(sys.argv[1], "w", newline="\n") as out:
    out.write("# A teapot: body and lid turned about the z axis, spout and handle as tubes. Generated for Quorbex by\n"
              "# tools/teapotobj.py; free to use.\no teapot\n")
    for v in verts:
        out.write("v %.5f %.5f %.5f\n" % v)
    for n in normals:
        ln = math.sqrt(sum(x * x for x in n)) or 1.0
        out.write("vn %.4f %.4f %.4f\n" % tuple(x / ln for x in n))
    for f in faces:
        out.write("f %d//%d %d//%d %d//%d\n" % (f[0], f[0], f[1], f[1], f[2], f[2]))
