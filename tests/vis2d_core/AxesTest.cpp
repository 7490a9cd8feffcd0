// The axes: distances, the room of the labels, label texts, ticks, limits, captions, visibility, settings,
// assignment, references and SVG.
#include <gtest/gtest.h>

#include <limits>

#include "Axes.h"
#include "QBColorValues.h"
#include "View2D.h"
#include "Vis2DTestSupport.h"

namespace {

class Vis2DAxes : public ::testing::Test {
 protected:
  // 800×600 DIPs; the default view (−10, 10)²; text 8 DIPs a character, 16 a line.
  THeadlessDiagramHost Host{800, 600};
  THorizontalAxis& X() { return Host.Axes().X(); }
  TVerticalAxis& Y() { return Host.Axes().Y(); }
  std::vector<std::string> Drawn(TDrawable& AObject) { return DrawnCalls(Host, AObject); }
  // The calls that start with a prefix.
  std::vector<std::string> Drawn(TDrawable& AObject, const std::string& APrefix) {
    std::vector<std::string> r;
    for (const std::string& s : Drawn(AObject))
      if (s.rfind(APrefix, 0) == 0) r.push_back(s);
    return r;
  }
  // The label texts in drawing order.
  std::vector<std::string> Labels(TDrawable& AObject) {
    std::vector<std::string> r;
    for (const std::string& s : Drawn(AObject, "TextOut ")) {
      const size_t from = s.find('"') + 1;
      r.push_back(s.substr(from, s.find('"', from) - from));
    }
    return r;
  }
  std::string Svg() { return Utf16ToUtf8(Host.AsSVG()); }
};

const std::string M = "\u2212";

TEST_F(Vis2DAxes, DefaultViewLabelsEveryTwoWithoutTheOrigin) {
  const std::vector<std::string> calls = Drawn(X());
  ASSERT_FALSE(calls.empty());
  EXPECT_EQ(calls[0], "Line 0,300 800,300 pen #000000 2");
  // Ticks every 1, 4 DIPs on each side.
  const std::vector<std::string> ticks = Drawn(X(), "Line ");
  ASSERT_EQ(ticks.size(), 22u);
  EXPECT_EQ(ticks[1], "Line 0,304 0,296 pen #000000 2");
  EXPECT_EQ(ticks[21], "Line 800,304 800,296 pen #000000 2");
  const std::vector<std::string> labels = Drawn(X(), "TextOut ");
  ASSERT_EQ(labels.size(), 10u);
  // Centred under the tick, 6 below the axis; negative ones shifted left by half the minus sign (4). The one at the
  // left edge is moved inside whole, not cut to "0".
  EXPECT_EQ(labels[0].substr(0, labels[0].find(" font")), "TextOut 0,306 \"" + M + "10\"");
  EXPECT_EQ(labels[4].substr(0, labels[4].find(" font")), "TextOut 308,306 \"" + M + "2\"");
  EXPECT_EQ(labels[5].substr(0, labels[5].find(" font")), "TextOut 476,306 \"2\"");
  EXPECT_NE(labels[5].find("font Sans Serif 9 #000000 brush clear"), std::string::npos) << labels[5];
  EXPECT_EQ(Labels(X()), (std::vector<std::string>{M + "10", M + "8", M + "6", M + "4", M + "2", "2", "4", "6", "8",
                                                   "10"}));
  // The y labels stand right-aligned 6 left of the axis, vertically centred, not shifted; those at the top and
  // bottom edges are moved inside, not cut in half.
  const std::vector<std::string> ylabels = Drawn(Y(), "TextOut ");
  ASSERT_EQ(ylabels.size(), 10u);
  EXPECT_EQ(ylabels[0].substr(0, ylabels[0].find(" font")), "TextOut 370,584 \"" + M + "10\"");
  EXPECT_EQ(ylabels[9].substr(0, ylabels[9].find(" font")), "TextOut 378,0 \"10\"");
}

TEST_F(Vis2DAxes, DistancesDecimalsAndTheExponentForm) {
  struct TCase {
    double From, To;
    int32_t Width;
    std::vector<std::string> Labels;
  };
  const std::vector<TCase> cases = {
      // d = 0.1, 30 of them: labels every 0.2 with one decimal, up to the end within rounding.
      {0, 3, 800, {"0.2", "0.4", "0.6", "0.8", "1.0", "1.2", "1.4", "1.6", "1.8", "2.0", "2.2", "2.4", "2.6", "2.8",
                   "3.0"}},
      // Above 10^7: the exponent form with two significant digits.
      {0, 1e9, 800, {"1.0E+8", "2.0E+8", "3.0E+8", "4.0E+8", "5.0E+8", "6.0E+8", "7.0E+8", "8.0E+8", "9.0E+8",
                     "1.0E+9"}},
      // Below 10^-4 as well; span/d < 5 halves the distance.
      {0, 4e-5, 800, {"5.0E" + M + "6", "1.0E" + M + "5", "1.5E" + M + "5", "2.0E" + M + "5", "2.5E" + M + "5",
                      "3.0E" + M + "5", "3.5E" + M + "5", "4.0E" + M + "5"}},
      // Too little room for labels of 48 DIPs: the distance grows to 2, 5 or 10.
      {-5, 5, 400, {M + "4", M + "2", "2", "4"}},
      {-10, 10, 400, {M + "10", M + "5", "5", "10"}},
      {-10, 10, 200, {M + "10", "10"}},
      // Halved distances get the decimals they need, so that no two labels read the same.
      {0.05, 0.45, 800, {"0.05", "0.10", "0.15", "0.20", "0.25", "0.30", "0.35", "0.40", "0.45"}},
      {0, 4, 800, {"0.5", "1.0", "1.5", "2.0", "2.5", "3.0", "3.5", "4.0"}},
      // The first step may lie below lo (truncation toward zero); its label, outside the control, is left out.
      {1.5, 9.5, 800, {"2", "3", "4", "5", "6", "7", "8", "9"}},
  };
  for (const TCase& c : cases) {
    Host.SetSize(c.Width, 600);
    Host.View().SetX(c.From, c.To);
    EXPECT_EQ(Labels(X()), c.Labels) << c.From << " " << c.To << " " << c.Width;
  }
}

TEST_F(Vis2DAxes, ManualDistancesAndTheirCaps) {
  X().Configure(Settings().Add(u"automatic", NewBoolean(false)).Add(u"tickdistance", NewRealNumber(0.5L)).Add(
      u"numberdistance", NewInteger(5)));
  EXPECT_EQ(Drawn(X(), "Line ").size(), 1u + 41u);
  EXPECT_EQ(Labels(X()), (std::vector<std::string>{M + "10", M + "5", "5", "10"}));
  // Manual distances skip the room test.
  Host.SetSize(100, 600);
  EXPECT_EQ(Labels(X()).size(), 4u);
  Host.SetSize(800, 600);
  // 1000 or more intervals, or a distance that is not positive, leave out that layer only.
  X().SetTickDistance(0.02);
  X().SetNumberDistance(0);
  EXPECT_EQ(Drawn(X()).size(), 1u);
  X().SetTickDistance(std::numeric_limits<double>::quiet_NaN());
  X().SetNumberDistance(-1);
  EXPECT_EQ(Drawn(X()).size(), 1u);
  X().SetTickDistance(0.0201);  // 995 intervals
  EXPECT_EQ(Drawn(X(), "Line ").size(), 1u + 995u);
}

TEST_F(Vis2DAxes, TickSidesLimitsAndTheNumberFormat) {
  X().SetTickSide(TTickSide::tsNegative);
  EXPECT_EQ(Drawn(X(), "Line ")[1], "Line 0,304 0,300 pen #000000 2");
  X().SetTickSide(TTickSide::tsPositive);
  EXPECT_EQ(Drawn(X(), "Line ")[1], "Line 0,300 0,296 pen #000000 2");
  Y().SetTickSide(TTickSide::tsNegative);
  EXPECT_EQ(Drawn(Y(), "Line ")[1], "Line 396,600 400,600 pen #000000 2");
  // AxMax 5 with AxMin 0 limits the drawn part to [0, 5].
  X().Configure(Settings().Add(u"axmax", NewInteger(5)));
  const std::vector<std::string> lines = Drawn(X(), "Line ");
  EXPECT_EQ(lines[0], "Line 400,300 600,300 pen #000000 2");
  EXPECT_EQ(lines.size(), 1u + 6u);
  EXPECT_EQ(Labels(X()), (std::vector<std::string>{"2", "4"}));
  X().SetAxMax(0);
  X().Configure(Settings().Add(u"numberformat", NewString(u"0.00")));
  EXPECT_EQ(Labels(X())[4], M + "2.00");
  X().SetNumberFormat(u"#");
  EXPECT_EQ(Labels(X())[4], M + "2");
}

TEST_F(Vis2DAxes, CaptionsStandAtTheOtherZero) {
  X().SetText(u"time");
  Y().SetText(u"y");
  Y().SetPosition(5);
  // Below the labels (16 high) and the offset 10, centred on the view's middle.
  EXPECT_EQ(Drawn(X()).back().substr(0, 27), "TextOut 384,326 \"time\" font");
  // Left of the widest label (24) and the offset, at x = 0 although the axis runs at x = 5.
  const std::vector<std::string> y = Drawn(Y());
  EXPECT_EQ(y[0], "Line 600,600 600,0 pen #000000 2");
  EXPECT_EQ(y.back().substr(0, 24), "TextOut 358,292 \"y\" font");
  Y().SetRotateAxisText(true);
  const std::vector<std::string> rotated = Drawn(Y());
  ASSERT_GE(rotated.size(), 3u);
  EXPECT_EQ(rotated[rotated.size() - 3], "Transform 6.123234e-17 -1 1 6.123234e-17 66 666");
  EXPECT_EQ(rotated[rotated.size() - 2].substr(0, 24), "TextOut 362,284 \"y\" font");
  EXPECT_EQ(rotated.back(), "Transform identity");
  // A limited axis centres its caption on the limits.
  X().SetAxMin(2);
  X().SetAxMax(6);
  EXPECT_EQ(Drawn(X()).back().substr(0, 27), "TextOut 544,326 \"time\" font");
}

TEST_F(Vis2DAxes, HiddenAxesAndUnusableViews) {
  X().SetText(u"x");
  X().Configure(Settings().Add(u"visible", NewBoolean(false)));
  EXPECT_TRUE(Drawn(X()).empty());
  const std::vector<std::string> both = Drawn(Host.Axes());
  ASSERT_FALSE(both.empty());
  EXPECT_EQ(both[0], "Line 400,600 400,0 pen #000000 2");  // only the y axis
  const std::string svg = Svg();
  EXPECT_EQ(svg.find("class=\"axis X-axis\""), std::string::npos);
  EXPECT_NE(svg.find("<g class=\"axis Y-axis\">"), std::string::npos) << svg;
  X().SetVisible(true);
  // A bound of NaN or ∞ (the kernel's "xmin" is unchecked) and an empty canvas draw and export nothing.
  for (double bad : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()}) {
    Host.View().SetXMin(-10);
    Host.View().SetXMin(-bad);
    EXPECT_TRUE(Drawn(Host.Axes()).empty()) << bad;
    EXPECT_EQ(Svg().find("class=\"axis"), std::string::npos) << bad;
  }
  Host.View().SetXMin(-10);
  Host.View().SetX(1, 1);
  EXPECT_TRUE(Drawn(X()).empty());
  Host.View().SetX(-10, 10);
  Host.SetSize(0, 600);
  EXPECT_TRUE(Drawn(Host.Axes()).empty());
}

