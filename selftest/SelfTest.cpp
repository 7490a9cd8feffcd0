// The self-test engine: evaluates test expressions on one kernel and compares them with expected outcomes.
#include "SelfTest.h"

#include <cxxabi.h>
#include <stdlib.h>

#include <algorithm>

#include <chrono>
#include <cmath>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "QBColorValues.h"
#include "QBFormat.h"
#include "QBKernel.h"
#include "QBMatrixValues.h"
#include "QBRandom.h"
#include "QBSetValues.h"
#include "QBStringValues.h"
#include "QBStrTransforms.h"
#include "QBTicks.h"
#include "QBValueFactories.h"
#include "QBVectorValues.h"

// Feeds expressions to one kernel, compares each outcome with the expected value, text, exception
// or failure, and counts and reports the result. The typed primitives build an expected object and
// pass it to Test, which evaluates through TestBody; error, failure and saved-file tests evaluate
// and count by themselves. Mismatches go through RecordFailure into FFailList and to the kernel's
// output, and the suite carries on. The tolerance FEps lasts for one Test call, so it has to be
// set before each test that needs it. The time tests read TimerSeconds, which StartTimer and
// StopTimer must have filled first.
double TimerSeconds = 0;

namespace {

// The seed of every run, so that the pseudo-random tests repeat.
constexpr uint32_t SuiteRandomSeed = 9617237;
// In milliseconds, the unit of GetTickCount64.
constexpr uint64_t ProgressInterval = 100;

const String Hyphens44(44, u'-');

String ClassNameOf(const TQuorbexObject& AObject) {
  return AObject.QBOClassType()->ClassName;
}

// Class name and the plain text in parentheses, the form of values in failure reports.
String Described(const TQuorbexObject& AObject) {
  return ClassNameOf(AObject) + u"(" + AObject.ToString() + u")";
}

// Replaces one UTF-16 unit by one unit, so the length never changes.
String LowerCase(StringView AText) {
  String s(AText);
  for (char16_t& c : s) c = ChrLowerCase(c);
  return s;
}

// An empty APart is found in every text, so a test without a message part accepts any message.
bool ContainsText(const String& AText, const String& APart) {
  return LowerCase(AText).find(LowerCase(APart)) != String::npos;
}

// The general real format with up to 15 significant digits and a plain exponent ("1.5E-5").
String GeneralReal(double AValue) {
  std::string s = CFormatReal("%.15LG", AValue);
  // C writes the exponent with a sign and at least two digits. "1E+20" is split at the E, loses
  // the plus and becomes "1E20"; "1.5E-05" keeps its minus and loses the leading zero. At least
  // one exponent digit is left standing.
  const size_t e = s.find('E');
  if (e != std::string::npos) {
    std::string mantissa = s.substr(0, e);
    std::string exponent = s.substr(e + 1);
    std::string sign;
    if (!exponent.empty() && (exponent[0] == '+' || exponent[0] == '-')) {
      if (exponent[0] == '-') sign = "-";
      exponent.erase(0, 1);
    }
    while (exponent.size() > 1 && exponent[0] == '0') exponent.erase(0, 1);
    s = mantissa + "E" + sign + exponent;
  }
  return AsciiToString(s);
}

}  // namespace

String ExceptionClassName(const std::type_info& AType) {
  int status = 0;
  // The demangled name comes in a malloc buffer that the caller must release with free. On failure
  // it is null, the raw type name is used instead, and free accepts the null.
  char* name = abi::__cxa_demangle(AType.name(), nullptr, nullptr, &status);
  String s = AsciiToString(status == 0 && name ? name : AType.name());
  std::free(name);
  return s;
}

String ExceptionClassName(const std::exception& E) {
  // typeid on a reference to a polymorphic object gives its dynamic type, so an exception caught
  // as a base class is still reported under its own class.
  return ExceptionClassName(typeid(E));
}

