// The set values' own operations on the sets of the union-and-intersection row (1000 even and 1000 multiples of
// three): union, intersection, a copy, and membership of an integer, without the evaluator around them.
#include <benchmark/benchmark.h>

#include "QBAllocator.h"
#include "QBNumberValues.h"
#include "QBSetValues.h"

namespace {

// The allocator tuned as the program tunes it.
std::unique_ptr<TQuorbexSet> Multiples(int64_t AFactor) {
  TuneAllocatorForLargeValues();
  auto s = std::make_unique<TQuorbexSet>();
  for (int64_t k = 1; k <= 1000; ++k) s->AddElement(std::make_unique<TQuorbexInteger>(AFactor * k));
  return s;
}

void BM_SetUnion(benchmark::State& state) {
  const auto a = Multiples(2), b = Multiples(3);
  for (auto _ : state) benchmark::DoNotOptimize(a->Union(*b)->Cardinality());
}
BENCHMARK(BM_SetUnion);

void BM_SetIntersection(benchmark::State& state) {
  const auto a = Multiples(2), b = Multiples(3);
  for (auto _ : state) benchmark::DoNotOptimize(a->Intersection(*b)->Cardinality());
}
BENCHMARK(BM_SetIntersection);

void BM_SetCopy(benchmark::State& state) {
  const auto a = Multiples(2);
  for (auto _ : state) benchmark::DoNotOptimize(a->Clone());
}
BENCHMARK(BM_SetCopy);

void BM_SetElementOfInteger(benchmark::State& state) {
  const auto s = Multiples(7);
  int64_t n = 0, found = 0;
  for (auto _ : state) {
    const TQuorbexInteger x(++n % 10007);
    found += TQuorbexSet::ElementOf(x, *s);
  }
  benchmark::DoNotOptimize(found);
}
BENCHMARK(BM_SetElementOfInteger);

}  // namespace
