// The bodies of the built-in functions that the sorting and joining loops of EvalLoop spend their time in, alone:
// sort of a list of 1001 reals in a variable, ToList of a short text, sort of its characters, = of two such lists,
// and join of 20,000 texts in a variable. The calls on variables go through a kernel (one function node around the
// body; the assignment's value unread, as in a loop); the others call the values' own operations. Figures per element where a list is walked.
#include <benchmark/benchmark.h>

#include "QBArray.h"
#include "QBFailures.h"
#include "QBKernel.h"
#include "QBObjStore.h"
#include "QBString.h"
#include "QBStringValues.h"

namespace {

// A kernel with the loops' lists stored: L (1001 reals in a scattered order) and W (the texts of 1 … 20000).
TQBKernel& Kernel() {
  static TQBKernel* kernel = [] {
    auto* k = new TQBKernel;
    k->Evaluate(u"L ≔ compute(mod(k⋅7919, 10007)/7.0, k, 1, 1001); W ≔ compute(string(k), k, 1, 20000); 0");
    return k;
  }();
  return *kernel;
}

void Evaluate(benchmark::State& state, const char16_t* AText, int64_t AElements) {
  TQBKernel& kernel = Kernel();
  for (auto _ : state) {
    const TQuorbexObject* result = kernel.Evaluate(AText);
    if (!result || IsFailure(result)) {
      const auto* f = QBOCast<TQuorbexFailure>(result);
      state.SkipWithError(("failed: " + Utf16ToUtf8(f ? f->FailureReason() : String(u"<nil>"))).c_str());
      break;
    }
  }
  state.counters["ns_per_element"] = benchmark::Counter(static_cast<double>(state.iterations() * AElements),
                                                        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_SortOfVariable(benchmark::State& state) { Evaluate(state, u"M ≔ sort(L); 0", 1001); }
BENCHMARK(BM_SortOfVariable);

// The copy a list's reading makes where it is not lent: what sort(L) made and sorted before it read L in place.
void BM_CopyOfVariable(benchmark::State& state) { Evaluate(state, u"M ≔ L; 0", 1001); }
BENCHMARK(BM_CopyOfVariable);

void BM_JoinOfVariable(benchmark::State& state) { Evaluate(state, u"t ≔ join(W, \",\"); 0", 20000); }
BENCHMARK(BM_JoinOfVariable);

const TQuorbexString Digits(String(u"15838"));
const TQuorbexString Reversed(String(u"83851"));

void BM_TextToList(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(Digits.ToList());
}
BENCHMARK(BM_TextToList);

void BM_TextToListSorted(benchmark::State& state) {
  for (auto _ : state) {
    std::unique_ptr<TQuorbexArray> list = Digits.ToList();
    list->Sort();
    benchmark::DoNotOptimize(list);
  }
}
BENCHMARK(BM_TextToListSorted);

void BM_ShortListsEqual(benchmark::State& state) {
  std::unique_ptr<TQuorbexArray> a = Digits.ToList(), b = Reversed.ToList();
  a->Sort();
  b->Sort();
  for (auto _ : state) benchmark::DoNotOptimize(a->Equals(b.get()));
}
BENCHMARK(BM_ShortListsEqual);

}  // namespace
