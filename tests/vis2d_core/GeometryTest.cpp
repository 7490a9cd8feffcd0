// Geometric primitives: names and the shared style, the circle's pixel radii, the polygon's drawing conditions
// and point lists, the rectangle's sides and its rotation about the lower-left corner on the canvas and in SVG.
#include <gtest/gtest.h>

#include <cstdio>
#include <numbers>

#include "Geometry.h"
#include "QBColorValues.h"
#include "QBMatrixValues.h"
#include "QBTestSupport.h"
#include "QBVectorValues.h"
#include "View2D.h"
#include "Vis2DTestSupport.h"

namespace {

// Checks circles, polygons, rectangles and their common base by drawing each on a recording canvas
// and by writing it as SVG. Both outputs have to describe the same shape, though they differ in
// form, for example in how a flipped rectangle is expressed. Positions follow from the view of −10
// to 10 on both axes and the host's size, so each test first fixes how many pixels a unit takes.
constexpr auto npos = std::string::npos;

TEST(Vis2DPrimitiveShapes, NamesAndTheOwnedStyle) {
  THeadlessDiagramHost host;
  TRectangle r(&host, &host.View());
  TCircle c(&host, &host.View());
  TPolygon p(&host, &host.View());
  TGeometry g(&host, &host.View());
  for (auto [shape, name] : {std::pair<TGeometry*, const char16_t*>{&r, u"Rectangle"}, {&c, u"Circle"},
                             {&p, u"Polygon"}, {&g, u"Geometry"}}) {
    EXPECT_EQ(shape->Name(), name);
    // The style a shape owns carries the shape's name too.
    EXPECT_EQ(shape->Style().Name(), name);
    EXPECT_EQ(shape->OptionsFormClass(), u"TVis2D_ElementSettingsFrm");
  }
  int changes = 0;
  c.OnChange = [&](void*) { ++changes; };
  // The style's keys come through the shape, and the style's change is the shape's.
  c.Configure(Settings().Add(u"fillcolor", std::make_unique<TQuorbexColor>(TColor{0x0000FF}, 1.0)));
  EXPECT_EQ(c.Style().Color(), TColor{0x0000FF});
  EXPECT_EQ(changes, 1);
  c.SetRadius(1);
  // The radius is 1 from the start, so setting it again is no change and sends no signal.
  EXPECT_EQ(changes, 1);
}

TEST(Vis2DPrimitiveShapes, CircleRadiiInPixelsAndItsPosition) {
  // A view 20 units wide and tall on 400 × 200 pixels: 20 pixels a unit across, 10 up.
  THeadlessDiagramHost host(400, 200);
  TCircle c(&host, &host.View());
  EXPECT_EQ(DrawnCalls(host, c),
            std::vector<std::string>{"Ellipse 200,100 20,10 pen #000000 1 brush #000080 255"});
  // Unequal scales turn the circle into an ellipse element; after the resize to a square canvas
  // both radii are 10 and a circle element is written.
  EXPECT_NE(SvgOfObject(c, 400, 200)
                .find("<ellipse cx=\"200\" cy=\"100\" rx=\"20\" ry=\"10\" fill=\"#000080\" fill-opacity=\"1\" "
                      "stroke=\"#000000\" stroke-width=\"1px\" />"),
            npos);
  host.SetSize(200, 200);
  EXPECT_NE(SvgOfObject(c, 200, 200).find("<circle cx=\"100\" cy=\"100\" r=\"10\""), npos);

  c.Configure(Settings().Add(u"position", NewRealVector(TRealVector{1, 2, 3})));
  // A position with three components is ignored without an error, so the centre stays put.
  EXPECT_EQ(c.Center(), TPointD(0, 0));
  c.Configure(Settings().Add(u"position", NewRealVector(TRealVector{1, 2})).Add(u"radius", NewRealNumber(0.5L)));
  EXPECT_EQ(c.Center(), TPointD(1, 2));
  EXPECT_EQ(c.Radius(), 0.5);
  // At 10 pixels a unit, (1, 2) lies at 100 + 10 and 100 − 20, and the radius 0.5 becomes 5.
  EXPECT_EQ(DrawnCalls(host, c)[0].substr(0, 21), "Ellipse 110,80 5,5 pe");
}

TEST(Vis2DPrimitiveShapes, PolygonNeedsThreeVerticesAndSomePaint) {
  // 400 × 300 over (−10, 10)²: (0, 0) at (200, 150), 20 pixels a unit across and 15 up.
  THeadlessDiagramHost host(400, 300);
  TPolygon p(&host, &host.View());
  p.SetPoints({{0, 0}, {1, 0}});
  EXPECT_TRUE(DrawnCalls(host, p).empty());
  // The limit of three vertices applies to the canvas only; the SVG still gets its polygon element
  // with two points.
  EXPECT_NE(SvgOfObject(p, 400, 300).find("<polygon points=\"200,150 220,150\" fill=\"#000080\""), npos);

  p.Configure(Settings().Add(u"vertices", NewRealMatrix(TRealMatrix({{0, 0}, {1, 0}, {0, 1}}))));
  ASSERT_EQ(p.Points().size(), 3u);
  const std::string fill = "FillPath [filled M200,150 L220,150 L200,135 Z] brush #000080 255";
  const std::string outline = "DrawPath [filled M200,150 L220,150 L200,135 Z] pen #000000 1";
  struct TCase {
    uint8_t Opacity;
    int32_t Border;
    std::vector<std::string> Calls;
  };
  // Opacity 0 drops the fill and border width 0 drops the outline, independently of each other,
  // and the fill comes first so the outline stays on top.
  for (const TCase& t : {TCase{255, 1, {fill, outline}}, TCase{0, 1, {outline}}, TCase{255, 0, {fill}},
                         TCase{0, 0, {}}}) {
    p.Style().SetOpacity(t.Opacity);
    p.Style().SetBorderWidth(t.Border);
    EXPECT_EQ(DrawnCalls(host, p), t.Calls) << int(t.Opacity) << ' ' << t.Border;
  }
  // The last case left both at zero. With the fill back, an empty result can only come from the
  // vertex at 1e300, which spoils the whole polygon.
  p.Style().SetOpacity(255);
  p.SetPoints({{0, 0}, {1, 0}, {1e300, 1}});
  EXPECT_TRUE(DrawnCalls(host, p).empty());

  // A single known point makes it visible that the failed configuration below keeps the old list.
  p.SetPoints({{0, 0}});
  EXPECT_EQ(MessageText([&] {
              p.Configure(Settings().Add(u"vertices", NewRealMatrix(TRealMatrix({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}))));
            }),
            "Invalid 2D point list.");
  EXPECT_EQ(p.Points().size(), 1u);
}

TEST(Vis2DPrimitiveShapes, RectangleTurnsAboutItsLowerLeftCorner) {
  // 800 × 600 over (−10, 10)²: 40 pixels a unit across, 30 up.
  THeadlessDiagramHost host(800, 600);
  TRectangle r(&host, &host.View());
  // The key \"top\" holds the smaller y, since the rectangle is given in the view's units, where y
  // grows upwards.
  r.Configure(Settings()
                  .Add(u"left", NewRealNumber(-8))
                  .Add(u"top", NewRealNumber(3))
                  .Add(u"right", NewRealNumber(-4))
                  .Add(u"bottom", NewRealNumber(7)));
  EXPECT_EQ(r.Rect(), TRectD(-8, 3, -4, 7));
  r.Configure(Settings().Add(u"right", NewRealNumber(-3)));
  // Keys that aren't given keep their values.
  EXPECT_EQ(r.Rect(), TRectD(-8, 3, -3, 7));
  r.SetRect(TRectD(-8, 3, -4, 7));
  // Not flipped: the canvas rectangle runs from the lower-left corner (80, 210) to the upper-right (240, 90).
  EXPECT_EQ(DrawnCalls(host, r),
            std::vector<std::string>{"Rectangle 80,210 240,90 pen #000000 1 brush #000080 255"});
  // SVG needs the upper-left corner and positive sizes, so the same rectangle starts at y = 90 and
  // measures 160 × 120.
  EXPECT_NE(SvgOfObject(r, 800, 600).find("<rect x=\"80\" y=\"90\" width=\"160\" height=\"120\" fill=\"#000080\" "
                                          "fill-opacity=\"1\" stroke=\"#000000\" stroke-width=\"1px\" />"),
            npos);

  r.Configure(Settings().Add(u"rotation", NewRealNumber(std::numbers::pi_v<long double> / 2)));
  const std::vector<std::string> calls = DrawnCalls(host, r);
  ASSERT_EQ(calls.size(), 3u);
  float m[6];
  // The checks below depend on all six coefficients, so the test stops here unless each was read.
  ASSERT_EQ(std::sscanf(calls[0].c_str(), "Transform %f %f %f %f %f %f", m, m + 1, m + 2, m + 3, m + 4, m + 5), 6);
  // The lower-right corner (240, 210) goes up to (80, 50): a quarter turn counter-clockwise about (80, 210).
  const TMatrix2D t{m[0], m[1], m[2], m[3], m[4], m[5]};
  EXPECT_NEAR(t.Apply({240, 210}).X, 80, 1e-3);
  EXPECT_NEAR(t.Apply({240, 210}).Y, 50, 1e-3);
  // The corner the rectangle turns about has to stay where it was.
  EXPECT_NEAR(t.Apply({80, 210}).Y, 210, 1e-3);
  EXPECT_EQ(calls[1], "Rectangle 80,210 240,90 pen #000000 1 brush #000080 255");
  EXPECT_EQ(calls[2], "Transform identity");
  // With y running down, positive SVG angles turn clockwise, so the counter-clockwise quarter turn
  // is written as −90.
  EXPECT_NE(SvgOfObject(r, 800, 600).find("stroke-width=\"1px\" transform=\"rotate(-90 80,210)\" />"), npos);
}

}  // namespace
