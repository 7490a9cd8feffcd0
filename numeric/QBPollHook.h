// The per-thread callback that long numeric loops call so the kernel can abort or pause them.
#pragma once

#include <functional>

extern thread_local std::function<void()> NumericPollHook;

inline void NumericPoll() { if (NumericPollHook) NumericPollHook(); }
