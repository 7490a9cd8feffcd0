// XY plots and regions: which layers draw, the SVG group, edge pushing of unbounded sides and validation.
#include <gtest/gtest.h>

#include <cmath>

#include "QBBooleanValues.h"
#include "QBNumberValues.h"
#include "View2D.h"
#include "Vis2DTestSupport.h"
#include "XYPlot.h"

namespace {

class Vis2DPlotXY : public ::testing::Test {
 protected:
  // 400×300 DIPs over the default view (−10, 10)²: 20 DIPs a unit across, 15 up; (0, 0) at (200, 150).
  THeadlessDiagramHost Host{400, 300};
  TXYPlot P{&Host, &Host.View()};
  TRegion R{&Host, &Host.View()};

  std::vector<std::string> Kinds(TDrawable& AObject) {
    std::vector<std::string> r;
    for (const std::string& s : DrawnCalls(Host, AObject)) r.push_back(s.substr(0, s.find(" pen")));
    return r;
  }
  std::string Svg(TDrawable& AObject) {
    const std::string s = SvgOfObject(AObject, 400, 300);
    // What lies inside the root element.
    const size_t from = s.find('>', s.find("<svg")) + 1;
    return s.substr(from, s.rfind("</svg>") - from);
  }
  void Crossed() {
    R.SetSliceData({TSlice::Create(0, 1, 2), TSlice::Create(1, 3, 2), TSlice::Create(2, 1, 2)});
  }
};

TEST_F(Vis2DPlotXY, PlotLayers) {
  P.SetData({{-5, -5}, {0, 5}, {5, 0}});
  P.SetArea(true);
  P.SetLines(true);
  const std::vector<std::string> calls = DrawnCalls(Host, P);
  ASSERT_EQ(calls.size(), 5u);
  EXPECT_EQ(calls[0], "FillPath [filled M100,150 L100,225 L200,75 L300,150 L300,150 Z] brush #000080 255");
  EXPECT_EQ(calls[1], "DrawPath [hollow M100,225 L200,75 L300,150] pen #000000 1");
  EXPECT_EQ(calls[2], "Ellipse 100,225 1,1 pen #000000 1 brush #000080 255");
  // One point: only its dot, whatever else is on.
  P.SetData({{0, 0}});
  EXPECT_EQ(Kinds(P), std::vector<std::string>{"Ellipse 200,150 1,1"});
  P.SetData({});
  EXPECT_TRUE(DrawnCalls(Host, P).empty());
}

// A point that is not finite (a break the plot function put between branches) or lies too far out to be mapped
// is left out and splits the polyline and the area, on the canvas and in the SVG; the other points still draw.
TEST_F(Vis2DPlotXY, PointsThatCannotBeShownBreakTheCurve) {
  const double nan = std::nan("");
  P.SetData({{-5, -5}, {0, 5}, {nan, nan}, {5, 0}, {1e300, 0}, {6, 1}, {7, 2}});
  P.SetLines(true);
  P.SetArea(true);
  const std::vector<std::string> calls = DrawnCalls(Host, P);
  ASSERT_EQ(calls.size(), 7u);
  EXPECT_EQ(calls[0], "FillPath [filled M100,150 L100,225 L200,75 L200,150 Z] [filled M320,150 L320,135 L340,120 "
                      "L340,150 Z] brush #000080 255");
  EXPECT_EQ(calls[1], "DrawPath [hollow M100,225 L200,75] [hollow M320,135 L340,120] pen #000000 1");
  // The lone point between the breaks keeps its dot.
  const std::vector<std::string> kinds = Kinds(P);
  EXPECT_EQ(std::vector<std::string>(kinds.begin() + 2, kinds.end()),
            (std::vector<std::string>{"Ellipse 100,225 1,1", "Ellipse 200,75 1,1", "Ellipse 300,150 1,1",
                                      "Ellipse 320,135 1,1", "Ellipse 340,120 1,1"}));
  P.SetData({{-5, -5}, {0, 5}, {nan, nan}, {5, 0}, {6, 1}});
  P.SetArea(false);
  P.SetPoints(false);
  EXPECT_EQ(Svg(P), "<g class=\"xy-plot\"><polyline points=\"100,225 200,75\" stroke=\"#000000\" "
                    "stroke-width=\"1px\" /><polyline points=\"300,150 320,135\" stroke=\"#000000\" stroke-width=\"1px\" /></g>");
}

TEST_F(Vis2DPlotXY, PlotSvg) {
  P.SetData({{-5, -5}, {0, 5}, {5, 0}, {30, 0}});
  P.SetLines(true);
  P.SetArea(true);
  P.SetPointSize(3);
  const std::string svg = Svg(P);
  EXPECT_NE(svg.find("<g class=\"xy-plot\"><polygon points=\"100,150 100,225 200,75 300,150 800,150 800,150\" "
                     "fill=\"#000080\" fill-opacity=\"1\" stroke=\"none\" />"),
            std::string::npos)
      << svg;
  EXPECT_NE(svg.find("<polyline points=\"100,225 200,75 300,150 800,150\" stroke=\"#000000\" stroke-width=\"1px\" />"),
            std::string::npos)
      << svg;
  // The point outside the view box gets no circle.
  EXPECT_NE(svg.find("<g fill=\"#000080\" fill-opacity=\"1\" stroke=\"#000000\" stroke-width=\"1px\">"
                     "<circle cx=\"100\" cy=\"225\" r=\"1.5px\" /><circle cx=\"200\" cy=\"75\" r=\"1.5px\" />"
                     "<circle cx=\"300\" cy=\"150\" r=\"1.5px\" /></g></g>"),
            std::string::npos)
      << svg;
  P.SetPoints(false);
  P.SetLines(false);
  P.SetArea(false);
  EXPECT_EQ(Svg(P), "");
}

TEST_F(Vis2DPlotXY, ConfigureKeysAndNotifications) {
  int changes = 0;
  P.OnChange = [&](void*) { ++changes; };
  P.Configure(Settings()
                  .Add(u"pointsize", std::make_unique<TQuorbexInteger>(6))
                  .Add(u"points", std::make_unique<TQuorbexBoolean>(false))
                  .Add(u"lines", std::make_unique<TQuorbexBoolean>(true))
                  .Add(u"area", std::make_unique<TQuorbexBoolean>(true))
                  .Add(u"linewidth", std::make_unique<TQuorbexInteger>(2)));
  EXPECT_EQ(P.PointSize(), 6);
  EXPECT_FALSE(P.Points());
  EXPECT_TRUE(P.Lines());
  EXPECT_TRUE(P.Area());
  EXPECT_EQ(P.Style().BorderWidth(), 2);
  EXPECT_EQ(changes, 5);
  P.SetLines(true);
  EXPECT_EQ(changes, 5);
  P.SetData(P.Data());  // writing the data always notifies
  EXPECT_EQ(changes, 6);
}

TEST_F(Vis2DPlotXY, RegionDefaultsAndValidation) {
  EXPECT_EQ(R.Name(), u"Region");
  EXPECT_FALSE(R.Points());
  EXPECT_FALSE(R.Lines());
  EXPECT_TRUE(R.Area());
  Crossed();
  // Validated: at t = 1 the upper side runs through the lower value (1, 3).
  EXPECT_EQ(Kinds(R), std::vector<std::string>{
                          "FillPath [filled M200,135 L220,105 L240,135 L240,120 L220,105 L200,120 Z] brush #000080 255"});
  R.SetValidateRegion(false);
  EXPECT_EQ(Kinds(R), std::vector<std::string>{
                          "FillPath [filled M200,135 L220,105 L240,135 L240,120 L220,120 L200,120 Z] brush #000080 255"});
  EXPECT_NE(Svg(R).find("<polygon points=\"200,135 220,105 240,135 240,120 220,120 200,120\""), std::string::npos);
}

TEST_F(Vis2DPlotXY, RegionUnboundedSidesReachTheEdge) {
  Crossed();
  R.SetUnboundedMax(true);
  R.SetLines(true);
  R.SetPoints(true);
  // The top edge whatever the view; only the bounded lower side has a line and dots.
  const std::vector<std::string> calls = Kinds(R);
  ASSERT_EQ(calls.size(), 5u);
  EXPECT_EQ(calls[0], "FillPath [filled M200,135 L220,105 L240,135 L240,0 L220,0 L200,0 Z] brush #000080 255");
  EXPECT_EQ(calls[1], "DrawPath [hollow M200,135 L220,105 L240,135]");
  EXPECT_EQ(calls[2], "Ellipse 200,135 1,1");
  const std::string svg = Svg(R);
  EXPECT_NE(svg.find("<polygon points=\"200,135 220,105 240,135 240,0 220,0 200,0\""), std::string::npos) << svg;
  EXPECT_NE(svg.find("<polyline points=\"200,135 220,105 240,135\" class=\"low-bound\" fill=\"none\""),
            std::string::npos)
      << svg;
  EXPECT_EQ(svg.find("high-bound"), std::string::npos);
  EXPECT_NE(svg.find("<g class=\"low-bound\"><circle cx=\"200\" cy=\"135\" r=\"1px\" />"), std::string::npos);
  // Along y the unbounded lower side goes to x = 0.
  R.SetUnboundedMax(false);
  R.SetUnboundedMin(true);
  R.SetAxis(TCartesianAxis::Y);
  R.SetLines(false);
  R.SetPoints(false);
  EXPECT_EQ(Kinds(R), std::vector<std::string>{
                          "FillPath [filled M0,150 L0,135 L0,120 L240,120 L260,135 L240,150 Z] brush #000080 255"});
}

TEST_F(Vis2DPlotXY, RegionOfOneSliceDrawsDots) {
  R.SetSliceData({TSlice::Create(0, 1, 2)});
  EXPECT_TRUE(DrawnCalls(Host, R).empty());
  R.Configure(Settings().Add(u"points", std::make_unique<TQuorbexBoolean>(true)));
  EXPECT_EQ(Kinds(R), (std::vector<std::string>{"Ellipse 200,135 1,1", "Ellipse 200,120 1,1"}));
}

}  // namespace