// Expr already begins with the location and a tab, which RecordFailure puts there.
String TSelfTester::TTestItem::ToString() const {
  return Hyphens44 + u"\r\n" + u"Test failed." + u"\r\n" + Expr + u"\r\n" + u"  Expected: " + Expected + u"\r\n" +
         u"    Actual: " + Actual + u"\r\n" + Hyphens44 + u"\r\n";
}

// --- Life cycle and events ---

TSelfTester::TSelfTester(TQBKernel* AKernel) : FKernel(AKernel) {
  // The kernel's own variables, buffers and command history are discarded, not saved, so that
  // every run starts from the default variables.
  FKernel->ClearAllVars();
  FKernel->LoadDefVars();
  FKernel->ClearAllBuffers();
  FKernel->ClearCommandHistory();
  // A negative tolerance means exact comparison in ObjectsEqual.
  FEps = -1.0L;
}

// Still uses FKernel, so the kernel must outlive the tester. It is left with the default
// variables, not with those it had before the run.
TSelfTester::~TSelfTester() {
  FFailList.clear();
  FKernel->ClearCommandHistory();
  FKernel->ClearAllBuffers();
  FKernel->ClearAllVars();
  FKernel->LoadDefVars();
}

void TSelfTester::RunTests() {
  RunTests([](TSelfTester& ATester) { ATester.RunSuite(); });
}

// Runs the suite under a fixed random seed and puts the previous seed back afterwards. The closing
// report is forced, so the final counts are shown even if the last report was less than
// ProgressInterval ago; it is skipped when the suite throws.
void TSelfTester::RunTests(const std::function<void(TSelfTester&)>& ASuite) {
  ReportProgress(false);
  {
    const uint32_t savedSeed = GetRandomSeed();
    // Restoring in a destructor covers a suite that leaves by an exception too.
    struct TSeedRestore {
      uint32_t Seed;
      ~TSeedRestore() { SetRandomSeed(Seed); }
    } restore{savedSeed};
    SetRandomSeed(SuiteRandomSeed);
    ASuite(*this);
  }
  ReportProgress(true);
}

void TSelfTester::BeginChapter(const String& ATitle) {
  ++FChapterNumber;
  if (OnChapter) OnChapter(FChapterNumber, ATitle);
}

void TSelfTester::ReportProgress(bool AForce) {
  // The clock is monotonic, so the unsigned difference below cannot wrap.
  const uint64_t now = GetTickCount64();
  // A tester that never reported reports at once.
  if (!AForce && FLastStatTime != 0 && now - FLastStatTime < ProgressInterval) return;
  if (OnProgress) OnProgress(PlannedTotal, FTestCount, FSuccessCount, FFailCount);
  FLastStatTime = now;
}

void TSelfTester::WriteOutput(const String& AText, const String& AClass) {
  // The texts travel as raw character pointers inside integer parameters, valid only as long as
  // AText and AClass exist.
  FKernel->Perform(11, 0, reinterpret_cast<intptr_t>(AText.c_str()), reinterpret_cast<intptr_t>(AClass.c_str()), 0);
}

void TSelfTester::RecordFailure(int32_t ALine, const String& AExpr, const String& AExpected, const String& AActual) {
  // A row location, when one is set, replaces the line number at the head of the entry.
  String expr = FRowLocation.empty() ? IntToStr(ALine) : FRowLocation;
  expr += u'\t';
  expr += AExpr;
  FFailList.emplace_back(expr, AExpected, AActual);
  WriteOutput(FFailList.back().ToString(), u"Error");
}

// The result is a plain pointer that the tests read and never delete.
const TQuorbexObject* TSelfTester::Evaluate(const String& AExpr) {
  return FKernel->Evaluate(AExpr);
}

