#!/usr/bin/env python3
"""The documentation browser through the X server: context help opens it on the home topic with its index; a
topic typed into the index filter opens with Return, Alt+Left goes back, a click in the index opens its topic
and Ctrl+W closes the window; Ctrl+F and Return find a word on the page and Ctrl+U opens its source. Usage: doc_browser.py PROBE QBREG DOCFOLDER."""
import os
import subprocess
import sys
import tempfile

from front_end_windows import Probe, placed_point, xdo


def doc_window(answer):
    return [line for line in answer if "|TDocFrm|" in line]


def point(probe, control):
    """The control's middle on the screen, with its window focused."""
    fields = placed_point(probe, "doc-point " + control, "docpoint|")
    xdo("windowfocus", "--sync", fields[2])
    return fields[1].split(",")


def scenario(probe):
    probe.ask("help Nope", "")
    probe.poll("windows", "window|", lambda a: any(l.endswith("|visible") for l in doc_window(a)), "the browser")
    probe.poll("doc", "doc|", lambda a: a == ["doc|Quorbex|index|0|Quorbex"], "the home topic")
    x, y = point(probe, "teIndexFilter")
    xdo("mousemove", x, y, "click", "1")
    xdo("type", "--delay", "20", "sinc")
    probe.poll("doc", "docindex|", lambda a: a == ["docindex|sinc"], "the filtered index")
    xdo("key", "Return")
    probe.poll("doc", "doc|", lambda a: a == ["doc|sinc|index|1|Quorbex;sinc"], "the topic from the filter")
    xdo("key", "alt+Left")
    probe.poll("doc", "doc|", lambda a: a == ["doc|Quorbex|index|0|Quorbex;sinc"], "back to the home topic")
    x, y = point(probe, "lbIndex")
    xdo("mousemove", x, y, "click", "1")
    # The filtered list holds sinc alone: a click anywhere in it selects that line, a new visit.
    probe.poll("doc", "doc|", lambda a: a == ["doc|sinc|index|1|Quorbex;sinc"], "the topic chosen in the index")
    # The find bar: Ctrl+F, a word, Return steps to its first mark; Ctrl+U opens the page's source.
    probe.ask("open sin", "")
    point(probe, "teDocView")
    xdo("key", "ctrl+f")
    xdo("type", "--delay", "20", "SIN")
    probe.poll("doc-sel", "marks|", lambda a: a and a[0].startswith("marks|") and int(a[0].split("|")[1]) > 1,
               "the find marks")
    xdo("key", "Return")
    probe.poll("doc-sel", "sel|", lambda a: a and a[0] != "sel|0,0|0,0", "the first match selected")
    xdo("key", "ctrl+u")
    probe.poll("windows", "window|", lambda a: any(l.startswith("window|Source of sin|TDocSrcFrm|") for l in a),
               "the source window")
    # The window manager activates the new window when it gets to it, on a busy machine after the probe lists it:
    # focus taken back before that would go to the source window again, and Ctrl+W with it.
    probe.poll("active", "active|", lambda a: a == ["active|Source of sin"], "the source window active")
    point(probe, "teDocView")
    xdo("key", "ctrl+w")
    probe.poll("windows", "window|", lambda a: not doc_window(a), "the browser closed")


def main():
    if len(sys.argv) != 4:
        print(__doc__)
        return 2
    if not os.environ.get("DISPLAY"):
        print("no X display")
        return 77
    probe_path, qbreg, folder = sys.argv[1:]
    with tempfile.TemporaryDirectory() as home:
        env = dict(os.environ, QT_QPA_PLATFORM="xcb", HOME=home, XDG_CONFIG_HOME=os.path.join(home, ".config"),
                   LC_ALL="C.UTF-8")
        key = "Software\\Kestrane\\Quorbex"
        for name, value in (("NotFirstRun", ""), ("DocPath", folder)):
            subprocess.run([qbreg, "set", key, name, "sz", value], check=True, env=env)
        import front_end_windows
        front_end_windows.PROBE = probe_path
        probe = Probe(env)
        scenario(probe)
        probe.close()
    print("ok")
    return 0


if __name__ == "__main__":
    sys.exit(main())
