// The per-thread free lists of small values: blocks stay distinct and intact across threads and sizes.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <set>
#include <thread>
#include <vector>

#include "QBTestSupport.h"
#include "QBValuePool.h"
#include "TestValues.h"

namespace {

struct TBlock {
  unsigned char* P;
  size_t Size;
};

// Fills each block with a byte of its own, so that two live blocks sharing memory show up.
void Fill(std::vector<TBlock>& ABlocks) {
  for (size_t i = 0; i < ABlocks.size(); ++i) std::memset(ABlocks[i].P, static_cast<int>(i % 251), ABlocks[i].Size);
}

bool Intact(const std::vector<TBlock>& ABlocks) {
  for (size_t i = 0; i < ABlocks.size(); ++i)
    for (size_t k = 0; k < ABlocks[i].Size; ++k)
      if (ABlocks[i].P[k] != static_cast<unsigned char>(i % 251)) return false;
  return true;
}

std::vector<TBlock> Allocate(size_t ACount) {
  std::vector<TBlock> blocks;
  for (size_t i = 0; i < ACount; ++i) {
    const size_t size = 1 + (i * 37) % 200;  // the pooled sizes and some beyond them
    blocks.push_back({static_cast<unsigned char*>(PoolAllocate(size)), size});
  }
  return blocks;
}

void Free(std::vector<TBlock>& ABlocks, size_t AFrom, size_t ATo) {
  for (size_t i = AFrom; i < ATo; ++i) PoolFree(ABlocks[i].P, ABlocks[i].Size);
}

}  // namespace

TEST(ValuePool, BlocksStayDistinctWhenFreedOnOtherThreads) {
  std::vector<TBlock> blocks;
  std::thread([&] { blocks = Allocate(6000); }).join();
  Fill(blocks);
  ASSERT_TRUE(Intact(blocks));
  // Half go back on a thread that then ends (its lists are returned), half on this one.
  std::thread([&] { Free(blocks, 0, 3000); }).join();
  Free(blocks, 3000, 6000);

  // Reused blocks of this thread and new ones mix; none may overlap another live one.
  std::vector<TBlock> again = Allocate(8000);
  std::set<unsigned char*> addresses;
  for (const TBlock& b : again) addresses.insert(b.P);
  EXPECT_EQ(addresses.size(), again.size());
  Fill(again);
  EXPECT_TRUE(Intact(again));
  Free(again, 0, again.size());
}

TEST(ValuePool, ValuesMadeOnAWorkerAreFreedHere) {
  std::vector<TQBObjectPtr> values;
  std::thread([&] {
    for (int i = 0; i < 1000; ++i) values.push_back(std::make_unique<TTestNumber>(i));
  }).join();
  long double sum = 0;
  for (const TQBObjectPtr& v : values) sum += v->ToRealNumber();
  EXPECT_EQ(sum, 499500);
  values.clear();
  auto fresh = std::make_unique<TTestNumber>(7);
  EXPECT_EQ(fresh->ToRealNumber(), 7);
}

TEST(ValuePool, AThreadsFirstFreeWithTheMemoryExhaustedGoesOn) {
  if (QBSanitized) GTEST_SKIP() << "the sanitizers reserve address space of their own and refuse to run out";
  const TChildRun run = RunInChild([] {
    int result = 1;
    std::thread([&] {
      void* block = PoolAllocate(32);
      // The address space capped a little above what is in use, then filled to its last small block.
      std::ifstream statm("/proc/self/statm");
      size_t pages = 0;
      statm >> pages;
      const rlim_t limit = pages * size_t(sysconf(_SC_PAGESIZE)) + (size_t(64) << 20);
      const rlimit r{limit, limit};
      setrlimit(RLIMIT_AS, &r);
      std::vector<void*> ballast;
      ballast.reserve(1 << 20);
      for (size_t size : {size_t(1) << 20, size_t(4096), size_t(64), size_t(16)})
        while (ballast.size() < ballast.capacity())
          if (void* p = std::malloc(size))
            ballast.push_back(p);
          else
            break;
      PoolFree(block, 32);
      for (void* p : ballast) std::free(p);
      result = 0;
    }).join();
    return result;
  });
  EXPECT_EQ(run.Exit, 0);
}

TEST(ValuePool, AFullBudgetMakesRoomForTheClassFreedNow) {
#ifdef QB_POOL_DISABLED
  GTEST_SKIP() << "no pool under AddressSanitizer";
#else
  using namespace QBValuePool;
  std::thread([] {
    // The budget filled with 32-byte blocks, as a list of a million reals dropped leaves it.
    std::vector<void*> reals(MaxFreeBytes / 32 + 100);
    for (void*& p : reals) p = PoolAllocate(32);
    for (void* p : reals) PoolFree(p, 32);
    ASSERT_GT(Lists.Bytes, MaxFreeBytes - 32);
    // A text's block freed now is kept, in place of one of theirs, for the next text made.
    void* text = PoolAllocate(48);
    PoolFree(text, 48);
    EXPECT_EQ(Lists.Head[ClassOf(48)], static_cast<TFreeBlock*>(text));
    EXPECT_LE(Lists.Bytes, MaxFreeBytes);
    EXPECT_EQ(PoolAllocate(48), text);
    PoolFree(text, 48);
  }).join();
#endif
}
