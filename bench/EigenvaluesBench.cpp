// eigenvalues of a random symmetric and a random general 100 × 100 matrix, each reported as a ratio to a
// plain cyclic Jacobi loop (written here, on the symmetric matrix) timed in the same run.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <vector>

#include "QBComplexVector.h"
#include "QBRandom.h"
#include "QBRealMatrix.h"

namespace {

constexpr int32_t N = 100;
double gReferenceSeconds = 0;  // per Jacobi run, set by the first benchmark

TRealMatrix RandomSymmetric() {
  SetRandomSeed(4711);
  const TRealMatrix A = RandomMatrix(TMatrixSize(N));
  return (A + A.Transpose()) / 2;
}

TRealMatrix RandomGeneral() {
  SetRandomSeed(4712);
  return RandomMatrix(TMatrixSize(N));
}

// Cyclic Jacobi sweeps on a plain array until the off-diagonal part is below roundoff.
std::vector<long double> JacobiEigenvalues(const TRealMatrix& M) {
  std::vector<long double> a(static_cast<std::size_t>(N * N));
  for (int32_t i = 0; i < N; ++i)
    for (int32_t j = 0; j < N; ++j) a[i * N + j] = M(i, j);
  for (int sweep = 0; sweep < 50; ++sweep) {
    long double off = 0, diag = 0;
    for (int32_t i = 0; i < N; ++i)
      for (int32_t j = 0; j < N; ++j) (i == j ? diag : off) += a[i * N + j] * a[i * N + j];
    if (off <= 1e-40L * diag) break;
    for (int32_t p = 0; p < N - 1; ++p)
      for (int32_t q = p + 1; q < N; ++q) {
        const long double apq = a[p * N + q];
        if (apq == 0) continue;
        const long double theta = (a[q * N + q] - a[p * N + p]) / (2 * apq);
        const long double t = std::copysign(1.0L, theta) / (std::fabs(theta) + std::sqrt(theta * theta + 1));
        const long double c = 1 / std::sqrt(t * t + 1), s = t * c;
        for (int32_t k = 0; k < N; ++k) {  // columns p and q
          const long double akp = a[k * N + p], akq = a[k * N + q];
          a[k * N + p] = c * akp - s * akq;
          a[k * N + q] = s * akp + c * akq;
        }
        for (int32_t k = 0; k < N; ++k) {  // rows p and q
          const long double apk = a[p * N + k], aqk = a[q * N + k];
          a[p * N + k] = c * apk - s * aqk;
          a[q * N + k] = s * apk + c * aqk;
        }
      }
  }
  std::vector<long double> d(static_cast<std::size_t>(N));
  for (int32_t i = 0; i < N; ++i) d[i] = a[i * N + i];
  return d;
}

void BM_ReferenceJacobiSymmetric(benchmark::State& state) {
  const TRealMatrix A = RandomSymmetric();
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) benchmark::DoNotOptimize(JacobiEigenvalues(A).data());
  gReferenceSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() /
                      static_cast<double>(state.iterations());
}
BENCHMARK(BM_ReferenceJacobiSymmetric)->Unit(benchmark::kMillisecond);

void TimeEigenvalues(benchmark::State& state, const TRealMatrix& A) {
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) benchmark::DoNotOptimize(A.eigenvalues().Dimension());
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() /
                         static_cast<double>(state.iterations());
  if (gReferenceSeconds > 0) state.counters["vs Jacobi"] = seconds / gReferenceSeconds;
}

void BM_EigenvaluesSymmetric(benchmark::State& state) { TimeEigenvalues(state, RandomSymmetric()); }
BENCHMARK(BM_EigenvaluesSymmetric)->Unit(benchmark::kMillisecond);

void BM_EigenvaluesGeneral(benchmark::State& state) { TimeEigenvalues(state, RandomGeneral()); }
BENCHMARK(BM_EigenvaluesGeneral)->Unit(benchmark::kMillisecond);

}  // namespace