TEST_F(Vis2DAxes, SettersConfigureAndAssignment) {
  int changes = 0;
  Host.Axes().OnChange = [&](void*) { ++changes; };
  X().SetWidth(3);
  X().SetWidth(3);
  X().SetPosition(std::numeric_limits<double>::quiet_NaN());
  X().SetPosition(std::numeric_limits<double>::quiet_NaN());  // NaN counts as a change
  X().NumberFont().SetSize(12);
  X().SetText(u"a");
  X().SetText(u"a");
  EXPECT_EQ(changes, 5);
  Y().Configure(Settings()
                    .Add(u"automatic", NewBoolean(false))
                    .Add(u"color", std::make_unique<TQuorbexColor>(TColor{0x0000FF}, 1.0))
                    .Add(u"axmin", NewInteger(-1))
                    .Add(u"axmax", NewInteger(4))
                    .Add(u"numberdistance", NewInteger(2))
                    .Add(u"numberformat", NewString(u"0.0"))
                    .Add(u"numberunitsymbol", NewString(u"m"))
                    .Add(u"numberunitvalue", NewRealNumber(0.5L))
                    .Add(u"numbersvisible", NewBoolean(false))
                    .Add(u"position", NewInteger(3))
                    .Add(u"width", NewInteger(5))
                    .Add(u"textoffset", NewInteger(7))
                    .Add(u"tickdistance", NewRealNumber(0.5L))
                    .Add(u"ticklength", NewInteger(6))
                    .Add(u"tickwidth", NewInteger(1))
                    .Add(u"tickcolor", std::make_unique<TQuorbexColor>(TColor{0x00FF00}, 1.0))
                    .Add(u"ticksvisible", NewBoolean(false))
                    .Add(u"rotatetext", NewBoolean(true))
                    .Add(u"visible", NewBoolean(false))
                    .Add(u"title", NewString(u"vertical")));
  EXPECT_EQ(changes, 5 + 19);
  EXPECT_FALSE(Y().Automatic());
  EXPECT_EQ(Y().Color(), 0x0000FFu);
  EXPECT_EQ(Y().AxMin(), -1);
  EXPECT_EQ(Y().AxMax(), 4);
  EXPECT_EQ(Y().NumberDistance(), 2);
  EXPECT_EQ(Y().NumberFormat(), u"0.0");
  EXPECT_EQ(Y().NumberUnitSymbol(), u"m");
  EXPECT_EQ(Y().NumberUnitValue(), 0.5);
  EXPECT_FALSE(Y().NumbersVisible());
  EXPECT_EQ(Y().Position(), 3);
  EXPECT_EQ(Y().Width(), 5);
  EXPECT_EQ(Y().TextOffset(), 7);
  EXPECT_EQ(Y().TickDistance(), 0.5);
  EXPECT_EQ(Y().TickLength(), 6);
  EXPECT_EQ(Y().TickWidth(), 1);
  EXPECT_EQ(Y().TickColor(), 0x00FF00u);
  EXPECT_FALSE(Y().TicksVisible());
  EXPECT_TRUE(Y().RotateAxisText());
  EXPECT_FALSE(Y().Visible());
  EXPECT_EQ(Y().Title(), u"vertical");
  EXPECT_THROW(X().Configure(Settings().Add(u"width", NewRealNumber(2.5L))), EQuorbexObjectException);

  // An axis assigned to the pair: both take everything but position, caption, its offset and font, and rotation.
  Y().SetText(u"caption");
  Y().SetTickSide(TTickSide::tsPositive);
  Y().NumberFont().SetName(u"Serif");
  changes = 0;
  Host.Axes().Assign(&Y());
  EXPECT_EQ(changes, 2);  // once per axis, the font included
  EXPECT_FALSE(X().Automatic());
  EXPECT_EQ(X().Color(), 0x0000FFu);
  EXPECT_EQ(X().AxMax(), 4);
  EXPECT_EQ(X().TickSide(), TTickSide::tsPositive);
  EXPECT_EQ(X().NumberUnitSymbol(), u"m");
  EXPECT_EQ(X().NumberFont().Name(), u"Serif");
  EXPECT_FALSE(X().Visible());
  EXPECT_TRUE(std::isnan(X().Position()));
  EXPECT_EQ(X().Text(), u"a");
  EXPECT_EQ(X().TextOffset(), 10);
  TAxes other(&Host, &Host.View());
  other.Y().SetRotateAxisText(false);
  other.Assign(&Host.Axes());
  EXPECT_EQ(other.X().TickLength(), 6);
  EXPECT_EQ(other.Y().Position(), 0);
  EXPECT_FALSE(other.Y().RotateAxisText());
  EXPECT_THROW(X().Assign(&Host.View()), Exception);
}

