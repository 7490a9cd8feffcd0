// Tests of the real vector: shared storage, operators, norms, structure, clean-up and free routines.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

#include "LinearAlgebraTolerance.h"
#include "QBFpMode.h"
#include "QBRandom.h"
#include "QBRealVector.h"
#include "RealAlgebraTestHelpers.h"

namespace {

using V = TRealVector;
const TQBR kNaN = std::numeric_limits<TQBR>::quiet_NaN();

// a and b name one buffer while c has its own, so a sort made through a or a write made through b
// shows in both and c keeps the first order.
TEST(RealVectorStorage, CopiesShareInPlaceChangesCloneDetaches) {
  V a{3, 1, 2};
  V b = a;
  V c = a.Clone();
  a.Sort();
  EXPECT_EQ(b, (V{1, 2, 3}));
  EXPECT_EQ(c, (V{3, 1, 2}));
  b.Reverse();
  EXPECT_EQ(a, (V{3, 2, 1}));
  b[0] = 9;
  EXPECT_EQ(a[0], 9);
  // The in-place methods hand back the vector itself.
  EXPECT_TRUE(a.Normalize().SharesStorageWith(b));
  // The buffer held 9, 2, 1 before a was normalized, and reading the length through b proves that
  // the division happened in the shared storage.
  EXPECT_NEAR_LD((b.Norm()), 1.0, 1e-18);
}

// A method that changes the length gives the vector it is called on new storage, so b and c keep
// the old components. This is the opposite of the in-place methods above.
TEST(RealVectorStorage, DimensionChangesDetachFromOtherCopies) {
  V a{1, 2};
  V b = a;
  a.Append(3);
  EXPECT_EQ(a, (V{1, 2, 3}));
  EXPECT_EQ(b, (V{1, 2}));
  V c = a;
  // Insert gives 7, 1, 2, 3. Remove then takes out index 1 once, although it is listed twice, and
  // ignores index 9, leaving 7, 2, 3. RemoveFirst(1) leaves 2, 3.
  a.Insert(0, 7).Remove({1, 1, 9}).RemoveFirst(1);
  EXPECT_EQ(a, (V{2, 3}));
  EXPECT_EQ(c, (V{1, 2, 3}));
  a.ExtendWith(V{4});
  EXPECT_EQ(a, (V{2, 3, 4}));
  // A count larger than the dimension empties the vector instead of raising an error.
  a.RemoveFirst(10);
  EXPECT_TRUE(a.IsEmpty());
  // New results never share: an operator result written to leaves the operand alone.
  V d = c + 0.0L;
  d[0] = 5;
  EXPECT_EQ(c[0], 1);
}

// Sums and norms of no components are 0, the product is 1, and all sign predicates hold because no
// component contradicts them. A largest or smallest component does not exist, so those calls raise
// an error, and MaxNorm passes on the message of MaxComponent.
TEST(RealVector, EmptyVector) {
  V e;
  EXPECT_EQ(e.Norm(), 0);
  EXPECT_EQ(sum(e), 0);
  EXPECT_EQ(product(e), 1);
  EXPECT_EQ(e.SumNorm(), 0);
  EXPECT_TRUE(e.IsZeroVector() && e.IsPositive() && e.IsNegative() && e.IsNonNegative() && e.IsNonPositive());
  EXPECT_EQ(e.str(DefaultFormatOptions), u"()");
  EXPECT_TRUE(e.Subvector(0, 0).IsEmpty());
  EXPECT_TRUE(e.Reduce(3).IsEmpty());
  EXPECT_TRUE((e << 5).IsEmpty());
  EXPECT_MATH_ERROR(MaxComponent(e), u"Cannot find maximum component in a vector of dimension 0.");
  EXPECT_MATH_ERROR(e.MaxNorm(), u"Cannot find maximum component in a vector of dimension 0.");
  EXPECT_MATH_ERROR(MinComponent(e), u"Cannot find minimum component in a vector of dimension 0.");
  EXPECT_MATH_ERROR(e.kNorm(1), u"Cannot truncate vector at this index.");
}

TEST(RealVector, Rotations) {
  const V u{1, 2, 3};
  // Shifts are taken modulo the dimension: 4 acts as 1, and -1 to the left equals 1 to the right.
  // INT32_MIN has no positive counterpart in 32 bits, so it cannot simply be negated; its
  // remainder modulo 3 is -2, which plus 3 gives a shift of 1.
  struct {
    int32_t k;
    V left, right;
  } cases[] = {{1, {2, 3, 1}, {3, 1, 2}},
               {4, {2, 3, 1}, {3, 1, 2}},
               {-1, {3, 1, 2}, {2, 3, 1}},
               {0, {1, 2, 3}, {1, 2, 3}},
               {INT32_MIN, u << static_cast<int32_t>(INT32_MIN % 3 + 3), u >> static_cast<int32_t>(INT32_MIN % 3 + 3)}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.k);
    EXPECT_EQ(u << c.k, c.left);
    EXPECT_EQ(u >> c.k, c.right);
  }
}

