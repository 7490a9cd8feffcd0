// Timings of the prime sieve, the prime tests and the factorisation.
#include <benchmark/benchmark.h>

#include "QBNumberTheory.h"

namespace {

// A fresh sieve each time; the request is 80 % of the limit, since the sieve is built 25 % beyond it.
void BM_PrimeSieve(benchmark::State& state) {
  const auto limit = static_cast<int32_t>(state.range(0));
  for (auto _ : state) {
    FreePrimeSieve();
    benchmark::DoNotOptimize(EnsurePrimeSieve(limit / 5 * 4));
  }
  state.counters["primes"] = PrimePi(limit);
  FreePrimeSieve();
}
BENCHMARK(BM_PrimeSieve)->Arg(1000000)->Arg(10000000)->Arg(100000000)->Arg(1000000000)->Unit(benchmark::kMillisecond);

// The 50,847,534th prime from nothing: the whole sieve up to 10^9 and its list.
void BM_NthPrimeFull(benchmark::State& state) {
  for (auto _ : state) {
    FreePrimeSieve();
    const int32_t p = NthPrime(50847534);
    if (p != 999999937) state.SkipWithError("wrong prime");
  }
  FreePrimeSieve();
}
BENCHMARK(BM_NthPrimeFull)->Unit(benchmark::kMillisecond);

// Trial division with a warm sieve.
void BM_PrimeFactors(benchmark::State& state) {
  const int64_t n = state.range(0);
  EnsurePrimeSieve(1000000000);
  for (auto _ : state) benchmark::DoNotOptimize(PrimeFactors(false, n));
}
BENCHMARK(BM_PrimeFactors)
    ->Arg(360)                 // small and smooth
    ->Arg(1000000007)          // a prime within the sieve
    ->Arg(999999000001)        // a prime near 10^12
    ->Arg(999999866000004473)  // 999999929 · 999999937, the two largest primes of the sieve
    ->Arg(999999999999999989)  // the largest prime below 10^18: every listed prime is tried
    ->Unit(benchmark::kMicrosecond);

// The largest prime below 10^18 and the product of the two largest primes below 10^9, from the start-up sieve.
void BM_IsPrimeLarge(benchmark::State& state) {
  FreePrimeSieve();
  EnsurePrimeSieve(100);
  for (auto _ : state) {
    benchmark::DoNotOptimize(IsPrime(999999999999999989));
    benchmark::DoNotOptimize(IsPrime(999999866000004473));
  }
}
BENCHMARK(BM_IsPrimeLarge)->Unit(benchmark::kMicrosecond);

// NextPrime and PrevPrime near 10^18 test one candidate after the other.
void BM_NextPrevPrimeLarge(benchmark::State& state) {
  for (auto _ : state) {
    benchmark::DoNotOptimize(NextPrime(999999999999999000));
    benchmark::DoNotOptimize(PrevPrime(1000000000000000000));
  }
}
BENCHMARK(BM_NextPrevPrimeLarge)->Unit(benchmark::kMicrosecond);

void BM_MoebiusMertens(benchmark::State& state) {
  for (auto _ : state) {
    FreeMoebiusCache();
    FreeMertensCache();
    benchmark::DoNotOptimize(Mertens(state.range(0)));
  }
}
BENCHMARK(BM_MoebiusMertens)->Arg(1000000)->Unit(benchmark::kMillisecond);

}  // namespace
