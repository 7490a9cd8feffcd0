// The one process-wide pseudo-random generator with a 32-bit seed, shared by every thread.
#pragma once

#include <cstdint>

void SetRandomSeed(uint32_t seed);
uint32_t GetRandomSeed();
// Seeds the generator from the high-resolution clock.
void Randomize();

// Uniform integer in 0 … n − 1; 0 for n ≤ 0.
int32_t RandomInt(int32_t n);
int64_t RandomInt64(int64_t n);
// Uniform 32-bit value (all bit patterns equally likely).
uint32_t RandomBits32();
// Uniform real in [0, 1).
long double RandomReal();
