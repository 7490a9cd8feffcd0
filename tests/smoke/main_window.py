#!/usr/bin/env python3
"""The main window as a new user meets it: the banner on the first line at start, a first click into the console
that gives it the keys, 2*3 with Enter printing 6, the replacement codes of the shipped list typed into the console,
the close box ending the program, and SIGINT and SIGTERM closing the window and ending the program by the signal."""
import os
import signal
import sys

import smoke

QUORBEX = sys.argv[1]
# The machine-wide list that the build places beside the program and a fresh HOME starts from.
SWAPLIST = os.path.join(os.path.dirname(QUORBEX), "share/Kestrane/Swaplist/1.0/swaplist.dat")
# Codes a user must be able to type for the language's operators and constants that have no key.
REQUIRED = {":=": "≔", "|->": "↦", "<=": "≤", ">=": "≥", "!=": "≠", "\\sum": "∑", "\\int": "∫", "\\pi": "π",
            "->": "→", "\\sqrt": "√", "\\in": "∈", "\\inf": "∞"}


def shipped_codes():
    with open(SWAPLIST, encoding="utf-8") as f:
        entries = [line.rstrip("\r\n").split(" ", 1) for line in f]
    codes = {}
    for code, replacement in entries:
        codes.setdefault(code, replacement)  # the first line of a code wins
    return codes


def lines_of(text):
    return text.replace("\r\n", "\n").split("\n")


def test():
    app = smoke.App([QUORBEX], name="quorbex")
    win = app.wait_window("^Quorbex$")
    x, y, width, height = win.geometry()
    assert (width, height) == (980, 725), (width, height)
    # The console panel's first text line, below its caption: the banner is written there at start and stays in
    # view (left of the sidebar, whose splitter sits at about 580).
    smoke.wait_for("the banner on the console's first line",
                   lambda: win.screenshot().region_has_ink(24, 28, 400, 50, background=(255, 255, 255)))
    win.click(290, 300)
    app.type("2*3")
    app.key("Return")
    lines = lines_of(win.wait_text("the result 6", lambda t: "6" in lines_of(t)))
    assert lines[0] == "Quorbex kernel 3.1.0", lines[:3]
    assert "2⋅3" in lines, lines

    # The assignment typed with its code, then evaluated.
    app.type("x := 5")
    app.key("Return")
    lines = lines_of(win.wait_text("x ≔ 5 and its result", lambda t: lines_of(t)[-4:-2] == ["x ≔ 5", "5"]))

    # Every code of the list, each followed by a space, replaced on the input line as it is typed.
    codes = shipped_codes()
    for code, replacement in REQUIRED.items():
        assert codes.get(code) == replacement, (code, codes.get(code))
    # The minus sign as the console types it, from the minus key (math input); a typed U+2212 would go through
    # xdotool's keymap remapping, which loses keys.
    app.type("".join(code.replace("\u2212", "-") + " " for code in codes))
    expected = "".join(replacement + " " for replacement in codes.values())
    last = lines_of(win.wait_text("the replaced codes", lambda t: len(lines_of(t)[-1]) >= len(expected)))[-1]
    assert last == expected, (last, expected)
    win.close()
    assert app.wait_exit() == 0, app.output()

    for sig in (signal.SIGINT, signal.SIGTERM):
        app = smoke.App([QUORBEX], name=f"quorbex-{sig.name}")
        app.wait_window("^Quorbex$")
        app.signal(sig)
        assert app.wait_exit(deadline=10) == -sig, (sig.name, app.proc.returncode, app.output())


smoke.run(test)
