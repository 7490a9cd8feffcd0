// Lines and their end markers: exact ends without markers, the insets and the shortened ends, the collapse at
// the midpoint, the lengthening break mark, the screen directions, the colour taken from the line, the keys and
// references, and the shared marker definitions of the diagram's SVG document.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

#include "DiagramSVGBuilder.h"
#include "Line.h"
#include "QBBooleanValues.h"
#include "QBColorValues.h"
#include "QBTestSupport.h"
#include "QBVectorValues.h"
#include "View2D.h"
#include "Vis2DTestSupport.h"

namespace {

constexpr auto npos = std::string::npos;

size_t Count(const std::string& S, const std::string& APart) {
  size_t n = 0;
  for (size_t at = S.find(APart); at != npos; at = S.find(APart, at + 1)) ++n;
  return n;
}

class Vis2DPrimitiveLine : public ::testing::Test {
 protected:
  // 800 × 600 over (−10, 10)²: (−5, −5) at (200, 450), (5, 5) at (600, 150); the line is 500 pixels long.
  THeadlessDiagramHost Host{800, 600};
  TLine L{&Host, &Host.View()};
  void SetUp() override {
    L.SetStart({-5, -5});
    L.SetEnd({5, 5});
  }
  void Ends(TPointD& P, TPointD& Q, TPointD& P2, TPointD& Q2) const { L.CanvasEnds(P, Q, P2, Q2); }
  // The line's SVG in a diagram document of the host's size, without line breaks.
  std::string Svg(TDrawable& AObject) {
    TSVGBuilder_VisCtl2D b;
    b.ViewBox = TViewBox(0, 0, 800, 600);
    AObject.ExportSVG(b);
    std::string s = Utf16ToUtf8(b.AsXML());
    std::erase(s, '\r');
    std::erase(s, '\n');
    return s;
  }
};

TEST_F(Vis2DPrimitiveLine, WithoutMarkersTheExactEnds) {
  EXPECT_EQ(L.Name(), u"Line");
  EXPECT_EQ(L.StartMarker().Name(), u"Start");
  EXPECT_EQ(L.EndMarker().Line(), &L);
  EXPECT_EQ(DrawnCalls(Host, L), std::vector<std::string>{"Line 200,450 600,150 pen #000000 1"});
  const std::string s = Svg(L);
  EXPECT_NE(s.find("<line x1=\"200\" y1=\"450\" x2=\"600\" y2=\"150\" stroke=\"#000000\" stroke-width=\"1px\" />"),
            npos)
      << s;
  EXPECT_EQ(s.find("qbd:"), npos);
  EXPECT_EQ(s.find("marker"), npos);
}

TEST_F(Vis2DPrimitiveLine, FilledTriangleAtTheEnd) {
  L.EndMarker().SetKind(TLineEndMarker::lemSolidArrow);
  TPointD p, q, p2, q2;
  Ends(p, q, p2, q2);
  // 4.75 × 4 × √2 (single precision) short of the end, the start untouched.
  EXPECT_NEAR(TPointD::Distance(q, q2), 26.8700573, 1e-6);
  EXPECT_EQ(p2, p);
  const std::vector<std::string> calls = DrawnCalls(Host, L);
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0], "Line 200,450 579,166 pen #000000 1");
  // The triangle's tip lies on the end point, its base across the line at the shortened end.
  EXPECT_EQ(calls[1].substr(0, 18), "FillPath [filled M");
  EXPECT_NE(calls[1].find(" L600,150 "), npos) << calls[1];
  EXPECT_NE(calls[1].find("brush #000000 255"), npos);

  const std::string s = Svg(L);
  const std::string id = "marker-triangle-filled-40000-40000-1-black";
  EXPECT_NE(s.find("<line x1=\"200\" y1=\"450\" x2=\"578.50395"), npos) << s;
  EXPECT_NE(s.find("marker-end=\"url(#" + id + ")\" qbd:x2=\"600\" qbd:y2=\"150\" />"), npos) << s;
  EXPECT_EQ(s.find("qbd:x1"), npos);
  EXPECT_EQ(s.find("marker-start"), npos);
  // In user units of the document: the origin at the end, the base 26.87 back along the line.
  EXPECT_NE(s.find("<defs><marker viewBox=\"-400 -400 800 800\" refX=\"-26.8700"), npos) << s;
  EXPECT_NE(s.find("markerUnits=\"userSpaceOnUse\" markerWidth=\"800\" markerHeight=\"800\" id=\"" + id +
                   "\" orient=\"auto\"><polygon points=\"-26.8700"),
            npos)
      << s;
  EXPECT_NE(s.find("stroke=\"none\" fill=\"#000000\" /></marker></defs>"), npos) << s;
}

