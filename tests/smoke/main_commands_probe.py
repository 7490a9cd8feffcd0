#!/usr/bin/env python3
"""The main window's commands through the X server with real keys (xdotool), the probe reporting: the start menu as
a click opens it, F4's check mark, F12 twice on the input line, F1 on a word, and in developer mode Ctrl+Shift+F1
twice (two editors), with a wrong "DevMode" and with a missing source folder (the error box, no editor).
Usage: main_commands_probe.py PROBE QBREG DOCFOLDER."""
import subprocess
import sys

import front_end_windows
from front_end_windows import focus, window_id, xdo

MENU = ["Full UI", "Console only", "Imaging only", "-", "Toggle console/imaging", "Fullscreen", "-",
        "Find (in console)...", "Previous match", "Next match", "-", "Programs>New program",
        "Programs>Open program...", "-", "Console options", "UI colour", "Window manager",
        "Tool windows>Visualization object manager", "-", "Documentation", "About"]


def input_line(dump):
    """The console's last line, the caret and the last line's index, from the answer of dump."""
    lines = [l for l in dump if l.count("|") >= 1 and not l.startswith(("caret|", "selend|"))]
    caret = next(l for l in dump if l.startswith("caret|")).split("|")[1]
    return lines[-1].split("|", 1)[1], tuple(map(int, caret.split(","))), len(lines) - 1


def at(text, column):
    """ok() of a dump: the input line is text with the caret in that column of it."""
    return lambda dump: input_line(dump)[:2] == (text, (column, input_line(dump)[2]))


def editors(answer):
    return [l for l in answer if "|TDocEdFrm|" in l and l.endswith("|visible")]


def scenario(probe, qbreg, env):
    focus(window_id("Quorbex"))
    menu = probe.ask("menu", "menu|")
    assert [l.split("|")[1] for l in menu] == MENU, menu
    for line in ("menu|Full UI|F4|0|1", "menu|Console only||1|1", "menu|Programs>Open program...|Ctrl+O|0|1"):
        assert line in menu, (line, menu)
    xdo("key", "F4")
    probe.poll("menu", "menu|", lambda a: "menu|Full UI|F4|1|1" in a, "Full UI checked after F4")

    focus(window_id("Quorbex"))
    xdo("key", "F12")  # the console's input line, whatever has the focus after the menu
    xdo("type", "--delay", "20", "abc")
    xdo("key", "Home")
    probe.poll("dump", "", at("abc", 0), "abc with the caret at its start")
    xdo("key", "F12")
    probe.poll("dump", "", at("abc", 3), "the caret at the end of abc")
    xdo("key", "F12")
    probe.poll("dump", "", at("", 0), "the input line emptied")

    xdo("type", "--delay", "20", "sin")
    xdo("key", "Home", "F1")
    probe.poll("", "helpcall|", lambda a: "helpcall|ShowHelpTopic|sin|0" in a, "help asked for sin")

    # Developer mode: one more editor at each press, whichever window has the focus.
    xdo("key", "ctrl+shift+F1")
    probe.poll("windows", "window|", lambda a: len(editors(a)) == 1, "the first editor")
    xdo("key", "ctrl+shift+F1")
    probe.poll("windows", "window|", lambda a: len(editors(a)) == 2, "the second editor")

    # A wrong flag and a missing source folder: the error box, and no editor more.
    for settings, box in (
            ([("Software\\Kestrane", "DevMode", "sz", "1")],
             "|Unfortunately, an error has occurred.|Invalid data type for 'DevMode'|"),
            ([("Software\\Kestrane", "DevMode", "dword", "1"),
              ("Software\\Kestrane\\Quorbex", "DocPath", "sz", "/nonexistent/Doc")],
             "|You don't have access to the documentation editor.||")):
        for key, name, kind, value in settings:
            subprocess.run([qbreg, "set", key, name, kind, value], check=True, env=env)
        probe.ask("answer OK", "")
        xdo("key", "ctrl+shift+F1")
        shown = probe.poll("", "box|", lambda a: a, "the error box")
        assert box in shown[0], (box, shown)
        assert len(editors(probe.ask("windows", "window|"))) == 2, "no editor more"


def main():
    code = front_end_windows.run_in_developer_mode(
        lambda probe, qbreg, folder, env: scenario(probe, qbreg, env))
    if code == 2:
        print(__doc__)
    return code


if __name__ == "__main__":
    sys.exit(main())
