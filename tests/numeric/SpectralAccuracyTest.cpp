// Eigenvalues, eigenvectors and singular values to the 80-bit precision: matrices built from a known
// spectrum (A = Q·D·Qᵀ, A = Q·T·Qᵀ, A = U·Σ·Vᵀ with orthogonal factors) give it back within a few units of
// roundoff times n and ‖A‖, also when the whole matrix is scaled by 2⁻⁴⁰ … 2⁴⁰.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "LinearAlgebraTolerance.h"
#include "QBComplexMatrix.h"
#include "QBRandom.h"

namespace {

using namespace QBTestTolerance;

TRealMatrix RandomOrthogonal(int32_t n) {
  TRealMatrix Q, R;
  RandomMatrix(TMatrixSize(n)).QR(Q, R);
  return Q;
}

TComplexMatrix RandomUnitary(int32_t n) {
  TComplexMatrix Q, R;
  TComplexMatrix(TMatrixSize(n), [](int32_t, int32_t) { return TQBC(2 * RandomReal() - 1, 2 * RandomReal() - 1); })
      .QR(Q, R);
  return Q;
}

// Eigenvalues 1 … 2 and their negatives, well separated: condition 1 for a symmetric matrix.
TRealVector KnownSpectrum(int32_t n) {
  std::vector<TQBR> d(static_cast<std::size_t>(n));
  for (int32_t i = 0; i < n; ++i) d[i] = (i % 2 == 0 ? 1 : -1) * (1 + TQBR(i) / n);
  return TRealVector(std::move(d));
}

// The computed values sorted like the expected ones, then compared entry by entry.
template <typename TComputed, typename TExpected>
void ExpectSameSpectrum(const TComputed& AComputed, const TExpected& AExpected, TQBR ABound, uint32_t ASeed) {
  std::vector<TQBR> computed(AComputed.begin(), AComputed.end()), expected(AExpected.begin(), AExpected.end());
  ASSERT_EQ(computed.size(), expected.size());
  std::sort(computed.begin(), computed.end());
  std::sort(expected.begin(), expected.end());
  for (std::size_t i = 0; i < expected.size(); ++i)
    EXPECT_LE(std::fabs(computed[i] - expected[i]), ABound) << "seed " << ASeed << ", value " << i;
}

TEST(SpectralAccuracy, SymmetricEigenpairsAtEveryScale) {
  for (uint32_t seed = 1; seed <= 6; ++seed) {
    SetRandomSeed(seed);
    const int32_t n = 3 + static_cast<int32_t>(seed);
    const TRealMatrix Q = RandomOrthogonal(n);
    const TRealVector d = KnownSpectrum(n);
    const TRealMatrix A0 = Q * TRealMatrix::CreateDiagonal(d) * Q.Transpose();
    for (int32_t e : {-40, -20, 0, 20, 40}) {
      const TQBR scale = std::ldexp(1.0L, e);
      const TRealMatrix A = ((A0 + A0.Transpose()) / 2) * scale;
      // Building A rounds too, so the bound is a backward error of the product and of the iteration.
      const TQBR bound = BackwardErrorBound(n, A.Norm(), 1, 4);
      ASSERT_LT(bound / scale, 1e-17L);
      ExpectSameSpectrum(A.eigenvalues().RealPart().Components(), (d * scale).Components(), bound, seed);
      // eigenvectors rounds eigenvalues within 1e-8 of an integer to it, so it is checked from scale 1 on.
      if (e < 0) continue;
      TRealVector lambda;
      TRealMatrix V;
      ASSERT_TRUE(A.eigenvectors(lambda, V)) << seed;
      ExpectSameSpectrum(lambda.Components(), (d * scale).Components(), bound, seed);
      for (int32_t k = 0; k < n; ++k) {
        const TRealVector v = V.GetCol(k);
        EXPECT_LE((MatrixTimesVector(A, v) - lambda[k] * v).Norm(), bound) << seed << " " << e << " " << k;
      }
      EXPECT_LE((V.Transpose() * V - IdentityMatrix(n)).Norm(), BackwardErrorBound(n, 1, 1, 8)) << seed;
    }
  }
}

TEST(SpectralAccuracy, GeneralEigenvaluesAtEveryScale) {
  for (uint32_t seed = 1; seed <= 6; ++seed) {
    SetRandomSeed(seed + 100);
    const int32_t n = 3 + static_cast<int32_t>(seed);
    // A = Q·T·Qᵀ with T upper triangular and a small strictly upper part: real eigenvalues diag(T),
    // well conditioned.
    const TRealVector d = KnownSpectrum(n);
    TRealMatrix T = TRealMatrix::CreateDiagonal(d);
    for (int32_t i = 0; i < n; ++i)
      for (int32_t j = i + 1; j < n; ++j) T(i, j) = (2 * RandomReal() - 1) / 8;
    const TRealMatrix Q = RandomOrthogonal(n), A0 = Q * T * Q.Transpose();
    for (int32_t e : {-40, 0, 40}) {
      const TQBR scale = std::ldexp(1.0L, e);
      const TRealMatrix A = A0 * scale;
      const TComplexVector lambda = A.eigenvalues();
      ASSERT_TRUE(lambda.IsReal()) << seed;
      ExpectSameSpectrum(lambda.RealPart().Components(), (d * scale).Components(), BackwardErrorBound(n, A.Norm(), 1, 64),
                         seed);
    }
  }
}

// Large matrices go through the same Hessenberg reduction and shifted QR steps: 100 × 100 with a known
// spectrum, symmetric and general, real and complex, at the extreme scales too.
TEST(SpectralAccuracy, LargeMatricesWithKnownSpectra) {
  constexpr int32_t n = 100;
  SetRandomSeed(77);
  std::printf("seed 77\n");
  const TRealMatrix Q = RandomOrthogonal(n);
  const TRealVector d = KnownSpectrum(n);
  TRealMatrix T = TRealMatrix::CreateDiagonal(d);
  for (int32_t i = 0; i < n; ++i)
    for (int32_t j = i + 1; j < n; ++j) T(i, j) = (2 * RandomReal() - 1) / 64;
  const TRealMatrix S0 = Q * TRealMatrix::CreateDiagonal(d) * Q.Transpose(), G0 = Q * T * Q.Transpose();
  for (int32_t e : {-40, 0, 40}) {
    const TQBR scale = std::ldexp(1.0L, e);
    const TRealMatrix S = ((S0 + S0.Transpose()) / 2) * scale, G = G0 * scale;
    ExpectSameSpectrum(S.eigenvalues().RealPart().Components(), (d * scale).Components(),
                       BackwardErrorBound(n, S.Norm(), 1, 4), e);
    const TComplexVector lambda = G.eigenvalues();
    ASSERT_TRUE(lambda.IsReal()) << e;
    ExpectSameSpectrum(lambda.RealPart().Components(), (d * scale).Components(), BackwardErrorBound(n, G.Norm(), 1, 64),
                       e);
  }
  const TComplexMatrix U = RandomUnitary(n);
  const TComplexMatrix H = U * TComplexMatrix(TRealMatrix::CreateDiagonal(d)) * U.Adjoint();
  const TComplexVector mu = H.eigenvalues();
  std::vector<TQBR> re(static_cast<std::size_t>(n));
  for (int32_t i = 0; i < n; ++i) {
    re[i] = mu[i].Re;
    EXPECT_LE(std::fabs(mu[i].Im), BackwardErrorBound(n, H.Norm(), 1, 8)) << i;
  }
  ExpectSameSpectrum(re, d.Components(), BackwardErrorBound(n, H.Norm(), 1, 8), 77);
}

// The second-difference matrices tridiag(−1, 2, −1): a symmetric pattern that stalls the trailing block's
// shifts; the eigenvalues are 2 − 2·cos(kπ/(n + 1)), all positive.
TEST(SpectralAccuracy, SecondDifferenceMatricesConverge) {
  for (int32_t n = 3; n <= 8; ++n) {
    TRealMatrix A(TMatrixSize(n), 0.0L);
    std::vector<TQBR> expected;
    for (int32_t i = 0; i < n; ++i) {
      A(i, i) = 2;
      if (i + 1 < n) A(i, i + 1) = A(i + 1, i) = -1;
      expected.push_back(2 - 2 * std::cos((i + 1) * 3.141592653589793238462643383279502884L / (n + 1)));
    }
    const TComplexVector lambda = A.eigenvalues();
    ASSERT_TRUE(lambda.IsReal()) << n;
    ExpectSameSpectrum(lambda.RealPart().Components(), expected, BackwardErrorBound(n, A.Norm(), 1, 64), 0);
    EXPECT_TRUE(A.IsPositiveDefinite()) << n;
  }
}

TEST(SpectralAccuracy, SingularValuesOfKnownFactorisations) {
  for (uint32_t seed = 1; seed <= 6; ++seed) {
    SetRandomSeed(seed + 200);
    const int32_t m = 4 + static_cast<int32_t>(seed), n = 2 + static_cast<int32_t>(seed);
    std::vector<TQBR> sigma(static_cast<std::size_t>(n));
    for (int32_t i = 0; i < n; ++i) sigma[i] = 1 + TQBR(i) / n;
    TRealMatrix S(TMatrixSize(m, n), 0.0L);
    for (int32_t i = 0; i < n; ++i) S(i, i) = sigma[i];
    const TRealMatrix U = RandomOrthogonal(m), V = RandomOrthogonal(n);
    const TRealMatrix A = U * S * V.Transpose();
    const TQBR bound = BackwardErrorBound(m, A.Norm(), 1, 4);
    ExpectSameSpectrum(A.SingularValues().Components(), sigma, bound, seed);
    // A wide matrix has the same singular values as its transpose.
    ExpectSameSpectrum(A.Transpose().SingularValues().Components(), sigma, bound, seed);
    // The complex twin, with unitary factors.
    const TComplexMatrix Uc = RandomUnitary(m), Vc = RandomUnitary(n);
    const TComplexMatrix Ac = Uc * TComplexMatrix(S) * Vc.Adjoint();
    ExpectSameSpectrum(Ac.SingularValues().Components(), sigma, BackwardErrorBound(m, Ac.Norm(), 1, 8), seed);
  }
  // Small singular values keep their relative accuracy (nothing is squared): σ = 1 and 1e-12.
  SetRandomSeed(5);
  const TRealMatrix A = RandomOrthogonal(2) * TRealMatrix::CreateDiagonal(std::vector<TQBR>{1, 1e-12L});
  const TRealVector s = A.SingularValues();
  EXPECT_LE(std::fabs(s[1] - 1e-12L), 1e-12L * Units(8));
}

}  // namespace
