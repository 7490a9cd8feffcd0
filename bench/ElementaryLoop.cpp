// The cost of built-in functions of one number in a loop the kernel evaluates: Σ sin(n)/cos(n) for n = 1 … 500000
// beside the same sum as a plain long double loop, measured in the same run, and the loop s ≔ s + n as the
// baseline. Worker floating-point mode, as the console evaluates.
#include <benchmark/benchmark.h>

#include <time.h>

#include <cmath>
#include <string>

#include "QBFailures.h"
#include "QBFpMode.h"
#include "QBKernel.h"
#include "QBNumberValues.h"
#include "QBString.h"

namespace {

constexpr int64_t Terms = 500000;
const String TanSum = u"s ≔ 0; for(n, 1, 500000, (s ≔ s + sin(n)/cos(n))); s";
const String Baseline = u"s ≔ 0; for(n, 1, 500000, (s ≔ s + n)); s";

long double NativeTanSum() {
  long double s = 0;
  for (int64_t n = 1; n <= Terms; ++n) {
    const long double x = static_cast<long double>(n);
    s += std::sin(x) / std::cos(x);
  }
  return s;
}

// The real result of the program, or the reason it has none.
bool EvaluateReal(TQBKernel& AKernel, const String& AProgram, long double& AValue, std::string& AError) {
  const TQuorbexObject* result = AKernel.Evaluate(AProgram);
  if (const auto* f = QBOCast<TQuorbexFailure>(result)) {
    AError = Utf16ToUtf8(f->FailureReason());
    return false;
  }
  if (!result || !result->TryToQBR(AValue)) {
    AError = "no number";
    return false;
  }
  return true;
}

// Nanoseconds of this thread's processor time per term, the fastest of a few runs of AStep: on a shared machine,
// time slices given to other processes do not count.
double ThreadNs() {
  timespec t;
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e9 + static_cast<double>(t.tv_nsec);
}

template <class F>
double BestNsPerTerm(F AStep, int ARuns = 3) {
  double best = 0;
  for (int r = 0; r < ARuns; ++r) {
    const double t0 = ThreadNs();
    AStep();
    const double ns = ThreadNs() - t0;
    if (r == 0 || ns < best) best = ns;
  }
  return best / Terms;
}

void SetNsPerTerm(benchmark::State& state) {
  state.counters["time/term"] = benchmark::Counter(static_cast<double>(state.iterations() * Terms),
                                                 benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// The kernel's loop, checked against the native sum; beside it, measured in this run: the native loop, their
// ratio, and what each of the three added function nodes (sin, cos, the quotient) costs over the baseline loop
// after the native work is taken off.
void BM_KernelTanSum(benchmark::State& state) {
  TFpModeScope mode(TFpMode::fpWorker);
  TQBKernel kernel;
  const long double expected = NativeTanSum();
  long double s = 0;
  std::string error;
  bool right = true;
  double tan = 0;
  for (auto _ : state) {
    const double ns = BestNsPerTerm([&] { right = EvaluateReal(kernel, TanSum, s, error); }, 1);
    if (!right || !(std::fabs(s - expected) <= 1e-9L * std::fabs(expected))) {
      state.SkipWithError(("wrong result: " + error).c_str());
      return;
    }
    if (tan == 0 || ns < tan) tan = ns;
  }
  SetNsPerTerm(state);
  long double sink = 0;
  const double native = BestNsPerTerm([&] { benchmark::DoNotOptimize(sink += NativeTanSum()); });
  const double base = BestNsPerTerm([&] { EvaluateReal(kernel, Baseline, s, error); });
  state.counters["native ns/term"] = native;
  state.counters["ratio"] = tan / native;
  state.counters["baseline ns/term"] = base;
  state.counters["ns/added call"] = (tan - base - native) / 3;
}
BENCHMARK(BM_KernelTanSum)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_NativeTanSum(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(NativeTanSum());
  SetNsPerTerm(state);
}
BENCHMARK(BM_NativeTanSum)->Unit(benchmark::kMillisecond);

void BM_KernelBaselineSum(benchmark::State& state) {
  TFpModeScope mode(TFpMode::fpWorker);
  TQBKernel kernel;
  for (auto _ : state) {
    long double s;
    std::string error;
    if (!EvaluateReal(kernel, Baseline, s, error) || s != 125000250000.0L) {
      state.SkipWithError(("wrong result: " + error).c_str());
      return;
    }
  }
  SetNsPerTerm(state);
}
BENCHMARK(BM_KernelBaselineSum)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
