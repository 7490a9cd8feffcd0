// The eigenvalues and singular values the language gives for symmetric matrices of known spectrum, at the
// accuracy of the 80-bit arithmetic (a double-precision computation misses it by three orders of magnitude).
#include <algorithm>
#include <vector>

#include "../numeric/LinearAlgebraTolerance.h"
#include "FcnTestSupport.h"
#include "QBRandom.h"

namespace {

// The sorted components of the vector value AText evaluates to.
std::vector<TQBR> SortedComponents(TQBKernel& AKernel, const char16_t* AText) {
  const TQuorbexObject* result = AKernel.Evaluate(AText);
  const auto* v = QBOCast<TQuorbexRealVector>(result);
  if (!v) {
    ADD_FAILURE() << "not a real vector: " << ResultText(result);
    return {};
  }
  const auto& components = v->Value().Components();
  std::vector<TQBR> c(components.begin(), components.end());
  std::sort(c.begin(), c.end());
  return c;
}

TEST_F(FunctionTest, EigenvaluesAndSingularValuesOfSymmetricMatricesMeetThe80BitBound) {
  SetRandomSeed(20261215);
  for (int32_t n = 2; n <= 50; ++n) {
    // A = Q·diag(λ)·Qᵀ with Q orthogonal (from a QR decomposition) and λ spread over [1, 4] with mixed signs.
    TRealMatrix Q, R;
    RandomMatrix(TMatrixSize(n)).QR(Q, R);
    std::vector<TQBR> lambda(static_cast<std::size_t>(n));
    for (int32_t k = 0; k < n; ++k) lambda[k] = (k % 3 == 0 ? -1 : 1) * (1 + 3 * static_cast<TQBR>(k) / n);
    const TRealMatrix B = Q * TRealMatrix::CreateDiagonal(lambda) * Q.Transpose();
    // Exactly symmetric, as the symmetric eigenvalue routine requires.
    const TRealMatrix A = (B + B.Transpose()) / 2.0L;
    SetVar(u"A", NewRealMatrix(A));
    // Relative to the largest magnitude 4: a backward-stable method errs by a small multiple of n·u·‖A‖.
    const TQBR tol = QBTestTolerance::Gamma(n) * 4 * 8;
    std::vector<TQBR> expected = lambda;
    std::sort(expected.begin(), expected.end());
    const std::vector<TQBR> eigen = SortedComponents(Kernel, u"eigenvalues(A)");
    ASSERT_EQ(eigen.size(), expected.size()) << "n = " << n;
    for (int32_t k = 0; k < n; ++k) EXPECT_NEAR_LD(eigen[k], expected[k], tol) << "eigenvalue, n = " << n;
    for (TQBR& x : expected) x = std::fabs(x);
    std::sort(expected.begin(), expected.end());
    const std::vector<TQBR> singular = SortedComponents(Kernel, u"SingularValues(A)");
    ASSERT_EQ(singular.size(), expected.size()) << "n = " << n;
    for (int32_t k = 0; k < n; ++k) EXPECT_NEAR_LD(singular[k], expected[k], tol) << "singular value, n = " << n;
  }
}

}  // namespace
