// Histograms: the eager bins, the actual start, the guard against absurd bin counts, drawing and SVG.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "Histogram.h"
#include "QBNumberValues.h"
#include "View2D.h"
#include "Vis2DTestSupport.h"

namespace {

class Vis2DPlotHistogram : public ::testing::Test {
 protected:
  // 400×300 DIPs over the default view (−10, 10)²: 20 DIPs a unit across, 15 up.
  THeadlessDiagramHost Host{400, 300};
  THistogram H{&Host, &Host.View()};
  int Changes = 0;
  void SetUp() override {
    H.OnChange = [this](void*) { ++Changes; };
  }
};

TEST_F(Vis2DPlotHistogram, BinsStartsAndGuard) {
  constexpr double inf = std::numeric_limits<double>::infinity(), nan = std::numeric_limits<double>::quiet_NaN();
  struct TCase {
    std::vector<double> Data;
    double Width, Start;  // Start NaN here: keep the start SetData chose
    bool SetStart;
    double ActualStart;
    std::vector<int64_t> Bins;
  };
  const std::vector<TCase> cases = {
      {{1, 2, 2, 3}, 1, 0, false, 1, {1, 2, 1}},
      {{1, 2, 2, 3}, 1, 1.5, true, 0.5, {1, 2, 1}},
      {{1, 2, 2, 3}, 1, -0.25, true, -0.25, {0, 1, 2, 1}},  // a start below the data stays
      {{1, 2, 2, 3}, 0.5, 0, false, 1, {1, 0, 2, 0, 1}},  // the maximum on an edge falls into the last bin
      {{}, 1, 0, false, 0, {0}},
      {{0, 1e9}, 1, 0, false, 0, {}},
      {{0, 1e7 + 1}, 1, 0, false, 0, {}},
      {{0, 2, nan}, 1, 0, false, 0, {1, 0, 1}},  // NaN samples are not counted
      {{0, inf}, 1, 0, false, 0, {}},
      {{-inf, 0}, 1, 0, false, -inf, {}},
      {{1, 2}, 1, nan, true, nan, {}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.Data));
    THistogram h(&Host, &Host.View());
    h.SetBinWidth(c.Width);
    h.SetData(c.Data);
    if (c.SetStart) h.SetStartAt(c.Start);
    if (std::isnan(c.ActualStart))
      EXPECT_TRUE(std::isnan(h.ActualStartAt()));
    else
      EXPECT_EQ(h.ActualStartAt(), c.ActualStart);
    if (c.Bins.size() < 100) {
      EXPECT_EQ(h.BinValues(), c.Bins);
    }
    EXPECT_EQ(h.MaxBinValue(), c.Bins.empty() ? 0 : *std::max_element(c.Bins.begin(), c.Bins.end()));
  }
}

TEST_F(Vis2DPlotHistogram, GuardBoundary) {
  H.SetData({0, 9999999});
  EXPECT_EQ(H.BinValues().size(), 10000000u);
  EXPECT_EQ(H.MaxBinValue(), 1);
}

TEST_F(Vis2DPlotHistogram, DataStatisticsAndSetters) {
  H.SetData({3, -1, 2});
  EXPECT_EQ(H.MinDataValue(), -1);
  EXPECT_EQ(H.MaxDataValue(), 3);
  EXPECT_EQ(H.DataValueSpan(), 4);
  EXPECT_EQ(H.DataLength(), 3);
  H.SetStartAt(0.5);
  // New data discards a start set before.
  H.SetData({3, -1, 2});
  EXPECT_EQ(H.StartAt(), -1);
  EXPECT_EQ(Changes, 3);
  H.SetBinWidth(0);
  H.SetBinWidth(-2);
  H.SetBinWidth(1);  // unchanged
  H.SetStartAt(-1);  // unchanged
  EXPECT_EQ(H.BinWidth(), 1);
  EXPECT_EQ(Changes, 3);
  H.SetData({});
  EXPECT_EQ(H.MinDataValue(), 0);
  EXPECT_EQ(H.MaxDataValue(), 0);
  EXPECT_EQ(H.DataLength(), 0);
}

TEST_F(Vis2DPlotHistogram, ConfigureBinWidthStartAndStyle) {
  H.SetData({1, 2, 2, 3});
  H.Configure(Settings()
                  .Add(u"binwidth", std::make_unique<TQuorbexRealNumber>(2.0L))
                  .Add(u"startat", std::make_unique<TQuorbexRealNumber>(1.5L))
                  .Add(u"linewidth", std::make_unique<TQuorbexInteger>(3)));
  EXPECT_EQ(H.BinWidth(), 2);
  EXPECT_EQ(H.ActualStartAt(), -0.5);
  EXPECT_EQ(H.BinValues(), (std::vector<int64_t>{1, 3}));
  EXPECT_EQ(H.Style().BorderWidth(), 3);
}

TEST_F(Vis2DPlotHistogram, DrawsOneRectanglePerBin) {
  H.SetData({1, 2, 2, 3, 5});
  const std::vector<std::string> calls = DrawnCalls(Host, H);
  ASSERT_EQ(calls.size(), 5u);
  EXPECT_EQ(calls[0], "Rectangle 220,135 240,150 pen #000000 1 brush #000080 255");
  EXPECT_EQ(calls[1].substr(0, 26), "Rectangle 240,120 260,150 ");
  EXPECT_EQ(calls[3].substr(0, 26), "Rectangle 280,150 300,150 ");  // the empty bin: a line along the axis
  H.SetData({0, 1e9});
  EXPECT_TRUE(DrawnCalls(Host, H).empty());
}

TEST_F(Vis2DPlotHistogram, SvgGroupOfRects) {
  H.SetData({1, 2, 2, 3});
  H.SetTitle(u"T");
  const std::string svg = SvgOfObject(H, 400, 300);
  EXPECT_NE(svg.find("<g class=\"histogram\" fill=\"#000080\" fill-opacity=\"1\" stroke=\"#000000\" "
                     "stroke-width=\"1px\"><title>T</title><rect x=\"220\" y=\"135\" width=\"20\" height=\"15\" />"),
            std::string::npos)
      << svg;
  EXPECT_NE(svg.find("<rect x=\"240\" y=\"120\" width=\"20\" height=\"30\" />"), std::string::npos);
}

}  // namespace
