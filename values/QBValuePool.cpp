// Per-thread free lists for the small value objects: a step of a loop makes and frees several of them.
#include "QBValuePool.h"

#include <new>

namespace QBValuePool {

constinit thread_local TThreadLists Lists{};

}  // namespace QBValuePool

namespace {

using namespace QBValuePool;

// Returns the blocks when the thread ends; its destructor runs before the thread's storage goes.
struct TListsCloser {
  ~TListsCloser() {
    Lists.Keeping = false;
    for (std::size_t c = 0; c < Classes; ++c)
      while (TFreeBlock* b = Lists.Head[c]) {
        Lists.Head[c] = b->Next;
        ::operator delete(b);
      }
    Lists.Closed = true;
  }
};

// A thread that keeps blocks must return them when it ends: its first keep registers the closer.
void EnsureCloser() {
  thread_local TListsCloser closer;
  (void)closer;
  Lists.Keeping = true;
}

}  // namespace

void* PoolAllocate(std::size_t ASize) {
#ifndef QB_POOL_DISABLED
  if (ASize != 0 && ASize <= MaxSize && !Lists.Closed) {
    const std::size_t c = ClassOf(ASize);
    if (TFreeBlock* b = Lists.Head[c]) {
      Lists.Head[c] = b->Next;
      --Lists.Count[c];
      return b;
    }
    // A block of the whole class, so that it serves any size of the class once freed.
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
