// Time per iteration of a summing for loop evaluated synchronously by the kernel, integer and real accumulator,
// in GUI floating-point mode and in worker mode (where every function node tests the fault flags).
#include <benchmark/benchmark.h>

#include "QBFailures.h"
#include "QBFpMode.h"
#include "QBKernel.h"
#include "QBString.h"

namespace {

constexpr int64_t Iterations = 1000000;

void RunLoop(benchmark::State& state, TFpMode AMode, const char16_t* AInit, const char16_t* AExpected) {
  TFpModeScope mode(AMode);
  TQBKernel kernel;
  const String program = String(AInit) + u"; for(n, 1, 1000000, (s ≔ s + n^2)); s";
  for (auto _ : state) {
    const TQuorbexObject* result = kernel.Evaluate(program);
    const String text = result ? result->GetAsSingleLineText(kernel.FormatOptions()) : String(u"<nil>");
    if (!result || IsFailure(result) || text != AExpected) {
      const auto* f = QBOCast<TQuorbexFailure>(result);
      state.SkipWithError(("wrong result: " + Utf16ToUtf8(f ? f->FailureReason() : text)).c_str());
      break;
    }
  }
  state.counters["time/iteration"] = benchmark::Counter(
      static_cast<double>(state.iterations() * Iterations), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_ForLoopIntegerSum(benchmark::State& state, TFpMode AMode) {
  RunLoop(state, AMode, u"s ≔ 0", u"333333833333500000");
}
BENCHMARK_CAPTURE(BM_ForLoopIntegerSum, gui, TFpMode::fpGui)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ForLoopIntegerSum, worker, TFpMode::fpWorker)->Unit(benchmark::kMillisecond);

void BM_ForLoopRealSum(benchmark::State& state, TFpMode AMode) {
  RunLoop(state, AMode, u"s ≔ 0.0", u"3.33333833334⋅10^17");
}
BENCHMARK_CAPTURE(BM_ForLoopRealSum, gui, TFpMode::fpGui)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ForLoopRealSum, worker, TFpMode::fpWorker)->Unit(benchmark::kMillisecond);

}  // namespace
