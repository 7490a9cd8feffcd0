// The diagram's SVG document with the automatic size, and the prepared marker templates.
#include <gtest/gtest.h>

#include "LineEndMarkers.h"
#include "SVGBuilder.h"
#include "SVGTypes.h"
#include "View2D.h"
#include "Vis2DTestSupport.h"

namespace {

// Checks the SVG text a diagram produces and the line-end marker templates on their own. The host
// is set up, AsSVG builds the whole document, and the tests search its UTF-8 form for exact
// fragments or compare their positions. Marker templates are instead written into an empty builder
// and cut out again as a single element.
std::string Svg(THeadlessDiagramHost& AHost) { return Utf16ToUtf8(AHost.AsSVG()); }

TEST(Vis2DModelSvg, RootViewBoxStyleAndViewOfTheClientArea) {
  THeadlessDiagramHost host(400, 300);
  host.View().Set(-2.5, 1e20, 0.1, 3, false);
  const std::string s = Svg(host);
  EXPECT_NE(s.find("width=\"400px\" height=\"300px\" viewBox=\"0 0 400 300\" xmlns:qbd=\"urn:quorbex:diagram:2d\">"),
            std::string::npos)
      << s;
  EXPECT_EQ(s.find("preserveAspectRatio"), std::string::npos);
  EXPECT_NE(s.find("polyline {\r\n  fill: none;\r\n}\r\npolygon {\r\n  fill-rule: evenodd;\r\n}\r\n"
                   ".X-axis .axis-labels text.neg {\r\n  transform: translate(-0.5ch);\r\n}"),
            std::string::npos)
      << s;
  // The arguments of Set come back in the order xmin, xmax, ymin, ymax, and 1e20 is written with a
  // capital E and no plus sign.
  EXPECT_NE(s.find("<qbd:view qbd:xmin=\"-2.5\" qbd:xmax=\"1E20\" qbd:ymin=\"0.1\" qbd:ymax=\"3\" />"),
            std::string::npos)
      << s;
}

TEST(Vis2DModelSvg, DrawablesInPaintingOrderAndInvisibleOnesLeftOut) {
  THeadlessDiagramHost host;
  host.AddObject(std::make_unique<TProbeDrawable>(host, u"front"));
  // Added second but flagged to lie behind the axes, so it must be written before the first
  // object.
  host.AddObject(std::make_unique<TProbeDrawable>(host, u"behind", true));
  auto hidden = std::make_unique<TProbeDrawable>(host, u"hidden");
  hidden->SetVisible(false);
  host.AddObject(std::move(hidden));
  const std::string s = Svg(host);
  const size_t view = s.find("<qbd:view"), behind = s.find(">behind<"), front = s.find(">front<");
  // Only this position needs its own check: npos is the largest size_t, so a missing view or
  // \"behind\" would already fail the comparisons below, but a missing \"front\" would pass.
  ASSERT_NE(front, std::string::npos) << s;
  EXPECT_LT(view, behind);
  EXPECT_LT(behind, front);
  EXPECT_EQ(s.find("hidden"), std::string::npos);
}

TEST(Vis2DModelSvg, EmptyClientAreaHasNoAspectRatio) {
  for (const auto& [w, h] : {std::pair{0, 300}, std::pair{400, 0}}) {
    THeadlessDiagramHost host(w, h);
    try {
      host.AsSVG();
      // Reached only when AsSVG returns normally; an exception of another type escapes the handler
      // and fails the test too.
      ADD_FAILURE() << w << "x" << h;
    } catch (const ESVGException& e) {
      EXPECT_STREQ(e.what(), "Client area has no aspect ratio.");
    }
  }
}

// The template's element as written into a document.
std::string TemplateText(TLineEndMarker AKind, bool AFilled, bool AStart) {
  TSVGBuilder b;
  TTag t = LineEndMarkerSvgTemplate(AKind, AFilled, AStart);
  // A kind without a shape yields a tag with no name, which must not be appended.
  if (t.TagName().empty()) return {};
  t.Associate(b).Append();
  const std::string s = Utf16ToUtf8(b.AsXML());
  // Searching from one past the root's own bracket finds the first child element; its end is the
  // next self-closing mark.
  const size_t from = s.find('<', s.find("<svg") + 1), to = s.find("/>", from);
  return s.substr(from, to + 2 - from);
}

TEST(Vis2DModelSvg, MarkerTemplatesPointAlongXAndBackwardsAtTheStart) {
  // The bar (−0.5, 0)…(0.5, 0) scaled by 4.75 turns into (0, 2.375)…(0, −2.375); the start variant negates x.
  EXPECT_EQ(TemplateText(TLineEndMarker::lemLine, false, false), "<polyline points=\"0,2.375 0,-2.375\" />");
  // A bar has no interior, so asking for a filled one changes nothing.
  EXPECT_EQ(TemplateText(TLineEndMarker::lemLine, true, false), "<polyline points=\"0,2.375 0,-2.375\" />");
  // The line arrow's tip (0, 0) and its wings at y = −4.75 point to +x, at the start to −x.
  EXPECT_EQ(TemplateText(TLineEndMarker::lemLineArrow, false, false),
            "<polyline points=\"-4.75,3.5625 0,0 -4.75,-3.5625\" />");
  EXPECT_EQ(TemplateText(TLineEndMarker::lemLineArrow, false, true),
            "<polyline points=\"4.75,3.5625 0,0 4.75,-3.5625\" />");
  const std::string square = TemplateText(TLineEndMarker::lemSquare2, true, false);
  // Half a side is 0.5 · 4.75 = 2.375. A filled marker drops its stroke, a hollow one gets no
  // fill.
  EXPECT_EQ(square, "<polygon points=\"-2.375,2.375 2.375,2.375 2.375,-2.375 -2.375,-2.375\" stroke=\"none\" />");
  EXPECT_NE(TemplateText(TLineEndMarker::lemSquare2, false, false).find("fill=\"none\""), std::string::npos);
  EXPECT_EQ(TemplateText(TLineEndMarker::lemDisk, true, true), "<circle r=\"2.375\" stroke=\"none\" />");
  EXPECT_EQ(TemplateText(TLineEndMarker::lemDisk, false, false), "<circle r=\"2.375\" fill=\"none\" />");
  EXPECT_EQ(TemplateText(TLineEndMarker::lemNone, true, true), "");
}

}  // namespace
