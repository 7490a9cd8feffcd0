// The diagram view: validated setting, distances, normalisation, animations, configuration.
#include <gtest/gtest.h>

#include <array>

#include "QBArray.h"
#include "QBReferenceValues.h"
#include "QBTestSupport.h"
#include "QBVectorValues.h"
#include "View2D.h"
#include "Vis2DTestSupport.h"

namespace {

// Fixture with a fresh 400×200 canvas for each test, whose view starts at (−10, 10)². Fires counts
// the view's change events, so a test can tell a refused or repeated setting from a stored one.
struct Vis2DModelView : ::testing::Test {
  THeadlessDiagramHost Host{400, 200};
  TView2D& View = Host.View();
  int Fires = 0;
  void SetUp() override {
    // Assigning OnChange replaces the handler already there, so it is kept and called from the new
    // one; otherwise the host would no longer hear of changes.
    TNotifyEvent inner = View.OnChange;
    View.OnChange = [this, inner](void* Sender) {
      ++Fires;
      inner(Sender);
    };
  }
  // In the argument order of View.Set, so that a case's arguments and its expected bounds line up.
  std::array<double, 4> Bounds() const { return {View.XMin(), View.XMax(), View.YMin(), View.YMax()}; }
};

TEST_F(Vis2DModelView, SetSnapsAxesIntoTheViewAndRefusesBadRanges) {
  struct TCase {
    std::array<double, 4> Args;
    bool PreferAxes;
    std::array<double, 4> Expected;
  };
  // The snapped end lies a fifteenth of the far end beyond zero: for 1 to 10 the lower end becomes
  // −10/15 = −2/3, which brings the axis just inside the view.
  const double c = -10.0 / 15;
  const TCase cases[] = {
      {{1, 10, 1, 10}, true, {c, 10, c, 10}},
      {{5, 10, -10, 10}, true, {5, 10, -10, 10}},     // 5 > 7/15·10: no snap
      {{-10, -1, -10, 10}, true, {-10, -c, -10, 10}},  // the upper end snaps to 2/3
      {{-10, -5, -10, 10}, true, {-10, -5, -10, 10}},
      {{10, 1, -10, 10}, true, {-10, 10, -10, 10}},  // reversed: nothing
      {{10, 1, -10, 10}, false, {-10, 10, -10, 10}},
      {{0, 1e-16, -10, 10}, false, {-10, 10, -10, 10}},
      {{0, 1, std::nan(""), 10}, true, {-10, 10, -10, 10}},
      {{1, 10, 1, 10}, false, {1, 10, 1, 10}},
  };
  for (const TCase& t : cases) {
    // Back to the default before each case, so a refused range shows up as −10 to 10 and not as
    // the previous case's result.
    View.Set(-10, 10, -10, 10, false);
    View.Set(t.Args[0], t.Args[1], t.Args[2], t.Args[3], t.PreferAxes);
    EXPECT_EQ(Bounds(), t.Expected) << t.Args[0] << " " << t.Args[1] << " " << t.PreferAxes;
  }
  View.Set(-10, 10, -10, 10, false);
  Fires = 0;
  View.Set(-10, 10, -10, 10, false);
  // Both ranges already contain zero, so preferring the axes alters nothing and no event fires.
  View.Set(-10, 10, -10, 10, true);
  EXPECT_EQ(Fires, 0);
  View.Set(-1, 10, -10, 10, false);
  EXPECT_EQ(Fires, 1);
}

TEST_F(Vis2DModelView, PlainSettersStoreUncheckedAndFireOnlyOnChange) {
  View.SetXMin(20);
  EXPECT_EQ(View.XMin(), 20);
  View.SetXMin(20);
  View.SetY(-10, 10);
  EXPECT_EQ(Fires, 1);
  View.Set(20, 10, -10, 10, false);  // the stored values again: nothing
  EXPECT_EQ(Fires, 1);
  // The x span is 10 − 20 = −10, so the whole move is refused: y keeps its bounds too, although
  // its own span is valid.
  View.SetCenterPoint({0, 1});
  EXPECT_EQ(Bounds(), (std::array<double, 4>{20, 10, -10, 10}));  // a Set of span -10 is refused
  EXPECT_EQ(Fires, 1);
}

TEST_F(Vis2DModelView, DistancesFromTheOrigin) {
  struct TCase {
    std::array<double, 4> B;
    double Min;
  };
  // The minimum is the distance to the nearest point of the view rectangle: 0 with the origin
  // inside, one coordinate when an axis crosses it, else a corner, as (3, 4) giving 5.
  for (const TCase& t : {TCase{{-1, 1, -1, 1}, 0}, TCase{{1, 2, -1, 1}, 1}, TCase{{3, 4, 4, 5}, 5},
                         TCase{{-2, -1, 3, 4}, std::sqrt(10.0)}, TCase{{0, 2, 1, 3}, 1}, TCase{{-1, 1, -3, -2}, 2}}) {
    View.SetX(t.B[0], t.B[1]);
    View.SetY(t.B[2], t.B[3]);
    EXPECT_DOUBLE_EQ(View.MinDistFromZero(), t.Min) << t.B[0] << " " << t.B[2];
  }
  // Still the last case's view: the farthest corners are (±1, −3), at √(1 + 9).
  EXPECT_DOUBLE_EQ(View.MaxDistFromZero(), std::sqrt(10.0));
}

TEST_F(Vis2DModelView, ScaleAndNormalize) {
  EXPECT_EQ(View.ScaleX(1), 20);
  // 400/20 = 20 DIPs a unit across and 200/20 = 10 up, negative because y grows downwards on the
  // screen.
  EXPECT_EQ(View.Scale({1, 1}), TPointD(20, -10));
  // x takes over the scale of y: 400 DIPs at 10 a unit are 40 units, spread around the old centre.
  // Normalising y afterwards finds equal scales and changes nothing.
  View.Normalize(TCartesianAxis::X);
  EXPECT_EQ(Bounds(), (std::array<double, 4>{-20, 20, -10, 10}));
  View.Normalize(TCartesianAxis::Y);
  EXPECT_EQ(Bounds(), (std::array<double, 4>{-20, 20, -10, 10}));
  View.SetX(3, 3);
  // With an empty span there is no scale to divide by, and the length comes back as it went in.
  EXPECT_EQ(View.ScaleX(2), 2);
  Host.SetSize(400, 7);
  // A proper span again, so that only the height of 7 can be what keeps Normalize from acting.
  View.SetX(-10, 10);
  Fires = 0;
  View.Normalize(TCartesianAxis::X);
  View.Normalize(TCartesianAxis::Y);
  EXPECT_EQ(Fires, 0);
}

TEST_F(Vis2DModelView, CentreAnimationEndsOnFrame14) {
  EXPECT_EQ(TView2D::FrameWeight(0), 0);
  EXPECT_DOUBLE_EQ(TView2D::FrameWeight(7), 0.5);
  EXPECT_EQ(TView2D::FrameWeight(14), 1);
  std::vector<double> centres;
  // This wraps the fixture's handler, which in turn calls the host's, so all three run on each
  // change.
  TNotifyEvent inner = View.OnChange;
  View.OnChange = [&](void* Sender) {
    centres.push_back(View.CenterPoint().X);
    inner(Sender);
  };
  Host.Advance(7);
  View.AnimateTo(TPointD(10, 0), false);
  EXPECT_TRUE(View.TranslationTimer().Enabled());
  Host.Advance(1000);
  EXPECT_FALSE(View.TranslationTimer().Enabled());
  // Ticks every 50 ms reach frames 1, 3, 4, 6, 7, 8, 10, 11, 13, 14; the tick after the end repeats 14.
  const int frames[] = {1, 3, 4, 6, 7, 8, 10, 11, 13, 14};
  // The tick that repeats frame 14 sets the same centre and so fires no event, leaving ten
  // entries.
  ASSERT_EQ(centres.size(), std::size(frames));
  // The centre goes from 0 to 10 in proportion to the frame's weight: frame 7 gives 10 · 0.5 = 5.
  for (size_t i = 0; i < centres.size(); ++i) EXPECT_NEAR(centres[i], 10 * TView2D::FrameWeight(frames[i]), 1e-12);
  EXPECT_EQ(View.CenterPoint(), TPointD(10, 0));
  EXPECT_TRUE(Host.CursorMoves.empty());
}

TEST_F(Vis2DModelView, CentreAnimationKeepsTheCursorOverTheTarget) {
  View.AnimateTo(TPointD(5, 5), true);
  Host.Advance(600);
  ASSERT_EQ(Host.CursorMoves.size(), 11u);
  EXPECT_EQ(Host.CursorMoves.back(), (TPoint{200, 100}));  // the target is the centre now
}

TEST_F(Vis2DModelView, RectangleAnimation) {
  View.AnimateTo(TPointD(1, 1), TPointD(1, 1));
  // Neither a point nor a line has an area to zoom to, so the timer is not started.
  View.AnimateTo(TPointD(1, 1), TPointD(1, 5));  // a vertical line
  EXPECT_FALSE(View.ZoomTranslationTimer().Enabled());
  // The corners may come in any order; the final bounds are sorted, x from 1 to 3 and y from 2 to
  // 5.
  View.AnimateTo(TPointD(3, 5), TPointD(1, 2));
  EXPECT_TRUE(View.ZoomTranslationTimer().Enabled());
  Host.Advance(250);
  EXPECT_GT(View.XMin(), -10);
  EXPECT_LT(View.XMin(), 1);
  Host.Advance(500);
  EXPECT_EQ(Bounds(), (std::array<double, 4>{1, 3, 2, 5}));
  EXPECT_FALSE(View.ZoomTranslationTimer().Enabled());
}

TEST_F(Vis2DModelView, AssignCopiesAnotherViewOnly) {
  THeadlessDiagramHost other;
  other.View().Set(1, 2, 3, 4, false);
  View.Assign(&other.View());
  EXPECT_EQ(Bounds(), (std::array<double, 4>{1, 2, 3, 4}));
  // Four bounds change but one event fires; assigning equal bounds again fires none.
  EXPECT_EQ(Fires, 1);
  View.Assign(&other.View());
  EXPECT_EQ(Fires, 1);
  EXPECT_EQ(MessageText([&] { View.Assign(&Host.Diagram()); }), "Cannot assign a TDiagram to a TView2D");
}

TEST_F(Vis2DModelView, ConfigureKeys) {
  std::vector<TQBObjectPtr> three;
  for (int i = 0; i < 3; ++i) three.push_back(NewInteger(i));
  View.Configure(Settings()
                     .Add(u"xmin", NewInteger(20))
                     .Add(u"YMax", NewInteger(99))
                     .Add(u"ymin", NewRealNumber(-2.5L))
                     .Add(u"centerpoint", std::make_unique<TQuorbexArray>(std::move(three))));
  // YMax stays 10 because the key u"YMax" does not match in that spelling: the case of keys
  // matters.
  EXPECT_EQ(Bounds(), (std::array<double, 4>{20, 10, -2.5, 10}));  // unchecked; the 3-vector is ignored
  // The centre must be applied after xmax: 20 to 30 has span 10 and can be moved to −5 to 5, while
  // with the old xmax of 10 the span would be −10 and the move refused.
  View.Configure(Settings().Add(u"xmax", NewInteger(30)).Add(u"centerpoint", NewRealVector(TRealVector{0, 0})));
  EXPECT_EQ(View.CenterPoint(), TPointD(0, 0));
  EXPECT_EQ(View.XSpan(), 10);
  // A value of a type that cannot become a number raises an error, unlike the centre of the wrong
  // length above, which is passed over.
  EXPECT_EQ(MessageText([&] { View.Configure(Settings().Add(u"xmin", NewReference(TGUID()))); }),
            "An object of type reference cannot be converted to a real number.");
}

}  // namespace
