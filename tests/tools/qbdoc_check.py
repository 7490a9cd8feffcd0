#!/usr/bin/env python3
"""Checks the documentation driver: archive names, saving with pictures and the refusal of a shared archive, the
full-text search, the documentation folder from the user's settings, and the packed starter folder."""
import os
import re
import shutil
import subprocess
import sys
import tempfile
import unicodedata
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


def png_pixels(data):
    """The rows of an 8-bit RGB or RGBA PNG as lists of (r, g, b)."""
    import struct
    import zlib
    pos, idat, width, height, channels = 8, b"", 0, 0, 3
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, _, colour = struct.unpack(">IIBB", body[:10])
            channels = 4 if colour == 6 else 3
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    raw, rows, stride, prev = zlib.decompress(idat), [], width * channels, None
    for y in range(height):
        f, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        prev = prev or bytearray(stride)
        for i in range(stride):
            a = line[i - channels] if i >= channels else 0
            b, c = prev[i], prev[i - channels] if i >= channels else 0
            if f == 1:
                line[i] = (line[i] + a) & 255
            elif f == 2:
                line[i] = (line[i] + b) & 255
            elif f == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif f == 4:
                p_ = a + b - c
                pa, pb, pc = abs(p_ - a), abs(p_ - b), abs(p_ - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append([tuple(line[x * channels:x * channels + 3]) for x in range(width)])
        prev = line
    return rows


def render(doc, tmp, topic, markup, args=()):
    src = os.path.join(tmp, "r.qbml")
    with open(src, "w", encoding="utf-8") as f:
        f.write(markup)
    run(["--doc", doc, "save", topic, src])
    return run(["--doc", doc, "render", *args, topic]).stdout.decode().splitlines()


def check_render(tmp):
    doc = os.path.join(tmp, "render")
    os.mkdir(doc)
    cases = [
        ("", ["0||", "1||"]),
        ("§§ Title ‹x›\n§ ‹Intro›\n§§§§§§§§ deep", ["1|Heading 2|Title x", "3|Heading 8|deep", "link|1|6..6|x",
                                                "link|2|0..4|Intro"]),
        (">>!\na\nb\n>>", ["1|Input|a", "2|Input|b", "control|3|run|a b "]),
        (">>>\n)(\n>>", ["1|Input|)(", "2|Error output|Couldn't evaluate expression."]),
        (">>> 1+1", ["1|Input|>> 1+1"]),
        ("<<\na\n  b\n<<\n  > text\n`a` `` ‹|x› ‹abc", ["1|Output|a", "2|Output|  b", "3||  > text",
                                                         "4||a ` |x abc", "link|4|4..5||x"]),
        (">>>\nx ≔ 6\n>>\n>>>\nx⋅7\n>>", ["4|Output|42"]),
        ('>>@\n"see ‹Sine|sin›"\n>>', ["1||see Sine", "link|1|4..7|sin"]),
        (">>>\nSineTone(440, 0.5, 1)\n>>", ["control|2|player 320x32"]),
        (">>>\nCreatePixmap(40, 30)\n>>", ["control|2|picture 40x30"]),
    ]
    for markup, expected in cases:
        lines = render(doc, tmp, "t", markup + "\n")
        for e in expected:
            check(e in lines, f"render {markup!r}: {e!r} not in {lines}")
    check(not any("Input|" in l for l in render(doc, tmp, "t", '>>@\n"x"\n>>\n')), "a hidden block shows input")
    victim = os.path.join(tmp, "F")
    open(victim, "w").close()
    lines = render(doc, tmp, "t", f'>>>\nDeleteFile("{victim}")\n>>\n')
    check(os.path.exists(victim) and "3|Output|This operation is not allowed in documentation examples." in lines,
          f"DeleteFile in an example: {lines}")
    import time
    start = time.monotonic()
    lines = render(doc, tmp, "t", ">>>\nfor(i, 1, 10^12, i)\n>>\n")
    check("2|Error output|Couldn't evaluate expression." in lines and time.monotonic() - start < 15,
          f"endless example: {lines} after {time.monotonic() - start:.1f} s")
    p = run(["--doc", doc, "render", "nope"], ok=False)
    check(p.returncode == 1 and p.stderr.decode().strip() == 'Topic "nope" not found.', f"render nope {p.stderr!r}")


def check_png(tmp):
    shot = os.path.join(tmp, "sin.png")
    p = subprocess.run([QBDOC, "--doc", STARTER, "render", "--png", shot, "sin"], capture_output=True, timeout=60)
    if p.returncode != 0 and b"no Qt" in p.stderr:
        return
    check(p.returncode == 0, f"render --png: {p.stderr!r}")
    rows = png_pixels(open(shot, "rb").read())
    check(len(rows) == 400 and len(rows[0]) == 600, "the picture is 600x400")
    check(any(px == (0, 0, 128) for row in rows[:60] for px in row), "navy heading pixels in the top 60 rows")
    check(rows[390][590] == (255, 255, 255), f"white at (590, 390): {rows[390][590]}")


def check_pack_pictures(tmp):
    """A source's picture line n takes the PNG "name-n.png" beside it into the archive; a missing one is refused."""
    src, dest = os.path.join(tmp, "src"), os.path.join(tmp, "packed")
    os.makedirs(src)
    with open(os.path.join(src, "topics.tsv"), "w", encoding="utf-8") as f:
        f.write("pic.qbml\tPic\n")
    with open(os.path.join(src, "pic.qbml"), "w", encoding="utf-8") as f:
        f.write("§ Pic\n\n\ufffc\uffff7\ntext\n\ufffc\uffff3\n")
    open(os.path.join(src, "qbdoc.css"), "w").close()
    first, second = png(3, 2), png(2, 5)
    open(os.path.join(src, "pic-1.png"), "wb").write(first)
    open(os.path.join(src, "pic-2.png"), "wb").write(second)
    p = run(["pack", src, dest], ok=False)
    check(p.returncode == 0, f"pack with pictures: {p.stderr!r}")
    with zipfile.ZipFile(os.path.join(dest, "Pic.qbdoc")) as z:
        text = z.read("text.qbml").decode()
        check(text == "§ Pic\r\n\r\n\ufffc\uffff1\r\ntext\r\n\ufffc\uffff2", f"renumbered picture lines {text!r}")
        check(z.read("image1.png") == first and z.read("image2.png") == second, "the pictures in line order")
    os.remove(os.path.join(src, "pic-2.png"))
    p = run(["pack", src, dest], ok=False)
    check(p.returncode != 0 and 'pic.qbml: picture 2 has no file "pic-2.png".' in p.stderr.decode(),
          f"a missing picture: {p.stderr!r}")


def check_html(tmp):
    def one(*args):
        return run(list(args)).stdout.decode().rstrip("\n")
    for text, encoded in (("∑", "%E2%88%91"), ("\U0001D400", "%F0%9D%90%80"), (" ", "%20"), ("+", "%2B"),
                          ("é", "%C3%A9"), ("Az09-._~", "Az09-._~")):
        check(one("urlencode", text) == encoded, f"urlencode {text!r}")
    check(one("escape", "&lt;") == "&amp;lt;", "escape")
    for text, h in (("", "DEADBEEF"), ("sin", "0C3BD14B"), ("Quorbex", "4CD79DB7")):
        check(one("namehash", text) == h, f"namehash {text!r}: {one('namehash', text)}")
    check(one("datetime", "2020-1-2 x:y:z") == '<time datetime="2020-1-2 x:y:z">02 January 2020</time>', "datetime")
    for bad in ("2020-01-02T12:34:56", "2020-01-02 12:34"):
        p = run(["datetime", bad], ok=False)
        check(p.returncode == 1 and p.stderr.decode().strip() == f'HtmlFormatDateTime: invalid string "{bad}".',
              f"datetime {bad}: {p.stderr!r}")
    p = run(["datetime", "2020-02-30 00:00:00"], ok=False)
    check(p.returncode == 1 and p.stderr.decode().strip() == "Invalid argument to date encode", "datetime 02-30")
    empty = os.path.join(tmp, "tpl")
    os.mkdir(empty)
    page = run(["--doc", empty, "template", "a<b", 'x"y', "C"]).stdout
    check(page.startswith(b"\xef\xbb\xbf") and page.endswith(b"</html>"), "template bounds")
    text = page.decode("utf-8-sig")
    check("<title>a&lt;b – Quorbex documentation</title>" in text and 'content="x&quot;y"' in text, "template fill")
    check("<header>\r\n\r\n</header>" in text, "template without header.inc")
    check_renderers(tmp, one)


BOX_TABLE = """┌────────┬─────┬─────┐
│ x ╲ n  │ 1   │ 2   │
├────────┼─────┼─────┤
│ sin    │ a   │ b   │
│        │ a2  │     │
│ cos    │ c   │ d   │
└────────┴─────┴─────┘
"""


def check_renderers(tmp, one):
    doc = os.path.join(tmp, "inl")
    os.mkdir(doc)
    src = os.path.join(tmp, "sine.qbml")
    with open(src, "w", encoding="utf-8") as f:
        f.write("x\n")
    run(["--doc", doc, "save", "sine", src])

    def inline(text, ok=True):
        return run(["--doc", doc, "inline", "--topic", "T", text], ok=ok)
    for text, html in (("‹the sine function|sine›", '<a href="sine.html">the sine function</a>'),
                       ("``", "`\ufe0e"), ("+", "+\ufe0e"), ("&", "&amp;"),
                       ('‹go|http://a"b›', '<a href="http://a&quot;b">go</a>')):
        out = inline(text).stdout.decode().rstrip("\n")
        check(out == html, f"inline {text!r}: {out!r}")
    for text, message in (("a`b", 'Syntax error in "T".'), ("‹x›", 'Topic "x" not found.')):
        p = inline(text, ok=False)
        check(p.returncode == 1 and p.stderr.decode().strip() == message, f"inline {text!r}: {p.stderr!r}")

    table = os.path.join(tmp, "table.txt")
    with open(table, "w", encoding="utf-8") as f:
        f.write(BOX_TABLE)
    def cell(tag, text):
        return [f"    <{tag}>", f"      {text}", f"    </{tag}>"]
    corner = ['    <th class="superheader">', '<div><span class="rows" title="Rows">x</span>'
              '<span class="cols" title="Columns">n</span></div>', "    </th>"]
    expected = (["<table>", "  <tr>"] + corner + cell("th", "1") + cell("th", "2") + ["  </tr>", "  <tr>"] +
                cell("th", "sin") + cell("td", "a<br/>a2") + cell("td", "b") + ["  </tr>", "  <tr>"] +
                cell("th", "cos") + cell("td", "c") + cell("td", "d") + ["  </tr>", "</table>"])
    got = run(["boxtable", table]).stdout.decode().splitlines()
    check(got == expected, f"boxtable: {got}")

    html = os.path.join(tmp, "html")
    out = run(["value", "--html", html, "--topic", "P", "CreatePixmap(2, 3)"]).stdout.decode().splitlines()
    name = one("namehash", "PCreatePixmap(2, 3)") + ".png"
    check(out == [f'<p><img src="images/{name}" alt="A pixmap of size 2×3." /></p>'], f"value pixmap: {out}")
    check(open(os.path.join(html, "images", name), "rb").read().startswith(b"\x89PNG"), "value pixmap file")
    p = run(["value", "--html", html, "--topic", "P", "CreatePixmap(2, 3)"], ok=False)
    check(p.returncode == 1 and p.stderr.decode().strip() == "Image file name collision.", f"collision {p.stderr!r}")
    out = run(["value", "--html", html, "SineTone(440, 0.5, 1)"]).stdout.decode().splitlines()
    wav = os.path.join(html, "audio", one("namehash", "SineTone(440, 0.5, 1)") + ".wav")
    with open(wav, "rb") as f:
        header = f.read(36)
    check(len(out) == 1 and out[0].startswith("<p><audio controls src=\"audio/") and "32-bit" in out[0] and
          header[34:36] == b"\x10\x00", f"value sound: {out} {header!r}")
    table = "ToTable(❨❨1, 2❩, ❨3, 4❩❩)"
    out = run(["value", "--html", html, "--hidden", "--set", "dl", table, "--clear", "dl", "--set", "id=t1", table,
               table]).stdout.decode().splitlines()
    check(out[:6] == ["<dl>", "  <dt>1</dt>", "  <dd>2</dd>", "  <dt>3</dt>", "  <dd>4</dd>", "</dl>"] and
          out[6] == '<table class="grid" id="t1">' and out[6:].count('<table class="grid">') == 1,
          f"value tables: {out}")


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
        check_render(tmp)
        check_html(tmp)
        check_png(tmp)
        check_pack_pictures(tmp)
    finally:
        shutil.rmtree(tmp)

    # The starter folder beside the program.
    for name in ("Quorbex.qbdoc", "Identifiers panel.qbdoc", "∑.qbdoc", "+.qbdoc", "qbdoc.css", "fulltext.ftx"):
        check(os.path.isfile(os.path.join(STARTER, name)), f"starter {name}")
    index = open(os.path.join(STARTER, "index.zdx"), "rb").read()
    check(index.startswith(b"\xef\xbb\xbf") and index.endswith(b"\r\n"), "index.zdx form")
    topics = run(["--doc", STARTER, "topics"]).stdout.decode().splitlines()
    # One-character symbol topics ("+", "∑", "∃" ...) come after all others, in the order of their codes.
    symbols = [t for t in topics if len(t) == 1 and unicodedata.category(t)[0] in "SP"]
    check("Quorbex" in topics and {"+", "∑"} <= set(symbols) and topics[-len(symbols):] == sorted(symbols),
          f"starter topics {topics}")
    home = run(["--doc", STARTER, "load", os.path.join(STARTER, "Quorbex.qbdoc")]).stdout.decode()
    check(home.splitlines()[1] == "meta|Author: Quorbex", "starter author")
    # Every topic is reached from the home topic by following links (through the overviews, not all from home).
    links = {}
    for line in index.decode("utf-8-sig").splitlines():
        stem, name = line.split("\t", 1)
        with zipfile.ZipFile(os.path.join(STARTER, stem + ".qbdoc")) as z:
            text = z.read("text.qbml").decode()
        links[name] = {m[m.index("|", 1) + 1:] if "|" in m[1:] else m for m in re.findall("‹([^›]*)›", text)}
    reached, todo = {"Quorbex"}, ["Quorbex"]
    while todo:
        for target in links.get(todo.pop(), ()):
            if target not in reached:
                reached.add(target)
                todo.append(target)
    for topic in topics:
        check(topic in reached, f"no links lead from the home topic to {topic}")

    if failures:
        print("\n".join(failures))
        sys.exit(1)


main()
