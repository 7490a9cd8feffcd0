// The row tables of the suite and of the function tests: their format, read into rows, and the native arithmetic of
// expected values. Plain C++ without the kernel, so that the build-time checker (tools/suitegen) shares it.
#pragma once

#include <complex>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

// A fault of a table, named by the table and the line in it ("02-syntax.qbt:14: …").
class ESuiteTableError : public std::runtime_error {
 public:
  ESuiteTableError(const std::string& ATable, int32_t ALine, const std::string& AMessage);
};

// A node of an expected value as the table writes it: numbers and their arithmetic, names, texts, calls, tuples
// "(…)", sets "{…}", lists "'(…)" and name-value pairs "a: b" (inside calls).
struct TSuiteLit {
  enum class EKind { Number, Name, Text, Call, Unary, Binary, Tuple, Set, List, Pair };
  EKind Kind = EKind::Number;
  std::string Value;  // the number's text, the name, the text's characters, the called name or the operator
  std::string Flags;  // of a text: "m" math signs, "g" figure spaces
  std::vector<TSuiteLit> Items;
};

// The primitives of the test framework a row can name.
enum class ESuitePrimitive {
  Integer, Real, Rational, Complex, Boolean, String, RealVector, ComplexVector, RealMatrix, ComplexMatrix,
  Color, ColorHSL, ColorHSV, Signal, SingleLine, MultiLine, General, Error, Failure,
  CharPredicate, VarPredicate, VarImplication, NumFmt, SavedText
};

// A generated family: the row once for every integer of From..To except the listed ones.
struct TSuiteFamily {
  std::string Var;
  int64_t From = 0;
  int64_t To = 0;
  std::vector<int64_t> Except;
};

struct TSuiteRow {
  int32_t Line = 0;
  ESuitePrimitive Primitive = ESuitePrimitive::General;
  std::string Expr;  // the language text; "⟪…⟫" pieces are computed natively
  // The expected value; for error the class name and the message part, for numfmt the format name, the digits
  // and the texts, for the predicates the members or the implied function.
  std::vector<TSuiteLit> Expected;
  std::optional<TSuiteLit> Text;       // the single-line text compared as well
  std::optional<TSuiteLit> Tolerance;  // this row's own tolerance
  double Within = -1;                  // seconds the evaluation may take; negative: not timed
  bool Short = false;                  // the short name universe of the predicates
  std::string Tag;                     // what the row waits for; empty for a row that must pass
  std::vector<std::string> Given;      // evaluated in order before the row, each on its own
                                       // (a line that begins with SuiteFailingLineMark must fail)
  std::vector<std::string> After;      // evaluated in order after the row, each on its own
  std::optional<TSuiteFamily> Family;
};

struct TSuiteTable {
  std::string Name;
  std::vector<TSuiteRow> Rows;
};

// The rows of one table; a table fault raises ESuiteTableError. A table without rows is a fault.
TSuiteTable ParseSuiteTable(const std::string& AName, const std::string& AText);

// Values of a family's variable (and of nothing else) while a row is expanded.
using TSuiteEnv = std::vector<std::pair<std::string, int64_t>>;

// The number a node stands for, computed in 80-bit reals (π, e and i are known; functions: sqrt, sin, cos, tan,
// exp, ln, abs); anything else raises ESuiteTableError with line 0.
std::complex<long double> SuiteNumber(const TSuiteLit& ALit, const TSuiteEnv& AEnv);
// The exact value of integer arithmetic (+ − ⋅ / ^ with whole exponents) as a reduced fraction; nothing when the
// node is not such arithmetic or leaves the 64-bit range.
std::optional<std::pair<int64_t, int64_t>> SuiteExact(const TSuiteLit& ALit, const TSuiteEnv& AEnv);
// AText with every "⟪piece⟫" replaced: a number in its shortest exact form, a text, or "n × text" repeated.
std::string ExpandSuitePieces(const std::string& AText, const TSuiteEnv& AEnv);
// The integers a row is run for: its family's, or one pass without a variable.
std::vector<TSuiteEnv> SuiteRowPasses(const TSuiteRow& ARow);
// The name of a primitive as tables write it.
const char* SuitePrimitiveName(ESuitePrimitive APrimitive);

// A table as the build embeds it: its file name and its text (tools/suitegen writes the arrays).
// Marks a context line written "given failing:": it must fail, so that its failure is the session's last error.
inline constexpr char SuiteFailingLineMark = '\x01';

struct TSuiteSource {
  const char* Name;
  const char* Text;
};