TEST_F(Vis2DPrimitiveLine, InsetsOfTheKinds) {
  L.Style().SetBorderWidth(2);
  struct TCase {
    TLineEndMarker Kind;
    bool Filled;
    double Inset;
  };
  const double depth = 4 * 4.75;
  for (const TCase& t : {TCase{TLineEndMarker::lemNone, true, 0}, TCase{TLineEndMarker::lemLineArrow, true, 2},
                         TCase{TLineEndMarker::lemSolidArrow, false, depth * MarkerSqrt2},
                         TCase{TLineEndMarker::lemSemiArrow, true, depth * MarkerSqrtHalf},
                         TCase{TLineEndMarker::lemSquare, true, 0},
                         TCase{TLineEndMarker::lemSquare, false, depth * MarkerSqrtHalf},
                         TCase{TLineEndMarker::lemDisk, true, 0}, TCase{TLineEndMarker::lemDisk, false, depth / 2},
                         TCase{TLineEndMarker::lemSquare2, false, depth / 2}, TCase{TLineEndMarker::lemLine, false, 0},
                         TCase{TLineEndMarker::lemBroken, true, -1}}) {
    L.EndMarker().SetKind(t.Kind);
    L.EndMarker().SetFilled(t.Filled);
    EXPECT_NEAR(L.EndMarker().Inset(), t.Inset, 1e-12) << Utf16ToUtf8(LineEndMarkerName(t.Kind)) << ' ' << t.Filled;
  }
  // Without a line the line arrow falls back on the marker's own width.
  TLineEndMarkerDrawable alone(&Host, &Host.View());
  alone.SetKind(TLineEndMarker::lemLineArrow);
  alone.SetWidth(3);
  EXPECT_EQ(alone.Inset(), 3);
  EXPECT_TRUE(DrawnCalls(Host, alone).empty());
}

TEST_F(Vis2DPrimitiveLine, ShortLinesCollapseToTheirMidpoint) {
  // 20 pixels from (400, 300) to (420, 300): less than twice the triangle's depth.
  L.SetStart({0, 0});
  L.SetEnd({0.5, 0});
  L.EndMarker().SetKind(TLineEndMarker::lemSolidArrow);
  TPointD p, q, p2, q2;
  Ends(p, q, p2, q2);
  EXPECT_EQ(p2, TPointD(400, 300));
  EXPECT_EQ(q2, TPointD(410, 300));
  L.StartMarker().SetKind(TLineEndMarker::lemSolidArrow);
  Ends(p, q, p2, q2);
  EXPECT_EQ(p2, TPointD(410, 300));
  EXPECT_EQ(q2, TPointD(410, 300));
  // A line of no length keeps its ends.
  L.SetEnd({0, 0});
  Ends(p, q, p2, q2);
  EXPECT_EQ(p2, TPointD(400, 300));
  EXPECT_EQ(q2, TPointD(400, 300));
}

TEST_F(Vis2DPrimitiveLine, BrokenEndLengthensTheLine) {
  // 100 pixels to the right, 4 pixels wide: the line runs on by 2 and the zigzag 23.75 beyond the end.
  L.SetStart({0, 0});
  L.SetEnd({2.5, 0});
  L.Style().SetBorderWidth(4);
  L.EndMarker().SetKind(TLineEndMarker::lemBroken);
  const std::vector<std::string> calls = DrawnCalls(Host, L);
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0], "Line 400,300 502,300 pen #000000 4");
  EXPECT_EQ(calls[1].substr(0, 26), "DrawPath [hollow M500,300 ");
  EXPECT_NE(calls[1].find(" L523.75,300] pen #000000 4"), npos) << calls[1];
  EXPECT_NE(Svg(L).find("x2=\"502\" y2=\"300\" stroke=\"#000000\" stroke-width=\"4px\" marker-end="), npos);
}

