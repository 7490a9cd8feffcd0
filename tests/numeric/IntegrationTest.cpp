// Trapezoidal integration, cache fills (tiers, cut-back after a raising integrand or poll), cached lookups
// and the shared process-wide caches.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>
#include <vector>

#include "QBException.h"
#include "QBFpMode.h"
#include "QBIntegration.h"
#include "QBNumErrors.h"
#include "QBPollHook.h"

namespace {

// Returns the message of the exception that f raises, or a fixed text when f returns normally, so
// that the comparison fails in that case. Exceptions not derived from Exception pass through to
// the test.
template <typename F>
String MessageOf(F f) {
  try {
    f();
  } catch (const Exception& e) {
    return e.Message();
  }
  return u"(no exception)";
}

TIntegrationParams ByCount(int32_t n) {
  TIntegrationParams P;
  IntegrationParamsByCount(P, n);
  return P;
}

TIntegrationParams ByStep(TQBR w) {
  TIntegrationParams P;
  IntegrationParamsByStep(P, w);
  return P;
}

// Records every abscissa it is called at.
struct TRecorder {
  std::vector<TQBR> Xs;
  TRealFunctionRef Fn(TQBR (*f)(TQBR)) {
    return [this, f](TQBR x) {
      Xs.push_back(x);
      return f(x);
    };
  }
};

TQBR Identity(TQBR x) { return x; }
TQBR One(TQBR) { return 1; }
TQBR Cosine(TQBR x) { return std::cos(x); }

// Checks what a usable cache must satisfy: a first item at the origin with value 0, and each later
// abscissa at least one cell width W beyond the one before. The ASSERT macros leave this helper
// only; the calling test runs on.
void ExpectConsistent(const TIntegrationCache& C, TQBR origin, TQBR W) {
  ASSERT_FALSE(C.empty());
  EXPECT_EQ(C[0].X, origin);
  EXPECT_EQ(C[0].Val, 0);
  for (size_t i = 1; i < C.size(); ++i) ASSERT_GE(C[i].X - C[i - 1].X, W) << "item " << i;
}

// Installs a process-wide hook for one test. The destructor clears it even when the test leaves
// early, and it sets null rather than the earlier hook, so two scopes must not be nested.
struct TPollHookScope {
  explicit TPollHookScope(std::function<void()> hook) { NumericPollHook = std::move(hook); }
  ~TPollHookScope() { NumericPollHook = nullptr; }
};

}  // namespace

TEST(IntegrateTest, TrapezoidAbscissaeAndSign) {
  TRecorder r;
  EXPECT_EQ(Integrate(r.Fn(Identity), ByCount(4), 0, 1), 0.5L);
  EXPECT_EQ(r.Xs, (std::vector<TQBR>{0, 0.25L, 0.5L, 0.75L, 1}));
  EXPECT_EQ(Integrate(Identity, ByCount(4), 1, 0), -0.5L);
  // Swapping the limits negates exactly, also where rounding enters.
  EXPECT_EQ(Integrate(Cosine, ByCount(7), 0.1L, 2.3L), -Integrate(Cosine, ByCount(7), 2.3L, 0.1L));

  TRecorder w;
  EXPECT_EQ(Integrate(w.Fn(One), ByStep(0.3L), 0, 1), 1);
  EXPECT_EQ(w.Xs, (std::vector<TQBR>{0, 0.25L, 0.5L, 0.75L, 1}));  // n = ⌈1 / 0.3⌉ = 4

  // Equal limits give 0 and a NaN limit gives NaN, in both cases without a call of the integrand.
  TRecorder none;
  EXPECT_EQ(Integrate(none.Fn(One), DefaultIntegrationParams, 2, 2), 0);
  EXPECT_TRUE(std::isnan(Integrate(none.Fn(One), DefaultIntegrationParams, 0, NAN)));
  EXPECT_TRUE(std::isnan(Integrate(none.Fn(One), DefaultIntegrationParams, NAN, 1)));
  EXPECT_TRUE(none.Xs.empty());
}

