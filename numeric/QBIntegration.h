// Composite trapezoidal integration of real and complex integrands, and caches of running integrals.
#pragma once

#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "QBFunctionRefs.h"

struct TIntegrationParams {
  bool Mode = true;  // false: a fixed number of sub-steps; true: a fixed sub-step width
  int32_t Count = 0;
  TQBR Width = 8e-7L;
};

void IntegrationParamsByCount(TIntegrationParams& P, int32_t n);
void IntegrationParamsByStep(TIntegrationParams& P, TQBR w);

extern const TIntegrationParams DefaultIntegrationParams;

struct TIntegrationCacheItem {
  TQBR X = 0;
  TQBR Val = 0;
  static TIntegrationCacheItem Create(TQBR AX, TQBR AVal) { return TIntegrationCacheItem{AX, AVal}; }
};

// Item 0 is (origin, 0); X strictly increases, each item at least one cell width above the one before.
// Empty means unfilled.
using TIntegrationCache = std::vector<TIntegrationCacheItem>;

// Trapezoidal approximation of the integral from a to b; 0 when a = b and NaN for a NaN limit (F not called).
TQBR Integrate(const TRealFunctionRef& F, const TIntegrationParams& P, TQBR a, TQBR b);
// The complex-valued integrand is called with real arguments (imaginary part 0).
TQBC Integrate(const TComplexFunctionRef& F, const TIntegrationParams& P, TQBR a, TQBR b);

// Extends Cache of the integral from A so that it covers B. When F (or the poll hook) raises midway the
// cache keeps the items filled so far.
void FillIntegrationCache(const TRealFunctionRef& F, TIntegrationCache& Cache, const TIntegrationParams& P, TQBR A,
                          TQBR B, TQBR CellWidth);
void FillIntegrationCache(const TRealFunctionRef& F, TIntegrationCache& Cache, TQBR A, TQBR B, TQBR CellWidth);
// Fills Cache up to the first of the ascending Limits that is ≥ X (a NaN X takes the first); does
// nothing when every limit is below X.
void FillIntegrationCacheTiered(const TRealFunctionRef& F, TIntegrationCache& Cache, TQBR CellWidth,
                                const std::vector<TQBR>& Limits, TQBR X, TQBR A);

// The integral from a to b by a table lookup plus the remainder; the cache's origin must be a.
TQBR CachedIntegration(const TRealFunctionRef& F, const TIntegrationCache& Cache, const TIntegrationParams& P, TQBR a,
                       TQBR b);
TQBR CachedIntegration(const TRealFunctionRef& F, const TIntegrationCache& Cache, TQBR a, TQBR b);

void ClearIntegrationCache(TIntegrationCache& Cache);

// A process-wide cache. Readers work on the snapshot they took; one thread at a time extends the cache
// (on a private copy, so no reader sees it change) and publishes the result.
class TSharedIntegrationCache {
 public:
  using TSnapshot = std::shared_ptr<const TIntegrationCache>;

  TSnapshot Snapshot() const;
  // Unless a fill for ATarget or beyond has completed, runs AFill (which fills the cache for ATarget) on a
  // copy under the fill lock and publishes it, also when AFill raises (a fill leaves a consistent cache),
  // unless a clear came in between. The last item of a completed fill may lie up to one cell below its
  // target, so the target, not the last item, tells what is covered.
  TSnapshot Extend(TQBR ATarget, const std::function<void(TIntegrationCache&)>& AFill);
  void Clear();

 private:
  mutable std::mutex FLock;  // guards FData and FGeneration
  std::mutex FFillLock;      // one fill at a time
  TSnapshot FData;
  TQBR FCovered = -INFINITY;  // the largest target of a completed fill
  uint64_t FGeneration = 0;
};