TEST_F(Vis2DPrimitiveLine, MarkersPointAlongTheScreenDirection) {
  struct TCase {
    TPointD End;
    double EndAngle;
  };
  const double pi = std::numbers::pi;
  // From the origin; y runs down on the screen, so a line going up runs into its end at −π/2.
  for (const TCase& t : {TCase{{0, 5}, -pi / 2}, TCase{{0, -5}, pi / 2}, TCase{{5, 0}, 0}, TCase{{-5, 0}, pi}}) {
    L.SetStart({0, 0});
    L.SetEnd(t.End);
    L.EndMarker().UpdateFromLine();
    L.StartMarker().UpdateFromLine();
    // Angles compared as turns: −π and π are the same direction.
    EXPECT_NEAR(std::remainder(L.EndMarker().Angle() - t.EndAngle, 2 * pi), 0, 1e-12) << t.End.X << ',' << t.End.Y;
    EXPECT_NEAR(std::remainder(L.StartMarker().Angle() - t.EndAngle - pi, 2 * pi), 0, 1e-12);
    EXPECT_EQ(L.EndMarker().Point(), t.End);
    EXPECT_EQ(L.StartMarker().Point(), TPointD(0, 0));
  }
  // Going up: the end's triangle has its tip at the top, the start's at the bottom.
  L.SetEnd({0, 5});
  L.StartMarker().SetKind(TLineEndMarker::lemSolidArrow);
  L.EndMarker().SetKind(TLineEndMarker::lemSolidArrow);
  const std::vector<std::string> calls = DrawnCalls(Host, L);
  ASSERT_EQ(calls.size(), 3u);
  // (0, 0) at (400, 300), (0, 5) at (400, 150); the bases lie 26.87 inside.
  EXPECT_NE(calls[1].find(" L400,300 "), npos) << calls[1];
  EXPECT_NE(calls[1].find(",273.1"), npos) << calls[1];
  EXPECT_NE(calls[2].find(" L400,150 "), npos) << calls[2];
  EXPECT_NE(calls[2].find(",176.8"), npos) << calls[2];
}

TEST_F(Vis2DPrimitiveLine, MarkersTakeTheLinesColour) {
  int changes = 0;
  L.OnChange = [&](void*) { ++changes; };
  L.StartMarker().SetKind(TLineEndMarker::lemDisk);
  L.EndMarker().SetKind(TLineEndMarker::lemSquare2);
  EXPECT_EQ(changes, 2);
  L.Style().SetBorderColor(0x0000FF);
  EXPECT_EQ(L.StartMarker().DrawColor(), TColor{0x0000FF});
  std::vector<std::string> calls = DrawnCalls(Host, L);
  ASSERT_EQ(calls.size(), 3u);
  EXPECT_NE(calls[1].find("brush #FF0000 255"), npos) << calls[1];
  EXPECT_NE(calls[2].find("brush #FF0000 255"), npos) << calls[2];
  L.EndMarker().SetLineColor(false);
  calls = DrawnCalls(Host, L);
  EXPECT_NE(calls[2].find("brush #000080 255"), npos) << calls[2];
  // Drawing takes the line's values without a notification.
  EXPECT_EQ(changes, 4);
}

TEST_F(Vis2DPrimitiveLine, KeysReferencesAndAssign) {
  L.Configure(Settings()
                  .Add(u"start", NewRealVector(TRealVector{1, 2}))
                  .Add(u"end", NewRealVector(TRealVector{1, 2, 3}))
                  .Add(u"linewidth", NewInteger(3)));
  EXPECT_EQ(L.Start(), TPointD(1, 2));
  EXPECT_EQ(L.End(), TPointD(5, 5));
  EXPECT_EQ(L.Style().BorderWidth(), 3);

  const std::unique_ptr<TQuorbexReference> ref = L.CreateReference();
  EXPECT_EQ(ref->Subrefs().at(u"start")->GUID(), L.StartMarker().GUID());
  EXPECT_EQ(ref->Subrefs().at(u"end")->GUID(), L.EndMarker().GUID());

  TLineEndMarkerDrawable& m = L.EndMarker();
  m.Configure(Settings()
                  .Add(u"shape", NewString(u"square 2"))
                  .Add(u"filled", NewBoolean(false))
                  .Add(u"size", NewRealNumber(2))
                  .Add(u"sizey", NewRealNumber(3))
                  .Add(u"color", std::make_unique<TQuorbexColor>(TColor{0x00FF00}, 1.0))
                  .Add(u"linecolor", NewBoolean(false)));
  EXPECT_EQ(m.Kind(), TLineEndMarker::lemSquare2);
  EXPECT_FALSE(m.Filled());
  EXPECT_EQ(m.SizeX(), 2);
  EXPECT_EQ(m.SizeY(), 3);
  EXPECT_EQ(m.DrawColor(), TColor{0x00FF00});
  // Names are exact, letter case included.
  EXPECT_EQ(MessageText([&] { m.Configure(Settings().Add(u"shape", NewString(u"Triangle"))); }),
            "Unknown line end marker: \"Triangle\"");
  for (int k = 0; k < 9; ++k) {
    TLineEndMarker kind = TLineEndMarker::lemNone;
    ASSERT_TRUE(TryStrToLineEndMarker(LineEndMarkerName(static_cast<TLineEndMarker>(k)), kind));
    EXPECT_EQ(static_cast<int>(kind), k);
  }

  // Assign copies the shape and sizes but keeps Filled and LineColor, and tells no one.
  int changes = 0;
  L.OnChange = [&](void*) { ++changes; };
  TLineEndMarkerDrawable other(&Host, &Host.View());
  other.SetKind(TLineEndMarker::lemBroken);
  other.SetSizeX(7);
  other.SetFilled(true);
  other.SetLineColor(true);
  L.StartMarker().Assign(&m);
  m.Assign(&other);
  EXPECT_EQ(m.Kind(), TLineEndMarker::lemBroken);
  EXPECT_EQ(m.SizeX(), 7);
  EXPECT_FALSE(m.Filled());
  EXPECT_FALSE(m.LineColor());
  EXPECT_EQ(L.StartMarker().Kind(), TLineEndMarker::lemSquare2);
  EXPECT_EQ(changes, 0);
}

