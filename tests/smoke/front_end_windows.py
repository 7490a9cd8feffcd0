#!/usr/bin/env python3
"""The front end's windows driven through the X server with real key and mouse events (xdotool): the probe opens
them, xdotool clicks and types, and the probe, pumping its event loop between polls, reports the state until it is
the expected one. Usage: front_end_windows.py PROBE SCENARIO, the scenarios named in SCENARIOS."""
import colorsys
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

import smoke

PROBE = sys.argv[1] if len(sys.argv) > 1 else ""
# How long a state may take to arrive: a deadline, not a wait, so a loaded machine (the whole suite side by side
# with software GL) slows a run down instead of failing it.
TIMEOUT = 60.0


class Probe:
    def __init__(self, env):
        self.p = subprocess.Popen([PROBE], stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                                  env=env, text=True, encoding="utf-8")
        # The main window is shown once the probe names it; the window manager maps and activates it when it gets
        # to it, on a busy machine after keys sent at once.
        while not self.p.stdout.readline().startswith("caption|"):
            if self.p.poll() is not None:
                raise SystemExit("the probe ended early")
        self.poll("active", "active|", lambda a: a == ["active|Quorbex"], "the main window active")

    def ask(self, line, prefix):
        """Sends commands and returns the lines they printed that begin with prefix; the probe's mark ends them."""
        self.p.stdin.write(line + "\nmark\n")
        self.p.stdin.flush()
        out = []
        while True:
            text = self.p.stdout.readline()
            if not text:
                raise SystemExit("the probe ended early")
            text = text.rstrip("\n")
            if text == "mark|":
                return out
            if text.startswith(prefix):
                out.append(text)

    def poll(self, line, prefix, ok, what):
        """Pumps the probe's event loop and asks again until ok(answer) holds."""
        end = time.monotonic() + TIMEOUT
        while time.monotonic() < end:
            answer = self.ask("wait 30\n" + line, prefix)
            if ok(answer):
                return answer
        raise SystemExit("timed out waiting for " + what + "; last answer: " + repr(answer))

    def close(self):
        self.p.stdin.close()
        self.p.wait(timeout=30)


def window(answer, caption):
    for line in answer:
        f = line.split("|")
        if f[1] == caption:
            x, y, w, h = map(int, f[3].split(","))
            return x, y, w, h, f[4], f[5]
    return None


def xdo(*args):
    """xdotool; a click waits for the window manager to have dropped closed windows first and to have let the
    click through after (smoke.py's Window.click)."""
    if "click" in args:
        smoke.wait_manager_caught_up(TIMEOUT)
    subprocess.run(["xdotool", *args], check=True)
    if "click" in args:
        smoke.wait_buttons_up(TIMEOUT)


def hue(hexcolor):
    r, g, b = (int(hexcolor[i:i + 2], 16) / 255 for i in (1, 3, 5))
    return colorsys.rgb_to_hsv(r, g, b)[0] * 360


def window_id(caption):
    """The mapped window of that title (the client leader Qt keeps unmapped bears the application's title too)."""
    end = time.monotonic() + TIMEOUT
    while True:
        found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^" + caption + "$"],
                               capture_output=True, text=True).stdout.split()
        if found:
            return found[0]
        if time.monotonic() > end:
            raise SystemExit("no mapped window named " + caption)
        time.sleep(0.05)


def placed_point(probe, command, prefix):
    """Asks for a control's point (PREFIX|X,Y|WINID|CX,CY, the last the client area's corner as Qt knows it) until
    there is one, the window manager has mapped the window and Qt knows where it placed it: the probe lists a window
    as visible once Qt shows it, and on a busy machine the manager maps and moves it later, so that a click at a
    point asked for before lands elsewhere. Returns the fields."""
    end = time.monotonic() + TIMEOUT
    fields, corner = None, None
    while True:
        answer = probe.ask("wait 30\n" + command, prefix)
        if answer:
            fields = answer[0].split("|")
            info = subprocess.run(["xwininfo", "-id", fields[2]], capture_output=True, text=True).stdout
            corner = ",".join(re.findall(r"Absolute upper-left [XY]:\s+(-?\d+)", info))
            if "IsViewable" in info and corner == fields[3]:
                return fields
        if time.monotonic() > end:
            raise SystemExit("no placed window for " + command + ": " + repr(fields) + " " + repr(corner))