bool TSelfTester::ObjectsEqual(const TQuorbexObject& AActual, const TQuorbexObject& AExpected) const {
  // Exact mode also accepts two null objects, whatever their Equals says. A tolerance of 0 is not
  // negative and therefore goes to the tolerant comparison below, which requires equal sort
  // classes first.
  if (FEps < 0)
    return AActual.Equals(&AExpected) ||
           (AActual.Is<TQuorbexNullObject>() && AExpected.Is<TQuorbexNullObject>());
  // A NaN tolerance takes the tolerant branch as well.
  return AActual.SortClass() == AExpected.SortClass() && AActual.SortClassSameObject(AActual, AExpected, FEps);
}

// --- The general primitive ---

void TSelfTester::Test(int32_t ALine, const String& AExpr, TQBObjectPtr AExpected, bool ACompareText,
                       const String& AExpectedText) {
  // Whatever happens, the tolerance is disarmed; AExpected is freed with its pointer.
  try {
    // AExpected is dereferenced here and must not be null. TestBody handles exceptions derived
    // from Exception itself; anything else passes through the handler below and ends the run.
    TestBody(ALine, AExpr, *AExpected, ACompareText, AExpectedText);
  } catch (...) {
    FEps = -1.0L;
    throw;
  }
  FEps = -1.0L;
  ReportProgress(false);
}

void TSelfTester::TestBody(int32_t ALine, const String& AExpr, const TQuorbexObject& AExpected, bool ACompareText,
                           const String& AExpectedText) {
  // Counted before the evaluation, so a test that throws is in the total as well.
  ++FTestCount;
  const TQuorbexObject* actual = nullptr;
  try {
    actual = Evaluate(AExpr);
  } catch (const Exception& E) {
    ++FFailCount;
    RecordFailure(ALine, AExpr, Described(AExpected), ExceptionClassName(E) + u": " + E.Message());
    return;
  }
  if (!actual) {
    // Only a kernel being destroyed gives nothing.
    ++FFailCount;
    RecordFailure(ALine, AExpr, Described(AExpected), u"nil");
    return;
  }

  // The class must match exactly: a result of another class fails even where ObjectsEqual would
  // accept its value.
  const bool sameClass = actual->QBOClassType() == AExpected.QBOClassType();
  const bool equal = sameClass && ObjectsEqual(*actual, AExpected);
  String actualText;
  // The text is built only once the values agree, so a wrong value is reported as a value and not
  // as a text difference.
  if (equal && ACompareText) actualText = actual->GetAsSingleLineText(FKernel->FormatOptions());
  if (equal && (!ACompareText || actualText == AExpectedText)) {
    ++FSuccessCount;
    return;
  }

  ++FFailCount;
  // Equal values can get here only through differing texts, so the report shows the two texts.
  // Otherwise it shows the objects, with a failure object represented by its reason.
  if (equal)
    RecordFailure(ALine, AExpr, AExpectedText, actualText);
  else if (const auto* failure = QBOCast<TQuorbexFailure>(actual))
    RecordFailure(ALine, AExpr, Described(AExpected), ClassNameOf(*actual) + u"(" + failure->FailureReason() + u")");
  else
    RecordFailure(ALine, AExpr, Described(AExpected), Described(*actual));
}

// --- Typed primitives ---

void TSelfTester::TestInteger(int32_t ALine, const String& AExpr, int64_t AValue, bool ACompareText,
                              const String& AExpectedText) {
  // The expected object is handed over to Test, which owns it from here; the other typed
  // primitives work the same way.
  Test(ALine, AExpr, NewInteger(AValue), ACompareText, AExpectedText);
}

void TSelfTester::TestReal(int32_t ALine, const String& AExpr, long double AValue, bool ACompareText,
                           const String& AExpectedText) {
  Test(ALine, AExpr, NewRealNumber(AValue), ACompareText, AExpectedText);
}

void TSelfTester::TestBoolean(int32_t ALine, const String& AExpr, bool AValue) {
  Test(ALine, AExpr, NewBoolean(AValue));
}

void TSelfTester::TestString(int32_t ALine, const String& AExpr, const String& AValue, bool ACompareText,
                             const String& AExpectedText) {
  Test(ALine, AExpr, NewString(AValue), ACompareText, AExpectedText);
}

