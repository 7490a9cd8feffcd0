#!/usr/bin/env python3
"""Checks the documentation driver's hypertext compile: the starter topics compile to pages whose local links and
pictures all name files of the output; a failing compile leaves no output; one topic's page; the script escaping."""
import html.parser
import os
import shutil
import subprocess
import sys
import tempfile
import urllib.parse

QBDOC = sys.argv[1]
STARTER = sys.argv[2]
failures = []


def run(args, ok=True):
    p = subprocess.run([QBDOC] + args, capture_output=True, timeout=120)
    if ok and p.returncode != 0:
        raise SystemExit(f"qbdoc {args} failed: {p.stderr.decode()}")
    return p


def check(cond, what):
    if not cond:
        failures.append(what)


class Addresses(html.parser.HTMLParser):
    def __init__(self):
        super().__init__()
        self.found = []

    def handle_starttag(self, tag, attrs):
        for name, value in attrs:
            if name in ("href", "src") and value is not None:
                self.found.append(value)


def check_pages(out):
    pages = [n for n in os.listdir(out) if n.endswith(".html")]
    check("docindex.html" in pages and "docgoto.html" in pages and "Quorbex.html" in pages, f"pages {pages}")
    check(os.path.isfile(os.path.join(out, "qbdoc.css")), "qbdoc.css copied")
    for name in pages:
        data = open(os.path.join(out, name), "rb").read()
        check(data.startswith(b"\xef\xbb\xbf<!DOCTYPE html>") and data.endswith(b"</html>"), f"{name}: bounds")
        parser = Addresses()
        parser.feed(data.decode("utf-8-sig"))
        for address in parser.found:
            if "://" in address or address.startswith(("mailto:", "www.")):
                continue
            target = urllib.parse.unquote(address.split("#")[0])
            check(os.path.isfile(os.path.join(out, target)), f"{name}: {address} names no file of the output")


def main():
    tmp = tempfile.mkdtemp()
    try:
        doc = os.path.join(tmp, "Doc")
        shutil.copytree(STARTER, doc)
        os.makedirs(os.path.join(doc, "html", "stale"))
        p = run(["--doc", doc, "makeht"])
        listed = p.stdout.decode().splitlines()
        topics = run(["--doc", doc, "topics"]).stdout.decode().splitlines()
        check(listed == topics, f"makeht lists {listed}")
        out = os.path.join(doc, "html")
        check(not os.path.exists(os.path.join(out, "stale")), "the old output stayed")
        check_pages(out)
        check(any(n.endswith(".png") for n in os.listdir(os.path.join(out, "images"))), "no example pictures")

        # A link to a missing topic ends the compile and leaves no output.
        with open(os.path.join(tmp, "bad.qbml"), "w", encoding="utf-8") as f:
            f.write("see ‹x›\n")
        run(["--doc", doc, "save", "Bad", os.path.join(tmp, "bad.qbml")])
        run(["--doc", doc, "ftx-build"])
        with open(os.path.join(doc, "index.zdx"), "ab") as f:
            f.write("Bad\tBad\r\n".encode())
        p = run(["--doc", doc, "makeht"], ok=False)
        check(p.returncode == 1 and p.stderr.decode().strip() == 'Topic "x" not found.', f"makeht bad {p.stderr!r}")
        check(not os.path.exists(out), "a failed compile left html/")

        # A page's examples share one kernel; the next page starts with a kernel of its own.
        for name, markup in (("Def", ">>@\nk ≔ 41\n>>\n>>>\nk + 1\n>>\n"), ("Use", ">>>\nk + 1\n>>\n")):
            with open(os.path.join(tmp, "k.qbml"), "w", encoding="utf-8") as f:
                f.write(markup)
            run(["--doc", doc, "save", name, os.path.join(tmp, "k.qbml")])
            run(["--doc", doc, "page", name])
        pages = {n: open(os.path.join(out, n + ".html"), encoding="utf-8-sig", newline="").read()
                 for n in ("Def", "Use")}
        check('<pre class="output">\r\n42\r\n</pre>' in pages["Def"], "the page's examples share a kernel")
        check("\r\n42\r\n" not in pages["Use"] and '<pre class="output">' in pages["Use"],
              "the next page's kernel is new")

        p = run(["--doc", doc, "page", "sin"])
        check(p.stdout.decode().strip() == os.path.join(doc, "html", "sin.html") and
              os.path.isfile(os.path.join(out, "sin.html")), f"page sin {p.stdout!r}")
        js = run(["jsescape", 'a"b\\c\r\nd<']).stdout.decode().rstrip("\n")
        check(js == 'a\\"b\\\\c\\nd\\u003C', f"jsescape {js!r}")
    finally:
        shutil.rmtree(tmp)
    if failures:
        print("\n".join(failures))
        sys.exit(1)


main()
