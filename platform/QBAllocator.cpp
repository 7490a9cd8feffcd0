// Tuning of the C allocator for a process that computes with large values.
#include "QBAllocator.h"

#include <mutex>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

void TuneAllocatorForLargeValues() {
  static std::once_flag once;
  std::call_once(once, [] {
#if defined(__GLIBC__)
    mallopt(M_MMAP_THRESHOLD, 16 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 32 * 1024 * 1024);
#endif
  });
}

void ReturnFreeMemory() {
#if defined(__GLIBC__)
  malloc_trim(0);
#endif
}
