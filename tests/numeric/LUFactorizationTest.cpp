// Tests of the LU factorisation object of both scalar types and of the operations built on it.
#include <gtest/gtest.h>

#include <climits>

#include "LinearAlgebraTolerance.h"
#include "QBLUFactorization.h"
#include "QBRandom.h"
#include "RealAlgebraTestHelpers.h"

namespace {

using namespace QBTestTolerance;

template <typename T>
struct TTypes;
template <>
struct TTypes<TQBR> {
  using M = TRealMatrix;
  using V = TRealVector;
  static M Random(TMatrixSize s) { return RandomMatrix(s); }
  static M Identity(int32_t n) { return IdentityMatrix(n); }
};
template <>
struct TTypes<TQBC> {
  using M = TComplexMatrix;
  using V = TComplexVector;
  static M Random(TMatrixSize s) {
    return M(s, [](int32_t, int32_t) { return TQBC(2 * RandomReal() - 1, 2 * RandomReal() - 1); });
  }
  static M Identity(int32_t n) { return ComplexIdentityMatrix(n); }
};

template <typename T>
class LUFactorization : public ::testing::Test {};
using TScalars = ::testing::Types<TQBR, TQBC>;
TYPED_TEST_SUITE(LUFactorization, TScalars);

TYPED_TEST(LUFactorization, FactorsSolvesInverseAndDeterminantOfOneFactorisation) {
  using Ty = TTypes<TypeParam>;
  for (uint32_t seed = 1; seed <= 20; ++seed) {
    SetRandomSeed(seed);
    const int32_t n = 2 + static_cast<int32_t>(seed % 9);
    const typename Ty::M A = Ty::Random(TMatrixSize(n)), B = Ty::Random(TMatrixSize(n, 3));
    const TLUFactorization<TypeParam> F(A);
    ASSERT_FALSE(F.IsSingular()) << seed;
    const typename Ty::M P = F.P(), L = F.L(), U = F.U();
    EXPECT_TRUE(L.IsLowerTriangular(0) && U.IsUpperTriangular(0) && P.IsPermutation(0)) << seed;
    EXPECT_LE((P * A - L * U).Norm(), BackwardErrorBound(n, A.Norm(), 1)) << seed;
    // The records' operations give what the object gives, bit for bit.
    EXPECT_EQ(F.Determinant(), A.Determinant()) << seed;
    EXPECT_EQ(F.Inverse(), A.Inverse()) << seed;
    EXPECT_EQ(F.Solve(B), SysSolve(A, B)) << seed;
    const typename Ty::V b = B.GetCol(0), x = F.Solve(b);
    EXPECT_EQ(x, SysSolve(A, b)) << seed;
    EXPECT_LE((MatrixTimesVector(A, x) - b).Norm(), BackwardErrorBound(n, A.Norm(), x.Norm())) << seed;
    typename Ty::M X;
    ASSERT_TRUE(F.TryInverse(X));
    EXPECT_EQ(X, F.Inverse());
    // The estimate of κ₁ lies below the exact value and within the usual factor of it.
    const TQBR kappa = A.MaxColSumNorm() * F.Inverse().MaxColSumNorm(), estimate = F.ConditionEstimate();
    EXPECT_LE(estimate, kappa * (1 + Units(64) * n)) << seed;
    EXPECT_GE(estimate, kappa / 3) << seed;
  }
}

TYPED_TEST(LUFactorization, SingularMatricesAndErrors) {
  using Ty = TTypes<TypeParam>;
  const typename Ty::M S({{1, 2}, {2, 4}});
  const TLUFactorization<TypeParam> F(S);
  EXPECT_TRUE(F.IsSingular());
  EXPECT_EQ(F.Determinant(), TypeParam(0));
  EXPECT_EQ(F.ConditionEstimate(), INFINITY);
  typename Ty::M X;
  EXPECT_FALSE(F.TryInverse(X));
  EXPECT_MATH_ERROR(F.Inverse(), u"BackSubstitution: Matrix is singular.");
  EXPECT_MATH_ERROR(F.Solve(typename Ty::V{1, 2, 3}), u"LUSysSolve: RHS is of wrong dimension.");
  EXPECT_MATH_ERROR(F.TrySolve(Ty::Identity(3), X), u"TryLUSysSolve: RHS is of wrong dimension.");
  EXPECT_MATH_ERROR(TLUFactorization<TypeParam>(typename Ty::M({{1, 2}})),
                    u"LU decomposition only implemented for square matrices.");
  EXPECT_GENERAL_ERROR(TLUFactorization<TypeParam>(typename Ty::M()), u"Matrix is empty.");
}

TYPED_TEST(LUFactorization, PowersBySquaringAreExactOnIntegers) {
  using Ty = TTypes<TypeParam>;
  // Fibonacci numbers up to F₉₁ ≈ 4.7·10¹⁸ need all 64 bits of the significand: a double would round them.
  const typename Ty::M Fib({{1, 1}, {1, 0}});
  const typename Ty::M F90 = MatrixPower(Fib, 90);
  EXPECT_EQ(F90(0, 1), TypeParam(2880067194370816120.0L));
  EXPECT_EQ(F90(0, 0), TypeParam(4660046610375530309.0L));
  EXPECT_EQ(MatrixPower(Fib, 0), Ty::Identity(2));
  EXPECT_EQ(MatrixPower(Fib, 1), Fib);
  EXPECT_FALSE(MatrixPower(Fib, 1).SharesStorageWith(Fib));
  // Fib⁻¹ = ((0, 1), (1, −1)) is exact, so negative powers are exact too.
  EXPECT_EQ(MatrixPower(Fib, -5) * MatrixPower(Fib, 5), Ty::Identity(2));
  // The most negative exponent takes 31 squarings, not 2³¹ products.
  EXPECT_EQ(MatrixPower(Ty::Identity(3), INT32_MIN), Ty::Identity(3));
  EXPECT_MATH_ERROR(MatrixPower(typename Ty::M({{1, 2}}), 2), u"Cannot compute power of non-square matrix.");
}

// A solve that kept only double precision, or lost the last bits of the 80-bit one, misses the 19th
// significant digit: the exact solution x = (1/3, 2/7, …) is far from any double.
TEST(LUFactorizationAccuracy, SolveKeepsTheNineteenthDigit) {
  const TRealMatrix A({{4, 1, 0, 1}, {1, 5, 1, 0}, {0, 1, 6, 2}, {1, 0, 2, 7}});
  const TRealVector x{1.0L / 3, 2.0L / 7, -5.0L / 11, 7.0L / 13};
  // b = A·x rounded once per component; the solve must return x up to the condition of A times u.
  const TRealVector b = MatrixTimesVector(A, x);
  const TRealLUFactorization F(A);
  const TRealVector y = F.Solve(b);
  const TQBR bound = ForwardErrorBound(4, F.ConditionEstimate(), x.MaxNorm(), 1);
  ASSERT_LT(bound, 5e-19L);  // the bound itself stays inside the 19th digit
  for (int32_t i = 0; i < 4; ++i) EXPECT_LE(std::fabs(y[i] - x[i]), bound) << i;
}

}  // namespace
