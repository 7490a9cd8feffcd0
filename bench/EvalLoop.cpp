// Time per step of loops evaluated synchronously by the kernel: summing integer and real accumulators, calling a
// user function, and walking a list with ForEach; in GUI floating-point mode and in worker mode (where every
// function node tests the fault flags); then the everyday shapes in worker mode: a branch, a count by a
// comparison, a sum of an elementary function, two recursive functions (a step is a call), a string appended to,
// a ∑ over 10^7 indices and a nested loop over matrix entries. bench/compare-cpython sets these figures beside
// CPython's.
#include <benchmark/benchmark.h>

#include "QBFailures.h"
#include "QBFpMode.h"
#include "QBKernel.h"
#include "QBString.h"

namespace {

constexpr int64_t Steps = 1000000;

// ASetup runs once per kernel, outside the timing; AProgram is timed, must give AExpected and takes ASteps steps.
void RunLoop(benchmark::State& state, TFpMode AMode, const char16_t* ASetup, const char16_t* AProgram,
             const char16_t* AExpected, int64_t ASteps = Steps) {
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
  state.counters["ns_per_step"] = benchmark::Counter(static_cast<double>(state.iterations() * ASteps),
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

void BM_Branch(benchmark::State& state, TFpMode AMode) {
  RunLoop(state, AMode, nullptr, u"c ≔ 0; for(n, 1, 1000000, if(mod(n, 3) = 0, (c ≔ c + 1))); c", u"333333");
}
BENCHMARK_CAPTURE(BM_Branch, worker, TFpMode::fpWorker)->Unit(benchmark::kMillisecond);

void BM_ComparisonCount(benchmark::State& state, TFpMode AMode) {
  RunLoop(state, AMode, nullptr, u"c ≔ 0; for(n, 1, 1000000, if(n⋅n > 500000, (c ≔ c + 1))); c", u"999293");
}
BENCHMARK_CAPTURE(BM_ComparisonCount, worker, TFpMode::fpWorker)->Unit(benchmark::kMillisecond);

void BM_SineSum(benchmark::State& state, TFpMode AMode) {
  RunLoop(state, AMode, nullptr, u"s ≔ 0.0; for(n, 1, 1000000, (s ≔ s + sin(n))); s", u"−0.117109524098");
}
BENCHMARK_CAPTURE(BM_SineSum, worker, TFpMode::fpWorker)->Unit(benchmark::kMillisecond);

// fib(22) makes 57 313 calls, F(16) 131 071.
void BM_Fibonacci(benchmark::State& state, TFpMode AMode) {
  RunLoop(state, AMode, u"fib ≔ n ↦ if(n < 2, n, fib(n − 1) + fib(n − 2))", u"fib(22)", u"17711", 57313);
}
BENCHMARK_CAPTURE(BM_Fibonacci, worker, TFpMode::fpWorker)->Unit(benchmark::kMillisecond);

void BM_DoublingRecursion(benchmark::State& state, TFpMode AMode) {
  RunLoop(state, AMode, u"F ≔ n ↦ if(n < 1, 0, F(n − 1) + F(n − 1))", u"F(16)", u"0", 131071);
}
BENCHMARK_CAPTURE(BM_DoublingRecursion, worker, TFpMode::fpWorker)->Unit(benchmark::kMillisecond);

void BM_StringAppend(benchmark::State& state, TFpMode AMode) {
  RunLoop(state, AMode, nullptr, u"t ≔ \"\"; for(n, 1, 100000, (t ≔ t + \"x\")); length(t)", u"100000", 100000);
}
BENCHMARK_CAPTURE(BM_StringAppend, worker, TFpMode::fpWorker)->Unit(benchmark::kMillisecond);

void BM_RangeSum(benchmark::State& state, TFpMode AMode) {
  RunLoop(state, AMode, nullptr, u"∑(k, k, 1, 10000000)", u"50000005000000", 10000000);
}
BENCHMARK_CAPTURE(BM_RangeSum, worker, TFpMode::fpWorker)->Unit(benchmark::kMillisecond);

// 300 × 300 entries, each read and written once.
void BM_MatrixEntries(benchmark::State& state, TFpMode AMode) {
  RunLoop(state, AMode, nullptr,
          u"A ≔ ZeroMatrix(300); for(i, 1, 300, for(j, 1, 300, (A[i, j] ≔ A[i, j] + i - j))); A[300, 1]", u"299",
          90000);
}
BENCHMARK_CAPTURE(BM_MatrixEntries, worker, TFpMode::fpWorker)->Unit(benchmark::kMillisecond);

}  // namespace