TEST_F(Vis2DAxes, NamesDefaultsAndReferences) {
  EXPECT_EQ(Host.Axes().Name(), u"Axes");
  EXPECT_EQ(X().Name(), u"X axis");
  EXPECT_EQ(Y().Name(), u"Y axis");
  EXPECT_EQ(THorizontalAxis(&Host, &Host.View()).Name(), u"Axis");
  EXPECT_EQ(X().OptionsFormClass(), u"TVis2D_AxisSettingsFrm");
  EXPECT_EQ(Host.Axes().OptionsFormClass(), u"TVis2D_AxesSettingsFrm");
  EXPECT_FALSE(X().VertFlag());
  EXPECT_TRUE(Y().VertFlag());
  const auto ref = Host.Axes().CreateReference();
  ASSERT_EQ(ref->Subrefs().size(), 2u);
  EXPECT_EQ(ref->Subrefs().at(u"x")->GUID(), X().GUID());
  EXPECT_EQ(ref->Subrefs().at(u"y")->GUID(), Y().GUID());
}

TEST_F(Vis2DAxes, SvgGroupsLabelsAndCaptions) {
  X().SetText(u"x");
  Y().SetText(u"y");
  const std::string s = Svg();
  const size_t x = s.find("<g class=\"axis X-axis\">");
  const size_t y = s.find("<g class=\"axis Y-axis\">");
  ASSERT_NE(x, std::string::npos) << s;
  ASSERT_LT(x, y);
  EXPECT_NE(s.find("<line x1=\"0\" y1=\"300\" x2=\"800\" y2=\"300\" stroke=\"#000000\" stroke-width=\"2px\" />", x),
            std::string::npos);
  EXPECT_NE(s.find("<g class=\"ticks\" stroke=\"#000000\" stroke-width=\"2px\">\r\n<line x1=\"0\" y1=\"304\" x2=\"0\" "
                   "y2=\"296\" />",
                   x),
            std::string::npos)
      << s;
  const size_t labels = s.find("<g class=\"axis-labels\"", x);
  ASSERT_LT(labels, y);
  const std::string group = s.substr(labels, s.find('>', labels) - labels);
  EXPECT_NE(group.find("text-anchor=\"middle\""), std::string::npos) << group;
  // Each text carries its baseline (12 below the top of a 16 high line here): viewers disagree on
  // dominant-baseline. The label at the edge is moved inside whole.
  EXPECT_EQ(s.find("dominant-baseline"), std::string::npos) << s;
  EXPECT_NE(group.find("font-family=\"Sans Serif\" font-size=\"9pt\""), std::string::npos) << group;
  EXPECT_NE(s.find("<text x=\"12\" y=\"318\" class=\"neg\">" + M + "10</text>", labels), std::string::npos) << s;
  EXPECT_NE(s.find("<text x=\"480\" y=\"318\">2</text>", labels), std::string::npos) << s;
  EXPECT_NE(s.find("<text x=\"400\" y=\"338\" class=\"axis-text\" text-anchor=\"middle\" font-family",
                   x),
            std::string::npos)
      << s;
  // The y labels centred on their ticks (the baseline 4 below), the top one moved inside.
  EXPECT_NE(s.find("text-anchor=\"end\">", y), std::string::npos);
  EXPECT_NE(s.find("<text x=\"394\" y=\"12\">10</text>", y), std::string::npos) << s;
  EXPECT_NE(s.find("<text x=\"394\" y=\"244\">2</text>", y), std::string::npos) << s;
  EXPECT_NE(s.find("<text x=\"366\" y=\"304\" class=\"axis-text\"", y), std::string::npos) << s;
  Y().SetRotateAxisText(true);
  EXPECT_NE(Svg().find("text-anchor=\"middle\" transform=\"rotate(-90 366,300)\""), std::string::npos) << Svg();
}

}  // namespace