def wait_placed(probe, caption):
    """Waits until the window manager has mapped the newest window of the caption and Qt knows where it is."""
    placed_point(probe, "clientpoint " + caption + " 0 0", "clientpoint|")


def click_point(probe, command, prefix):
    """placed_point's X and Y."""
    return placed_point(probe, command, prefix)[1].split(",")


def focused_window():
    return subprocess.run(["xdotool", "getwindowfocus"], capture_output=True, text=True).stdout.strip()


def focus(wid):
    """Activates the window through the window manager, as a click on it would, and waits for it to have the
    keyboard focus."""
    end = time.monotonic() + TIMEOUT
    while focused_window() != wid:
        subprocess.run(["xdotool", "windowactivate", "--sync", wid], capture_output=True)
        if time.monotonic() > end:
            raise SystemExit("the window " + wid + " did not take the focus")
        time.sleep(0.05)


def uxform(probe):
    # A client window of exactly 300 × 200.
    tool = window(probe.ask("uxform 300 200\nwindows", "window|"), "Tool")
    assert tool and tool[4] == "300\u00d7200" and tool[5] == "visible", tool
    x, y = tool[0], tool[1]
    # A right click on the title band opens the window menu; Escape closes it.
    xdo("mousemove", str(x + 150), str(y + 4), "click", "3")
    probe.poll("popups", "popup|", lambda a: a == ["popup|&Move,&Size,-,&Close"], "the window menu")
    xdo("key", "Escape")
    probe.poll("popups", "popup|", lambda a: a == [], "the menu to close")
    # Alt+Space, then Move by its accelerator: the arrow keys move the window by 8 pixels, Enter ends.
    focus(window_id("Tool"))
    xdo("key", "alt+space")
    probe.poll("popups", "popup|", lambda a: a == ["popup|&Move,&Size,-,&Close"], "Alt+Space's menu")
    xdo("key", "m")
    xdo("key", "Right", "Right", "Down", "Return")
    probe.poll("windows", "window|", lambda a: window(a, "Tool")[:2] == (x + 16, y + 8), "the keyboard move")


def uicolour(probe):
    # Ctrl+F10 in the main window opens the dialog; a click at a third of its hue bar makes the interface green.
    focus(window_id("Quorbex"))
    xdo("key", "ctrl+F10")
    dialog = window(probe.poll("windows", "window|", lambda a: window(a, "UI Colour"), "the dialog"), "UI Colour")
    assert dialog[5] == "visible", dialog
    probe.poll("uicolour status", "uistatus|",
               lambda a: a == ["uistatus|Hue: 0\u00b0  Sat: 0.32  Val: 0.57  Hex: #926464"], "the default status")
    # Points inside the window's contents: the geometry the probe reports is the frame's.
    wid = window_id("UI Colour")
    client_height = int(dialog[4].split("\u00d7")[1])
    xdo("mousemove", "--window", wid, "108", "16", "click", "1")
    probe.poll("theme", "theme|", lambda a: abs(hue(a[0].split("|")[1]) - 120) <= 2, "a green theme")
    # Restore from the status bar's menu, opened with a real right click.
    xdo("mousemove", "--window", wid, "20", str(client_height - 5), "click", "3")
    probe.poll("popups", "popup|", lambda a: a == ["popup|Restore default colour"], "the status bar's menu")
    xdo("key", "Down", "Return")
    probe.poll("theme", "theme|", lambda a: a[0].startswith("theme|#926464|"), "the default colour")


