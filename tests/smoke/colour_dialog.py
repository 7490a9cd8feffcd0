#!/usr/bin/env python3
"""The colour dialog ("Colour Selector") as ColorDialog() opens it from the console: a click into the SV map picks
a colour that the swatch shows, the Hex field takes a typed code, OK gives the colour to the console, and Cancel
gives the cancelled failure."""
import sys

import smoke

QUORBEX = sys.argv[1]


def lines_of(text):
    return text.replace("\r\n", "\n").rstrip("\n").split("\n")


def test():
    app = smoke.App([QUORBEX], name="quorbex")
    main = app.wait_window("^Quorbex$")
    main.click(700, 500)
    app.type("ColorDialog()")
    app.key("Return")
    dialog = app.wait_window("^Colour Selector$")
    x, y, width, height = dialog.geometry()
    assert width >= 600 and height >= 350, (width, height)
    # The swatch of the colour data sits at the right, the SV map fills the left page; its bottom-left is white.
    swatch = (width - 135, 50)  # inside the swatch, clear of its text
    start = dialog.settled_screenshot().pixel(*swatch)
    dialog.click(30, height - 65)
    picked = smoke.wait_for("the swatch to show the picked colour",
                            lambda: (lambda p: p if p != start and min(p) > 200 else None)(
                                dialog.settled_screenshot().pixel(*swatch)))
    # Typed into the Hex field of the Coordinates page (its tab the fourth at the top), reached by its mnemonic.
    tabs = dialog.settled_screenshot().dark_runs(12, 16, width // 2 + 200, 32, gap=14)
    assert len(tabs) >= 6, tabs
    dialog.click((tabs[3][0] + tabs[3][1]) // 2, 24)
    app.key("alt+x", "ctrl+a")
    app.type("336699")
    app.key("Return")  # in a field, Enter applies the field; OK is the default button elsewhere
    smoke.wait_for("the swatch to show #336699",
                   lambda: dialog.settled_screenshot().pixel(*swatch) == (0x33, 0x66, 0x99))
    app.key("Tab")
    app.key("Return")
    app.wait_no_window("^Colour Selector$")
    main.click(700, 500)
    lines = lines_of(main.wait_text("the dialog's colour", lambda t: "(#336699)" in t))
    assert lines[lines.index("ColorDialog()") + 1] == "rgba(0.200, 0.400, 0.600, 1.000) (#336699)", lines

    # Escape cancels: the call fails with the cancel message.
    app.type("ColorDialog()")
    app.key("Return")
    app.wait_window("^Colour Selector$")
    app.key("Escape")
    app.wait_no_window("^Colour Selector$")
    main.click(700, 500)
    main.wait_text("the cancelled call", lambda t: "The operation was cancelled by the user." in t)
    main.close()
    assert app.wait_exit() == 0, app.output()


smoke.run(test)
