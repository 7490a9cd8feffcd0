// The row loop of the test framework: each row of a table mapped to its primitive, its expected value built from
// the table's literal form.
#include <cmath>

#include <optional>

#include "QBClock.h"
#include "QBColorValues.h"
#include "QBKernel.h"
#include "QBKernelDefs.h"
#include "QBMatrixValues.h"
#include "QBSetValues.h"
#include "QBStringValues.h"
#include "QBValueFactories.h"
#include "QBVectorValues.h"
#include "SelfTest.h"
#include "SelfTestData.h"
#include "SuiteChapters.h"
#include "SuiteTable.h"

namespace {

using EKind = TSuiteLit::EKind;

constexpr const char* TestFolderVariable = "TestFolder";

// A table fault the build check could not see (it knows no kernel) stops the run like any fault of the test data.
[[noreturn]] void TableFault(const std::string& AMessage) {
  // The message comes in as UTF-8 and is converted here. Being [[noreturn]], the function may
  // stand as the last statement of helpers that return a value.
  throw EAssertionFailed(u"TSelfTester.RunTable: " + Utf8ToUtf16(AMessage));
}

// Evaluates a literal with the variables of one pass. A bad literal makes SuiteNumber throw
// ESuiteTableError, which is turned into EAssertionFailed here, so the callers meet one kind of
// exception for a table fault.
std::complex<long double> Number(const TSuiteLit& ALit, const TSuiteEnv& AEnv) {
  try {
    return SuiteNumber(ALit, AEnv);
  } catch (const ESuiteTableError& E) {
    TableFault(E.what());
  }
}

long double Real(const TSuiteLit& ALit, const TSuiteEnv& AEnv) {
  const std::complex<long double> z = Number(ALit, AEnv);
  // A literal can compute to a complex number: sqrt(-4) gives 2i. It is refused rather than cut
  // down to its real part.
  if (z.imag() != 0) TableFault("a real number expected");
  return z.real();
}

// Computes the ⟪…⟫ pieces while the text is still UTF-8, since their delimiters are found by
// bytes, and converts the finished text afterwards.
String Expanded(const std::string& AText, const TSuiteEnv& AEnv) {
  try {
    return Utf8ToUtf16(ExpandSuitePieces(AText, AEnv));
  } catch (const ESuiteTableError& E) {
    TableFault(E.what());
  }
}

// A text literal: its pieces computed, "¶" as CR LF, then the math signs and figure spaces its flags ask for.
String TextOf(const TSuiteLit& ALit, const TSuiteEnv& AEnv) {
  if (ALit.Kind != EKind::Text) TableFault("a text expected");
  String s;
  // The pieces are expanded before this loop, so a "¶" that comes out of a piece turns into a line
  // break too.
  for (char16_t c : Expanded(ALit.Value, AEnv)) {
    if (c == u'¶') s += u"\r\n";
    else s += c;
  }
  if (ALit.Flags.find('m') != std::string::npos) s = ToMathSigns(s);
  if (ALit.Flags.find('g') != std::string::npos) s = ToFigureSpaces(s);
  return s;
}

// "(x)" is x itself: a vector or a matrix row of one number.
std::vector<long double> RealItems(const TSuiteLit& ALit, const TSuiteEnv& AEnv) {
  // The reader drops the brackets of "(5)", so a lone number arrives here as a plain literal and
  // becomes the one-element vector {5}.
  if (ALit.Kind != EKind::Tuple) return {Real(ALit, AEnv)};
  std::vector<long double> v;
  for (const TSuiteLit& item : ALit.Items) v.push_back(Real(item, AEnv));
  return v;
}

std::vector<TQBC> ComplexItems(const TSuiteLit& ALit, const TSuiteEnv& AEnv) {
  std::vector<TQBC> v;
  // Both arms of the conditional yield a vector by value, which the loop keeps alive; a literal
  // that is no tuple is walked as a list of one.
  for (const TSuiteLit& item : ALit.Kind == EKind::Tuple ? ALit.Items : std::vector<TSuiteLit>{ALit}) {
    const std::complex<long double> z = Number(item, AEnv);
    v.push_back(TQBC(z.real(), z.imag()));
  }
  return v;
}

// The rows of a matrix one after the other, and the number of columns.
template <class T, class F>
std::vector<T> MatrixItems(const TSuiteLit& ALit, const TSuiteEnv& AEnv, int32_t& ACols, F ARowItems) {
  // ARowItems is RealItems or ComplexItems and turns one row into its numbers. For ((1, 2), (3,
  // 4)) the result is 1, 2, 3, 4 with ACols = 2; for (1, 2) each number is a row of its own and
  // ACols is 1.
  if (ALit.Kind != EKind::Tuple || ALit.Items.empty()) TableFault("a tuple of rows expected");
  std::vector<T> entries;
  // -1 means that no row has been read yet: the first row sets the width, and the later ones must
  // match it.
  ACols = -1;
  for (const TSuiteLit& row : ALit.Items) {
    const std::vector<T> items = ARowItems(row, AEnv);
    if (ACols >= 0 && static_cast<int32_t>(items.size()) != ACols) TableFault("the matrix's rows differ in length");
    ACols = static_cast<int32_t>(items.size());
    entries.insert(entries.end(), items.begin(), items.end());
  }
  return entries;
}

// Declared ahead because CallValue and GeneralValue call each other: a structure's values are
// general values, which may be structures again.
TQBObjectPtr GeneralValue(const TSuiteLit& ALit, const TSuiteEnv& AEnv);

// The kind follows from the computed value and not from the way it is written: i*i has no
// imaginary part left and gives a real number.
TQBObjectPtr NumberValue(const std::complex<long double>& AValue) {
  if (AValue.imag() == 0) return NewRealNumber(AValue.real());
  return NewComplexNumber(TQBC(AValue.real(), AValue.imag()));
}

// A colour "rgb(r, g, b)", "hsl(h, s, l)" or "hsv(h, s, v)".
TQBObjectPtr ColorValue(const TSuiteLit& ALit, const TSuiteEnv& AEnv) {
  // The form is chosen by the name in the literal, and its three arguments may be computed
  // numbers. They are evaluated as long double and narrowed to double for the colour types.
  if (ALit.Kind != EKind::Call || ALit.Items.size() != 3) TableFault("a colour expected");
  const double a = static_cast<double>(Real(ALit.Items[0], AEnv)), b = static_cast<double>(Real(ALit.Items[1], AEnv)),
               c = static_cast<double>(Real(ALit.Items[2], AEnv));
  if (ALit.Value == "rgb") return std::make_unique<TQuorbexColor>(TRGB(a, b, c), 1.0);
  if (ALit.Value == "hsl") return std::make_unique<TQuorbexColor>(THSL(a, b, c), 1.0);
  if (ALit.Value == "hsv") return std::make_unique<TQuorbexColor>(THSV(a, b, c), 1.0);
  TableFault("unknown colour form \"" + ALit.Value + "\"");
}

// Builds a fresh object at each call. A null result is no fault: it tells GeneralValue and
// IsNumeric that the name belongs to a number, such as π or a family's variable.
TQBObjectPtr NamedValue(const std::string& AName) {
  if (AName == "true" || AName == "false") return NewBoolean(AName == "true");
  if (AName == "null") return std::make_unique<TQuorbexNullObject>();
  if (AName == "SamplePerson1") return SamplePerson1();
  if (AName == "SamplePerson2") return SamplePerson2();
  if (AName == "SamplePerson3") return SamplePerson3();
  if (AName == "SamplePerson4") return SamplePerson4();
  if (AName == "SampleParents") return SampleParents();
  return nullptr;
}

// Tries the forms that build objects first. Whatever is left must be a function of numbers such as
// sqrt(2); an unknown name, or MakeName with a wrong number of arguments, ends in a table fault
// from Number.
TQBObjectPtr CallValue(const TSuiteLit& ALit, const TSuiteEnv& AEnv) {
  if (ALit.Value == "rgb" || ALit.Value == "hsl" || ALit.Value == "hsv") return ColorValue(ALit, AEnv);
  if (ALit.Value == "MakeName" && ALit.Items.size() == 2)
    return MakeName(TextOf(ALit.Items[0], AEnv), TextOf(ALit.Items[1], AEnv));
  if (ALit.Value == "struct") {
    std::vector<String> names;
    std::vector<TQBObjectPtr> values;
    for (const TSuiteLit& pair : ALit.Items) {
      // The kind is checked before the items are touched, because a Pair is what guarantees the
      // two entries read below: the name at 0 and the value at 1.
      if (pair.Kind != EKind::Pair) TableFault("a structure wants \"name\": value pairs");
      names.push_back(TextOf(pair.Items[0], AEnv));
      values.push_back(GeneralValue(pair.Items[1], AEnv));
    }
    // Both lists were filled in step, so names[k] belongs to values[k]; the values are moved,
    // since they are owning pointers.
    return TQuorbexStructure::CreateWithValue(names, std::move(values));
  }
  return NumberValue(Number(ALit, AEnv));
}

// A coarse test made before a tuple is taken as a vector. It rejects names that NamedValue can
// build, such as true, but lets calls through; a call that yields no number is caught when
// ComplexItems evaluates it.
bool IsNumeric(const TSuiteLit& ALit) {
  return ALit.Kind != EKind::Text && ALit.Kind != EKind::Tuple && ALit.Kind != EKind::Set &&
         ALit.Kind != EKind::List && !(ALit.Kind == EKind::Name && NamedValue(ALit.Value));
}

// A value of the kind its literal form shows: whole numbers are integers, fractions of them rationals, other numbers
// reals or complex numbers; a tuple of numbers is a vector, a tuple of tuples a matrix.
TQBObjectPtr GeneralValue(const TSuiteLit& ALit, const TSuiteEnv& AEnv) {
  switch (ALit.Kind) {
    case EKind::Text:
      return NewString(TextOf(ALit, AEnv));
    case EKind::Name:
      // A name that NamedValue does not know leaves the switch and is evaluated as a number below.
      if (TQBObjectPtr v = NamedValue(ALit.Value)) return v;
      break;
    case EKind::Call:
      return CallValue(ALit, AEnv);
    case EKind::Set:
    case EKind::List: {
      std::vector<TQBObjectPtr> items;
      for (const TSuiteLit& item : ALit.Items) items.push_back(GeneralValue(item, AEnv));
      if (ALit.Kind == EKind::Set) return MakeObjSet(std::move(items));
      return MakeObjArray(std::move(items));
    }
    case EKind::Tuple: {
      // The first item alone decides between matrix and vector. In (1, (2, 3)) the first item is a
      // number, so the tuple is taken for a vector and the inner tuple is then refused.
      if (!ALit.Items.empty() && ALit.Items[0].Kind == EKind::Tuple) {
        int32_t cols = 0;
        // The entries are read as complex numbers first, to learn whether any has an imaginary
        // part. If none has, the literal is evaluated again as long doubles for the real matrix;
        // the vector branch below works the same way.
        const std::vector<TQBC> entries = MatrixItems<TQBC>(ALit, AEnv, cols, ComplexItems);
        bool real = true;
        for (const TQBC& z : entries) real = real && z.Im == 0;
        if (!real) return TQuorbexComplexMatrix::CreateWithValue(TComplexMatrix(entries, cols));
        return TQuorbexRealMatrix::CreateWithValue(TRealMatrix(MatrixItems<long double>(ALit, AEnv, cols, RealItems), cols));
      }
      for (const TSuiteLit& item : ALit.Items)
        if (!IsNumeric(item)) TableFault("a vector holds numbers only");
      const std::vector<TQBC> entries = ComplexItems(ALit, AEnv);
      bool real = true;
      for (const TQBC& z : entries) real = real && z.Im == 0;
      if (!real) return TQuorbexComplexVector::CreateWithValue(TComplexVector(entries));
      return TQuorbexRealVector::CreateWithValue(TRealVector(RealItems(ALit, AEnv)));
    }
    case EKind::Pair:
      TableFault("a name-value pair outside a structure");
    default:
      break;
  }
  // Exactness is tried before floating point: 6/3 reduces to 2/1 and gives an integer, 6/4 gives
  // the rational 3/2, while 0.5 is not exact because of its decimal point and becomes a real
  // number.
  if (const auto exact = SuiteExact(ALit, AEnv)) {
    if (exact->second == 1) return NewInteger(exact->first);
    return NewRationalNumber(TRationalNumber(exact->first, exact->second));
  }
  return NumberValue(Number(ALit, AEnv));
}

// Maps the class name written in an error row to the reference that TestError takes. A class
// missing from this list cannot be named in a table, so a new one has to be added here.
TExceptionClassRef ExceptionClassNamed(const std::string& AName) {
  static const TExceptionClassRef Classes[] = {
      ExceptionClass<ESyntaxException>(),   ExceptionClass<EParseException>(),    ExceptionClass<EExpressionException>(),
      ExceptionClass<ERuntimeException>(),  ExceptionClass<EKernelException>(),   ExceptionClass<EMathError>(),
      ExceptionClass<EConvertError>(),      ExceptionClass<EAssertionFailed>(),
  };
  for (const TExceptionClassRef& c : Classes)
    if (c.Name == Utf8ToUtf16(AName)) return c;
  TableFault("unknown exception class \"" + AName + "\"");
}

// The result is the position in ANumFmtNames, which TestNumFmt receives in place of the name.
int32_t NumFmtIndex(const std::string& AName) {
  for (size_t k = 0; k < ANumFmtNames.size(); ++k)
    if (ANumFmtNames[k] == Utf8ToUtf16(AName)) return static_cast<int32_t>(k);
  TableFault("unknown number format \"" + AName + "\"");
}

}  // namespace

