// Time per iteration of a summing for loop evaluated synchronously by the kernel, integer and real accumulator,
// in GUI floating-point mode and in worker mode (where every function node tests the fault flags); the same sums
// written with ∑.
#include <benchmark/benchmark.h>

#include <cmath>

#include "QBFailures.h"
#include "QBFpMode.h"
#include "QBKernel.h"
#include "QBString.h"

namespace {

constexpr int64_t Iterations = 1000000;

// Evaluates the program (a loop of Iterations steps) and checks its result's text.
void RunLoopProgram(benchmark::State& state, TFpMode AMode, const String& program, const char16_t* AExpected) {
  TFpModeScope mode(AMode);
  TQBKernel kernel;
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

void RunLoop(benchmark::State& state, TFpMode AMode, const char16_t* AInit, const char16_t* AExpected) {
  RunLoopProgram(state, AMode, String(AInit) + u"; for(n, 1, 1000000, (s ≔ s + n^2)); s", AExpected);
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

// The same sum of tan n written as a for loop and as ∑, against the plain long double loop; the kernel's sum must
// agree with it to 1e-6 relative (single terms reach 10^5, so the order of the additions shows).
constexpr int64_t TanTerms = 500000;

long double NativeTanSum() {
  long double s = 0;
  for (int64_t n = 1; n <= TanTerms; ++n) {
    const auto x = static_cast<long double>(n);
    s += std::sin(x) / std::cos(x);
  }
  return s;
}

void RunTanSum(benchmark::State& state, TFpMode AMode, const char16_t* AProgram) {
  TFpModeScope mode(AMode);
  TQBKernel kernel;
  const long double expected = NativeTanSum();
  for (auto _ : state) {
    const TQuorbexObject* result = kernel.Evaluate(AProgram);
    long double r = 0;
    const bool agrees = result && !IsFailure(result) && result->TryToQBR(r) &&
                        std::fabs(r - expected) <= 1e-6L * std::fabs(expected);
    if (!agrees) {
      const auto* f = QBOCast<TQuorbexFailure>(result);
      const String text = result ? result->GetAsSingleLineText(kernel.FormatOptions()) : String(u"<nil>");
      state.SkipWithError(("wrong result: " + Utf16ToUtf8(f ? f->FailureReason() : text)).c_str());
      break;
    }
  }
  state.counters["time/iteration"] = benchmark::Counter(
      static_cast<double>(state.iterations() * TanTerms), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_TanSumForLoop(benchmark::State& state, TFpMode AMode) {
  RunTanSum(state, AMode, u"s ≔ 0; for(n, 1, 500000, (s ≔ s + sin(n)/cos(n))); s");
}
BENCHMARK_CAPTURE(BM_TanSumForLoop, gui, TFpMode::fpGui)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_TanSumForLoop, worker, TFpMode::fpWorker)->Unit(benchmark::kMillisecond);

void BM_TanSumAggregate(benchmark::State& state, TFpMode AMode) {
  RunTanSum(state, AMode, u"∑(sin(n)/cos(n), n, 1, 500000)");
}
BENCHMARK_CAPTURE(BM_TanSumAggregate, gui, TFpMode::fpGui)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_TanSumAggregate, worker, TFpMode::fpWorker)->Unit(benchmark::kMillisecond);

void BM_TanSumNative(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(NativeTanSum());
  state.counters["time/iteration"] = benchmark::Counter(
      static_cast<double>(state.iterations() * TanTerms), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_TanSumNative)->Unit(benchmark::kMillisecond);

// The for loop's sum of squares above as one ∑.
void BM_AggregateIntegerSum(benchmark::State& state, TFpMode AMode) {
  RunLoopProgram(state, AMode, u"∑(n^2, n, 1, 1000000)", u"333333833333500000");
}
BENCHMARK_CAPTURE(BM_AggregateIntegerSum, gui, TFpMode::fpGui)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_AggregateIntegerSum, worker, TFpMode::fpWorker)->Unit(benchmark::kMillisecond);

}  // namespace
