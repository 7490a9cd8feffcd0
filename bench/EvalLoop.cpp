// Time per step of loops evaluated synchronously by the kernel: summing integer and real accumulators, calling a
// user function, and walking a list with ForEach; in GUI floating-point mode and in worker mode (where every
// function node tests the fault flags). bench/compare-cpython sets these figures beside CPython's.
#include <benchmark/benchmark.h>

#include "QBFailures.h"
#include "QBFpMode.h"
#include "QBKernel.h"
#include "QBString.h"

namespace {

constexpr int64_t Steps = 1000000;

// ASetup runs once per kernel, outside the timing; AProgram is timed and must give AExpected.
void RunLoop(benchmark::State& state, TFpMode AMode, const char16_t* ASetup, const char16_t* AProgram,
             const char16_t* AExpected) {
  TFpModeScope mode(AMode);
  TQBKernel kernel;
  if (ASetup) kernel.Evaluate(ASetup);
  for (auto _ : state) {
    const TQuorbexObject* result = kernel.Evaluate(AProgram);
    const String text = result ? result->GetAsSingleLineText(kernel.FormatOptions()) : String(u"<nil>");
    if (!result || IsFailure(result) || text != AExpected) {
      const auto* f = QBOCast<TQuorbexFailure>(result);
      state.SkipWithError(("wrong result: " + Utf16ToUtf8(f ? f->FailureReason() : text)).c_str());
      break;
    }
  }
  state.counters["ns_per_step"] = benchmark::Counter(static_cast<double>(state.iterations() * Steps),
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_ForLoopIntegerSum(benchmark::State& state, TFpMode AMode) {
  RunLoop(state, AMode, nullptr, u"s ≔ 0; for(n, 1, 1000000, (s ≔ s + n^2)); s", u"333333833333500000");
}
BENCHMARK_CAPTURE(BM_ForLoopIntegerSum, gui, TFpMode::fpGui)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ForLoopIntegerSum, worker, TFpMode::fpWorker)->Unit(benchmark::kMillisecond);

void BM_ForLoopRealSum(benchmark::State& state, TFpMode AMode) {
  RunLoop(state, AMode, nullptr, u"s ≔ 0.0; for(n, 1, 1000000, (s ≔ s + n^2)); s", u"3.33333833334⋅10^17");
}
BENCHMARK_CAPTURE(BM_ForLoopRealSum, gui, TFpMode::fpGui)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ForLoopRealSum, worker, TFpMode::fpWorker)->Unit(benchmark::kMillisecond);

void BM_ForLoopUserFunction(benchmark::State& state, TFpMode AMode) {
  RunLoop(state, AMode, u"f ≔ x ↦ x + 1", u"s ≔ 0; for(n, 1, 1000000, (s ≔ f(s))); s", u"1000000");
}
BENCHMARK_CAPTURE(BM_ForLoopUserFunction, worker, TFpMode::fpWorker)->Unit(benchmark::kMillisecond);

void BM_ForEachList(benchmark::State& state, TFpMode AMode) {
  RunLoop(state, AMode, u"L ≔ SequenceList(1000000)", u"s ≔ 0; ForEach(L, x, (s ≔ s + x)); s", u"500000500000");
}
BENCHMARK_CAPTURE(BM_ForEachList, worker, TFpMode::fpWorker)->Unit(benchmark::kMillisecond);

}  // namespace
