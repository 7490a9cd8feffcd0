// The language's convolve (3×3 sharpen kernel) and GaussianBlur(p, 5, 3) on a 1920 × 1080 pixmap variable, each
// beside the numeric core's own routine on the same image as bench_pixmap times it (a clone, then the routine),
// measured in the same run; the ratio counter is the language's time over the core's.
#include <benchmark/benchmark.h>

#include <time.h>

#include <functional>

#include "QBAllocator.h"
#include "QBFailures.h"
#include "QBFpMode.h"
#include "QBKernel.h"
#include "QBMatrixValues.h"
#include "QBObjStore.h"
#include "QBPixmapValues.h"
#include "QBRandom.h"
#include "QBRealMatrix.h"
#include "QBString.h"
#include "qbpixmap.h"

namespace {

// A kernel tunes the process's allocator when it is made; the core's figures are measured under the same tuning.
const bool AllocatorTuned = (TuneAllocatorForLargeValues(), true);

// The image of bench_pixmap.
TQBPixmap FullHD() {
  SetRandomSeed(1);
  return TQBPixmap::Generate(1920, 1080,
                             [](int32_t x, int32_t y) { return TQBPixel(uint8_t(x), uint8_t(y), uint8_t(x ^ y), 255); });
}

// A kernel with the image stored as P and the sharpen kernel as K.
TQBKernel& Kernel() {
  static TQBKernel* kernel = [] {
    auto* k = new TQBKernel;
    k->GlobalStore()->ForceSetVariable(u"P", NewPixmap(FullHD()), String(), false, false);
    k->GlobalStore()->ForceSetVariable(u"K", NewRealMatrix(TQBPixmap::GetPredefinedKernel(pkSharpen3)), String(),
                                       false, false);
    return k;
  }();
  return *kernel;
}

// This thread's processor time: slices given to the other processes of a shared machine do not count.
double ThreadMs() {
  timespec t;
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// The fastest of ARuns runs of AStep, in milliseconds.
double BestMs(const std::function<void()>& AStep, int ARuns) {
  double best = 0;
  for (int r = 0; r < ARuns; ++r) {
    const double t0 = ThreadMs();
    AStep();
    const double ms = ThreadMs() - t0;
    if (r == 0 || ms < best) best = ms;
  }
  return best;
}

// The language form timed per iteration, its result checked against the core's image; beside it the core's
// routine (clone, then the routine) and the ratio of the fastest times.
void LanguageAgainstCore(benchmark::State& state, const char16_t* AText, const std::function<void(TQBPixmap&)>& ACore) {
  TFpModeScope mode(TFpMode::fpWorker);
  TQBKernel& kernel = Kernel();
  const TQBPixmap src = FullHD();
  TQBPixmap expected = src.Clone();
  ACore(expected);
  double language = 0;
  for (auto _ : state) {
    const TQuorbexObject* result = nullptr;
    const double ms = BestMs([&] { result = kernel.Evaluate(AText); }, 1);
    const auto* p = QBOCast<TQuorbexPixmap>(result);
    if (!p || !(p->Value() == expected)) {
      const auto* f = QBOCast<TQuorbexFailure>(result);
      state.SkipWithError(("wrong result: " + Utf16ToUtf8(f ? f->FailureReason() : String(u"no pixmap"))).c_str());
      return;
    }
    if (language == 0 || ms < language) language = ms;
  }
  const double core = BestMs(
      [&] {
        TQBPixmap p = src.Clone();
        ACore(p);
        benchmark::DoNotOptimize(p.Data());
      },
      static_cast<int>(state.iterations()));
  state.counters["language ms"] = language;
  state.counters["core ms"] = core;
  state.counters["ratio"] = language / core;
}

void BM_LanguageConvolve3x3(benchmark::State& state) {
  const TRealMatrix k = TQBPixmap::GetPredefinedKernel(pkSharpen3);
  LanguageAgainstCore(state, u"convolve(P, K)", [&k](TQBPixmap& p) { p.Convolve(k); });
}
BENCHMARK(BM_LanguageConvolve3x3)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_LanguageGaussianBlur(benchmark::State& state) {
  LanguageAgainstCore(state, u"GaussianBlur(P, 5, 3)", [](TQBPixmap& p) { p.GaussianBlur(5, 3); });
}
BENCHMARK(BM_LanguageGaussianBlur)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
