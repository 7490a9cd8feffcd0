// Composite trapezoidal integration of real and complex integrands, and caches of running integrals.
#include "QBIntegration.h"

#include <cmath>

#include "QBFpMode.h"
#include "QBNumErrors.h"
#include "QBPollHook.h"

const TIntegrationParams DefaultIntegrationParams{true, 0, 8e-7L};

void IntegrationParamsByCount(TIntegrationParams& P, int32_t n) {
  P.Mode = false;
  P.Count = n;
}

void IntegrationParamsByStep(TIntegrationParams& P, TQBR w) {
  P.Mode = true;
  P.Width = w;
}

namespace {

// Sub-steps between each poll of a cache fill (a few milliseconds of integrand calls).
constexpr int64_t kPollInterval = 1 << 16;

// The number of sub-steps for an interval of length L > 0. A zero count or width is the platform's
// division by zero, a negative one its invalid operation (GUI mode goes on with the IEEE result).
TQBR SubStepCount(const TIntegrationParams& P, TQBR L) {
  if (P.Mode) {
    if (P.Width == 0)
      FpRaiseZeroDivide();
    else if (!(P.Width > 0))
      FpRaiseInvalid();
    return std::ceil(L / P.Width);
  }
  if (P.Count == 0)
    FpRaiseZeroDivide();
  else if (P.Count < 0)
    FpRaiseInvalid();
  return static_cast<TQBR>(P.Count);
}

}  // namespace

TQBR Integrate(const TRealFunctionRef& F, const TIntegrationParams& P, TQBR a, TQBR b) {
  if (a == b) return 0;
  // A NaN limit would end the loop at once and pass for an integral of 0.
  if (std::isnan(a) || std::isnan(b)) return a + b;
  const TQBR n = SubStepCount(P, std::fabs(b - a));
  TQBR h = (b - a) / n;
  const TQBR hh = h / 2;
  h = std::fabs(h);
  const TQBR lo = std::fmin(a, b);
  const TQBR hi = std::fmax(a, b) + h / 100;
  TQBR S = 0;
  TQBR f0 = F(lo);
  // Abscissae by repeated addition; the slack h/100 keeps the last one despite rounding.
  for (TQBR x = lo + h; x < hi; x += h) {
    const TQBR f = F(x);
    S += (f0 + f) * hh;
    f0 = f;
  }
  return S;
}

TQBC Integrate(const TComplexFunctionRef& F, const TIntegrationParams& P, TQBR a, TQBR b) {
  if (a == b) return TQBC(0, 0);
  if (std::isnan(a) || std::isnan(b)) return TQBC(a + b, a + b);
  const TQBR n = SubStepCount(P, std::fabs(b - a));
  TQBR h = (b - a) / n;
  const TQBC hh(h / 2, 0);
  h = std::fabs(h);
  const TQBR lo = std::fmin(a, b);
  const TQBR hi = std::fmax(a, b) + h / 100;
  TQBC S(0, 0);
  TQBC f0 = F(TQBC(lo, 0));
  for (TQBR x = lo + h; x < hi; x += h) {
    const TQBC f = F(TQBC(x, 0));
    S = S + (f0 + f) * hh;
    f0 = f;
  }
  return S;
}

void FillIntegrationCache(const TRealFunctionRef& F, TIntegrationCache& Cache, const TIntegrationParams& P, TQBR A,
                          TQBR B, TQBR CellWidth) {
  if (!Cache.empty() && B <= Cache.back().X) return;
  if (!(B >= A)) throw EMathException(u"FillIntegrationCache: Invalid parameters (a > b).");
  if (!Cache.empty() && Cache[0].X != A)
    throw EMathException(u"FillIntegrationCache: Invalid integration cache passed to function.");
  if (Cache.empty() && B == A) {
    Cache.assign(1, TIntegrationCacheItem::Create(A, 0));
    return;
  }
  // A cell width that is not positive would make the item count below meaningless.
  if (!(CellWidth > 0)) {
    FpRaiseInvalid();
    return;
  }
  const TQBR n = SubStepCount(P, B - A);
  const TQBR h = (B - A) / n;
  if (!(h > 0) || !std::isfinite(h) || !std::isfinite(B)) {
    FpRaiseInvalid();
    return;
  }
  const TQBR Bs = B + h / 100;
  size_t i;
  TQBR x0, S;
  if (!Cache.empty()) {
    i = Cache.size();
    x0 = Cache.back().X;
    S = Cache.back().Val;
    Cache.resize(i + static_cast<size_t>(std::ceil((Bs - x0) / CellWidth)) + 1);
  } else {
    Cache.resize(static_cast<size_t>(std::ceil((Bs - A) / CellWidth)) + 1);
    Cache[0] = TIntegrationCacheItem::Create(A, 0);
    i = 1;
    x0 = A;
    S = 0;
  }
  // On any exception the items after the last filled one are dropped, so X keeps increasing.
  try {
    const TQBR hh = h / 2;
    TQBR f0 = F(x0);
    int64_t untilPoll = kPollInterval;
    for (TQBR x = x0 + h; x < Bs; x += h) {
      const TQBR f = F(x);
      S += (f0 + f) * hh;
      if (!(x - Cache[i - 1].X < CellWidth)) Cache[i++] = TIntegrationCacheItem::Create(x, S);
      f0 = f;
      if (--untilPoll == 0) {
        untilPoll = kPollInterval;
        NumericPoll();
      }
    }
  } catch (...) {
    Cache.resize(i);
    throw;
  }
  Cache.resize(i);
}

