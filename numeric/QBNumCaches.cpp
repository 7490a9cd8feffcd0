// Start-up and clean-up of the numeric core's process-wide caches.
#include "QBNumCaches.h"

#include "QBNumberTheory.h"

void InitNumericCaches() {
  EnsurePrimeSieve(100);
}

void ClearNumericCaches() {
  FreePrimeSieve();
  FreeMoebiusCache();
  FreeMertensCache();
}

namespace {

// The unit's start-up. The caches it touches are constant-initialised, so the order of static
// initialisation between units does not matter. There is no matching finalisation: at process end the
// memory goes back with the process, and a worker thread that still computes must not lose its cache.
struct TNumericCachesStartup {
  TNumericCachesStartup() { InitNumericCaches(); }
} gNumericCachesStartup;

}  // namespace
