// Tolerance tests, comparers, sequences, index ranges and the small integer and real helpers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "GenHelpers.h"
#include "QBFpMode.h"
#include "QBNumErrors.h"
#include "QBNumUtils.h"

namespace {
// Quiet rather than signalling, so copying or passing it sets no floating-point flag by itself.
const long double kNaN = std::numeric_limits<long double>::quiet_NaN();

// Takes the vector by value, so one const input can serve several orders. The stable sort leaves
// elements that compare equal in input order, which exposes a comparer that fails to break a tie.
template <typename T>
std::vector<T> Sorted(std::vector<T> v, const IComparer<T>& cmp) {
  std::stable_sort(v.begin(), v.end(), [&](const T& a, const T& b) { return cmp.Compare(a, b) < 0; });
  return v;
}
}  // namespace

TEST(ToleranceTests, ExactBoundsAndNaN) {
  // The bound is inclusive: 1e-16 itself still counts as zero, and 1.1e-16 does not. The next call
  // shows the same for an explicit bound of 0.5.
  EXPECT_TRUE(IsZero(1e-16L));
  EXPECT_FALSE(IsZero(1.1e-16L));
  EXPECT_TRUE(IsZero(0.5L, 0.5L));
  EXPECT_TRUE(SameValue(0, 1e-17L));
  // Without a tolerance argument SameValueEps compares exactly, unlike SameValue, which accepts
  // the same gap of 1e-17.
  EXPECT_FALSE(SameValueEps(0, 1e-17L));
  EXPECT_TRUE(SameValueEps(0, 0));
  // The third argument scales with the operands: 0.001 · 1000 allows a gap of about 1, so 0.5
  // passes and 1.5 fails.
  EXPECT_TRUE(SameValueScaled(1000, 1000.5L, 0.001L));
  EXPECT_FALSE(SameValueScaled(1000, 1001.5L, 0.001L));
  // Near 1e20 an 80-bit long double steps by 8, so adding 1e4 is exact and the gap sits right on
  // the bound 1e-16 · 1e20 = 1e4.
  EXPECT_TRUE(SameValue(1e20L, 1e20L + 1e4L));     // relative bound 1e-16·min
  EXPECT_FALSE(SameValue(1e20L, 1e20L + 1e5L));
  EXPECT_EQ(CompareValue(1, 1 + 1e-17L), 0);
  EXPECT_EQ(CompareValue(1, 2), -1);
  EXPECT_EQ(CompareValue(2, 1), 1);
  EXPECT_EQ(CompareValue(1, 1.5L, 0.5L), 0);
  // A NaN passes every tolerance test without raising, even in worker mode.
  TFpModeScope worker(TFpMode::fpWorker);
  EXPECT_TRUE(IsZero(kNaN));
  EXPECT_TRUE(SameValue(kNaN, 5));
  EXPECT_TRUE(SameValueEps(kNaN, 5));
  EXPECT_EQ(CompareValue(kNaN, 1), 0);
  // Comes last so that it covers all the NaN comparisons above it.
  EXPECT_NO_THROW(FpCheck());
}

TEST(ToleranceTests, CompareComplexEps) {
  // An eps of 0 does not ask for exact equality here: real parts 1e-17 apart still tie, and the
  // equal imaginary parts then give 0.
  EXPECT_EQ(CompareComplexEps({1, 2}, {1 + 1e-17L, 2}, 0), 0);
  EXPECT_EQ(CompareComplexEps({1, 2}, {2, 0}, 0), -1);
  EXPECT_EQ(CompareComplexEps({3, 2}, {2, 0}, 0), 1);
  EXPECT_EQ(CompareComplexEps({1, 1}, {1, 2}, 0), -1);
  EXPECT_EQ(CompareComplexEps({1, 3}, {1, 2}, 0), 1);
  // The real parts tie and the imaginary gap of 1 lies within the eps of 2, so neither part
  // decides.
  EXPECT_EQ(CompareComplexEps({1, 3}, {1, 2}, 2), 0);
}

