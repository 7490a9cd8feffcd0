// The input form of values: the text the parser reads back as an equal value, of a length bounded by the value's
// own size, whatever display settings the value carries.
#include <gtest/gtest.h>

#include <string>

#include "KernelSession.h"
#include "QBStringValues.h"

namespace {

// A kernel of the test's own: a kernel left alive between tests would be copied, mid-state, into the children
// that other tests fork.
class InputFormText : public ::testing::Test {
 protected:
  std::string InputFormOf(const std::string& AExpr) {
    const TQuorbexObject* x = S.Kernel.Evaluate(Utf8ToUtf16(AExpr));
    if (!x) return "<nil>";
    if (const auto* f = QBOCast<TQuorbexFailure>(x)) return "failure: " + Utf16ToUtf8(f->FailureReason());
    return Utf16ToUtf8(x->ToInputString());
  }
  TKernelSession S;
};

size_t Chars(const std::string& AText) { return Utf8ToUtf16(AText).size(); }

TEST_F(InputFormText, RationalsAreWrittenAsTheirFractions) {
  TKernelSession& s = S;
  EXPECT_EQ(s.Eval("InputForm(1/3)"), "1/3");
  EXPECT_EQ(s.Eval("InputForm(−2/3)"), "−2/3");
  EXPECT_EQ(s.Eval("InputForm(123456789/7)"), "123456789/7");
  EXPECT_EQ(s.Eval("InputForm(2/3) = \"2/3\""), "true");
  EXPECT_EQ(s.Eval("InputForm(−9223372036854775807/9223372036854775806)"), "−9223372036854775807/9223372036854775806");
  // The screen form is unchanged.
  EXPECT_EQ(s.Eval("1/3"), "0.333333333333");
  EXPECT_EQ(s.Eval("InputForm('(1/8, ❨1, 2❩))"), "'(1/8, ❨1, 2❩)");
}

// A value's own base, digits, grouping, notation and style are display settings: the input form ignores them.
TEST_F(InputFormText, DisplaySettingsOfAValueDoNotApply) {
  TKernelSession& s = S;
  EXPECT_EQ(s.Eval("InputForm(SetNumberBase(255, 16))"), "255");
  EXPECT_EQ(s.Eval("InputForm(SetDigitGrouping(1234567, 3))"), "1234567");
  EXPECT_EQ(s.Eval("InputForm(SetMinLength(7, 3))"), "7");
  EXPECT_EQ(s.Eval("InputForm(SetNumberFormat(1/3, \"fixed\"))"), "1/3");
  EXPECT_EQ(s.Eval("InputForm(SetNumberFormat(2.5, \"scientific\"))"), "2.5");
  EXPECT_EQ(s.Eval("InputForm(SetNumDigits(1/7, 3))"), "1/7");
  EXPECT_EQ(s.Eval("InputForm(SetFormatStyle(3, \"month\"))"), "3");
}

struct TRandomValue {
  const char* Kind;
  const char* Make;  // an expression that gives a random value of the kind
  size_t MaxLength;  // the longest input form the value's size allows
};

void PrintTo(const TRandomValue& V, std::ostream* os) { *os << V.Kind; }

const TRandomValue RandomValues[] = {
    {"integer", "RandomInt(−10^9, 10^9) ⋅ 10^9 + RandomInt(10^9)", 20},
    {"rational", "(RandomInt(−10^9, 10^9) ⋅ 10^6 + RandomInt(10^6)) / (RandomInt(1, 10^9) ⋅ 10^6 + 1)", 33},
    {"small rational", "RandomInt(−99, 99) / RandomInt(1, 99)", 6},
    {"real", "(RandomReal() − 0.5) ⋅ 10^RandomInt(−300, 300)", 30},
    {"complex", "RandomReal(−1, 1) ⋅ 10^RandomInt(−20, 20) + RandomReal(−1, 1)⋅i", 58},
    {"real vector", "RandomSignedVector(6) ⋅ 10^RandomInt(−5, 5)", 6 * 30},
    {"complex vector", "RandomVector(3) − RandomVector(3)⋅i", 3 * 60},
    {"real matrix", "RandomMatrix(3, 4) ⋅ 1000", 12 * 30 + 12},
    {"complex matrix", "RandomMatrix(2, 2) + RandomMatrix(2, 2)⋅i", 4 * 60 + 8},
    {"list", "'(RandomInt(1, 99) / RandomInt(100, 999), RandomReal(), \"a\"\"b\", true, '(), ❨RandomReal(), 2❩)", 90},
    {"set", "{RandomInt(1, 99) / RandomInt(100, 999), RandomReal(), \"x\", '(1, 2/3)}", 70},
    {"structure", "struct(\"a\": RandomInt(1, 99) / 7, \"bc\": RandomReal(), \"d\": struct(\"e\": {1/2}))", 90},
};

class RandomInputForm : public InputFormText, public ::testing::WithParamInterface<TRandomValue> {};

TEST_P(RandomInputForm, ReadsBackEqual) {
  const TRandomValue& v = GetParam();
  TKernelSession& s = S;
  for (int k = 0; k < 25; ++k) {
    const std::string text = InputFormOf(std::string("x ≔ ") + v.Make);
    ASSERT_EQ(text.rfind("failure", 0), std::string::npos) << text;
    EXPECT_LE(Chars(text), v.MaxLength) << text;
    EXPECT_EQ(s.Eval("x = (" + text + ")"), "true") << text;
  }
}

INSTANTIATE_TEST_SUITE_P(Kinds, RandomInputForm, ::testing::ValuesIn(RandomValues));

}  // namespace
