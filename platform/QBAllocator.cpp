// Tuning of the C allocator for a process that computes with large values.
#include "QBAllocator.h"

#include <atomic>
#include <cstdint>
#include <mutex>

#if defined(__linux__)
#include <sys/mman.h>
#endif

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {
// What a free leaves at the end of a heap before it goes back: the tuning's figure once it has run.
std::atomic<int> KeptFreeEnd{128 * 1024};
}  // namespace

void TuneAllocatorForLargeValues() {
  static std::once_flag once;
  std::call_once(once, [] {
#if defined(__GLIBC__)
    mallopt(M_MMAP_THRESHOLD, 16 * 1024 * 1024);
    KeptFreeEnd = 32 * 1024 * 1024;
    mallopt(M_TRIM_THRESHOLD, KeptFreeEnd);
#endif
  });
}

void AdviseLargePages(void* ABlock, size_t ASize) {
#if defined(__linux__) && defined(MADV_HUGEPAGE)
  constexpr uintptr_t Large = uintptr_t(2) << 20;
  const uintptr_t from = (reinterpret_cast<uintptr_t>(ABlock) + Large - 1) & ~(Large - 1);
  const uintptr_t to = (reinterpret_cast<uintptr_t>(ABlock) + ASize) & ~(Large - 1);
  // A refusal (no such pages, a block of the heap) leaves ordinary pages: nothing to report.
  if (to > from) madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);
#else
  (void)ABlock;
  (void)ASize;
#endif
}

void BeginReturningFreeMemory() {
#if defined(__GLIBC__)
  mallopt(M_TRIM_THRESHOLD, 0);
#endif
}

void ReturnFreeMemory() {
#if defined(__GLIBC__)
  mallopt(M_TRIM_THRESHOLD, KeptFreeEnd);
  malloc_trim(0);
#endif
}
