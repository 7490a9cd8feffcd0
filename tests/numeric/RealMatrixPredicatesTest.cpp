// Tests of the real matrix predicates and row tests.
#include <gtest/gtest.h>

#include <limits>

#include "QBRealMatrix.h"
#include "RealAlgebraTestHelpers.h"

namespace {

using M = TRealMatrix;

TEST(RealMatrixPredicates, RowTests) {
  const M z{{0, 0}, {1, 0}, {0, 0}};
  // Trailing rows are counted from the bottom up to the first non-zero row, so the zero row 0
  // counts only in NumZeroRows.
  EXPECT_EQ(z.NumTrailingZeroRows(), 1);
  EXPECT_EQ(z.NumZeroRows(), 2);
  EXPECT_EQ(z.PivotPos(1), 0);
  // A zero row has no pivot, which is reported as −1 rather than as an error; a row index out of
  // range throws.
  EXPECT_EQ(z.PivotPos(0), -1);
  EXPECT_GENERAL_ERROR(z.PivotPos(5, 0), u"The specified row does not exist.");
  EXPECT_GENERAL_ERROR(z.IsZeroRow(-1), u"The specified row does not exist.");
  // An essentially zero row may differ from zero in its last column only. Read as an augmented
  // system, (0, 0, 3) says 0 = 3 and so marks an unsolvable system.
  const M aug{{0, 0, 3}, {0, 1, 3}};
  EXPECT_TRUE(aug.IsEssentiallyZeroRow(0));
  EXPECT_FALSE(aug.IsEssentiallyZeroRow(1));
  // Together with the next line this brackets the default tolerance between 1e-17 and 1e-15.
  EXPECT_TRUE((M{{1e-17L, 0}}).IsZeroRow(0));
  EXPECT_FALSE((M{{1e-15L, 0}}).IsZeroRow(0));
  EXPECT_TRUE((M{{1e-15L, 0}}).IsZeroRow(0, 1e-14L));
}

TEST(RealMatrixPredicates, EchelonForms) {
  struct {
    M a;
    bool ref, rref;
  } cases[] = {
      {M(TMatrixSize(3), 0.0L), true, true}, {M{{0, 1}, {1, 0}}, false, false},
      {M{{1, 0}, {0, 1}}, true, true},       {M{{1, 2}, {0, 1}}, true, false},
      {M{{2, 0}, {0, 1}}, true, false},      {M{{1, 2, 0}, {0, 0, 1}, {0, 0, 0}}, true, true},
      {M{{0, 0}, {1, 0}}, false, false},     {M{{1, 5}, {0, 0}, {0, 1}}, false, false},
  };
  // A 2 above a pivot, as in {{1, 2}, {0, 1}}, or a pivot of 2 spoils only the reduced form. In
  // {{1, 2, 0}, {0, 0, 1}, {0, 0, 0}} the 2 stands in a column without a pivot and is allowed. A
  // zero row above a non-zero one fails both forms.
  for (const auto& c : cases) {
    SCOPED_TRACE(Utf16ToUtf8(c.a.str(InputFormatOptions)));
    EXPECT_EQ(c.a.IsRowEchelonForm(), c.ref);
    EXPECT_EQ(c.a.IsReducedRowEchelonForm(), c.rref);
  }
  // With no rows there is nothing to violate the conditions, so both forms hold.
  EXPECT_TRUE(EmptyRealMatrix.IsRowEchelonForm() && EmptyRealMatrix.IsReducedRowEchelonForm());
}

TEST(RealMatrixPredicates, ZeroPatternsAndTolerance) {
  // Diagonal form does not need a square matrix, but the identity does, even when the leading
  // block is one.
  const M d23{{1, 0, 0}, {0, 2, 0}};
  EXPECT_TRUE(d23.IsDiagonal());
  EXPECT_FALSE(d23.IsIdentity());
  EXPECT_FALSE((M{{1, 0, 0}, {0, 1, 0}}).IsIdentity());
  // An argument of 0 does not ask for an exact test: 1e-17 still passes as zero here, while 1e-15
  // fails on the next line.
  EXPECT_TRUE((M{{1, 1e-17L}, {0, 1}}).IsIdentity(0));
  EXPECT_FALSE((M{{1, 1e-15L}, {0, 1}}).IsDiagonal(0));
  EXPECT_TRUE((M{{1, 1e-15L}, {0, 1}}).IsDiagonal(1e-14L));
  EXPECT_TRUE((M{{3, 0}, {0, 3}}).IsScalar());
  EXPECT_FALSE((M{{3, 0}, {0, 2}}).IsScalar());
  EXPECT_TRUE((M{{0, 1}, {1, 0}}).IsReversal());
  EXPECT_TRUE((M{{0, 2}, {1, 0}}).IsAntiDiagonal());
  EXPECT_FALSE((M{{0, 2}, {1, 0}}).IsReversal());
  const M u{{1, 2, 3}, {0, 4, 5}, {0, 0, 6}};
  EXPECT_TRUE(u.IsUpperTriangular() && u.IsTriangular() && !u.IsLowerTriangular());
  EXPECT_TRUE(u.Transpose().IsLowerTriangular());
  const M h{{1, 2, 3}, {4, 5, 6}, {0, 7, 8}};
  // The 3 in the corner rules out the lower Hessenberg form, and with it the tridiagonal one.
  EXPECT_TRUE(h.IsUpperHessenberg() && !h.IsLowerHessenberg() && !h.IsTridiagonal());
  const M t{{1, 2, 0}, {3, 4, 5}, {0, 6, 7}};
  EXPECT_TRUE(t.IsTridiagonal() && !t.IsBidiagonal());
  const M ub{{1, 2, 0}, {0, 4, 5}, {0, 0, 7}};
  EXPECT_TRUE(ub.IsUpperBidiagonal() && ub.IsBidiagonal() && !ub.IsLowerBidiagonal());
  EXPECT_TRUE(ub.Transpose().IsLowerBidiagonal());
  EXPECT_FALSE((M{{1, 2, 0}, {0, 4, 5}}).IsTridiagonal());  // needs a square matrix
  // Comparisons with a NaN are false, so a test of the form "larger than the tolerance" does not
  // reject it.
  const TQBR nan = std::numeric_limits<TQBR>::quiet_NaN();
  EXPECT_TRUE((M{{1, nan}, {0, 1}}).IsDiagonal());  // a NaN counts as zero under the tolerance tests
}

TEST(RealMatrixPredicates, StructuredForms) {
  // A single row has no second row to disagree with, so the patterns hold trivially.
  EXPECT_TRUE((M{{1, 2, 3}}).IsCirculant() && (M{{1, 2, 3}}).IsToeplitz() && (M{{1, 2, 3}}).IsHankel());
  EXPECT_TRUE(CirculantMatrix(TRealVector{1, 2, 3}).IsCirculant());
  // Each row of a circulant matrix is the one above shifted right cyclically, so (3, 1, 2) would
  // have to follow (1, 2, 3).
  EXPECT_FALSE((M{{1, 2, 3}, {3, 2, 1}}).IsCirculant());
  EXPECT_TRUE((M{{1, 2, 3}, {4, 1, 2}}).IsToeplitz());
  EXPECT_FALSE((M{{1, 2, 3}, {4, 1, 3}}).IsToeplitz());
  EXPECT_TRUE((M{{1, 2, 3}, {2, 3, 4}, {3, 4, 5}}).IsHankel());
  EXPECT_FALSE((M{{1, 2, 3}, {2, 4, 4}, {3, 4, 5}}).IsHankel());
  // The rows are the powers 1, x, x² for x = 2 and x = 3; a row starting with 2 cannot be one.
  EXPECT_TRUE((M{{1, 2, 4}, {1, 3, 9}}).IsVandermonde());
  EXPECT_FALSE((M{{2, 4, 8}}).IsVandermonde());
  // The matrix must stay the same when turned by 180 degrees, so the opposite corners 2 and 3 in
  // the next case fail.
  EXPECT_TRUE((M{{1, 2}, {2, 1}}).IsCentrosymmetric());
  EXPECT_FALSE((M{{1, 2}, {3, 1}}).IsCentrosymmetric());
  EXPECT_TRUE(IdentityMatrix(2).IsPermutation());
  EXPECT_TRUE((M{{0, 1, 0}, {0, 0, 1}, {1, 0, 0}}).IsPermutation());
  EXPECT_FALSE((M{{1, 1}, {0, 0}}).IsPermutation());
  EXPECT_TRUE((M{{1, 1}, {0, 0}}).IsBinary());
  EXPECT_FALSE((M{{1, 2}}).IsBinary());
}

TEST(RealMatrixPredicates, AlgebraicProperties) {
  const M s{{1, 2}, {2, 3}}, k{{0, 2}, {-2, 0}};
  EXPECT_TRUE(s.IsSymmetric() && !s.IsSkewSymmetric());
  EXPECT_TRUE(k.IsSkewSymmetric() && !k.IsSymmetric());
  EXPECT_TRUE(k.IsNormal() && s.IsNormal());
  // A·Aᵀ is {{2, 1}, {1, 1}} but Aᵀ·A is {{1, 1}, {1, 2}}.
  EXPECT_FALSE((M{{1, 1}, {0, 1}}).IsNormal());
  EXPECT_FALSE((M{{1, 2, 3}, {4, 5, 6}}).IsNormal());
  EXPECT_TRUE(PlaneRotationMatrix(2, 0, 1, 0.3L).IsOrthogonal());
  EXPECT_FALSE(s.IsOrthogonal());
  EXPECT_TRUE((M{{1, 0}, {0, 0}}).IsIdempotent());
  EXPECT_TRUE(ReversalMatrix(3).IsInvolution());
  EXPECT_FALSE(s.IsInvolution());
  // Sizes that cannot be multiplied give the error of the product itself, not the answer false.
  EXPECT_MATH_ERROR(s.CommutesWith(M{{1, 2, 3}}),
                    u"When multiplying two matrices, the number of columns in the first "
                    u"matrix has to equal the number of rows in the second matrix.");
  EXPECT_TRUE(s.CommutesWith(IdentityMatrix(2)));
}

TEST(RealMatrixPredicates, Nilpotency) {
  EXPECT_EQ((M{{0, 1}, {0, 0}}).NilpotencyIndex(), 2);
  EXPECT_EQ(M(TMatrixSize(2), 0.0L).NilpotencyIndex(), 1);
  EXPECT_EQ(IdentityMatrix(2).NilpotencyIndex(), -1);
  EXPECT_EQ(BackwardShiftMatrix(4).NilpotencyIndex(), 4);
  // Both rows cancel in the square: 1·1 + 1·(−1) = 0, so the index is 2 although no element is 0.
  EXPECT_EQ((M{{1, 1}, {-1, -1}}).NilpotencyIndex(), 2);
  EXPECT_EQ((M{{0, 1}, {1, 0}}).NilpotencyIndex(), -1);  // trace 0, yet not nilpotent
  EXPECT_TRUE(BackwardShiftMatrix(3).IsNilpotent());
  // IsNilpotent answers false for a non-square matrix, whereas NilpotencyIndex throws.
  EXPECT_FALSE((M{{0, 1, 0}}).IsNilpotent());
  EXPECT_MATH_ERROR((M{{0, 1, 0}, {0, 0, 0}}).NilpotencyIndex(), u"Cannot find nilpotency index of non-square matrix.");
}

TEST(RealMatrixPredicates, SignsAndDominance) {
  EXPECT_TRUE((M{{1, 2}}).IsPositive());
  // An element within the tolerance of 0 counts as 0: 1e-17 is not positive, and −1e-17 still
  // passes as non-negative.
  EXPECT_FALSE((M{{1e-17L, 2}}).IsPositive());
  EXPECT_TRUE((M{{-1e-17L, 2}}).IsNonNegative());
  EXPECT_TRUE((M{{-1, -2}}).IsNegative() && (M{{0, -2}}).IsNonPositive());
  const M ones{{1, 1}, {1, 1}};
  // In each row the diagonal 1 equals the sum of the others, which satisfies the weak test but not
  // the strict one.
  EXPECT_TRUE(ones.IsDiagonallyDominant());
  EXPECT_FALSE(ones.IsStrictlyDiagonallyDominant());
  EXPECT_TRUE((M{{3, -1, 1}, {0, 2, 1}, {1, 1, 3}}).IsStrictlyDiagonallyDominant());
  EXPECT_FALSE((M{{1, 2}, {0, 3}}).IsDiagonallyDominant());
  EXPECT_FALSE((M{{1, 0, 0}}).IsDiagonallyDominant());
  // A row sum above the diagonal by rounding only still passes the weak test.
  EXPECT_TRUE((M{{1, 0.5L + 1e-17L, 0.5L}, {0, 1, 0}, {0, 0, 1}}).IsDiagonallyDominant());
  const TQBR nan = std::numeric_limits<TQBR>::quiet_NaN();
  // The weak test accepts whatever does not compare as a violation, and a NaN never does; the
  // strict test needs a comparison to succeed, which a NaN cannot give.
  EXPECT_TRUE((M{{nan}}).IsDiagonallyDominant());
  EXPECT_FALSE((M{{nan}}).IsStrictlyDiagonallyDominant());
}

}  // namespace
