// The grid-line families: defaults, settings, density caps, line and arc limits, ellipses, assignment, SVG.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

#include "GridLines.h"
#include "QBColorValues.h"
#include "View2D.h"
#include "Vis2DTestSupport.h"

namespace {

constexpr double Pi = std::numbers::pi;

class Vis2DGrid : public ::testing::Test {
 protected:
  // 400×300 DIPs; the default view (−10, 10)².
  THeadlessDiagramHost Host{400, 300};
  TGridLineFamilies& Grids() { return Host.GridLines(); }
  std::vector<std::string> Drawn() {
    TRecordingCanvas2D& c = Host.RecordingCanvas();
    c.Calls.clear();
    Grids().Draw();
    std::vector<std::string> r;
    for (const String& s : c.Calls) r.push_back(Utf16ToUtf8(s));
    return r;
  }
  void Configure(TDrawable& AObject, const String& AKey, TQBObjectPtr AValue) {
    AObject.Configure(Settings().Add(AKey, std::move(AValue)));
  }
};

TEST_F(Vis2DGrid, NewDiagramShowsNoneAndThePrimaryHorizontalFamilyDrawsEveryFive) {
  EXPECT_TRUE(Drawn().empty());
  Configure(Grids().HorizontalPrimary(), u"visible", NewBoolean(true));
  EXPECT_EQ(Drawn(), (std::vector<std::string>{
                         "Line 0,300 400,300 pen #000000 1", "Line 0,225 400,225 pen #000000 1",
                         "Line 0,150 400,150 pen #000000 1", "Line 0,75 400,75 pen #000000 1",
                         "Line 0,0 400,0 pen #000000 1"}));
}

TEST_F(Vis2DGrid, NamesDistancesReferencesAndDrawingOrder) {
  const std::vector<std::pair<TGridLineFamily*, std::pair<const char16_t*, double>>> families = {
      {&Grids().HorizontalPrimary(), {u"Primary horisontal", 5}},
      {&Grids().HorizontalSecondary(), {u"Secondary horisontal", 1}},
      {&Grids().VerticalPrimary(), {u"Primary vertical", 5}},
      {&Grids().VerticalSecondary(), {u"Secondary vertical", 1}},
      {&Grids().RadialPrimary(), {u"Primary radial", Pi / 4}},
      {&Grids().RadialSecondary(), {u"Secondary radial", Pi / 8}},
      {&Grids().Circular(), {u"Primary circular", 10}}};
  for (const auto& [f, expected] : families) {
    EXPECT_EQ(f->Name(), expected.first);
    EXPECT_EQ(f->Distance(), expected.second);
    EXPECT_FALSE(f->Visible());
    EXPECT_EQ(f->OptionsFormClass(), u"TVis2D_GridSettingsFrm");
  }
  EXPECT_EQ(Grids().Name(), u"Grid lines");
  const auto ref = Grids().CreateReference();
  const char16_t* names[] = {u"horizontal", u"horizontal2", u"vertical", u"vertical2",
                             u"radial",     u"radial2",     u"circular"};
  ASSERT_EQ(ref->Subrefs().size(), 7u);
  for (size_t i = 0; i < 7; ++i) EXPECT_EQ(ref->Subrefs().at(names[i])->GUID(), families[i].first->GUID());
  // Circular, then secondary, then primary families: the colours show the order.
  TColor colour = 1;
  for (TGridLineFamily* f : std::initializer_list<TGridLineFamily*>{&Grids().HorizontalPrimary(), &Grids().VerticalSecondary(), &Grids().Circular()}) {
    f->SetVisible(true);
    f->SetDistance(20);
    f->SetColor(colour++);
  }
  const std::vector<std::string> calls = Drawn();
  // One each at 0: the circle of radius 0, the vertical line, the horizontal line.
  ASSERT_EQ(calls.size(), 3u);
  EXPECT_EQ(calls[0].rfind("Ellipse 200,150 0,0 pen #030000", 0), 0u) << calls[0];
  EXPECT_EQ(calls[1], "Line 200,0 200,300 pen #020000 1");
  EXPECT_EQ(calls[2], "Line 0,150 400,150 pen #010000 1");
}

TEST_F(Vis2DGrid, SettersAndConfigureFireOnceForAChange) {
  int changes = 0;
  Grids().OnChange = [&](void*) { ++changes; };
  TGridLineFamily& f = Grids().VerticalSecondary();
  f.SetWidth(3);
  f.SetWidth(3);
  f.SetAxMin(std::numeric_limits<double>::quiet_NaN());
  f.SetAxMin(std::numeric_limits<double>::quiet_NaN());  // NaN counts as a change
  EXPECT_EQ(changes, 3);
  f.Configure(Settings()
                  .Add(u"distance", NewRealNumber(2.5L))
                  .Add(u"axmin", NewInteger(-1))
                  .Add(u"axmax", NewInteger(4))
                  .Add(u"linestart", NewRealNumber(0.5L))
                  .Add(u"lineend", NewInteger(2))
                  .Add(u"visible", NewBoolean(true))
                  .Add(u"width", NewInteger(2))
                  .Add(u"color", std::make_unique<TQuorbexColor>(TColor{0x0000FF}, 1.0)));
  EXPECT_EQ(changes, 11);
  EXPECT_EQ(f.Distance(), 2.5);
  EXPECT_EQ(f.AxMin(), -1);
  EXPECT_EQ(f.AxMax(), 4);
  EXPECT_EQ(f.LineBegin(), 0.5);
  EXPECT_EQ(f.LineEnd(), 2);
  EXPECT_TRUE(f.Visible());
  EXPECT_EQ(f.Width(), 2);
  EXPECT_EQ(f.Color(), 0x0000FFu);
}

TEST_F(Vis2DGrid, TooDenseFamiliesAndBadDistancesDrawNothing) {
  Host.View().Set(-15, 15, -15, 15, false);
  TGridLineFamily& h = Grids().HorizontalSecondary();
  TGridLineFamily& c = Grids().Circular();
  h.SetVisible(true);
  c.SetVisible(true);
  h.SetDistance(0.1);  // 300 lines ≥ 200
  c.SetDistance(0.01);  // MinDist 0, MaxDist 21.2: 2121 circles ≥ 1000
  EXPECT_TRUE(Drawn().empty());
  for (double d : {0.0, -1.0, std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()}) {
    h.SetDistance(d);
    c.SetDistance(d);
    EXPECT_TRUE(Drawn().empty()) << d;
  }
  h.SetDistance(0.16);  // from −14.88 in 187 steps up to 14.88
  EXPECT_EQ(Drawn().size(), 187u);
}

TEST_F(Vis2DGrid, ANonFiniteViewBoundDrawsAndExportsNothing) {
  Grids().HorizontalPrimary().SetVisible(true);
  Grids().Circular().SetVisible(true);
  for (double bad : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()}) {
    Host.View().SetYMin(-10);
    Host.View().SetXMin(-10);
    Host.View().SetYMin(bad);
    Host.View().SetXMin(-bad);
    EXPECT_TRUE(Drawn().empty()) << bad;
    TSVGBuilder b;
    Grids().ExportSVG(b);
    EXPECT_EQ(Utf16ToUtf8(b.AsXML()).find("<g"), std::string::npos) << bad;
  }
}

