// What every function of the library shares: names and aliases, failures of arguments, borrowed variables, the
// predicate call and the session's format options.
#include "FcnTestSupport.h"

#include "QBFcnFamilies.h"
#include "QBFunctionValues.h"

namespace {

// The predicate shape on a test of the object protocol (no library function is a predicate yet).
class TIsComplexTest : public TQBPredicateFunction<TQuorbexNumber, &TQuorbexObject::GetIsComplex> {
  QB_NODE_CLASS(TIsComplexTest, TQBPredicateFunction<TQuorbexNumber, &TQuorbexObject::GetIsComplex>)
};
QB_DEFINE_NODE_CLASS(TIsComplexTest)

// A value that counts the copies made of it.
class TCountedValue : public TQuorbexObject {
  QBO_CLASS(TCountedValue, TQuorbexObject)
 public:
  static inline int Copies = 0;
  TCountedValue() = default;
  explicit TCountedValue(const TQuorbexObject&) { ++Copies; }
};
QBO_REGISTER(TCountedValue, u"counted value", 0, u"")

using Conventions = FunctionTest;

TEST_F(Conventions, NamesAndAliasesResolveToTheLibraryClasses) {
  const std::pair<const char*, const char*> names[] = {
      {"add", "FCN_Add"},         {"negative", "FCN_UnaryMinus"}, {"degrees", "FCN_Deg"},
      {"angle", "FCN_Angle"},     {"∠", "FCN_Angle"},             {"sqr", "FCN_Square"},
      {"square", "FCN_Square"},   {"abs", "FCN_Absolute"},        {"Re", "FCN_RealPart"},
      {"and", "FCN_And"},         {"ImpliesLeft", "FCN_ImpliesLeft"}, {"NotEquals", "FCN_NotEquals"},
      {"GreaterThanOrEqualTo", "FCN_GreaterThanOrEqualTo"},
  };
  for (const auto& [name, cls] : names) {
    const TQBFunctionClass c = FindFunctionClass(Utf8ToUtf16(name));
    ASSERT_NE(c, nullptr) << name;
    EXPECT_EQ(Utf16ToUtf8(c->ClassName), cls) << name;
  }
}

TEST_F(Conventions, AFailingArgumentIsTheResultWithTheChainOfClasses) {
  const auto* f = QBOCast<TQuorbexFailure>(Kernel.Evaluate(u"2 + 1/0"));
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(Utf16ToUtf8(f->FailureReason()), "Division by zero");
  ASSERT_EQ(f->Source().size(), 2u);
  EXPECT_EQ(Utf16ToUtf8(f->Source()[0]->ClassName), "FCN_Divide");
  EXPECT_EQ(Utf16ToUtf8(f->Source()[1]->ClassName), "FCN_Add");
  // The body of multiply never runs on a string it could not take: the failure comes first.
  EXPECT_EQ(Eval("multiply(\"a\", nosuchname)"), "failure: Unknown identifier \"nosuchname\".");
}

TEST_F(Conventions, StringsShowOtherValuesWithTheSessionFormatOptions) {
  EXPECT_EQ(Eval("\"x\" + 1/2"), "string: \"x0.5\"");
  Kernel.SetFormatOptions(PlainFormatOptions);
  EXPECT_EQ(Eval("\"x\" + 1/2"), "string: \"x1/2\"");
}

// format reads the session's number options for plain integers and reals, and the whole options for the rest.
TEST_F(Conventions, FormatShowsElementsWithTheSessionFormatOptions) {
  TFormatOptions options = DefaultFormatOptions;
  options.Numbers.IntGrouping = 3;
  options.Numbers.IntGropingChar = u'_';
  options.Numbers.NumDigits = 4;
  Kernel.SetFormatOptions(options);
  Expect({
      {"format(\"%1 %2 %3\", '(1234567, −1234567, 12345.678))", "string: \"1_234_567 −1_234_567 1.235⋅10^4\""},
      {"format(\"%1 %2\", '(SetNumberBase(255, 16), SetDigitGrouping(1234567, 0)))", "string: \"FF 1234567\""},
      {"format(\"%1 %2 %3\", '(2/3, \"t\", '(1000, 2000)))", "string: \"0.6667 t (1_000, 2_000)\""},
  });
}

TEST_F(Conventions, QueriesInspectAStoredValueWithoutACopy) {
  SetVar(u"x", std::make_unique<TCountedValue>());
  std::vector<TQBObjectPtr> elements;
  elements.push_back(std::make_unique<TCountedValue>());
  elements.push_back(NewInteger(1));
  SetVar(u"X", NewList(std::move(elements)));
  TCountedValue::Copies = 0;
  Expect({
      {"type(x)", "string: \"counted value\""},
      {"class(X[1])", "string: \"counted value\""},
      {"ClassData(x).ClassFlags", "integer: 0"},
      {"HasComplexType(X)", "boolean: false"},
      {"IsOrderedContainer(X)", "boolean: true"},
      {"count(X, 1)", "integer: 1"},
      {"contains(X, 2, 0.5)", "boolean: false"},
      {"#indices(X, 1)", "integer: 1"},
  });
  EXPECT_EQ(TCountedValue::Copies, 0);
  // Reading the variable itself yields a copy, and so does a predicate's container, which user code may change.
  Eval("x");
  EXPECT_EQ(TCountedValue::Copies, 1);
  // The predicate's container is the list's copy; the call of the predicate copies its argument once more.
  Eval("count(X, y ↦ true)");
  EXPECT_EQ(TCountedValue::Copies, 3);
}

TEST(PredicateCall, AcceptsOnlyABooleanResult) {
  TQBKernel kernel;
  TKernelFunctionObj negation(FindFunctionClass(u"not"));
  TKernelFunctionObj identity(FindFunctionClass(u"identity"));
  const TQuorbexBoolean yes(true);
  const TQuorbexInteger five(5);
  EXPECT_FALSE(CallPredicate(negation, kernel.Context(), yes));
  EXPECT_TRUE(CallPredicate(identity, kernel.Context(), yes));
  try {
    CallPredicate(identity, kernel.Context(), five);
    ADD_FAILURE() << "no exception";
  } catch (const EQuorbexObjectException& e) {
    EXPECT_EQ(Utf16ToUtf8(e.Message()),
              "The predicate was expected to return a boolean, but an object of type integer was returned.");
  }
}

TEST(FamilyShapes, APredicateReadsOneValueOfItsClass) {
  TQBKernel kernel;
  TKernelFunctionObj isComplex(TIsComplexTest::StaticClass());
  const TQuorbexComplexNumber i(TQBC{0, 1});
  const TQuorbexInteger two(2);
  const TQuorbexString text(u"i");
  // A failing call raises its reason.
  const auto call = [&](std::vector<const TQuorbexObject*> AArgs) {
    try {
      return ResultText(isComplex.Execute(kernel.Context(), AArgs).get());
    } catch (const Exception& e) {
      return "failure: " + Utf16ToUtf8(e.Message());
    }
  };
  EXPECT_EQ(call({&i}), "boolean: true");
  EXPECT_EQ(call({&two}), "boolean: false");
  EXPECT_EQ(call({&text}),
            "failure: An object of type number was expected as argument 1, but an object of type string was given.");
  EXPECT_EQ(call({&i, &two}), "failure: Too many arguments.");
  EXPECT_EQ(call({}), "failure: Too few arguments. A required argument of type number is missing.");
}

}  // namespace
