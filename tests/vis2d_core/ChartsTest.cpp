// Element styles, category elements and charts: shares, value labels, the legend, bar and pie charts on the canvas
// and in SVG.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "BarChart.h"
#include "PieChart.h"
#include "QBColorValues.h"
#include "QBVectorValues.h"
#include "View2D.h"
#include "Vis2DTestSupport.h"
#include "qbcolors.h"

namespace {

const std::string M = "\u2212";

class Vis2DChart : public ::testing::Test {
 protected:
  // 400×300 DIPs; the default view (−10, 10)²: 20 DIPs a unit across, 15 up; text 8 DIPs a character, 16 a line.
  THeadlessDiagramHost Host{400, 300};
  TView2D& View() { return Host.View(); }

  template <class T>
  T& Chart(std::initializer_list<std::pair<const char16_t*, double>> ACategories) {
    auto chart = std::make_unique<T>(&Host, &View());
    for (const auto& [label, value] : ACategories) chart->AddCategory(label, value);
    T& r = *chart;
    Host.AddObject(std::move(chart));
    return r;
  }
  std::vector<std::string> Drawn(TDrawable& AObject) { return DrawnCalls(Host, AObject); }
  // The calls that start with a prefix, each up to " font" (texts) or whole.
  std::vector<std::string> Drawn(TDrawable& AObject, const std::string& APrefix) {
    std::vector<std::string> r;
    for (const std::string& s : Drawn(AObject))
      if (s.rfind(APrefix, 0) == 0) r.push_back(s.substr(0, s.find(" font")));
    return r;
  }
  std::string Svg(TDrawable& AObject) {
    TSVGBuilder b;
    b.ViewBox = TViewBox(0, 0, 400, 300);
    AObject.ExportSVG(b);
    return Utf16ToUtf8(b.AsXML());
  }
  static size_t Count(const std::string& S, const std::string& APart) {
    size_t n = 0;
    for (size_t at = S.find(APart); at != std::string::npos; at = S.find(APart, at + 1)) ++n;
    return n;
  }
};

TEST_F(Vis2DChart, ElementListsSharesAndMaximum) {
  struct TCase {
    std::vector<double> Values;
    std::vector<double> Relative;
    double Max, Sum;
  };
  const std::vector<TCase> cases = {
      {{1, 3}, {0.25, 0.75}, 3, 4},
      {{2, -2}, {0, 0}, 2, 0},  // the sum is exactly 0
      {{-1, -5}, {1.0 / 6, 5.0 / 6}, 0, -6},
      {{}, {}, 0, 0},
  };
  for (const TCase& c : cases) {
    TCategoryElements list;
    for (double v : c.Values) list.Add(std::make_unique<TCategoryElement>(&Host, &View())).SetValue(v);
    EXPECT_EQ(list.RelativeValues(), c.Relative);
    EXPECT_EQ(list.MaxValue(), c.Max);
    EXPECT_EQ(list.Sum(), c.Sum);
  }
}

TEST_F(Vis2DChart, StylesOpacitiesAndKeys) {
  TElementStyle style(&Host, &View());
  EXPECT_EQ(style.Name(), u"Style");
  EXPECT_EQ(style.Color(), clNavy);
  EXPECT_EQ(style.Opacity(), 255);
  EXPECT_EQ(style.BorderWidth(), 1);
  EXPECT_EQ(style.Parts(), 15);
  int changes = 0;
  style.OnChange = [&](void*) { ++changes; };
  for (const auto& [fraction, opacity] : {std::pair{1.7, 255}, {0.5, 128}, {-3.0, 0}, {0.2, 51}}) {
    style.SetOpacityFraction(fraction);
    EXPECT_EQ(style.Opacity(), opacity) << fraction;
  }
  EXPECT_EQ(changes, 3);  // 1.7 is the opacity it had
  style.SetOpacity(51);
  EXPECT_EQ(changes, 3);
  style.Configure(Settings()
                      .Add(u"linecolor", std::make_unique<TQuorbexColor>(TColor{0x0000FF}, 1.0))
                      .Add(u"linewidth", NewInteger(3))
                      .Add(u"fillcolor", std::make_unique<TQuorbexColor>(TColor{0x00FF00}, 1.0))
                      .Add(u"fillopacity", NewRealNumber(-0.2L))
                      .Add(u"displacement", NewRealNumber(0.25L)));
  EXPECT_EQ(style.BorderColor(), 0x0000FFu);
  EXPECT_EQ(style.BorderWidth(), 3);
  EXPECT_EQ(style.Color(), 0x00FF00u);
  EXPECT_EQ(style.Opacity(), 0);
  EXPECT_EQ(style.Displacement(), 0.25);
  EXPECT_EQ(changes, 8);
  EXPECT_THROW(style.Configure(Settings().Add(u"linewidth", NewRealNumber(1.5L))), EQuorbexObjectException);

  // An element hands its settings on to its style; assigning copies label, value and style with one change.
  TCategoryElement element(&Host, &View());
  element.Configure(Settings().Add(u"label", NewInteger(7)).Add(u"value", NewRealNumber(2.5L)).Add(
      u"displacement", NewRealNumber(0.5L)));
  EXPECT_EQ(element.Label(), u"7");
  EXPECT_EQ(element.Value(), 2.5);
  EXPECT_EQ(element.Style().Displacement(), 0.5);
  TCategoryElement copy(&Host, &View());
  changes = 0;
  copy.OnChange = [&](void*) { ++changes; };
  copy.Assign(&element);
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(copy.Label(), u"7");
  EXPECT_EQ(copy.Style().Displacement(), 0.5);
  copy.Style().SetColor(clWhite);  // the style's change is the element's
  EXPECT_EQ(changes, 2);
  EXPECT_THROW(copy.Assign(&style), Exception);
}

TEST_F(Vis2DChart, ValueLabelsFontsReferencesAndSettings) {
  TBarChart& chart = Chart<TBarChart>({{u"A", 1}, {u"B", 2}});
  struct TCase {
    const char16_t* Format;
    double Value;
    std::string Text;
  };
  const TCase cases[] = {{u"", 3, "3"},           {u"", 0, ""},          {u"", -2.5, M + "2.50"},
                         {u"", 1e20, "100000000000000000000.00"}, {u"0.0", 3, "3.0"}, {u"0.0", -1, M + "1.0"}};
  for (const TCase& c : cases) {
    chart.SetValueFormat(c.Format);
    EXPECT_EQ(Utf16ToUtf8(chart.ValueLabelText(c.Value)), c.Text) << c.Value;
  }
  // Fonts are made on first read, from the control's font; drawing does not make them.
  Host.Font().SetName(u"Serif");
  Drawn(chart);
  EXPECT_FALSE(chart.HasLabelFont());
  EXPECT_EQ(chart.LabelFont().Name(), u"Serif");
  EXPECT_TRUE(chart.HasLabelFont());
  int changes = 0;
  chart.OnChange = [&](void*) { ++changes; };
  chart.LabelFont().SetSize(20);
  chart.Categories().Item(0).SetValue(5);
  chart.LegendStyle().SetBorderWidth(2);
  EXPECT_EQ(changes, 3);
  const auto ref = chart.CreateReference();
  ASSERT_EQ(ref->Subrefs().size(), 3u);
  EXPECT_EQ(ref->Subrefs().at(u"legend")->GUID(), chart.LegendStyle().GUID());
  EXPECT_EQ(ref->Subrefs().at(u"B")->GUID(), chart.Categories().Item(1).GUID());
  chart.Configure(Settings()
                      .Add(u"legend", NewBoolean(true))
                      .Add(u"labels", NewBoolean(false))
                      .Add(u"labelposition", NewRealNumber(0.5L))
                      .Add(u"valuelabels", NewBoolean(true))
                      .Add(u"valuelabelposition", NewInteger(4))
                      .Add(u"valueformat", NewInteger(0))
                      .Add(u"baroffset", NewInteger(-1))
                      .Add(u"barwidth", NewRealNumber(0.5L))
                      .Add(u"barspacing", NewInteger(0)));
  EXPECT_TRUE(chart.ShowLegend());
  EXPECT_FALSE(chart.LabelVisible());
  EXPECT_EQ(chart.LabelPosition(), 0.5);
  EXPECT_TRUE(chart.ValueLabelVisible());
  EXPECT_EQ(chart.ValueLabelPosition(), 4);
  EXPECT_EQ(chart.ValueFormat(), u"0");
  EXPECT_EQ(chart.BarOffset(), -1);
  EXPECT_EQ(chart.BarWidth(), 0.5);
  EXPECT_EQ(chart.BarSpacing(), 0);
  EXPECT_EQ(changes, 3 + 9);
  // Writing the categories copies them; clearing fires.
  TBarChart other(&Host, &View());
  other.SetCategories(&chart.Categories());
  EXPECT_EQ(other.Categories().Count(), 2);
  EXPECT_NE(&other.Categories().Item(0), &chart.Categories().Item(0));
  EXPECT_EQ(other.Categories().Item(0).Value(), 5);
  changes = 0;
  chart.Clear();
  EXPECT_EQ(changes, 1);
}

TEST_F(Vis2DChart, AStyleAssignedToTheChartRecoloursEveryCategory) {
  TPieChart& pie = Chart<TPieChart>({{u"A", 1}, {u"B", 2}});
  TElementStyle style(&Host, &View());
  style.SetColor(0x123456);
  style.SetDisplacement(0.1);
  pie.Assign(&style);
  for (int32_t i = 0; i < 2; ++i) {
    EXPECT_EQ(pie.Slices().Item(i).Style().Color(), 0x123456u);
    EXPECT_EQ(pie.Slices().Item(i).Style().Displacement(), 0.1);
  }
  EXPECT_THROW(pie.Assign(&View()), Exception);
}

TEST_F(Vis2DChart, TheLegendBoxAndItsRows) {
  TBarChart& chart = Chart<TBarChart>({});
  chart.SetShowLegend(true);
  chart.SetLabelVisible(false);
  // Without categories the box has no height: nothing on the canvas or in SVG.
  EXPECT_TRUE(Drawn(chart).empty());
  EXPECT_EQ(Svg(chart).find("legend"), std::string::npos);
  // A label of 320 DIPs is wider than half the control: the box is 200 + 40 wide, 20 from the top and right.
  chart.AddBar(String(40, u'x'), 1).Style().SetColor(0x0000FF);
  chart.AddBar(u"b", 2);
  std::vector<std::string> calls = Drawn(chart);
  ASSERT_EQ(calls.size(), 7u);
  calls.erase(calls.begin(), calls.begin() + 1);  // the bars first, then the legend on top
  // "M" is 8 × 16, so a square is 16 and two rows are 16 high with a quarter gap.
  EXPECT_EQ(calls[1], "Rectangle 140,20 380,96 pen #000000 1 brush #FFFFFF 255");
  EXPECT_EQ(calls[2], "Rectangle 160,40 176,56 pen clear brush #FF0000 255");
  EXPECT_EQ(calls[3].substr(0, calls[3].find(" \"")), "TextOut 192,40");
  EXPECT_EQ(calls[4], "Rectangle 160,60 176,76 pen clear brush #000080 255");
  EXPECT_EQ(calls[5].substr(0, calls[5].find(" \"")), "TextOut 192,60");
  const std::string svg = Svg(chart);
  EXPECT_NE(svg.find("<g class=\"legend\">\r\n<rect x=\"140\" y=\"20\" width=\"240\" height=\"76\" fill=\"#FFFFFF\" "
                     "fill-opacity=\"1\" stroke=\"#000000\" stroke-width=\"1px\" />"),
            std::string::npos)
      << svg;
  EXPECT_NE(svg.find("<rect x=\"160\" y=\"60\" width=\"16\" height=\"16\" class=\"category-icon\" fill=\"#000080\" "
                     "fill-opacity=\"1\" />\r\n<text x=\"192\" y=\"72\" font-family=\"Sans Serif\" font-size=\"9pt\" "
                     "fill=\"#000000\">b</text>"),
            std::string::npos)
      << svg;
}

TEST_F(Vis2DChart, BarsAndThePositionRule) {
  TBarChart& chart = Chart<TBarChart>({{u"A", 3}, {u"B", -2.5}, {u"C", 0}});
  EXPECT_EQ(chart.Name(), u"Bar chart");
  EXPECT_EQ(chart.DetailsOptionsFormClass(), u"TVis2D_BarChartSettingsFrm");
  chart.SetValueLabelVisible(true);
  const std::vector<std::string> rects = Drawn(chart, "Rectangle ");
  // x from 0.5 to 1.5, 1.75 to 2.75 and 3 to 4; a negative bar's rectangle runs downwards from its top v.
  EXPECT_EQ(rects, (std::vector<std::string>{"Rectangle 210,105 230,150 pen #000000 1 brush #000080 255",
                                             "Rectangle 235,188 255,150 pen #000000 1 brush #000080 255",
                                             "Rectangle 260,150 280,150 pen #000000 1 brush #000080 255"}));
  // Labels 8 below the base line of an upward bar and 8 above it for a downward one; value labels beyond the end;
  // the bar of 0 has its label's top and its value label's bottom on the base line.
  EXPECT_EQ(Drawn(chart, "TextOut "),
            (std::vector<std::string>{"TextOut 216,158 \"A\"", "TextOut 216,81 \"3\"", "TextOut 241,126 \"B\"",
                                      "TextOut 225,196 \"" + M + "2.50\"", "TextOut 266,150 \"C\"",
                                      "TextOut 270,134 \"\""}));
  // Inside the bar at a fraction of its height; outside positions round to whole pixels (−2.5 shifts by 2).
  struct TCase {
    double P;
    std::vector<std::string> Labels;
  };
  const std::vector<TCase> cases = {
      {0.5, {"TextOut 216,120 \"A\"", "TextOut 241,161 \"B\"", "TextOut 266,142 \"C\""}},
      {1, {"TextOut 216,97 \"A\"", "TextOut 241,180 \"B\"", "TextOut 266,142 \"C\""}},
      {0, {"TextOut 216,142 \"A\"", "TextOut 241,142 \"B\"", "TextOut 266,142 \"C\""}},
      {-2.5, {"TextOut 216,152 \"A\"", "TextOut 241,132 \"B\"", "TextOut 266,150 \"C\""}},
  };
  chart.SetValueLabelVisible(false);
  for (const TCase& c : cases) {
    chart.SetLabelPosition(c.P);
    EXPECT_EQ(Drawn(chart, "TextOut "), c.Labels) << c.P;
  }
}

TEST_F(Vis2DChart, BarGroupsInSvg) {
  TBarChart& chart = Chart<TBarChart>({{u"A", 3}, {u"B", -2.5}});
  chart.SetTitle(u"Sales");
  chart.SetValueLabelVisible(true);
  const std::string s = Svg(chart);
  EXPECT_EQ(s.find("<g class=\"category-chart bar-chart\">\r\n<title>Sales</title>\r\n<g class=\"bar\">"),
            s.find("<g class=\"category-chart")) << s;
  EXPECT_EQ(Count(s, "<g class=\"bar\">"), 2u);
  EXPECT_NE(s.find("<rect x=\"235\" y=\"150\" width=\"20\" height=\"37.5\" fill=\"#000080\""), std::string::npos) << s;
  // Labels without a font of their own name the control's; hanging below their anchor, the baseline 12 lower.
  EXPECT_NE(s.find("<text x=\"220\" y=\"170\" font-family=\"Sans Serif\" font-size=\"9pt\" fill=\"#000000\" "
                   "class=\"category-label\" text-anchor=\"middle\">A</text>"),
            std::string::npos)
      << s;
  EXPECT_NE(s.find("<text x=\"245\" y=\"207.5\" font-family=\"Sans Serif\" font-size=\"9pt\" fill=\"#000000\" "
                   "class=\"value-label\" text-anchor=\"middle\">" + M + "2.50</text>"),
            std::string::npos)
      << s;
  EXPECT_NE(s.find("<text x=\"245\" y=\"142\" font-family=\"Sans Serif\""), std::string::npos) << s;
  EXPECT_EQ(s.find("dominant-baseline"), std::string::npos) << s;
}

TEST_F(Vis2DChart, PieColoursAnglesAndShares) {
  TPieChart& pie = Chart<TPieChart>({});
  EXPECT_EQ(pie.Name(), u"Pie chart");
  const char* hues[] = {"#A2E0C1", "#A2E0E0", "#A2C1E0"};  // 150, 180 and 210 degrees
  for (int i = 0; i < 13; ++i) pie.AddSlice(u"", 1);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(Utf16ToUtf8(ColorToHex(pie.Slices().Item(i).Style().Color())), hues[i]);
  EXPECT_EQ(pie.Slices().Item(12).Style().Color(), pie.Slices().Item(0).Style().Color());  // wraps after twelve
  EXPECT_NE(pie.Slices().Item(11).Style().Color(), pie.Slices().Item(0).Style().Color());
  pie.Clear();

  // A negative value takes no room: the third slice starts where the first ends.
  pie.AddSlice(u"a", 1);
  pie.AddSlice(u"b", -1);
  pie.AddSlice(u"c", 1);
  EXPECT_EQ(pie.Shares(), (std::vector<double>{0.5, 0, 0.5}));
  EXPECT_EQ(pie.Slices().RelativeValues(), (std::vector<double>{1, -1, 1}));
  pie.SetLabelVisible(false);
  pie.SetValueLabelVisible(false);
  const std::vector<std::string> slices = Drawn(pie, "FillPath");
  ASSERT_EQ(slices.size(), 2u);
  EXPECT_EQ(slices[0].substr(0, slices[0].find("] ")),
            "FillPath [filled M200,150 L220,150 A20,15 0 large ccw 180,150 Z");
  EXPECT_EQ(slices[1].substr(0, slices[1].find("] ")),
            "FillPath [filled M200,150 L180,150 A20,15 0 large ccw 220,150 Z");
  // StartAngle 0.25: the first slice begins at the top.
  pie.SetStartAngle(0.25);
  EXPECT_EQ(Drawn(pie, "FillPath")[0].substr(0, 34), "FillPath [filled M200,150 L200,135");
  EXPECT_NE(Svg(pie).find("<path d=\"M200,150 L200,135 A20,15 0 1,0 "), std::string::npos) << Svg(pie);
  // One positive slice is a whole turn: two half arcs, on the canvas and in SVG.
  pie.SetStartAngle(0);
  pie.Slices().Item(2).SetValue(0);
  const std::vector<std::string> whole = Drawn(pie, "DrawPath");
  ASSERT_EQ(whole.size(), 1u);
  EXPECT_EQ(whole[0].substr(0, whole[0].find("] ")),
            "DrawPath [filled M200,150 L220,150 A20,15 0 small ccw 180,150 A20,15 0 small ccw 220,150 Z");
  EXPECT_NE(Svg(pie).find("d=\"M200,150 L220,150 A20,15 0 1,0 180,150 A20,15 0 1,0 220,150 Z\""), std::string::npos)
      << Svg(pie);
  // All shares 0: nothing.
  pie.Slices().Item(0).SetValue(0);
  EXPECT_TRUE(Drawn(pie).empty());
  EXPECT_EQ(Svg(pie).find("slice"), std::string::npos);
}

TEST_F(Vis2DChart, PieLabelsDisplacementAndSettings) {
  TPieChart& pie = Chart<TPieChart>({{u"A", 1}, {u"B", 1}});
  // Label at 80 % of the radius along the mid-angle, centred; value label 10 beyond the rim, pushed out by half its size.
  EXPECT_EQ(Drawn(pie, "TextOut "), (std::vector<std::string>{"TextOut 196,130 \"A\"", "TextOut 196,109 \"1\"",
                                                              "TextOut 196,154 \"B\"", "TextOut 196,175 \"1\""}));
  // A label wider than the disc (48 > 40) leaves out both texts of its slice on the canvas only.
  pie.Slices().Item(0).SetLabel(u"ABCDEF");
  EXPECT_EQ(Drawn(pie, "TextOut ").size(), 2u);
  const std::string svg = Svg(pie);
  EXPECT_NE(svg.find(">ABCDEF</text>"), std::string::npos);
  EXPECT_EQ(Count(svg, "class=\"value-label\""), 2u);
  // A displaced slice moves with its labels by half the radius along its mid-angle 0; the transform is reset after
  // the slice and after its labels.
  pie.SetStartAngle(-0.25);
  pie.Slices().Item(0).Configure(Settings().Add(u"displacement", NewRealNumber(0.5L)));
  std::string calls;
  for (const std::string& c : Drawn(pie)) calls += c + "\n";
  EXPECT_EQ(Count(calls, "Transform 1 0 0 1 10 "), 2u) << calls;
  EXPECT_EQ(Count(calls, "Transform identity\n"), 2u) << calls;
  EXPECT_EQ(Count(Svg(pie), "transform=\"translate(10)\""), 2u) << Svg(pie);
  pie.Configure(Settings()
                    .Add(u"startangle", NewRealNumber(0.5L))
                    .Add(u"x", NewInteger(3))
                    .Add(u"y", NewInteger(2))
                    .Add(u"radius", NewInteger(2)));
  EXPECT_EQ(pie.StartAngle(), 0.5);
  EXPECT_EQ(pie.Origin(), TPointD(3, 2));
  EXPECT_EQ(pie.Radius(), 2);
  pie.Configure(Settings().Add(u"position", NewRealVector(TRealVector({1, 2, 3}))));
  EXPECT_EQ(pie.Origin(), TPointD(3, 2));
  pie.Configure(Settings().Add(u"position", NewRealVector(TRealVector({-1, 4}))));
  EXPECT_EQ(pie.Origin(), TPointD(-1, 4));
  // The slices centre on the origin: (−1, 4) is the canvas point (180, 90).
  EXPECT_EQ(Drawn(pie, "FillPath")[0].substr(0, 24), "FillPath [filled M180,90");
}

}  // namespace
