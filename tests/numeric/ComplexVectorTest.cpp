// Tests of the complex vector: shared storage, Hermitian product, norms,
// structure, clean-up and free routines.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "LinearAlgebraTolerance.h"
#include "QBComplexVector.h"
#include "QBFpMode.h"
#include "RealAlgebraTestHelpers.h"

namespace {

using CV = TComplexVector;
using RV = TRealVector;
constexpr TQBC I(0, 1);

std::string S(const CV &v) { return Utf16ToUtf8(v.str(PlainFormatOptions)); }

// b is a second handle to a's components and c an independent copy. The test changes one of a and
// b and reads the result through the other, while c must keep the initial order.
TEST(ComplexVectorStorage, CopiesShareInPlaceChangesCloneDetaches) {
  CV a{TQBC(3, 1), TQBC(1), TQBC(2, -1)};
  CV b = a;
  CV c = a.Clone();
  a.Sort(TReImQBCComparerInstance);
  EXPECT_EQ(b, (CV{TQBC(1), TQBC(2, -1), TQBC(3, 1)}));
  EXPECT_EQ(c, (CV{TQBC(3, 1), TQBC(1), TQBC(2, -1)}));
  b.Reverse();
  EXPECT_EQ(a[0], TQBC(3, 1));
  b[1] = TQBC(0, 5);
  EXPECT_EQ(a[1], TQBC(0, 5));
  EXPECT_TRUE(a.Normalize().SharesStorageWith(b));
  EXPECT_NEAR_LD((b.Norm()), 1.0, 1e-18);
  a.Defuzz(1e-10);
  EXPECT_TRUE(a.SharesStorageWith(b));
  EXPECT_FALSE(c.SharesStorageWith(a));
}

// Appending gives a an array of its own: a grows to three components while b stays at two, unlike
// sorting and element writes, which both handles see.
TEST(ComplexVectorStorage, DimensionChangesDetachFromOtherCopies) {
  CV a{TQBC(1), TQBC(2)};
  CV b = a;
  a.Append(I);
  EXPECT_EQ(a.Dimension(), 3);
  EXPECT_EQ(b.Dimension(), 2);
  CV c = a;
  // (1, 2, i) becomes (7, 1, 2, i), then (7, 2, i), then (2, i): the repeated index 1 removes one
  // component only, and index 9, beyond the end, is ignored. c must still show the vector from
  // before the chain.
  a.Insert(0, TQBC(7)).Remove({1, 1, 9}).RemoveFirst(1);
  EXPECT_EQ(a, (CV{TQBC(2), I}));
  EXPECT_EQ(c, (CV{TQBC(1), TQBC(2), I}));
  a.ExtendWith(CV{TQBC(4)});
  EXPECT_EQ(a.Dimension(), 3);
  EXPECT_GENERAL_ERROR(a.Insert(4, TQBC()), u"Index out of range.");
  CV d = c * TQBC(1);
  d[0] = TQBC(9);
  EXPECT_EQ(c[0], TQBC(1));
}

TEST(ComplexVector, HermitianProductConjugatesTheRightOperand) {
  const CV u{TQBC(1, 1), TQBC(2)};
  // The sum is |1 + i|² + |2|² = 2 + 4 = 6; without the conjugation it would be 2i + 4.
  EXPECT_EQ(u * u, TQBC(6, 0));
  // Both orders are checked because together they tell which operand is conjugated: i·1 stays i,
  // while 1·conj(i) gives −i.
  EXPECT_EQ(CV{I} * CV{TQBC(1)}, I);
  EXPECT_EQ(CV{TQBC(1)} * CV{I}, -I);
  EXPECT_EQ(CV({TQBC(0, 3), TQBC(4)}).Norm(), 5);
  EXPECT_EQ(CV({TQBC(0, 3), TQBC(4)}).NormSqr(), 25);
  EXPECT_MATH_ERROR(u * CV{I}, u"Cannot compute dot product of two vectors of unequal dimension.");
  EXPECT_MATH_ERROR(u + CV{I}, u"Cannot add two vectors of unequal dimension.");
  EXPECT_MATH_ERROR(u - CV{I}, u"Cannot subtract two vectors of unequal dimension.");
}

TEST(ComplexVector, ArithmeticAndRotation) {
  const CV u{TQBC(1, 2), TQBC(3, -1), TQBC(0, 1)};
  EXPECT_EQ(-u, (CV{TQBC(-1, -2), TQBC(-3, 1), TQBC(0, -1)}));
  EXPECT_EQ(u + I, (CV{TQBC(1, 3), TQBC(3, 0), TQBC(0, 2)}));
  EXPECT_EQ(u - TQBC(1), (CV{TQBC(0, 2), TQBC(2, -1), TQBC(-1, 1)}));
  EXPECT_EQ(I * u, (CV{TQBC(-2, 1), TQBC(1, 3), TQBC(-1, 0)}));
  EXPECT_EQ(u * I, I * u);
  EXPECT_EQ(u / TQBC(0, 1), (CV{TQBC(2, -1), TQBC(-1, -3), TQBC(1, 0)}));
  EXPECT_EQ(u << 1, (CV{u[1], u[2], u[0]}));
  EXPECT_EQ(u >> 1, (CV{u[2], u[0], u[1]}));
  EXPECT_EQ(u << 4, u << 1);
  EXPECT_EQ(u << -1, u >> 1);
  // INT32_MIN has no positive counterpart in 32 bits, so a rotation that negated its count would
  // overflow. INT32_MIN % 3 is −2 and (−2 + 3) % 3 = 1, so the expected result is u << 1.
  EXPECT_EQ(u << INT32_MIN, u << ((INT32_MIN % 3 + 3) % 3));
  EXPECT_NE(u, (CV{TQBC(1, 2), TQBC(3, -1)}));
  EXPECT_EQ(Round(CV{TQBC(1.5, 2.5), TQBC(-0.5, 3.5)}), (CV{TQBC(2, 2), TQBC(-0.0L, 4)}));
  TFpModeScope worker(TFpMode::fpWorker);
  EXPECT_THROW(u / TQBC(0), EZeroDivide);
}

// Sum and product of no components are the neutral elements 0 and 1, and the norms that add up are
// 0. A maximum has no candidate, so MaxNorm raises instead of returning 0.
TEST(ComplexVector, EmptyVector) {
  const CV e;
  EXPECT_EQ(sum(e), TQBC(0, 0));
  EXPECT_EQ(product(e), TQBC(1, 0));
  EXPECT_EQ(S(e), "()");
  EXPECT_TRUE(e.IsZeroVector());
  EXPECT_TRUE(e.IsReal());
  EXPECT_EQ(e.Norm(), 0);
  EXPECT_EQ(e.SumNorm(), 0);
  EXPECT_MATH_ERROR(e.MaxNorm(), u"Cannot find maximum component in a vector of dimension 0.");
  EXPECT_MATH_ERROR(e.kNorm(1), u"Cannot truncate vector at this index.");
  EXPECT_TRUE(e.Subvector(0, 0).IsEmpty());
  EXPECT_TRUE(e.Reduce(3).IsEmpty());
  TFpModeScope worker(TFpMode::fpWorker);
  EXPECT_THROW(GeometricMean(e), EZeroDivide);
}

TEST(ComplexVector, RealConversionAndParts) {
  const CV z = RV{1, 2};
  EXPECT_EQ(z, (CV{TQBC(1, 0), TQBC(2, 0)}));
  EXPECT_EQ(z.RealPart(), (RV{1, 2}));
  EXPECT_EQ(z.ImaginaryPart(), (RV{0, 0}));
  const CV w{TQBC(3, -4), TQBC(0, 2)};
  EXPECT_EQ(w.Abs(), (RV{5, 2}));
  EXPECT_EQ(w.ImaginaryPart(), (RV{-4, 2}));
  EXPECT_TRUE(CV({TQBC(1), TQBC(2, 1e-17L)}).IsReal());
  EXPECT_FALSE(CV({TQBC(1), TQBC(2, 1e-15L)}).IsReal());
  EXPECT_EQ(S(CV{TQBC(1, 2), TQBC(-3)}), "(1 + 2⋅i, -3)");
}

// The moduli are 5, 2 and 1, from which the expected norms follow: sum 8, √(25 + 4 + 1) = √30 for
// p = 2 and ∛(125 + 8 + 1) = ∛134 for p = 3.
TEST(ComplexVector, Norms) {
  const CV u{TQBC(3, -4), TQBC(0, 2), TQBC(-1)};
  EXPECT_EQ(u.MaxNorm(), 5);
  EXPECT_EQ(u.SumNorm(), 8);
  EXPECT_EQ(u.pNorm(1), 8);
  EXPECT_EQ(u.pNorm(std::numeric_limits<TQBR>::infinity()), 5);
  EXPECT_NEAR_LD((u.pNorm(2)), std::sqrt(30.0L), 1e-15);
  EXPECT_NEAR_LD((u.pNorm(3)), std::cbrt(134.0L), 1e-14);
  // kNorm adds the k largest moduli, 5 + 2 = 7 here. A k above the dimension adds them all; 0 is
  // refused.
  EXPECT_EQ(u.kNorm(2), 7);
  EXPECT_EQ(u.kNorm(9), 8);
  EXPECT_MATH_ERROR(u.kNorm(0), u"Cannot truncate vector at this index.");
  EXPECT_TRUE(CV({TQBC(1e-17L, -1e-17L)}).IsZeroVector());
  EXPECT_FALSE(CV({TQBC(0, 1e-3L)}).IsZeroVector(1e-4L));
}

TEST(ComplexVector, Normalisation) {
  CV z{TQBC(), TQBC()};
  EXPECT_MATH_ERROR(z.Normalize(), u"Cannot normalize the zero vector.");
  EXPECT_MATH_ERROR(z.Normalized(), u"Cannot normalize the zero vector.");
  // On a zero vector the tolerant pair still differs in ownership: NormalizeIfNonzero returns the
  // same storage, NormalizedIfNonzero a separate copy.
  EXPECT_TRUE(z.NormalizeIfNonzero().SharesStorageWith(z));
  const CV c = z.NormalizedIfNonzero();
  EXPECT_FALSE(c.SharesStorageWith(z));
  EXPECT_EQ(c, z);
  const CV u{TQBC(0, 3), TQBC(4)};
  EXPECT_EQ(u.Normalized(), (CV{TQBC(0, 0.6L), TQBC(0.8L)}));
  EXPECT_EQ(u[0], TQBC(0, 3));
}

TEST(ComplexVector, StructureErrors) {
  const CV u{TQBC(1), TQBC(2), TQBC(3), TQBC(4), TQBC(5)};
  EXPECT_EQ(u.Reduce(2), (CV{TQBC(1), TQBC(3), TQBC(5)}));
  EXPECT_EQ(u.TruncateAt(2), (CV{TQBC(1), TQBC(2)}));
  // Both bounds are inclusive and the lower one is clamped to 0, which leaves indices 0 and 1. The
  // length is to − from + 1, so (3, 2) below gives 0 and is allowed, while (4, 1) gives −2 and
  // raises.
  EXPECT_EQ(u.Subvector(-3, 1), (CV{TQBC(1), TQBC(2)}));
  EXPECT_TRUE(u.Subvector(3, 2).IsEmpty());
  EXPECT_EQ(u.Subvector({4, 0, 4}), (CV{TQBC(5), TQBC(1), TQBC(5)}));
  EXPECT_MATH_ERROR(u.TruncateAt(6), u"Cannot truncate vector at this index.");
  EXPECT_MATH_ERROR(u.Reduce(0), u"Cannot reduce vector using a non-positive step.");
  EXPECT_MATH_ERROR(u.Subvector(4, 1), u"Cannot create vector with negative dimension.");
  EXPECT_MATH_ERROR(u.Subvector({5}), u"Invalid subvector specification.");
  EXPECT_MATH_ERROR(CV(-1, TQBC()), u"Cannot create vector with negative dimension.");
  EXPECT_EQ(CV(2, I), (CV{I, I}));
}

TEST(ComplexVector, CleanUp) {
  // The fifth component differs from 1 + i by 1e-17, which long double must be able to hold: the
  // exact routines keep it apart, those with a tolerance merge it. The Adj variants compare
  // neighbours only, so the 1 + i after the 2 survives there.
  const CV u{TQBC(1, 1), TQBC(1, 1), TQBC(2), TQBC(1, 1), TQBC(1, 1 + 1e-17L), TQBC(-0.0L)};
  EXPECT_EQ(u.UniqueAdj(), (CV{TQBC(1, 1), TQBC(2), TQBC(1, 1), TQBC(1, 1 + 1e-17L), TQBC(-0.0L)}));
  EXPECT_EQ(u.Unique(), (CV{TQBC(1, 1), TQBC(2), TQBC(1, 1 + 1e-17L), TQBC(0)}));
  EXPECT_EQ(u.UniqueEps(), (CV{TQBC(1, 1), TQBC(2), TQBC(0)}));
  EXPECT_EQ(u.UniqueAdjEps(), (CV{TQBC(1, 1), TQBC(2), TQBC(1, 1), TQBC(0)}));
  EXPECT_EQ(u.Replace(TQBC(1, 1), TQBC(9), 1e-10L).Filter([](const TQBC &c) { return c == TQBC(9); }).Dimension(), 4);
  EXPECT_EQ(
      u.Replace([](const TQBC &c) { return c.Im == 0; }, I).Filter([](const TQBC &c) { return c == I; }).Dimension(),
      2);
  EXPECT_EQ(u.Replace(I), CV(6, I));
  EXPECT_EQ(u.Apply([](const TQBC &c) { return c.Conjugate(); })[0], TQBC(1, -1));
  CV d{TQBC(2.00000000001L, -2.9999999999L), TQBC(2.1L, 0.5L)};
  d.Defuzz(1e-9);
  EXPECT_EQ(d, (CV{TQBC(2, -3), TQBC(2.1L, 0.5L)}));
}

TEST(ComplexVector, SortOrders) {
  CV u{TQBC(0, 3), TQBC(-1), TQBC(2, 2), TQBC(1)};
  u.Sort(TModulusQBCComparerInstance);
  // −1 and 1 tie at modulus 1, so the expected list is sorted by the same comparer instead of
  // fixing their order by hand.
  EXPECT_EQ(u, (CV{TQBC(-1), TQBC(1), TQBC(2, 2), TQBC(0, 3)}).Sort(TModulusQBCComparerInstance));
  EXPECT_EQ(u[3], TQBC(0, 3));
  u.SafeSort([](const TQBC &a, const TQBC &b) { return a.Im < b.Im ? -1 : (a.Im > b.Im ? 1 : 0); });
  EXPECT_EQ(u[3], TQBC(0, 3));
  EXPECT_EQ(u[2], TQBC(2, 2));
  CV s = u;
  s.Shuffle();
  EXPECT_TRUE(s.SharesStorageWith(u));
  EXPECT_EQ(s.Dimension(), 4);
}

TEST(ComplexVector, SumsAndMeans) {
  const CV u{TQBC(1, 1), TQBC(1, -1)};
  EXPECT_EQ(sum(u), TQBC(2, 0));
  EXPECT_EQ(product(u), TQBC(2, 0));
  // Principal square roots 2i and 3i: the mean of two negative numbers is −6.
  EXPECT_NEAR_LD((GeometricMean(CV{TQBC(-4), TQBC(-9)}).Re), -6.0, 1e-15);
  const TQBC h = HarmonicMean(u);  // 1/(1+i) + 1/(1−i) = 1
  EXPECT_NEAR_LD((h.Re), 2.0, 1e-18);
  EXPECT_NEAR_LD((h.Im), 0.0, 1e-18);
  EXPECT_EQ(ConcatComplexVectors(u, CV{I}), (CV{TQBC(1, 1), TQBC(1, -1), I}));
  EXPECT_TRUE(SameVectorEps(u, CV{TQBC(1, 1 + 1e-17L), TQBC(1, -1)}));
  EXPECT_FALSE(SameVectorEps(u, CV{TQBC(1, 1.001L), TQBC(1, -1)}, 1e-6L));
  EXPECT_FALSE(SameVectorEps(u, CV{TQBC(1, 1)}));
  TFpModeScope worker(TFpMode::fpWorker);
  EXPECT_THROW(HarmonicMean(CV{TQBC(1), TQBC(0)}), EZeroDivide);
}

TEST(ComplexVector, ParallelAngleCross) {
  // The common factor may be complex: i·(1, i) = (i, −1). In the next line the ratios are 1 and
  // −i, so no single factor fits.
  EXPECT_TRUE(AreParallel(CV{TQBC(1), I}, CV{I, TQBC(-1)}, 0));
  EXPECT_FALSE(AreParallel(CV{TQBC(1), I}, CV{TQBC(1), TQBC(-1)}, 0));
  EXPECT_TRUE(AreParallel(CV{TQBC(), TQBC()}, CV{TQBC(5), I}, 0));
  // Zero in the first pair on one side: the ratio comes from the next pair.
  EXPECT_FALSE(AreParallel(CV{TQBC(), TQBC(1)}, CV{TQBC(1), TQBC()}, 0));
  EXPECT_MATH_ERROR(AreParallel(CV{I}, CV{I, I}), u"Vectors are of different dimension.");

  EXPECT_MATH_ERROR(AngleBetween(CV{TQBC(1), TQBC()}, CV{TQBC(), TQBC()}), u"Cannot compute angle to the zero vector.");
  // The norms √6 and √24 are irrational, so their rounded product can put the cosine slightly off
  // 1; the angle must still come out as exactly 0.
  EXPECT_EQ(AngleBetween(CV{TQBC(1, 1), TQBC(2)}, CV{TQBC(2, 2), TQBC(4)}), 0);
  EXPECT_EQ(AngleBetween(CV{TQBC(1, 1)}, CV{TQBC(-1, -1)}), std::numbers::pi_v<TQBR>);
  EXPECT_NEAR_LD((AngleBetween(CV{TQBC(1), TQBC()}, CV{TQBC(), TQBC(2)})), std::numbers::pi_v<TQBR> / 2, 1e-18);
  // Only the real part of the Hermitian product counts: 1 against i is a right
  // angle.
  EXPECT_NEAR_LD((AngleBetween(CV{TQBC(1)}, CV{I})), std::numbers::pi_v<TQBR> / 2, 1e-18);
  EXPECT_MATH_ERROR(AngleBetween(CV{I}, CV{I, I}), u"Cannot compute angle between vectors of different dimension.");

  // No conjugation takes place here, unlike in the Hermitian product: the third component is 1·i =
  // i, not −i.
  EXPECT_EQ(CrossProduct(CV{TQBC(1), TQBC(), TQBC()}, CV{TQBC(), I, TQBC()}), (CV{TQBC(), TQBC(), I}));
  EXPECT_MATH_ERROR(CrossProduct(CV{I, I}, CV{I, I, I}), u"Vector cross product only defined in ℂ³.");
}

}  // namespace
