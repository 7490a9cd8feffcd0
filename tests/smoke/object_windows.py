#!/usr/bin/env python3
"""Object windows as a user opens them from the console: a colour's window with its summary and red bars, a sound's
player that plays on a click of its Play button and stops by itself, and a table's window; closing them."""
import sys

import smoke

QUORBEX = sys.argv[1]
RED = (255, 0, 0)


def test():
    app = smoke.App([QUORBEX], env={"QB_AUDIO": "null"}, name="quorbex")
    main = app.wait_window("^Quorbex$")
    main.click(290, 300)
    app.type('window(rgb(1, 0, 0), "c")')
    app.key("Return")
    colour = app.wait_window("^c$")
    _, _, width, height = colour.geometry()
    colour.click(width // 2, 10)
    text = colour.wait_text("the colour's summary", lambda t: "#FF0000" in t and "red" in t)
    assert text.replace("\r\n", "\n").split("\n")[:2] == ["RGB      HSV", "1.000    0\u00b0"], text
    bars = smoke.wait_for("the red bars", lambda: colour.screenshot().box_of(RED, 0, 0, width, height))
    assert bars[2] - bars[0] > 50, bars

    main.click(600, 600)
    app.type('window(SineTone(440, 0.5, 1, 16, 44100), "s")')
    app.key("Return")
    sound = app.wait_window("^s$")
    assert sound.geometry()[2:] == (320, 32), sound.geometry()
    # The Play glyph covers the button's centre; the Pause glyph's bars leave it grey.
    smoke.wait_for("the play glyph", lambda: sum(sound.screenshot().pixel(16, 16)) < 100)
    sound.click(16, 16)
    smoke.wait_for("the pause glyph while playing", lambda: sum(sound.screenshot().pixel(16, 16)) > 500)
    smoke.wait_for("the play glyph after the end", lambda: sum(sound.screenshot().pixel(16, 16)) < 100)
    sound.close()
    app.wait_no_window("^s$")

    main.click(600, 600)
    app.type('window(ToTable(IdentityMatrix(3)), "T")')
    app.key("Return")
    table = app.wait_window("^T$")
    _, _, width, height = table.geometry()
    assert 100 < width < 600 and 50 < height < 300, (width, height)
    table.close()
    app.wait_no_window("^T$")
    colour.close()
    app.wait_no_window("^c$")
    main.close()
    assert app.wait_exit() == 0, app.output()


smoke.run(test)
