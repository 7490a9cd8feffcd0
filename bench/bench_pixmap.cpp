// Pixmap filter and geometry timings on a full-HD image.
#include <benchmark/benchmark.h>

#include <cmath>

#include "QBRandom.h"
#include "QBRealMatrix.h"
#include "qbpixmap.h"

// Times a 3×3 convolution, a Gaussian blur and a rotation on the same synthetic 1920 × 1080 image.
// Each benchmark builds its source once, outside the timed loop, and runs the operation on a new
// clone per iteration.
static TQBPixmap FullHD() {
  SetRandomSeed(1);
  // The casts wrap at 256: x = 300, y = 5 gives 44, 5 and 41.
  return TQBPixmap::Generate(1920, 1080, [](int32_t x, int32_t y) { return TQBPixel(uint8_t(x), uint8_t(y), uint8_t(x ^ y), 255); });
}

static void BM_Convolve3x3(benchmark::State& state) {
  const TQBPixmap src = FullHD();
  const TRealMatrix k = TQBPixmap::GetPredefinedKernel(pkSharpen3);
  for (auto _ : state) {
    // The filter works in place, so each iteration needs unfiltered pixels; the copy counts
    // towards the reported time.
    TQBPixmap p = src.Clone();
    p.Convolve(k);
    benchmark::DoNotOptimize(p.Data());
  }
}
BENCHMARK(BM_Convolve3x3)->Unit(benchmark::kMillisecond);

static void BM_GaussianBlur(benchmark::State& state) {
  const TQBPixmap src = FullHD();
  for (auto _ : state) {
    TQBPixmap p = src.Clone();
    p.GaussianBlur(5, 3);
    benchmark::DoNotOptimize(p.Data());
  }
}
BENCHMARK(BM_GaussianBlur)->Unit(benchmark::kMillisecond);

static void BM_Rotate(benchmark::State& state) {
  const TQBPixmap src = FullHD();
  for (auto _ : state) {
    TQBPixmap p = src.Clone();
    p.Rotate(0.3);
    // Keeps the compiler from discarding a result nothing else reads.
    benchmark::DoNotOptimize(p.Data());
  }
}
BENCHMARK(BM_Rotate)->Unit(benchmark::kMillisecond);