TEST(Comparers, RealOrders) {
  const std::vector<TQBR> v = {2, -3, -2, 1};
  // The input has 2 before -2, so the stable sort would keep that order on a tie. Getting -2 first
  // proves that the comparer itself orders equal moduli by sign.
  EXPECT_EQ(Sorted(v, TAbsoluteValueQBRComparerInstance), (std::vector<TQBR>{1, -2, 2, -3}));
  EXPECT_EQ(Sorted(v, TDescendingAbsoluteValueQBRComparerInstance), (std::vector<TQBR>{-3, 2, -2, 1}));
  EXPECT_EQ(Sorted(v, TStandardOrderQBRComparerInstance), (std::vector<TQBR>{-3, -2, 1, 2}));
  EXPECT_EQ(Sorted(v, TDescendingStandardOrderQBRComparerInstance), (std::vector<TQBR>{2, 1, -2, -3}));
}

TEST(Comparers, ComplexOrders) {
  const TQBC one{1, 0}, minusOne{-1, 0}, minusI{0, -1}, negZeroIm{-1, -0.0L};
  // The arguments are π for −1 and −π/2 for −i, so the negative real axis sorts after the lower
  // half-plane.
  EXPECT_GT(TArgQBCComparerInstance.Compare(minusOne, minusI), 0);
  EXPECT_GT(TArgQBCComparerInstance.Compare(minusOne, one), 0);
  // −1 − 0i has atan2 = −π, which sorts as +π: last, and equal to −1.
  EXPECT_EQ(TArgQBCComparerInstance.Compare(negZeroIm, minusOne), 0);
  EXPECT_NEAR(static_cast<double>(ComparerArgument(negZeroIm)), std::numbers::pi, 1e-15);
  EXPECT_LT(TDescendingArgQBCComparerInstance.Compare(minusOne, one), 0);
  // Arguments tie for 1 and 2: the modulus decides.
  EXPECT_LT(TArgQBCComparerInstance.Compare({1, 0}, {2, 0}), 0);
  // Equal moduli: the real part, then the imaginary part decides.
  EXPECT_LT(TModulusQBCComparerInstance.Compare({0, 1}, {1, 0}), 0);
  EXPECT_LT(TModulusQBCComparerInstance.Compare({1, -0.5L}, {1, 0.5L}), 0);
  EXPECT_GT(TDescendingModulusQBCComparerInstance.Compare({1, 0}, {5, 0}), 0);
  EXPECT_LT(TReImQBCComparerInstance.Compare({1, 5}, {2, 0}), 0);
  EXPECT_LT(TReImQBCComparerInstance.Compare({1, 0}, {1, 5}), 0);
  // Descending order reverses the tie-break too: with equal real parts, the larger imaginary part
  // comes first.
  EXPECT_GT(TDescendingReImQBCComparerInstance.Compare({1, 0}, {1, 5}), 0);
  // Equal moduli: the argument decides (i before −1).
  EXPECT_LT(TModulusArgumentQBCComparerInstance.Compare({0, 1}, {-1, 0}), 0);
  EXPECT_GT(TDescendingModulusArgumentQBCComparerInstance.Compare({0, 1}, {-1, 0}), 0);
  // The modulus does not overflow for huge parts.
  EXPECT_EQ(TModulusQBCComparerInstance.Compare({1e4000L, 1e4000L}, {2e4000L, 0}), -1);
}

TEST(Sequences, IntSequence) {
  EXPECT_EQ(IntSequence(5, 1), (std::vector<int32_t>{5, 4, 3, 2, 1}));
  EXPECT_EQ(IntSequence(int64_t(-1), int64_t(2)), (std::vector<int64_t>{-1, 0, 1, 2}));
  // The end points alone set the direction and the sign of the step is ignored: -3 still climbs
  // from 1 to 10.
  EXPECT_EQ(IntSequence(1, 10, -3), (std::vector<int64_t>{1, 4, 7, 10}));
  // The end point is a limit, not necessarily a member: after 2 the next value would be -2, which
  // is past 1.
  EXPECT_EQ(IntSequence(10, 1, 4), (std::vector<int64_t>{10, 6, 2}));
  EXPECT_EQ(IntSequence(3, 3, 7), (std::vector<int64_t>{3}));
  // Adding 5 would overflow int64_t, so the sequence has to end before computing the next element.
  EXPECT_EQ(IntSequence(INT64_MAX - 1, INT64_MAX, 5), (std::vector<int64_t>{INT64_MAX - 1}));
  // The step's magnitude is 2^63, which int64_t cannot hold. INT64_MIN + 2^63 is 0, and one more
  // step would pass INT64_MAX.
  EXPECT_EQ(IntSequence(INT64_MIN, INT64_MAX, INT64_MIN), (std::vector<int64_t>{INT64_MIN, 0}));
  try {
    IntSequence(1, 5, 0);
    FAIL();
  } catch (const EMathException& e) {
    EXPECT_EQ(e.Message(), u"Cannot create an integer sequence with step size 0.");
  }
}

