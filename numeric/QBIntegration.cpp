// Composite trapezoidal integration of real and complex integrands, and caches of running integrals.
#include "QBIntegration.h"

#include <cfloat>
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

namespace {

TQBR Magnitude(TQBR v) { return std::fabs(v); }
TQBR Magnitude(const TQBC& v) { return std::fmax(std::fabs(v.Re), std::fabs(v.Im)); }

// The trapezoidal rule over a finite interval. Abscissa k is lo + k·h, so rounding never piles up over the
// sub-steps; a sub-step below the spacing of the numbers at the interval's far end cannot tell its
// abscissae apart, and is refused rather than run for ever or summed over repeated points.
template <typename TValue, typename TSample>
TValue FiniteTrapezoid(const TSample& F, const TIntegrationParams& P, TQBR a, TQBR b) {
  const TQBR n = SubStepCount(P, std::fabs(b - a));
  TQBR h = (b - a) / n;
  const TValue hh(h / 2);
  h = std::fabs(h);
  const TQBR lo = std::fmin(a, b);
  const TQBR far = std::fmax(std::fabs(a), std::fabs(b));
  if (std::isfinite(h) && std::isfinite(far) && h > 0 && far + h == far)
    throw EMathException(u"The integration step is too small to advance the variable within this interval.");
  TValue S(0), f0 = F(lo);
  for (TQBR k = 1; k <= n; ++k) {
    const TValue f = F(lo + k * h);
    S = S + (f0 + f) * hh;
    f0 = f;
  }
  return S;
}

[[noreturn]] void RaiseDivergent() { throw EMathException(u"The integral does not converge."); }

// ∫ from a to a + ∞·ADirection by the substitution x = a ± e^((π/2)·sinh s), whose integrand falls off
// double-exponentially at both ends for every integrand that decays: the trapezoidal rule in s with steps
// halved until two estimates agree. Each half of the s-line is walked outward until a term is negligible; an end that does not fall off (the x-range ends first, or a term would leave the 80-bit range)
// means the integral does not converge.
template <typename TValue, typename TSample>
TValue InfiniteTail(const TSample& F, TQBR a, int ADirection) {
  constexpr TQBR kHalfPi = 1.57079632679489661923132169163975144L;
  constexpr TQBR kFarX = 1e100L;  // where a slowly decaying integrand counts as not decaying
  constexpr int kMaxLevel = 10;
  // One term of the sum: weight (π/2)·cosh s·u at x = a ± u, u = e^((π/2)·sinh s).
  // An abscissa that rounds to a itself is not sampled (an integrand may be singular there): false.
  auto term = [&](TQBR s, TValue& ATerm, TQBR& x) {
    const TQBR u = std::exp(kHalfPi * std::sinh(s));
    x = a + ADirection * u;
    if (x == a) return false;
    const TQBR w = kHalfPi * std::cosh(s) * u;
    const TValue f = F(x);
    if (w > 1 && Magnitude(f) > LDBL_MAX / w) RaiseDivergent();
    ATerm = f * TValue(w);
    return true;
  };
  // The sum over s = ±h·(offset + k·stride), walked outward on both sides.
  auto sweep = [&](TQBR h, int offset, int stride, TValue AScale) {
    TValue S(0);
    for (int side = 1; side >= -1; side -= 2) {
      TQBR previous = 0;  // the magnitude of the term before
      for (int k = offset;; k += stride) {
        if (side < 0 && k == 0) continue;  // s = 0 belongs to the right half, summed first
        const TQBR s = side * h * k;
        TValue t(0);
        TQBR x = a;
        const bool sampled = term(s, t, x);
        S = S + t;
        const TQBR scale = std::fmax(Magnitude(S), Magnitude(AScale));
        // The first negligible term ends the side: the next abscissa lies much farther out (at s = 3 already
        // beyond 10^6), where an integrand like e^x would overflow.
        if (Magnitude(t) <= 0x1p-70L * scale && k > offset) break;
        // The right end reached far x, or the left end met a (x no longer apart from it): not falling off.
        if (side > 0 && std::fabs(x - a) > kFarX * (1 + std::fabs(a))) RaiseDivergent();
        if (side < 0 && (!sampled || std::fabs(x - a) < 1e-300L)) {
          if (std::fmax(Magnitude(t), previous) > 0x1p-40L * scale) RaiseDivergent();
          break;
        }
        previous = Magnitude(t);
      }
    }
    return S;
  };
  TQBR h = 0.5L;
  TValue sum = sweep(h, 0, 1, TValue(0));
  TValue estimate = sum * TValue(h);
  for (int level = 1; level <= kMaxLevel; ++level) {
    h /= 2;
    sum = sum + sweep(h, 1, 2, sum);
    const TValue next = sum * TValue(h);
    const TQBR change = Magnitude(next - estimate);
    estimate = next;
    if (change <= 0x1p-34L * Magnitude(next) || change == 0) return TValue(static_cast<TQBR>(ADirection)) * estimate;
  }
  RaiseDivergent();
}

// A limit that is ±∞: the integral as the sum of tails from finite points; otherwise the trapezoidal rule.
template <typename TValue, typename TSample>
TValue IntegrateAny(const TSample& F, const TIntegrationParams& P, TQBR a, TQBR b) {
  if (std::isfinite(a) && std::isfinite(b)) return FiniteTrapezoid<TValue>(F, P, a, b);
  if (std::isinf(a) && std::isinf(b)) {
    const TValue whole = InfiniteTail<TValue>(F, 0, 1) - InfiniteTail<TValue>(F, 0, -1);
    return a < b ? whole : TValue(0) - whole;
  }
  if (std::isinf(b)) return InfiniteTail<TValue>(F, a, b > 0 ? 1 : -1);
  return TValue(0) - InfiniteTail<TValue>(F, b, a > 0 ? 1 : -1);
}

}  // namespace

TQBR Integrate(const TRealFunctionRef& F, const TIntegrationParams& P, TQBR a, TQBR b) {
  if (a == b) return 0;
  // A NaN limit would end the loop at once and pass for an integral of 0.
  if (std::isnan(a) || std::isnan(b)) return a + b;
  return IntegrateAny<TQBR>(F, P, a, b);
}

TQBC Integrate(const TComplexFunctionRef& F, const TIntegrationParams& P, TQBR a, TQBR b) {
  if (a == b) return TQBC(0, 0);
  if (std::isnan(a) || std::isnan(b)) return TQBC(a + b, a + b);
  return IntegrateAny<TQBC>([&F](TQBR x) { return F(TQBC(x, 0)); }, P, a, b);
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
