// Per-thread free lists for the small value objects: a step of a loop makes and frees several of them.
#include "QBValuePool.h"

#include <pthread.h>

#include <new>

namespace QBValuePool {

constinit thread_local TThreadLists Lists{};

}  // namespace QBValuePool

namespace {

using namespace QBValuePool;

// Returns the blocks when the thread ends, after its thread_local destructors (whose frees are kept till then).
void CloseLists(void*) {
  Lists.Keeping = false;
  for (std::size_t c = 0; c < Classes; ++c)
    while (TFreeBlock* b = Lists.Head[c]) {
      Lists.Head[c] = b->Next;
      ::operator delete(b);
    }
  Lists.Closed = true;
}

// A thread that keeps blocks must return them when it ends: its first keep registers the closer. A key's value,
// not a thread_local destructor: registering that allocates, and the C library aborts when it cannot, which a
// thread's first free met with the memory exhausted did; a key that cannot be set only leaves the block to the
// global allocator.
bool EnsureCloser() {
  static const pthread_key_t key = [] {
    pthread_key_t k{};
    pthread_key_create(&k, CloseLists);
    return k;
  }();
  Lists.Keeping = pthread_setspecific(key, &Lists) == 0;
  return Lists.Keeping;
}

// A free of class AClass met a full budget: blocks of the other classes go back to the global allocator until
// one of AClass fits, so that the budget follows the sizes being freed now (a million reals dropped would
// otherwise leave every text made after them to the global allocator). False when the other lists are empty.
bool MakeRoomFor(std::size_t AClass) {
  const auto full = [AClass] { return Lists.Bytes > MaxFreeBytes - BlockSize(AClass); };
  for (std::size_t k = 1; k < Classes && full(); ++k) {
    const std::size_t d = (AClass + k) % Classes;
    while (full() && Lists.Head[d]) {
      TFreeBlock* b = Lists.Head[d];
      Lists.Head[d] = b->Next;
      Lists.Bytes -= BlockSize(d);
      ::operator delete(b);
    }
  }
  return !full();
}

}  // namespace

void* PoolAllocate(std::size_t ASize) {
#ifndef QB_POOL_DISABLED
  if (ASize != 0 && ASize <= MaxSize && !Lists.Closed) {
    const std::size_t c = ClassOf(ASize);
    if (TFreeBlock* b = Lists.Head[c]) {
      Lists.Head[c] = b->Next;
      Lists.Bytes -= BlockSize(c);
      return b;
    }
    // A block of the whole class, so that it serves any size of the class once freed.
    return ::operator new(BlockSize(c));
  }
#endif
  return ::operator new(ASize);
}

void PoolFree(void* ABlock, std::size_t ASize) noexcept {
  if (!ABlock) return;
#ifndef QB_POOL_DISABLED
  if (ASize != 0 && ASize <= MaxSize) {
    const std::size_t c = ClassOf(ASize);
    if (!Lists.Closed && (Lists.Keeping || EnsureCloser()) &&
        (Lists.Bytes <= MaxFreeBytes - BlockSize(c) || MakeRoomFor(c))) {
      auto* b = static_cast<TFreeBlock*>(ABlock);
      b->Next = Lists.Head[c];
      Lists.Head[c] = b;
      Lists.Bytes += BlockSize(c);
      return;
    }
  }
#endif
  ::operator delete(ABlock);
}
