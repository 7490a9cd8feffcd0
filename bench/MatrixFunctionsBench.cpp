// The language's LU(A), inv(A) and det(A) on variables against the numeric core's routines on the same
// matrices (those of RealMatrixBench), in one run, so that the ratio is the cost of the call: reading the
// variable in place, the function node and the result value.
#include <benchmark/benchmark.h>

#include "QBAllocator.h"
#include "QBFailures.h"
#include "QBKernel.h"
#include "QBMatrixValues.h"
#include "QBObjStore.h"
#include "QBRandom.h"
#include "QBRealMatrix.h"
#include "QBString.h"

namespace {

// A kernel tunes the process's allocator when it is made; the core's figures are measured under the same
// tuning, whichever benchmark runs first.
const bool AllocatorTuned = (TuneAllocatorForLargeValues(), true);

TRealMatrix RandomSquare(int32_t n) {
  SetRandomSeed(12345);
  return RandomMatrix(TMatrixSize(n));
}

// A kernel with A150, A250 (random) and I1000 (identity) stored.
TQBKernel& Kernel() {
  static TQBKernel* kernel = [] {
    auto* k = new TQBKernel;
    k->GlobalStore()->ForceSetVariable(u"A150", NewRealMatrix(RandomSquare(150)), String(), false, false);
    k->GlobalStore()->ForceSetVariable(u"A250", NewRealMatrix(RandomSquare(250)), String(), false, false);
    k->GlobalStore()->ForceSetVariable(u"I1000", NewRealMatrix(IdentityMatrix(1000)), String(), false, false);
    return k;
  }();
  return *kernel;
}

void Evaluate(benchmark::State& state, const char16_t* AText) {
  TQBKernel& kernel = Kernel();
  for (auto _ : state) {
    const TQuorbexObject* result = kernel.Evaluate(AText);
    if (!result || IsFailure(result)) {
      const auto* f = QBOCast<TQuorbexFailure>(result);
      state.SkipWithError(("failed: " + Utf16ToUtf8(f ? f->FailureReason() : String(u"<nil>"))).c_str());
      break;
    }
  }
}

void BM_CoreLU150(benchmark::State& state) {
  const TRealMatrix A = RandomSquare(150);
  TRealMatrix P, L, U;
  for (auto _ : state) {
    A.LU(P, L, U);
    benchmark::DoNotOptimize(U.Data());
  }
}
void BM_LanguageLU150(benchmark::State& state) { Evaluate(state, u"LU(A150)"); }

void BM_CoreInverse250(benchmark::State& state) {
  const TRealMatrix A = RandomSquare(250);
  for (auto _ : state) benchmark::DoNotOptimize(A.Inverse().Data());
}
void BM_LanguageInverse250(benchmark::State& state) { Evaluate(state, u"inv(A250)"); }

void BM_CoreDeterminantIdentity1000(benchmark::State& state) {
  const TRealMatrix I = IdentityMatrix(1000);
  for (auto _ : state) benchmark::DoNotOptimize(I.Determinant());
}
void BM_LanguageDeterminantIdentity1000(benchmark::State& state) { Evaluate(state, u"det(I1000)"); }

BENCHMARK(BM_CoreLU150)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LanguageLU150)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CoreInverse250)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LanguageInverse250)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CoreDeterminantIdentity1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LanguageDeterminantIdentity1000)->Unit(benchmark::kMillisecond);

}  // namespace
