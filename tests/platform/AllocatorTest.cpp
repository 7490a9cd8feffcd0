// The allocator's tuning: memory freed by the process goes back to the system when asked.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <thread>
#include <vector>

#include "QBAllocator.h"
#include "QBTestSupport.h"

namespace {

double ResidentMB() {
  long pages = 0, resident = 0;
  std::ifstream("/proc/self/statm") >> pages >> resident;
  return resident * sysconf(_SC_PAGESIZE) / 1e6;
}

}  // namespace

// A document built by one thread in small blocks and freed by another (a parser's tree, dropped by the window
// that showed it): freed after BeginReturningFreeMemory, its pages go back by ReturnFreeMemory.
TEST(Allocator, WhatAnotherThreadBuiltGoesBackOnceFreed) {
#if !defined(__GLIBC__)
  GTEST_SKIP() << "the C library's own allocator only";
#endif
  if (QBSanitized) GTEST_SKIP() << "memory figures under the sanitizers";
  TuneAllocatorForLargeValues();  // as the kernel runs: up to 32 MB kept free
  constexpr size_t kBlocks = 100000, kSize = 200;  // 20 MB
  std::vector<char*> blocks;
  blocks.reserve(kBlocks);
  const double before = ResidentMB();
  std::thread([&] {
    for (size_t i = 0; i < kBlocks; ++i) {
      blocks.push_back(static_cast<char*>(std::malloc(kSize)));
      std::memset(blocks.back(), 1, kSize);
    }
  }).join();
  const double held = ResidentMB();
  ASSERT_GT(held - before, 15);
  BeginReturningFreeMemory();
  for (char* block : blocks) std::free(block);
  ReturnFreeMemory();
  const double after = ResidentMB();
  EXPECT_LT(after - before, (held - before) / 4) << before << " MB before, " << held << " MB held, " << after
                                                 << " MB after";
}
