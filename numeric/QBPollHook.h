// The per-thread poll slot through which long numeric loops let the kernel pause or abort them.
#pragma once

#include <functional>

// Empty on every new thread. The kernel stores its abort-and-pause check here for the duration of a
// built-in function; an exception raised by the check leaves the numeric routine at its poll point.
extern thread_local std::function<void()> NumericPollHook;

// A poll point: reads the slot afresh and calls the check only when one is set.
inline void NumericPoll() {
  if (NumericPollHook) NumericPollHook();
}
