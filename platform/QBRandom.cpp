// Process-wide generator: a 64-bit state (SplitMix64 steps) derived from a 32-bit seed, under a lock.
#include "QBRandom.h"
#include "QBRandomState.h"

#include <mutex>

#include "QBTicks.h"

namespace {

std::mutex gLock;
uint32_t gSeed = 0;
uint64_t gState = 0;

uint64_t NextLocked() {
  uint64_t z = (gState += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

// Unbiased draw in 0 … n − 1 by rejection of the top remainder.
uint64_t BelowLocked(uint64_t n) {
  const uint64_t limit = UINT64_MAX - UINT64_MAX % n;
  uint64_t r;
  do r = NextLocked();
  while (r >= limit);
  return r % n;
}

}  // namespace

void SetRandomSeed(uint32_t seed) {
  std::lock_guard<std::mutex> g(gLock);
  gSeed = seed;
  gState = seed;
}

uint32_t GetRandomSeed() {
  std::lock_guard<std::mutex> g(gLock);
  return gSeed;
}

void UndoRandomReals(uint64_t ACount) {
  std::lock_guard<std::mutex> g(gLock);
  gState -= ACount * 0x9E3779B97F4A7C15ull;
}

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

uint32_t RandomBits32() {
  std::lock_guard<std::mutex> g(gLock);
  return static_cast<uint32_t>(NextLocked() >> 32);
}

long double RandomReal() {
  std::lock_guard<std::mutex> g(gLock);
  // 64 random bits scaled by 2^-64: every value is below 1 and the 80-bit mantissa holds them exactly.
  return static_cast<long double>(NextLocked()) * 0x1p-64L;
}
