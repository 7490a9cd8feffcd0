#!/usr/bin/env python3
"""The first-run welcome's Yes, its default, as a user gives it with Return: the documentation browser opens on the
topic "Quick start guide" (here a small topic of that name in a documentation folder of its own).
Usage: welcome_guide.py QUORBEX QBDOC QBREG."""
import os
import shutil
import subprocess
import sys
import tempfile

import smoke

QUORBEX, QBDOC, QBREG = sys.argv[1:4]
HOME = tempfile.mkdtemp(prefix="smoke-guide-home-")


def width_of(window):
    try:
        return window.geometry()[2]
    except (smoke.SmokeFailure, KeyError):
        return None


def test():
    home = HOME
    source, folder = os.path.join(home, "topics"), os.path.join(home, "Doc")
    os.makedirs(source)
    topics = (("home.qbml", "Quorbex", "§ Quorbex\n\nThe start page. See ‹Quick start guide›.\n"),
              ("guide.qbml", "Quick start guide", "§ Quick start guide\n\nType 1+1 and press Enter.\n"))
    for file, _, text in topics:
        with open(os.path.join(source, file), "w", encoding="utf-8") as f:
            f.write(text)
    shutil.copy(os.path.join(os.path.dirname(os.path.abspath(__file__)), "../../frontend/doc/qbdoc.css"), source)
    with open(os.path.join(source, "topics.tsv"), "w", encoding="utf-8") as f:
        f.write("".join(f"{file}\t{name}\n" for file, name, _ in topics))
    subprocess.run([QBDOC, "pack", source + "/", folder], check=True)
    # The settings key without its first-run mark: this start is a first run.
    env = dict(os.environ, HOME=home)
    env.pop("XDG_CONFIG_HOME", None)
    subprocess.run([QBREG, "set", "Software\\Kestrane\\Quorbex", "DocPath", "sz", folder], check=True, env=env)

    app = smoke.App([QUORBEX], env={"HOME": home}, name="guide")
    main = app.wait_window("^Quorbex$")
    box = smoke.wait_for("the welcome box", lambda: [w for w in app.windows("^Quorbex$")
                                                     if w.id != main.id and (width_of(w) or 900) < 900] or None)[0]
    app.seen.append(box)
    smoke.xdotool("windowactivate", "--sync", box.id, check=False)
    app.key("Return")
    app.wait_window("^Quick start guide$")
    assert "not found" not in app.output(), app.output()
    smoke.xdotool("windowactivate", "--sync", main.id, check=False)
    main.close()
    assert app.wait_exit() == 0, app.output()


def run():
    try:
        test()
    finally:
        shutil.rmtree(HOME, ignore_errors=True)


smoke.run(run)
