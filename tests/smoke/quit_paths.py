#!/usr/bin/env python3
"""How the program ends, under a window manager: Alt+F4 on the main window while a documentation browser is open
ends the process, the browser with it; SIGTERM during an endless loop aborts the job and ends the process within
5 s, its settings written; closing with one modified program asks its save question once."""
import os
import signal
import sys
import time

import smoke

QUORBEX = sys.argv[1]


def registry_text(home):
    try:
        with open(os.path.join(home, ".config/Kestrane/registry"), encoding="utf-8") as f:
            return f.read()
    except OSError:
        return ""


def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def other_windows(app, *known):
    ids = {w.id for w in known}
    return [w for w in app.windows(".") if w.id not in ids]


def close_with_a_browser_open():
    app = smoke.App([QUORBEX], name="quit-browser")
    main = app.wait_window("^Quorbex$")
    main.click(290, 300)
    app.type("sin")
    app.key("F1")
    app.wait_window("^sin$")
    smoke.xdotool("windowactivate", "--sync", main.id)
    smoke.wait_for("the main window focused", lambda: smoke.xdotool("getwindowfocus").strip() == str(main.id))
    app.key("alt+F4")
    assert app.wait_exit() == 0, app.output()
    app.finish()


def terminate_during_a_job():
    app = smoke.App([QUORBEX], name="quit-term")
    main = app.wait_window("^Quorbex$")
    main.click(290, 300)
    app.type("n := 0")
    app.key("Return")
    main.wait_text("n defined", lambda t: "0" in t.replace("\r\n", "\n").split("\n"))
    app.type("while(true, inc(n))")
    before = cpu_seconds(app.proc.pid)
    app.key("Return")
    # The loop runs: the process spends a second of processor time that the idle window never would.
    smoke.wait_for("the loop to run", lambda: cpu_seconds(app.proc.pid) > before + 1.0)
    start = time.monotonic()
    app.signal(signal.SIGTERM)
    code = app.wait_exit(deadline=5)
    took = time.monotonic() - start
    print(f"SIGTERM to the end of the process: {took:.2f} s")
    assert took < 5, took
    # Ended by the signal it was sent, after the orderly close that writes the settings.
    assert code == -signal.SIGTERM, (code, app.output())
    assert "SaveHistory" in registry_text(app.home), registry_text(app.home)
    app.finish()


def one_question_for_one_modified_program():
    app = smoke.App([QUORBEX], name="quit-program")
    main = app.wait_window("^Quorbex$")
    main.click(290, 300)
    app.key("ctrl+n")
    # A new program's window has no title yet: it is the one window beside the main window.
    editor = smoke.wait_for("the program editor", lambda: other_windows(app, main) or None)[0]
    app.seen.append(editor)
    smoke.xdotool("windowactivate", "--sync", editor.id, check=False)
    app.type("1+1")
    main.close()
    question = smoke.wait_for("the save question", lambda: other_windows(app, main, editor) or None)[0]
    app.seen.append(question)
    smoke.xdotool("windowactivate", "--sync", question.id, check=False)
    app.key("alt+n")
    # Either the program ends or a second question comes up.
    smoke.wait_for("the end of the program or a second question",
                   lambda: app.proc.poll() is not None or [w for w in other_windows(app, main, editor)
                                                            if w.id != question.id])
    assert app.proc.poll() is not None, "the save question was asked a second time"
    assert app.proc.returncode == 0, app.output()
    app.finish()


def test():
    only = os.environ.get("QB_ONLY")
    for part in (close_with_a_browser_open, terminate_during_a_job, one_question_for_one_modified_program):
        if not only or only == part.__name__:
            part()


smoke.run(test)
