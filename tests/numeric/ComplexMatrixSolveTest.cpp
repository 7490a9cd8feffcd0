// Tests of complex elimination: row operations and their log, echelon forms, LU, determinant, inverse and systems.
#include <gtest/gtest.h>

#include "QBComplexMatrix.h"
#include "QBRandom.h"
#include "RealAlgebraTestHelpers.h"

namespace {

const TQBC I(0, 1);

// Draws from the shared generator, so a test is repeatable only if it calls SetRandomSeed first,
// and adding a draw changes all the matrices that follow it.
TComplexMatrix RandomComplexMatrix(TMatrixSize ASize) {
  return TComplexMatrix(ASize, [](int32_t, int32_t) { return TQBC(2 * RandomReal() - 1, 2 * RandomReal() - 1); });
}

TEST(ComplexElimination, TinyPivotAgreesAcrossDeterminantRankAndInverse) {
  // Squared moduli are compared with 1e-32, so a pivot of modulus 1e-9 is kept by every routine.
  const TComplexMatrix A = TComplexMatrix::CreateDiagonal(std::vector<TQBC>{1e-9L, 1});
  // The squared modulus of the pivot is 1e-18, well above the margin, so the determinant is the
  // plain product and the rank is full.
  EXPECT_EQ(A.Determinant(), TQBC(1e-9L, 0));
  EXPECT_FALSE(A.IsSingular());
  EXPECT_EQ(A.Rank(), 2);
  EXPECT_TRUE(SameMatrixEps(A.Inverse(), TComplexMatrix::CreateDiagonal(std::vector<TQBC>{1e9L, 1}), 0));
  // Below the margin all of them see a singular matrix.
  const TComplexMatrix B = TComplexMatrix::CreateDiagonal(std::vector<TQBC>{TQBC(0, 1e-17L), 1});
  // Here the squared modulus is 1e-34, below the margin. The determinant is then exactly 0 and not
  // the product 1e-17i, which keeps it in step with IsSingular and Rank.
  EXPECT_EQ(B.Determinant(), TQBC());
  EXPECT_TRUE(B.IsSingular());
  EXPECT_EQ(B.Rank(), 1);
  TComplexMatrix X;
  // TryInvert reports a singular matrix through its result, while Inverse raises; the message
  // shows that the failure is found during back substitution.
  EXPECT_FALSE(B.TryInvert(X));
  EXPECT_MATH_ERROR(B.Inverse(), u"BackSubstitution: Matrix is singular.");
}

TEST(ComplexElimination, DeterminantCases) {
  // The zero in the corner forces a row swap, which flips the sign: 0 - i·i = 1. The next
  // determinant is (1 + i)·i - 2·3 = -7 + i.
  EXPECT_EQ(TComplexMatrix({{0, I}, {I, 0}}).Determinant(), TQBC(1, 0));
  EXPECT_EQ(TComplexMatrix({{TQBC(1, 1), 2}, {3, I}}).Determinant(), TQBC(-7, 1));
  EXPECT_GENERAL_ERROR(EmptyComplexMatrix.Determinant(), u"Matrix is empty.");
  EXPECT_MATH_ERROR(TComplexMatrix({{1, 2}}).Determinant(), u"Cannot compute determinant of non-square matrix.");
  EXPECT_MATH_ERROR(TComplexMatrix({{1, 2}}).IsSingular(), u"TComplexMatrix.IsSingular: Matrix is not square.");
  EXPECT_MATH_ERROR(TComplexMatrix({{1, 2}}).Inverse(), u"Cannot compute inverse of non-square matrix.");
  TComplexMatrix X;
  // The false result of TryInvert covers singular matrices only; a wrong shape still raises.
  EXPECT_MATH_ERROR(TComplexMatrix({{1, 2}}).TryInvert(X), u"LU decomposition only implemented for square matrices.");
}

TEST(ComplexElimination, PivotTiesKeepTheLowestRowInLUAndTheUppermostInEchelonForm) {
  const TComplexMatrix A({{1, 5}, {-1, 6}});
  TComplexMatrix LU;
  TIndexArray P;
  LUDecompose(A, LU, P);
  // P is not a permutation but the list of rows swapped in at each step: step 0 swaps with row 1,
  // and step 1 keeps row 1. It therefore has to be applied in order.
  EXPECT_EQ(P, (TIndexArray{1, 1}));
  const TComplexMatrix R = A.RowEchelonForm(true);
  EXPECT_EQ(R(0, 0), TQBC(1));
  // The echelon form keeps row 0 as pivot although |1| = |-1|, so the log holds one addition,
  // which turns row 1 into (0, 11), and no swap.
  EXPECT_EQ(R.RowOpCount(), 1);
  EXPECT_EQ(R.RowOpSeq()[0].RowOperationType, roAddMul);
  TComplexMatrix Pm, L, U;
  A.LU(Pm, L, U);
  // Tolerance 0 works because the factors are small integers, with no rounding in the products.
  EXPECT_TRUE(SameMatrixEps(Pm * A, L * U, 0));
  EXPECT_TRUE(L.IsLowerTriangular() && U.IsUpperTriangular());
}

TEST(ComplexElimination, RowOperationLog) {
  const TComplexMatrix R = TComplexMatrix({{0, 2}, {1, 1}}).RowEchelonForm(true);
  ASSERT_EQ(R.RowOpCount(), 1);
  EXPECT_EQ(R.RowOpSeq()[0], (TComplexRowOperationRecord{roSwap, 0, 1, TQBC()}));
  // The factor tells how the logged operations changed the determinant: the result {{1, 1}, {0,
  // 2}} has determinant 2 and the original -2.
  EXPECT_EQ(R.RowOpFactor(), TQBC(-1, 0));
  EXPECT_TRUE(R.CollectRowOpData());
  // A clone starts without the log, so recording has to be switched on again for it.
  EXPECT_FALSE(R.Clone().CollectRowOpData());
  const TComplexMatrix Q = TComplexMatrix({{TQBC(0, 2), 0}, {0, 1}}).ReducedRowEchelonForm(true);
  EXPECT_EQ(Q, ComplexIdentityMatrix(2));
  ASSERT_EQ(Q.RowOpCount(), 1);
  // The pivot 2i is scaled to 1 by 1 / (2i) = -0.5i, and that factor also becomes the RowOpFactor
  // below.
  EXPECT_EQ(Q.RowOpSeq()[0], (TComplexRowOperationRecord{roScale, 0, 0, TQBC(0, -0.5L)}));
  EXPECT_EQ(Q.RowOpFactor(), TQBC(0, -0.5L));
  // The log doubles past its initial capacity of 16.
  TComplexMatrix M({{1, 2}, {3, 4}});
  M.BeginCollectRowOps();
  // Forty entries make the log grow twice, from 16 to 32 to 64. The number of swaps is even, so
  // the factor returns to 1.
  for (int k = 0; k < 40; ++k) M.RowSwap(0, 1);
  EXPECT_EQ(M.RowOpCount(), 40);
  EXPECT_EQ(M.RowOpFactor(), TQBC(1, 0));
}

TEST(ComplexElimination, RowAddMulDefuzzesBothParts) {
  TComplexMatrix A({{1e-17L, 1}, {TQBC(-1e-17L, 1e-17L), 2}});
  // Adding row 0 once to row 1 leaves 1e-17i in column 0: the real parts cancel, and the imaginary
  // remainder must be cleaned away separately.
  A.RowAddMul(1, 0, 1, true, 0);
  EXPECT_EQ(A(1, 0), TQBC());
  // The equality above can't tell -0 from 0, so the sign is checked on its own.
  EXPECT_FALSE(std::signbit(A(1, 0).Re));
  EXPECT_EQ(A(1, 1), TQBC(3));
  TComplexMatrix B({{1, 1}, {1, 1}});
  // In the record the changed row comes first and the source row second: row 1 becomes 1 + i·1 in
  // both columns.
  B.RowOp(TComplexRowOperationRecord{roAddMul, 1, 0, I});
  EXPECT_EQ(B.GetRow(1), (TComplexVector{TQBC(1, 1), TQBC(1, 1)}));
}

TEST(ComplexElimination, RankNullityPowersAndCofactors) {
  // Row 1 is i times row 0, which leaves one independent row and a null space of dimension 1.
  const TComplexMatrix A({{1, I}, {I, -1}});
  EXPECT_EQ(A.Rank(), 1);
  EXPECT_EQ(A.Nullity(), 1);
  EXPECT_TRUE(A.IsSingular());
  const TComplexMatrix B({{TQBC(1, 1), 2}, {3, I}});
  // A negative exponent needs the inverse, so the product with the positive power must give the
  // identity up to rounding.
  EXPECT_TRUE(SameMatrixEps(MatrixPower(B, -2) * MatrixPower(B, 2), ComplexIdentityMatrix(2), 1e-17L));
  EXPECT_EQ(MatrixPower(B, 0), ComplexIdentityMatrix(2));
  EXPECT_MATH_ERROR(MatrixPower(TComplexMatrix({{1, 2}}), 2), u"Cannot compute power of non-square matrix.");
  EXPECT_EQ(B.CofactorMatrix(), TComplexMatrix({{I, -3}, {-2, TQBC(1, 1)}}));
  // The adjugate is the transpose of the cofactor matrix, so -3 and -2 change places compared with
  // the line above.
  EXPECT_EQ(B.AdjugateMatrix(), TComplexMatrix({{I, -2}, {-3, TQBC(1, 1)}}));
  EXPECT_MATH_ERROR(TComplexMatrix({{I}}).CofactorMatrix(), u"A matrix must have size at least 1×1.");
  EXPECT_MATH_ERROR(TComplexMatrix({{1, 2}}).CofactorMatrix(), u"Cannot compute cofactor matrix of non-square matrix.");
  // The second column is i times the first and the third is zero, so only the first one stays in
  // the basis.
  EXPECT_EQ(TComplexMatrix({{1, I, 0}, {I, -1, 0}}).ColumnSpaceBasis(), TComplexMatrix({{1}, {I}}));
  EXPECT_TRUE(TComplexMatrix(TMatrixSize(2, 2), TQBC()).ColumnSpaceBasis().IsEmpty());
  ExpectRealAlgebraError<ENotImplemented>([&] { (void)A.ColumnSpaceProjection(TComplexVector{1, 2}); },
                                          u"Not implemented for complex matrices.");
  ExpectRealAlgebraError<ENotImplemented>([&] { (void)A.DistanceFromColumnSpace(TComplexVector{1, 2}); },
                                          u"Not implemented for complex matrices.");
}

TEST(ComplexSystems, SubstitutionErrors) {
  // The zero in the last diagonal place makes S singular for back substitution; its transpose does
  // the same for forward substitution.
  const TComplexMatrix S({{1, 2}, {0, 0}});
  EXPECT_MATH_ERROR(ForwardSubstitution(TComplexMatrix({{1, 2}}), TComplexVector{1}),
                    u"ForwardSubstitution: Coefficient matrix isn't square.");
  // S also has the wrong shape for this solver, yet the dimension is reported, so the right-hand
  // side is checked before the pivots.
  EXPECT_MATH_ERROR(ForwardSubstitution(S, TComplexVector{1}), u"ForwardSubstitution: RHS is of wrong dimension.");
  EXPECT_MATH_ERROR(ForwardSubstitution(S.Transpose(), TComplexVector{1, 1}),
                    u"ForwardSubstitution: Matrix is singular.");
  EXPECT_MATH_ERROR(BackSubstitution(TComplexMatrix({{1, 2}}), TComplexVector{1}),
                    u"BackSubstitution: Coefficient matrix isn't square.");
  EXPECT_MATH_ERROR(BackSubstitution(S, TComplexVector{1}), u"BackSubstitution: RHS is of wrong dimension.");
  EXPECT_MATH_ERROR(BackSubstitution(S, TComplexVector{1, 1}), u"BackSubstitution: Matrix is singular.");
  TComplexVector x;
  EXPECT_FALSE(BackSubstitution(S, TComplexVector{1, 1}, x));
  // With true as the last argument the diagonal counts as ones and isn't read, so even this
  // singular matrix can be solved: x₀ = 1 and x₁ = 1 - 2·1 = -1.
  EXPECT_TRUE(ForwardSubstitution(S.Transpose(), TComplexVector{1, 1}, x, true));
  EXPECT_EQ(x, (TComplexVector{1, -1}));
  TComplexMatrix LU;
  TIndexArray P;
  LUDecompose(ComplexIdentityMatrix(2), LU, P);
  EXPECT_MATH_ERROR(LUSysSolve(LU, P, TComplexVector{1}), u"LUSysSolve: RHS is of wrong dimension.");
  EXPECT_MATH_ERROR(TryLUSysSolve(LU, P, TComplexVector{1}, x), u"TryLUSysSolve: RHS is of wrong dimension.");
  EXPECT_MATH_ERROR(SysSolve(TComplexMatrix({{1, 2}}), TComplexVector{1}), u"Coefficient matrix isn't square.");
  EXPECT_MATH_ERROR(SysSolve(TComplexMatrix({{1, 2}}), ComplexIdentityMatrix(1)), u"Coefficient matrix isn't square.");
}

TEST(ComplexSystems, RandomSystemsHaveSmallResiduals) {
  for (uint32_t seed = 1; seed <= 40; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    SetRandomSeed(seed);
    // The sizes run from 1 to 12, and forty seeds reach each of them at least three times.
    const int32_t n = 1 + static_cast<int32_t>(seed % 12);
    const TComplexMatrix A = RandomComplexMatrix(TMatrixSize(n));
    const TComplexVector b = static_cast<TComplexVector>(RandomComplexMatrix(TMatrixSize(n, 1)));
    const TComplexVector x = SysSolve(A, b);
    // The bound grows with the size of both A and the solution. A badly conditioned matrix gives a
    // large x and so a wider bound, where a fixed limit would fail on some seeds.
    const TQBR bound = n * 1.1e-19L * A.Norm() * x.Norm();
    EXPECT_LE((MatrixTimesVector(A, x) - b).Norm(), bound);
    // Matrix right-hand sides and the inverse follow the same bound column by column.
    const TComplexMatrix B = RandomComplexMatrix(TMatrixSize(n, 3));
    const TComplexMatrix X = SysSolve(A, B);
    EXPECT_LE((A * X - B).Norm(), n * 1.1e-19L * A.Norm() * X.Norm());
    const TComplexMatrix Ai = A.Inverse();
    EXPECT_LE((A * Ai - ComplexIdentityMatrix(n)).Norm(), n * 1.1e-19L * A.Norm() * Ai.Norm());
    TComplexMatrix T;
    ASSERT_TRUE(TrySysSolve(A, B, T));
    // Exact equality requires both solvers to do the same arithmetic in the same order, not just
    // to agree up to rounding.
    EXPECT_EQ(T, X);
    // det(A·B) = det A · det B up to rounding.
    const TComplexMatrix C = RandomComplexMatrix(TMatrixSize(n));
    const TQBC d1 = (A * C).Determinant(), d2 = A.Determinant() * C.Determinant();
    // Adding 1 makes the bound absolute for small determinants and relative for large ones.
    EXPECT_LE((d1 - d2).Modulus(), 1e-15L * (1 + d2.Modulus()));
  }
}

TEST(ComplexSystems, PollingOnlyInsideTheDecomposition) {
  int calls = 0;
  // The hook refers to a local variable, so it must be cleared before the test returns; otherwise
  // a later poll would write to a counter that no longer exists.
  NumericPollHook = [&] { ++calls; };
  SetRandomSeed(7);
  const TComplexMatrix A = RandomComplexMatrix(TMatrixSize(5));
  (void)SysSolve(A, RandomComplexMatrix(TMatrixSize(5, 9)));
  NumericPollHook = nullptr;
  // A 5×5 matrix needs 4 elimination steps. Nine right-hand columns are solved too, so polling per
  // column would raise the count visibly.
  EXPECT_EQ(calls, 4);  // one per elimination step, none per column
}

TEST(ComplexSystems, LeastSquaresPolynomialFit) {
  const TComplexVector c = LeastSquaresPolynomialFit(TComplexVector{1, 2, 3}, TComplexVector{2, 4, 6}, 1);
  ASSERT_EQ(c.Dimension(), 2);
  // The coefficients start with the constant term: y = 2x gives 0 first and then 2.
  EXPECT_LE(c[0].Modulus(), 1e-17L);
  EXPECT_LE((c[1] - TQBC(2)).Modulus(), 1e-17L);
  // Complex data: y = i·x² + 1 fitted exactly by degree 2.
  const TComplexVector X{1, 2, 3, I};
  TComplexVector Y = X.Apply([](const TQBC& x) { return TQBC(0, 1) * x * x + TQBC(1); });
  const TComplexVector q = LeastSquaresPolynomialFit(X, Y, 2);
  EXPECT_TRUE(SameVectorEps(q, TComplexVector{1, 0, I}, 1e-16L));
  EXPECT_MATH_ERROR(LeastSquaresPolynomialFit(TComplexVector{1}, TComplexVector{1, 2}, 1),
                    u"LeastSquaresPolynomialFit: X and Y vectors must have the same dimension.");
  EXPECT_MATH_ERROR(LeastSquaresPolynomialFit(TComplexVector{1}, TComplexVector{1}, -1),
                    u"LeastSquaresPolynomialFit: Polynomial degree must be non-negative.");
}

}  // namespace
