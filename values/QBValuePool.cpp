// Per-thread free lists for the small value objects: a step of a loop makes and frees several of them.
#include "QBValuePool.h"

#include <array>
#include <cstdint>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define QB_POOL_DISABLED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QB_POOL_DISABLED 1
#endif
#endif

namespace {

constexpr std::size_t Granule = 16;
constexpr std::size_t Classes = 8;  // 16 … 128 bytes
constexpr std::size_t MaxSize = Granule * Classes;
// A thread keeps at most this many bytes of free blocks per class (a list of a hundred thousand numbers, built
// again once the last one is freed, takes its blocks from here); the rest go back to the global allocator, so
// a burst of frees does not pin much memory.
constexpr std::size_t MaxFreeBytes = std::size_t{4} << 20;
// The blocks of each class that make MaxFreeBytes, worked out once: a free tests its class's count against it.
constexpr auto MaxFreeBlocks = [] {
  std::array<uint32_t, Classes> counts{};
  for (std::size_t c = 0; c < Classes; ++c) counts[c] = static_cast<uint32_t>(MaxFreeBytes / ((c + 1) * Granule));
  return counts;
}();

struct TFreeBlock {
  TFreeBlock* Next;
};

// Trivially destructible, so frees that come after the thread's destructors (static values freed at exit)
// still find it and see Closed.
struct TThreadLists {
  TFreeBlock* Head[Classes];
  uint32_t Count[Classes];
  bool Closed;
};
thread_local TThreadLists Lists{};

// Returns the blocks when the thread ends; its destructor runs before the thread's storage goes.
struct TListsCloser {
  ~TListsCloser() {
    for (std::size_t c = 0; c < Classes; ++c)
      while (TFreeBlock* b = Lists.Head[c]) {
        Lists.Head[c] = b->Next;
        ::operator delete(b);
      }
    Lists.Closed = true;
  }
};

std::size_t ClassOf(std::size_t ASize) { return (ASize + Granule - 1) / Granule - 1; }

// A thread that keeps blocks must return them when it ends: the first use registers the closer.
void EnsureCloser() {
  thread_local TListsCloser closer;
  (void)closer;
}

}  // namespace

void* PoolAllocate(std::size_t ASize) {
#ifndef QB_POOL_DISABLED
  if (ASize != 0 && ASize <= MaxSize && !Lists.Closed) {
    EnsureCloser();
    const std::size_t c = ClassOf(ASize);
    if (TFreeBlock* b = Lists.Head[c]) {
      Lists.Head[c] = b->Next;
      --Lists.Count[c];
      return b;
    }
    return ::operator new((c + 1) * Granule);
  }
#endif
  return ::operator new(ASize);
}

void PoolFree(void* ABlock, std::size_t ASize) noexcept {
  if (!ABlock) return;
#ifndef QB_POOL_DISABLED
  if (ASize != 0 && ASize <= MaxSize) {
    const std::size_t c = ClassOf(ASize);
    if (!Lists.Closed && Lists.Count[c] < MaxFreeBlocks[c]) {
      EnsureCloser();
      auto* b = static_cast<TFreeBlock*>(ABlock);
      b->Next = Lists.Head[c];
      Lists.Head[c] = b;
      ++Lists.Count[c];
      return;
    }
  }
#endif
  ::operator delete(ABlock);
}