def fader(probe):
    # ColorDialog() typed in the console: the main window dims while the dialog runs; Escape ends it and the main
    # window is active again.
    focus(window_id("Quorbex"))
    xdo("type", "--delay", "20", "ColorDialog()")
    xdo("key", "Return")
    probe.poll("faders", "fader|", lambda a: a == ["fader|Quorbex|faded 1|rect 0,0,980,701|color #926464"],
               "the dimmed main window")
    # Escape goes to the dialog once the window manager has activated it.
    probe.poll("active", "active|", lambda a: a == ["active|Colour Selector"], "the dialog active")
    xdo("key", "Escape")
    probe.poll("faders", "fader|", lambda a: a == ["fader|Quorbex|faded 0|rect 0,0,980,701|color #926464"],
               "the main window undimmed")
    probe.poll("active", "active|", lambda a: a == ["active|Quorbex"], "the main window active")


def tasks(probe):
    # Jobs typed in the console show in the Tasks panel; a click selects a queued one, Del removes it, and
    # "Remove all" from the list's context menu clears the rest.
    probe.ask("layout mixed", "")
    focus(window_id("Quorbex"))
    for expr in ("wait(5000)", "1+1", "2+2"):
        xdo("type", "--delay", "20", expr)
        xdo("key", "Return")
    probe.poll("tasks", "task|", lambda a: len(a) == 3 and a[0].endswith("Running"), "three jobs")
    x, y = click_point(probe, "taskline 1", "taskline|")
    xdo("mousemove", x, y, "click", "1")
    xdo("key", "Delete")
    probe.poll("tasks", "task|", lambda a: a == ["task|Active task|\u25b6 wait(5000) Running", "task|Queued task|2+2 "],
               "the job removed")
    xdo("mousemove", x, y, "click", "3")
    probe.poll("popups", "popup|", lambda a: len(a) == 1 and a[0].endswith(",Remove all"), "the task menu")
    xdo("key", "Up", "Return")
    probe.poll("tasks", "task|", lambda a: a == ["task|Queued task|(No tasks)"], "the list cleared")


def idents(probe):
    # A variable appears in the Identifiers panel; F2 renames it through the input box, Del and Enter (the default
    # Yes) delete it.
    probe.ask("layout mixed\ntype a \u2254 42\nkey Enter\nidle", "")
    probe.poll("idents", "ident|a|", lambda a: a == ["ident|a|integer|42"], "the variable a")
    x, y = click_point(probe, "identrow a", "identrow|")
    xdo("mousemove", x, y, "click", "1")
    xdo("key", "F2")
    # The keys go to the input box once the window manager has activated it (its title is the main window's).
    probe.poll("focus", "focus|", lambda a: a == ["focus|QLineEdit|edit"], "the input box's field focused")
    xdo("key", "ctrl+a")
    xdo("type", "--delay", "20", "b")
    xdo("key", "Return")
    probe.poll("idents", "ident|b|", lambda a: a == ["ident|b|integer|42"], "the variable renamed")
    x, y = click_point(probe, "identrow b", "identrow|")
    main = window_id("Quorbex")
    xdo("mousemove", x, y, "click", "1")
    xdo("key", "Delete")
    # The confirmation: a click on its Yes button.
    bx, by = click_point(probe, "button Yes", "button|")
    xdo("mousemove", bx, by, "click", "1")
    probe.poll("idents", "ident|b|", lambda a: a == [], "the variable deleted")