TEST_F(Vis2DGrid, LineLimitsAndRadialLimits) {
  TGridLineFamily& v = Grids().VerticalPrimary();
  Configure(v, u"visible", NewBoolean(true));
  Configure(v, u"lineend", NewInteger(2));
  // Segments from y = 0 (150) to y = 2 (120) at x = −10, −5, 0, 5, 10.
  EXPECT_EQ(Drawn(), (std::vector<std::string>{
                         "Line 0,150 0,120 pen #000000 1", "Line 100,150 100,120 pen #000000 1",
                         "Line 200,150 200,120 pen #000000 1", "Line 300,150 300,120 pen #000000 1",
                         "Line 400,150 400,120 pen #000000 1"}));
  v.SetVisible(false);
  TGridLineFamily& r = Grids().RadialPrimary();
  r.SetVisible(true);
  EXPECT_EQ(Drawn().size(), 9u);  // −π … π in steps of π/4
  r.SetAxMin(0);
  r.SetAxMax(Pi / 2);
  const std::vector<std::string> rays = Drawn();
  ASSERT_EQ(rays.size(), 3u);
  // From the origin to MaxDist = 10√2 along 0, π/4 and π/2; rounded to whole DIPs.
  EXPECT_EQ(rays[0], "Line 200,150 483,150 pen #000000 1");
  EXPECT_EQ(rays[1], "Line 200,150 400,0 pen #000000 1");
  EXPECT_EQ(rays[2], "Line 200,150 200,-62 pen #000000 1");
}

