// Tests of real elimination: row-operation log, echelon forms, LU, determinant, inverse, systems, fitting.
#include <gtest/gtest.h>

#include <cmath>

#include "LinearAlgebraTolerance.h"
#include "QBLUFactorization.h"
#include "QBRandom.h"
#include "QBRealMatrix.h"
#include "RealAlgebraTestHelpers.h"

namespace {

using M = TRealMatrix;
using V = TRealVector;
const TQBR kUnit = 1.1e-19L;  // 2⁻⁶³, the unit roundoff of the 80-bit format (rounded up)

TEST(RealRowOperations, InPlaceAndLogged) {
  M a{{1, 2}, {3, 4}};
  M shared = a;
  // The swap gives {{3, 4}, {1, 2}}, the scaling makes row 0 (6, 8), and adding −0.25 times row 0
  // to row 1 gives (1 − 1.5, 2 − 2) = (−0.5, 0). The operations write into the shared storage, so
  // the other handle sees the result.
  a.RowSwap(0, 1).RowScale(0, 2).RowAddMul(1, 0, -0.25L);
  EXPECT_EQ(shared, (M{{6, 8}, {-0.5L, 0}}));
  EXPECT_EQ(a.RowOpCount(), 0);  // logging is off outside the reductions
  a.RowOp({roSwap, 0, 1, 0});
  EXPECT_EQ(a, (M{{-0.5L, 0}, {6, 8}}));
  M d{{1, 1e-17L}, {1, 1}};
  d.RowAddMul(0, 1, -1e-17L, true, 1);  // only from column 1; the result within 1e-16 becomes exactly 0
  // Column 0 must still be exactly 1. Had the operation started there, it would hold 1 − 1e-17,
  // which the 80-bit format can tell from 1.
  EXPECT_EQ(d, (M{{1, 0}, {1, 1}}));
  EXPECT_GENERAL_ERROR(a.RowSwap(0, 2), u"The specified row does not exist.");
}

TEST(RealEchelon, SingularTwoByTwoWithLog) {
  const M a{{1, 2}, {2, 4}};
  // The larger pivot 2 is swapped to the top, and adding −0.5 times that row to (1, 2) leaves (0,
  // 0).
  const M r = a.RowEchelonForm(true);
  EXPECT_EQ(r, (M{{2, 4}, {0, 0}}));
  // EXPECT_EQ cannot tell −0 from 0, so the sign of the cancelled element is checked separately.
  EXPECT_TRUE(std::signbit(r(1, 1)) == false && r(1, 0) == 0);
  EXPECT_EQ(r.RowOpSeq(), (TRealRowOpSequence{{roSwap, 0, 1, 0}, {roAddMul, 1, 0, -0.5L}}));
  // The factor collects the effect of the logged operations on the determinant: −1 for a swap, the
  // scale for a scaling, 1 for adding a multiple of another row.
  EXPECT_EQ(r.RowOpFactor(), -1);
  EXPECT_TRUE(r.CollectRowOpData());
  EXPECT_EQ(a.RowEchelonForm(false).RowOpCount(), 0);
  EXPECT_EQ(a.Rank(), 1);
  EXPECT_EQ(a.Nullity(), 1);
  EXPECT_TRUE(a.IsSingular());
  const M rr = a.ReducedRowEchelonForm(true);
  EXPECT_EQ(rr, (M{{1, 2}, {0, 0}}));
  EXPECT_EQ(rr.RowOpSeq().back(), (TRealRowOperationRecord{roScale, 0, 0, 0.5L}));
  // The swap contributes −1 and the final scaling of row 0 contributes 0.5.
  EXPECT_EQ(rr.RowOpFactor(), -0.5L);
}

TEST(RealEchelon, ReducedFormAndDeterminantFromLog) {
  const M a{{2, 4}, {1, 3}};
  const M r = a.ReducedRowEchelonForm(true);
  EXPECT_EQ(r, IdentityMatrix(2));
  EXPECT_EQ(1 / r.RowOpFactor(), a.Determinant());
  // Replaying the log on the original reproduces the reduction.
  M replay = a.Clone();
  // The records must be applied in their logged order, since row operations do not commute in
  // general.
  for (const auto& op : r.RowOpSeq()) replay.RowOp(op);
  EXPECT_TRUE(SameMatrixEps(replay, r));
  // The log grows past its first 16 records.
  SetRandomSeed(5);
  const M big = RandomMatrix(TMatrixSize(8));
  const M rb = big.ReducedRowEchelonForm(true);
  EXPECT_GT(rb.RowOpCount(), 16);
  EXPECT_TRUE(rb.IsIdentity(1e-15L));
  EXPECT_NEAR_LD((1 / rb.RowOpFactor()), (big.Determinant()),
                 1e-15L * std::fabs(big.Determinant()));
  EXPECT_TRUE(M(TMatrixSize(2, 3), 0.0L).ReducedRowEchelonForm().IsZeroMatrix());
  // Subtracting twice the first row from the second leaves (0, 0, 1), so the second pivot is found
  // in column 2 after column 1 yields none.
  EXPECT_EQ((M{{1, 2, 3}, {2, 4, 7}}).Rank(), 2);
  EXPECT_MATH_ERROR((M{{1, 2, 3}}).IsSingular(), u"IsSingular: Matrix is not square.");
}

TEST(RealEchelon, PivotChoiceDiffersFromLU) {
  const M c{{1}, {-1}, {1}};
  const M r = c.RowEchelonForm(true);
  EXPECT_EQ(r.RowOpSeq().front().RowOperationType, roAddMul);  // ties keep the uppermost row: no swap
  const M sq{{1, 0, 0}, {-1, 1, 0}, {1, 0, 1}};
  M lu;
  TIndexArray p;
  LUDecompose(sq, lu, p);
  // All candidates in column 0 have modulus 1. The echelon form stays with row 0 while LU takes
  // row 2, so unifying the two searches would change their results.
  EXPECT_EQ(p[0], 2);  // ties keep the lowest row
}

TEST(RealLU, FactorsAndPivots) {
  SetRandomSeed(21);
  const M a = RandomMatrix(TMatrixSize(6)) - 0.5L;
  M P, L, U;
  a.LU(P, L, U);
  EXPECT_TRUE(P.IsPermutation());
  EXPECT_TRUE(L.IsLowerTriangular() && U.IsUpperTriangular());
  // L has ones on its diagonal, so the pivots themselves are in U.
  EXPECT_EQ(L.GetMainDiagonal(), V(6, 1));
  // The permutation belongs on the left of A: P·A = L·U.
  EXPECT_TRUE(SameMatrixEps(P * a, L * U, 1e-17L));
}

// The elimination exactly as the step-by-step algorithm states it, to check the blocked one bit for bit.
void ReferenceLU(const M& A, M& LU, TIndexArray& P) {
  // Both factors end up in one matrix: U on and above the diagonal, the multipliers of L below it,
  // and L's unit diagonal implied. A must have at least one row, because the last pivot is read
  // unconditionally.
  const int32_t n = A.Rows();
  LU = A.Clone();
  P.assign(static_cast<std::size_t>(n), 0);
  for (int32_t k = 0; k + 1 < n; ++k) {
    // The search starts at the last row and moves up, replacing the candidate only by a strictly
    // larger one. For a column (1, −1, 1) it therefore keeps row 2.
    int32_t g = n - 1;
    TQBR best = std::fabs(LU(g, k));
    for (int32_t r = n - 2; r >= k; --r)
      if (std::fabs(LU(r, k)) > best) {
        best = std::fabs(LU(r, k));
        g = r;
      }
    // A column with no usable pivot is marked by −1 and skipped, leaving its elements as they are;
    // dividing by such a pivot would blow up rounding noise.
    if (best <= 1e-16L) {
      P[k] = -1;
      continue;
    }
    // P records the row exchanged with row k at this step. It is a list of successive swaps, not a
    // permutation vector.
    P[k] = g;
    // Whole rows are exchanged, including the multipliers already stored in columns below k, so
    // that L stays consistent with the row order.
    if (g != k)
      for (int32_t c = 0; c < n; ++c) std::swap(LU(g, c), LU(k, c));
    for (int32_t r = k + 1; r < n; ++r) {
      // The multiplier overwrites the element it eliminates and must be final before the inner
      // loop uses it.
      LU(r, k) = LU(r, k) / LU(k, k);
      for (int32_t c = k + 1; c < n; ++c) LU(r, c) = LU(r, c) - LU(r, k) * LU(k, c);
    }
  }
  // Nothing lies below the last pivot, so it is only tested for being negligible. For a 1 × 1
  // matrix this is the sole step.
  P[n - 1] = std::fabs(LU(n - 1, n - 1)) <= 1e-16L ? -1 : n - 1;
}

TEST(RealLU, BitForBitTheStepByStepElimination) {
  for (uint32_t seed = 1; seed <= 40; ++seed) {
    SetRandomSeed(seed);
    // Beyond 33 the elimination runs in several panels with the two-row update below them.
    const int32_t n = seed > 30 ? 60 + static_cast<int32_t>(RandomInt(50)) : 1 + static_cast<int32_t>(RandomInt(30));
    SCOPED_TRACE(testing::Message() << "seed " << seed << ", n " << n);
    // Small integers give ties, zeros and exactly singular columns; a few columns are made dependent.
    M A = seed % 3 == 0 ? RandomMatrix(TMatrixSize(n)) - 0.5L : RandomIntMatrix(TMatrixSize(n), -2, 3);
    // Column 1 becomes twice column 0, so elimination cancels it and reaches the branch without a
    // pivot. The zero column set on the next line reaches it at step 0.
    if (seed % 4 == 1 && n > 2) A.SetCol(1, A.GetCol(0) * 2.0L);
    if (seed % 5 == 2) A.SetCol(0, V(n, 0));
    M lu, ref;
    TIndexArray p, pref;
    LUDecompose(A, lu, p);
    ReferenceLU(A, ref, pref);
    EXPECT_EQ(p, pref);
    for (int32_t i = 0; i < n * n; ++i) {
      ASSERT_EQ(lu.Data()[i], ref.Data()[i]) << "element " << i;
      // Equality treats −0 and 0 as the same, so the sign bits are compared as well to make the
      // match truly bit for bit.
      ASSERT_EQ(std::signbit(lu.Data()[i]), std::signbit(ref.Data()[i])) << "element " << i;
    }
  }
}

// The product's 2 × 2 blocks and the inverse's four columns at a time give each element the sum of the plain loop
// (from 0, in increasing k) and each column the solve of that column alone.
TEST(RealLU, ProductAndInverseBitForBitThePlainLoops) {
  for (uint32_t seed = 1; seed <= 6; ++seed) {
    SetRandomSeed(seed);
    const int32_t m = 1 + static_cast<int32_t>(RandomInt(40)), p = 1 + static_cast<int32_t>(RandomInt(40)),
                  n = 1 + static_cast<int32_t>(RandomInt(40));
    SCOPED_TRACE(testing::Message() << "seed " << seed << ", " << m << "×" << p << " by " << p << "×" << n);
    const M A = RandomMatrix(TMatrixSize(m, p)) - 0.5L, B = RandomMatrix(TMatrixSize(p, n)) - 0.5L;
    const M C = A * B;
    for (int32_t i = 0; i < m; ++i)
      for (int32_t j = 0; j < n; ++j) {
        TQBR s = 0;
        // The order of the additions matters, because floating-point addition is not associative;
        // summing in another order could differ in the last bit.
        for (int32_t k = 0; k < p; ++k) s = A(i, k) * B(k, j) + s;
        ASSERT_EQ(C(i, j), s) << i << ", " << j;
      }
    const int32_t q = 2 + static_cast<int32_t>(RandomInt(60));
    const M S = seed % 2 ? RandomMatrix(TMatrixSize(q)) : RandomIntMatrix(TMatrixSize(q), -3, 4) + IdentityMatrix(q) * 20.0L;
    const TLUFactorization<TQBR> F(S);
    const M X = F.Inverse();
    for (int32_t j = 0; j < q; ++j) {
      // Solving for the unit vector e_j gives column j of the inverse, so the inverse can be
      // checked against single solves.
      V e(q, 0);
      e[j] = 1;
      const V x = F.Solve(e);
      for (int32_t i = 0; i < q; ++i) ASSERT_EQ(X(i, j), x[i]) << "column " << j << ", row " << i;
    }
  }
}

TEST(RealLU, Errors) {
  M lu;
  TIndexArray p;
  EXPECT_MATH_ERROR(LUDecompose(M{{1, 2}}, lu, p), u"LU decomposition only implemented for square matrices.");
  EXPECT_GENERAL_ERROR(LUDecompose(EmptyRealMatrix, lu, p), u"Matrix is empty.");
  // The entries are swap targets: {0, 1, 2} swaps nothing, and {1, 1, 2} swaps once, at step 0. In
  // the last case the −1 marks a missing pivot, and the sign is 0 whatever the swaps before it.
  EXPECT_EQ(PivotSign({0, 1, 2}), 1);
  EXPECT_EQ(PivotSign({1, 1, 2}), -1);
  EXPECT_EQ(PivotSign({2, 2, -1}), 0);
}

TEST(RealDeterminant, Cases) {
  struct {
    M a;
    TQBR det;
  } cases[] = {
      {M{{1e-17L}}, 0},
      {M{{2}}, 2},
      {M{{0, 1}, {1, 0}}, -1},
      {M{{1, 2}, {2, 4}}, 0},
      {M{{2, 0, 0}, {0, 3, 0}, {0, 0, 4}}, 24},
      {ReversalMatrix(3), -1},
      {M{{2, 1}, {4, 3}}, 2},
  };
  // A single element of 1e-17 counts as a zero pivot, so its determinant is exactly 0. The last
  // case, {{2, 1}, {4, 3}}, needs a row swap and so also checks the sign: 2·3 − 1·4 = 2.
  for (const auto& c : cases) {
    SCOPED_TRACE(Utf16ToUtf8(c.a.str(InputFormatOptions)));
    EXPECT_EQ(c.a.Determinant(), c.det);
  }
  EXPECT_FALSE(std::signbit((M{{1e-17L}}).Determinant()));
  EXPECT_GENERAL_ERROR(EmptyRealMatrix.Determinant(), u"Matrix is empty.");
  EXPECT_MATH_ERROR((M{{1, 2, 3}, {4, 5, 6}}).Determinant(), u"Cannot compute determinant of non-square matrix.");
}

TEST(RealInverse, SingularAndPowers) {
  const M s{{1, 2}, {2, 4}};
  EXPECT_MATH_ERROR(s.Inverse(), u"BackSubstitution: Matrix is singular.");
  M inv;
  // TryInvert returns false only for the singular matrix; a non-square argument is a usage error
  // and still throws.
  EXPECT_FALSE(s.TryInvert(inv));
  EXPECT_MATH_ERROR((M{{1, 2, 3}}).TryInvert(inv), u"LU decomposition only implemented for square matrices.");
  EXPECT_MATH_ERROR((M{{1, 2, 3}}).Inverse(), u"Cannot compute inverse of non-square matrix.");
  const M a{{4, 7}, {2, 6}};
  EXPECT_TRUE(a.TryInvert(inv));
  // The determinant is 4·6 − 7·2 = 10, so the inverse is {{6, −7}, {−2, 4}} / 10.
  EXPECT_TRUE(SameMatrixEps(inv, M{{0.6L, -0.7L}, {-0.2L, 0.4L}}, 1e-18L));
  EXPECT_EQ(MatrixPower(a, 0), IdentityMatrix(2));
  // The products are small integers, which the format holds exactly, so equality holds whatever
  // the order of multiplication.
  EXPECT_EQ(MatrixPower(a, 3), a * a * a);
  // A negative exponent takes the power of the inverse, so it fails for a singular matrix with the
  // error of the inversion.
  EXPECT_TRUE(SameMatrixEps(MatrixPower(a, -2), inv * inv, 1e-18L));
  EXPECT_MATH_ERROR(MatrixPower(s, -2), u"BackSubstitution: Matrix is singular.");
  EXPECT_MATH_ERROR(MatrixPower(M{{1, 2}}, 2), u"Cannot compute power of non-square matrix.");
}

TEST(RealCofactors, MinorsAdjugate) {
  const M a{{1, 2, 3}, {0, 4, 5}, {1, 0, 6}};
  // The minor is 4·6 − 5·0 = 24. The cofactor at (0, 1) carries a minus sign: −(0·6 − 5·1) = 5.
  EXPECT_EQ(a.Minor(0, 0), 24);
  EXPECT_EQ(a.Cofactor(0, 1), 5);
  const M adj = a.AdjugateMatrix();
  // Uses A·adj(A) = det(A)·I, with a determinant of 24 + 10 − 12 = 22.
  EXPECT_TRUE(SameMatrixEps(a * adj, a.Determinant() * IdentityMatrix(3), 1e-17L));
  // Removing the row and the column of a 1 × 1 matrix would leave no elements.
  EXPECT_MATH_ERROR((M{{5}}).Minor(0, 0), u"A matrix must have size at least 1×1.");
  EXPECT_MATH_ERROR((M{{5}}).CofactorMatrix(), u"A matrix must have size at least 1×1.");
  EXPECT_MATH_ERROR((M{{1, 2}}).CofactorMatrix(), u"Cannot compute cofactor matrix of non-square matrix.");
}

TEST(RealSubstitution, TrianglesAndErrors) {
  const M l{{2, 99}, {1, 4}};  // the upper element is never read
  // By hand: x0 = 2 / 2 = 1 and x1 = (9 − 1·1) / 4 = 2.
  EXPECT_EQ(ForwardSubstitution(l, V{2, 9}), (V{1, 2}));
  const M lz{{0, 0}, {3, 0}};
  // With the flag set, the diagonal is taken as ones and not read: x0 = 1, x1 = 5 − 3·1 = 2. The
  // stored zeros make the same matrix singular without the flag.
  EXPECT_EQ(ForwardSubstitution(lz, V{1, 5}, true), (V{1, 2}));
  EXPECT_MATH_ERROR(ForwardSubstitution(lz, V{1, 5}), u"ForwardSubstitution: Matrix is singular.");
  V x;
  EXPECT_FALSE(ForwardSubstitution(lz, V{1, 5}, x, false));
  EXPECT_MATH_ERROR(ForwardSubstitution(M{{1, 2}}, V{1}), u"ForwardSubstitution: Coefficient matrix isn't square.");
  EXPECT_MATH_ERROR(ForwardSubstitution(l, V{1}), u"ForwardSubstitution: RHS is of wrong dimension.");
  const M u{{2, 1}, {99, 4}};
  // The solution runs from the bottom: x1 = 8 / 4 = 2, then x0 = (4 − 1·2) / 2 = 1. The 99 below
  // the diagonal is ignored.
  EXPECT_EQ(BackSubstitution(u, V{4, 8}), (V{1, 2}));
  EXPECT_MATH_ERROR(BackSubstitution(M{{1, 1}, {0, 1e-17L}}, V{1, 1}), u"BackSubstitution: Matrix is singular.");
  // This overload reports a singular matrix by its result instead of an exception.
  EXPECT_FALSE(BackSubstitution(M{{1, 1}, {0, 0}}, V{1, 1}, x));
  EXPECT_MATH_ERROR(BackSubstitution(M{{1, 2}}, V{1}), u"BackSubstitution: Coefficient matrix isn't square.");
  EXPECT_MATH_ERROR(BackSubstitution(u, V{1, 2, 3}), u"BackSubstitution: RHS is of wrong dimension.");
}

TEST(RealSystems, ErrorsAndSmallCases) {
  const M a{{0, 1}, {1, 1}};
  // The zero in the top left corner forces a row swap, so the right-hand side has to be permuted
  // along with the matrix.
  EXPECT_EQ(SysSolve(a, V{2, 3}), (V{1, 2}));
  EXPECT_MATH_ERROR(SysSolve(a, V{1, 2, 3}), u"LUSysSolve: RHS is of wrong dimension.");
  EXPECT_MATH_ERROR(SysSolve(a, M{{1}, {2}, {3}}), u"LUSysSolve: RHS is of wrong dimension.");
  EXPECT_MATH_ERROR(SysSolve(M{{1, 2}}, V{1}), u"Coefficient matrix isn't square.");
  M lu, X;
  TIndexArray p;
  LUDecompose(a, lu, p);
  V x;
  // The Try forms still throw for a right-hand side of the wrong dimension; false is left for a
  // singular matrix.
  EXPECT_MATH_ERROR(TryLUSysSolve(lu, p, V{1}, x), u"TryLUSysSolve: RHS is of wrong dimension.");
  EXPECT_TRUE(TryLUSysSolve(lu, p, V{2, 3}, x));
  EXPECT_EQ(x, (V{1, 2}));
  EXPECT_MATH_ERROR(TrySysSolve(a, M{{1}}, X), u"TryLUSysSolve: RHS is of wrong dimension.");
  // The last column of the augmented matrix is the right-hand side, so this is the system solved
  // above.
  EXPECT_EQ(SysSolveAugmented(M{{0, 1, 2}, {1, 1, 3}}), (V{1, 2}));
  EXPECT_MATH_ERROR(SysSolve(M{{1, 2}, {2, 4}}, V{1, 2}), u"BackSubstitution: Matrix is singular.");
}

// Random well-scaled systems: the residual of Gaussian elimination with partial pivoting stays within a
// small multiple of n·u·‖A‖‖x‖ (u the unit roundoff of the 80-bit format).
TEST(RealSystems, ResidualBoundOnRandomMatrices) {
  for (uint32_t seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
    for (int32_t n : {1, 2, 5, 17, 40}) {
      // Each pair of seed and size gets its own random sequence, so a failure can be reproduced
      // alone from the traced seed.
      SetRandomSeed(seed * 1000 + static_cast<uint32_t>(n));
      SCOPED_TRACE(testing::Message() << "seed " << seed * 1000 + n << ", n " << n);
      const M A = 2.0L * RandomMatrix(TMatrixSize(n)) - 1.0L;
      const V b = RandomSignedVector(n);
      const V x = SysSolve(A, b);
      const TQBR residual = (MatrixTimesVector(A, x) - b).Norm();
      EXPECT_LE(residual, n * kUnit * A.Norm() * x.Norm());
      // Matrix right-hand side: A·X = B column by column, and the inverse on both sides.
      const M B = RandomMatrix(TMatrixSize(n, 3));
      const M Xm = SysSolve(A, B);
      EXPECT_LE((A * Xm - B).Norm(), n * kUnit * A.Norm() * Xm.Norm());
      // Exact equality: solving several columns together must give the same bits as solving each
      // alone.
      for (int32_t j = 0; j < 3; ++j) EXPECT_EQ(Xm.GetCol(j), SysSolve(A, B.GetCol(j)));
      const M inv = A.Inverse();
      const TQBR bound = 4 * n * kUnit * A.Norm() * inv.Norm();
      EXPECT_LE((A * inv - IdentityMatrix(n)).Norm(), bound);
      M tried;
      ASSERT_TRUE(A.TryInvert(tried));
      // Both ways to the inverse must share the same arithmetic, not just agree within rounding.
      EXPECT_EQ(tried, inv);
      // Determinant: multiplicative, and agrees with the log of the reduced form.
      const M C = RandomMatrix(TMatrixSize(n));
      const TQBR dAC = (A * C).Determinant(), prod = A.Determinant() * C.Determinant();
      // The tiny constant keeps the bound above 0 if the product of the determinants is 0.
      EXPECT_LE(std::fabs(dAC - prod), 1e-14L * std::fabs(prod) + 1e-300L);
    }
  }
}

TEST(RealLeastSquares, PolynomialFit) {
  // The points lie on y = 1 + 2x. The coefficients come in ascending powers, the constant term
  // first.
  const V c = LeastSquaresPolynomialFit(V{0, 1, 2}, V{1, 3, 5}, 1);
  EXPECT_TRUE(SameVectorEps(c, V{1, 2}, 1e-17L));
  EXPECT_MATH_ERROR(LeastSquaresPolynomialFit(V{0, 1}, V{1, 3}, -1),
                    u"LeastSquaresPolynomialFit: Polynomial degree must be non-negative.");
  EXPECT_MATH_ERROR(LeastSquaresPolynomialFit(V{0, 1}, V{1}, 1),
                    u"LeastSquaresPolynomialFit: X and Y vectors must have the same dimension.");
  // Noisy points: the fit makes the residual orthogonal to every power column.
  SetRandomSeed(77);
  const V X = RandomVector(30), Y = RandomSignedVector(30);
  const V q = LeastSquaresPolynomialFit(X, Y, 2);
  // A polynomial of degree 2 has three coefficients, hence three columns of powers.
  const M Vm = VandermondeMatrix(X, 3);
  const V r = Y - MatrixTimesVector(Vm, q);
  const V g = MatrixTimesVector(Vm.Transpose(), r);
  // At the least-squares minimum Vᵀ·r = 0. The bound is scaled by the norms of the matrix and the
  // data, so it does not depend on their size.
  EXPECT_LE(g.Norm(), 1e-16L * Vm.Norm() * Y.Norm());
}

TEST(RealColumnSpace, BasisProjectionDistance) {
  const M a{{1, 2, 3}, {2, 4, 7}};
  // Column 1 is twice column 0 and is dropped. The basis consists of columns of the original
  // matrix, not of its reduced form.
  EXPECT_EQ(a.ColumnSpaceBasis(), (M{{1, 3}, {2, 7}}));
  EXPECT_EQ(M(TMatrixSize(2), 0.0L).ColumnSpaceBasis().ElementCount(), 0);
  const M plane{{1, 0}, {0, 1}, {0, 0}};
  EXPECT_EQ(plane.ColumnSpaceProjection(V{3, 4, 5}), (V{3, 4, 0}));
  // The projection drops the third coordinate, so the distance is the length of (0, 0, 5).
  EXPECT_EQ(plane.DistanceFromColumnSpace(V{3, 4, 5}), 5);
  const M line{{1}, {1}};
  // Projecting onto the direction (1, 1) replaces both elements by their mean, (1 + 3) / 2 = 2.
  EXPECT_TRUE(SameVectorEps(line.ColumnSpaceProjection(V{1, 3}), V{2, 2}, 1e-18L));
  // An empty matrix spans only the zero vector, so everything projects to 0 and the distance is
  // the vector's own length, √(9 + 16) = 5.
  EXPECT_EQ(EmptyRealMatrix.ColumnSpaceProjection(V{1, 2}), (V{0, 0}));
  EXPECT_EQ(EmptyRealMatrix.DistanceFromColumnSpace(V{3, 4}), 5);
  // A zero matrix spans only the zero vector.
  EXPECT_EQ(M(TMatrixSize(2), 0.0L).ColumnSpaceProjection(V{3, 4}), (V{0, 0}));
  EXPECT_EQ(M(TMatrixSize(2), 0.0L).DistanceFromColumnSpace(V{3, 4}), 5);
}

// Counts poll calls for the lifetime of the object. The previous hook is saved before the counter
// is installed and put back by the destructor, so it is restored even when an ASSERT leaves the
// test early. The installed lambda holds this, so an instance must stay where it was created.
class PollCounter {
 public:
  PollCounter() : FSaved(NumericPollHook) {
    NumericPollHook = [this] { ++Count; };
  }
  ~PollCounter() { NumericPollHook = FSaved; }
  int Count = 0;

 private:
  std::function<void()> FSaved;
};

TEST(RealElimination, PollPoints) {
  SetRandomSeed(8);
  const M a = RandomMatrix(TMatrixSize(5));
  PollCounter counter;
  M lu;
  TIndexArray p;
  LUDecompose(a, lu, p);
  EXPECT_EQ(counter.Count, 4);  // after each pivot column but the last
  counter.Count = 0;
  (void)SysSolve(a, RandomMatrix(TMatrixSize(5, 3)));
  // Four polls come from the decomposition and one from each of the three right-hand columns.
  EXPECT_EQ(counter.Count, 4 + 3);
  counter.Count = 0;
  (void)a.CofactorMatrix();
  // Each of the 25 cofactors polls once itself, and its 4 × 4 decomposition adds 4 − 1 = 3, which
  // makes 100.
  EXPECT_EQ(counter.Count, 25 + 25 * 3);  // each cofactor, plus the 4×4 decompositions inside it
  counter.Count = 0;
  M X;
  ASSERT_TRUE(TrySysSolve(a, IdentityMatrix(5), X));
  EXPECT_EQ(counter.Count, 4);  // the Try form polls only inside the decomposition
}

}  // namespace
