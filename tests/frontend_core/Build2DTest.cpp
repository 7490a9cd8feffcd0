// The 2D builders on a headless diagram: what each payload kind turns into, the corners and tips computed, and
// failures that leave the drawable registry as it was.
#include <gtest/gtest.h>

#include "BarChart.h"
#include "Builders2D.h"
#include "DiagramHost.h"
#include "Geometry.h"
#include "Histogram.h"
#include "Line.h"
#include "PieChart.h"
#include "Pixmap.h"
#include "QBException.h"
#include "VectorField.h"

namespace {

// The fixture feeds a payload through both stages a real visual passes: Build wraps it with
// Create2D and hands it to Build2DDrawable, and Failure runs the same path but reports the
// exception's text and compares the registry's size around the call. Drawables a test holds are
// locals of its body, so they are destroyed before Host.
class Build2D : public ::testing::Test {
 protected:
  THeadlessDiagramHost Host;

  template <class TData>
  std::unique_ptr<TDrawable> Build(TVisualKind AKind, std::unique_ptr<TData> AData) {
    // The visual is destroyed when Build returns, so the drawable cannot go on using it. The
    // result is null for a kind without a 2D drawable.
    const std::unique_ptr<TVisual> visual = TVisual::Create2D(AKind, std::move(AData));
    return Build2DDrawable(Host, *visual);
  }
  // The message of the builder's failure, and whether the registry kept its size.
  template <class TData>
  std::string Failure(TVisualKind AKind, std::unique_ptr<TData> AData, bool& ARegistryUnchanged) {
    const size_t before = TDrawable::RegisteredCount();
    std::string message;
    try {
      // A build that succeeds drops its drawable at once and leaves the message empty, so the
      // comparison with the expected text fails.
      Build(AKind, std::move(AData));
    } catch (const Exception& e) {
      message = Utf16ToUtf8(e.Message());
    }
    // Counted after unwinding, when a partly built drawable has already been destroyed.
    ARegistryUnchanged = TDrawable::RegisteredCount() == before;
    return message;
  }
};

TEST_F(Build2D, ShapesTakeTheirCornersAndTipsFromTheData) {
  auto rect = std::make_unique<TRectangleData>();
  // The point gives Left and Bottom, and the height is subtracted from it: Right = 1 + 2 = 3, Top
  // = 4 - 3 = 1.
  rect->a = TPointD(1, 4);
  rect->w = 2;
  rect->h = 3;
  auto r = Build(TVisualKind::vkRectangle, std::move(rect));
  const TRectD& box = dynamic_cast<TRectangle&>(*r).Rect();
  EXPECT_EQ(box.Left, 1);
  EXPECT_EQ(box.Top, 1);
  EXPECT_EQ(box.Right, 3);
  EXPECT_EQ(box.Bottom, 4);

  auto arrow = std::make_unique<TArrowDataR2>();
  arrow->a = TPointD(1, 1);
  // The vector is relative to the start, so the tip is (1 + 2, 1 - 1) = (3, 0).
  arrow->v = TPointD(2, -1);
  auto a = Build(TVisualKind::vkArrow, std::move(arrow));
  auto& line = dynamic_cast<TLine&>(*a);
  EXPECT_EQ(line.Start().X, 1);
  EXPECT_EQ(line.End().X, 3);
  EXPECT_EQ(line.End().Y, 0);
  EXPECT_EQ(line.EndMarker().Kind(), TLineEndMarker::lemSemiArrow);
  EXPECT_EQ(line.StartMarker().Kind(), TLineEndMarker::lemNone);

  // An embedded pixmap's first row lies along the upper edge, as a heat map's.
  auto picture = std::make_unique<TPixmapData>();
  // The vertical bounds come back exchanged, Top 0 and Bottom -5, while Right stays 10.
  picture->Rect = TRectD(0, -5, 10, 0);
  picture->Pixmap = TQBPixmap(2, 1);
  auto p = Build(TVisualKind::vkPixmap, std::move(picture));
  const TRectD& placed = dynamic_cast<TPixmap&>(*p).Rect();
  EXPECT_EQ(placed.Top, 0);
  EXPECT_EQ(placed.Bottom, -5);
  EXPECT_EQ(placed.Right, 10);

  // A negative height is kept as computed: the shapes' builders never reorder corners.
  auto flipped = std::make_unique<TRectangleData>();
  flipped->a = TPointD(0, 0);
  flipped->w = -1;
  flipped->h = -2;
  auto f = Build(TVisualKind::vkRectangle, std::move(flipped));
  // The same formulas with negative sizes: Top = 0 - (-2) = 2 and Right = 0 + (-1) = -1, left of
  // the starting point.
  EXPECT_EQ(dynamic_cast<TRectangle&>(*f).Rect().Top, 2);
  EXPECT_EQ(dynamic_cast<TRectangle&>(*f).Rect().Right, -1);
}

TEST_F(Build2D, EachKindBuildsItsClassAndTheSceneKindsNone) {
  auto categories = std::make_unique<TCategoryDataList>();
  // Repeated category names are accepted, and so is the empty list below.
  categories->Items = {{u"a", 1}, {u"a", 2}};
  EXPECT_EQ(Utf16ToUtf8(Build(TVisualKind::vkBarChart, std::move(categories))->ClassName()), "TBarChart");
  auto empty = Build(TVisualKind::vkPieChart, std::make_unique<TCategoryDataList>());
  EXPECT_EQ(Utf16ToUtf8(empty->ClassName()), "TPieChart");
  EXPECT_EQ(Utf16ToUtf8(Build(TVisualKind::vkHistogram, std::make_unique<THistogramData>())->ClassName()),
            "THistogram");
  EXPECT_EQ(Utf16ToUtf8(Build(TVisualKind::vkPolygon, std::make_unique<TScatterDataR2>())->ClassName()), "TPolygon");
  EXPECT_EQ(Utf16ToUtf8(Build(TVisualKind::vkVectorField, std::make_unique<TVectorFieldDataR2>())->ClassName()),
            "TVectorField");
  // These kinds give null and not an exception, so a caller has to test the pointer.
  EXPECT_EQ(Build(TVisualKind::vkXYZPlot, std::make_unique<TScatterDataR3>()), nullptr);
  EXPECT_EQ(Build(TVisualKind::vkNull, std::make_unique<TScatterDataR2>()), nullptr);
}

TEST_F(Build2D, FailuresLeaveTheRegistryAsItWas) {
  bool unchanged = false;
  auto histogram = std::make_unique<THistogramData>();
  // 1e400 fits an extended long double but exceeds the largest double, about 1.8e308, so the
  // overflow arises in the conversion.
  histogram->Numbers = {1, 1e400L};
  EXPECT_EQ(Failure(TVisualKind::vkHistogram, std::move(histogram), unchanged), "Floating point overflow");
  EXPECT_TRUE(unchanged);

  auto circle = std::make_unique<TCircleData>();
  circle->r = -1e4000L;
  EXPECT_EQ(Failure(TVisualKind::vkCircle, std::move(circle), unchanged), "Floating point overflow");
  EXPECT_TRUE(unchanged);

  // A payload of the wrong class for its kind raises a cast error, unlike the scene kinds, which
  // give null.
  EXPECT_EQ(Failure(TVisualKind::vkXYPlot, std::make_unique<THistogramData>(), unchanged), "Invalid class typecast");
  EXPECT_TRUE(unchanged);
  EXPECT_EQ(Failure(TVisualKind::vkVectorField, std::make_unique<TLineDataR2>(), unchanged), "Invalid class typecast");
  EXPECT_TRUE(unchanged);

  // Below the smallest double a value becomes zero or subnormal without error.
  auto tiny = std::make_unique<THistogramData>();
  tiny->Numbers = {1e-4000L};
  EXPECT_NO_THROW(Build(TVisualKind::vkHistogram, std::move(tiny)));
}

TEST(Build2DConversions, RealsBecomeNearestDoubles) {
  EXPECT_EQ(RealsToDoubles({}).size(), 0u);
  const std::vector<double> d = RealsToDoubles({0.1L, -2.5L});
  // Exact comparison works because 0.1L rounds to the same double as the literal 0.1, and -2.5 is
  // exact in both types.
  EXPECT_EQ(d, (std::vector<double>{0.1, -2.5}));
  const std::vector<TPointD> p = R2ArrayToPoints({TQBR2(1.5L, 1e300L)});
  ASSERT_EQ(p.size(), 1u);
  EXPECT_EQ(p[0].X, 1.5);
  EXPECT_EQ(p[0].Y, 1e300);
  // One coordinate out of range is enough: X is 0 here and only Y overflows.
  EXPECT_THROW(R2ArrayToPoints({TQBR2(0, 1e309L)}), EOverflow);
}

}  // namespace
