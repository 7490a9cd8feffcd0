// F[k](x) calls the function kept in a list's element without copying it: every program gives what the same
// program gives with the element read through identity(), which takes the general path (a copy).
#include <gtest/gtest.h>

#include "KernelSession.h"

namespace {

// CALLEE(i) stands where the called element goes.
struct TListCallCase {
  const char* Setup;
  const char* Program;
  std::vector<const char*> Results;
};

void PrintTo(const TListCallCase& C, std::ostream* os) { *os << C.Setup << "; " << C.Program; }

std::string WithCallee(std::string AText, bool AGeneral) {
  for (size_t at; (at = AText.find("CALLEE(")) != std::string::npos;) {
    const size_t close = AText.find(')', at);
    const std::string index = AText.substr(at + 7, close - at - 7);
    AText.replace(at, close - at + 1, AGeneral ? "identity(F[" + index + "])" : "F[" + index + "]");
  }
  return AText;
}

const TListCallCase ListCallCases[] = {
    {"F ≔ '(x ↦ x + 1, x ↦ 2⋅x, x ↦ x^2, x ↦ mod(x, 7))",
     "s ≔ 0; for(n, 1, 50, for(k, 1, 4, (s ≔ s + CALLEE(k)(n)))); s", {"s"}},
    // A literal index, reals, two arguments, a recursion through the list, a call that replaces the list.
    {"F ≔ '((a, b) ↦ a⋅b − 1, x ↦ x / 4)", "'(CALLEE(1)(3, 5), CALLEE(2)(3), CALLEE(2)(1.5))", {}},
    {"F ≔ '(n ↦ if(n < 2, n, F[1](n − 1) + F[1](n − 2)))", "CALLEE(1)(15)", {}},
    {"F ≔ '(x ↦ (F ≔ 0; x + 1))", "CALLEE(1)(4)", {"F"}},
    // Failures: the index outside the list, a real index, an element that is no function, the argument count.
    {"F ≔ '(x ↦ x, 7)", "CALLEE(3)(1)", {}},
    {"F ≔ '(x ↦ x, 7)", "CALLEE(0)(1)", {}},
    {"F ≔ '(x ↦ x, 7)", "CALLEE(1.0)(1)", {}},
    {"F ≔ '(x ↦ x, 7)", "CALLEE(2)(1)", {}},
    {"F ≔ '(x ↦ x, 7)", "k ≔ 1; CALLEE(k)(1, 2)", {}},
    {"F ≔ '(x ↦ x + 1)", "CALLEE(1)(1/0)", {"F"}},
    // Not a list: the general path.
    {"F ≔ 5", "CALLEE(1)(2)", {}},
    {"F ≔ {x ↦ x}", "CALLEE(1)(2)", {}},
};

class ListFunctionCall : public ::testing::TestWithParam<TListCallCase> {};

TEST_P(ListFunctionCall, GivesWhatTheGeneralPathGives) {
  const TListCallCase& c = GetParam();
  auto run = [&](bool AGeneral) {
    TKernelSession session;
    std::vector<std::string> texts{session.Eval(c.Setup), session.Eval(WithCallee(c.Program, AGeneral))};
    for (const char* r : c.Results) texts.push_back(session.Eval(r));
    return texts;
  };
  EXPECT_EQ(run(false), run(true));
}

INSTANTIATE_TEST_SUITE_P(Cases, ListFunctionCall, ::testing::ValuesIn(ListCallCases));

}  // namespace
