// Long built-ins on the worker: every call below runs for seconds, and an abort request ends it within 50 ms
// with the abort failure; its partial result is freed (the sanitizer build checks for leaks) and the variables
// are those it started with.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <string>
#include <string_view>
#include <thread>

#include "ProcessTime.h"
#include "QBTestSupport.h"
#include "WorkerKernel.h"

using namespace std::chrono_literals;

namespace {

struct TLongCall {
  const char* Family;
  const char* Setup;  // the large arguments, made without an abort
  const char* Call;   // its result would be stored in r, which must not exist after the abort; %D is a folder
  const char* Probe;  // a digest of the variables it reads, the same before and after the aborted call
};

void PrintTo(const TLongCall& C, std::ostream* os) { *os << C.Family << ": " << C.Call; }

const char* const Reals = "v ≔ RandomVector(4000000)";
const char* const Text = "t ≔ join(SequenceList(5000000))";
const char* const Sets = "A ≔ ToSet(SequenceVector(1000000)); B ≔ ToSet(SequenceVector(500000, 1500000))";

const TLongCall LongCalls[] = {
    {"sorting reals", Reals, "sort(v)", "v[1] + v[−1]"},
    {"sorting a list", "L ≔ ToList(RandomVector(1000000))", "sort(L)", "L[1] + L[−1]"},
    {"grouping", "K ≔ ToList(RandomIntVector(2000000, 0, 1000))", "frequencies(K)", "K[1] + K[−1]"},
    {"sorting records by a member", "R ≔ compute(struct(\"a\": mod(k⋅7919, 100003)), k, 1, 1000000)",
     "SortBy(R, p ↦ p.a)", "R[1].a + R[−1].a"},
    {"removing duplicates", "K ≔ ToList(RandomIntVector(2000000, 0, 1000))", "unique(K)", "K[1] + K[−1]"},
    {"building a sequence vector", "", "SequenceVector(30000000)", ""},
    {"building a random vector", "", "RandomVector(30000000)", ""},
    {"random vectors drawn in a compiled loop", "", "for(k, 1, 100000, (z ≔ RandomVector(300000); s ≔ mean(z)))", ""},
    {"building a list", "", "SequenceList(20000000)", ""},
    {"a list of one truth", "", "compute(true, k, 1, 30000000)", ""},
    {"building a matrix", "", "RandomMatrix(5000, 5000)", ""},
    {"converting to a list", Reals, "ToList(v)", "v[1] + v[−1]"},
    {"converting to a set", Reals, "ToSet(v)", "v[1] + v[−1]"},
    {"flattening", "L ≔ ToList(RandomVector(1000000))", "flatten('(L, L, L))", "L[1] + L[−1]"},
    {"set union", Sets, "union(A, B)", "card(A) + card(B)"},
    {"set intersection", Sets, "intersection(A, B)", "card(A) + card(B)"},
    {"real matrix product", "M ≔ RandomMatrix(900, 900)", "M ⋅ M", "M[1, 1]"},
    {"complex matrix product", "C ≔ RandomMatrix(600, 600) + RandomMatrix(600, 600)⋅i", "C ⋅ C", "C[1, 1]"},
    {"determinant", "M ≔ RandomMatrix(1500, 1500)", "det(M)", "M[1, 1]"},
    {"inverse", "M ≔ RandomMatrix(1200, 1200)", "inv(M)", "M[1, 1]"},
    {"pixmap filter", "p ≔ CreatePixmap(3000, 3000)", "GaussianBlur(p)", "size(p)"},
    {"pixmap transform", "p ≔ CreatePixmap(3000, 3000)", "rotate(p, 0.5)", "size(p)"},
    {"sound generator", "", "SineTone(400, 0.5, 3000)", ""},
    {"noise generator", "", "WhiteNoise(0.5, 3000)", ""},
    {"sound effect", "s ≔ SineTone(400, 0.5, 600)", "echo(s)", "SoundMax(s)"},
    {"case of a long text", Text, "UpperCase(t)", "length(t)"},
    {"splitting a long text", Text, "split(t, \",\")", "length(t)"},
    {"replacing in a long text", Text, "StringReplace(t, \"1\", \"xy\")", "length(t)"},
    {"characters of a long text sorted in a compiled loop", "t ≔ join(SequenceList(400000))",
     "for(k, 1, 50, if(sort(ToList(t)) = ToList(t), 0, 1))", "length(t)"},
    {"saving a large value", Reals, "SaveToFile(v, \"%D/v.txt\")", "FileExists(\"%D/v.txt\")"},
};

// The texts with %D replaced by the test's own folder.
std::string InFolder(std::string AText, const std::filesystem::path& AFolder) {
  for (size_t p; (p = AText.find("%D")) != std::string::npos;) AText.replace(p, 2, AFolder.string());
  return AText;
}

std::string TextOf(const TQuorbexObject* AValue) {
  const auto* f = QBOCast<TQuorbexFailure>(AValue);
  return f ? "failure: " + Utf16ToUtf8(f->FailureReason()) : AValue ? Utf16ToUtf8(AValue->ToString()) : "<nil>";
}

class AbortLatency : public ::testing::TestWithParam<TLongCall> {};

// Scheduling on a loaded machine only ever adds delay: the best of three tries shows what the function does, and
// where the machine is so busy that even those are late, the processor time spent after the request must be small.
void ExpectAbortSoon(const TLongCall& ACall) {
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("qb-abort-" + std::to_string(getpid()));
  std::filesystem::create_directories(folder);
  const std::string call = InFolder(ACall.Call, folder), probe = InFolder(ACall.Probe, folder);
  TWorkerKernel w;
  if (*ACall.Setup) {
    // Checked without its text: writing out millions of numbers would take longer than the call.
    const TQuorbexObject* made = w.K.Evaluate(Utf8ToUtf16(ACall.Setup));
    ASSERT_EQ(QBOCast<TQuorbexFailure>(made), nullptr) << TextOf(made);
  }
  const std::string before = probe.empty() ? "" : TextOf(w.K.Evaluate(Utf8ToUtf16(probe)));
  auto best = std::chrono::milliseconds::max(), bestWork = std::chrono::milliseconds::max();
  for (int attempt = 0; attempt < 3 && best > 50ms; ++attempt) {
    const size_t delivered = w.Deliveries.size();
    w.K.EvaluateAsync(Utf8ToUtf16("r ≔ " + call));
    ASSERT_TRUE(w.PumpUntil([&] { return w.K.AsyncRunning(); }, 10s));
    std::this_thread::sleep_for(20ms);
    ASSERT_EQ(w.Deliveries.size(), delivered) << "the call ended before the abort";
    const auto aborted = std::chrono::steady_clock::now();
    timespec abortedWork;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &abortedWork);
    w.K.AbortCurrent();
    ASSERT_TRUE(w.PumpUntil([&] { return w.Deliveries.size() > delivered; }, 60s));
    bestWork = std::min(bestWork, ProcessTimeSince(abortedWork));
    EXPECT_EQ(w.Result(delivered), "failure: Evaluation aborted on request.");
    best = std::min(best, std::chrono::duration_cast<std::chrono::milliseconds>(w.Deliveries.back().first - aborted));
  }
  if (!QBSanitized) {
    EXPECT_TRUE(best <= 50ms || bestWork <= 50ms) << "wall " << best.count() << " ms, processor " << bestWork.count()
                                                  << " ms after the request";
  }
  EXPECT_EQ(TextOf(w.K.Evaluate(u"r")), "failure: Unknown identifier \"r\".");
  if (!probe.empty()) {
    EXPECT_EQ(TextOf(w.K.Evaluate(Utf8ToUtf16(probe))), before);
  }
  std::filesystem::remove_all(folder);
}

TEST_P(AbortLatency, EndsSoonAfterTheRequest) { ExpectAbortSoon(GetParam()); }

// A process that has built and dropped millions of small values before: a long text's call still ends soon.
TEST(AbortLatencyAfterLargeValues, EndsSoonAfterTheRequest) {
  auto named = [](std::string_view AFamily) {
    return *std::find_if(std::begin(LongCalls), std::end(LongCalls),
                         [&](const TLongCall& C) { return C.Family == AFamily; });
  };
  ExpectAbortSoon(named("grouping"));
  ExpectAbortSoon(named("case of a long text"));
}

INSTANTIATE_TEST_SUITE_P(LongCalls, AbortLatency, ::testing::ValuesIn(LongCalls));

}  // namespace
