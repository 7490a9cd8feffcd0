// Per-thread free lists for the small value objects the evaluator makes and frees on every step.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#if defined(__SANITIZE_ADDRESS__)
#define QB_POOL_DISABLED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QB_POOL_DISABLED 1
#endif
#endif

// Blocks of up to 128 bytes come from the calling thread's free list of their size class and go back
// to the list of the thread that frees them; larger ones, and every block under AddressSanitizer (which must
// see each allocation), use the global allocator. Taking a kept block and keeping a freed one are inline, the
// rest (a list empty or full, the thread's first keep, its end) is QBValuePool.cpp's.
void* PoolAllocate(std::size_t ASize);
void PoolFree(void* ABlock, std::size_t ASize) noexcept;

namespace QBValuePool {

constexpr std::size_t Granule = 16;
constexpr std::size_t Classes = 8;  // 16 … 128 bytes
constexpr std::size_t MaxSize = Granule * Classes;
// A thread keeps at most this many bytes of free blocks per class (a list of a hundred thousand numbers, built
// again once the last one is freed, takes its blocks from here); the rest go back to the global allocator, so
// a burst of frees does not pin much memory.
constexpr std::size_t MaxFreeBytes = std::size_t{4} << 20;
// The blocks of each class that make MaxFreeBytes: a free tests its class's count against it.
constexpr std::array<uint32_t, Classes> MaxFreeBlocks = [] {
  std::array<uint32_t, Classes> counts{};
  for (std::size_t c = 0; c < Classes; ++c) counts[c] = static_cast<uint32_t>(MaxFreeBytes / ((c + 1) * Granule));
  return counts;
}();

struct TFreeBlock {
  TFreeBlock* Next;
};

// Trivially destructible and constant-initialised, so it is reached without a guard, and frees that come after
// the thread's destructors (static values freed at exit) still find it: Keeping is set once the thread's closer
// is registered and cleared when it has run.
struct TThreadLists {
  TFreeBlock* Head[Classes];
  uint32_t Count[Classes];
  bool Keeping;
  bool Closed;
};
extern constinit thread_local TThreadLists Lists;

// The class of a size from 1 to MaxSize.
constexpr std::size_t ClassOf(std::size_t ASize) { return (ASize - 1) / Granule; }

}  // namespace QBValuePool

inline void* PoolAllocateInline(std::size_t ASize) {
#ifndef QB_POOL_DISABLED
  using namespace QBValuePool;
  if (ASize - 1 < MaxSize) {
    const std::size_t c = ClassOf(ASize);
    if (TFreeBlock* b = Lists.Head[c]) {
      Lists.Head[c] = b->Next;
      --Lists.Count[c];
      return b;
    }
  }
#endif
  return PoolAllocate(ASize);
}

inline void PoolFreeInline(void* ABlock, std::size_t ASize) noexcept {
#ifndef QB_POOL_DISABLED
  using namespace QBValuePool;
  if (ABlock && ASize - 1 < MaxSize) {
    const std::size_t c = ClassOf(ASize);
    if (Lists.Keeping && Lists.Count[c] < MaxFreeBlocks[c]) {
      auto* b = static_cast<TFreeBlock*>(ABlock);
      b->Next = Lists.Head[c];
      Lists.Head[c] = b;
      ++Lists.Count[c];
      return;
    }
  }
#endif
  PoolFree(ABlock, ASize);
}