void TSelfTester::TestComplex(int32_t ALine, const String& AExpr, const TQBC& AValue, bool ACompareText,
                              const String& AExpectedText) {
  Test(ALine, AExpr, NewComplexNumber(AValue), ACompareText, AExpectedText);
}

void TSelfTester::TestRational(int32_t ALine, const String& AExpr, const TRationalNumber& AValue, bool ACompareText,
                               const String& AExpectedText) {
  // For a text comparison the expression is wrapped, so that 1/2 is evaluated as
  // SetNumberFormat((1/2), "fraction"). The inner parentheses keep the expression a single
  // argument. The value comparison then applies to the wrapped result, which must still be a
  // rational number.
  const String expr = ACompareText ? u"SetNumberFormat((" + AExpr + u"), \"fraction\")" : AExpr;
  Test(ALine, expr, NewRationalNumber(AValue), ACompareText, AExpectedText);
}

void TSelfTester::TestRealVector(int32_t ALine, const String& AExpr, const std::vector<long double>& AValues) {
  Test(ALine, AExpr, TQuorbexRealVector::CreateWithValue(TRealVector(AValues)));
}

void TSelfTester::TestComplexVector(int32_t ALine, const String& AExpr, const std::vector<TQBC>& AValues) {
  Test(ALine, AExpr, TQuorbexComplexVector::CreateWithValue(TComplexVector(AValues)));
}

void TSelfTester::TestRealMatrix(int32_t ALine, const String& AExpr, int32_t ACols,
                                 const std::vector<long double>& AValues) {
  // AValues is one flat list; ACols alone gives it the shape of a matrix.
  Test(ALine, AExpr, TQuorbexRealMatrix::CreateWithValue(TRealMatrix(AValues, ACols)));
}

void TSelfTester::TestComplexMatrix(int32_t ALine, const String& AExpr, int32_t ACols,
                                    const std::vector<TQBC>& AValues) {
  Test(ALine, AExpr, TQuorbexComplexMatrix::CreateWithValue(TComplexMatrix(AValues, ACols)));
}

void TSelfTester::TestColor(int32_t ALine, const String& AExpr, const TRGB& AValue, bool ACompareText,
                            const String& AExpectedText) {
  Test(ALine, AExpr, std::make_unique<TQuorbexColor>(AValue, 1.0), ACompareText, AExpectedText);
}

void TSelfTester::TestColorHSL(int32_t ALine, const String& AExpr, const THSL& AValue, bool ACompareText,
                               const String& AExpectedText) {
  Test(ALine, AExpr, std::make_unique<TQuorbexColor>(AValue, 1.0), ACompareText, AExpectedText);
}

void TSelfTester::TestColorHSV(int32_t ALine, const String& AExpr, const THSV& AValue, bool ACompareText,
                               const String& AExpectedText) {
  Test(ALine, AExpr, std::make_unique<TQuorbexColor>(AValue, 1.0), ACompareText, AExpectedText);
}

void TSelfTester::TestSignal(int32_t ALine, const String& AExpr, TSignalObjectKind AKind) {
  Test(ALine, AExpr, CreateSignalObject(AKind, String()));
}

void TSelfTester::TestSignal(int32_t ALine, const String& AExpr, int32_t AKind) {
  Test(ALine, AExpr, CreateSignalObject(AKind, String()));
}

void TSelfTester::TestAsSingleLine(int32_t ALine, const String& AExpr, const String& AExpected) {
  // The kernel's own function produces the text and the result is compared as a string value,
  // whereas ACompareText formats the result object from outside with the kernel's format options.
  TestString(ALine, u"AsSingleLine(" + AExpr + u")", AExpected);
}

void TSelfTester::TestAsMultiLine(int32_t ALine, const String& AExpr, const String& AExpected) {
  TestString(ALine, u"AsMultiLine(" + AExpr + u")", AExpected);
}

