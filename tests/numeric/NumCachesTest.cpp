// Clearing the numeric core's caches: every cache is emptied and rebuilt to the same results.
#include <gtest/gtest.h>

#include "QBNumCaches.h"
#include "QBNumberTheory.h"

TEST(NumCachesTest, ClearRebuildsEveryCacheToTheSameResults) {
  InitNumericCaches();
  const bool primeBefore = IsPrime(1000003);
  const int32_t muBefore = MoebiusMu(30030);
  const int32_t mertensBefore = Mertens(100000);

  ClearNumericCaches();

  EXPECT_EQ(IsPrime(1000003), primeBefore);
  EXPECT_EQ(MoebiusMu(30030), muBefore);
  EXPECT_EQ(Mertens(100000), mertensBefore);
  EXPECT_TRUE(primeBefore);
  EXPECT_EQ(muBefore, 1);  // six distinct primes
}

TEST(NumCachesTest, ClearingEmptyCachesIsHarmless) {
  ClearNumericCaches();
  ClearNumericCaches();
  InitNumericCaches();
  EXPECT_TRUE(IsPrime(97));
  EXPECT_EQ(Mertens(10), -1);
}