TEST(RealVector, ArithmeticAndErrors) {
  const V u{1, 2, 3}, v{4, 5, 6};
  EXPECT_EQ(u + v, (V{5, 7, 9}));
  EXPECT_EQ(v - u, (V{3, 3, 3}));
  EXPECT_EQ(u * v, 32);
  EXPECT_EQ(2.0L * u, (V{2, 4, 6}));
  EXPECT_EQ(u / 2.0L, (V{0.5L, 1, 1.5L}));
  EXPECT_EQ(-u, (V{-1, -2, -3}));
  // Equality of vectors of different dimension is plain false, whereas arithmetic and ordering
  // raise an error.
  EXPECT_FALSE(u == V({1, 2}));
  // Components are compared as floating-point numbers, so a vector holding NaN is not even equal
  // to a vector with the same content.
  EXPECT_FALSE((V{kNaN}) == (V{kNaN}));
  const V w{1, 2};
  EXPECT_MATH_ERROR(u + w, u"Cannot add two vectors of unequal dimension.");
  EXPECT_MATH_ERROR(u - w, u"Cannot subtract two vectors of unequal dimension.");
  // The ordering reports the message for subtraction, so callers of the comparison operators see
  // that text too.
  EXPECT_MATH_ERROR(u < w, u"Cannot subtract two vectors of unequal dimension.");
  EXPECT_MATH_ERROR(u * w, u"Cannot compute dot product of two vectors of unequal dimension.");
  EXPECT_MATH_ERROR(CrossProduct(u, w), u"Vector cross product only defined in ℝ³.");
  EXPECT_EQ(CrossProduct(u, v), (V{-3, 6, -3}));
}

// The scope object sets the floating-point mode for the rest of the test. In worker mode a fault
// surfaces as an exception instead of a NaN, an infinity or an indefinite integer.
TEST(RealVector, FloatingPointFaultsInWorkerMode) {
  TFpModeScope worker(TFpMode::fpWorker);
  EXPECT_THROW(V({1}) / 0.0L, EZeroDivide);
  // 1e19 is above the largest 64-bit integer, about 9.22e18, so the conversion itself is the
  // invalid operation.
  EXPECT_THROW(Trunc(V{1e19L}), EInvalidOp);
  EXPECT_THROW(Round(V{kNaN}), EInvalidOp);
  EXPECT_THROW(GeometricMean(V()), EZeroDivide);
  // The product is -16, and its square root is not real.
  EXPECT_THROW(GeometricMean(V{-8, 2}), EInvalidOp);
}

TEST(RealVector, RoundingAndGuiModeIndefinite) {
  // Ties go to the even neighbour: 0.5 becomes 0, 1.5 becomes 2 and -2.5 becomes -2.
  EXPECT_EQ(Round(V{0.5L, 1.5L, -2.5L, 2.6L}), (V{0, 2, -2, 3}));
  EXPECT_EQ(Trunc(V{-2.7L, 2.7L}), (V{-2, 2}));
  TFpModeScope gui(TFpMode::fpGui);
  // The value that raises EInvalidOp in worker mode quietly yields the smallest 64-bit integer
  // here.
  EXPECT_EQ(Trunc(V{1e19L})[0], static_cast<TQBR>(INT64_MIN));
}

