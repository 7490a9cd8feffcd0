// Tests of the special complex matrices and the complex matrix predicates.
#include <gtest/gtest.h>

#include "QBComplexMatrix.h"
#include "RealAlgebraTestHelpers.h"

namespace {

const TQBC I(0, 1);

TEST(ComplexSpecialMatrices, IdentityAndCirculant) {
  // Size 0 is a legal request that yields the empty matrix, while a negative size raises the size
  // error, so the two cases cannot share one check.
  EXPECT_TRUE(ComplexIdentityMatrix(0).IsEmpty());
  EXPECT_MATH_ERROR(ComplexIdentityMatrix(-1), u"A matrix must have size at least 1×1.");
  EXPECT_EQ(ComplexIdentityMatrix(2), TComplexMatrix({{1, 0}, {0, 1}}));
  // Each row is the one above shifted right by one place with wraparound: in 1, 2, 3 the final 3
  // moves to the front and gives 3, 1, 2.
  EXPECT_EQ(CirculantMatrix(TComplexVector{1, 2, 3}), TComplexMatrix({{1, 2, 3}, {3, 1, 2}, {2, 3, 1}}));
  EXPECT_MATH_ERROR(CirculantMatrix(TComplexVector()), u"A matrix must have size at least 1×1.");
}

TEST(ComplexSpecialMatrices, ToeplitzAndHankelCorners) {
  const TComplexVector row{1, 2, 3};
  // The first row sets the column count and the first column the row count, here 2×3. The corner
  // belongs to both vectors, so the column adds only the 4 below it.
  EXPECT_EQ(ToeplitzMatrix(row, TComplexVector{1, 4}), TComplexMatrix({{1, 2, 3}, {4, 1, 2}}));
  // The two corners are compared with a margin: a difference of 1e-20 in the imaginary part
  // passes, while 0.001 in the next check is refused.
  EXPECT_EQ(ToeplitzMatrix(row, TComplexVector{TQBC(1, 1e-20L), 4}), TComplexMatrix({{1, 2, 3}, {4, 1, 2}}));
  EXPECT_MATH_ERROR(ToeplitzMatrix(row, TComplexVector{TQBC(1, 0.001L), 4}),
                    u"The first element of the first row must equal the first element of the first column.");
  EXPECT_MATH_ERROR(ToeplitzMatrix(TComplexVector(), row), u"The given vectors must be of dimension one or greater.");
  // Here the shared corner is the top right one. The entry at (r, c) depends only on r + c, so the
  // 3 that ends the row also appears at (1, 1), and the column supplies the 4 after it.
  EXPECT_EQ(HankelMatrix(row, TComplexVector{3, 4}), TComplexMatrix({{1, 2, 3}, {2, 3, 4}}));
  EXPECT_MATH_ERROR(HankelMatrix(row, TComplexVector{TQBC(3, 1), 4}),
                    u"The last element of the first row must equal the first element of the last column.");
  EXPECT_MATH_ERROR(HankelMatrix(row, TComplexVector()), u"The specified vectors must be of dimension one or greater.");
}

TEST(ComplexSpecialMatrices, VandermondeAndReflection) {
  // The second argument is the number of columns, so the single node i gives its powers 0 to 2: 1,
  // i and i² = −1. Without that argument, as below, two nodes give a square 2×2 matrix.
  const TComplexMatrix V = VandermondeMatrix(TComplexVector{I}, 3);
  EXPECT_EQ(V, TComplexMatrix({{1, I, -1}}));
  EXPECT_EQ(VandermondeMatrix(TComplexVector{2, I}).Size(), TMatrixSize(2, 2));
  EXPECT_MATH_ERROR(VandermondeMatrix(TComplexVector()), u"A matrix must have size at least 1×1.");
  // The entry is 1 − 2·v·conj(v)/|v|². For the component i that is 1 − 2·1/1 = −1; without the
  // conjugate, i·i = −1 would give 3 instead.
  EXPECT_EQ(ReflectionMatrix(TComplexVector{0, I}), TComplexMatrix({{1, 0}, {0, -1}}));
  EXPECT_MATH_ERROR(ReflectionMatrix(TComplexVector{TQBC(1e-17L, 1e-17L)}), u"Vector cannot be zero.");
  // A reflection is unitary and Hermitian for any nonzero vector.
  const TComplexMatrix H = ReflectionMatrix(TComplexVector{TQBC(1, 2), TQBC(-3, 0.5L), I});
  // The entries involve a division by |v|² = 5 + 9.25 + 1 = 15.25, which is subject to rounding,
  // so both checks pass an explicit margin.
  EXPECT_TRUE(H.IsUnitary(1e-17L));
  EXPECT_TRUE(H.IsHermitian(1e-17L));
}

TEST(ComplexMatrixPredicates, HermitianUnitaryOrthogonal) {
  // The off-diagonal entries 1 + i and 1 − i are conjugates but not equals, which makes the matrix
  // Hermitian and keeps it from being symmetric.
  const TComplexMatrix H({{2, TQBC(1, 1)}, {TQBC(1, -1), 3}});
  EXPECT_TRUE(H.IsHermitian());
  EXPECT_FALSE(H.IsSymmetric());
  EXPECT_TRUE(H.IsNormal());
  // With i on the diagonal the adjoint is −U and the transpose is U itself. One matrix therefore
  // tells the predicates built on the adjoint from those built on the plain transpose.
  const TComplexMatrix U({{I, 0}, {0, I}});
  EXPECT_TRUE(U.IsUnitary());
  EXPECT_TRUE(U.IsSkewHermitian());
  EXPECT_FALSE(U.IsOrthogonal());  // Aᵀ·A = −I
  EXPECT_TRUE(U.IsSymmetric());
  EXPECT_FALSE(U.IsSkewSymmetric());
  // Predicates that need a square matrix answer false for a 2×3 one instead of raising an error.
  EXPECT_FALSE(TComplexMatrix({{1, 2, 3}, {4, 5, 6}}).IsNormal());
  EXPECT_FALSE(TComplexMatrix({{1, 2, 3}, {4, 5, 6}}).IsHermitian());
}

TEST(ComplexMatrixPredicates, ZeroTestsLookAtPartsNotModulus) {
  // The tiny entry lies on the diagonal, which IsDiagonal does not restrict; IsIdentity fails
  // because that entry is close to 0 where a 1 is needed.
  EXPECT_TRUE(TComplexMatrix({{1, 0}, {0, TQBC(0, 1e-20L)}}).IsDiagonal(0));
  EXPECT_FALSE(TComplexMatrix({{1, 0}, {0, TQBC(0, 1e-20L)}}).IsIdentity(0));
  // An argument of 0 still leaves a small margin. Both parts, 9e-17, are within it although the
  // modulus is about 1.27e-16, and the 2e-16 in the next check is outside it.
  EXPECT_TRUE(TComplexMatrix({{1, TQBC(9e-17L, 9e-17L)}, {0, 1}}).IsDiagonal(0));
  EXPECT_FALSE(TComplexMatrix({{1, TQBC(2e-16L, 0)}, {0, 1}}).IsDiagonal(0));
  EXPECT_TRUE(TComplexMatrix({{1, TQBC(0, 1e-3L)}, {0, 1}}).IsIdentity(1e-2L));
  // Comparisons with NaN are false, so a test phrased as "no part exceeds the margin" would let
  // NaN through. Even the 1×1 case, which has nothing off the diagonal, must be refused.
  const TComplexMatrix N({{TQBC(NAN, 0)}});
  EXPECT_FALSE(N.IsZeroMatrix());
  EXPECT_FALSE(N.IsScalar());
}

TEST(ComplexMatrixPredicates, StructuredForms) {
  struct TCase {
    const char* name;
    TComplexMatrix A;
    // A call through a member pointer cannot use default arguments, so the loop passes the margin
    // itself. Only predicates with exactly this signature fit in the table.
    bool (TComplexMatrix::*test)(TQBR) const;
    bool expected;
  };
  // The circulant, Toeplitz and Hankel rows take their matrices from the builders, so builder and
  // predicate are checked against each other. Other rows hinge on one entry: 1, i, 1 is no
  // Vandermonde row because i² = −1, and the Hessenberg case fails on the i two places below the
  // diagonal.
  const TCase cases[] = {
      {"vandermonde", TComplexMatrix({{1, I, -1}, {1, 2, 4}}), &TComplexMatrix::IsVandermonde, true},
      {"not vandermonde", TComplexMatrix({{1, I, 1}}), &TComplexMatrix::IsVandermonde, false},
      {"circulant", CirculantMatrix(TComplexVector{I, 2, 3}), &TComplexMatrix::IsCirculant, true},
      {"toeplitz", ToeplitzMatrix(TComplexVector{I, 2, 3}, TComplexVector{I, 5}), &TComplexMatrix::IsToeplitz, true},
      {"hankel", HankelMatrix(TComplexVector{1, I, 3}, TComplexVector{3, -I}), &TComplexMatrix::IsHankel, true},
      {"not hankel", TComplexMatrix({{1, 2}, {3, 4}}), &TComplexMatrix::IsHankel, false},
      {"permutation", TComplexMatrix({{0, 1}, {1, 0}}), &TComplexMatrix::IsPermutation, true},
      {"binary with i", TComplexMatrix({{0, I}, {1, 0}}), &TComplexMatrix::IsBinary, false},
      {"reversal", TComplexMatrix({{0, 1}, {1, 0}}), &TComplexMatrix::IsReversal, true},
      {"centrosymmetric", TComplexMatrix({{I, 2}, {2, I}}), &TComplexMatrix::IsCentrosymmetric, true},
      {"upper bidiagonal", TComplexMatrix({{1, I, 0}, {0, 1, I}, {0, 0, 1}}), &TComplexMatrix::IsUpperBidiagonal, true},
      {"lower bidiagonal", TComplexMatrix({{1, I, 0}, {0, 1, I}, {0, 0, 1}}), &TComplexMatrix::IsLowerBidiagonal,
       false},
      {"tridiagonal", TComplexMatrix({{1, I, 0}, {I, 1, I}, {0, I, 1}}), &TComplexMatrix::IsTridiagonal, true},
      {"upper hessenberg", TComplexMatrix({{1, 1, 1}, {I, 1, 1}, {I, 0, 1}}), &TComplexMatrix::IsUpperHessenberg,
       false},
      {"row echelon", TComplexMatrix({{I, 1, 1}, {0, 0, 2}}), &TComplexMatrix::IsRowEchelonForm, true},
      {"reduced needs pivot 1", TComplexMatrix({{I, 0}, {0, 1}}), &TComplexMatrix::IsReducedRowEchelonForm, false},
      {"reduced", TComplexMatrix({{1, I, 0}, {0, 0, 1}}), &TComplexMatrix::IsReducedRowEchelonForm, true},
      {"idempotent", TComplexMatrix({{1, 0}, {0, 0}}), &TComplexMatrix::IsIdempotent, true},
      {"involution", TComplexMatrix({{0, I}, {-I, 0}}), &TComplexMatrix::IsInvolution, true},
      {"nilpotent", TComplexMatrix({{0, I}, {0, 0}}), &TComplexMatrix::IsNilpotent, true},
      {"scalar", TComplexMatrix({{I, 0}, {0, I}}), &TComplexMatrix::IsScalar, true},
  };
  // The parentheses around the member access are needed because a function call binds tighter than
  // the .* operator.
  for (const TCase& c : cases) EXPECT_EQ((c.A.*c.test)(0), c.expected) << c.name;
}

TEST(ComplexMatrixPredicates, RowTestsNilpotencyAndDominance) {
  const TComplexMatrix A({{0, 0, 0}, {0, 0, I}, {0, 0, 0}});
  // Rows and columns count from 0: the only nonzero entry of row 1 is in column 2, the last one.
  // The row still counts as essentially zero, yet NumZeroRows does not include it.
  EXPECT_EQ(A.PivotPos(1), 2);
  EXPECT_TRUE(A.IsEssentiallyZeroRow(1));
  EXPECT_EQ(A.NumZeroRows(), 2);
  // Counting from the bottom stops at row 1, so the zero row 0 adds to NumZeroRows but not to this
  // number.
  EXPECT_EQ(A.NumTrailingZeroRows(), 1);
  EXPECT_GENERAL_ERROR(A.PivotPos(5, 0), u"The specified row does not exist.");
  EXPECT_EQ(TComplexMatrix({{0, I}, {0, 0}}).NilpotencyIndex(), 2);
  // The powers of this matrix keep i^k in the corner and never vanish, which is reported as −1
  // rather than as an error. A non-square matrix does raise one.
  EXPECT_EQ(TComplexMatrix({{I, 0}, {0, 0}}).NilpotencyIndex(), -1);
  EXPECT_MATH_ERROR(TComplexMatrix({{1, 2}}).NilpotencyIndex(), u"Cannot find nilpotency index of non-square matrix.");
  EXPECT_MATH_ERROR(TComplexMatrix({{1, 2}}).CommutesWith(TComplexMatrix({{1, 2}})),
                    u"When multiplying two matrices, the number of columns in the first matrix has to equal the "
                    u"number of rows in the second matrix.");
  // In each row the diagonal modulus 1 equals the sum of the other moduli, |i| = 1. Equality
  // satisfies the weak condition and fails the strict one.
  const TComplexMatrix D({{1, I}, {I, 1}});
  EXPECT_TRUE(D.IsDiagonallyDominant());
  EXPECT_FALSE(D.IsStrictlyDiagonallyDominant());
  // Dominance is judged by modulus: |3 + 4i| = 5 exceeds 3, although the real part alone would
  // only tie with it.
  EXPECT_TRUE(TComplexMatrix({{TQBC(3, 4), TQBC(3, 0)}, {I, 2}}).IsStrictlyDiagonallyDominant());
  EXPECT_FALSE(TComplexMatrix({{1, 2}}).IsDiagonallyDominant());
}

}  // namespace
