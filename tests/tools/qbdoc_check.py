#!/usr/bin/env python3
"""Checks the documentation driver: archive names, saving with pictures and the refusal of a shared archive, the
full-text search, the documentation folder from the user's settings, and the packed starter folder."""
import os
import re
import shutil
import subprocess
import sys
import tempfile
import zipfile

QBDOC = sys.argv[1]
STARTER = sys.argv[2]
failures = []


def run(args, env=None, ok=True):
    p = subprocess.run([QBDOC] + args, capture_output=True, env=env, timeout=60)
    if ok and p.returncode != 0:
        raise SystemExit(f"qbdoc {args} failed: {p.stderr.decode()}")
    return p


def check(cond, what):
    if not cond:
        failures.append(what)


def png(width, height):
    import struct
    import zlib
    raw = b"".join(b"\0" + b"\xff\x00\x00" * width for _ in range(height))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b""))


def main():
    tmp = tempfile.mkdtemp()
    try:
        doc = os.path.join(tmp, "doc")
        os.mkdir(doc)
        out = run(["--doc", doc, "filename", "/", "*", "<=", "<>", "Linear algebra"]).stdout.decode().splitlines()
        for line, end in zip(out, ["/SOLIDUS.qbdoc", "/ASTERISK.qbdoc", "/=.qbdoc", "/003C003E.qbdoc",
                                   "/Linear algebra.qbdoc"]):
            check(line == doc + end, f"filename: {line} for {end}")
        p = run(["--doc", doc, "filename", ""], ok=False)
        check(p.returncode == 1 and p.stderr.decode().strip() == 'Couldn\'t create a file name for "".',
              f"filename '': {p.returncode} {p.stderr!r}")

        # Saving: members in order, metadata, and pictures in the order of the picture lines.
        src = os.path.join(tmp, "t.qbml")
        with open(src, "w", encoding="utf-8") as f:
            f.write("§ T\n\ufffc\uffff9\ntext\n\ufffc\uffff9\n")
        for name, size in (("a.png", (2, 3)), ("b.png", (4, 5))):
            with open(os.path.join(tmp, name), "wb") as f:
                f.write(png(*size))
        run(["--doc", doc, "save", "Name", src, os.path.join(tmp, "a.png"), os.path.join(tmp, "b.png")])
        with zipfile.ZipFile(os.path.join(doc, "Name.qbdoc")) as z:
            check(z.namelist() == ["text.qbml", "name.txt", "metadata.txt", "image1.png", "image2.png"],
                  f"members {z.namelist()}")
            check(all(i.compress_type == zipfile.ZIP_DEFLATED for i in z.infolist()), "members not deflated")
            check(z.read("text.qbml") == "§ T\r\n\ufffc\uffff1\r\ntext\r\n\ufffc\uffff2".encode(), "text.qbml")
            check(z.read("image2.png") == png(4, 5), "image2.png is b.png")
            check(re.fullmatch(rb"Author: .*\r\nModified: \d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{3}Z\r\nVersion: 1\.0",
                               z.read("metadata.txt")) is not None, f"metadata {z.read('metadata.txt')!r}")
        loaded = run(["--doc", doc, "load", os.path.join(doc, "Name.qbdoc")]).stdout.decode().splitlines()
        check(loaded[0] == "name|Name" and loaded[1].startswith("meta|Author: ") and loaded[4] == "§ T",
              f"load {loaded}")

        with open(src, "w", encoding="utf-8") as f:
            f.write("equals\n")
        run(["--doc", doc, "save", "=", src])
        before = open(os.path.join(doc, "=.qbdoc"), "rb").read()
        p = run(["--doc", doc, "save", "<=", src], ok=False)
        check(p.returncode == 1 and p.stderr.decode().strip() ==
              f'The archive "{doc}/=.qbdoc" holds the topic "=".', f"refusal {p.stderr!r}")
        check(open(os.path.join(doc, "=.qbdoc"), "rb").read() == before, "=.qbdoc changed")

        # Full-text search.
        for name, text in (("sin", "sin(x) here"), ("sinx", "a sin_x"), ("sinh", "sinh"), ("asin", "asin")):
            with open(src, "w", encoding="utf-8") as f:
                f.write(text + "\n")
            run(["--doc", doc, "save", name, src])
        empty = os.path.join(tmp, "empty")
        os.mkdir(empty)
        p = run(["--doc", empty, "ftx-search", "sin"])
        check(p.stdout == b"" and p.returncode == 0, "search without an index")
        run(["--doc", doc, "ftx-build"])
        with zipfile.ZipFile(os.path.join(doc, "fulltext.ftx")) as z:
            check(z.namelist() == ["fulltext.txt"] and z.infolist()[0].compress_type == zipfile.ZIP_DEFLATED,
                  "fulltext.ftx members")
            for line in z.read("fulltext.txt").decode().split("\r\n"):
                text = line.split("\t", 1)[1]
                check(not any(c in text for c in "§‹›`\r\t"), f"uncleaned {text!r}")
        found = run(["--doc", doc, "ftx-search", "--whole", "sin"]).stdout.decode().split()
        check(found == ["sin", "sinx"], f"whole sin: {found}")
        found = run(["--doc", doc, "ftx-search", "--case", "Sin"]).stdout.decode().split()
        check(found == [], f"--case Sin: {found}")

        # The documentation folder from the user's settings.
        folder = os.path.dirname(os.path.realpath(QBDOC))
        env = dict(os.environ, XDG_CONFIG_HOME=os.path.join(tmp, "config"))
        p = run(["docfolder"], env)
        check(p.stdout.decode().strip() == folder + "/Doc", f"docfolder {p.stdout!r}")
        check(not os.path.exists(os.path.join(tmp, "config", "Kestrane")), "docfolder wrote settings")
        os.makedirs(os.path.join(tmp, "config", "Kestrane"))
        for value, expected, error in (('sz:"/x/y/"', "/x/y/", ""),
                                       ("dword:7", folder + "/Doc", "Invalid data type for 'DocPath'\n")):
            with open(os.path.join(tmp, "config", "Kestrane", "registry"), "w") as f:
                f.write('["HKEY_CURRENT_USER\\\\Software\\\\Kestrane\\\\Quorbex"]\n"DocPath"=' + value + "\n")
            p = run(["docfolder"], env)
            check(p.stdout.decode() == expected + "\n" and p.stderr.decode() == error,
                  f"docfolder for {value}: {p.stdout!r} {p.stderr!r}")
    finally:
        shutil.rmtree(tmp)

    # The starter folder beside the program.
    for name in ("Quorbex.qbdoc", "Identifiers panel.qbdoc", "∑.qbdoc", "+.qbdoc", "qbdoc.css", "fulltext.ftx"):
        check(os.path.isfile(os.path.join(STARTER, name)), f"starter {name}")
    index = open(os.path.join(STARTER, "index.zdx"), "rb").read()
    check(index.startswith(b"\xef\xbb\xbf") and index.endswith(b"\r\n"), "index.zdx form")
    topics = run(["--doc", STARTER, "topics"]).stdout.decode().splitlines()
    check("Quorbex" in topics and topics[-2:] == ["+", "∑"], f"starter topics {topics}")
    home = run(["--doc", STARTER, "load", os.path.join(STARTER, "Quorbex.qbdoc")]).stdout.decode()
    check(home.splitlines()[1] == "meta|Author: Quorbex", "starter author")
    for topic in topics:
        if topic != "Quorbex":
            check(f"‹{topic}›" in home or f"|{topic}›" in home, f"the home topic links {topic}")

    if failures:
        print("\n".join(failures))
        sys.exit(1)


main()