TEST_F(Vis2DGrid, CircularArcsAndEllipses) {
  TGridLineFamily& c = Grids().Circular();
  Configure(c, u"visible", NewBoolean(true));
  Configure(c, u"distance", NewInteger(5));
  // A view stretched in x: 40 units over 400 DIPs, 20 over 300.
  Host.View().Set(-20, 20, -10, 10, false);
  const std::vector<std::string> full = Drawn();
  ASSERT_EQ(full.size(), 5u);  // radii 0, 5, 10, 15, 20 up to MaxDist 22.4
  EXPECT_EQ(full[1], "Ellipse 200,150 50,75 pen #000000 1 brush clear");
  c.SetLineBegin(0);
  c.SetLineEnd(Pi / 2);
  const std::vector<std::string> arcs = Drawn();
  ASSERT_EQ(arcs.size(), 5u);
  EXPECT_EQ(arcs[1], "DrawPath [hollow M250,150 A50,75 0 small ccw 200,75] pen #000000 1");
  c.SetLineBegin(Pi / 2);
  c.SetLineEnd(0);
  EXPECT_TRUE(Drawn().empty());
  c.SetLineBegin(-Pi / 2);
  c.SetLineEnd(Pi);
  EXPECT_NE(Drawn()[1].find(" large ccw "), std::string::npos);
}

TEST_F(Vis2DGrid, OneFamilyAssignedToTheCollection) {
  TVerticalGridLineFamily source(&Host, &Host.View());
  source.SetDistance(2);
  source.SetVisible(true);
  source.SetWidth(3);
  source.SetColor(0x00FF00);
  source.SetAxMin(-4);
  source.SetAxMax(4);
  source.SetLineEnd(1);
  source.SetPenStyle(TPenStyle::psDot);
  int changes = 0;
  Grids().OnChange = [&](void*) { ++changes; };
  Grids().Assign(&source);
  EXPECT_EQ(changes, 7);
  for (TGridLineFamily* f : {static_cast<TGridLineFamily*>(&Grids().HorizontalPrimary()),
                             static_cast<TGridLineFamily*>(&Grids().RadialSecondary()),
                             static_cast<TGridLineFamily*>(&Grids().Circular())}) {
    EXPECT_EQ(f->Distance(), 2);
    EXPECT_TRUE(f->Visible());
    EXPECT_EQ(f->Width(), 3);
    EXPECT_EQ(f->Color(), 0x00FF00u);
    EXPECT_EQ(f->AxMin(), -4);
    EXPECT_EQ(f->AxMax(), 4);
    EXPECT_EQ(f->PenStyle(), TPenStyle::psDot);
    EXPECT_EQ(f->LineEnd(), 0);  // line limits stay
    EXPECT_EQ(f->Name() == u"Primary vertical", false);
  }
  TGridLineFamilies other(&Host, &Host.View());
  other.Assign(&Grids());
  EXPECT_EQ(other.Circular().Distance(), 2);
  EXPECT_EQ(other.Circular().Name(), u"Primary circular");
}

TEST_F(Vis2DGrid, SvgGroupsOfLinesAndCircles) {
  Grids().HorizontalPrimary().SetVisible(true);
  Grids().Circular().SetVisible(true);
  Grids().Circular().SetLineEnd(Pi / 2);
  const std::string s = Utf16ToUtf8(Host.AsSVG());
  const size_t circles = s.find("<g class=\"grid Primary-circular\" stroke=\"#000000\" stroke-width=\"1px\" fill=\"none\">");
  const size_t lines = s.find("<g class=\"grid Primary-horisontal\" stroke=\"#000000\" stroke-width=\"1px\">");
  ASSERT_NE(circles, std::string::npos) << s;
  ASSERT_NE(lines, std::string::npos) << s;
  EXPECT_LT(circles, lines);
  EXPECT_NE(s.find("<path d=\"M400,150 A200,150 0 0,0 200,0\" />"), std::string::npos) << s;
  EXPECT_NE(s.find("<line x1=\"0\" y1=\"75\" x2=\"400\" y2=\"75\" />"), std::string::npos) << s;
}

}  // namespace
