#!/usr/bin/env python3
"""The diagram's options window ("Visualisation Settings") with every kind of demo drawable: each object's button in
the left column shows its settings frame with its page buttons and its Apply button at a real size (every page
clicked, then Apply on the first), and Enter typed into the view frame's X min applies the new bound."""
import sys

import smoke

QBDIAG = sys.argv[1]
DEMOS = ["bars", "xyplot", "text", "line", "pie", "histogram"]
COLUMN = 145  # the width of the column of object buttons
# The buttons of the left column from the top: the page buttons each frame shows and where its Apply button sits
# ("bottom" right, "centre" in the view frame's cross of fields, None for the object manager, which applies at once).
FRAMES = [("View", 0, "centre"), ("Axes", 2, "bottom"), ("Grids", 0, "bottom"), ("Objects", 0, None),
          ("Bar chart", 3, "bottom"), ("XY plot", 3, "bottom"), ("Text", 3, "bottom"), ("Line", 3, "bottom"),
          ("Pie chart", 3, "bottom"), ("Histogram", 3, "bottom")]


def distinct(background):
    """Ink that is neither the given background nor near it: the dark captions and the white one of a pressed
    button."""
    return lambda rgb: sum(abs(a - b) for a, b in zip(rgb, background)) > 150 and (sum(rgb) < 330 or sum(rgb) > 700)


def test():
    args = [QBDIAG]
    for demo in DEMOS:
        args += ["--demo", demo]
    app = smoke.App(args + ["--command", "10", "--view"], name="qbdiag")
    win = app.wait_window("^Visualisation Settings$")
    shot = win.settled_screenshot()
    button = shot.pixel(5, shot.height - 5)  # the column's background is the buttons' colour
    rows = shot.dark_runs(0, 0, COLUMN, shot.height, vertical=True, ink=distinct(button))
    assert len(rows) == len(FRAMES), rows

    view_apply = None
    for (caption, pages, apply), (top, bottom) in zip(FRAMES, rows):
        y = (top + bottom) // 2
        before = win.settled_screenshot()
        win.click(COLUMN // 2, y)
        # The frame beside the column changes (the first button's frame is shown already).
        if caption != FRAMES[0][0]:
            smoke.wait_for(f"the frame of {caption}",
                           lambda: not win.settled_screenshot().same_as_beside(before, COLUMN + 1))
        shot = win.settled_screenshot()

        def apply_box():
            s = win.settled_screenshot()
            if apply == "bottom":
                box = s.box_of(button, COLUMN + 1, s.height - 45, s.width, s.height)
            else:
                box = s.box_of(button, COLUMN + 1, 40, s.width, s.height - 40)
            return box if box and box[2] - box[0] >= 40 and box[3] - box[1] >= 15 else None

        def press_apply():
            # The frame's Apply lives on one of its pages (on the page of the fields that wait for it).
            box = apply_box()
            if box:
                win.click((box[0] + box[2]) // 2, (box[1] + box[3]) // 2)
            return box

        found = press_apply() if apply else None
        if pages:
            bar = smoke.wait_for(f"the page bar of {caption}",
                                 lambda: win.screenshot().box_of(button, COLUMN + 1, 0, shot.width, 40))
            assert bar[3] - bar[1] >= 15, (caption, "page bar", bar)
            captions = win.settled_screenshot().dark_runs(COLUMN + 1, bar[1] + 3, shot.width, bar[3] - 3, ink=distinct(button))
            assert len(captions) == pages, (caption, captions)
            for left, right in captions[1:]:
                win.click((left + right) // 2, (bar[1] + bar[3]) // 2)
                # Beside the caption, inside the button and clear of the bar's margin.
                smoke.wait_for(f"the page button at {left} of {caption} pressed",
                               lambda: win.screenshot().box_of(button, left - 3, bar[1] + 6, left - 2, bar[1] + 7)
                               is None)
                found = found or (press_apply() if apply else None)
        if apply:
            assert found, (caption, "no Apply button of a real size on any page")
        if caption == "View":
            view_apply = found

    # The view frame: X min sits left of Apply, in the same row.
    win.click(COLUMN // 2, (rows[0][0] + rows[0][1]) // 2)
    x0, y0, x1, y1 = view_apply
    win.click(x0 - 100, (y0 + y1) // 2)
    app.key("Home", "shift+End")
    app.type("-5")
    app.key("Return")
    win.close()
    assert app.wait_exit() == 0, app.output()
    assert "view -5 10 -10 10" in app.output(), app.output()


smoke.run(test)
