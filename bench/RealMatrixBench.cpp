// Timings of the real matrix kernels: LU, inverse, product and the determinant of a large identity.
#include <benchmark/benchmark.h>

#include "QBRandom.h"
#include "QBRealMatrix.h"

namespace {

TRealMatrix RandomSquare(int32_t n) {
  SetRandomSeed(12345);
  return RandomMatrix(TMatrixSize(n));
}

void BM_LU150(benchmark::State& state) {
  const TRealMatrix A = RandomSquare(150);
  TRealMatrix LU;
  TIndexArray P;
  for (auto _ : state) {
    LUDecompose(A, LU, P);
    benchmark::DoNotOptimize(LU.Data());
  }
}
BENCHMARK(BM_LU150)->Unit(benchmark::kMillisecond);

void BM_Inverse250(benchmark::State& state) {
  const TRealMatrix A = RandomSquare(250);
  for (auto _ : state) benchmark::DoNotOptimize(A.Inverse().Data());
}
BENCHMARK(BM_Inverse250)->Unit(benchmark::kMillisecond);

void BM_Product250(benchmark::State& state) {
  const TRealMatrix A = RandomSquare(250), B = RandomMatrix(TMatrixSize(250));
  for (auto _ : state) benchmark::DoNotOptimize((A * B).Data());
}
BENCHMARK(BM_Product250)->Unit(benchmark::kMillisecond);

void BM_DeterminantIdentity1000(benchmark::State& state) {
  const TRealMatrix I = IdentityMatrix(1000);
  for (auto _ : state) benchmark::DoNotOptimize(I.Determinant());
}
BENCHMARK(BM_DeterminantIdentity1000)->Unit(benchmark::kMillisecond);

}  // namespace
