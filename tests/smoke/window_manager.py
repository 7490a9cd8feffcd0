#!/usr/bin/env python3
"""The window manager, the about box and the console options dialog driven through the X server with real keys
(xdotool): Shift+F6 opens "Windows" with its list focused, Down selects its first row and Enter goes to it; the about
box shows the versions and closes from the window system; with QT_FONT_DPI=192, F10 opens "Options" at its scaled
geometry, Alt+L ticks "Line highlight" and writes the four settings, Escape closes it.
Usage: window_manager.py PROBE QBREG SCENARIO, the scenarios named in SCENARIOS."""
import os
import subprocess
import sys
import tempfile

import front_end_windows as few
import smoke

QBREG = sys.argv[2] if len(sys.argv) > 2 else ""
KEY = "Software\\Kestrane\\Quorbex"


def rows(answer):
    return [line.split("|")[1:] for line in answer if line.startswith("row|")]


def wndmgr(probe, env):
    few.focus(few.window_id("Quorbex"))
    few.xdo("key", "shift+F6")
    answer = probe.poll("wndmgr", "", lambda a: any(r[:2] == ["Windows", "window manager"] for r in rows(a)),
                        "the window manager's rows")
    names = [r[0] for r in rows(answer)]
    assert names.index("Quorbex") < names.index("Windows"), names
    assert rows(answer)[names.index("Quorbex")][1] == "main window", answer
    status = [line for line in answer if line.startswith("wmstatus|")]
    assert status == [f"wmstatus|{len(names)} window(s), 0 selected"], answer
    probe.poll("active", "active|", lambda a: a == ["active|Windows"], "the manager active")
    # The keys go to its list, which has the focus.
    few.xdo("key", "Down")
    probe.poll("wndmgr", "wmstatus|", lambda a: a == [f"wmstatus|{len(names)} window(s), 1 selected"], "one selected")
    few.xdo("key", "Return")
    probe.poll("active", "active|", lambda a: a and a[0] != "active|Windows", "another window active after Go to")
    # The marker follows the active window.
    probe.poll("wndmgr", "row|", lambda a: sum(1 for r in rows(a) if r[2] == "\u25c0") == 1, "one marker")


def about(probe, env):
    probe.ask("action aAbout", "")
    answer = probe.poll("texts About Quorbex", "text|", lambda a: "text|Kernel version: 3.1.0.0" in a, "the box")
    assert "text|Front end version: 0.1.0.0" in answer, answer
    assert "text|Quorbex" in answer and "text|quorbex.example" in answer, answer
    box = few.window_id("About Quorbex")
    x11 = smoke._X11()
    x11.close_window(int(box))
    probe.poll("windows", "window|", lambda a: not few.window(a, "About Quorbex"), "the box closed")


def options(probe, env):
    few.focus(few.window_id("Quorbex"))
    few.xdo("key", "F10")
    probe.poll("windows", "window|", lambda a: any(l.split("|")[1] == "Options" and l.endswith("|visible")
                                                    for l in a), "the dialog")
    box = probe.ask("widget Options|Line highlight", "")
    widget = next(l for l in box if l.startswith("widget|")).split("|")[2].split(",")
    client = next(l for l in box if l.startswith("client|")).split("|")[1].split(",")
    assert widget[0] == "48" and client[0] == "600", box
    close = probe.ask("widget Options|Close", "widget|")
    assert close and close[0].split("|")[2].split(",")[2:] == ["150", "54"], close
    before = subprocess.run([QBREG, "list", KEY], env=env, capture_output=True, text=True).stdout
    assert "ConsoleLineHighlight" not in before, before
    # The window manager gives the new dialog the focus.
    dialog = few.window_id("Options")
    smoke.wait_for("the dialog focused", lambda: few.focused_window() == dialog)
    probe.poll("focus", "focus|", lambda a: a == ["focus|QCheckBox|cbCaretAfterEOL"], "the first box focused")
    few.xdo("key", "alt+l")

    def stored():
        return subprocess.run([QBREG, "list", KEY], env=env, capture_output=True, text=True).stdout.splitlines()
    expected = ["ConsoleLineHighlight|DWORD|1", "ConsoleHiddenChars|DWORD|0", "ConsoleCaretBeyondEOL|DWORD|0",
                "MathInputMode|DWORD|1"]
    # The probe's event loop runs while it works on a command: the settings are polled through it.
    smoke.wait_for("the four settings", lambda: probe.ask("wait 30", "") is not None and all(e in stored() for e in expected),
                   deadline=15)
    few.xdo("key", "Escape")
    probe.poll("windows", "window|", lambda a: not any(l.split("|")[1] == "Options" and l.endswith("|visible")
                                                        for l in a), "the dialog closed")


SCENARIOS = {"wndmgr": wndmgr, "about": about, "options": options}


def main():
    if len(sys.argv) != 4 or sys.argv[3] not in SCENARIOS:
        print(__doc__)
        return 2
    if not os.environ.get("DISPLAY"):
        print("no X display")
        return 77
    with tempfile.TemporaryDirectory() as home:
        env = dict(os.environ, QT_QPA_PLATFORM="xcb", HOME=home, XDG_CONFIG_HOME=os.path.join(home, ".config"),
                   LC_ALL="C.UTF-8")
        # Past the first run: no welcome.
        subprocess.run([QBREG, "set", KEY, "NotFirstRun", "sz", ""], env=env, check=True)
        if sys.argv[3] == "options":
            env["QT_FONT_DPI"] = "192"
        probe = few.Probe(env)
        try:
            SCENARIOS[sys.argv[3]](probe, env)
            probe.close()
        finally:
            # A failure may leave a modal dialog open, which the probe's script end waits for.
            if probe.p.poll() is None:
                probe.p.kill()
                probe.p.wait()
    print("ok")
    return 0


if __name__ == "__main__":
    sys.exit(main())
