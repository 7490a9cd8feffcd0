// Timings of the matrix kernels, real and complex: LU, inverse, product, the determinant of a large
// identity and of a large random matrix.
#include <benchmark/benchmark.h>

#include <type_traits>

#include "QBComplexMatrix.h"
#include "QBRandom.h"
#include "QBRealMatrix.h"

namespace {

// Reseeds before drawing, so each call with the same size starts from the same generator state and
// the benchmarks do not depend on the order they run in.
TRealMatrix RandomSquare(int32_t n) {
  SetRandomSeed(12345);
  return RandomMatrix(TMatrixSize(n));
}

// Each part is a draw mapped by 2r - 1, so 0.25 becomes -0.5 and values of both signs occur.
TComplexMatrix RandomComplexSquare(int32_t n) {
  SetRandomSeed(12345);
  return TComplexMatrix(TMatrixSize(n), [](int32_t, int32_t) { return TQBC(2 * RandomReal() - 1, 2 * RandomReal() - 1); });
}

template <typename TMatrix>
TMatrix Random(int32_t n) {
  // The branch not taken is discarded at compile time, so each instantiation only has to return
  // its own matrix type; a type other than TRealMatrix gets the complex one.
  if constexpr (std::is_same_v<TMatrix, TRealMatrix>)
    return RandomSquare(n);
  else
    return RandomComplexSquare(n);
}

template <typename TMatrix>
TMatrix Identity(int32_t n) {
  if constexpr (std::is_same_v<TMatrix, TRealMatrix>)
    return IdentityMatrix(n);
  else
    return ComplexIdentityMatrix(n);
}

template <typename TMatrix>
void BM_LU150(benchmark::State& state) {
  const TMatrix A = Random<TMatrix>(150);
  // Declared outside the loop, so constructing and destroying the outputs is not timed; each
  // iteration writes into the same two objects.
  TMatrix LU;
  TIndexArray P;
  for (auto _ : state) {
    LUDecompose(A, LU, P);
    benchmark::DoNotOptimize(LU.Data());
  }
}
BENCHMARK(BM_LU150<TRealMatrix>)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LU150<TComplexMatrix>)->Unit(benchmark::kMillisecond);

template <typename TMatrix>
void BM_Inverse250(benchmark::State& state) {
  const TMatrix A = Random<TMatrix>(250);
  // The temporary inverse lives until the end of the full expression, so the pointer is still
  // valid when DoNotOptimize takes it. Freeing the inverse is part of the measured time.
  for (auto _ : state) benchmark::DoNotOptimize(A.Inverse().Data());
}
BENCHMARK(BM_Inverse250<TRealMatrix>)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Inverse250<TComplexMatrix>)->Unit(benchmark::kMillisecond);

template <typename TMatrix>
void BM_Product250(benchmark::State& state) {
  // Both calls reseed with the same number, so A and B are filled from the same draws, yet they
  // are two separate objects.
  const TMatrix A = Random<TMatrix>(250), B = Random<TMatrix>(250);
  for (auto _ : state) benchmark::DoNotOptimize((A * B).Data());
}
BENCHMARK(BM_Product250<TRealMatrix>)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Product250<TComplexMatrix>)->Unit(benchmark::kMillisecond);

template <typename TMatrix>
void BM_DeterminantIdentity1000(benchmark::State& state) {
  const TMatrix I = Identity<TMatrix>(1000);
  for (auto _ : state) benchmark::DoNotOptimize(I.Determinant());
}
BENCHMARK(BM_DeterminantIdentity1000<TRealMatrix>)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DeterminantIdentity1000<TComplexMatrix>)->Unit(benchmark::kMillisecond);

template <typename TMatrix>
void BM_DeterminantRandom1000(benchmark::State& state) {
  const TMatrix A = Random<TMatrix>(1000);
  for (auto _ : state) benchmark::DoNotOptimize(A.Determinant());
}
BENCHMARK(BM_DeterminantRandom1000<TRealMatrix>)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DeterminantRandom1000<TComplexMatrix>)->Unit(benchmark::kMillisecond);

}  // namespace