// --- Errors, failures and conditions ---

void TSelfTester::TestError(int32_t ALine, const String& AExpr, const TExceptionClassRef& AExceptionClass,
                            const String& AMessagePart) {
  // Passes only when the evaluation throws an exception of the given class whose message contains
  // AMessagePart, ignoring case. FEps is neither used nor reset here.
  ++FTestCount;
  const TQuorbexObject* actual = nullptr;
  try {
    actual = Evaluate(AExpr);
  } catch (const Exception& E) {
    const bool ofClass = AExceptionClass.IsInstance(E);
    if (ofClass && (AMessagePart.empty() || ContainsText(E.Message(), AMessagePart))) {
      ++FSuccessCount;
    } else {
      ++FFailCount;
      // With the right class the message must be what differs, so both messages are reported; with
      // a wrong class the two class names are enough.
      if (ofClass)
        RecordFailure(ALine, AExpr, AExceptionClass.Name + u": " + AMessagePart,
                      ExceptionClassName(E) + u": " + E.Message());
      else
        RecordFailure(ALine, AExpr, AExceptionClass.Name, ExceptionClassName(E));
    }
    ReportProgress(false);
    return;
  }
  // Reached only when nothing was thrown, which is a failed test whatever the value.
  ++FFailCount;
  RecordFailure(ALine, AExpr, AExceptionClass.Name, actual ? Described(*actual) : u"nil");
  ReportProgress(false);
}

void TSelfTester::TestFailure(int32_t ALine, const String& AExpr, bool AMode, const String& AReasonPart) {
  // Thrown before any counter changes and not caught here, so a call with the other mode leaves
  // the suite instead of recording a failed test.
  if (!AMode) throw EAssertionFailed(u"TSelfTester.TestFailure: Only the containment mode is supported.");
  // The expected failure is a value returned by the evaluation. An exception does not count as one
  // and fails the test.
  ++FTestCount;
  const String expected = u"failure (" + AReasonPart + u")";
  const TQuorbexObject* actual = nullptr;
  try {
    actual = Evaluate(AExpr);
  } catch (const Exception& E) {
    ++FFailCount;
    RecordFailure(ALine, AExpr, expected, ExceptionClassName(E));
    ReportProgress(false);
    return;
  }
  if (const auto* failure = QBOCast<TQuorbexFailure>(actual)) {
    if (ContainsText(failure->FailureReason(), AReasonPart)) {
      ++FSuccessCount;
    } else {
      ++FFailCount;
      RecordFailure(ALine, AExpr, expected, failure->FailureReason());
    }
  } else {
    ++FFailCount;
    // The evaluation succeeded or gave nothing, so the reason part is irrelevant and the report
    // just asks for a failure.
    RecordFailure(ALine, AExpr, u"failure", actual ? Described(*actual) : u"nil");
  }
  ReportProgress(false);
}

// Records a condition the caller has already worked out, with ADescription in the place of the
// expression. Unlike TestError and TestFailure it leaves FTestCount alone and reports no progress.
void TSelfTester::Check(int32_t ALine, const String& ADescription, bool ACondition) {
  if (ACondition) {
    ++FSuccessCount;
    return;
  }
  ++FFailCount;
  RecordFailure(ALine, ADescription, u"Success", u"Failure");
}

