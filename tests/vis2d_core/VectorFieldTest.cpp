// Vector fields: arrow lengths and directions from the matrices, the scaling settings, stale matrices between
// adding and ending, drawing with transforms, and the shared arrow symbol in SVG.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "QBBooleanValues.h"
#include "QBNumberValues.h"
#include "VectorField.h"
#include "View2D.h"
#include "Vis2DTestSupport.h"

namespace {

class Vis2DPlotVectorField : public ::testing::Test {
 protected:
  // 400×300 DIPs over the default view (−10, 10)²: (0, 0) at (200, 150), (2, 2) at (240, 120).
  THeadlessDiagramHost Host{400, 300};
  TVectorField F{&Host, &Host.View()};
  int Changes = 0;
  void SetUp() override {
    F.OnChange = [this](void*) { ++Changes; };
    F.BeginAddVector();
    F.AddVector({0, 0}, {1, 0});
    F.AddVector({2, 2}, {0, 2});
    F.EndAddVector();
  }
  // The screen vector from the tail (0, 10) to the tip (0, −10) of arrow I.
  TPointD Arrow(size_t I) const {
    const TMatrix2D& m = F.Matrices().at(I);
    const TPointF tip = m.Apply({0, -10}), tail = m.Apply({0, 10});
    return {tip.X - tail.X, tip.Y - tail.Y};
  }
  static void ExpectNear(TPointD A, TPointD B) {
    EXPECT_NEAR(A.X, B.X, 1e-5);
    EXPECT_NEAR(A.Y, B.Y, 1e-5);
  }
};

TEST_F(Vis2DPlotVectorField, ArrowLengthsAndDirections) {
  EXPECT_EQ(Changes, 1);
  ExpectNear(Arrow(0), {10, 0});   // right, half the longest
  ExpectNear(Arrow(1), {0, -20});  // up on the screen
  F.SetUseMagnitude(false);
  ExpectNear(Arrow(0), {20, 0});
  ExpectNear(Arrow(1), {0, -20});
  F.SetArrowScale(-1);
  F.SetArrowScale(std::numeric_limits<double>::quiet_NaN());
  EXPECT_EQ(F.ArrowScale(), 1);
  EXPECT_EQ(Changes, 2);
  F.SetArrowScale(0);
  ExpectNear(Arrow(0), {0, 0});
  F.SetUseMagnitude(true);
  F.SetArrowScale(2);
  ExpectNear(Arrow(0), {20, 0});
  ExpectNear(Arrow(1), {0, -40});
}

TEST_F(Vis2DPlotVectorField, TinyVectorsAreNotAdded) {
  F.AddVector({1, 1}, {0, 0});
  F.AddVector({1, 1}, {1e-13, 0});
  F.AddVector({1, 1}, {std::numeric_limits<double>::quiet_NaN(), 0});
  EXPECT_EQ(F.Vectors().size(), 2u);
  EXPECT_EQ(F.MaxMagnitude(), 2);
}

TEST_F(Vis2DPlotVectorField, DrawsOnlyWithCurrentMatrices) {
  const std::vector<std::string> calls = DrawnCalls(Host, F);
  ASSERT_EQ(calls.size(), 5u);
  // A quarter turn clockwise at half size, then moved to the sample (the cosine is only nearly 0).
  EXPECT_EQ(calls[0].substr(0, 10), "Transform ");
  EXPECT_NE(calls[0].find(" 0.5 -0.5 "), std::string::npos);
  EXPECT_EQ(calls[0].substr(calls[0].size() - 8), " 200 150");
  EXPECT_EQ(calls[1], "FillPath [filled M1,10 L1,-5 L3,-5 L0,-10 L-3,-5 L-1,-5 L-1,10 Z] brush #000080 255");
  EXPECT_EQ(calls[2], "Transform 1 0 0 1 240 120");
  EXPECT_EQ(calls[4], "Transform identity");
  // Added but not ended: nothing until the matrices are recomputed.
  F.AddVector({1, 1}, {1, 1});
  EXPECT_TRUE(DrawnCalls(Host, F).empty());
  F.EndAddVector();
  EXPECT_EQ(DrawnCalls(Host, F).size(), 7u);
  // An outline only with a border; an unmappable position is skipped.
  F.Configure(Settings().Add(u"linewidth", std::make_unique<TQuorbexInteger>(1)));
  F.AddVector({1e300, 0}, {1, 0});
  F.EndAddVector();
  const std::vector<std::string> outlined = DrawnCalls(Host, F);
  EXPECT_EQ(outlined.size(), 10u);
  EXPECT_EQ(outlined[2].substr(0, 8), "DrawPath");
  F.Clear();
  EXPECT_EQ(DrawnCalls(Host, F), std::vector<std::string>{"Transform identity"});
}

TEST_F(Vis2DPlotVectorField, ClearAndConfigure) {
  F.Clear();
  EXPECT_EQ(F.MaxMagnitude(), 0);
  EXPECT_EQ(Changes, 2);
  F.Clear();
  EXPECT_EQ(Changes, 2);
  F.Configure(Settings()
                  .Add(u"arrowscale", std::make_unique<TQuorbexRealNumber>(3.0L))
                  .Add(u"usemagnitude", std::make_unique<TQuorbexBoolean>(false)));
  EXPECT_EQ(F.ArrowScale(), 3);
  EXPECT_FALSE(F.UseMagnitude());
}

TEST_F(Vis2DPlotVectorField, SvgSharesTheArrowSymbol) {
  TVectorField second(&Host, &Host.View());
  second.AddVector({0, 0}, {-1, 0});
  second.EndAddVector();
  TSVGBuilder b;
  b.ViewBox = TViewBox(0, 0, 400, 300);
  F.ExportSVG(b);
  second.ExportSVG(b);
  std::string svg = Utf16ToUtf8(b.AsXML());
  std::erase(svg, '\r');
  std::erase(svg, '\n');
  size_t symbols = 0;
  for (size_t at = svg.find("<symbol"); at != std::string::npos; at = svg.find("<symbol", at + 1)) ++symbols;
  EXPECT_EQ(symbols, 1u);
  EXPECT_NE(svg.find("<symbol viewBox=\"-6 -20 12 40\" id=\"vf-arrow\"><desc>The arrow used for vector fields.</desc>"
                     "<polygon points=\"1,10 1,-5 3,-5 0,-10 -3,-5 -1,-5 -1,10\" /></symbol>"),
            std::string::npos)
      << svg;
  EXPECT_NE(svg.find("<g class=\"vector-field\" fill=\"#000080\" fill-opacity=\"1\" stroke=\"#000000\" "
                     "stroke-width=\"0px\"><use xlink:href=\"#vf-arrow\" width=\"12\" height=\"40\" "
                     "transform=\"translate(200,150) rotate(90) scale(0.5) translate(-6,-20)\" />"),
            std::string::npos)
      << svg;
  EXPECT_NE(svg.find("transform=\"translate(200,150) rotate(-90) scale(1) translate(-6,-20)\""), std::string::npos);
}

}  // namespace