TEST(IntegrateTest, RepeatedAdditionKeepsTheLastAbscissa) {
  // 0.1 is inexact, so the abscissae drift; the slack still visits the end once: n + 1 calls.
  TRecorder r;
  Integrate(r.Fn(Cosine), ByCount(1000), 0, 100);
  EXPECT_EQ(r.Xs.size(), 1001u);
  // The trapezoid error is about h²/12 · sin 1 = 7e-12 for h = 1e-5, just inside the tolerance.
  // The tighter bound below needs the default parameters to use roughly 265,000 steps or more.
  EXPECT_NEAR(Integrate(Cosine, ByCount(100000), 0, 1), std::sin(1.0L), 1e-11L);
  EXPECT_NEAR(Integrate(Cosine, DefaultIntegrationParams, 0, 1), std::sin(1.0L), 1e-12L);
}

TEST(IntegrateTest, ComplexIntegrand) {
  std::vector<TQBC> args;
  const TComplexFunctionRef F = [&](const TQBC& z) {
    args.push_back(z);
    return TQBC(z.Re, 2 * z.Re);
  };
  EXPECT_EQ(Integrate(F, ByCount(4), 0, 1), TQBC(0.5L, 1));
  for (const TQBC& z : args) EXPECT_EQ(z.Im, 0);
  EXPECT_EQ(Integrate(F, ByCount(4), 1, 0), TQBC(-0.5L, -1));
  EXPECT_EQ(Integrate(F, ByCount(4), 3, 3), TQBC(0, 0));
}

TEST(IntegrateTest, NonPositiveStepSettingsAreFloatingPointFaults) {
  TFpModeScope worker(TFpMode::fpWorker);
  EXPECT_THROW(Integrate(One, ByCount(0), 0, 1), EZeroDivide);
  EXPECT_THROW(Integrate(One, ByStep(0), 0, 1), EZeroDivide);
  EXPECT_THROW(Integrate(One, ByCount(-3), 0, 1), EInvalidOp);
}

TEST(IntegrationCacheTest, FillRecordsTheRunningSumAtEachNewCell) {
  TIntegrationCache C;
  FillIntegrationCache(Identity, C, ByCount(1000), 0, 2, 0.1L);
  ExpectConsistent(C, 0, 0.1L);
  EXPECT_GE(C.back().X, 2 - 0.1L);
  // Cells of 0.1 over a range of 2 allow at most 20 items after the origin. The trapezoid rule is
  // exact for a linear integrand, so the stored values may differ from x²/2 by rounding only.
  EXPECT_LE(C.size(), 21u);
  for (const auto& it : C) EXPECT_NEAR(it.Val, it.X * it.X / 2, 1e-15L);

  // Filling below the end changes nothing; beyond it continues from the last stored item.
  const TIntegrationCache before = C;
  FillIntegrationCache(Identity, C, ByCount(1000), 0, 1, 0.1L);
  ASSERT_EQ(C.size(), before.size());
  EXPECT_EQ(C.back().X, before.back().X);
  FillIntegrationCache(Identity, C, ByCount(1500), 0, 3, 0.1L);
  ExpectConsistent(C, 0, 0.1L);
  EXPECT_EQ(C[before.size() - 1].X, before.back().X);
  EXPECT_GE(C.back().X, 3 - 0.1L);
  for (const auto& it : C) EXPECT_NEAR(it.Val, it.X * it.X / 2, 1e-15L);
}

TEST(IntegrationCacheTest, FillFailuresLeaveTheCacheUnchanged) {
  TIntegrationCache C;
  FillIntegrationCache(Identity, C, ByCount(10), 1, 1, 0.1L);
  ASSERT_EQ(C.size(), 1u);
  EXPECT_EQ(C[0].X, 1);
  EXPECT_EQ(C[0].Val, 0);

  TIntegrationCache E;
  EXPECT_EQ(MessageOf([&] { FillIntegrationCache(Identity, E, 1, 0.5L, 0.1L); }),
            u"FillIntegrationCache: Invalid parameters (a > b).");
  EXPECT_TRUE(E.empty());
  // The limits that raise for an empty cache are accepted here, because this cache already reaches
  // 1.
  FillIntegrationCache(Identity, C, 1, 0.5L, 0.1L);  // below the end: nothing to do
  EXPECT_EQ(C.size(), 1u);
  EXPECT_EQ(MessageOf([&] { FillIntegrationCache(Identity, C, 0, 2, 0.1L); }),
            u"FillIntegrationCache: Invalid integration cache passed to function.");
  EXPECT_EQ(C.size(), 1u);
}

