// The per-thread poll slot through which long numeric loops let the kernel pause or abort them.
#pragma once

#include <algorithm>
#include <cstddef>
#include <functional>

// Empty on every new thread. The kernel stores its abort-and-pause check here for the duration of a
// built-in function; an exception raised by the check leaves the numeric routine at its poll point.
extern thread_local std::function<void()> NumericPollHook;

// A poll point: reads the slot afresh and calls the check only when one is set.
inline void NumericPoll() {
  if (NumericPollHook) NumericPollHook();
}

// A poll point inside a loop of many cheap steps: polls on every step whose index is a non-zero multiple of
// AMask + 1 (a power of two), so the loop pays one test per step and a short loop never polls.
inline void NumericPollEvery(std::size_t AIndex, std::size_t AMask = 0x3FFF) {
  if (AIndex != 0 && (AIndex & AMask) == 0) NumericPoll();
}

// AStep(i) for i = 0 … n − 1 in blocks with a poll between blocks: a long loop stays abortable while its inner
// steps run without a test, and a loop of one block never polls.
template <class F>
void PolledLoop(std::size_t n, F&& AStep, std::size_t ABlock = 1 << 14) {
  for (std::size_t lo = 0; lo < n; lo += ABlock) {
    if (lo > 0) NumericPoll();
    const std::size_t hi = std::min(n, lo + ABlock);
    for (std::size_t i = lo; i < hi; ++i) AStep(i);
  }
}

// A comparer that polls on every 4096th comparison: a sort of a large array stays abortable inside its
// partitions without a poll point of its own.
template <class Compare>
struct TPollingCompare {
  Compare& Cmp;
  mutable std::size_t Count = 0;
  template <class A, class B>
  auto operator()(const A& ALeft, const B& ARight) const {
    NumericPollEvery(++Count, 0xFFF);
    return Cmp(ALeft, ARight);
  }
};
