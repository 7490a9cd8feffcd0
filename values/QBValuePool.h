// Per-thread free lists for the small value objects the evaluator makes and frees on every step.
#pragma once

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
// A thread keeps at most this many bytes of free blocks, all classes together (a list of a million integers,
// built again once the last one is freed, takes its blocks from here); a free that finds it full of other classes'
// blocks returns those to the global allocator and keeps its own, otherwise the block goes back there, so a burst of
// frees pins no more than the allocator keeps at the end of its heaps (QBAllocator).
constexpr std::size_t MaxFreeBytes = std::size_t{32} << 20;

struct TFreeBlock {
  TFreeBlock* Next;
};

// Trivially destructible and constant-initialised, so it is reached without a guard, and frees that come after
// the thread's destructors (static values freed at exit) still find it: Keeping is set once the thread's closer
// is registered and cleared when it has run.
struct TThreadLists {
  TFreeBlock* Head[Classes];
  // The bytes of the blocks kept, all classes together.
  std::size_t Bytes;
  bool Keeping;
  bool Closed;
};
extern constinit thread_local TThreadLists Lists;

// The class of a size from 1 to MaxSize.
constexpr std::size_t ClassOf(std::size_t ASize) { return (ASize - 1) / Granule; }
// The size of a class's blocks.
constexpr std::size_t BlockSize(std::size_t AClass) { return (AClass + 1) * Granule; }

}  // namespace QBValuePool

inline void* PoolAllocateInline(std::size_t ASize) {
#ifndef QB_POOL_DISABLED
  using namespace QBValuePool;
  if (ASize - 1 < MaxSize) {
    const std::size_t c = ClassOf(ASize);
    if (TFreeBlock* b = Lists.Head[c]) {
      Lists.Head[c] = b->Next;
      Lists.Bytes -= BlockSize(c);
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
    if (Lists.Keeping && Lists.Bytes <= MaxFreeBytes - BlockSize(c)) {
      auto* b = static_cast<TFreeBlock*>(ABlock);
      b->Next = Lists.Head[c];
      Lists.Head[c] = b;
      Lists.Bytes += BlockSize(c);
      return;
    }
  }
#endif
  PoolFree(ABlock, ASize);
}
