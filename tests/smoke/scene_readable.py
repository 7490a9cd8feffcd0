#!/usr/bin/env python3
"""A surface typed into the console, as a new user meets it: surface(z = x⋅y, ❨−2, 2❩, ❨−2, 2❩) opens "Unnamed
scene 1", fitted to the data, so that the red surface fills the window's middle, spans about half its width and
lies inside it; the axis labels are readable (a digit 9 pixels high or more); Ctrl+C in the scene, with the image
size confirmed, puts a picture on the clipboard that other programs can paste as image/png."""
import subprocess
import sys

import smoke

QUORBEX = sys.argv[1]


def reddish(p):
    return p[0] > 60 and p[0] > p[1] + 40 and p[0] > p[2] + 40


def dark(p):
    return max(p[:3]) < 110


def label_digits(image):
    """Small dark regions shaped like glyphs: (width, height) of each 4-connected one that is 4 to 16 pixels wide,
    6 to 24 high and at least a quarter ink (grid lines are long or thin)."""
    w, h = image.width, image.height
    seen = bytearray(w * h)
    found = []
    for y0 in range(h):
        for x0 in range(w):
            if seen[y0 * w + x0] or not dark(image.pixel(x0, y0)):
                continue
            seen[y0 * w + x0] = 1
            stack, count = [(x0, y0)], 0
            left, top, right, bottom = x0, y0, x0, y0
            while stack:
                x, y = stack.pop()
                count += 1
                left, top, right, bottom = min(left, x), min(top, y), max(right, x), max(bottom, y)
                for nx, ny in ((x + 1, y), (x - 1, y), (x, y + 1), (x, y - 1)):
                    if 0 <= nx < w and 0 <= ny < h and not seen[ny * w + nx]:
                        seen[ny * w + nx] = 1
                        if dark(image.pixel(nx, ny)):
                            stack.append((nx, ny))
            bw, bh = right - left + 1, bottom - top + 1
            if 4 <= bw <= 16 and 6 <= bh <= 24 and count * 4 >= bw * bh:
                found.append((bw, bh))
    return found


def targets():
    p = subprocess.run(["xclip", "-selection", "clipboard", "-t", "TARGETS", "-o"], capture_output=True)
    return p.stdout.decode(errors="replace").split() if p.returncode == 0 else []


def test():
    app = smoke.App([QUORBEX], name="quorbex-scene")
    main = app.wait_window("^Quorbex$")
    main.click(290, 300)
    # As the console's typing aids write it: "*" becomes "⋅", "-" "−", and Ctrl+Shift+V the vector brackets ❨❩ round
    # the caret.
    app.type("surface(z = x*y, ")
    for last in (False, True):
        app.key("ctrl+shift+v")
        app.type("-2, 2")
        app.key("End")
        app.type(")" if last else ", ")
    smoke.wait_for("the line as typed", lambda: "surface(z = x⋅y, ❨−2, 2❩, ❨−2, 2❩)" in main.text())
    app.key("Return")
    scene = app.wait_window("^Unnamed scene 1$")

    def fitted():
        shot = scene.screenshot()
        w, h = shot.width, shot.height
        middle = [reddish(shot.pixel(x, y)) for y in range(int(h * 0.4), int(h * 0.6), 2)
                  for x in range(int(w * 0.4), int(w * 0.6), 2)]
        border = [reddish(shot.pixel(x, y)) for x in range(w) for y in (0, h - 1)] + \
                 [reddish(shot.pixel(x, y)) for y in range(h) for x in (0, w - 1)]
        # Fitted, the surface spans about half the window's width (at the default camera a fifth of it).
        row = [x for x in range(0, w, 2) for y in range(int(h * 0.3), int(h * 0.7), 4) if reddish(shot.pixel(x, y))]
        wide = bool(row) and (max(row) - min(row)) * 10 > w * 4
        return sum(middle) * 10 >= len(middle) * 6 and not any(border) and wide

    smoke.wait_for("the surface in the window's middle, inside the window", fitted)
    digits = label_digits(scene.settled_screenshot())
    assert any(bh >= 9 for _, bh in digits), f"no label digit 9 pixels high: {digits}"

    app.clear_clipboard()
    scene.click(scene.geometry()[2] // 2, 10)
    app.key("ctrl+c")
    size = app.wait_window("^Size$")
    app.key("Return")
    app.wait_no_window("^Size$")
    smoke.wait_for("image/png on the clipboard", lambda: "image/png" in targets())
    png = subprocess.run(["xclip", "-selection", "clipboard", "-t", "image/png", "-o"], capture_output=True).stdout
    assert png.startswith(b"\x89PNG"), png[:8]
    app.check_running()


smoke.run(test)
