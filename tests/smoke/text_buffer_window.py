#!/usr/bin/env python3
"""A text-buffer window as a user opens it from the console: print to a named buffer opens the window with the
buffer's name, shows the line, takes further lines, and its text is the buffer's."""
import sys

import smoke

QUORBEX = sys.argv[1]


def lines_of(text):
    return text.replace("\r\n", "\n").rstrip("\n").split("\n")


def test():
    app = smoke.App([QUORBEX], name="quorbex")
    main = app.wait_window("^Quorbex$")
    main.click(290, 300)
    app.type('print("notes", "first line")')
    app.key("Return")
    buffer = app.wait_window("^notes$")
    x, y, width, height = buffer.geometry()
    assert width > 100 and height > 50, (width, height)
    # Back in the console (clear of the buffer's window, which stays on top at the screen's corner without a window
    # manager), a second line for the same buffer reaches the open window.
    main.click(x + width + 100, y + height + 100)
    app.type('print("notes", "second line")')
    app.key("Return")
    main.wait_text("the second print's prompt", lambda t: lines_of(t).count('print("notes", "second line")') == 1)
    buffer.click(width // 2, height // 2)
    text = buffer.wait_text("both lines in the buffer's window",
                            lambda t: lines_of(t)[-2:] == ["first line", "second line"])
    assert lines_of(text) == ["first line", "second line"], text
    main.close()
    assert app.wait_exit() == 0, app.output()


smoke.run(test)
