// Long built-ins on the worker: every call below runs for seconds, and an abort request ends it within 50 ms
// with the abort failure; its partial result is freed (the sanitizer build checks for leaks) and the variables
// are those it started with.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>

#include "QBTestSupport.h"
#include "WorkerKernel.h"

using namespace std::chrono_literals;

namespace {

struct TLongCall {
  const char* Family;
  const char* Setup;  // evaluated first, without an abort; may refer to the folder as %D
  const char* Call;   // its result would be stored in r, which must not exist after the abort
  const char* Probe;  // a digest of the setup's variables, the same before and after the aborted call
};

void PrintTo(const TLongCall& C, std::ostream* os) { *os << C.Family << ": " << C.Call; }

const TLongCall LongCalls[] = {
    {"sorting reals", "v ≔ RandomVector(4000000)", "sort(v)", "v[1] + v[−1]"},
    {"sorting a list", "v ≔ ToList(RandomVector(1000000))", "sort(v)", "v[1] + v[−1]"},
    {"grouping", "v ≔ ToList(RandomIntVector(2000000, 0, 1000))", "frequencies(v)", "v[1] + v[−1]"},
    {"removing duplicates", "v ≔ ToList(RandomIntVector(2000000, 0, 1000))", "unique(v)", "v[1] + v[−1]"},
    {"building a sequence vector", "", "SequenceVector(30000000)", ""},
    {"building a random vector", "", "RandomVector(30000000)", ""},
    {"building a list", "", "SequenceList(20000000)", ""},
    {"building a matrix", "", "RandomMatrix(5000, 5000)", ""},
    {"converting to a list", "v ≔ SequenceVector(5000000)", "ToList(v)", "v[1] + v[−1]"},
    {"converting to a set", "v ≔ SequenceVector(3000000)", "ToSet(v)", "v[1] + v[−1]"},
    {"flattening", "v ≔ ToList(SequenceVector(3000000))", "flatten('(v, v))", "v[1] + v[−1]"},
    {"set union", "A ≔ ToSet(SequenceVector(1000000)); B ≔ ToSet(SequenceVector(500000, 1500000))", "union(A, B)",
     "card(A) + card(B)"},
    {"set intersection", "A ≔ ToSet(SequenceVector(1000000)); B ≔ ToSet(SequenceVector(500000, 1500000))",
     "intersection(A, B)", "card(A) + card(B)"},
    {"real matrix product", "A ≔ RandomMatrix(900, 900)", "A ⋅ A", "A[1, 1]"},
    {"complex matrix product", "A ≔ RandomMatrix(600, 600) + RandomMatrix(600, 600)⋅i", "A ⋅ A", "A[1, 1]"},
    {"determinant", "A ≔ RandomMatrix(1500, 1500)", "det(A)", "A[1, 1]"},
    {"inverse", "A ≔ RandomMatrix(1200, 1200)", "inv(A)", "A[1, 1]"},
    {"pixmap filter", "p ≔ CreatePixmap(3000, 3000)", "GaussianBlur(p)", "size(p)"},
    {"pixmap transform", "p ≔ CreatePixmap(3000, 3000)", "rotate(p, 0.5)", "size(p)"},
    {"sound generator", "", "SineTone(400, 0.5, 3000)", ""},
    {"noise generator", "", "WhiteNoise(0.5, 3000)", ""},
    {"sound effect", "s ≔ SineTone(400, 0.5, 600)", "echo(s)", "SoundMax(s)"},
    {"case of a long text", "t ≔ join(SequenceList(5000000))", "UpperCase(t)", "length(t)"},
    {"splitting a long text", "t ≔ join(SequenceList(5000000))", "split(t, \",\")", "length(t)"},
    {"replacing in a long text", "t ≔ join(SequenceList(5000000))", "StringReplace(t, \"1\", \"xy\")", "length(t)"},
    {"saving a large value", "v ≔ SequenceVector(5000000)", "SaveToFile(v, \"%D/v.txt\")", "FileExists(\"%D/v.txt\")"},
};

// The call's texts with %D replaced by the test's own folder.
std::string InFolder(std::string AText, const std::string& AFolder) {
  for (size_t p; (p = AText.find("%D")) != std::string::npos;) AText.replace(p, 2, AFolder);
  return AText;
}

class AbortLatency : public ::testing::TestWithParam<TLongCall> {};

// Scheduling on a loaded machine only ever adds delay: the best of three tries shows what the function does.
TEST_P(AbortLatency, EndsSoonAfterTheRequest) {
  const TLongCall& p = GetParam();
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("qb-abort-" + std::to_string(getpid()));
  std::filesystem::create_directories(folder);
  const std::string setup = InFolder(p.Setup, folder.string()), call = InFolder(p.Call, folder.string()),
                    probe = InFolder(p.Probe, folder.string());
  TWorkerKernel w;
  auto text = [&](const TQuorbexObject* AValue) {
    const auto* f = QBOCast<TQuorbexFailure>(AValue);
    return f ? "failure: " + Utf16ToUtf8(f->FailureReason()) : AValue ? Utf16ToUtf8(AValue->ToString()) : "<nil>";
  };
  if (!setup.empty()) ASSERT_EQ(text(w.K.Evaluate(Utf8ToUtf16(setup))).rfind("failure", 0), std::string::npos);
  const std::string before = probe.empty() ? "" : text(w.K.Evaluate(Utf8ToUtf16(probe)));
  auto best = std::chrono::milliseconds::max();
  for (int attempt = 0; attempt < 3 && best > 50ms; ++attempt) {
    const size_t delivered = w.Deliveries.size();
    w.K.EvaluateAsync(Utf8ToUtf16("r ≔ " + call));
    ASSERT_TRUE(w.PumpUntil([&] { return w.K.AsyncRunning(); }, 10s));
    std::this_thread::sleep_for(20ms);
    ASSERT_EQ(w.Deliveries.size(), delivered) << "the call ended before the abort";
    const auto aborted = std::chrono::steady_clock::now();
    w.K.AbortCurrent();
    ASSERT_TRUE(w.PumpUntil([&] { return w.Deliveries.size() > delivered; }, 60s));
    EXPECT_EQ(w.Result(delivered), "failure: Evaluation aborted on request.");
    best = std::min(best, std::chrono::duration_cast<std::chrono::milliseconds>(w.Deliveries.back().first - aborted));
  }
  if (!QBSanitized) {
    EXPECT_LE(best.count(), 50);
  }
  EXPECT_EQ(text(w.K.Evaluate(u"r")), "failure: Unknown identifier \"r\".");
  if (!probe.empty()) EXPECT_EQ(text(w.K.Evaluate(Utf8ToUtf16(probe))), before);
  std::filesystem::remove_all(folder);
}

INSTANTIATE_TEST_SUITE_P(LongCalls, AbortLatency, ::testing::ValuesIn(LongCalls));

}  // namespace
