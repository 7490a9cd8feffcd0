// Tests of the real decompositions and spectral routines: exact small cases and
// properties on random matrices.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>

#include "LinearAlgebraTolerance.h"
#include "QBFpMode.h"
#include "QBRandom.h"
#include "QBRealMatrixDecomp.h"
#include "RealAlgebraTestHelpers.h"

namespace {

using M = TRealMatrix;
using RV = TRealVector;
using CV = TComplexVector;

// Tight for 80-bit arithmetic on the small, well-conditioned matrices below
// (unit round-off ≈ 1e-19).
constexpr TQBR kTol = 1e-15L;

// The measure is absolute, not relative to the size of the operands, so kTol suits it only while
// the entries are of moderate size, as they are in the tests below.
TQBR MaxAbsDiff(const M &A, const M &B) { return (A - B).MaxNorm(); }

// Draws from the global random generator, so a test has to call SetRandomSeed first to be
// repeatable. The shift by 0.5 gives entries of both signs.
M RandomSquare(int32_t n) { return RandomMatrix(TMatrixSize(n)) - 0.5L; }

// The sum is symmetric to the last bit, not just within rounding: entry (i, j) is a_ij + a_ji and
// entry (j, i) is a_ji + a_ij, and floating-point addition is commutative.
M RandomSymmetric(int32_t n) {
  const M A = RandomSquare(n);
  return A + A.Transpose();
}

std::string Str(const CV &v) { return Utf16ToUtf8(v.str(PlainFormatOptions)); }

// Householder returns a reflector P = I − Beta·v·vᵀ with v[0] = 1 that sends x to −Sigma·e0. For x
// = (3, 4): Sigma = 5, x + Sigma·e0 = (8, 4), so v = (1, 0.5) and Beta = 1.6, and P·x = (−5, 0).
// Sigma takes the sign of x[0], so x[0] + Sigma adds two numbers of like sign and loses no digits
// to cancellation.
TEST(RealHouseholder, MapsToMinusSigmaE0) {
  TQBR Sigma, Beta;
  RV v;
  for (const RV &x : {RV{3, 4}, RV{-3, 4, 12}, RV{0, 5}, RV{1e-3L, -2, 7, 0}}) {
    SCOPED_TRACE(Utf16ToUtf8(x.str(PlainFormatOptions)));
    Householder(x, Sigma, v, Beta);
    EXPECT_EQ(v[0], 1);
    EXPECT_NEAR_LD((std::fabs(Sigma)), (x.Norm()), 1e-15);
    // For x = (0, 5) the leading zero counts as positive, so Sigma is +5.
    EXPECT_EQ(std::signbit(Sigma), std::signbit(x[0]));
    // M(v, v) is the outer product v·vᵀ, so the reflector is built here as a full matrix,
    // independently of how the routines apply it.
    const RV px = MatrixTimesVector(IdentityMatrix(x.Dimension()) - Beta * M(v, v), x);
    EXPECT_LE((px - UnitVector(x.Dimension(), 0) * -Sigma).MaxNorm(), kTol * x.Norm());
  }
  // A vector whose elements are all negligible has nothing to reflect. Beta = 0 makes I −
  // Beta·v·vᵀ the identity, so the result can still be applied as usual, but v[0] is 0 here and
  // not 1.
  Householder(RV{0, 1e-17L}, Sigma, v, Beta);
  EXPECT_EQ(Beta, 0);
  EXPECT_EQ(Sigma, 0);
  EXPECT_EQ(v, (RV{0, 0}));
}

TEST(RealHessenberg, SimilarAndOrthogonal) {
  const uint32_t seed = 11;
  SCOPED_TRACE(testing::Message() << "seed " << seed);
  SetRandomSeed(seed);
  const M A = RandomSquare(6);
  const M H = A.SimilarHessenberg();
  EXPECT_TRUE(H.IsUpperHessenberg(kTol));
  // A similarity transformation keeps the trace, so this catches a reflector applied from one side
  // only.
  EXPECT_NEAR_LD((H.Trace()), (A.Trace()), 1e-15);
  M H2, U;
  A.Hessenberg(H2, U);
  // Exact equality on purpose: asking for U as well must not change the arithmetic that produces
  // H.
  EXPECT_EQ(H2, H);
  EXPECT_LE(MaxAbsDiff(U.Transpose() * U, IdentityMatrix(6)), kTol);
  // Fixes the direction of the transformation: A = U·H·Uᵀ, not Uᵀ·H·U.
  EXPECT_LE(MaxAbsDiff(U * H2 * U.Transpose(), A), kTol);
  const M small{{1, 2}, {3, 4}};
  // A 2 × 2 matrix has no element below the subdiagonal, so it comes back unchanged. It must still
  // be a separate copy, or an in-place change of the result would alter the source.
  EXPECT_EQ(small.SimilarHessenberg(), small);
  EXPECT_FALSE(small.SimilarHessenberg().SharesStorageWith(small));
  // The parentheses around the braced matrix are needed, because the preprocessor would otherwise
  // split the macro arguments at the commas inside the braces.
  EXPECT_MATH_ERROR((M{{1, 2, 3}}).SimilarHessenberg(), u"Cannot find similar Hessenberg matrix of non-square matrix.");
  EXPECT_MATH_ERROR((M{{1, 2, 3}}).Hessenberg(H2, U), u"Cannot find similar Hessenberg matrix of non-square matrix.");
}

TEST(RealQR, SquareAndTall) {
  const uint32_t seed = 12;
  SCOPED_TRACE(testing::Message() << "seed " << seed);
  SetRandomSeed(seed);
  // Covers the square case, tall cases and a single column.
  for (TMatrixSize size : {TMatrixSize(5, 5), TMatrixSize(5, 3), TMatrixSize(3, 2), TMatrixSize(4, 1)}) {
    SCOPED_TRACE(testing::Message() << size.FRows << "x" << size.FCols);
    const M A = RandomMatrix(size) - 0.5L;
    M Q, R;
    A.QR(Q, R);
    // Q is the full square factor and R keeps the shape of A: a 5 × 3 matrix gives a 5 × 5 Q and a
    // 5 × 3 R, not the reduced 5 × 3 and 3 × 3 pair.
    EXPECT_EQ(Q.Size(), TMatrixSize(size.FRows));
    EXPECT_EQ(R.Size(), size);
    // The elements below the diagonal must be exactly 0, not rounding residue. The limit min(i,
    // Cols) keeps j inside R for the rows below its square part, such as rows 3 and 4 of a 5 × 3
    // matrix.
    for (int32_t i = 0; i < R.Rows(); ++i)
      for (int32_t j = 0; j < std::min(i, R.Cols()); ++j) EXPECT_EQ(R(i, j), 0) << i << "," << j;
    EXPECT_LE(MaxAbsDiff(Q.Transpose() * Q, IdentityMatrix(size.FRows)), kTol);
    EXPECT_LE(MaxAbsDiff(Q * R, A), kTol);
  }
  M Q, R;
  EXPECT_MATH_ERROR((M{{1, 2, 3}, {4, 5, 6}}).QR(Q, R),
                    u"QR decomposition only implemented for square and tall matrices.");
}

TEST(RealCholesky, FactorAndFailures) {
  M R;
  // By hand: R(0,0) = √4 = 2, R(0,1) = 2 / 2 = 1, and R(1,1) = √(3 − 1²) = √2, with A = Rᵀ·R.
  ASSERT_TRUE((M{{4, 2}, {2, 3}}).Cholesky(R));
  EXPECT_EQ(R(0, 0), 2);
  EXPECT_EQ(R(0, 1), 1);
  EXPECT_EQ(R(1, 0), 0);
  EXPECT_EQ(R(1, 1), std::sqrt(2.0L));
  // Not being positive definite is reported by false, while a non-square matrix throws. Here the
  // second pivot is 1 − 2² = −3; in the next case the first pivot is already 0.
  EXPECT_FALSE((M{{1, 2}, {2, 1}}).Cholesky(R));
  EXPECT_FALSE((M{{0, 1}, {1, 1}}).Cholesky(R));
  // Only the upper triangle is read.
  ASSERT_TRUE((M{{4, 2}, {99, 3}}).Cholesky(R));
  EXPECT_EQ(R(1, 1), std::sqrt(2.0L));
  EXPECT_MATH_ERROR((M{{1, 2}}).Cholesky(R), u"Cannot compute Cholesky decomposition of non-square matrix.");

  const uint32_t seed = 13;
  SCOPED_TRACE(testing::Message() << "seed " << seed);
  SetRandomSeed(seed);
  const M B = RandomSquare(6);
  const M A = B.Transpose() * B + IdentityMatrix(6);
  ASSERT_TRUE(A.Cholesky(R));
  EXPECT_TRUE(R.IsUpperTriangular(0));
  EXPECT_LE(MaxAbsDiff(R.Transpose() * R, A), kTol * 10);
}

TEST(RealGramSchmidt, OrthonormalColumns) {
  const uint32_t seed = 14;
  SCOPED_TRACE(testing::Message() << "seed " << seed);
  SetRandomSeed(seed);
  const M A = RandomMatrix(TMatrixSize(5, 3));
  const M Q = A.GramSchmidt();
  EXPECT_LE(MaxAbsDiff(Q.Transpose() * Q, IdentityMatrix(3)), kTol);
  // Q's columns span A's: the first column is A's first normalised.
  EXPECT_LE((Q.GetCol(0) - A.GetCol(0).Normalized()).MaxNorm(), kTol);
  // A dependent column is left as the (zero) remainder instead of being
  // normalised.
  const M D = M{{1, 2}, {1, 2}}.GramSchmidt();
  // Column (2, 2) is a multiple of column (1, 1), so subtracting its projection leaves nothing but
  // rounding. Normalising that would divide by zero or blow the noise up to a unit vector.
  EXPECT_LE(D.GetCol(1).MaxNorm(), kTol);

  // The first column of the range is used as it stands (the callers pass unit
  // columns).
  M B = A.Clone();
  // Column 1 opens the range used below, so it must have unit length already for the projection
  // onto it to be right.
  B.SetCol(1, B.GetCol(1).Normalized());
  const M before = B.Clone();
  const M shared = B;
  // Clone makes an independent copy, while plain assignment shares the elements. The call must
  // write into that shared storage, so the checks below read the result through shared and compare
  // it with before.
  EXPECT_TRUE(B.InplaceGramSchmidt(1, 2).SharesStorageWith(shared));
  // Column 0 lies outside the range 1 to 2 and must stay untouched.
  EXPECT_EQ(shared.GetCol(0), before.GetCol(0));
  EXPECT_EQ(shared.GetCol(1), before.GetCol(1));
  EXPECT_NEAR_LD((shared.GetCol(2).Norm()), 1.0, 1e-15);
  EXPECT_LE(std::fabs(shared.GetCol(1) * shared.GetCol(2)), kTol);
  M C = M{{2, 1}, {0, 1}};
  C.InplaceGramSchmidt(0, 1);
  EXPECT_EQ(C.GetCol(0), (RV{2, 0}));  // not normalised
  // Refused in turn: a range whose start lies after its end, a negative start, and an end of 3
  // where the last column is 2.
  EXPECT_MATH_ERROR(B.InplaceGramSchmidt(2, 1), u"InplaceGramSchmidt: Invalid column indices.");
  EXPECT_MATH_ERROR(B.InplaceGramSchmidt(-1, 1), u"InplaceGramSchmidt: Invalid column indices.");
  EXPECT_MATH_ERROR(B.InplaceGramSchmidt(0, 3), u"InplaceGramSchmidt: Invalid column indices.");
}

TEST(RealEigenvalues, ClosedFormsAndDeflation) {
  struct Case {
    M A;
    const char *expected;
  };
  // The expected texts also fix the unsorted order. For diag(2, 3) the trace is 5 and the
  // determinant 6, so the roots are (5 ± 1) / 2 and 3 comes before 2. The triangular 3 × 3 matrix
  // keeps its diagonal order 1, 2, 3, which eigenvalues() below turns into 3, 2, 1.
  const Case cases[] = {
      {M{{2, 0}, {0, 3}}, "(3, 2)"},
      {M{{0, -1}, {1, 0}}, "(i, -i)"},
      {M{{1, 1}, {0, 1}}, "(1, 1)"},
      {M{{1, 5, 6}, {0, 2, 7}, {0, 0, 3}}, "(1, 2, 3)"},
      {M{{7}}, "(7)"},
      {M{{0, 0}, {0, 0}}, "(0, 0)"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(Utf16ToUtf8(c.A.str(PlainFormatOptions)));
    EXPECT_EQ(Str(c.A.UnsortedEigenvalues()), c.expected);
  }
  EXPECT_TRUE(M().UnsortedEigenvalues().IsEmpty());
  EXPECT_EQ(Str((M{{1, 5, 6}, {0, 2, 7}, {0, 0, 3}}).eigenvalues()), "(3, 2, 1)");
  EXPECT_EQ(Str((M{{0, -1}, {1, 0}}).spectrum()), "(i, -i)");
  EXPECT_MATH_ERROR((M{{1, 2, 3}, {4, 5, 6}}).eigenvalues(), u"Cannot compute eigenvalues of non-square matrix.");
  // The size limit raises the general exception class itself. The macro compares exact types, so
  // an EMathException would fail here.
  EXPECT_GENERAL_ERROR(IdentityMatrix(501).eigenvalues(), u"Matrix too big.");
}

TEST(RealEigenvalues, ComplexPairsAndCycles) {
  // With ω a cube root of unity the eigenvalues are 1 + 2ω + 3ω²: 6 for ω = 1, and −1.5 ± (√3/2)·i
  // for the other two.
  const CV l = CirculantMatrix(RV{1, 2, 3}).eigenvalues();
  ASSERT_EQ(l.Dimension(), 3);
  EXPECT_NEAR_LD((l[0].Re), 6.0, 1e-17);
  EXPECT_NEAR_LD((l[0].Im), 0.0, 1e-17);
  EXPECT_NEAR_LD((l[1].Re), -1.5, 1e-17);
  EXPECT_NEAR_LD((l[1].Im), std::sqrt(3.0L) / 2, 1e-16);  // positive argument first
  // The two members of a complex pair must be exact conjugates, not merely close ones.
  EXPECT_EQ(l[2], l[1].Conjugate());
  // The cyclic permutation is a fixed point of the plain double-shift step; the exceptional shift after
  // ten steps breaks the cycle, and every step polls.
  int polls = 0;
  NumericPollHook = [&polls] { ++polls; };
  const CV roots = (M{{0, 0, 1}, {1, 0, 0}, {0, 1, 0}}).eigenvalues();
  // The hook is global and its lambda refers to the local polls, so it has to be removed before
  // this test returns.
  NumericPollHook = nullptr;
  EXPECT_GE(polls, 10);
  // The cube roots of unity (equal moduli: their sorted order rests on rounding, so it is not checked).
  ASSERT_EQ(roots.Dimension(), 3);
  TQBC sum;
  for (int32_t i = 0; i < 3; ++i) {
    const TQBC cube = roots[i] * roots[i] * roots[i];
    EXPECT_LE((cube - TQBC(1, 0)).Modulus(), 1e-18L) << i;
    sum = sum + roots[i];
  }
  EXPECT_LE(sum.Modulus(), 1e-18L);
}

TEST(RealEigenvalues, RandomMatricesKeepTraceAndDeterminant) {
  for (uint32_t seed : {1u, 2u, 3u}) {
    for (int32_t n : {3, 5, 8}) {
      SetRandomSeed(seed * 100 + static_cast<uint32_t>(n));
      SCOPED_TRACE(testing::Message() << "seed " << seed * 100 + n << ", n " << n);
      const M A = RandomSquare(n);
      const CV l = A.eigenvalues();
      ASSERT_EQ(l.Dimension(), n);
      // The sum of the eigenvalues equals the trace and their product the determinant, so both can
      // be checked without knowing any single eigenvalue.
      const TQBC s = sum(l), p = product(l);
      EXPECT_NEAR_LD((s.Re), (A.Trace()), 1e-14);
      EXPECT_NEAR_LD((s.Im), 0.0, 1e-14);
      EXPECT_NEAR_LD((p.Re), (A.Determinant()), 1e-14);
      // Descending by modulus.
      for (int32_t i = 1; i < n; ++i) EXPECT_GE(ComplexModulus(l[i - 1]), ComplexModulus(l[i]) - 1e-18L);
      // Every real eigenvalue makes A − λ·I singular.
      for (int32_t i = 0; i < n; ++i) {
        // A real eigenvalue is recognised by an imaginary part of exactly 0. Members of complex
        // pairs are skipped, since a real shift cannot make A singular for them.
        if (l[i].Im == 0) {
          EXPECT_NEAR_LD(((A - l[i].Re * IdentityMatrix(n)).Determinant()), 0.0, 1e-14);
        }
      }
    }
  }
}

TEST(RealEigenvectors, DiagonalShortcutAndSignRule) {
  RV l;
  M V;
  ASSERT_TRUE((M{{2, 0}, {0, 3}}).eigenvectors(l, V, false));
  // A diagonal matrix keeps the order of its diagonal, 2 then 3, and gets exact unit vectors. The
  // general branch below sorts instead and gives 3 then 2.
  EXPECT_EQ(l, (RV{2, 3}));
  EXPECT_EQ(V, IdentityMatrix(2));
  // Non-symmetric with real eigenvalues: the inverse-iteration branch.
  const M T{{2, 1}, {0, 3}};
  ASSERT_TRUE(T.eigenvectors(l, V, false));
  EXPECT_EQ(l, (RV{3, 2}));
  for (int32_t i = 0; i < 2; ++i) {
    EXPECT_TRUE(T.IsEigenpair(l[i], V.GetCol(i), kTol));
    // The eigenvectors are multiples of (1, 1) for 3 and (1, 0) for 2. Both have a non-zero first
    // element, so the sign rule can be read from row 0.
    EXPECT_GT(V(0, i), 0);
  }
  // Without a full set of real eigenvectors to return, the result is false; a non-square matrix
  // also gives false here rather than an exception.
  EXPECT_FALSE((M{{0, -1}, {1, 0}}).eigenvectors(l, V, false));  // complex spectrum
  EXPECT_FALSE((M{{1, 2, 3}, {4, 5, 6}}).eigenvectors(l, V, false));
}

TEST(RealEigenvectors, SymmetricRandomMatrices) {
  for (uint32_t seed : {31u, 32u, 33u}) {
    SetRandomSeed(seed);
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    // A random orthogonal similarity of well-separated eigenvalues keeps the unshifted iteration short.
    M Q, R;
    RandomSquare(5).QR(Q, R);
    // Each modulus is half the one before it, so the off-diagonal elements shrink by about a
    // factor of 2 per step. The order by modulus puts −4 second.
    const M A = Q * M::CreateDiagonal(RV{8, -4, 2, 1, 0.5L}) * Q.Transpose();
    RV l;
    M V;
    ASSERT_TRUE(A.eigenvectors(l, V, false));
    EXPECT_LE(MaxAbsDiff(V.Transpose() * V, IdentityMatrix(5)), kTol);
    for (int32_t i = 0; i < 5; ++i) {
      const RV v = V.GetCol(i);
      EXPECT_LE((MatrixTimesVector(A, v) - l[i] * v).MaxNorm(), 1e-14L) << "column " << i;
      EXPECT_NEAR_LD((l[i]), ((RV{8, -4, 2, 1, 0.5L})[i]), 1e-15);
      // Looks for the first non-zero element, which the sign rule makes positive. The scan ends
      // inside the column because an orthonormal column cannot be all zeros.
      int32_t f = 0;
      while (v[f] == 0) ++f;
      EXPECT_GT(v[f], 0) << "column " << i;
    }
  }
  // A repeated eigenvalue: its columns come out orthonormal.
  const M J{{2, 1, 1}, {1, 2, 1}, {1, 1, 2}};
  RV l;
  M V;
  ASSERT_TRUE(J.eigenvectors(l, V, false));
  EXPECT_LE(MaxAbsDiff(V.Transpose() * V, IdentityMatrix(3)), kTol);
}

TEST(RealEigenvectors, StalledSymmetricIteration) {
  // Eigenvalues ±1 of equal modulus: the unshifted iteration stalls, inverse iteration takes over.
  {
    SetRandomSeed(34);
    SCOPED_TRACE("seed 34");
    const M X{{0, 1}, {1, 0}};
    RV l;
    M V;
    ASSERT_TRUE(X.eigenvectors(l, V, false));
    // The argument of −1 is π and that of 1 is 0, hence −1 first.
    EXPECT_EQ(l, (RV{-1, 1}));  // equal moduli: the larger argument first
    for (int32_t i = 0; i < 2; ++i) EXPECT_TRUE(X.IsEigenpair(l[i], V.GetCol(i), kTol));
    EXPECT_GT(V(0, 1), 0);
  }
}

TEST(RealEigenvectorOf, InverseIteration) {
  const uint32_t seed = 41;
  SCOPED_TRACE(testing::Message() << "seed " << seed);
  SetRandomSeed(seed);
  const M A{{2, 1}, {1, 2}};
  const RV v = A.EigenvectorOf(3);
  EXPECT_NEAR_LD((v[0]), std::sqrt(0.5L), 1e-18);
  EXPECT_NEAR_LD((v[1]), std::sqrt(0.5L), 1e-18);
  // The vector is (1, −1) / √2. Its negative is an equally good eigenvector, and the sign rule
  // picks the one with a positive first element.
  const RV w = A.EigenvectorOf(1);
  EXPECT_GT(w[0], 0);
  EXPECT_TRUE(A.IsEigenpair(1, w, kTol));
  // Eigenvalue 0 of a singular matrix: the shift is perturbed away from 0 so
  // that inversion succeeds.
  const M S{{1, 2}, {2, 4}};
  // S maps (2, −1) to (2 − 2, 4 − 4) = (0, 0), so the unit vector expected below is (2, −1) / √5.
  const RV z = S.EigenvectorOf(0);
  EXPECT_TRUE(S.IsEigenpair(0, z, kTol));
  EXPECT_NEAR_LD((z[0]), 2 / std::sqrt(5.0L), 1e-15);
  EXPECT_NEAR_LD((z[1]), -1 / std::sqrt(5.0L), 1e-15);
  EXPECT_MATH_ERROR((M{{1, 2}}).EigenvectorOf(1), u"EigenvectorOf: The matrix isn't square.");
}

TEST(RealEigenQueries, PairsVectorsAndValues) {
  const M A{{2, 1}, {1, 2}};
  EXPECT_TRUE(A.IsEigenvector(RV{1, 1}));
  // A maps (−2, 2) to (−4 + 2, −2 + 4) = (−2, 2), so the eigenvalue is 1, while (1, 0) goes to (2,
  // 1), which is no multiple of it.
  EXPECT_TRUE(A.IsEigenvector(RV{-2, 2}));
  EXPECT_FALSE(A.IsEigenvector(RV{1, 0}));
  // The zero vector satisfies A·v = λ·v for every λ and is therefore excluded explicitly, here and
  // in IsEigenpair.
  EXPECT_FALSE(A.IsEigenvector(RV{0, 0}));
  EXPECT_TRUE(A.IsEigenpair(3, RV{1, 1}));
  EXPECT_FALSE(A.IsEigenpair(1, RV{1, 1}));
  EXPECT_FALSE(A.IsEigenpair(0, RV{0, 0}));
  EXPECT_EQ(A.EigenvalueOf(RV{-2, 2}), 1);
  TQBR l = 99;
  EXPECT_FALSE(A.TryEigenvalueOf(RV{1, 0}, l));
  // On failure the output argument keeps its old value.
  EXPECT_EQ(l, 99);
  // An eigenvalue of 0 is a valid answer, so success has to be read from the returned bool and not
  // from l.
  EXPECT_TRUE((M{{1, 2}, {2, 4}}).TryEigenvalueOf(RV{2, -1}, l));
  EXPECT_EQ(l, 0);
  EXPECT_MATH_ERROR(A.EigenvalueOf(RV{1, 0}), u"A vector which isn't an eigenvector has no associated eigenvalue.");
  EXPECT_MATH_ERROR((M{{1, 2}}).IsEigenvector(RV{1}), u"Non-square matrix cannot have eigenvectors.");
  EXPECT_MATH_ERROR(A.IsEigenpair(1, RV{1}), u"Vector is of wrong dimension.");
  EXPECT_MATH_ERROR(A.TryEigenvalueOf(RV{1, 2, 3}, l), u"Vector is of wrong dimension.");
  // The spectrum is ±i, so the radius comes from the modulus of complex values. In the next case
  // −4 wins over 3 by modulus.
  EXPECT_EQ((M{{0, -1}, {1, 0}}).SpectralRadius(), 1);
  EXPECT_EQ((M{{1, 5, 6}, {0, -4, 7}, {0, 0, 3}}).SpectralRadius(), 4);
}

TEST(RealSingularValues, ValuesNormsAndConditionNumbers) {
  // A 2 × 3 matrix has min(2, 3) = 2 singular values. They are non-negative and descending, so −4
  // appears as 4 in front.
  const RV s = M{{3, 0, 0}, {0, -4, 0}}.SingularValues();
  ASSERT_EQ(s.Dimension(), 2);
  EXPECT_EQ(s, (RV{4, 3}));
  EXPECT_EQ((M{{3, 0}, {0, -4}}).SpectralNorm(), 4);
  const M D{{1, 0}, {0, 4}};
  // The inverse is diag(1, 1/4), so the norms of D and of its inverse are 4 and 1 in the 1-, 2-
  // and maximum norms alike. INT32_MAX selects the last of these.
  EXPECT_EQ(D.ConditionNumber(1), 4);
  EXPECT_EQ(D.ConditionNumber(2), 4);
  EXPECT_EQ(D.ConditionNumber(INT32_MAX), 4);
  EXPECT_MATH_ERROR(D.ConditionNumber(3), u"ConditionNumber: Invalid norm: l3.");
  EXPECT_MATH_ERROR(M({{1, 2}}).ConditionNumber(0), u"ConditionNumber: Invalid norm: l0.");
}

TEST(RealSingularValues, RankDeficientMatricesGiveZeroNotAFault) {
  // AᵀA of a rank-deficient matrix has an eigenvalue 0 that rounding can leave
  // just below 0.
  TFpModeScope worker(TFpMode::fpWorker);
  int32_t negatives = 0;
  for (uint32_t seed = 1; seed <= 40; ++seed) {
    SetRandomSeed(seed);
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    const RV u = RandomSignedVector(4), v = RandomSignedVector(3), w = RandomSignedVector(4), x = RandomSignedVector(3);
    // A sum of two outer products has rank at most 2, so the third singular value of this 4 × 3
    // matrix is 0 in exact arithmetic.
    const M A = M(u, v) + M(w, x);  // rank 2
    const CV l = (A.Transpose() * A).eigenvalues();
    for (int32_t i = 0; i < l.Dimension(); ++i)
      if (l[i].Re < 0) ++negatives;
    RV s;
    // A singular value is the square root of an eigenvalue of AᵀA. An eigenvalue just below 0 has
    // to be clamped first, since the root of a negative number is an invalid operation.
    ASSERT_NO_THROW(s = A.SingularValues());
    ASSERT_EQ(s.Dimension(), 3);
    // The bound is loose because the root magnifies small errors: an eigenvalue off by 1e-19 gives
    // a singular value of about 3e-10.
    EXPECT_LE(s[2], 1e-8L);
    EXPECT_GT(s[1], 1e-3L);
    ASSERT_NO_THROW((void)A.SpectralNorm());
  }
  // Keeps the test meaningful: if no seed produced a negative eigenvalue, the loop would pass
  // without reaching the case it is meant for.
  EXPECT_GT(negatives, 0) << "no case exercised the clamp";
}

TEST(RealMatrixSqrt, RootsAndRefusals) {
  const M r = msqrt(M{{4, 0}, {0, 9}});
  EXPECT_EQ(r, (M{{2, 0}, {0, 3}}));
  EXPECT_MATH_ERROR(msqrt(M{{1, 2}, {3, 4}}),
                    u"Matrix square root only defined for positive "
                    u"semidefinite symmetric matrices.");
  // The first refusal is for a matrix that is not symmetric. This one is symmetric but has the
  // eigenvalues 3 and −1.
  EXPECT_MATH_ERROR(msqrt(M{{1, 2}, {2, 1}}),
                    u"Matrix square root only defined for positive "
                    u"semidefinite symmetric matrices.");
  const uint32_t seed = 51;
  SCOPED_TRACE(testing::Message() << "seed " << seed);
  SetRandomSeed(seed);
  const M B = RandomSquare(4);
  const M A = B.Transpose() * B;
  const M S = msqrt(A);
  EXPECT_TRUE(S.IsSymmetric(1e-15L));
  EXPECT_LE(MaxAbsDiff(S * S, A), 1e-14L);
  // The modulus of B is the positive semidefinite root of BᵀB, so it must agree with msqrt(A).
  EXPECT_LE(MaxAbsDiff(B.Modulus(), S), 1e-14L);
}

TEST(RealDefiniteness, SignsOfTheSpectrum) {
  const M tiny{{1, 0}, {0, 1e-17L}};
  // The eigenvalue 1e-17 counts as 0, so the matrix is semidefinite but neither definite nor
  // indefinite.
  EXPECT_FALSE(tiny.IsPositiveDefinite());
  EXPECT_TRUE(tiny.IsPositiveSemiDefinite());
  EXPECT_FALSE(tiny.IsIndefinite());
  const M neg = -1.0L * IdentityMatrix(3);
  EXPECT_TRUE(neg.IsNegativeDefinite());
  EXPECT_TRUE(neg.IsNegativeSemiDefinite());
  EXPECT_FALSE(neg.IsPositiveSemiDefinite());
  // The eigenvalues are 3 and −1, one of each sign, which rules out both semidefinite forms.
  const M ind{{1, 2}, {2, 1}};
  EXPECT_TRUE(ind.IsIndefinite());
  EXPECT_FALSE(ind.IsPositiveSemiDefinite() || ind.IsNegativeSemiDefinite());
  // The tolerance applies to the symmetry test only.
  const M almost{{2, 1}, {1 + 1e-10L, 2}};
  EXPECT_FALSE(almost.IsPositiveDefinite());
  EXPECT_TRUE(almost.IsPositiveDefinite(1e-9L));
  // The definiteness tests answer false for a non-square matrix instead of throwing.
  EXPECT_FALSE((M{{1, 2}}).IsPositiveDefinite());
}

TEST(RealDecompPolling, LongLoopsCallTheHookAndAbortsUnwind) {
  int calls = 0;
  NumericPollHook = [&calls] { ++calls; };
  SetRandomSeed(61);
  const M A = RandomSquare(6);
  (void)A.SimilarHessenberg();
  // A 6 × 6 matrix needs 6 − 2 = 4 reflectors to reach Hessenberg form.
  EXPECT_EQ(calls, 4);  // one per reflector step
  calls = 0;
  M Q, R;
  A.QR(Q, R);
  // Five columns have elements below the diagonal to clear; the last has none.
  EXPECT_EQ(calls, 5);
  calls = 0;
  (void)(A.Transpose() * A + IdentityMatrix(6)).Cholesky(R);
  EXPECT_EQ(calls, 6);
  // TAbort does not derive from Exception, so it stands for an abort that no handler for the
  // numeric exceptions would match.
  struct TAbort {};
  NumericPollHook = [] { throw TAbort{}; };
  EXPECT_THROW((void)A.eigenvalues(), TAbort);
  RV l;
  M V;
  EXPECT_THROW((void)RandomSymmetric(4).eigenvectors(l, V), TAbort);
  // The general branch turns numeric failures into false, but an abort of the system's own exception
  // family still reaches the caller.
  class ETestAbort : public Exception {
   public:
    ETestAbort() : Exception(u"aborted") {}
  };
  NumericPollHook = [] { throw ETestAbort(); };
  const M upper({{1, 2, 3}, {0.5L, 4, 5}, {0, 0, 6}});
  // The 0.5 below the diagonal makes the matrix non-symmetric, which leads to the general branch.
  EXPECT_THROW((void)upper.eigenvectors(l, V), ETestAbort);
  // The hook outlives the test, so a throwing one left in place would break later tests.
  NumericPollHook = nullptr;
}

}  // namespace