TEST(RealVector, SignPredicatesAndOrder) {
  // Passing 0 as the tolerance does not ask for an exact test: 1e-17 still counts as zero, so it
  // is not positive, and -1e-17 still passes as non-negative.
  EXPECT_FALSE((V{1e-17L, 2}).IsPositive(0));
  EXPECT_TRUE((V{-1e-17L, 2}).IsNonNegative(0));
  EXPECT_TRUE((V{-1, -1e-17L}).IsNonPositive(0));
  EXPECT_FALSE((V{-1, -1e-17L}).IsNegative(0));
  EXPECT_TRUE((V{1, 2}) < (V{2, 3}));
  // The order is componentwise and needs every pair to satisfy it; the equal second components
  // break the strict form. It is only a partial order, since 3, 2 and 2, 3 are comparable in
  // neither direction.
  EXPECT_FALSE((V{1, 2}) < (V{2, 2}));
  EXPECT_TRUE((V{1, 2}) <= (V{2, 2}));
  EXPECT_TRUE((V{3, 3}) > (V{2, 2}));
  EXPECT_FALSE((V{3, 2}) >= (V{2, 3}));
}

TEST(RealVector, Norms) {
  const V u{3, -4};
  EXPECT_EQ(V({3, 4}).pNorm(2), 5);
  EXPECT_EQ(u.pNorm(1), 7);
  EXPECT_EQ(u.pNorm(std::numeric_limits<TQBR>::infinity()), 4);
  // kNorm adds the k largest absolute values, so k = 1 gives 4. A k above the dimension takes all
  // of them, 4 + 3 = 7, but k = 0 is refused.
  EXPECT_EQ(u.kNorm(1), 4);
  EXPECT_EQ(u.kNorm(5), 7);
  EXPECT_EQ(u.Norm(), 5);
  EXPECT_EQ(u.NormSqr(), 25);
  EXPECT_EQ(u.MaxNorm(), 4);
  EXPECT_MATH_ERROR(u.kNorm(0), u"Cannot truncate vector at this index.");
  EXPECT_NEAR_LD((V({1, 2, 3}).pNorm(3)), std::cbrt(36.0L), 1e-15);
}

TEST(RealVector, Normalisation) {
  V z{0, 0};
  EXPECT_MATH_ERROR(z.Normalize(), u"Cannot normalize the zero vector.");
  EXPECT_MATH_ERROR(z.Normalized(), u"Cannot normalize the zero vector.");
  // The zero vector comes back unchanged but still as a separate copy, so a caller may write to
  // the result without touching z.
  V n = z.NormalizedIfNonzero();
  EXPECT_FALSE(n.SharesStorageWith(z));
  z.NormalizeIfNonzero();
  EXPECT_EQ(z, (V{0, 0}));
  V u{3, 4};
  EXPECT_EQ(u.Normalized(), (V{0.6L, 0.8L}));
  EXPECT_EQ(u, (V{3, 4}));
}

TEST(RealVector, StructureAndErrors) {
  V u{10, 11, 12, 13, 14};
  // A step of 2 keeps indices 0, 2 and 4.
  EXPECT_EQ(u.Reduce(2), (V{10, 12, 14}));
  EXPECT_EQ(u.TruncateAt(2), (V{10, 11}));
  // Both bounds are inclusive and are clipped to the vector, so -5 to 1 means indices 0 and 1.
  EXPECT_EQ(u.Subvector(-5, 1), (V{10, 11}));
  EXPECT_EQ(u.Subvector(3, 99), (V{13, 14}));
  // The dimension is last - first + 1, so 3 to 2 is a valid empty range, while 3 to 1 would give
  // -1 and raises an error.
  EXPECT_TRUE(u.Subvector(3, 2).IsEmpty());
  // An index list may repeat and reorder components, but unlike a range it is not clipped: index 5
  // is an error.
  EXPECT_EQ(u.Subvector(std::vector<int32_t>{4, 0, 4}), (V{14, 10, 14}));
  EXPECT_MATH_ERROR(u.Subvector(3, 1), u"Cannot create vector with negative dimension.");
  EXPECT_MATH_ERROR(u.Subvector(std::vector<int32_t>{5}), u"Invalid subvector specification.");
  EXPECT_MATH_ERROR(u.TruncateAt(0), u"Cannot truncate vector at this index.");
  EXPECT_MATH_ERROR(u.TruncateAt(6), u"Cannot truncate vector at this index.");
  EXPECT_MATH_ERROR(u.Reduce(0), u"Cannot reduce vector using a non-positive step.");
  EXPECT_GENERAL_ERROR(u.Insert(6, 0), u"Index out of range.");
  EXPECT_GENERAL_ERROR(u.Insert(-1, 0), u"Index out of range.");
  // Inserting at the index equal to the dimension appends. The two refused calls before must have
  // left u at five components for this index to be valid.
  EXPECT_EQ(u.Insert(5, 15)[5], 15);
  EXPECT_MATH_ERROR(V(-1, 0), u"Cannot create vector with negative dimension.");
  EXPECT_MATH_ERROR(RandomVector(-1), u"Cannot create vector with negative dimension.");
  EXPECT_MATH_ERROR(UnitVector(-1, 0), u"Cannot create vector with negative dimension.");
  EXPECT_EQ(UnitVector(3, 2), (V{0, 0, 1}));
  EXPECT_MATH_ERROR(UnitVector(3, 3), u"Invalid unit vector index.");
}

