// s ≔ s + t extends the stored string in place: every program gives what the same program gives with s read
// through identity(), which takes the general path, and another variable holding the old text keeps it.
#include <gtest/gtest.h>

#include "KernelSession.h"

namespace {

// LEFT stands where the appended-to operand goes.
struct TAppendCase {
  const char* Setup;
  const char* Program;
  std::vector<const char*> Results;
};

void PrintTo(const TAppendCase& C, std::ostream* os) { *os << C.Setup << "; " << C.Program; }

std::string WithLeft(std::string AText, const std::string& ALeft) {
  for (size_t at; (at = AText.find("LEFT")) != std::string::npos;) AText.replace(at, 4, ALeft);
  return AText;
}

const TAppendCase AppendCases[] = {
    {"s ≔ \"ab\"; u ≔ s", "for(n, 1, 200, (s ≔ LEFT + \"x\"))", {"length(s)", "u", "First(s, 5)"}},
    // Other values as their one-line text; the string itself; an operand that reads the string first.
    {"s ≔ \"a\"", "for(n, 1, 30, (s ≔ LEFT + n / 4))", {"s"}},
    {"s ≔ \"a\"", "for(n, 1, 5, (s ≔ LEFT + s))", {"s"}},
    {"s ≔ \"q\"", "for(n, 1, 20, (s ≔ LEFT + length(s)))", {"s"}},
    // An operand that assigns the string: read before it, as a copy.
    {"s ≔ \"q\"", "for(n, 1, 5, (s ≔ LEFT + (s ≔ \"z\")))", {"s"}},
    // A failing operand leaves the string as it was; a value that is read afterwards.
    {"s ≔ \"keep\"", "s ≔ LEFT + (1/0)", {"s"}},
    {"s ≔ \"keep\"", "t ≔ (s ≔ LEFT + \"!\")", {"s", "t"}},
    {"s ≔ \"keep\"", "s ≔ LEFT + \"!\"; s", {"s"}},
    // Not a string: the general rows.
    {"s ≔ 5", "for(n, 1, 5, (s ≔ LEFT + n))", {"s"}},
    {"s ≔ \"x\"; f ≔ k ↦ (s ≔ s + \"f\")", "for(n, 1, 3, (s ≔ LEFT + \"y\"; f(n)))", {"s"}},
};

class StringAppend : public ::testing::TestWithParam<TAppendCase> {};

TEST_P(StringAppend, GivesWhatTheGeneralPathGives) {
  const TAppendCase& c = GetParam();
  auto run = [&](const std::string& ALeft) {
    TKernelSession session;
    std::vector<std::string> texts{session.Eval(c.Setup), session.Eval(WithLeft(c.Program, ALeft))};
    for (const char* r : c.Results) texts.push_back(session.Eval(r));
    return texts;
  };
  EXPECT_EQ(run("s"), run("identity(s)"));
}

INSTANTIATE_TEST_SUITE_P(Cases, StringAppend, ::testing::ValuesIn(AppendCases));

TEST(StringAppend, AnotherVariableKeepsTheOldText) {
  TKernelSession session;
  session.Eval("s ≔ \"ab\"; u ≔ s");
  session.Eval("for(n, 1, 1000, (s ≔ s + \"c\"))");
  EXPECT_EQ(session.Eval("u"), "ab");
  EXPECT_EQ(session.Eval("length(s)"), "1002");
}

}  // namespace
