// The per-thread poll slot of the numeric core; empty on every new thread.
#include "QBPollHook.h"

thread_local std::function<void()> NumericPollHook;