def visfrm(probe):
    # A visualisation window beside the main window: "s" opens the size dialog, whose OK sets the client size;
    # Alt+Space opens the window menu.
    probe.ask("mainwin 0 0 640 1024\nvisfrm V", "")
    wait_placed(probe, "Quorbex")
    wait_placed(probe, "V")
    answer = probe.ask("windows", "window|")
    main, v = window(answer, "Quorbex"), window(answer, "V")
    # Its frame starts where the main window's frame ends and fits the screen's 1280 pixels (frames are the window
    # manager's: the main window's is wider than the 640 asked for its contents).
    assert v[0] == main[0] + main[2] and v[0] + v[2] <= 1280 and v[0] + v[2] >= 1270 and v[3] == 600, (main, v)
    focus(window_id("V"))
    xdo("key", "s")
    probe.poll("windows", "window|", lambda a: any("|TImageSizeFrm|" in l and l.endswith("|visible") for l in a),
               "the size dialog")
    x, y = click_point(probe, "button OK", "button|")
    xdo("mousemove", x, y, "click", "1")
    probe.poll("windows", "window|", lambda a: not any("|TImageSizeFrm|" in l and l.endswith("|visible") for l in a),
               "the size dialog closed")
    focus(window_id("V"))
    xdo("key", "alt+space")
    probe.poll("popups", "popup|", lambda a: a == ["popup|-,Set size...,-,Close and discard\tShift+Alt+F4"],
               "the window menu")
    xdo("key", "Escape")


def vismgr(probe):
    # Start button, "Tool windows", "Visualization object manager" with the mouse: the manager opens at its size,
    # empty. After a plot, a click on the XY plot's row and Delete remove it; the right-click menu's "Remove" shows
    # its hint in the status bar while the pointer rests on it; the controls keep their own parts.
    wait_placed(probe, "Quorbex")
    main = window(probe.ask("windows", "window|"), "Quorbex")
    xdo("mousemove", str(main[0] + 50), str(main[1] + main[3] - 12), "click", "1")

    def item(caption):
        point = probe.poll("vismgr menupoint " + caption, "menupoint|", lambda a: len(a) == 1, caption)
        return point[0].split("|")[1].split(",")

    xdo("mousemove", *item("Tool windows"))
    xdo("mousemove", *item("Visualization object manager"), "click", "1")
    mgr = window(probe.poll("windows", "window|", lambda a: window(a, "Visualization Objects"), "the manager"),
                 "Visualization Objects")
    assert mgr[4] == "852\u00d7412" and mgr[5] == "visible", mgr
    probe.poll("vismgr dump", "v", lambda a: a == ["vismgr|0 object(s), 0 selected"], "the empty list")
    probe.ask("type plot(y = sin(x), \u2212\u03c0, \u03c0)\nkey Enter\nidle", "")
    rows = probe.poll("vismgr dump", "vmrow|", lambda a: any("|2D object > XYPlot|" in r for r in a), "the plot's rows")
    plot = next(i for i, r in enumerate(rows, 1) if "|2D object > XYPlot|" in r)
    x, y = click_point(probe, "vismgr rowpoint %d" % plot, "vmpoint|")
    xdo("mousemove", x, y, "click", "1")
    probe.poll("vismgr dump", "vismgr|", lambda a: a[0].endswith(", 1 selected"), "the row selected")
    xdo("key", "Delete")
    # The plot goes with its parts (its style); the diagram's own objects stay.
    probe.poll("vismgr dump", "vmrow|", lambda a: a and not any("XYPlot" in r or "|Style|" in r for r in a) and
               len(a) == len(rows) - 2, "the plot removed")
    x, y = click_point(probe, "vismgr rowpoint 1", "vmpoint|")
    xdo("mousemove", x, y, "click", "3")
    probe.poll("popups", "popup|", lambda a: a == ["popup|Show,-,Settings,Set metadata...,-,Remove\tDel"],
               "the manager's menu")
    xdo("mousemove", *item("Remove"))
    probe.poll("vismgr dump", "vismgr|",
               lambda a: a == ["vismgr|Removes the selected objects (custom top-level objects only)."], "the hint")
    xdo("key", "Escape")
    probe.poll("popups", "popup|", lambda a: a == [], "the menu closed")
    # Two rows: only "Remove" is offered. The diagram object itself stays on Delete; new metadata shows after the
    # rebuild.
    rows = probe.ask("vismgr dump", "vmrow|")
    diagram = next(i for i, r in enumerate(rows, 1) if "|2D object > Diagram|" in r)
    assert probe.ask("vismgr select 1,%d\nvismgr menu" % diagram, "item|") == [
        "item|Show|off", "item|Settings|off", "item|Set metadata...|off", "item|Remove|on"]
    x, y = click_point(probe, "vismgr rowpoint %d" % diagram, "vmpoint|")
    xdo("mousemove", x, y, "click", "1")
    probe.poll("vismgr dump", "vismgr|", lambda a: a[0].endswith(", 1 selected"), "the diagram selected")
    xdo("key", "Delete")
    probe.ask("wait 700", "")
    probe.ask("vismgr metadata T1|D1", "")
    probe.poll("vismgr dump", "vmrow|", lambda a: "vmrow|Diagram|2D object > Diagram|T1|D1" in a and len(a) == len(rows),
               "the new metadata, the diagram kept")
    # A scene: its protected axes stay on Delete.
    probe.ask("type scene()\nkey Enter\nidle", "")
    rows = probe.poll("vismgr dump", "vmrow|", lambda a: "vmrow|Scene|3D object > Scene||" in a, "the scene's rows")
    axes = next(i for i, r in enumerate(rows, 1) if "|3D object > Axes|" in r)
    x, y = click_point(probe, "vismgr rowpoint %d" % axes, "vmpoint|")
    focus(window_id("Visualization Objects"))
    xdo("mousemove", x, y, "click", "1")
    probe.poll("vismgr dump", "vismgr|", lambda a: a[0].endswith(", 1 selected"), "the axes selected")
    xdo("key", "Delete")
    probe.ask("wait 700", "")
    assert probe.ask("vismgr dump", "vmrow|") == rows


