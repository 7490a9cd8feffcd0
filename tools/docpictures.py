#!/usr/bin/env python3
"""The pictures of the drawing functions' topics, made by the program itself: the first ">>" blocks of a topic in
frontend/doc/ are typed at the console of qbfe-probe, one line each, and the window they open is shot into
"TOPIC-1.png" beside the source; a topic without a picture line gets one after those blocks.

usage: docpictures.py BUILD_DIR TOPIC[!][:N]...   (! for a scene, N: how many blocks to type, 1 unless given)
Needs an X display (DISPLAY) with OpenGL for scenes; run it with HOME set to a scratch folder."""
import os
import subprocess
import sys
import tempfile

DOC = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "frontend", "doc")
PICTURE = "\ufffc\uffff1"


def console_blocks(lines):
    """(opener, closer) line numbers of each ">>" block, the evaluated kinds skipped."""
    blocks, i = [], 0
    while i < len(lines):
        kind = lines[i].strip()
        if kind in (">>", ">>>", ">>@", ">>!"):
            j = i + 1
            while not lines[j].strip().startswith(">>"):
                j += 1
            if kind == ">>":
                blocks.append((i, j))
            i = j
        i += 1
    return blocks


def main():
    build, entries = sys.argv[1], sys.argv[2:]
    probe = os.path.join(build, "tools", "qbfe-probe")
    for entry in entries:
        name, _, count = entry.partition(":")
        realm = "scene" if name.endswith("!") else "diagram"
        topic = name.rstrip("!")
        source = os.path.join(DOC, topic + ".qbml")
        lines = open(source, encoding="utf-8").read().split("\n")
        blocks = console_blocks(lines)[:int(count or 1)]
        caption = f"Unnamed {realm} 1"
        png = os.path.join(DOC, topic + "-1.png")
        script = "".join(f"type {' '.join(lines[a + 1:b])}\nkey Enter\nidle\nwait 800\n" for a, b in blocks)
        script += f"wait 700\nwinresize {caption} 480 330\nwait 1500\nshotwin {caption} {png}\n"
        with tempfile.NamedTemporaryFile("w", encoding="utf-8", suffix=".txt", delete=False) as f:
            f.write(script)
        subprocess.run([probe, "--script", f.name], capture_output=True, timeout=90)
        os.remove(f.name)
        if not os.path.isfile(png):
            print(f"{topic}: no picture")
            continue
        if PICTURE not in lines:
            end = blocks[-1][1]
            lines[end + 1:end + 1] = ["", PICTURE]
            open(source, "w", encoding="utf-8").write("\n".join(lines))
        print(f"{topic}: {png}")


main()