// Assigns a path in a fresh private folder to the kernel variable FileName, evaluates AExpr, which
// has to write that file, and compares the file's content with AText.
void TSelfTester::TestSavedText(int32_t ALine, const String& AExpr, const String& AText) {
  ++FTestCount;
  // Returns void, so each exit below can count, record and leave in a single return statement.
  const auto fail = [&](const String& AActual) {
    ++FFailCount;
    RecordFailure(ALine, AExpr, u"the file text \"" + AText + u"\"", AActual);
  };
  std::string pattern = (std::filesystem::temp_directory_path() / "quorbex_selftest.XXXXXX").string();
  // mkdtemp replaces the six X characters in place, so pattern must be writable and afterwards
  // holds the real folder name.
  if (!mkdtemp(pattern.data())) return fail(u"no private folder could be made");
  // Removes the folder with its content on every way out, including an exception. The error code
  // overload keeps a failed removal from throwing inside the destructor.
  struct TFolder {
    std::filesystem::path Path;
    ~TFolder() {
      std::error_code ignored;
      std::filesystem::remove_all(Path, ignored);
    }
  } folder{pattern};
  const String file = Utf8ToUtf16((folder.Path / "quorbex_selftest.txt").string());
  String quoted;
  // A quote inside the kernel's string literal is written twice: a"b becomes a""b.
  for (char16_t c : file) quoted += c == u'"' ? String(u"\"\"") : String(1, c);
  try {
    const auto* assigned = QBOCast<TQuorbexString>(Evaluate(u"FileName ≔ \"" + quoted + u"\""));
    // Comparing the assigned value with the path reports a path that was not taken over as such,
    // and not later as a missing file.
    if (!assigned || assigned->ToString() != file) return fail(u"FileName was not assigned the path");
    const TQuorbexObject* result = Evaluate(AExpr);
    if (const auto* failure = QBOCast<TQuorbexFailure>(result)) return fail(u"failure (" + failure->FailureReason() + u")");
    if (!result) return fail(u"nil");
  } catch (const Exception& E) {
    return fail(ExceptionClassName(E) + u": " + E.Message());
  }
  // Binary mode leaves the line ends as they were written, so AText must contain the exact ones.
  std::ifstream in(folder.Path / "quorbex_selftest.txt", std::ios::binary);
  if (!in) return fail(u"no file");
  std::stringstream bytes;
  bytes << in.rdbuf();
  const String text = Utf8ToUtf16(bytes.str());
  if (text != AText) return fail(u"the file text \"" + text + u"\"");
  ++FSuccessCount;
}

// --- Name universes ---

namespace {

// TestCharPredicate walks through this one UTF-16 unit at a time and puts each unit between quotes
// without escaping. A character that needs a surrogate pair or a double quote must therefore not
// be added.
const String CharSample =
    String(u"GHNÖÅÉÏÔÂÑΓΒΘЧmbåñõéïγεφю75610½¼¾⅛ⅷ፹Ⅳ⑭〤⑽⒖㉑.,!?-;:()∫∅∂⌬⌨") +
    String(u" \t\r\n\u00A0\u0001\u0002\u0007\u0018\u001B\u001C\u001F");
// The small letters e and i are left out because they are predefined constants, as
// TestPredefinedConstants checks.
const String VariableUniverse = u"ABCDEFGHIJKLMNOPQRSTUVWXYZÅÄÖabcdfghjklmnopqrstuvwxyzåäöüë";
// The same letters without ö, ü and ë.
const String ShortVariableUniverse = u"ABCDEFGHIJKLMNOPQRSTUVWXYZÅÄÖabcdfghjklmnopqrstuvwxyzåä";

}  // namespace

void TSelfTester::TestCharPredicate(int32_t ALine, const String& AFunction, const String& AMembers) {
  // Runs one test for each sample character, expecting true exactly for those in AMembers. A
  // member that is not in CharSample is never tested.
  for (char16_t c : CharSample)
    TestBoolean(ALine, Format(u"%s(\"%s\")", AFunction, String(1, c)), AMembers.find(c) != String::npos);
}

void TSelfTester::TestVariablePredicate(int32_t ALine, const String& AFunction, const String& AMembers,
                                        bool AShortUniverse) {
  // A copy, because it is sorted below while the shared constant must keep its order.
  String others = AShortUniverse ? ShortVariableUniverse : VariableUniverse;
  // Every name is one byte in Windows-1252, where these letters keep their Unicode order.
  std::sort(others.begin(), others.end());
  // Members are tested first, in the order given and even if they lie outside the universe; the
  // rest of the universe must then give false. With the 58 letters of VariableUniverse and the
  // members "AB" that makes 2 true and 56 false tests.
  for (char16_t c : AMembers) TestBoolean(ALine, Format(u"%s(%s)", AFunction, String(1, c)), true);
  for (char16_t c : others)
    if (AMembers.find(c) == String::npos) TestBoolean(ALine, Format(u"%s(%s)", AFunction, String(1, c)), false);
}

