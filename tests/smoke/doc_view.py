#!/usr/bin/env python3
"""The rendered topic view (qbdoc show): a topic whose example evaluates to a picture shows it at its size on its
line, and a click on its Run button evaluates the script in a kernel of its own and opens the result's window."""
import os
import subprocess
import sys
import tempfile

import smoke

QBDOC = sys.argv[1]
TEAL, RED = (0, 128, 128), (255, 0, 0)

MARKUP = """§ Examples
>>>
CreatePixmap(40, 30, "teal")
>>
>>!
CreatePixmap(60, 40, "red")
>>
"""


def test():
    doc = tempfile.mkdtemp(prefix="smoke-doc-")
    source = os.path.join(doc, "t.qbml")
    with open(source, "w", encoding="utf-8") as f:
        f.write(MARKUP)
    subprocess.run([QBDOC, "--doc", doc, "save", "t", source], check=True, timeout=60)
    app = smoke.App([QBDOC, "--doc", doc, "show", "t"], name="qbdoc")
    win = app.wait_window("^t$")

    def picture():
        shot = win.screenshot()
        box = shot.box_of(TEAL, 0, 0, shot.width, shot.height, tolerance=8)
        return (shot, box) if box and box[2] - box[0] == 40 and box[3] - box[1] == 30 else None

    shot, box = smoke.wait_for("the example's 40×30 picture", picture)
    # The Run button: the one grey area below the picture (the page is white).
    button = None
    for grey in range(200, 250):
        button = shot.box_of((grey, grey, grey), 0, box[3] + 10, shot.width // 2, shot.height, tolerance=3)
        if button and button[2] - button[0] >= 30 and button[3] - button[1] >= 15:
            break
        button = None
    assert button, "no Run button below the picture"
    win.click((button[0] + button[2]) // 2, (button[1] + button[3]) // 2)
    result = app.wait_window("^Quorbex$")

    def red_picture():
        s = result.screenshot()
        b = s.box_of(RED, 0, 0, s.width, s.height, tolerance=8)
        return b if b and b[2] - b[0] == 60 and b[3] - b[1] == 40 else None

    smoke.wait_for("the Run button's 60×40 result", red_picture)
    subprocess.run(["rm", "-rf", doc], check=False)


smoke.run(test)
