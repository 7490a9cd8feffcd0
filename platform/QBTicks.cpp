// Monotonic clocks behind the tick counts.
#include "QBTicks.h"

#include <chrono>

// Reads the steady clock for both the millisecond ticks and the nanosecond counter, so changes of
// the wall clock do not affect them.
uint64_t GetTickCount64() noexcept {
  using namespace std::chrono;
  return static_cast<uint64_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

// Wraps to 0 after 2^32 milliseconds, about 49.7 days.
uint32_t GetTickCount() noexcept { return static_cast<uint32_t>(GetTickCount64()); }

int64_t PerformanceCounter() noexcept {
  using namespace std::chrono;
  return duration_cast<nanoseconds>(steady_clock::now().time_since_epoch()).count();
}

// Must match the nanosecond unit of PerformanceCounter.
int64_t PerformanceFrequency() noexcept { return 1000000000; }
