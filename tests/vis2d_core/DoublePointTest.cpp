// Points, rectangles and sizes of doubles.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "DoublePoint.h"
#include "QBTestSupport.h"

namespace {

// Pins down the arithmetic, comparison and conversion rules of the double-based point, rectangle
// and size types. Many expectations use exact equality on purpose, because the rounding itself is
// the rule being kept. Conversions to integers report failure through their result, and the tests
// prefill the target to see what a failed call leaves behind.
TEST(Vis2DModelPoint, CreateFromVector) {
  const TPointD p(TRealVector{1.5L, -2});
  EXPECT_EQ(p, TPointD(1.5, -2));
  for (const TRealVector& v : {TRealVector{1}, TRealVector{1, 2, 3}, TRealVector()})
    EXPECT_EQ(MessageText([&] { (void)TPointD(v); }), "Vector must be two-dimensional.");
}

TEST(Vis2DModelPoint, Arithmetic) {
  const TPointD u(1, 2), v(3, -4);
  EXPECT_EQ(u + v, TPointD(4, -2));
  EXPECT_EQ(u - v, TPointD(-2, 6));
  EXPECT_EQ(2 * u, TPointD(2, 4));
  EXPECT_EQ(-u, TPointD(-1, -2));
  // Division multiplies by the reciprocal: 1/3·3 is not 1 exactly, x/3 would be.
  EXPECT_EQ((TPointD(1, 0) / 3).X, 1.0 / 3);
  // Exact equality tells the two methods apart: 3 · 0.1 is 0.30000000000000004 in doubles, whereas
  // 3 / 10 is 0.3.
  EXPECT_EQ((TPointD(3, 0) / 10).X, 3 * (1.0 / 10));
  const TPointD nan(std::nan(""), 0);
  EXPECT_FALSE(nan == nan);
  // Inequality has to be the negation of equality, also when a coordinate is NaN.
  EXPECT_TRUE(nan != nan);
  TPointD w = u;
  w.Offset(0.5, -1);
  EXPECT_EQ(w, TPointD(1.5, 1));
}

TEST(Vis2DModelPoint, NormWithoutOverflow) {
  // Squaring 3e200 would overflow to infinity and squaring 3e-200 would underflow to zero, so the
  // plain root of squares fails at both ends.
  EXPECT_DOUBLE_EQ(TPointD(3e200, 4e200).Norm(), 5e200);
  EXPECT_DOUBLE_EQ(TPointD(-3e-200, 4e-200).Norm(), 5e-200);
  EXPECT_EQ(TPointD(0, 0).Norm(), 0);
  EXPECT_EQ(TPointD(0, -7).Norm(), 7);
  EXPECT_DOUBLE_EQ(TPointD::Distance({1, 1}, {4, 5}), 5);
  EXPECT_DOUBLE_EQ(TPointD(0, 3e300).Normalized().Y, 1);
}

TEST(Vis2DModelPoint, TryToIntRoundsTiesToEvenAndChecksTheRange) {
  struct TCase {
    TPointD P;
    bool Ok;
    TPoint Expected;
  };
  // Both ends of the 32-bit range are accepted and one step beyond either is refused, in whichever
  // coordinate it occurs.
  const TCase cases[] = {
      {{2.5, 3.5}, true, {2, 4}},
      {{-2.5, -0.5}, true, {-2, 0}},
      {{-2147483648.0, 2147483647.0}, true, {-2147483647 - 1, 2147483647}},
      {{2147483648.0, 0}, false, {}},
      {{0, -2147483649.0}, false, {}},
      {{std::nan(""), 0}, false, {}},
      {{0, std::numeric_limits<double>::infinity()}, false, {}},
  };
  for (const TCase& c : cases) {
    TPoint target{77, 88};
    EXPECT_EQ(c.P.TryToInt(target), c.Ok) << c.P.X << "," << c.P.Y;
    // A refused conversion must leave the prefilled 77 and 88 alone.
    EXPECT_EQ(target, c.Ok ? c.Expected : (TPoint{77, 88}));
  }
}

TEST(Vis2DModelRect, AreaIsNeverNegative) {
  EXPECT_EQ(TRectD(0, 0, 4, 2).Area(), 8);
  EXPECT_EQ(TRectD(1, 0, 1, 5).Area(), 0);
  EXPECT_EQ(TRectD(0, 5, 4, 2).Area(), 0);
  EXPECT_EQ(TRectD(4, 0, 0, 2).Area(), 0);
  // Unlike a rectangle, a size keeps the sign of its product.
  EXPECT_EQ(TSizeD(-2, 3).Area(), -6);
}

TEST(Vis2DModelRect, CornersOffsetAndSides) {
  TRectD r(TPointD(1, 2), TPointD(5, 8));
  EXPECT_EQ(r, TRectD(1, 2, 5, 8));
  EXPECT_EQ(r.MidPoint(), TPointD(3, 5));
  r.Offset(1, -2);
  EXPECT_EQ(r.TopLeft(), TPointD(2, 0));
  EXPECT_EQ(r.BottomRight(), TPointD(6, 6));
  // Width and height move the right and bottom sides and keep the top-left corner, so −1 puts
  // right at 2 − 1 = 1, left of the left side.
  r.SetWidth(-1);
  r.SetHeight(10);
  EXPECT_EQ(r, TRectD(2, 0, 1, 10));
  EXPECT_NE(r, TRectD(2, 0, 1, 11));
}

TEST(Vis2DModelRect, TryToIntWritesTheFirstCornerEvenWhenTheSecondFails) {
  TRect target{9, 9, 9, 9};
  EXPECT_FALSE(TRectD(1.5, 2.5, 3e9, 0).TryToInt(target));
  // The corner (1.5, 2.5) is stored as (2, 2) before 3e9 fails, so callers can't rely on the old
  // value after false.
  EXPECT_EQ(target, (TRect{2, 2, 9, 9}));
  EXPECT_TRUE(TRectD(0.5, 1.5, 10.5, -3.5).TryToInt(target));
  // The corners aren't sorted: a bottom of −4 above a top of 2 is a valid result.
  EXPECT_EQ(target, (TRect{0, 2, 10, -4}));
  TRect untouched{9, 9, 9, 9};
  EXPECT_FALSE(TRectD(-3e9, 0, 1, 1).TryToInt(untouched));
  EXPECT_EQ(untouched, (TRect{9, 9, 9, 9}));
}

TEST(Vis2DModelRect, SingleAndIntegerRecords) {
  EXPECT_EQ(TPointD(TPoint{3, -4}), TPointD(3, -4));
  // Widening keeps the float's rounding error, so 0.1f does not become the double 0.1.
  EXPECT_EQ(TPointD(TPointF{0.5f, 0.1f}), TPointD(0.5, static_cast<double>(0.1f)));
  EXPECT_EQ(TPointF(TPointD(0.1, 2)), (TPointF{0.1f, 2}));
  EXPECT_EQ(TRectF(TRectD(0.1, 1, 2, 3)), (TRectF{0.1f, 1, 2, 3}));
  EXPECT_EQ(TSizeD(TSize{4, 5}), TSizeD(4, 5));
  EXPECT_EQ(TSizeD(TSizeF{0.25f, 2}), TSizeD(0.25, 2));
}

}  // namespace
