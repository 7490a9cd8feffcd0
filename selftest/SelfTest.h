// The self-test engine: evaluates test expressions on one kernel and compares them with expected outcomes.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "QBComplex.h"
#include "QBException.h"
#include "QBFailures.h"
#include "QBObjectBase.h"
#include "QBRational.h"
#include "QBString.h"
#include "SuiteTable.h"
#include "qbcolors.h"

class TQBKernel;

// A broken rule of the test data or of the framework itself raises EAssertionFailed (QBException.h); it ends the run.

// (ATotal, APerformed, ASucceeded, AFailed).
using TSelfTestProgressEvent = std::function<void(int32_t, int32_t, int32_t, int32_t)>;
// (AChapterNumber, AChapterName).
using TSelfTestChapterEvent = std::function<void(int32_t, const String&)>;

// The class name of an exception object as failure reports show it ("ESyntaxException").
String ExceptionClassName(const std::exception& E);
String ExceptionClassName(const std::type_info& AType);

// An exception class as TestError expects it: its name and a membership test that accepts descendants.
struct TExceptionClassRef {
  String Name;
  bool (*IsInstance)(const Exception& E) = nullptr;
};

template <class E>
TExceptionClassRef ExceptionClass() {
  static_assert(std::is_base_of_v<Exception, E>);
  return {ExceptionClassName(typeid(E)), [](const Exception& X) { return dynamic_cast<const E*>(&X) != nullptr; }};
}

// Seconds measured by StopTimer, read by the timing tests.
extern double TimerSeconds;

// What one row of a table gave in a run: its place, its tag and whether every test it made passed.
struct TSuiteRowOutcome {
  String Table;
  int32_t Line;
  String Tag;
  bool Passed;
};

class TSelfTester {
 public:
  // The number of tests one full run of the suite performs; passed with every progress report.
  static constexpr int32_t PlannedTotal = 495436;

  // One recorded failure.
  struct TTestItem {
    String Expr;  // line number, TAB, the expression
    String Expected;
    String Actual;
    TTestItem() = default;
    TTestItem(const String& AExpr, const String& AExpected, const String& AActual)
        : Expr(AExpr), Expected(AExpected), Actual(AActual) {}
    // The failure block written to the output.
    String ToString() const;
  };

  // Resets the kernel's variables, buffers and history; the kernel is borrowed.
  explicit TSelfTester(TQBKernel* AKernel);
  // Leaves the kernel with its predefined constants only.
  ~TSelfTester();
  TSelfTester(const TSelfTester&) = delete;
  TSelfTester& operator=(const TSelfTester&) = delete;

  TSelfTestProgressEvent OnProgress;
  TSelfTestChapterEvent OnChapter;
  // Called before every row of a table, ahead of its given lines: the native values a test harness provides.
  std::function<void()> OnRowStart;
  // Factor on the time bounds of timed rows. The program's self-test keeps 1; the project's tests, which share
  // the machine with many other test processes, widen the bounds so that only a gross slowdown fails there.
  double TimeBoundScale = 1;

  // Runs the suite with the fixed random seed; the seed is restored however the suite ends.
  void RunTests();
  // The same with another suite (a short one in tests).
  void RunTests(const std::function<void(TSelfTester&)>& ASuite);
  // The test suite.
  void RunSuite();

  void BeginChapter(const String& ATitle);
  // Every row of a table in order, each with its own context and tolerance; a failure names the table and line.
  void RunTable(const TSuiteTable& ATable);
  // The outcome of every row run so far, in order.
  const std::vector<TSuiteRowOutcome>& Outcomes() const { return FOutcomes; }
  void ReportProgress(bool AForce);
  // The tolerance of the next Test only; negative for exact comparison.
  void SetEpsilon(long double AEps) { FEps = AEps; }
  // Kernel command 11 without buffer name.
  void WriteOutput(const String& AText, const String& AClass);

  int32_t TestCount() const { return FTestCount; }
  int32_t SuccessCount() const { return FSuccessCount; }
  int32_t FailCount() const { return FFailCount; }
  int32_t ChapterNumber() const { return FChapterNumber; }
  long double Epsilon() const { return FEps; }
  const std::vector<TTestItem>& FailList() const { return FFailList; }
  TQBKernel* Kernel() const { return FKernel; }

  // --- The general primitive: takes AExpected over. ---
  void Test(int32_t ALine, const String& AExpr, TQBObjectPtr AExpected, bool ACompareText = false,
            const String& AExpectedText = String());

