#!/usr/bin/env python3
"""A plot's window shows the graph of x·sin(x) as one joined curve, without gaps where it is steep; its context menu
offers "Set size..." (the size dialog opens) and "Close and discard", which frees the window and the drawables in it,
so that the list of visual objects is back to what it was. A scene's window is discarded from its menu the same
way."""
import os
import sys

import smoke

QUORBEX = sys.argv[1]


def steep_part_joined(shot):
    """Whether every pixel row that the curve crosses where it falls steeply has ink there: dots with gaps
    between them fail, a polyline passes."""
    # x from 9 to 9.6 in the view of −10 … 10 widened by a tenth each side.
    x0, x1 = int(shot.width * 0.876), int(shot.width * 0.9)
    # Ink: anything clearly off the white background (the curve is smoothed, so a row may hold only grey).
    dark = lambda x, y: min(shot.pixel(x, y)) < 215
    rows = []
    for y in range(shot.height):
        inked = sum(1 for x in range(x0, x1) if dark(x, y))
        # An axis row bridges the curve's rows on either side.
        if inked > 0:
            rows.append(y)
    if len(rows) < shot.height // 4:
        return False, f"the curve crosses only {len(rows)} rows of the band"
    gaps = [(a, b) for a, b in zip(rows, rows[1:]) if b - a > 1]
    return not gaps, f"rows without ink between {gaps[:5]}"


def test():
    app = smoke.App([QUORBEX], name="quorbex-plot-discard")
    main = app.wait_window("^Quorbex$")
    focused = lambda: int(smoke.xdotool("getwindowfocus").strip() or 0)

    def command(text):
        smoke.wait_for("the main window's focus", lambda: (main.click(290, 300), focused() == main.id)[1])
        app.type(text)
        app.key("Return")

    def answered(value):
        main.wait_text(f"the answer {value}", lambda t: value in t.replace("\r\n", "\n").split("\n"))

    def visible_windows():
        return len(app.windows(".*"))

    def into_view(window):
        """Moved into the screen's bottom right corner, whole (a part off the screen shoots black), clear of the
        place in the console that is clicked."""
        screen_w, screen_h = (int(v) for v in smoke.xdotool("getdisplaygeometry").split())
        x, y, w, h = window.geometry()
        window.move(screen_w - w - 8, screen_h - h - 32)

    menus = [0]

    def context_menu(window, *keys):
        """Right-click in the window's middle, a little further right each time; once the menu shows, the keys
        choose from it. Two right clicks at one point within the double-click time make a double click, and the
        second press, given to the menu the first opened at that very point, closes it: on a busy machine the menu's
        second opening came that soon after the first."""
        before = visible_windows()
        x, y, w, h = window.geometry()
        window.click(w // 2 + 20 * menus[0], h // 3, button=3)
        menus[0] += 1
        smoke.wait_for("the context menu", lambda: visible_windows() > before)
        app.key(*keys)

    command("n0 := #VisualObjects()")
    command("plot(y = x*sin(x))")
    plot = app.wait_window("^Unnamed diagram 1$")
    into_view(plot)
    shot = plot.settled_screenshot()
    if os.environ.get("QB_SMOKE_SHOT"):
        shot.save_png(os.environ["QB_SMOKE_SHOT"])
    joined, why = steep_part_joined(shot)
    assert joined, why

    # The last two items: "Set size..." and "Close and discard".
    context_menu(plot, "Up", "Up", "Return")
    size = app.wait_window("^Size$")
    app.key("Escape")
    app.wait_no_window("^Size$")
    context_menu(plot, "Up", "Return")
    app.wait_no_window("^Unnamed diagram 1$")
    command("if(#VisualObjects() = n0, 4242, 1313)")
    answered("4242")

    command("scene()")
    scene = app.wait_window("^Unnamed scene 1$")
    into_view(scene)
    scene.settled_screenshot()
    context_menu(scene, "Up", "Return")
    app.wait_no_window("^Unnamed scene 1$")
    command("if(#VisualObjects() = n0, 4343, 1414)")
    answered("4343")
    main.close()
    assert app.wait_exit() == 0, app.output()


smoke.run(test)
