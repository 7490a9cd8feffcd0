// Tests of the complex decompositions, eigenvalues, eigenvectors, singular values, square root and definiteness.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "LinearAlgebraTolerance.h"
#include "QBComplexMatrix.h"
#include "QBPollHook.h"
#include "QBRandom.h"
#include "RealAlgebraTestHelpers.h"

namespace {

const TQBC I(0, 1);

// The bound is absolute and applies to the modulus, so errors in both parts count together; it
// must be chosen to suit the size of the values compared.
bool Near(const TQBC& a, const TQBC& b, TQBR tol) { return (a - b).Modulus() <= tol; }

// The entries depend on the generator's state, so callers seed it first. C++ leaves the evaluation
// order of the two constructor arguments open, so compilers may give the draws to different parts;
// tests should check properties of the result and not fixed entries.
TComplexMatrix RandomComplexMatrix(TMatrixSize ASize) {
  return TComplexMatrix(ASize, [](int32_t, int32_t) { return TQBC(2 * RandomReal() - 1, 2 * RandomReal() - 1); });
}

TEST(ComplexDecompositions, HouseholderMapsToMinusSigmaE0) {
  const TComplexVector x{TQBC(1, 1), 2, TQBC(0, -3)};
  TQBC Sigma, Beta;
  TComplexVector v;
  Householder(x, Sigma, v, Beta);
  EXPECT_EQ(v[0], TQBC(1, 0));
  EXPECT_LE(std::fabs(Beta.Im), 1e-18L);
  // Builds the reflector H = E - Beta·v·v* in full, to check the returned pieces against their
  // definition. H keeps lengths, so the modulus of Sigma is √(2 + 4 + 9) = √15.
  const TComplexMatrix H = ComplexIdentityMatrix(3) - Beta * TComplexMatrix(v, v);
  const TComplexVector Hx = MatrixTimesVector(H, x);
  EXPECT_TRUE(Near(Hx[0], -Sigma, 1e-17L));
  EXPECT_TRUE(Near(Hx[1], 0, 1e-17L) && Near(Hx[2], 0, 1e-17L));
  // The phase of Sigma is that of x₀.
  EXPECT_NEAR_LD((Sigma.Argument()), std::numbers::pi_v<TQBR> / 4, 1e-15);
  // A zero vector has no direction to reflect. Beta = 0 makes H the identity, so callers can apply
  // the result without a special case.
  Householder(TComplexVector{0, 0}, Sigma, v, Beta);
  EXPECT_EQ(Beta, TQBC());
  EXPECT_EQ(v, (TComplexVector{0, 0}));
}

TEST(ComplexDecompositions, QRAndHessenbergOnRandomMatrices) {
  for (uint32_t seed = 1; seed <= 6; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    SetRandomSeed(seed);
    // The seeds 1 to 6 give 4, 5, 3, 4, 5 and 3 columns, so both square and tall matrices are
    // decomposed.
    const TComplexMatrix A = RandomComplexMatrix(TMatrixSize(5, 3 + seed % 3));
    TComplexMatrix Q, R;
    A.QR(Q, R);
    EXPECT_TRUE(Q.IsUnitary(1e-17L));
    // Tolerance 0 demands that the entries below the diagonal are exactly zero and not just small
    // remainders of the elimination.
    EXPECT_TRUE(R.IsUpperTriangular(0));
    EXPECT_TRUE(SameMatrixEps(Q * R, A, 1e-17L));
    const TComplexMatrix S = RandomComplexMatrix(TMatrixSize(5));
    TComplexMatrix H, U;
    S.Hessenberg(H, U);
    EXPECT_TRUE(H.IsUpperHessenberg(0));
    // Exact zeros below the subdiagonal: the eigenvalue iteration's reflectors stay sparse.
    for (int32_t i = 2; i < 5; ++i)
      for (int32_t j = 0; j + 1 < i; ++j) EXPECT_EQ(H(i, j), TQBC());
    EXPECT_TRUE(U.IsUnitary(1e-17L));
    // The product must give back S: H is similar to S, and so has the same eigenvalues, only if U
    // is the matching transformation.
    EXPECT_TRUE(SameMatrixEps(U * H * U.Adjoint(), S, 1e-17L));
  }
  TComplexMatrix Q, R, H, U;
  EXPECT_MATH_ERROR(TComplexMatrix({{1, 2, 3}, {4, 5, 6}}).QR(Q, R),
                    u"QR decomposition only implemented for square and tall matrices.");
  EXPECT_MATH_ERROR(TComplexMatrix({{1, 2}}).Hessenberg(H, U),
                    u"Cannot find similar Hessenberg matrix of non-square matrix.");
}

TEST(ComplexDecompositions, Cholesky) {
  TComplexMatrix R;
  // The factor satisfies A = R*·R with R upper triangular: the first row is 4 / 2 = 2 and 2i / 2 =
  // i, and the last pivot is √(5 - |i|²) = 2.
  ASSERT_TRUE(TComplexMatrix({{4, TQBC(0, 2)}, {TQBC(0, -2), 5}}).Cholesky(R));
  EXPECT_EQ(R, TComplexMatrix({{2, I}, {0, 2}}));
  ASSERT_TRUE(TComplexMatrix({{4, TQBC(0, 2)}, {7, 5}}).Cholesky(R));  // the lower triangle is not read
  EXPECT_EQ(R, TComplexMatrix({{2, I}, {0, 2}}));
  // A diagonal entry with an imaginary part can't belong to a Hermitian matrix, so the answer is
  // false. The next matrix is Hermitian but fails at its second pivot, where 1 - 2² = -3. Only a
  // non-square matrix raises an error.
  EXPECT_FALSE(TComplexMatrix({{TQBC(4, 1), 0}, {0, 5}}).Cholesky(R));
  EXPECT_FALSE(TComplexMatrix({{1, 2}, {2, 1}}).Cholesky(R));
  EXPECT_MATH_ERROR(TComplexMatrix({{1, 2}}).Cholesky(R), u"Cannot compute Cholesky decomposition of non-square matrix.");
}

TEST(ComplexDecompositions, GramSchmidt) {
  const TComplexMatrix A({{1, I, 1}, {I, 1, 0}, {0, 0, 1}});
  const TComplexMatrix Q = A.GramSchmidt();
  EXPECT_TRUE(Q.IsUnitary(1e-17L));
  // A dependent column stays zero.
  const TComplexMatrix D = TComplexMatrix({{1, I}, {I, -1}}).GramSchmidt();
  // The second column is i times the first, so nothing is left after the projection is subtracted;
  // dividing by that zero length must be avoided.
  EXPECT_TRUE(D.GetCol(1).IsZeroVector(1e-17L));
  const TComplexMatrix C({{5, 0, 1}, {6, I, I}, {7, 0, 1}});
  TComplexMatrix B = C.Clone();
  // Column 1 is (0, i, 0) and already has length 1. Removing its part from (1, i, 1) leaves (1, 0,
  // 1), which is then divided by √2. Column 0 lies outside the range and must not change.
  B.InplaceGramSchmidt(1, 2);
  EXPECT_EQ(B.GetCol(0), C.GetCol(0));
  EXPECT_EQ(B.GetCol(1), C.GetCol(1));  // the first column of the range is left alone
  EXPECT_LE((B.GetCol(1) * B.GetCol(2)).Modulus(), 1e-17L);
  EXPECT_TRUE(SameVectorEps(B.GetCol(2), TComplexVector{1, 0, 1} / TQBC(std::sqrt(2.0L)), 1e-17L));
  // The first index may not exceed the last, and the last must be an existing column: 3 is one too
  // many for a matrix with columns 0 to 2.
  EXPECT_MATH_ERROR(B.InplaceGramSchmidt(2, 1), u"InplaceGramSchmidt: Invalid column indices.");
  EXPECT_MATH_ERROR(B.InplaceGramSchmidt(0, 3), u"InplaceGramSchmidt: Invalid column indices.");
}

TEST(ComplexEigenvalues, ClosedFormDeflationAndLimits) {
  const TComplexVector r = TComplexMatrix({{0, -1}, {1, 0}}).eigenvalues();
  ASSERT_EQ(r.Dimension(), 2);
  EXPECT_TRUE(Near(r[0], I, 1e-18L));
  EXPECT_TRUE(Near(r[1], -I, 1e-18L));
  // eigenvalues() orders by falling modulus, so the diagonal 1, 3, 2 comes back as 3, 2, 1.
  EXPECT_EQ(TComplexMatrix::CreateDiagonal(std::vector<TQBC>{1, 3, 2}).eigenvalues(), (TComplexVector{3, 2, 1}));
  EXPECT_MATH_ERROR(TComplexMatrix({{1, 2}}).UnsortedEigenvalues(), u"Cannot compute eigenvalues of non-square matrix.");
  EXPECT_GENERAL_ERROR(TComplexMatrix(TMatrixSize(501), TQBC(1)).UnsortedEigenvalues(), u"Matrix too big.");
  // An empty matrix is not an error here; it gives an empty vector.
  EXPECT_TRUE(EmptyComplexMatrix.UnsortedEigenvalues().IsEmpty());
  // A random 6×6 matrix: the eigenvalues sum to the trace and multiply to the determinant.
  SetRandomSeed(11);
  const TComplexMatrix A = RandomComplexMatrix(TMatrixSize(6));
  const TComplexVector e = A.eigenvalues();
  ASSERT_EQ(e.Dimension(), 6);
  EXPECT_TRUE(Near(sum(e), A.Trace(), 1e-15L));
  EXPECT_TRUE(Near(product(e), A.Determinant(), 1e-15L));
  // The small allowance is needed because eigenvalues of equal modulus may differ in their last
  // digits after rounding.
  for (int32_t k = 1; k < 6; ++k) EXPECT_GE(e[k - 1].Modulus(), e[k].Modulus() - 1e-15L);
  EXPECT_NEAR_LD((A.SpectralRadius()), (e[0].Modulus()), 1e-15);
}

TEST(ComplexEigenvectors, HermitianTwoByTwo) {
  TComplexVector values;
  TComplexMatrix V;
  ASSERT_TRUE(TComplexMatrix({{2, I}, {-I, 2}}).eigenvectors(values, V));
  const TQBR r = 1 / std::sqrt(2.0L);
  ASSERT_EQ(values.Dimension(), 2);
  // The order of the two eigenvalues is left open, so the test first finds the column that belongs
  // to 3 and takes the other one for 1.
  const int32_t k3 = Near(values[0], 3, 1e-15L) ? 0 : 1;
  EXPECT_TRUE(Near(values[k3], 3, 1e-15L));
  EXPECT_TRUE(Near(values[1 - k3], 1, 1e-15L));
  // An eigenvector is fixed only up to a complex factor. These checks expect unit length and a
  // real, positive first component: for the value 3 the row -a + i·b = 0 gives b = -i·a.
  EXPECT_TRUE(Near(V(0, k3), r, 1e-15L) && Near(V(1, k3), TQBC(0, -r), 1e-15L));
  EXPECT_TRUE(Near(V(0, 1 - k3), r, 1e-15L) && Near(V(1, 1 - k3), TQBC(0, r), 1e-15L));
  EXPECT_EQ(V(0, 0).Im, 0);
  EXPECT_EQ(V(0, 1).Im, 0);
}

TEST(ComplexEigenvectors, DiagonalRotationAndInverseIteration) {
  TComplexVector values;
  TComplexMatrix V;
  ASSERT_TRUE(TComplexMatrix::CreateDiagonal(std::vector<TQBC>{2, 1}).eigenvectors(values, V));
  EXPECT_EQ(values, (TComplexVector{2, 1}));
  EXPECT_EQ(V, ComplexIdentityMatrix(2));
  // Eigenvalues ±i: the complex routine succeeds where the real one gives up.
  const TComplexMatrix J({{0, -1}, {1, 0}});
  ASSERT_TRUE(J.eigenvectors(values, V));
  for (int32_t k = 0; k < 2; ++k) EXPECT_TRUE(J.IsEigenpair(values[k], V.GetCol(k), 1e-15L));
  for (uint32_t seed : {1u, 2u, 3u}) {
    SetRandomSeed(seed);
    // The result should not depend on the random state, hence the three seeds. The expected vector
    // is (1, 0) itself, so the phase is normalised here as well.
    const TComplexVector u = TComplexMatrix::CreateDiagonal(std::vector<TQBC>{2, 5}).EigenvectorOf(2);
    EXPECT_TRUE(Near(u[0], 1, 1e-15L) && Near(u[1], 0, 1e-15L)) << seed;
  }
  EXPECT_MATH_ERROR(TComplexMatrix({{1, 2}}).EigenvectorOf(1), u"EigenvectorOf: The matrix isn't square.");
}

TEST(ComplexEigenvectors, EigenpairTests) {
  const TComplexMatrix A({{2, I}, {-I, 2}});
  const TComplexVector u{1, -I};
  EXPECT_TRUE(A.IsEigenvector(u));
  // By hand, A·u = (2 + i·(-i), -i - 2i) = (3, -3i), which is 3·u.
  EXPECT_TRUE(A.IsEigenpair(3, u));
  EXPECT_FALSE(A.IsEigenpair(1, u));
  EXPECT_EQ(A.EigenvalueOf(u), TQBC(3));
  EXPECT_FALSE(A.IsEigenvector(TComplexVector{1, 0}));
  EXPECT_MATH_ERROR(A.EigenvalueOf(TComplexVector{1, 0}),
                    u"A vector which isn't an eigenvector has no associated eigenvalue.");
  EXPECT_MATH_ERROR(A.IsEigenvector(TComplexVector{1}), u"Vector is of wrong dimension.");
  // The vector doesn't cause the message: the shape of the matrix is reported even though the
  // vector's length doesn't match its two columns either.
  EXPECT_MATH_ERROR(TComplexMatrix({{1, 2}}).IsEigenpair(1, TComplexVector{1}),
                    u"Non-square matrix cannot have eigenvectors.");
  TQBC z;
  // The eigenvalue 0 is a valid answer, so success must be read from the returned flag and not
  // from z.
  ASSERT_TRUE(TComplexMatrix({{0, 0}, {0, 1}}).TryEigenvalueOf(TComplexVector{1, 0}, z));
  EXPECT_EQ(z, TQBC());
}

TEST(ComplexSpectrum, SingularValuesNormsAndCondition) {
  // A 2×3 matrix has min(2, 3) = 2 singular values. They come back real and in falling order,
  // although the entries stand in the order 1, 2i.
  const TRealVector s = TComplexMatrix({{1, 0, 0}, {0, TQBC(0, 2), 0}}).SingularValues();
  ASSERT_EQ(s.Dimension(), 2);
  EXPECT_NEAR_LD((s[0]), 2, 1e-15);
  EXPECT_NEAR_LD((s[1]), 1, 1e-15);
  const TComplexMatrix D = TComplexMatrix::CreateDiagonal(std::vector<TQBC>{TQBC(0, 4), 2});
  EXPECT_NEAR_LD((D.SpectralNorm()), 4, 1e-15);
  EXPECT_NEAR_LD((D.ConditionNumber(2)), 2, 1e-15);
  // For this diagonal matrix the norm is 4 and that of the inverse 1/2, so the condition number is
  // 4 × 1/2 = 2.
  EXPECT_EQ(D.ConditionNumber(1), 2);
  EXPECT_EQ(D.ConditionNumber(2147483647), 2);
  // The norm is checked before the inverse: a singular matrix still gets the norm message.
  EXPECT_MATH_ERROR(TComplexMatrix(TMatrixSize(2), TQBC()).ConditionNumber(3), u"ConditionNumber: Invalid norm: l3.");
}

TEST(ComplexSpectrum, SquareRootAndDefiniteness) {
  const TComplexMatrix S = msqrt(TComplexMatrix::CreateDiagonal(std::vector<TQBC>{4, 9}));
  EXPECT_TRUE(SameMatrixEps(S, TComplexMatrix::CreateDiagonal(std::vector<TQBC>{2, 3}), 1e-15L));
  // The trace is 5 and the determinant 6 - |1 + i|² = 4, so the eigenvalues are 1 and 4; H is
  // positive definite and has a Hermitian root.
  const TComplexMatrix H({{2, TQBC(1, 1)}, {TQBC(1, -1), 3}});
  const TComplexMatrix R = msqrt(H);
  EXPECT_TRUE(SameMatrixEps(R * R, H, 1e-15L));
  EXPECT_TRUE(R.IsHermitian(1e-15L));
  EXPECT_MATH_ERROR(msqrt(TComplexMatrix({{1, 2}, {3, 4}})),
                    u"Matrix square root only defined for positive semidefinite Hermitian matrices.");
  // This matrix is Hermitian but has the eigenvalue -1, so it fails for another reason than the
  // one above and gets the same message.
  EXPECT_MATH_ERROR(msqrt(TComplexMatrix({{-1, 0}, {0, 1}})),
                    u"Matrix square root only defined for positive semidefinite Hermitian matrices.");
  EXPECT_TRUE(SameMatrixEps(TComplexMatrix({{TQBC(0, 3)}}).Modulus(), TComplexMatrix({{3}}), 1e-15L));
  EXPECT_TRUE(H.IsPositiveDefinite());
  EXPECT_TRUE(H.IsPositiveSemiDefinite());
  EXPECT_FALSE(H.IsIndefinite());
  EXPECT_TRUE((-H).IsNegativeDefinite());
  // The determinant is -1 - 1 = -2, so the two real eigenvalues have opposite signs.
  EXPECT_TRUE(TComplexMatrix({{1, I}, {-I, -1}}).IsIndefinite());
  // For the definiteness question a non-square matrix gives false and raises nothing.
  EXPECT_FALSE(TComplexMatrix({{1, 2, 3}}).IsPositiveDefinite());
  // Hermitian only within a loose tolerance: the inner tests of IsIndefinite use 0.
  const TComplexMatrix L({{2, TQBC(1, 1)}, {TQBC(1, -1 + 1e-10L), 3}});
  EXPECT_TRUE(L.IsPositiveDefinite(1e-6L));
  EXPECT_TRUE(L.IsIndefinite(1e-6L));
}

}  // namespace

namespace {

// A non-Hermitian matrix takes the general branch: numeric failures there mean "no eigenbasis", but an
// abort raised through the poll hook must reach the caller.
TEST(ComplexDecompositions, EigenvectorsLetAbortsThrough) {
  // The type derives straight from Exception, so a handler meant for numeric failures has no
  // reason to match it, and EXPECT_THROW can tell it from any library error.
  class ETestAbort : public Exception {
   public:
    ETestAbort() : Exception(u"aborted") {}
  };
  // The hook throws at the first poll, so the exception starts deep inside the iteration.
  NumericPollHook = [] { throw ETestAbort(); };
  TComplexVector values;
  TComplexMatrix V;
  EXPECT_THROW((void)TComplexMatrix({{1, 2, I}, {0.5L, 4, 5}, {0, I, 6}}).eigenvectors(values, V), ETestAbort);
  // The hook is global and would abort later tests if it stayed set. EXPECT_THROW catches the
  // exception, so this line is still reached.
  NumericPollHook = nullptr;
}

}  // namespace
