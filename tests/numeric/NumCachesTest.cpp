// Clearing the numeric core's caches: every cache is emptied and rebuilt to the same results.
#include <gtest/gtest.h>

#include "QBIntegration.h"
#include "QBNumCaches.h"
#include "QBNumberTheory.h"
#include "QBSpecialFunctions.h"

namespace {

bool AllIntegrationCachesEmpty() {
  for (const TSharedIntegrationCache* c : {&ErfIntegrationCache, &FresnelCIntegrationCache, &FresnelSIntegrationCache,
                                           &CiIntegrationCache, &SiIntegrationCache})
    if (c->Snapshot()) return false;
  return true;
}

}  // namespace

TEST(NumCachesTest, ClearRebuildsEveryCacheToTheSameResults) {
  InitNumericCaches();
  const TQBR erfBefore = erf(0.5L);
  const TQBR siBefore = Si(0.75L);
  const TQBR ciBefore = Ci(0.75L);
  const TQBR cBefore = FresnelC(0.75L);
  const TQBR sBefore = FresnelS(0.75L);
  const TQBR hBefore = HarmonicNumber(123456);
  const bool primeBefore = IsPrime(1000003);
  const int32_t muBefore = MoebiusMu(30030);
  const int32_t mertensBefore = Mertens(100000);
  EXPECT_FALSE(AllIntegrationCachesEmpty());

  ClearNumericCaches();
  EXPECT_TRUE(AllIntegrationCachesEmpty());

  EXPECT_EQ(erf(0.5L), erfBefore);
  EXPECT_EQ(Si(0.75L), siBefore);
  EXPECT_EQ(Ci(0.75L), ciBefore);
  EXPECT_EQ(FresnelC(0.75L), cBefore);
  EXPECT_EQ(FresnelS(0.75L), sBefore);
  EXPECT_EQ(HarmonicNumber(123456), hBefore);
  EXPECT_EQ(IsPrime(1000003), primeBefore);
  EXPECT_EQ(MoebiusMu(30030), muBefore);
  EXPECT_EQ(Mertens(100000), mertensBefore);
  EXPECT_TRUE(primeBefore);
  EXPECT_EQ(muBefore, 1);  // six distinct primes
}

TEST(NumCachesTest, ClearingEmptyCachesIsHarmless) {
  ClearNumericCaches();
  ClearNumericCaches();
  EXPECT_TRUE(AllIntegrationCachesEmpty());
  InitNumericCaches();
  EXPECT_TRUE(IsPrime(97));
  EXPECT_EQ(HarmonicNumber(2), 1.5L);
  EXPECT_EQ(Mertens(10), -1);
}
