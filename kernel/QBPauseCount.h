// The pauses the evaluation on this thread has come back from: while it is paused the worker lets other threads
// at the object store, so a reader that keeps addresses of stored values across an evaluation reads them again
// when the count has moved.
#pragma once

#include <cstdint>

inline thread_local uint64_t GPausesOnThisThread = 0;