void TSelfTester::RunTable(const TSuiteTable& ATable) {
  const String table = Utf8ToUtf16(ATable.Name);
  // The date chapter's tables run under the fixed clock, which their end (also by an exception) sets back.
  std::optional<TFixedClockScope> clock;
  // rfind with start 0 can match only at the beginning, so this tests for a prefix without
  // searching the whole name.
  if (ATable.Name.rfind(DateChapterPrefix, 0) == 0) clock.emplace(DateChapterMoment);
  for (const TSuiteRow& row : ATable.Rows) {
    // Remembered so that the row's outcome can be told from the growth of the count, whichever
    // pass or context line adds to it.
    const int32_t failedBefore = FFailCount;
    FRowLocation = table + u":" + IntToStr(row.Line);
    // The reset sits in a destructor so that it also happens when a table fault leaves the loop by
    // an exception. The object is made anew for each row, hence a tolerance set by one row does
    // not reach the next.
    struct TRowEnd {
      TSelfTester& T;
      // Nothing a row arms outlives it.
      ~TRowEnd() {
        T.FEps = -1.0L;
        T.FRowLocation.clear();
      }
    } rowEnd{*this};
    // A row without a family has a single pass with no variables; a family runs once for each of
    // its members.
    for (const TSuiteEnv& env : SuiteRowPasses(row)) RunRow(row, env);
    // There is one outcome per row, not per pass: a single failing member marks the whole family
    // as failed. A row left by an exception adds no outcome.
    FOutcomes.push_back({table, row.Line, Utf8ToUtf16(row.Tag), FFailCount == failedBefore});
  }
}

