// The identifier panel's refresh (listing and value texts) of a kernel holding 1,000 small variables, with and
// without a list of a million numbers; counter "ratio" is the second time over the first.
#include <benchmark/benchmark.h>

#include <chrono>

#include "IdentList.h"

namespace {

void Fill(TQBKernel& AKernel, bool ALargeList) {
  AKernel.Init();
  for (int i = 0; i < 1000; ++i) {
    const String n = Format(u"v%d", i);
    switch (i % 3) {
      case 0: AKernel.Evaluate(n + Format(u" \u2254 %d", i)); break;
      case 1: AKernel.Evaluate(n + u" \u2254 \"text\""); break;
      default: AKernel.Evaluate(n + u" \u2254 SequenceList(10)"); break;
    }
  }
  if (ALargeList) AKernel.Evaluate(u"big \u2254 SequenceList(10^6)");
}

double RefreshSeconds(TQBKernel& AKernel) {
  const auto start = std::chrono::steady_clock::now();
  const auto rows = ReadIdents(AKernel, IdentKinds(true, false, false), true);
  benchmark::DoNotOptimize(rows);
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_IdentRefresh(benchmark::State& AState) {
  TQBKernel small, large;
  Fill(small, false);
  Fill(large, true);
  double tSmall = 0, tLarge = 0;
  for (auto _ : AState) {
    tSmall += RefreshSeconds(small);
    tLarge += RefreshSeconds(large);
  }
  AState.counters["ratio"] = tLarge / tSmall;
  AState.counters["small_ms"] = 1000 * tSmall / static_cast<double>(AState.iterations());
  AState.counters["large_ms"] = 1000 * tLarge / static_cast<double>(AState.iterations());
}
BENCHMARK(BM_IdentRefresh)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
