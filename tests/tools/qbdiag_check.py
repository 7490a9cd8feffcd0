#!/usr/bin/env python3
"""Checks the diagram control's driver: the PNG's size and background colour, the view after normalising, a
refused setting with the kernel's message, the SVG document's root and view element, grid lines, axes, the bar and
pie chart demos, the geometric primitives, the line with its shared marker definition, the text and the options
window's shot."""
import os
import subprocess
import sys
import tempfile
import xml.dom.minidom

from pngpixels import png_pixels

QBDIAG = sys.argv[1]
QBD_NS = "urn:quorbex:diagram:2d"


def run(*args, ok=True):
    p = subprocess.run([QBDIAG, *args], capture_output=True, text=True)
    if ok and p.returncode != 0:
        sys.exit(f"qbdiag {' '.join(args)} failed: {p.stderr}")
    return p


def main():
    with tempfile.TemporaryDirectory() as d:
        png = os.path.join(d, "out.png")
        run("--png", png)
        w, h, pixel = png_pixels(png)
        assert (w, h) == (400, 300), (w, h)
        assert pixel(300, 60) == (255, 255, 255), pixel(300, 60)
        # The axis lines, dark on the light background.
        run("--size", "800x600", "--png", png)
        _, _, pixel = png_pixels(png)
        for x, y in ((100, 300), (400, 100)):
            assert max(pixel(x, y)) < 100, ((x, y), pixel(x, y))
        assert min(pixel(600, 500)) > 200, pixel(600, 500)

        svgfile = os.path.join(d, "out.svg")
        run("--svg", svgfile)
        assert open(svgfile, "rb").read(3) == b"\xef\xbb\xbf", "no byte-order mark"

    out = run("--size", "400x200", "--command", "12", "--view").stdout
    assert out == "view -20 20 -10 10\n", repr(out)

    refused = run("--set", "view.windowwidth=3.5", ok=False)
    assert refused.returncode == 1, refused.returncode
    assert "Object cannot be represented as a 32-bit integer." in refused.stderr, refused.stderr
    unknown = run("--set", "nothing.title=x", ok=False)
    assert unknown.returncode == 1 and "Unknown reference." in unknown.stderr, unknown.stderr

    # Settings reach the view through its reference: the bounds as the kernel gives them.
    out = run("--set", "view.xmin=-2.5", "--set", "diagram.view.xmax=7", "--view").stdout
    assert out == "view -2.5 7 -10 10\n", repr(out)

    text = run("--svg").stdout
    assert "<qbd:view qbd:xmin=\"-10\" qbd:xmax=\"10\" qbd:ymin=\"-10\" qbd:ymax=\"10\" />" in text, text
    root = xml.dom.minidom.parseString(text.encode()).documentElement
    for name, value in (("width", "400px"), ("height", "300px"), ("viewBox", "0 0 400 300"),
                        ("xmlns:qbd", QBD_NS)):
        assert root.getAttribute(name) == value, (name, root.getAttribute(name))
    assert root.getElementsByTagName("style"), "no style element"
    # Grid lines through their reference: five lines across an 800 × 600 control.
    text = run("--size", "800x600", "--set", "grids.horizontal.visible=true", "--svg").stdout
    groups = [g for g in xml.dom.minidom.parseString(text.encode()).getElementsByTagName("g")
              if g.getAttribute("class") == "grid Primary-horisontal"]
    assert len(groups) == 1, text
    lines = [(l.getAttribute("x1"), l.getAttribute("x2"), l.getAttribute("y1"), l.getAttribute("y2"))
             for l in groups[0].getElementsByTagName("line")]
    assert lines == [("0", "800", y, y) for y in ("600", "450", "300", "150", "0")], lines

    # The axes: the x labels centred below the axis with the minus sign U+2212, the y labels right-aligned.
    def axis_groups(*args):
        doc = xml.dom.minidom.parseString(run("--size", "800x600", *args, "--svg").stdout.encode())
        return {g.getAttribute("class"): g for g in doc.getElementsByTagName("g")
                if g.getAttribute("class").startswith("axis ")}
    groups = axis_groups()
    assert set(groups) == {"axis X-axis", "axis Y-axis"}, list(groups)
    labels = [g for g in groups["axis X-axis"].getElementsByTagName("g") if g.getAttribute("class") == "axis-labels"]
    assert len(labels) == 1 and labels[0].getAttribute("text-anchor") == "middle", labels
    texts = labels[0].getElementsByTagName("text")
    assert [t.firstChild.data for t in texts] == [
        "\u221210", "\u22128", "\u22126", "\u22124", "\u22122", "2", "4", "6", "8", "10"], [t.toxml() for t in texts]
    # The edge labels moved inside whole (centred on their ticks otherwise); every text on one baseline, a line's
    # ascent below the top of the labels 6 under the axis (no dominant-baseline, which viewers read differently).
    xs = [float(t.getAttribute("x")) for t in texts]
    assert xs[1:-1] == [80, 160, 240, 320, 480, 560, 640, 720] and 0 < xs[0] < 40 and 760 < xs[-1] < 800, xs
    baselines = {t.getAttribute("y") for t in texts}
    assert len(baselines) == 1, [t.toxml() for t in texts]
    ascent = float(baselines.pop()) - 306
    assert 6 <= ascent <= 20, ascent
    assert not labels[0].hasAttribute("dominant-baseline")
    assert [t.getAttribute("class") for t in texts] == ["neg"] * 5 + [""] * 5
    ylabels = [g for g in groups["axis Y-axis"].getElementsByTagName("g") if g.getAttribute("class") == "axis-labels"]
    assert len(ylabels) == 1 and ylabels[0].getAttribute("text-anchor") == "end", ylabels
    # One axis hidden through its reference; the other stays.
    assert set(axis_groups("--set", "axes.x.visible=false")) == {"axis Y-axis"}

    def chart(demo, kind, *args):
        doc = xml.dom.minidom.parseString(run("--size", "800x600", "--demo", demo, *args, "--svg").stdout.encode())
        charts = [g for g in doc.getElementsByTagName("g") if g.getAttribute("class") == "category-chart " + kind]
        assert len(charts) == 1, doc.toxml()
        return charts[0]

    def texts(group, kind):
        return [(t.firstChild.data if t.firstChild else "", t.getAttribute("y"))
                for t in group.getElementsByTagName("text") if t.getAttribute("class") == kind]

    # The bar chart: three bars from x = 0.5, their category labels 8 below or above the base line, value labels
    # 8 beyond the bars' ends; a label below its anchor hangs from it (its baseline an ascent lower), one above stands
    # on it.
    bars = [g for g in chart("bars", "bar-chart", "--set", "#1.valuelabels=true").getElementsByTagName("g")
            if g.getAttribute("class") == "bar"]
    assert len(bars) == 3, bars
    rects = [b.getElementsByTagName("rect")[0] for b in bars]
    assert [(r.getAttribute("x"), r.getAttribute("width"), r.getAttribute("y"), r.getAttribute("height"),
             r.getAttribute("fill")) for r in rects] == [
        ("420", "40", "210", "90", "#000080"), ("470", "40", "300", "75", "#000080"),
        ("520", "40", "300", "0", "#000080")], [r.toxml() for r in rects]
    def hanging(y):
        return f"{y + ascent:g}"
    assert [texts(b, "category-label")[0] for b in bars] == [("A", hanging(308)), ("B", "292"), ("C", hanging(300))]
    assert [texts(b, "value-label")[0] for b in bars] == [("3", "202"), ("\u22122.50", hanging(383)), ("", "300")]

    # The pie chart: pastel slices; a negative value takes no room; one positive value is a whole disc.
    def slices(*args):
        return [p for p in chart("pie", "pie-chart", *args).getElementsByTagName("path") if p.getAttribute("class") == "slice"]
    assert [p.getAttribute("fill") for p in slices()] == ["#A2E0C1", "#A2E0E0", "#A2C1E0"]
    two = [p.getAttribute("d") for p in slices("--set", "#1.B.value=-1")]
    assert len(two) == 2 and two[0].split()[-2] == two[1].split()[1][1:], two
    one = slices("--set", "#1.A.value=0", "--set", "#1.B.value=0")
    assert len(one) == 1 and one[0].getAttribute("d").count("A") == 2, one[0].toxml()

    # The geometric primitives, the line with its marker and the text, as SVG elements on 800 × 600.
    def elements(tag, *args):
        doc = xml.dom.minidom.parseString(run("--size", "800x600", *args, "--svg").stdout.encode())
        return doc.getElementsByTagName(tag)

    rects = elements("rect", "--demo", "rectangle")
    assert [(r.getAttribute("x"), r.getAttribute("y"), r.getAttribute("width"), r.getAttribute("height"),
             r.getAttribute("fill"), r.getAttribute("transform")) for r in rects] == [
        ("80", "90", "160", "120", "#000080", "")], [r.toxml() for r in rects]
    rects = elements("rect", "--demo", "rectangle", "--set", "#1.rotation=1.5707963267949")
    assert rects[0].getAttribute("transform") == "rotate(-90 80,210)", rects[0].toxml()
    ellipse = elements("ellipse", "--demo", "circle")
    assert [(e.getAttribute("cx"), e.getAttribute("cy"), e.getAttribute("rx"), e.getAttribute("ry"))
            for e in ellipse] == [("400", "300", "40", "30")], [e.toxml() for e in ellipse]
    doc = xml.dom.minidom.parseString(run("--size", "600x600", "--demo", "circle", "--svg").stdout.encode())
    circles = doc.getElementsByTagName("circle")
    assert [c.getAttribute("r") for c in circles] == ["30"] and not doc.getElementsByTagName("ellipse"), doc.toxml()
    polygons = elements("polygon", "--demo", "polygon")
    assert [p.getAttribute("points") for p in polygons] == ["320,360 480,360 400,240"], [p.toxml() for p in polygons]

    text = run("--size", "800x600", "--demo", "line", "--demo", "line", "--svg").stdout
    doc = xml.dom.minidom.parseString(text.encode())
    markers = doc.getElementsByTagName("marker")
    assert len(markers) == 1, text
    marker_id = markers[0].getAttribute("id")
    assert marker_id.startswith("marker-triangle-filled-40000-40000-1-"), marker_id
    lines = [l for l in doc.getElementsByTagName("line") if l.getAttribute("marker-end")]
    assert len(lines) == 2, text
    for l in lines:
        assert l.getAttribute("marker-end") == f"url(#{marker_id})", l.toxml()
        x2, y2 = float(l.getAttribute("x2")), float(l.getAttribute("y2"))
        assert abs(((600 - x2) ** 2 + (150 - y2) ** 2) ** 0.5 - 26.87) <= 0.01, l.toxml()
        assert l.getAttribute("qbd:x2") == "600" and not l.hasAttribute("qbd:x1"), l.toxml()

    texts = [t for t in elements("text", "--demo", "text") if t.firstChild and t.firstChild.data == "Text"]
    # Its box's top 4 inside at 304, the baseline an ascent lower, with the font named.
    assert [(t.getAttribute("x"), t.getAttribute("y"), t.getAttribute("dominant-baseline"), t.getAttribute("font-family"))
            for t in texts] == [("404", hanging(304), "", "Sans Serif")], [t.toxml() for t in texts]

    for demo, setting, message in (("line", "#1.end.shape=Triangle", 'Unknown line end marker: "Triangle"'),
                                   ("text", "#1.alignment=Center", 'Invalid alignment: "Center".')):
        refused = run("--demo", demo, "--set", setting, ok=False)
        assert refused.returncode == 1 and message in refused.stderr, refused.stderr

    # The same drawables on the control: navy inside the shapes, dark on the line, its arrow head and the text.
    def dark(pixel, x0, x1, y0, y1):
        return min(max(pixel(x, y)) for x in range(x0, x1) for y in range(y0, y1)) < 100

    with tempfile.TemporaryDirectory() as d:
        png = os.path.join(d, "shapes.png")
        run("--size", "800x600", *[a for demo in ("rectangle", "circle", "polygon", "line") for a in ("--demo", demo)],
            "--png", png)
        _, _, pixel = png_pixels(png)
        for x, y in ((120, 150), (100, 200), (410, 320), (440, 350)):
            assert pixel(x, y) == (0, 0, 128), ((x, y), pixel(x, y))
        assert dark(pixel, 299, 302, 374, 377) and dark(pixel, 589, 592, 157, 160), "no line or arrow head"
        assert min(pixel(560, 140)) > 200, pixel(560, 140)
        run("--size", "800x600", "--demo", "text", "--png", png)
        _, _, pixel = png_pixels(png)
        assert dark(pixel, 404, 436, 304, 320), "no text"

        # The options window: its client size, the tool column's colour in the gap below "Objects", the white
        # client area beside it; a button that does not exist is refused.
        run("--demo", "xyplot", "--options", "4=" + png)
        w, h, pixel = png_pixels(png)
        assert (w, h) == (641, 554), (w, h)
        assert pixel(70, 170) != (255, 255, 255) and pixel(70, 170) == pixel(70, 500), (pixel(70, 170), pixel(70, 500))
        assert pixel(600, 500) == (255, 255, 255), pixel(600, 500)
        missing = run("--options", "6=" + png, ok=False)
        assert missing.returncode == 1 and "no button 6" in missing.stderr, missing.stderr
    print("qbdiag driver: all checks passed")


main()
