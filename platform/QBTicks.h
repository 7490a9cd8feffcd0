// Tick counts and the high-resolution counter.
#pragma once

#include <cstdint>

// Milliseconds since an arbitrary fixed point (monotonic).
uint64_t GetTickCount64() noexcept;
// The low 32 bits of the above, wrapping like the platform's 32-bit tick count.
uint32_t GetTickCount() noexcept;
// High-resolution monotonic counter and its ticks per second.
int64_t PerformanceCounter() noexcept;
int64_t PerformanceFrequency() noexcept;