TEST(IntegrationCacheTest, RaisingIntegrandCutsTheCacheBackToTheFilledItems) {
  int calls = 0;
  const TRealFunctionRef F = [&](TQBR x) {
    // The sub-step is 10 / 1000 = 0.01, so 600 calls reach x = 5.99. With items 0.1 or a little
    // more apart that makes about 60, hence the bounds 50 and 62 below.
    if (++calls > 600) throw EMathException(u"integrand failed");
    return std::cos(x);
  };
  TIntegrationCache C;
  EXPECT_EQ(MessageOf([&] { FillIntegrationCache(F, C, ByCount(1000), 0, 10, 0.1L); }), u"integrand failed");
  ExpectConsistent(C, 0, 0.1L);
  EXPECT_LT(C.back().X, 6.1L);  // 600 calls of the sub-step 0.01
  EXPECT_GT(C.size(), 50u);
  EXPECT_LT(C.size(), 62u);

  // The kept items are usable and a later fill completes them.
  calls = -1000000;
  // The counter restarts at minus one million, so the limit of 600 is out of reach for this fill
  // and the lookup after it.
  FillIntegrationCache(F, C, ByCount(1000), 0, 10, 0.1L);
  ExpectConsistent(C, 0, 0.1L);
  EXPECT_GE(C.back().X, 9.9L);
  EXPECT_NEAR(CachedIntegration(F, C, ByCount(1000), 0, 7.77L), std::sin(7.77L), 1e-4L);
}

TEST(IntegrationCacheTest, LongFillsPollAndStopConsistently) {
  int polls = 0;
  TPollHookScope hook([&] {
    if (++polls == 3) throw Exception(u"aborted");
  });
  TIntegrationCache C;
  // The steps are 1e-6 wide, so an end between 0.1 and 0.3 means that the third poll comes after
  // some 100,000 to 300,000 steps. Raising from the hook must leave a cache as consistent as a
  // raising integrand does.
  EXPECT_EQ(MessageOf([&] { FillIntegrationCache(Cosine, C, ByCount(1000000), 0, 1, 1e-3L); }), u"aborted");
  EXPECT_EQ(polls, 3);
  ExpectConsistent(C, 0, 1e-3L);
  EXPECT_GT(C.back().X, 0.1L);
  EXPECT_LT(C.back().X, 0.3L);
}

TEST(IntegrationCacheTest, TieredFillStopsAtTheFirstLimitAbove) {
  const std::vector<TQBR> limits{1, 5, 10};
  TIntegrationCache C;
  // The wanted abscissa 7 lies between the limits 5 and 10, so the fill runs to 10, not to 7; the
  // last item may stop up to one cell of 0.5 short.
  FillIntegrationCacheTiered(One, C, 0.5L, limits, 7, 0);
  ASSERT_FALSE(C.empty());
  EXPECT_GT(C.back().X, 9.5L);
  EXPECT_LE(C.back().X, 10 + 1e-6L);

  TIntegrationCache D;
  // No limit reaches 600, so nothing is filled. NaN, in the next call, stops at the first limit,
  // 1.
  FillIntegrationCacheTiered(One, D, 0.5L, limits, 600, 0);
  EXPECT_TRUE(D.empty());
  FillIntegrationCacheTiered(One, D, 0.5L, limits, NAN, 0);
  ASSERT_FALSE(D.empty());
  EXPECT_LE(D.back().X, 1 + 1e-6L);
}