// Evaluates context lines in order. With ARecord the first fault is counted as a failed test and
// false is returned, which makes RunRow skip the expression; without it faults are passed over and
// the remaining lines still run.
bool TSelfTester::RunContext(const std::vector<std::string>& ALines, const TSuiteEnv& AEnv, bool ARecord) {
  for (const std::string& line : ALines) {
    // ParseSuiteTable puts this mark in front of the lines written after "given failing:"; it is
    // cut off before the text is evaluated.
    const bool mustFail = !line.empty() && line[0] == SuiteFailingLineMark;
    // This stands outside the try block, so a table fault in the line leaves the function instead
    // of being taken for the line's own fault.
    const String text = Expanded(mustFail ? line.substr(1) : line, AEnv);
    String fault;
    try {
      const TQuorbexObject* result = Evaluate(text);
      const auto* failure = QBOCast<TQuorbexFailure>(result);
      if (failure && !mustFail) fault = u"failure (" + failure->FailureReason() + u")";
      if (!failure && mustFail) fault = u"no failure";
    } catch (const Exception& E) {
      // An exception is a fault even for a line that has to fail; what such a line must produce is
      // a TQuorbexFailure as its value.
      fault = ExceptionClassName(E) + u": " + E.Message();
    }
    if (!fault.empty() && ARecord) {
      ++FTestCount;
      ++FFailCount;
      RecordFailure(0, (mustFail ? u"given failing: " : u"given: ") + text, mustFail ? u"a failure" : u"a value", fault);
      return false;
    }
  }
  return true;
}

