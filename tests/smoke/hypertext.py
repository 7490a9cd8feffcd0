#!/usr/bin/env python3
"""The hypertext compile as "quorbex /makeht" runs it: a sound example whose recording is missing shows the box
"Missing Prerendered File" with the code and the file name, also on the clipboard; after Enter closes it the compile
goes on, writes the pages and ends the program with 0. A compile that fails (no "qbdoc.css") shows its error, leaves
no pages and keeps the program running."""
import os
import subprocess
import sys
import tempfile

import smoke

QUORBEX, QBDOC = sys.argv[1], sys.argv[2]
SHOT = os.environ.get("QB_HYPERTEXT_SHOT")  # where to keep a picture of the box, when asked

MARKUP = """§ Recorded
A tone:
>>!
SineTone(440)
>>
>>>
CreatePixmap(3, 2)
>>
"""


def home_for(doc):
    """A home whose settings name the documentation folder and have shown the welcome already."""
    home = tempfile.mkdtemp(prefix="smoke-ht-home-")
    os.makedirs(os.path.join(home, ".config/Kestrane"))
    with open(os.path.join(home, ".config/Kestrane/registry"), "w", encoding="utf-8") as f:
        f.write('["HKEY_CURRENT_USER\\\\Software\\\\Kestrane\\\\Quorbex"]\n"DocPath"=sz:"' + doc + '"\n"NotFirstRun"=sz:""\n')
    return home


def test():
    source = tempfile.mkdtemp(prefix="smoke-ht-src-")
    with open(os.path.join(source, "rec.qbml"), "w", encoding="utf-8") as f:
        f.write(MARKUP)
    with open(os.path.join(source, "topics.tsv"), "w", encoding="utf-8") as f:
        f.write("rec.qbml\tRec\n")
    with open(os.path.join(source, "qbdoc.css"), "w", encoding="utf-8") as f:
        f.write("body {}\n")
    doc = tempfile.mkdtemp(prefix="smoke-ht-doc-")
    subprocess.run([QBDOC, "pack", source, doc], check=True, timeout=60)
    wav = subprocess.run([QBDOC, "namehash", "Rec\r\nSineTone(440)"], check=True, capture_output=True,
                         timeout=60).stdout.decode().strip() + ".wav"

    app = smoke.App([QUORBEX, "/makeht"], env={"HOME": home_for(doc)}, name="makeht")
    app.clear_clipboard()
    box = app.wait_window("^Missing Prerendered File$")
    smoke.wait_for("the box's text on the clipboard", lambda: app.clipboard() == f"SineTone(440)\r\n\r\n{wav}")
    assert not os.path.exists(os.path.join(doc, "html", "Rec.html")), "the page before the box closed"
    if SHOT:
        box.settled_screenshot().save_png(SHOT)
    smoke.xdotool("windowactivate", "--sync", box.id, check=False)
    app.key("Return")
    assert app.wait_exit() == 0, app.output()
    page = open(os.path.join(doc, "html", "Rec.html"), encoding="utf-8-sig", newline="").read()
    assert "<audio" not in page and '<pre class="input">\r\nSineTone(440)\r\n</pre>' in page, page
    assert '<p><img src="images/' in page, page
    for name in ("docindex.html", "docgoto.html", "qbdoc.css"):
        assert os.path.isfile(os.path.join(doc, "html", name)), name

    os.remove(os.path.join(doc, "qbdoc.css"))
    failed = smoke.App([QUORBEX, "/makeht"], env={"HOME": home_for(doc)}, name="makeht-failed")
    missing = failed.wait_window("^Missing Prerendered File$")
    smoke.xdotool("windowactivate", "--sync", missing.id, check=False)
    failed.key("Return")
    error = smoke.wait_for("the error box beside the main window",
                           lambda: [w for w in failed.windows("^Quorbex$") if w.geometry()[2] < 700] or None)[0]
    failed.seen.append(error)
    assert not os.path.exists(os.path.join(doc, "html")), "a failed compile left its pages"
    smoke.xdotool("windowactivate", "--sync", error.id, check=False)
    failed.key("Return")
    smoke.wait_for("the box to close", lambda: len(failed.windows("^Quorbex$")) == 1)
    failed.check_running()
    failed.windows("^Quorbex$")[0].close()
    assert failed.wait_exit() == 0, failed.output()


smoke.run(test)
