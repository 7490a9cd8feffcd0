// Process-wide generator: a 64-bit state (SplitMix64 steps) derived from a 32-bit seed. A step only adds a
// constant to the state, so each draw takes its state with one atomic addition; the seed is kept under a lock.
#include "QBRandom.h"
#include "QBRandomState.h"

#include <atomic>
#include <mutex>

#include "QBTicks.h"

namespace {

std::mutex gLock;
uint32_t gSeed = 0;
std::atomic<uint64_t> gState{0};
constexpr uint64_t kStep = 0x9E3779B97F4A7C15ull;
thread_local uint64_t tDraws = 0;

uint64_t Next() {
  ++tDraws;
  uint64_t z = gState.fetch_add(kStep, std::memory_order_relaxed) + kStep;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

// Unbiased draw in 0 … n − 1 by rejection of the top remainder.
uint64_t BelowLocked(uint64_t n) {
  const uint64_t limit = UINT64_MAX - UINT64_MAX % n;
  uint64_t r;
  do r = Next();
  while (r >= limit);
  return r % n;
}

}  // namespace

void SetRandomSeed(uint32_t seed) {
  std::lock_guard<std::mutex> g(gLock);
  gSeed = seed;
  gState.store(seed, std::memory_order_relaxed);
}

uint32_t GetRandomSeed() {
  std::lock_guard<std::mutex> g(gLock);
  return gSeed;
}

uint64_t RandomDrawsOnThisThread() { return tDraws; }

void UndoRandomReals(uint64_t ACount) { gState.fetch_sub(ACount * kStep, std::memory_order_relaxed); }

void Randomize() { SetRandomSeed(static_cast<uint32_t>(PerformanceCounter() ^ (PerformanceCounter() >> 32))); }

int32_t RandomInt(int32_t n) {
  if (n <= 0) return 0;
  std::lock_guard<std::mutex> g(gLock);
  return static_cast<int32_t>(BelowLocked(static_cast<uint64_t>(n)));
}

int64_t RandomInt64(int64_t n) {
  if (n <= 0) return 0;
  std::lock_guard<std::mutex> g(gLock);
  return static_cast<int64_t>(BelowLocked(static_cast<uint64_t>(n)));
}

int64_t RandomInt64Counted(int64_t n, uint64_t& ASteps) {
  const uint64_t m = static_cast<uint64_t>(n);
  const uint64_t limit = UINT64_MAX - UINT64_MAX % m;
  uint64_t r;
  do {
    r = Next();
    ++ASteps;
  } while (r >= limit);
  return static_cast<int64_t>(r % m);
}

uint32_t RandomBits32() { return static_cast<uint32_t>(Next() >> 32); }

long double RandomReal() {
  // 64 random bits scaled by 2^-64: every value is below 1 and the 80-bit mantissa holds them exactly.
  return static_cast<long double>(Next()) * 0x1p-64L;
}