TEST(Vis2DPrimitiveMarkerDefs, IdsOfTheKey) {
  using TDef = TSVGBuilder_VisCtl2D::TMarkerDef;
  EXPECT_EQ(Utf16ToUtf8(TDef{TLineEndMarker::lemLineArrow, true, true, 40000, 40000, 1, 0}.GetName()),
            "marker-line-arrow-s-filled-40000-40000-1-black");
  EXPECT_EQ(Utf16ToUtf8(TDef{TLineEndMarker::lemSquare2, false, false, 20000, -30000, 2, 0x123456}.GetName()),
            "marker-square-2-20000--30000-2-563412");
}

TEST(Vis2DPrimitiveMarkerDefs, OneDefinitionPerDistinctMarker) {
  THeadlessDiagramHost host(800, 600);
  for (TColor c : {TColor{0}, TColor{0}, TColor{0x0000FF}}) {
    auto line = std::make_unique<TLine>(&host, &host.View());
    line->SetEnd({5, 5});
    line->Style().SetBorderColor(c);
    line->EndMarker().SetKind(TLineEndMarker::lemSolidArrow);
    host.AddObject(std::move(line));
  }
  const std::string s = Utf16ToUtf8(host.AsSVG());
  EXPECT_EQ(Count(s, "<marker "), 2u) << s;
  EXPECT_EQ(Count(s, "marker-end=\"url(#marker-triangle-filled-40000-40000-1-black)\""), 2u);
  EXPECT_EQ(Count(s, "marker-end=\"url(#marker-triangle-filled-40000-40000-1-red)\""), 1u);
  EXPECT_NE(s.find("fill=\"#FF0000\" />"), npos);
}

TEST(Vis2DPrimitiveMarkerDefs, SizeFactorsStayInTheIntegerRange) {
  THeadlessDiagramHost host(800, 600);
  TLine line(&host, &host.View());
  line.SetEnd({1, 1});
  TLineEndMarkerDrawable& m = line.StartMarker();
  m.SetKind(TLineEndMarker::lemLine);
  m.SetSizeX(1e300);
  m.SetSizeY(-1e300);
  TSVGBuilder_VisCtl2D b;
  EXPECT_EQ(Utf16ToUtf8(m.SvgMarkerID(b)), "marker-bar-s-filled-2147483647--2147483648-1-black");
  m.SetSizeX(std::numeric_limits<double>::quiet_NaN());
  m.SetSizeY(1.23456);
  EXPECT_EQ(Utf16ToUtf8(m.SvgMarkerID(b)), "marker-bar-s-filled-0-12346-1-black");
  // An outlined shape: stroke and width, no fill.
  std::string s = Utf16ToUtf8(b.AsXML());
  std::erase(s, '\r');
  std::erase(s, '\n');
  EXPECT_NE(s.find("\" stroke=\"#000000\" stroke-width=\"1\" /></marker>"), npos) << s;
  EXPECT_EQ(s.find("fill="), npos);
}

}  // namespace
