// Hostile lines: memory of recursive calls, the abort latency of a long recursion on the worker, and running out
// of memory as a failure that try catches while the kernel goes on.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <chrono>
#include <ctime>
#include <fstream>

#include "KernelSession.h"
#include "QBTestSupport.h"

using namespace std::chrono_literals;

namespace {

const char* const DoublyRecursive = "F ≔ n ↦ if(n < 1, 0, F(n − 1) + F(n − 1)); ";

// A call frees the called copy of the function as soon as its value is delivered, so only the calls still
// running hold memory (before, F(18) held more than a gigabyte).
TEST(ResourceLimits, ARecursionHoldsOnlyTheCallsStillRunning) {
  const TChildRun run = RunInChild([] {
    TKernelSession s;
    return s.Eval(std::string(DoublyRecursive) + "F(18)") == "0" ? 0 : 1;
  });
  EXPECT_EQ(run.Exit, 0);
  if (!QBSanitized) {
    EXPECT_LT(run.PeakGrowthKiB, 50 << 10);
  }
}

// However long the recursion has run, an abort ends it at once (nothing large is left to free).
TEST(ResourceLimits, AbortEndsALongRecursionAtOnce) {
  TQBKernel kernel;
  std::string reason;
  std::chrono::steady_clock::time_point delivered;
  kernel.SetOnOutput([&](const TQBKernel::TWorkQueueItem&, const TQuorbexObject* AResult) {
    delivered = std::chrono::steady_clock::now();
    const auto* f = QBOCast<TQuorbexFailure>(AResult);
    reason = f ? Utf16ToUtf8(f->FailureReason()) : "(no failure)";
  });
  auto pumpFor = [&](auto ATime, auto APred) {
    const auto end = std::chrono::steady_clock::now() + ATime;
    while (!APred() && std::chrono::steady_clock::now() < end) {
      kernel.CallbackWindow()->WaitForMessage(1);
      kernel.CallbackWindow()->ProcessMessages();
    }
  };
  kernel.EvaluateAsync(Utf8ToUtf16(std::string(DoublyRecursive) + "F(60)"));
  pumpFor(1500ms, [] { return false; });
  ASSERT_TRUE(reason.empty());
  const auto aborted = std::chrono::steady_clock::now();
  // The process's processor time as well: what the recursion took to stop, which a loaded machine does not stretch
  // as it stretches the wall-clock time.
  timespec abortedWork{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &abortedWork);
  kernel.AbortCurrent();
  pumpFor(5s, [&] { return !reason.empty(); });
  timespec answeredWork{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &answeredWork);
  EXPECT_EQ(reason, "Evaluation aborted on request.");
  const auto latency = std::chrono::duration_cast<std::chrono::milliseconds>(delivered - aborted);
  const int64_t work = (answeredWork.tv_sec - abortedWork.tv_sec) * 1000 +
                       (answeredWork.tv_nsec - abortedWork.tv_nsec) / 1000000;
  if (!QBSanitized) {
    EXPECT_TRUE(latency.count() < 50 || work < 50) << "wall " << latency.count() << " ms, processor " << work << " ms";
  }
}

// The address space of the child is capped a little above what it uses, so the allocations of a huge list fail.
void LimitAddressSpace(size_t AMoreBytes) {
  std::ifstream statm("/proc/self/statm");
  size_t pages = 0;
  statm >> pages;
  const rlim_t limit = pages * size_t(sysconf(_SC_PAGESIZE)) + AMoreBytes;
  const rlimit r{limit, limit};
  setrlimit(RLIMIT_AS, &r);
}

TEST(ResourceLimits, OutOfMemoryIsAFailureThatTryCatches) {
  if (QBSanitized) GTEST_SKIP() << "the sanitizers reserve address space of their own";
  const TChildRun run = RunInChild([] {
    TKernelSession s;
    LimitAddressSpace(size_t(160) << 20);
    int bad = 0;
    // On the calling thread, then as a job of the worker; the kernel goes on after each.
    if (s.Eval("try(compute(1, k, 1, 10^9), 7)") != "7") bad |= 1;
    std::string reason;
    s.Kernel.SetOnOutput([&](const TQBKernel::TWorkQueueItem&, const TQuorbexObject* AResult) {
      const auto* f = QBOCast<TQuorbexFailure>(AResult);
      reason = f ? Utf16ToUtf8(f->FailureReason()) : Utf16ToUtf8(AResult->ToString());
    });
    s.Kernel.EvaluateAsync(u"compute(k, k, 1, 10^9)");
    // Filling the capped address space takes some seconds alone and over a minute on a loaded machine.
    const auto end = std::chrono::steady_clock::now() + 240s;
    while (reason.empty() && std::chrono::steady_clock::now() < end) {
      s.Kernel.CallbackWindow()->WaitForMessage(5);
      s.Kernel.CallbackWindow()->ProcessMessages();
    }
    if (reason != "Out of memory") bad |= 2;
    if (s.Eval("1 + 1") != "2") bad |= 4;
    return bad;
  });
  EXPECT_EQ(run.Exit, 0);
}

}  // namespace