SCENARIOS = {"vismgr": vismgr, "visfrm": visfrm, "uxform": uxform, "uicolour": uicolour, "fader": fader, "tasks": tasks, "idents": idents}


def run_in_developer_mode(scenario):
    """Runs scenario(probe, qbreg, folder, env) in a fresh HOME holding a copy of the packed documentation folder,
    with the settings naming that folder and developer mode on; the arguments are PROBE QBREG DOCFOLDER."""
    if len(sys.argv) != 4:
        return 2
    if not os.environ.get("DISPLAY"):
        print("no X display")
        return 77
    global PROBE
    PROBE, qbreg, packed = sys.argv[1:]
    with tempfile.TemporaryDirectory() as home:
        folder = os.path.join(home, "Doc")
        shutil.copytree(packed, folder)
        env = dict(os.environ, QT_QPA_PLATFORM="xcb", HOME=home, XDG_CONFIG_HOME=os.path.join(home, ".config"),
                   LC_ALL="C.UTF-8")
        for key, name, kind, value in (("Software\\Kestrane\\Quorbex", "NotFirstRun", "sz", ""),
                                       ("Software\\Kestrane\\Quorbex", "DocPath", "sz", folder),
                                       ("Software\\Kestrane", "DevMode", "dword", "1")):
            subprocess.run([qbreg, "set", key, name, kind, value], check=True, env=env)
        probe = Probe(env)
        scenario(probe, qbreg, folder, env)
        probe.close()
    print("ok")
    return 0


def main():
    if len(sys.argv) != 3 or sys.argv[2] not in SCENARIOS:
        print(__doc__)
        return 2
    if not os.environ.get("DISPLAY"):
        print("no X display")
        return 77
    with tempfile.TemporaryDirectory() as home:
        env = dict(os.environ, QT_QPA_PLATFORM="xcb", HOME=home, XDG_CONFIG_HOME=os.path.join(home, ".config"),
                   LC_ALL="C.UTF-8")
        probe = Probe(env)
        SCENARIOS[sys.argv[2]](probe)
        probe.close()
    print("ok")
    return 0


if __name__ == "__main__":
    sys.exit(main())
