// The component arrays: zeros that come from the system, and values written as given everywhere else.
#include <gtest/gtest.h>

#include <cmath>

#include "QBComplexMatrix.h"
#include "QBRealMatrix.h"

namespace {

// Components that are not +0 (a −0 counts: it is not what a zero matrix holds).
std::size_t NotPositiveZero(const TRealStorage& A) {
  std::size_t n = 0;
  for (TQBR x : A) n += !IsPositiveZero(x);
  return n;
}

}  // namespace

TEST(ComponentArray, ZeroedArraysAreZeroWhereverTheirMemoryWasBefore) {
  // Sizes on both sides of the allocator's mapping threshold; each first fills and frees memory of its size,
  // so a zeroed array that took it over unwritten would show the old sevens.
  for (const int32_t n : {7, 300, 1500}) {
    SCOPED_TRACE(n);
    { const TRealMatrix sevens(TMatrixSize(n, n), 7); }
    const TRealMatrix Z = TRealMatrix::CreateUninitialized(TMatrixSize(n, n));
    EXPECT_EQ(NotPositiveZero(*Z.Storage()), 0u);
    const int32_t k = n / 2 + 1;
    const TRealMatrix D = TRealMatrix::DirectSum(TRealMatrix(TMatrixSize(k, k), 1), Z);
    EXPECT_EQ(NotPositiveZero(*D.Storage()), std::size_t(k) * k);
  }
  const TComplexMatrix C(TMatrixSize(40, 40), TQBC());
  for (const TQBC& z : *C.Storage()) ASSERT_TRUE(IsPositiveZero(z));
}

TEST(ComponentArray, OtherValuesAndLaterGrowthAreWrittenAsGiven) {
  const TRealMatrix negativeZero(TMatrixSize(3, 3), -0.0L);
  for (TQBR x : *negativeZero.Storage()) EXPECT_TRUE(x == 0 && std::signbit(x));
  // Growth after shrinking reuses the array's own memory, which still holds the old components.
  TRealStorage a(6, 5);
  a.resize(2);
  a.resize(6);
  EXPECT_EQ(a, TRealStorage({5, 5, 0, 0, 0, 0}));
  TRealVector v(4, 2);
  v.Append(3);
  EXPECT_EQ(v.Components(), TRealStorage({2, 2, 2, 2, 3}));
}
