#!/usr/bin/env python3
"""The documentation editor through the X server, in developer mode on a copy of the packed starter topics:
Ctrl+Shift+F1 opens it, a topic chosen in its list takes typed text, the pause stores and renders it, closing
rebuilds the full-text index. Usage: doc_editor.py PROBE QBREG DOCFOLDER."""
import os
import sys

import front_end_windows
from front_end_windows import xdo


def scenario(probe, folder):
    # The starter topics document tan; its archive is taken from the copy so that the editor starts a new topic.
    os.remove(os.path.join(folder, "tan.qbdoc"))
    xdo("key", "ctrl+shift+F1")
    probe.poll("windows", "window|", lambda a: any("|TDocEdFrm|" in l and l.endswith("|visible") for l in a),
               "the editor")
    probe.ask("doced-select tan (function)", "")
    fields = front_end_windows.placed_point(probe, "doced-point", "docedpoint|")
    xdo("windowfocus", "--sync", fields[2])
    x, y = fields[1].split(",")
    xdo("mousemove", x, y, "click", "1")
    xdo("type", "--delay", "20", "Hello world")
    probe.poll("doced-state", "ed-preview|", lambda a: a and a[0].startswith("ed-preview|enabled|") and
               "Hello world" in a[0], "the stored topic in the preview")
    assert os.path.exists(os.path.join(folder, "tan.qbdoc"))
    probe.ask("doced-close", "")
    probe.poll("windows", "window|", lambda a: not any("|TDocEdFrm|" in l for l in a), "the editor closed")


def main():
    code = front_end_windows.run_in_developer_mode(
        lambda probe, qbreg, folder, env: scenario(probe, folder))
    if code == 2:
        print(__doc__)
    return code


if __name__ == "__main__":
    sys.exit(main())