TEST(Sequences, ExpandIndexRanges) {
  // Indices are 1-based and negative ones count back from the end, so -3 to -1 with count 5 gives
  // 3, 4, 5. Ends outside the list are clipped before stepping: from 4 down to 1 by 2 with count 3
  // starts at 3 and yields 3, 1. An INT32_MAX step must stop after its first index without
  // overflowing.
  struct Case {
    std::vector<TRange> ranges;
    int32_t count;
    std::vector<int32_t> expected;
  } cases[] = {
      {{TRange(-3, -1, 1)}, 5, {3, 4, 5}},
      {{TRange(7, 9, 1)}, 5, {}},
      {{TRange(4, 1, 2)}, 3, {3, 1}},
      {{TRange(2)}, 3, {2}},
      {{TRange(0)}, 3, {}},
      {{TRange(-1)}, 3, {3}},
      {{TRange(1, 2, 1), TRange(2, 1, 1)}, 4, {1, 2, 2, 1}},  // order and duplicates kept
      {{TRange(1, 10, 4)}, 10, {1, 5, 9}},
      {{TRange(0, 3, INT32_MAX)}, 3, {1}},
  };
  for (const auto& c : cases) EXPECT_EQ(ExpandIndexRanges(c.ranges, c.count), c.expected);
  EXPECT_EQ(TRange(5).From, 5);
  EXPECT_EQ(TRange(5).To, 5);
  EXPECT_EQ(TRange(5).Step, 1);
  // A step that cannot make progress is refused instead of looping for ever.
  EXPECT_THROW(ExpandIndexRanges({TRange(1, 3, 0)}, 5), EMathException);
  EXPECT_THROW(ExpandIndexRanges({TRange(3, 1, -1)}, 5), EMathException);
  // A zero step is accepted when both ends are equal, because no progress is needed after the
  // single index.
  EXPECT_EQ(ExpandIndexRanges({TRange(2, 2, 0)}, 5), (std::vector<int32_t>{2}));
}

TEST(SmallHelpers, Conversions) {
  EXPECT_EQ(OffsetIntArray({1, 2, 3}, -1), (std::vector<int32_t>{0, 1, 2}));
  EXPECT_EQ(OffsetPoint({3, 4}, 1), (TPoint{4, 5}));
  EXPECT_EQ(IntArrayToRealArray({-1, 7}), (std::vector<TQBR>{-1, 7}));
  // INT64_MIN is included because its magnitude has no positive int64_t counterpart, so negating
  // it before formatting would fail.
  EXPECT_EQ(Int64ArrayToStrArray({-12, 0, INT64_MIN}), (std::vector<String>{u"-12", u"0", u"-9223372036854775808"}));
  const auto pairs = DoublesToQBR2Array({1, 2, 3, 4, 5});
  // Five values make two pairs and the leftover 5 is dropped. ASSERT stops the test here, since
  // the lines below index the second pair.
  ASSERT_EQ(pairs.size(), 2u);
  EXPECT_EQ(pairs[1].X, 3);
  EXPECT_EQ(pairs[1].Y, 4);
  const auto triples = DoublesToQBR3Array({1, 2, 3, 4, 5, 6, 7});
  ASSERT_EQ(triples.size(), 2u);
  EXPECT_EQ(triples[1].Elems[2], 6);
  TQBR4 q(1, 2, 3, 4);
  // Writing through Elems must show up in the named member, so the two are views of the same
  // storage.
  q.Elems[3] = 9;
  EXPECT_EQ(q.W, 9);
}

