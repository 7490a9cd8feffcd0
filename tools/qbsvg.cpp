// Driver of the SVG document writer: --empty prints a new builder's document, --sample one that uses each
// family of the writer once; --out FILE saves it with SaveToFile instead of printing.
#include <cstdio>
#include <cstring>
#include <numbers>
#include <string>

#include "QBException.h"
#include "SVGBuilder.h"

namespace {

void WriteSample(TSVGBuilder& B) {
  // The five characters XML reserves in markup, passed below both as element text and as a class
  // name, so escaping is exercised in both places.
  const String special = u"&<>\"'";
  B.Text(1.5, 2, special).Class(special).Append();
  B.Rect(0, 0, 10, 5).Class(u"axis").Class(u"Y axis").Style(u"fill:red").Style(u"stroke:blue; ").Append();
  // Number formatting across argument types and magnitudes: a float, a very small and a very large
  // double, and a negative int.
  B.Tag(u"line").Attrib(u"x1", 0.1f).Attrib(u"y1", 1e-5).Attrib(u"x2", 1.5e20).Attrib(u"y2", -2).Append();
  B.Rect(0, 0, 1, 1)
      .Transform(TTransform::Translation(5, 0) * TTransform::Rotation(30, 0, 0))
      .StrokeWidthPx(1.25f)
      .Append();
  // 3π/2 is more than half a turn and the next call's π/2 less; SVG arcs tell these apart by the
  // large-arc flag.
  B.Sector(0, 0, 10, 10, 0, 3 * std::numbers::pi / 2).Append();
  B.Sector(0, 0, 10, 10, 0, std::numbers::pi / 2).Append();
  TSVGBuilder templates(true);
  templates.Circle(3).RescalePoints(2, 1).Associate(B).Append();
  // XML forbids "--" inside a comment, so this text cannot be copied verbatim.
  B.XmlComment(u"a--b").Append();
  B.DefMarker(u"m1", TViewBox(-1, -1, 2, 2), 0, 0, 2, 2, false).Append();
  B.Polygon(u"0,0 1,0 0,1").Append();
  B.EndDefMarker();
  B.Line(0, 0, 1, 1).MarkerEnd(u"m1").Append();
}

int Usage() {
  std::fputs("usage: qbsvg --empty|--sample [--out FILE]\n", stderr);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  bool sample = false, chosen = false;
  const char* out = nullptr;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--empty") == 0) {
      chosen = true;
    } else if (std::strcmp(argv[i], "--sample") == 0) {
      // sample is never reset, so "--sample --empty" still writes the sample.
      chosen = sample = true;
    } else if (std::strcmp(argv[i], "--out") == 0 && i + 1 < argc) {
      // A trailing --out without a file name fails the bound check and ends in Usage, exit code 2.
      out = argv[++i];
    } else {
      return Usage();
    }
  }
  if (!chosen) return Usage();
  try {
    TSVGBuilder builder;
    if (sample) WriteSample(builder);
    if (out) {
      builder.SaveToFile(Utf8ToUtf16(out));
    } else {
      const std::string text = Utf16ToUtf8(builder.AsXML());
      std::fwrite(text.data(), 1, text.size(), stdout);
    }
  } catch (const Exception& e) {
    std::fprintf(stderr, "qbsvg: %s\n", e.what());
    return 1;
  }
  return 0;
}