void TSelfTester::TestVariableImplication(int32_t ALine, const String& AFunction, const String& AImplied,
                                          bool AShortUniverse) {
  // The kernel evaluates the implication itself for each letter, so no list of members is needed.
  for (char16_t c : AShortUniverse ? ShortVariableUniverse : VariableUniverse)
    TestBoolean(ALine, Format(u"%s(%s) \u21D2 %s(%s)", AFunction, String(1, c), AImplied, String(1, c)), true);
}

// --- Constants and timing ---

void TSelfTester::TestPredefinedConstants() {
  // The line number 0 marks tests that belong to no line of a suite.
  SetEpsilon(0);
  TestReal(0, u"e", 2.718281828459045235360287471352662498L);
  // Needed again, as the test before has reset the tolerance. The test of ℎ has no such call and
  // compares exactly.
  SetEpsilon(0);
  TestReal(0, u"π", 3.141592653589793238462643383279502884L);
  TestReal(0, u"ℎ", 6.62607015E-34L);
  SetEpsilon(0);
  TestReal(0, u"ℏ", 1.0545718176461563912E-34L);
  TestComplex(0, u"i", TQBC(0, 1));
  // The result must still be a complex number: an integer −1 would fail the class check in
  // TestBody.
  TestComplex(0, u"i^2", TQBC(-1, 0));
  TestBoolean(0, u"true", true);
  TestBoolean(0, u"false", false);
  TestBoolean(0, u"otherwise", true);
  Test(0, u"∅", std::make_unique<TQuorbexSet>());
  TestString(0, u"type(∅)", u"set");
  TestInteger(0, u"#∅", 0);
  TestBoolean(0, u"∅ = {}", true);
  TestString(0, u"¶", u"\r\n");
}

void TSelfTester::StartTimer() {
  // Until StopTimer is called the time tests see 0 seconds.
  TimerSeconds = 0;
  FTimerStart = PerformanceCounter();
}

void TSelfTester::StopTimer() {
  // Ticks divided by ticks per second: a difference of 250000000 gives 0.25. The result is kept in
  // a global, so a later measurement by any tester overwrites it.
  TimerSeconds = static_cast<double>(PerformanceCounter() - FTimerStart) / static_cast<double>(PerformanceFrequency());
}

void TSelfTester::TestTimeAtMost(int32_t ALine, double AMaxSeconds) {
  // The comparison becomes an expression such as 0.25≤1.5 for the kernel, so a timing is counted
  // and reported like any other test.
  TestBoolean(ALine, GeneralReal(TimerSeconds) + u"≤" + GeneralReal(AMaxSeconds), true);
}

void TSelfTester::TestTimeBetween(int32_t ALine, double AMinSeconds, double AMaxSeconds) {
  const String t = GeneralReal(TimerSeconds);
  // Gives, for example, 0.1≤0.25∧0.25≤0.5, with both limits included.
  TestBoolean(ALine, GeneralReal(AMinSeconds) + u"≤" + t + u"∧" + t + u"≤" + GeneralReal(AMaxSeconds), true);
}

// Keeps tests that depend on the date from starting just before it changes.
void TSelfTester::WaitIfNearMidnight() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  const int32_t second = local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec;
  // A day has 86400 seconds. At 23:59:58 the value is 86398, so the call sleeps 5 seconds and
  // returns at about 00:00:03; at 23:59:57 it returns at once, with at most 3 seconds of the day
  // left.
  if (second > 86397) std::this_thread::sleep_for(std::chrono::milliseconds(5000));
}
