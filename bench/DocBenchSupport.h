// What the documentation benchmarks share: the generated topics' vocabulary, the documentation folder they are
// written to (made once per run, removed at exit), and the timing of the work against its baseline.
#pragma once

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

#include "QBDoc.h"

namespace DocBench {

constexpr int TopicCount = 1000;

inline const char* const Words[] = {"matrix", "vector", "sine",   "cosine", "integral", "sum",    "prime",  "root",
                                    "value",  "list",   "pixmap", "sound",  "function", "number", "series", "limit"};

// The next word of a generated text; ASeed is the generator's state, which the caller may read afterwards.
inline const char* NextWord(uint32_t& ASeed) {
  ASeed = ASeed * 1103515245 + 12345;
  return Words[(ASeed >> 16) % 16];
}

// A new folder named after APattern (ending in "XXXXXX"), made the documentation folder and filled by AFill; the
// folder of the documentation is removed when the run ends.
inline std::string MakeDocFolder(std::string APattern, const std::function<void(const std::string&)>& AFill) {
  const std::string dir = mkdtemp(APattern.data());
  TQBDoc::SetDocFolder(Utf8ToUtf16(dir));
  AFill(dir);
  std::atexit([] { std::filesystem::remove_all(Utf16ToUtf8(TQBDoc::DocFolder())); });
  return dir;
}

// The best of ARounds runs of AWork, in milliseconds.
inline double BestMs(const std::function<void()>& AWork, int ARounds) {
  double best = 0;
  for (int r = 0; r < ARounds; ++r) {
    const auto start = std::chrono::steady_clock::now();
    AWork();
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    if (r == 0 || ms < best) best = ms;
  }
  return best;
}

// The best of the benchmark's iterations, each timing itself once (ATimedRound answers its milliseconds, so that
// what it does around the work stays out of the time).
inline double BestOfIterations(benchmark::State& AState, const std::function<double()>& ATimedRound) {
  double best = 0;
  for (auto _ : AState) {
    const double ms = ATimedRound();
    if (best == 0 || ms < best) best = ms;
  }
  return best;
}

// The counters "<AName> ms", "baseline ms" and their "ratio".
inline void ReportAgainstBaseline(benchmark::State& AState, const std::string& AName, double AMs, double ABaselineMs) {
  AState.counters[AName + " ms"] = AMs;
  AState.counters["baseline ms"] = ABaselineMs;
  AState.counters["ratio"] = AMs / ABaselineMs;
}

}  // namespace DocBench
