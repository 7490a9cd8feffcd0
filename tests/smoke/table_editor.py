#!/usr/bin/env python3
"""The table editor ("Table", through the tableshot driver): real wheel and tilt events scroll the view, a double
click on a cell opens the in-place editor and typed keys store its text, the real Delete key empties a cell without
editing, another program's LF block pastes as rows, the cell style and table design dialogs
take Escape and Return, the context menu opens on a right click and on Shift+F10, and the quick design dialog and
the transformation window show at their sizes and close with Escape. The driver reads its script
from a pipe as lines arrive and answers each with a line of its output; the test waits for each answer."""
import os
import re
import subprocess
import sys
import tempfile

import smoke

TABLESHOT = sys.argv[1]


def test():
    folder = tempfile.mkdtemp(prefix="smoke-table-script-")
    fifo = os.path.join(folder, "script")
    os.mkfifo(fifo)
    app = smoke.App([TABLESHOT, "--size", "400x300", "--table", "10x100", "--script", fifo,
                     "--platform-clipboard"], name="tableshot")
    script = open(fifo, "w", buffering=1)
    answers = [0]

    def ask(line, expected):
        """Sends one script line and waits for the driver's next output line, which must match the pattern."""
        if line:
            script.write(line + "\n")
        answers[0] += 1
        n = answers[0]

        def answer():
            app.check_running()
            lines = [l for l in app.output().splitlines() if not l.startswith("QStandardPaths")]
            return lines[n - 1] if len(lines) >= n else None

        got = smoke.wait_for(f"the driver's answer to {line!r}", answer)
        assert re.fullmatch(expected, got), (line, expected, got)
        return got

    try:
        win = app.wait_window("^Table$")
        # One notch towards the user: three lines of half a row, 48 pixels down; back; a tilt to the right is a
        # fifth of the cell width.
        smoke.xdotool("mousemove", "--window", win.id, 150, 100)
        for button, position in ((5, "0,48"), (4, "0,0"), (7, "20,0"), (6, "0,0")):
            script.write(f"waitscroll {position}\n")
            smoke.xdotool("click", button)
            ask(None, f"scroll {position}")
        ask("dump", r"dump client \d+,\d+ extents 1015,3305 .* scroll 0,0 active 0,0 anchor 0,0")

        # A double click on cell (1, 1) opens the editor over it; typed text and Enter store it and move down.
        smoke.xdotool("windowfocus", "--sync", win.id)
        smoke.xdotool("mousemove", "--window", win.id, 150, 50, "click", "--repeat", 2, "--delay", 80, 1)
        ask("waitediting", r'editor visible rect 104,36,204,68 text ""')
        app.type("ok")
        app.key("Return")
        ask("waitcell 1 1 ok", "cell 1,1 ok")
        ask("dump", r"dump .* active 1,2 anchor 1,2")

        # The real Delete key (its text is "\x7f") empties the cell and opens no editor: the next Return opens an
        # empty one, Escape leaves it, and the cell copies as nothing.
        script.write("setactive 1 1\n")
        ask("dump", r"dump .* active 1,1 anchor 1,1")
        app.key("Delete")
        ask("waitcell 1 1 ", "cell 1,1 ")
        app.key("Return")
        ask("waitediting", r'editor visible rect \S+ text ""')
        app.key("Escape")
        script.write("setsel 0 1 1 1\n")
        ask("dump", r"dump .* active 1,1 anchor 0,1")
        app.key("ctrl+c")
        smoke.wait_for("the copied cells", lambda: app.clipboard() == "\t")

        # Another program's two-line block with LF line ends pastes as two rows, and a copied block goes out with LF.
        subprocess.run(["xclip", "-selection", "clipboard", "-i"], input=b"A\tB\nC\tD\n", check=True,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        script.write("setactive 0 5\n")
        ask("dump", r"dump .* active 0,5 anchor 0,5")
        app.key("ctrl+v")
        ask("waitcell 0 6 C", "cell 0,6 C")
        ask("waitcell 1 5 B", "cell 1,5 B")
        script.write("setsel 0 5 1 6\n")
        ask("dump", r"dump .* active 1,6 anchor 0,5")
        app.key("ctrl+c")
        smoke.wait_for("the copied block", lambda: app.clipboard() == "A\tB\nC\tD")

        # The cell style dialog: Escape cancels and the list stays.
        script.write("answer user\n")
        script.write("styledialog bold: TRUE; foo: 1\n")
        style = app.wait_window("^Style$")
        smoke.xdotool("windowfocus", "--sync", style.id)
        ask(None, r"dialog Style active level \d owner \w+")
        app.key("Escape")
        ask(None, "result false attrs bold: TRUE; foo: 1")

        # The editor's own cell style command: the dialog runs in the modal bracket, over the table's window.
        script.write("answer user\n")
        script.write("command 103\n")
        style = app.wait_window("^Style$")
        smoke.xdotool("windowfocus", "--sync", style.id)
        ask(None, "dialog Style active level 1 owner Table")
        x, y, w, h = style.geometry()
        tx, ty, tw, th = win.geometry()
        assert tx <= x + w // 2 <= tx + tw and ty <= y + h // 2 <= ty + th, (style.geometry(), win.geometry())
        app.key("Escape")
        app.wait_no_window("^Style$")

        # The table design dialog: Return takes OK, which writes the fields back.
        script.write("answer user\n")
        script.write("designdialog\n")
        design = app.wait_window("^Table Design$")
        assert design.geometry()[2:] == (642, 566), design.geometry()
        smoke.xdotool("windowfocus", "--sync", design.id)
        ask(None, r"dialog Table Design active level \d owner \w+")
        app.key("Return")
        ask(None, "applied 1")
        ask(None, r"style table-border-width: 3; .* cell-height: 32")
        ask(None, r"widths \|+")

        # The context menu: a right click on a cell opens it, Escape closes it; Shift+F10 opens it from the keys.
        smoke.xdotool("windowfocus", "--sync", win.id)
        win.click(250, 50, button=3)
        ask("waitmenu shown", "menu shown")
        app.key("Escape")
        ask("waitmenu hidden", "menu hidden")
        app.key("shift+F10")
        ask("waitmenu shown", "menu shown")
        app.key("Escape")
        ask("waitmenu hidden", "menu hidden")

        # The quick design dialog at its size, and a transposed selection's window; Escape closes each.
        script.write("answer user\n")
        script.write("command 104\n")
        quick = app.wait_window("^Quick Design$")
        assert quick.geometry()[2:] == (858, 649), quick.geometry()
        smoke.xdotool("windowfocus", "--sync", quick.id)
        ask(None, "dialog Quick Design active level 1 owner Table")
        app.key("Escape")
        # Cancel: the table keeps the style the design dialog wrote, and no highlight.
        ask("layers", r"layer style table-border-width: 3; .* cell-height: 32")
        for _ in range(8):
            ask(None, r"layer \w+ ")
        script.write("setsel 0 0 1 2\n")  # three rows of two columns
        script.write("answer user\n")
        script.write("command 201\n")
        transform = app.wait_window("^Transformation$")
        assert transform.geometry()[2:] == (308, 71), transform.geometry()
        smoke.xdotool("windowfocus", "--sync", transform.id)
        ask(None, "dialog Transformation active level 1 owner Table")
        # Escape, with no in-place editor open, closes it.
        app.key("Escape")
        app.wait_no_window("^Transformation$")
        ask("dump", r"dump .* active 1,2 anchor 0,0")
    finally:
        script.close()
        os.unlink(fifo)
        os.rmdir(folder)


if __name__ == "__main__":
    smoke.run(test)