TEST(RealVector, CleanUpAndUnique) {
  const V u{1, 1, 2, 1};
  // UniqueAdj only merges neighbouring equals, so the last 1 survives; Unique drops later repeats
  // wherever they stand.
  EXPECT_EQ(u.UniqueAdj(), (V{1, 2, 1}));
  EXPECT_EQ(u.Unique(), (V{1, 2}));
  EXPECT_EQ((V{1, 1 + 1e-18L, 2, 1}).UniqueEps(), (V{1, 2}));
  EXPECT_EQ((V{1, 1 + 1e-18L, 2, 1}).UniqueAdjEps(), (V{1, 2, 1}));
  EXPECT_EQ((V{0.0L, -0.0L}).Unique().Dimension(), 1);
  V d{2.00000000001L, 2.1L, 1e30L};
  V shared = d;
  // Only the first component lies within 1e-10 of an integer and snaps to 2. The change is made in
  // place, as the sharing copy shows, and 1e30 must pass through although it fits no integer type.
  d.Defuzz(1e-10);
  EXPECT_EQ(shared, (V{2, 2.1L, 1e30L}));
  EXPECT_EQ(u.Replace(1, 5), (V{5, 5, 2, 5}));
  EXPECT_EQ(u.Replace([](TQBR x) { return x > 1; }, 0), (V{1, 1, 0, 1}));
  EXPECT_EQ(u.Replace(7), (V{7, 7, 7, 7}));
  EXPECT_EQ(u.Filter([](TQBR x) { return x < 2; }), (V{1, 1, 1}));
  EXPECT_EQ(u.Apply([](TQBR x) { return x * 10; }), (V{10, 10, 20, 10}));
}

TEST(RealVector, ToIntegerArray) {
  EXPECT_EQ((V{1, -2, 3.0000000000000000001L}).ToIntegerArray(), (std::vector<int32_t>{1, -2, 3}));
  EXPECT_MATH_ERROR((V{1.5L}).ToIntegerArray(), u"The vector is not an integer vector.");
  EXPECT_MATH_ERROR((V{1e30L}).ToIntegerArray(), u"The vector is not an integer vector.");
  // Outside the 32-bit range the value is refused instead of keeping its low 32 bits.
  EXPECT_MATH_ERROR((V{4294967297.0L}).ToIntegerArray(), u"The vector is not an integer vector.");
  // The lower end of the 32-bit range is itself accepted.
  EXPECT_EQ((V{-2147483648.0L}).ToIntegerArray()[0], INT32_MIN);
}

TEST(RealVector, Sorting) {
  V u{3, -1, 2, -5};
  u.Sort(TAbsoluteValueQBRComparerInstance);
  EXPECT_EQ(u, (V{-1, 2, 3, -5}));
  // ReverseSort sorts by value in descending order. Merely reversing the current order would give
  // -5, 3, 2, -1.
  u.ReverseSort();
  EXPECT_EQ(u, (V{3, 2, -1, -5}));
  // A positive result puts a after b, so this comparer also asks for descending order.
  u.SafeSort([](TQBR a, TQBR b) -> int32_t { return a < b ? 1 : (a > b ? -1 : 0); });
  EXPECT_EQ(u, (V{3, 2, -1, -5}));
  // An inconsistent comparer yields some permutation without leaving the array.
  SetRandomSeed(7);
  V r = RandomVector(500);
  // Summing a sorted clone leaves r unsorted. Sorting again before the second sum adds the values
  // in the same order, so a lost or duplicated value stands out from rounding noise.
  const TQBR total = sum(r.Clone().Sort());
  r.Sort([](TQBR, TQBR) { return static_cast<int32_t>(RandomInt(3)) - 1; });
  EXPECT_EQ(r.Dimension(), 500);
  EXPECT_NEAR_LD((sum(r.Sort())), (total), 1e-12);
  // The default order is exact: values within the tolerance still come out ascending.
  V close{1 + 2e-19L, 1, 1 + 1e-19L};
  close.Sort();
  EXPECT_TRUE(close[0] < close[1] && close[1] < close[2]);
  V big(20000, 1);  // many equal keys must not degrade the partitioning
  big.Sort();
  EXPECT_EQ(sum(big), 20000);
}