void FillIntegrationCache(const TRealFunctionRef& F, TIntegrationCache& Cache, TQBR A, TQBR B, TQBR CellWidth) {
  FillIntegrationCache(F, Cache, DefaultIntegrationParams, A, B, CellWidth);
}

void FillIntegrationCacheTiered(const TRealFunctionRef& F, TIntegrationCache& Cache, TQBR CellWidth,
                                const std::vector<TQBR>& Limits, TQBR X, TQBR A) {
  for (const TQBR t : Limits)
    if (!std::isless(t, X)) {
      FillIntegrationCache(F, Cache, A, t, CellWidth);
      return;
    }
}

TQBR CachedIntegration(const TRealFunctionRef& F, const TIntegrationCache& Cache, const TIntegrationParams& P, TQBR a,
                       TQBR b) {
  if (a == b) return 0;
  TQBR sign = 1;
  if (b < a) {
    std::swap(a, b);
    sign = -1;
  }
  if (Cache.empty() || Cache[0].X != a)
    throw EMathException(u"CachedIntegration: Invalid integration cache passed to function.");
  const TIntegrationCacheItem* base = &Cache.back();
  if (b <= Cache.back().X) {
    ptrdiff_t low = 0, high = static_cast<ptrdiff_t>(Cache.size()) - 1;
    while (low <= high) {
      const ptrdiff_t mid = low + (high - low) / 2;
      if (Cache[mid].X < b)
        low = mid + 1;
      else {
        if (Cache[mid].X == b) return sign * Cache[mid].Val;
        high = mid - 1;
      }
    }
    base = &Cache[low - 1];  // low ≥ 1: item 0 is a < b
  }
  TIntegrationParams Q = P;
  if (!P.Mode) {
    const TQBR c = std::ceil((b - base->X) * static_cast<TQBR>(P.Count) / (b - a));
    Q.Count = c >= INT32_MAX ? INT32_MAX : static_cast<int32_t>(c);
  }
  return sign * (Integrate(F, Q, base->X, b) + base->Val);
}

TQBR CachedIntegration(const TRealFunctionRef& F, const TIntegrationCache& Cache, TQBR a, TQBR b) {
  return CachedIntegration(F, Cache, DefaultIntegrationParams, a, b);
}

void ClearIntegrationCache(TIntegrationCache& Cache) { TIntegrationCache().swap(Cache); }

// Shared caches ------------------------------------------------------------------------------------------

TSharedIntegrationCache::TSnapshot TSharedIntegrationCache::Snapshot() const {
  std::lock_guard<std::mutex> lock(FLock);
  return FData;
}

TSharedIntegrationCache::TSnapshot TSharedIntegrationCache::Extend(
    TQBR ATarget, const std::function<void(TIntegrationCache&)>& AFill) {
  {
    std::lock_guard<std::mutex> lock(FLock);
    if (FData && FCovered >= ATarget) return FData;
  }
  std::lock_guard<std::mutex> fillLock(FFillLock);
  TSnapshot current;
  uint64_t generation;
  {
    std::lock_guard<std::mutex> lock(FLock);
    // Another thread may have filled it while this one waited.
    if (FData && FCovered >= ATarget) return FData;
    current = FData;
    generation = FGeneration;
  }
  auto next = current ? std::make_shared<TIntegrationCache>(*current) : std::make_shared<TIntegrationCache>();
  auto publish = [&](bool ACompleted) {
    std::lock_guard<std::mutex> lock(FLock);
    if (FGeneration != generation) return;
    FData = next;
    if (ACompleted) FCovered = std::fmax(FCovered, ATarget);
    ++FGeneration;
  };
  try {
    AFill(*next);
  } catch (...) {
    publish(false);
    throw;
  }
  publish(true);
  return next;
}

void TSharedIntegrationCache::Clear() {
  TSnapshot old;
  std::lock_guard<std::mutex> lock(FLock);
  old.swap(FData);
  FCovered = -INFINITY;
  ++FGeneration;
}
