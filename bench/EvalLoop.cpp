// Time per iteration of a summing for loop evaluated synchronously by the kernel, integer and real accumulator.
#include <benchmark/benchmark.h>

#include "QBFailures.h"
#include "QBKernel.h"
#include "QBString.h"

namespace {

constexpr int64_t Iterations = 1000000;

void RunLoop(benchmark::State& state, const char16_t* AInit, const char16_t* AExpected) {
  TQBKernel kernel;
  const String program = String(AInit) + u"; for(n, 1, 1000000, s ≔ s + n^2); s";
  for (auto _ : state) {
    const TQuorbexObject* result = kernel.Evaluate(program);
    if (!result || IsFailure(result) || result->GetAsSingleLineText(kernel.FormatOptions()) != AExpected) {
      state.SkipWithError("wrong result");
      break;
    }
  }
  state.counters["time/iteration"] = benchmark::Counter(
      static_cast<double>(state.iterations() * Iterations), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_ForLoopIntegerSum(benchmark::State& state) { RunLoop(state, u"s ≔ 0", u"333333833333500000"); }
BENCHMARK(BM_ForLoopIntegerSum)->Unit(benchmark::kMillisecond);

void BM_ForLoopRealSum(benchmark::State& state) { RunLoop(state, u"s ≔ 0.0", u"3.33333833333500E17"); }
BENCHMARK(BM_ForLoopRealSum)->Unit(benchmark::kMillisecond);

}  // namespace
