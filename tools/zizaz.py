#!/usr/bin/env python3
# Draws the example picture "Zizaz" (a sitting cartoon dog on a lawn under a blue sky) and writes it as a PNG:
#   tools/zizaz.py resources/images/zizaz.png
# Only the standard library: the shapes are tested per pixel, four samples a pixel for smooth edges.
import math
import struct
import sys
import zlib

W, H = 400, 300


def ellipse(cx, cy, rx, ry, angle=0.0):
    c, s = math.cos(angle), math.sin(angle)

    def inside(x, y):
        dx, dy = x - cx, y - cy
        u, v = dx * c + dy * s, -dx * s + dy * c
        return (u / rx) ** 2 + (v / ry) ** 2 <= 1.0

    return inside


def polygon(points):
    def inside(x, y):
        hit = False
        j = len(points) - 1
        for i, (xi, yi) in enumerate(points):
            xj, yj = points[j]
            if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
                hit = not hit
            j = i
        return hit

    return inside


def ring(cx, cy, r0, r1, a0, a1):
    def inside(x, y):
        d = math.hypot(x - cx, y - cy)
        a = math.atan2(y - cy, x - cx)
        return r0 <= d <= r1 and a0 <= a <= a1

    return inside


def background(x, y):
    if y > 210 + 8 * math.sin(x / 45.0):
        shade = 0.85 + 0.15 * math.sin(x * 0.9 + y * 1.7) * math.sin(y * 0.6)
        return (int(70 * shade), int(150 * shade), int(60 * shade))
    t = y / 220.0
    return (int(120 + 90 * t), int(180 + 50 * t), 250)


FUR, DARK, SPOT, NOSE = (214, 160, 96), (120, 74, 40), (150, 96, 52), (40, 30, 28)
WHITE, COLLAR, TAG, TONGUE = (250, 248, 240), (200, 30, 40), (245, 200, 40), (230, 90, 110)

# Back to front: the first shape that holds a point gives its colour.
SHAPES = [
    (ellipse(42, 40, 20, 20), (255, 236, 120)),                          # sun
    (ellipse(218, 114, 11, 8), NOSE),                                     # nose
    (ellipse(197, 95, 6, 6), WHITE),                                     # eye glints
    (ellipse(239, 95, 6, 6), WHITE),
    (ellipse(195, 97, 9, 10), NOSE),                                     # eyes
    (ellipse(241, 97, 9, 10), NOSE),
    (ellipse(218, 144, 9, 12), TONGUE),                                  # tongue
    (ring(218, 118, 14, 17, 0.3, math.pi - 0.3), NOSE),                  # smile
    (ellipse(252, 176, 7, 7), TAG),                                      # tag on the collar
    (polygon([(176, 160), (262, 160), (264, 172), (174, 172)]), COLLAR),  # collar
    (ellipse(218, 128, 26, 20), WHITE),                                  # muzzle
    (ellipse(160, 112, 18, 44, 0.35), DARK),                             # ears
    (ellipse(276, 112, 18, 44, -0.35), DARK),
    (ellipse(218, 108, 50, 48), FUR),                                    # head
    (ellipse(190, 262, 22, 12), WHITE),                                  # front paws
    (ellipse(246, 262, 22, 12), WHITE),
    (polygon([(188, 176), (210, 176), (208, 258), (186, 258)]), FUR),    # front legs
    (polygon([(226, 176), (248, 176), (250, 258), (228, 258)]), FUR),
    (ellipse(262, 210, 18, 14), SPOT),                                   # spots
    (ellipse(286, 236, 12, 10), SPOT),
    (ellipse(218, 196, 34, 26), WHITE),                                  # chest
    (ellipse(300, 255, 30, 16), FUR),                                    # hind leg
    (ellipse(250, 220, 70, 52), FUR),                                    # body
    (ellipse(320, 195, 8, 30, 0.6), DARK),                               # tail
]


def colour(x, y):
    for inside, c in SHAPES:
        if inside(x, y):
            return c
    return background(x, y)


def render():
    rows = []
    for py in range(H):
        row = bytearray([0])  # filter type "none"
        for px in range(W):
            acc = [0, 0, 0]
            for sx, sy in ((0.25, 0.25), (0.75, 0.25), (0.25, 0.75), (0.75, 0.75)):
                c = colour(px + sx, py + sy)
                for i in range(3):
                    acc[i] += c[i]
            row += bytes((a + 2) // 4 for a in acc)
        rows.append(bytes(row))
    return b"".join(rows)


def png(pixels):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", W, H, 8, 2, 0, 0, 0)  # 8-bit RGB
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(pixels, 9)) + chunk(b"IEND", b"")


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit("usage: zizaz.py OUTPUT.png")
    with open(sys.argv[1], "wb") as out:
        out.write(png(render()))