TEST(SmallHelpers, FloorCeilPosModPower) {
  EXPECT_EQ(FloorInt64(-2.5L), -3);
  EXPECT_EQ(CeilInt64(-2.5L), -2);
  EXPECT_EQ(FloorInt64(3), 3);
  EXPECT_EQ(CeilInt64(3), 3);
  EXPECT_EQ(CeilInt64(2.1L), 3);
  // -2^63 is the lowest value that fits. The throwing cases below lie just outside: 2^63 is one
  // above INT64_MAX, and -2^63 - 1 is still exact in an 80-bit long double.
  EXPECT_EQ(FloorInt64(-0x1p63L), INT64_MIN);
  {
    TFpModeScope worker(TFpMode::fpWorker);
    EXPECT_THROW(FloorInt64(0x1p63L), EInvalidOp);
    EXPECT_THROW(CeilInt64(kNaN), EInvalidOp);
    EXPECT_THROW(FloorInt64(-0x1p63L - 1), EInvalidOp);
  }
  EXPECT_EQ(PosMod(-1, 4), 3);
  EXPECT_EQ(PosMod(7, 4), 3);
  // The plain remainder of -2^31 by 2^31 - 1 is -1. Adding the modulus makes it INT32_MAX - 1.
  EXPECT_EQ(PosMod(INT32_MIN, INT32_MAX), INT32_MAX - 1);
  // 2^63 does not fit, and the result wraps to INT64_MIN instead of raising an error.
  EXPECT_EQ(IntPower64(2, 63), INT64_MIN);
  EXPECT_EQ(IntPower64(0, 0), 1);
  EXPECT_EQ(IntPower64(-3, 3), -27);
  // An exponent of 10^18 returns in reasonable time only if the work does not grow in step with
  // the exponent.
  EXPECT_EQ(IntPower64(1, 1000000000000000000), 1);
  EXPECT_EQ(IntPower64(-1, 1000000000000000001), -1);
  try {
    IntPower64(2, -1);
    FAIL();
  } catch (const EMathException& e) {
    EXPECT_EQ(e.Message(), u"Integer power requires a non-negative exponent.");
  }
}

TEST(RealFunctions, ValuesAndFaults) {
  // cosh(20000) is beyond the long double range, so the reciprocal has to come out as 0 without an
  // error.
  EXPECT_EQ(sech(20000), 0);
  EXPECT_EQ(csch(-20000), 0);
  EXPECT_NEAR(static_cast<double>(sech(1)), 0.6480542736638854, 1e-15);
  EXPECT_NEAR(static_cast<double>(csch(1)), 0.8509181282393216, 1e-15);
  EXPECT_EQ(sinc(0), 1);
  EXPECT_EQ(sinc(1e-17L), 1);
  EXPECT_NEAR(static_cast<double>(sinc(2)), 0.45464871341284085, 1e-15);
  for (long double x : {1e-30L, 0.3L, 1.0L, 7.5L, 1e300L}) {
    EXPECT_EQ(arcsinh(-x), -arcsinh(x));
    EXPECT_EQ(arccsch(-x), -arccsch(x));
    // The quotient makes this a relative check, so one tolerance serves arguments from 1e-30 to
    // 1e300.
    EXPECT_NEAR(static_cast<double>(std::sinh(arcsinh(x)) / x), 1.0, 1e-15) << static_cast<double>(x);
  }
  // The textbook form log(x + sqrt(x² + 1)) would return 0 here, because 1 + 1e-30 rounds to 1.
  EXPECT_EQ(arcsinh(1e-30L), 1e-30L);
  EXPECT_NEAR(static_cast<double>(arccsch(2)), 0.48121182505960344, 1e-15);
  EXPECT_TRUE(std::isnan(arcsinh(kNaN)));
  TFpModeScope worker(TFpMode::fpWorker);
  EXPECT_THROW(csch(0), EZeroDivide);
  EXPECT_THROW(SqrtExt(-1e-30L), EInvalidOp);
  EXPECT_EQ(SqrtExt(2.25L), 1.5L);
}

TEST(FreeObjectRef, ClearsBeforeFreeing) {
  // Its destructor looks at the owning pointer through owner and records whether it was already
  // null, which tells clearing before deletion from clearing after it.
  struct Probe {
    Probe** owner;
    bool* sawNull;
    ~Probe() { *sawNull = *owner == nullptr; }
  };
  bool sawNull = false;
  Probe* p = nullptr;
  p = new Probe{&p, &sawNull};
  FreeObjectRef(p);
  EXPECT_EQ(p, nullptr);
  EXPECT_TRUE(sawNull);
  FreeObjectRef(p);  // null is fine
}