  // --- Typed primitives ---
  void TestInteger(int32_t ALine, const String& AExpr, int64_t AValue, bool ACompareText = false,
                   const String& AExpectedText = String());
  void TestReal(int32_t ALine, const String& AExpr, long double AValue, bool ACompareText = false,
                const String& AExpectedText = String());
  void TestBoolean(int32_t ALine, const String& AExpr, bool AValue);
  void TestString(int32_t ALine, const String& AExpr, const String& AValue, bool ACompareText = false,
                  const String& AExpectedText = String());
  void TestComplex(int32_t ALine, const String& AExpr, const TQBC& AValue, bool ACompareText = false,
                   const String& AExpectedText = String());
  void TestRational(int32_t ALine, const String& AExpr, const TRationalNumber& AValue, bool ACompareText = false,
                    const String& AExpectedText = String());
  void TestRealVector(int32_t ALine, const String& AExpr, const std::vector<long double>& AValues);
  void TestComplexVector(int32_t ALine, const String& AExpr, const std::vector<TQBC>& AValues);
  void TestRealMatrix(int32_t ALine, const String& AExpr, int32_t ACols, const std::vector<long double>& AValues);
  void TestComplexMatrix(int32_t ALine, const String& AExpr, int32_t ACols, const std::vector<TQBC>& AValues);
  void TestColor(int32_t ALine, const String& AExpr, const TRGB& AValue, bool ACompareText = false,
                 const String& AExpectedText = String());
  void TestColorHSL(int32_t ALine, const String& AExpr, const THSL& AValue, bool ACompareText = false,
                    const String& AExpectedText = String());
  void TestColorHSV(int32_t ALine, const String& AExpr, const THSV& AValue, bool ACompareText = false,
                    const String& AExpectedText = String());
  void TestSignal(int32_t ALine, const String& AExpr, TSignalObjectKind AKind);
  void TestSignal(int32_t ALine, const String& AExpr, int32_t AKind);
  void TestAsSingleLine(int32_t ALine, const String& AExpr, const String& AExpected);
  void TestAsMultiLine(int32_t ALine, const String& AExpr, const String& AExpected);

  // --- Other primitives ---
  // The evaluation must raise AExceptionClass (or a descendant) whose message contains AMessagePart, ignoring case.
  void TestError(int32_t ALine, const String& AExpr, const TExceptionClassRef& AExceptionClass,
                 const String& AMessagePart);
  template <class E>
  void TestError(int32_t ALine, const String& AExpr, const String& AMessagePart) {
    TestError(ALine, AExpr, ExceptionClass<E>(), AMessagePart);
  }
  // The evaluation must give a failure value whose reason contains AReasonPart, ignoring case. AMode must be true.
  void TestFailure(int32_t ALine, const String& AExpr, bool AMode, const String& AReasonPart);
  // A condition computed outside the language.
  void Check(int32_t ALine, const String& ADescription, bool ACondition);
  // AExpr saves a value to the file named by the language variable FileName, which the primitive sets to
  // "quorbex_selftest.txt" in a folder of the run's own (made by mkdtemp and removed afterwards, so no planted
  // link can redirect the write); the evaluation must succeed and the file, read as UTF-8, must hold AText.
  void TestSavedText(int32_t ALine, const String& AExpr, const String& AText);
  // Name-universe families of Boolean tests. AShortUniverse leaves "ö", "ü" and "ë" out of the universe.
  void TestCharPredicate(int32_t ALine, const String& AFunction, const String& AMembers);
  void TestVariablePredicate(int32_t ALine, const String& AFunction, const String& AMembers,
                             bool AShortUniverse = false);
  void TestVariableImplication(int32_t ALine, const String& AFunction, const String& AImplied,
                               bool AShortUniverse = false);
  // The number-format generator; ANumFmt indexes ANumFmtNames, ADigits -1 for none.
  void TestNumFmt(int32_t ALine, const String& ANumber, int32_t ANumFmt, int32_t ADigits,
                  const std::vector<String>& AExpected);
  void TestNumFmt(int32_t ALine, const String& ANumber, int32_t ANumFmt, const std::vector<String>& AExpected);
  void TestPredefinedConstants();
  void StartTimer();
  void StopTimer();
  void TestTimeAtMost(int32_t ALine, double AMaxSeconds);
  void TestTimeBetween(int32_t ALine, double AMinSeconds, double AMaxSeconds);
  void WaitIfNearMidnight();

 private:
  TQBKernel* FKernel;
  int32_t FTestCount = 0;
  int32_t FSuccessCount = 0;
  int32_t FFailCount = 0;
  int32_t FChapterNumber = 0;
  std::vector<TTestItem> FFailList;
  long double FEps = -1.0L;
  uint64_t FLastStatTime = 0;
  int64_t FTimerStart = 0;
  String FRowLocation;  // "table:line" of the row being run, shown in its failures instead of the line alone
  std::vector<TSuiteRowOutcome> FOutcomes;

  void RunRow(const TSuiteRow& ARow, const TSuiteEnv& AEnv);
  // Evaluates a row's context lines; with ARecord a line that fails fails the row and ends the context.
  bool RunContext(const std::vector<std::string>& ALines, const TSuiteEnv& AEnv, bool ARecord);

  void TestBody(int32_t ALine, const String& AExpr, const TQuorbexObject& AExpected, bool ACompareText,
                const String& AExpectedText);
  void RecordFailure(int32_t ALine, const String& AExpr, const String& AExpected, const String& AActual);
  bool ObjectsEqual(const TQuorbexObject& AActual, const TQuorbexObject& AExpected) const;
  // Evaluates through the kernel; nullptr when the kernel gives nothing.
  const TQuorbexObject* Evaluate(const String& AExpr);
};

// One generated test of TestNumFmt: the expression inside AsSingleLine and the expected text.
struct TNumFmtCase {
  String Expr;
  String Expected;
};
// Every test TestNumFmt makes, in order (the generator without the kernel).
std::vector<TNumFmtCase> ExpandNumFmt(const String& ANumber, int32_t ANumFmt, int32_t ADigits,
                                      const std::vector<String>& AExpected);
// Digit grouping of an expected number text (groups of AGroup; AGroup ≤ 0 leaves the text as it is).
String GroupDigitsOfText(const String& AText, int32_t AGroup);