TEST(IntegrationCacheTest, CachedIntegration) {
  TIntegrationCache C;
  FillIntegrationCache(Cosine, C, ByCount(20000), 0, 2, 0.1L);

  // A hit on a stored abscissa is the stored value, F not called.
  TRecorder r;
  const auto& item = C[7];
  EXPECT_EQ(CachedIntegration(r.Fn(Cosine), C, 0, item.X), item.Val);
  EXPECT_EQ(CachedIntegration(r.Fn(Cosine), C, item.X, 0), -item.Val);
  EXPECT_TRUE(r.Xs.empty());
  EXPECT_EQ(CachedIntegration(r.Fn(Cosine), C, 0, 0), 0);

  // Between items: from the item below, with the count scaled to the remaining piece.
  const TQBR b = (C[3].X + C[4].X) / 2;
  // The midpoint leaves half a cell out of three and a half, a seventh of the range, so with even
  // spacing ⌈1000 / 7⌉ = 143 steps cover the remainder and the step width stays close to that of a
  // full integration.
  EXPECT_EQ(CachedIntegration(r.Fn(Cosine), C, ByCount(1000), 0, b),
            C[3].Val + Integrate(Cosine, ByCount(static_cast<int32_t>(std::ceil((b - C[3].X) * 1000 / b))), C[3].X, b));
  r.Xs.clear();
  CachedIntegration(r.Fn(Cosine), C, ByCount(1000), 0, b);
  EXPECT_EQ(r.Xs.front(), C[3].X);
  EXPECT_EQ(static_cast<TQBR>(r.Xs.size()), std::ceil((b - C[3].X) * 1000 / b) + 1);

  for (const TQBR x : {0.05L, 0.73L, 1.999L, 2.5L, 3.0L})
    EXPECT_NEAR(CachedIntegration(Cosine, C, 0, x), std::sin(x), 1e-9L) << static_cast<double>(x);
  EXPECT_NEAR(CachedIntegration(Cosine, C, 1.5L, 0), -std::sin(1.5L), 1e-9L);

  EXPECT_EQ(MessageOf([&] { CachedIntegration(Cosine, C, 0, -1); }),
            u"CachedIntegration: Invalid integration cache passed to function.");
  EXPECT_EQ(MessageOf([&] { CachedIntegration(Cosine, TIntegrationCache(), 0, 1); }),
            u"CachedIntegration: Invalid integration cache passed to function.");

  ClearIntegrationCache(C);
  EXPECT_TRUE(C.empty());
}

TEST(SharedIntegrationCacheTest, OneFillForManyThreadsAndClearDropsIt) {
  TSharedIntegrationCache S;
  std::atomic<int> fills{0};
  const auto fill = [&](TIntegrationCache& C) {
    ++fills;
    FillIntegrationCache(Cosine, C, ByCount(200000), 0, 1, 1e-3L);
  };
  std::vector<std::thread> threads;
  std::vector<TQBR> results(4);
  // Each thread takes its index by value and writes its own element of a vector sized beforehand,
  // so the results need no lock; they are read after the joins.
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&, t] { results[t] = CachedIntegration(Cosine, *S.Extend(1, fill), 0, 0.5L); });
  for (auto& t : threads) t.join();
  // Threads that ask for 1 during or after the first fill must get its cache instead of making
  // another.
  EXPECT_EQ(fills.load(), 1);
  for (const TQBR v : results) EXPECT_EQ(v, results[0]);

  const auto held = S.Snapshot();
  S.Clear();
  EXPECT_FALSE(S.Snapshot());
  EXPECT_FALSE(held->empty());  // a reader keeps the cache it started with
  S.Extend(1, fill);
  EXPECT_EQ(fills.load(), 2);

  // A fill that raises still publishes the consistent part it made.
  TSharedIntegrationCache R;
  int calls = 0;
  const TRealFunctionRef failing = [&](TQBR x) {
    if (++calls > 5000) throw EMathException(u"stop");
    return x;
  };
  // The exception reaches the caller of Extend, yet the snapshot is set: 5000 calls out of 10000
  // steps fill the cache to about 0.5.
  EXPECT_THROW(
      R.Extend(1, [&](TIntegrationCache& C) { FillIntegrationCache(failing, C, ByCount(10000), 0, 1, 1e-2L); }),
      EMathException);
  ASSERT_TRUE(R.Snapshot());
  ExpectConsistent(*R.Snapshot(), 0, 1e-2L);
}
