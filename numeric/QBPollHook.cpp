// Storage of the per-thread numeric poll slot.
#include "QBPollHook.h"

thread_local std::function<void()> NumericPollHook;