TEST(RealVector, ParallelAndAngle) {
  EXPECT_TRUE(AreParallel(V{1, 2}, V{-2, -4}, 0));
  EXPECT_FALSE(AreParallel(V{1, 2}, V{2, 3}, 0));
  // The zero vector counts as parallel to every vector.
  EXPECT_TRUE(AreParallel(V{0, 0}, V{5, 1}, 0));
  // The first components are both zero, so no ratio can be taken from them and the factor must
  // come from the second pair.
  EXPECT_TRUE(AreParallel(V{0, 3}, V{0, -1}, 0));
  EXPECT_MATH_ERROR(AreParallel(V{1}, V{1, 2}), u"Vectors are of different dimension.");
  EXPECT_NEAR_LD((AngleBetween(V{1, 0}, V{0, 2})), std::numbers::pi_v<TQBR> / 2, 1e-18);
  // Rounding can push the cosine of parallel vectors slightly past 1 or -1, where the arc cosine
  // is undefined, yet exactly 0 and π are expected.
  EXPECT_EQ(AngleBetween(V{1, 1}, V{2, 2}), 0);
  EXPECT_EQ(AngleBetween(V{1, 1}, V{-2, -2}), std::numbers::pi_v<TQBR>);
  EXPECT_MATH_ERROR(AngleBetween(V{0, 0}, V{1, 2}), u"Cannot compute angle to the zero vector.");
  EXPECT_MATH_ERROR(AngleBetween(V{1}, V{1, 2}), u"Cannot compute angle between vectors of different dimension.");
}

TEST(RealVector, MeansExtremaAndComparison) {
  EXPECT_NEAR_LD((GeometricMean(V{2, 8})), 4.0, 1e-18);
  // Three divided by 1 + 1/4 + 1/4 is 2.
  EXPECT_EQ(HarmonicMean(V{1, 4, 4}), 2);
  EXPECT_EQ(MaxComponent(V{1, 5, 5, -2}), 5);
  EXPECT_EQ(MinComponent(V{1, 5, -2, -2}), -2);
  EXPECT_TRUE(SameVectorEps(V{1, 2}, V{1 + 1e-17L, 2}));
  EXPECT_FALSE(SameVectorEps(V{1, 2}, V{1.001L, 2}));
  EXPECT_TRUE(SameVectorEps(V{1, 2}, V{1.001L, 2}, 0.01L));
  // Different dimensions just mean not the same here, while AreParallel and AngleBetween raise an
  // error.
  EXPECT_FALSE(SameVectorEps(V{1}, V{1, 2}));
}

TEST(RealVector, RandomVectors) {
  SetRandomSeed(42);
  // RandomIntVector takes its exclusive upper bound before its inclusive lower bound, so 5, 2
  // draws from 2, 3 and 4.
  const V r = RandomVector(200), s = RandomSignedVector(200), k = RandomIntVector(200, 5, 2);
  bool anyNegative = false;
  for (int32_t i = 0; i < 200; ++i) {
    EXPECT_TRUE(r[i] >= 0 && r[i] < 1);
    EXPECT_TRUE(s[i] >= -1 && s[i] < 1);
    EXPECT_TRUE(k[i] >= 2 && k[i] <= 4 && k[i] == std::trunc(k[i]));
    anyNegative = anyNegative || s[i] < 0;
  }
  EXPECT_TRUE(anyNegative);
  // Equal bounds leave nothing to draw from, and the bound itself is returned.
  EXPECT_EQ(RandomIntVector(3, 5, 5), (V{5, 5, 5}));
}

TEST(RealVector, Text) {
  // The expected text is built with RealToStr, so the test checks the brackets and separators
  // without fixing how a number is written.
  EXPECT_EQ((V{1, 2.5L, -3}).str(PlainFormatOptions), u"(" + RealToStr(PlainFormatOptions, 1) + u", " +
                                                          RealToStr(PlainFormatOptions, 2.5L) + u", " +
                                                          RealToStr(PlainFormatOptions, -3) + u")");
  EXPECT_EQ((V{1, 2}).str(InputFormatOptions), u"(1, 2)");
}

}  // namespace