// A row that names the language variable TestFolder gets a sample folder of its own (TSampleFolder).
static bool NamesTestFolder(const TSuiteRow& ARow) {
  // A plain substring search in the unexpanded text, so a longer name that contains the variable's
  // name counts as well.
  const auto names = [](const std::string& AText) { return AText.find(TestFolderVariable) != std::string::npos; };
  if (names(ARow.Expr)) return true;
  for (const std::string& line : ARow.Given)
    if (names(line)) return true;
  for (const std::string& line : ARow.After)
    if (names(line)) return true;
  return false;
}

// Runs one pass of a row: the sample folder if needed, the given lines, the expression with its
// primitive, the time bound and finally the after lines.
void TSelfTester::RunRow(const TSuiteRow& ARow, const TSuiteEnv& AEnv) {
  if (OnRowStart) OnRowStart();
  // Declared at function level so that the folder object lives until RunRow returns and is still
  // there for the after lines.
  std::optional<TSampleFolder> folder;
  if (NamesTestFolder(ARow)) {
    folder.emplace();
    String quoted;
    // The path is written into a string literal of the language, where a quote is doubled: a"b
    // becomes a""b.
    for (char16_t c : folder->Path) quoted += c == u'"' ? String(u"\"\"") : String(1, c);
    const auto* assigned =
        folder->Path.empty() ? nullptr
                             : QBOCast<TQuorbexString>(Evaluate(Utf8ToUtf16(TestFolderVariable) + u" ≔ \"" + quoted + u"\""));
    // The assigned value is read back and compared with the path, so a failed assignment shows up
    // here and not as a puzzling result of the row.
    if (!assigned || assigned->ToString() != folder->Path) {
      ++FTestCount;
      ++FFailCount;
      RecordFailure(ARow.Line, Expanded(ARow.Expr, AEnv), u"a sample folder", u"no sample folder could be made");
      return;
    }
  }
  if (RunContext(ARow.Given, AEnv, true)) {
    const int32_t line = ARow.Line;
    const String expr = Expanded(ARow.Expr, AEnv);
    // ReadExpected stores at least one literal for each primitive, which makes front() valid.
    const TSuiteLit& e = ARow.Expected.front();
    const bool compareText = ARow.Text.has_value();
    const String text = compareText ? TextOf(*ARow.Text, AEnv) : String();
    // Set before the primitive runs, and evaluated in each pass, so a tolerance may depend on the
    // family's variable.
    if (ARow.Tolerance) SetEpsilon(Real(*ARow.Tolerance, AEnv));
    // A negative Within means that the row has no time bound. The timer also covers the evaluation
    // of the expected value inside the switch.
    if (ARow.Within >= 0) StartTimer();
    switch (ARow.Primitive) {
      case ESuitePrimitive::Integer:
      case ESuitePrimitive::Rational: {
        const auto exact = SuiteExact(e, AEnv);
        // CheckShape tried the first pass alone; a later member of a family can still leave the
        // exact range.
        if (!exact) TableFault("an exact number expected");
        if (ARow.Primitive == ESuitePrimitive::Integer)
          TestInteger(line, expr, exact->first, compareText, text);
        else
          TestRational(line, expr, TRationalNumber(exact->first, exact->second), compareText, text);
        break;
      }
      case ESuitePrimitive::Real:
        TestReal(line, expr, Real(e, AEnv), compareText, text);
        break;
      case ESuitePrimitive::Complex: {
        const std::complex<long double> z = Number(e, AEnv);
        TestComplex(line, expr, TQBC(z.real(), z.imag()), compareText, text);
        break;
      }
      case ESuitePrimitive::Boolean:
        TestBoolean(line, expr, e.Value == "true");
        break;
      case ESuitePrimitive::String:
        TestString(line, expr, TextOf(e, AEnv), compareText, text);
        break;
      case ESuitePrimitive::RealVector:
        TestRealVector(line, expr, RealItems(e, AEnv));
        break;
      case ESuitePrimitive::ComplexVector:
        TestComplexVector(line, expr, ComplexItems(e, AEnv));
        break;
      case ESuitePrimitive::RealMatrix: {
        int32_t cols = 0;
        const std::vector<long double> entries = MatrixItems<long double>(e, AEnv, cols, RealItems);
        TestRealMatrix(line, expr, cols, entries);
        break;
      }
      case ESuitePrimitive::ComplexMatrix: {
        int32_t cols = 0;
        const std::vector<TQBC> entries = MatrixItems<TQBC>(e, AEnv, cols, ComplexItems);
        TestComplexMatrix(line, expr, cols, entries);
        break;
      }
      // One case serves the three primitives, because ColorValue takes the colour form from the
      // literal and not from the primitive.
      case ESuitePrimitive::Color:
      case ESuitePrimitive::ColorHSL:
      case ESuitePrimitive::ColorHSV:
        Test(line, expr, ColorValue(e, AEnv), compareText, text);
        break;
      // Anything but success and failure counts as null here; CheckShape has already refused other
      // words.
      case ESuitePrimitive::Signal:
        TestSignal(line, expr,
                   e.Value == "success"   ? TSignalObjectKind::soSuccess
                   : e.Value == "failure" ? TSignalObjectKind::soFailure
                                          : TSignalObjectKind::soNull);
        break;
      case ESuitePrimitive::SingleLine:
        TestAsSingleLine(line, expr, TextOf(e, AEnv));
        break;
      case ESuitePrimitive::MultiLine:
        TestAsMultiLine(line, expr, TextOf(e, AEnv));
        break;
      case ESuitePrimitive::General:
        Test(line, expr, GeneralValue(e, AEnv), compareText, text);
        break;
      case ESuitePrimitive::Error:
        // The second literal is the optional part of the message; without it an empty string is
        // passed.
        TestError(line, expr, ExceptionClassNamed(e.Value),
                  ARow.Expected.size() > 1 ? TextOf(ARow.Expected[1], AEnv) : String());
        break;
      case ESuitePrimitive::Failure:
        TestFailure(line, expr, true, TextOf(e, AEnv));
        break;
      case ESuitePrimitive::CharPredicate:
        TestCharPredicate(line, expr, TextOf(e, AEnv));
        break;
      case ESuitePrimitive::VarPredicate:
        TestVariablePredicate(line, expr, TextOf(e, AEnv), ARow.Short);
        break;
      case ESuitePrimitive::VarImplication:
        TestVariableImplication(line, expr, Utf8ToUtf16(e.Value), ARow.Short);
        break;
      case ESuitePrimitive::SavedText:
        TestSavedText(line, expr, TextOf(e, AEnv));
        break;
      case ESuitePrimitive::NumFmt: {
        // Expected[0] is the format name and Expected[1] either the digits or already a text. With
        // a name, 3, "a" and "b", digits is 3 and the texts start at 2; without digits they start
        // at 1 and digits stays -1.
        size_t first = 1;
        int32_t digits = -1;
        if (ARow.Expected[1].Kind != EKind::Text) {
          digits = static_cast<int32_t>(SuiteExact(ARow.Expected[1], AEnv).value_or(std::make_pair(-1, 1)).first);
          first = 2;
        }
        std::vector<String> expected;
        for (size_t k = first; k < ARow.Expected.size(); ++k) expected.push_back(TextOf(ARow.Expected[k], AEnv));
        TestNumFmt(line, expr, NumFmtIndex(e.Value), digits, expected);
        break;
      }
    }
    if (ARow.Within >= 0) {
      StopTimer();
      TestTimeAtMost(line, ARow.Within * TimeBoundScale);
    }
  }
  // The after lines run even when a given line failed, so they can undo what the earlier given
  // lines did.
  RunContext(ARow.After, AEnv, false);
}
