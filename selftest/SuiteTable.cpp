// The row tables of the suite and of the function tests: their format, read into rows, and the native arithmetic of
// expected values.
#include "SuiteTable.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

// These signs take several bytes in UTF-8, so positions have to move on by their size() and never
// by one.
const std::string Arrow = "⟶";
const std::string PieceOpen = "⟪";
const std::string PieceClose = "⟫";

struct TPrimitiveName {
  ESuitePrimitive Primitive;
  const char* Name;
};

// Read in both directions: ReadRow finds the primitive by its name, SuitePrimitiveName the name by
// its primitive. A primitive without an entry cannot be written in a table.
const TPrimitiveName PrimitiveNames[] = {
    {ESuitePrimitive::Integer, "integer"},
    {ESuitePrimitive::Real, "real"},
    {ESuitePrimitive::Rational, "rational"},
    {ESuitePrimitive::Complex, "complex"},
    {ESuitePrimitive::Boolean, "boolean"},
    {ESuitePrimitive::String, "string"},
    {ESuitePrimitive::RealVector, "realvector"},
    {ESuitePrimitive::ComplexVector, "complexvector"},
    {ESuitePrimitive::RealMatrix, "realmatrix"},
    {ESuitePrimitive::ComplexMatrix, "complexmatrix"},
    {ESuitePrimitive::Color, "color"},
    {ESuitePrimitive::ColorHSL, "colorhsl"},
    {ESuitePrimitive::ColorHSV, "colorhsv"},
    {ESuitePrimitive::Signal, "signal"},
    {ESuitePrimitive::SingleLine, "singleline"},
    {ESuitePrimitive::MultiLine, "multiline"},
    {ESuitePrimitive::General, "general"},
    {ESuitePrimitive::Error, "error"},
    {ESuitePrimitive::Failure, "failure"},
    {ESuitePrimitive::CharPredicate, "charpredicate"},
    {ESuitePrimitive::VarPredicate, "varpredicate"},
    {ESuitePrimitive::VarImplication, "varimplication"},
    {ESuitePrimitive::NumFmt, "numfmt"},
    {ESuitePrimitive::SavedText, "savedtext"},
};

// A carriage return is cut at the end only, which lets tables with CR LF line ends be read like
// those with LF. A string of blanks comes back empty.
std::string Trim(const std::string& s) {
  size_t b = 0, e = s.size();
  while (b < e && (s[b] == ' ' || s[b] == '\t')) ++b;
  while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t' || s[e - 1] == '\r')) --e;
  return s.substr(b, e - b);
}

// The position p may equal the size, where a non-empty part simply does not match; beyond the size
// std::string::compare throws std::out_of_range.
bool StartsWith(const std::string& s, size_t p, const std::string& part) {
  return s.compare(p, part.size(), part) == 0;
}

// Throws without table name and line, which the reading code does not know. ParseSuiteTable
// catches the error and adds both; during a run the message is passed on as it is.
[[noreturn]] void Fault(const std::string& AMessage) {
  throw ESuiteTableError(std::string(), 0, AMessage);
}

// Reads literals from one line of a table.
class TLitReader {
 public:
  TLitReader(const std::string& AText, size_t AStart) : S(AText), P(AStart) {}

  // Skips blanks first, so after a false result Rest()[0] is the first character of the next
  // token. ReadExpected relies on this order.
  bool AtEnd() {
    SkipSpaces();
    return P >= S.size();
  }
  size_t Position() const { return P; }

  // Consumes the token only when it matches, though leading blanks are skipped either way. It
  // compares bytes and does not ask whether a word ends after the token.
  bool Accept(const std::string& AToken) {
    SkipSpaces();
    if (!StartsWith(S, P, AToken)) return false;
    P += AToken.size();
    return true;
  }
  void Expect(const std::string& AToken) {
    if (!Accept(AToken)) Fault("\"" + AToken + "\" expected at \"" + Rest() + "\"");
  }
  std::string Rest() const { return P < S.size() ? S.substr(P) : std::string("end of line"); }

  // A bare word (an option, a tag, a class name); empty when none follows.
  std::string Word() {
    // The word ends at a blank, a quote, a comma or the end of the line, and at nothing else;
    // "n=1" would be one word. When it stops at once, the result is empty and the callers turn
    // that into a fault.
    SkipSpaces();
    const size_t b = P;
    while (P < S.size() && S[P] != ' ' && S[P] != '\t' && S[P] != '"' && S[P] != ',') ++P;
    return S.substr(b, P - b);
  }

  // Entry of a recursive descent: Sum reads Products, Product reads Unaries, Unary reads an Atom,
  // and brackets lead back to Sum. It stops at the first token that continues no sum, leaving it
  // for the caller. The loop groups from the left: 10 - 4 - 3 is (10 - 4) - 3 = 3.
  TSuiteLit Sum() {
    TSuiteLit left = Product();
    for (;;) {
      std::string op;
      if (Accept("+")) op = "+";
      else if (Accept("-") || Accept("−")) op = "-";
      else return left;
      left = Binary(op, std::move(left), Product());
    }
  }

 private:
  // A reference, not a copy: the string given to the constructor must outlive the reader.
  const std::string& S;
  size_t P;

  void SkipSpaces() {
    while (P < S.size() && (S[P] == ' ' || S[P] == '\t')) ++P;
  }

  // The left operand is at index 0 and the right one at 1; Exact, SuiteNumber and Piece depend on
  // that order.
  static TSuiteLit Binary(const std::string& AOp, TSuiteLit ALeft, TSuiteLit ARight) {
    TSuiteLit n;
    n.Kind = TSuiteLit::EKind::Binary;
    n.Value = AOp;
    n.Items.push_back(std::move(ALeft));
    n.Items.push_back(std::move(ARight));
    return n;
  }

  TSuiteLit Product() {
    TSuiteLit left = Unary();
    for (;;) {
      std::string op;
      if (Accept("*") || Accept("⋅")) op = "*";
      else if (Accept("/")) op = "/";
      else if (Accept("×")) op = "×";
      else return left;
      left = Binary(op, std::move(left), Unary());
    }
  }

  // The sign is taken before the power, so -2^2 is -(2^2) = -4. The exponent is read by Unary
  // again, which allows 2^-3 and groups 2^3^2 from the right, as 2^9.
  TSuiteLit Unary() {
    if (Accept("-") || Accept("−")) {
      TSuiteLit n;
      n.Kind = TSuiteLit::EKind::Unary;
      n.Value = "-";
      n.Items.push_back(Unary());
      return n;
    }
    TSuiteLit base = Atom();
    if (Accept("^")) return Binary("^", std::move(base), Unary());
    return base;
  }

  // The caller has already taken the opening bracket; this reads through the closing one. An empty
  // list is allowed, but after a comma another value must follow.
  std::vector<TSuiteLit> Items(const std::string& AClose, bool APairs) {
    std::vector<TSuiteLit> items;
    if (Accept(AClose)) return items;
    do {
      TSuiteLit item = Sum();
      // Pairs are read only in the arguments of a call; in tuples, sets and lists a colon ends the
      // item and then fails at Expect.
      if (APairs && Accept(":")) {
        TSuiteLit pair;
        pair.Kind = TSuiteLit::EKind::Pair;
        pair.Items.push_back(std::move(item));
        pair.Items.push_back(Sum());
        item = std::move(pair);
      }
      items.push_back(std::move(item));
    } while (Accept(","));
    Expect(AClose);
    return items;
  }

  // Bytes from 0x80 up count as letters, so that names such as π work in UTF-8. The parameter is
  // an unsigned char because std::isalpha and std::isdigit are undefined for negative values other
  // than EOF.
  static bool IsNameByte(unsigned char c, bool AFirst) {
    return std::isalpha(c) || c == '_' || c >= 0x80 || (!AFirst && std::isdigit(c));
  }
  // Operators written with several bytes, which never belong to a name.
  bool AtOperator() const {
    for (const char* op : {"−", "⋅", "×", "⟫", "⟪"})
      if (StartsWith(S, P, op)) return true;
    return false;
  }

  // Decides by the first character. The order matters: numbers come first, then texts, since the
  // flags m and g are also letters a name may start with, then brackets and finally names.
  TSuiteLit Atom() {
    SkipSpaces();
    TSuiteLit n;
    if (P >= S.size()) Fault("a value expected at the end of the line");
    const unsigned char c = static_cast<unsigned char>(S[P]);
    if (std::isdigit(c) || (c == '.' && P + 1 < S.size() && std::isdigit(static_cast<unsigned char>(S[P + 1])))) {
      const size_t b = P;
      while (P < S.size() && std::isdigit(static_cast<unsigned char>(S[P]))) ++P;
      // One point, and not the first of a range's "..".
      if (P < S.size() && S[P] == '.' && !StartsWith(S, P, "..")) {
        ++P;
        while (P < S.size() && std::isdigit(static_cast<unsigned char>(S[P]))) ++P;
      }
      if (P < S.size() && (S[P] == 'E' || S[P] == 'e')) {
        // Looks ahead with q and moves P only if a digit follows the "E" and its sign; otherwise
        // the letter stays unread and is no part of the number.
        size_t q = P + 1;
        if (q < S.size() && (S[q] == '+' || S[q] == '-')) ++q;
        if (q < S.size() && std::isdigit(static_cast<unsigned char>(S[q]))) {
          P = q;
          while (P < S.size() && std::isdigit(static_cast<unsigned char>(S[P]))) ++P;
        }
      }
      n.Kind = TSuiteLit::EKind::Number;
      n.Value = S.substr(b, P - b);
      // An "i" directly behind the digits makes the number imaginary: 2i has the value "2" and the
      // flag "i".
      if (P < S.size() && S[P] == 'i') {
        n.Flags = "i";
        ++P;
      }
      return n;
    }
    // Text leaves the position alone when it returns false, so a name that begins with m or g can
    // still be read below.
    if ((c == '"' || c == 'm' || c == 'g') && Text(n)) return n;
    if (Accept("(")) {
      std::vector<TSuiteLit> items = Items(")", false);
      // Brackets around a single value only group it, so a tuple never has exactly one item; those
      // who want a vector or a row accept a plain number for it. "()" gives an empty tuple.
      if (items.size() == 1) return std::move(items[0]);
      n.Kind = TSuiteLit::EKind::Tuple;
      n.Items = std::move(items);
      return n;
    }
    if (Accept("{")) {
      n.Kind = TSuiteLit::EKind::Set;
      n.Items = Items("}", false);
      return n;
    }
    if (Accept("'(")) {
      n.Kind = TSuiteLit::EKind::List;
      n.Items = Items(")", false);
      return n;
    }
    if (IsNameByte(c, true) && !AtOperator()) {
      const size_t b = P;
      while (P < S.size() && IsNameByte(static_cast<unsigned char>(S[P]), P == b) && !AtOperator()) ++P;
      n.Kind = TSuiteLit::EKind::Name;
      n.Value = S.substr(b, P - b);
      // Accept skips blanks, so a bracket after a name makes it a call even with a space between
      // them.
      if (Accept("(")) {
        n.Kind = TSuiteLit::EKind::Call;
        n.Items = Items(")", true);
      }
      return n;
    }
    Fault("a value expected at \"" + Rest() + "\"");
  }

  // A text with optional flags; false (nothing read) when the flags are no text's.
  bool Text(TSuiteLit& n) {
    // Scans with q and a local flag string, so that nothing is changed if no quote follows. P
    // moves once the opening quote is certain.
    size_t q = P;
    std::string flags;
    while (q < S.size() && (S[q] == 'm' || S[q] == 'g')) flags += S[q++];
    if (q >= S.size() || S[q] != '"' || flags.size() > 2) return false;
    P = q + 1;
    n.Kind = TSuiteLit::EKind::Text;
    n.Flags = flags;
    for (;;) {
      if (P >= S.size()) Fault("unterminated text");
      if (S[P] == '"') {
        // Inside a text a doubled quote stands for one quote: "a""b" reads as a"b. A single quote
        // ends the text.
        if (P + 1 < S.size() && S[P + 1] == '"') {
          n.Value += '"';
          P += 2;
          continue;
        }
        ++P;
        return true;
      }
      n.Value += S[P++];
    }
  }
};

// Evaluated without variables, so a bound cannot refer to the family's own name; computed bounds
// such as 6/2 are accepted because they reduce to a whole number.
int64_t FamilyBound(const TSuiteLit& ALit) {
  const auto v = SuiteExact(ALit, {});
  if (!v || v->second != 1) Fault("a family's bounds are integers");
  return v->first;
}

// "for n = -100..100 except 0, 5:" at the start of a row.
TSuiteFamily ReadFamily(TLitReader& R) {
  TSuiteFamily f;
  // Word does not stop at "=", so the variable needs a blank behind it.
  f.Var = R.Word();
  if (f.Var.empty()) Fault("a family wants its variable");
  R.Expect("=");
  f.From = FamilyBound(R.Sum());
  R.Expect("..");
  f.To = FamilyBound(R.Sum());
  if (f.To < f.From) Fault("the family's range is empty");
  if (R.Accept("except")) {
    // Exceptions may lie outside the range, where they have no effect; SuiteRowPasses merely
    // compares them with each member.
    do f.Except.push_back(FamilyBound(R.Sum()));
    while (R.Accept(","));
  }
  R.Expect(":");
  return f;
}

// Fills Expected in the fixed order that CheckShape and RunRow index by, and leaves the reader at
// the options. Names of classes, formats and signals are taken with Word and stored as Name
// literals.
void ReadExpected(TSuiteRow& ARow, TLitReader& R) {
  switch (ARow.Primitive) {
    case ESuitePrimitive::Error: {
      TSuiteLit cls;
      cls.Kind = TSuiteLit::EKind::Name;
      cls.Value = R.Word();
      if (cls.Value.empty()) Fault("an error row wants its exception class");
      ARow.Expected.push_back(cls);
      // The message part is optional; when no quote follows, the rest of the line is left to
      // ReadOptions.
      if (!R.AtEnd() && R.Rest()[0] == '"') ARow.Expected.push_back(R.Sum());
      return;
    }
    case ESuitePrimitive::NumFmt: {
      TSuiteLit format;
      format.Kind = TSuiteLit::EKind::Name;
      format.Value = R.Word();
      ARow.Expected.push_back(format);
      // The digits, when given, come before the texts.
      if (!R.AtEnd() && R.Rest()[0] != '"') ARow.Expected.push_back(R.Sum());
      // At least one text is needed. No comma stands between the digits and the first text, only
      // between the texts.
      do ARow.Expected.push_back(R.Sum());
      while (R.Accept(","));
      return;
    }
    case ESuitePrimitive::VarImplication:
    case ESuitePrimitive::Signal: {
      TSuiteLit name;
      name.Kind = TSuiteLit::EKind::Name;
      name.Value = R.Word();
      ARow.Expected.push_back(name);
      return;
    }
    default:
      ARow.Expected.push_back(R.Sum());
  }
}

// Options may come in any order, and one given again replaces the earlier value. Text and
// tolerance are kept as literals for evaluation in each pass.
void ReadOptions(TSuiteRow& ARow, TLitReader& R) {
  while (!R.AtEnd()) {
    const std::string option = R.Word();
    if (option == "text") ARow.Text = R.Sum();
    else if (option == "tol") ARow.Tolerance = R.Sum();
    else if (option == "within") ARow.Within = static_cast<double>(SuiteNumber(R.Sum(), {}).real());
    else if (option == "short") ARow.Short = true;
    else if (option == "waits") {
      ARow.Tag = R.Word();
      if (ARow.Tag.empty()) Fault("\"waits\" wants the name of what the row waits for");
    } else Fault("unknown option \"" + option + "\"");
  }
}

bool IsText(const TSuiteLit& ALit) {
  return ALit.Kind == TSuiteLit::EKind::Text;
}

// ADepth is 0 for a number, 1 for a vector and 2 for a matrix, and falls by one with each tuple
// entered. The computed values are dropped; what counts is that SuiteNumber throws for a literal
// it cannot evaluate.
void CheckNumbers(const TSuiteLit& ALit, const TSuiteEnv& AEnv, size_t ADepth) {
  if (ADepth == 0) {
    SuiteNumber(ALit, AEnv);
    return;
  }
  // "(x)" is x itself: a vector or a matrix row of one number.
  if (ALit.Kind != TSuiteLit::EKind::Tuple) {
    if (ADepth == 2) Fault("a tuple \"(…)\" expected");
    SuiteNumber(ALit, AEnv);
    return;
  }
  for (const TSuiteLit& item : ALit.Items) CheckNumbers(item, AEnv, ADepth - 1);
}

// A value of the general primitive: every name and call must be one the runner can build.
void CheckGeneral(const TSuiteLit& ALit, const TSuiteEnv& AEnv) {
  using K = TSuiteLit::EKind;
  switch (ALit.Kind) {
    case K::Name:
      // These are the names that NamedValue builds in the runner. The two lists have to agree: a
      // name added there alone is refused here as an unknown name.
      for (const char* name : {"true", "false", "null", "SamplePerson1", "SamplePerson2", "SamplePerson3",
                               "SamplePerson4", "SampleParents"})
        if (ALit.Value == name) return;
      SuiteNumber(ALit, AEnv);
      return;
    case K::Call:
      if (ALit.Value == "struct") {
        for (const TSuiteLit& pair : ALit.Items) {
          // The kind is tested first, as a Pair is sure to have the two items used here and in the
          // next statement.
          if (pair.Kind != K::Pair || !IsText(pair.Items[0])) Fault("a structure wants \"name\": value pairs");
          CheckGeneral(pair.Items[1], AEnv);
        }
        return;
      }
      if (ALit.Value == "MakeName" && ALit.Items.size() == 2 && IsText(ALit.Items[0]) && IsText(ALit.Items[1])) return;
      if ((ALit.Value == "rgb" || ALit.Value == "hsl" || ALit.Value == "hsv") && ALit.Items.size() == 3) {
        for (const TSuiteLit& c : ALit.Items) SuiteNumber(c, AEnv);
        return;
      }
      SuiteNumber(ALit, AEnv);
      return;
    case K::Set:
    case K::List:
      for (const TSuiteLit& item : ALit.Items) CheckGeneral(item, AEnv);
      return;
    case K::Tuple:
      // The first item decides between matrix and vector, by the same test as in GeneralValue.
      CheckNumbers(ALit, AEnv, !ALit.Items.empty() && ALit.Items[0].Kind == K::Tuple ? 2 : 1);
      return;
    case K::Pair:
      Fault("a name-value pair outside a structure");
    case K::Text:
      return;
    default:
      if (!SuiteExact(ALit, AEnv)) SuiteNumber(ALit, AEnv);
  }
}

// What the primitive needs of its expected value, checked with the first pass of the row.
void CheckShape(const TSuiteRow& ARow) {
  // A family whose members are all excepted, such as 1..1 except 1, has no pass at all and is
  // refused, since front() would not exist.
  const std::vector<TSuiteEnv> passes = SuiteRowPasses(ARow);
  if (passes.empty()) Fault("the family has no members");
  const TSuiteEnv& env = passes.front();
  // The expanded texts are dropped; the calls are made so that a broken piece is reported with its
  // line when the table is read. Later members of a family are not tried.
  ExpandSuitePieces(ARow.Expr, env);
  for (const std::string& g : ARow.Given) ExpandSuitePieces(g, env);
  for (const std::string& a : ARow.After) ExpandSuitePieces(a, env);
  const TSuiteLit& e = ARow.Expected.front();
  switch (ARow.Primitive) {
    case ESuitePrimitive::Integer:
    case ESuitePrimitive::Rational:
      // A rational row accepts whole numbers too; an integer row also wants the reduced
      // denominator to be 1, so 6/3 passes and 6/4 does not.
      if (!SuiteExact(e, env) || (ARow.Primitive == ESuitePrimitive::Integer && SuiteExact(e, env)->second != 1))
        Fault("an exact " + std::string(SuitePrimitiveName(ARow.Primitive)) + " expected");
      break;
    case ESuitePrimitive::Real:
    case ESuitePrimitive::Complex:
      SuiteNumber(e, env);
      break;
    case ESuitePrimitive::RealVector:
    case ESuitePrimitive::ComplexVector:
      CheckNumbers(e, env, 1);
      break;
    case ESuitePrimitive::RealMatrix:
    case ESuitePrimitive::ComplexMatrix:
      CheckNumbers(e, env, 2);
      break;
    case ESuitePrimitive::Color:
    case ESuitePrimitive::ColorHSL:
    case ESuitePrimitive::ColorHSV:
      if (e.Kind != TSuiteLit::EKind::Call || e.Items.size() != 3) Fault("a colour \"rgb(r, g, b)\" expected");
      for (const TSuiteLit& c : e.Items) SuiteNumber(c, env);
      break;
    case ESuitePrimitive::Boolean:
      if (e.Kind != TSuiteLit::EKind::Name || (e.Value != "true" && e.Value != "false"))
        Fault("true or false expected");
      break;
    case ESuitePrimitive::Signal:
      if (e.Value != "success" && e.Value != "failure" && e.Value != "null")
        Fault("success, failure or null expected");
      break;
    case ESuitePrimitive::String:
    case ESuitePrimitive::SingleLine:
    case ESuitePrimitive::MultiLine:
    case ESuitePrimitive::Failure:
    case ESuitePrimitive::CharPredicate:
    case ESuitePrimitive::VarPredicate:
    case ESuitePrimitive::SavedText:
      if (!IsText(e)) Fault("a text \"…\" expected");
      break;
    case ESuitePrimitive::NumFmt:
      // One format name and one to five further entries, of which the first may be the digits.
      // RunRow reads Expected[1] without a test of its own because of this lower bound.
      if (ARow.Expected.size() < 2 || ARow.Expected.size() > 6) Fault("a format name, digits and texts expected");
      for (size_t k = 1; k < ARow.Expected.size(); ++k)
        if (!IsText(ARow.Expected[k]) && !(k == 1 && SuiteExact(ARow.Expected[k], env)))
          Fault("a text \"…\" expected");
      break;
    case ESuitePrimitive::Error:
      if (ARow.Expected.size() > 1 && !IsText(ARow.Expected[1])) Fault("a message part \"…\" expected");
      break;
    case ESuitePrimitive::General:
      CheckGeneral(e, env);
      break;
    default:
      break;
  }
  if (ARow.Text && !IsText(*ARow.Text)) Fault("\"text\" wants a text \"…\"");
  if (ARow.Tolerance) SuiteNumber(*ARow.Tolerance, env);
}

// The lines a row's context evaluates before and after it.
struct TContext {
  std::vector<std::string> Given;
  std::vector<std::string> After;
};

// Takes a line apart in order: the family, the primitive, the expression up to the arrow, the
// expected value, the options. The context is copied into the row, so later changes to it leave
// this row alone. The line number is set by ParseSuiteTable.
TSuiteRow ReadRow(const std::string& ALine, const TContext& AContext) {
  TSuiteRow row;
  row.Given = AContext.Given;
  row.After = AContext.After;
  TLitReader head(ALine, 0);
  if (StartsWith(ALine, 0, "for ")) {
    head.Accept("for");
    row.Family = ReadFamily(head);
  }
  const std::string primitive = head.Word();
  bool known = false;
  for (const TPrimitiveName& p : PrimitiveNames)
    if (primitive == p.Name) {
      row.Primitive = p.Primitive;
      known = true;
    }
  if (!known) Fault("unknown primitive \"" + primitive + "\"");
  // The first arrow with a blank on both sides ends the expression, so an expression cannot
  // contain one itself.
  const size_t arrow = ALine.find(" " + Arrow + " ", head.Position());
  if (arrow == std::string::npos) Fault("\" " + Arrow + " \" between the expression and the expected value missing");
  row.Expr = Trim(ALine.substr(head.Position(), arrow - head.Position()));
  if (row.Expr.empty()) Fault("the expression is empty");
  // The 2 accounts for the blanks around the arrow.
  TLitReader rest(ALine, arrow + Arrow.size() + 2);
  ReadExpected(row, rest);
  ReadOptions(row, rest);
  CheckShape(row);
  return row;
}

// Exact values in 128 bits while they are computed; the 64-bit range is checked at the end.
using TExact = std::pair<__int128, __int128>;
// This is 2^63, one more than the largest int64_t. It lets -9223372036854775808 be computed, whose
// digits are read as a positive number before the sign is applied.
constexpr __int128 ExactLimit = static_cast<__int128>(1) << 63;

// Brings a fraction to lowest terms with Euclid's algorithm and keeps the sign in the numerator:
// 6/-4 becomes -6/4, the divisor is 2, the result -3/2. Zero ends as 0/1. There is no value for a
// zero denominator or a result beyond the limit.
std::optional<TExact> Reduced(__int128 n, __int128 d) {
  if (d == 0) return std::nullopt;
  if (d < 0) {
    n = -n;
    d = -d;
  }
  __int128 a = n < 0 ? -n : n, b = d;
  while (b != 0) {
    const __int128 t = a % b;
    a = b;
    b = t;
  }
  if (a > 1) {
    n /= a;
    d /= a;
  }
  if (n > ExactLimit || -n > ExactLimit || d > ExactLimit) return std::nullopt;
  return TExact(n, d);
}

// Evaluates in whole fractions, or returns nothing when the literal leaves them, as with a decimal
// point, an imaginary part, a function or a constant like π. Having no value is no fault; the
// callers then fall back on SuiteNumber or report it themselves.
std::optional<TExact> Exact(const TSuiteLit& ALit, const TSuiteEnv& AEnv) {
  switch (ALit.Kind) {
    case TSuiteLit::EKind::Number: {
      // At most 25 digits stay far below the range of 128 bits, so the loop cannot overflow before
      // the limit is checked.
      if (!ALit.Flags.empty() || ALit.Value.size() > 25 ||
          ALit.Value.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
      __int128 v = 0;
      for (char c : ALit.Value) v = v * 10 + (c - '0');
      if (v > ExactLimit) return std::nullopt;
      return TExact(v, 1);
    }
    case TSuiteLit::EKind::Name:
      for (const auto& [name, value] : AEnv)
        if (name == ALit.Value) return TExact(value, 1);
      return std::nullopt;
    case TSuiteLit::EKind::Unary: {
      const auto a = Exact(ALit.Items[0], AEnv);
      if (!a) return std::nullopt;
      // Needs no new reduction: the limit is the same for both signs and the denominator does not
      // change.
      return TExact(-a->first, a->second);
    }
    case TSuiteLit::EKind::Binary: {
      const auto a = Exact(ALit.Items[0], AEnv), b = Exact(ALit.Items[1], AEnv);
      if (!a || !b) return std::nullopt;
      const auto [an, ad] = *a;
      const auto [bn, bd] = *b;
      // Operands stay within 2^63, so products fit and only a sum of two can overflow.
      __int128 sum = 0;
      if (ALit.Value == "+")
        return __builtin_add_overflow(an * bd, bn * ad, &sum) ? std::nullopt : Reduced(sum, ad * bd);
      if (ALit.Value == "-")
        return __builtin_sub_overflow(an * bd, bn * ad, &sum) ? std::nullopt : Reduced(sum, ad * bd);
      if (ALit.Value == "*") return Reduced(an * bn, ad * bd);
      if (ALit.Value == "/") return Reduced(an * bd, ad * bn);
      // Multiplies step by step and stops as soon as Reduced gives nothing: 2^63 is still reached,
      // 2^64 is not. A negative exponent is not treated as exact.
      if (ALit.Value == "^" && bd == 1 && bn >= 0 && bn <= 64) {
        std::optional<TExact> r = TExact(1, 1);
        for (__int128 k = 0; k < bn && r; ++k) r = Reduced(r->first * an, r->second * ad);
        return r;
      }
      return std::nullopt;
    }
    default:
      return std::nullopt;
  }
}

// Finds the fewest digits that read back as the same long double. For 0.25 one digit gives 0.2,
// which differs, and two digits give 0.25. Whole numbers below 1e18 in size are printed without an
// exponent.
std::string ShortestNumber(long double x) {
  if (x == std::floor(x) && std::fabs(x) < 1e18L) return std::to_string(static_cast<long long>(x));
  char buffer[64];
  for (int digits = 1; digits <= 21; ++digits) {
    std::snprintf(buffer, sizeof buffer, "%.*Lg", digits, x);
    if (std::strtold(buffer, nullptr) == x) break;
  }
  // "e" would read as Euler's number; the exponent without "+" and leading zeros.
  std::string s = buffer;
  const size_t e = s.find('e');
  if (e == std::string::npos) return s;
  // Rewrites the C form of the exponent: 1e-07 becomes 1E-7 and 1e+20 becomes 1E20.
  std::string exponent = s.substr(e + 1), sign;
  if (!exponent.empty() && (exponent[0] == '+' || exponent[0] == '-')) {
    if (exponent[0] == '-') sign = "-";
    exponent.erase(0, 1);
  }
  while (exponent.size() > 1 && exponent[0] == '0') exponent.erase(0, 1);
  return s.substr(0, e) + "E" + sign + exponent;
}

// Turns the value of one ⟪…⟫ into text. A text is inserted as it stands, without its flags; 3 ×
// "ab" gives ababab, and a count of 0 gives nothing.
std::string Piece(const TSuiteLit& ALit, const TSuiteEnv& AEnv) {
  if (ALit.Kind == TSuiteLit::EKind::Text) return ALit.Value;
  if (ALit.Kind == TSuiteLit::EKind::Binary && ALit.Value == "×") {
    const std::string part = Piece(ALit.Items[1], AEnv);
    const auto count = SuiteExact(ALit.Items[0], AEnv);
    if (!count || count->second != 1 || count->first < 0) Fault("\"n × text\" wants a count");
    std::string s;
    for (int64_t k = 0; k < count->first; ++k) s += part;
    return s;
  }
  // Whole numbers are printed from the exact value, so none of their digits pass through floating
  // point.
  if (const auto exact = SuiteExact(ALit, AEnv); exact && exact->second == 1) return std::to_string(exact->first);
  const std::complex<long double> z = SuiteNumber(ALit, AEnv);
  if (z.imag() != 0) Fault("a piece is a real number or a text");
  return ShortestNumber(z.real());
}

}  // namespace

ESuiteTableError::ESuiteTableError(const std::string& ATable, int32_t ALine, const std::string& AMessage)
    : std::runtime_error(ATable.empty() ? AMessage
                         : ALine == 0  ? ATable + ": " + AMessage
                                       : ATable + ":" + std::to_string(ALine) + ": " + AMessage) {}

const char* SuitePrimitiveName(ESuitePrimitive APrimitive) {
  for (const TPrimitiveName& p : PrimitiveNames)
    if (p.Primitive == APrimitive) return p.Name;
  return "?";
}

// Goes through the text line by line. Context lines gather in context, setup lines in setups, and
// any other line is a row that takes a copy of the current context. A context stays in force for
// the rows below it until a new block of context lines begins.
TSuiteTable ParseSuiteTable(const std::string& AName, const std::string& AText) {
  TSuiteTable table;
  table.Name = AName;
  TContext context;
  // Named lines a context can take in by the name alone.
  std::vector<std::pair<std::string, std::vector<std::string>>> setups;
  // A text that equals the name of a setup stands for its lines, anything else for itself. The
  // setup must come before its use; a name not yet known is taken as an ordinary line.
  const auto takeIn = [&setups](std::vector<std::string>& ALines, const std::string& AText) {
    for (const auto& [name, lines] : setups)
      if (name == AText) {
        ALines.insert(ALines.end(), lines.begin(), lines.end());
        return;
      }
    ALines.push_back(AText);
  };
  bool inContext = false;
  int32_t lineNo = 0;
  size_t p = 0;
  // With <= a last line without a line feed is read as well; p then passes the size and ends the
  // loop.
  while (p <= AText.size()) {
    size_t e = AText.find('\n', p);
    if (e == std::string::npos) e = AText.size();
    const std::string line = Trim(AText.substr(p, e - p));
    p = e + 1;
    ++lineNo;
    // Skipped lines are counted already, so reported numbers match the file, and they do not end a
    // block of context lines.
    if (line.empty() || line[0] == '#') continue;
    try {
      const bool failing = StartsWith(line, 0, "given failing:");
      const bool given = failing || StartsWith(line, 0, "given:"), after = StartsWith(line, 0, "after:");
      if (given || after) {
        // 14 is the length of "given failing:", while "given:" and "after:" both have 6
        // characters.
        const std::string text = Trim(line.substr(failing ? 14 : 6));
        if (failing && text.empty()) Fault("\"given failing:\" needs a line");
        // The first context line after rows begins a new context; an empty "given:" leaves none.
        if (!inContext) context = TContext();
        // A failing line is taken literally and never looked up among the setups. The mark in
        // front is what RunContext recognises it by.
        if (failing)
          context.Given.push_back(SuiteFailingLineMark + text);
        else if (!text.empty())
          takeIn(given ? context.Given : context.After, text);
        inContext = true;
        continue;
      }
      // A row or a setup line closes the block, so the given and after lines that belong together
      // must stand together: the next one starts from an empty context.
      inContext = false;
      if (StartsWith(line, 0, "setup ")) {
        const size_t colon = line.find(':');
        if (colon == std::string::npos) Fault("\"setup NAME: text\" expected");
        const std::string name = Trim(line.substr(6, colon - 6)), text = Trim(line.substr(colon + 1));
        auto it = setups.begin();
        while (it != setups.end() && it->first != name) ++it;
        if (it == setups.end()) it = setups.insert(setups.end(), {name, {}});
        // The lines are gathered apart first, because the text may name the very setup being
        // extended, and a vector must not insert a range of its own elements. Repeating a setup's
        // name adds to its lines.
        std::vector<std::string> lines;
        takeIn(lines, text);
        it->second.insert(it->second.end(), lines.begin(), lines.end());
        continue;
      }
      table.Rows.push_back(ReadRow(line, context));
      table.Rows.back().Line = lineNo;
    } catch (const ESuiteTableError& E) {
      // The caught message is still bare, so table and line are put in front exactly once.
      throw ESuiteTableError(AName, lineNo, E.what());
    }
  }
  if (table.Rows.empty()) throw ESuiteTableError(AName, 0, "the table has no rows");
  return table;
}

// Evaluates in long double complex arithmetic and throws through Fault for whatever is no number.
// Real input is kept on the real functions where possible, so no tiny imaginary part appears,
// which Real in the runner would refuse.
std::complex<long double> SuiteNumber(const TSuiteLit& ALit, const TSuiteEnv& AEnv) {
  using C = std::complex<long double>;
  switch (ALit.Kind) {
    case TSuiteLit::EKind::Number: {
      const long double x = std::strtold(ALit.Value.c_str(), nullptr);
      return ALit.Flags == "i" ? C(0, x) : C(x, 0);
    }
    case TSuiteLit::EKind::Name:
      if (ALit.Value == "π") return C(3.141592653589793238462643383279502884L, 0);
      if (ALit.Value == "e") return C(2.718281828459045235360287471352662498L, 0);
      if (ALit.Value == "i") return C(0, 1);
      for (const auto& [name, value] : AEnv)
        if (name == ALit.Value) return C(static_cast<long double>(value), 0);
      Fault("unknown name \"" + ALit.Value + "\"");
    case TSuiteLit::EKind::Unary:
      return -SuiteNumber(ALit.Items[0], AEnv);
    case TSuiteLit::EKind::Binary: {
      const C a = SuiteNumber(ALit.Items[0], AEnv), b = SuiteNumber(ALit.Items[1], AEnv);
      // A real operand scales component by component, as a native expression of reals would.
      if (ALit.Value == "+") return a + b;
      if (ALit.Value == "-") return a - b;
      if (ALit.Value == "*") return b.imag() == 0 ? a * b.real() : a.imag() == 0 ? b * a.real() : a * b;
      if (ALit.Value == "/") return b.imag() == 0 ? a / b.real() : a / b;
      // The real power is used for a non-negative base or a whole exponent: (-2)^3 stays -8. For
      // (-8)^(1/3) the complex power gives the principal root, which is not -2.
      if (ALit.Value == "^")
        return a.imag() == 0 && b.imag() == 0 && (a.real() >= 0 || b.real() == std::floor(b.real()))
                   ? C(std::pow(a.real(), b.real()), 0)
                   : std::pow(a, b);
      Fault("\"" + ALit.Value + "\" is no operator of numbers");
    }
    case TSuiteLit::EKind::Call: {
      if (ALit.Items.size() != 1) Fault("\"" + ALit.Value + "\" takes one argument");
      const C x = SuiteNumber(ALit.Items[0], AEnv);
      // Outside the real domain the complex function takes over: sqrt(-4) is 2i. The logarithm
      // below does the same for negative numbers.
      if (ALit.Value == "sqrt") return x.imag() == 0 && x.real() >= 0 ? C(std::sqrt(x.real()), 0) : std::sqrt(x);
      if (ALit.Value == "sin") return x.imag() == 0 ? C(std::sin(x.real()), 0) : std::sin(x);
      if (ALit.Value == "cos") return x.imag() == 0 ? C(std::cos(x.real()), 0) : std::cos(x);
      if (ALit.Value == "tan") return x.imag() == 0 ? C(std::tan(x.real()), 0) : std::tan(x);
      if (ALit.Value == "exp") return x.imag() == 0 ? C(std::exp(x.real()), 0) : std::exp(x);
      if (ALit.Value == "ln") return x.imag() == 0 && x.real() > 0 ? C(std::log(x.real()), 0) : std::log(x);
      if (ALit.Value == "abs") return C(std::abs(x), 0);
      Fault("unknown function \"" + ALit.Value + "\"");
    }
    default:
      Fault("a number expected");
  }
}

// Narrows the exact result to 64 bits. The limit inside Exact admits 2^63 with both signs, so this
// check drops +2^63 while -2^63 passes. The denominator returned is at least 1.
std::optional<std::pair<int64_t, int64_t>> SuiteExact(const TSuiteLit& ALit, const TSuiteEnv& AEnv) {
  const auto v = Exact(ALit, AEnv);
  if (!v || v->first > INT64_MAX || v->first < INT64_MIN || v->second > INT64_MAX) return std::nullopt;
  return std::make_pair(static_cast<int64_t>(v->first), static_cast<int64_t>(v->second));
}

// Copies the text and replaces each piece by its value: with n = 5, "1 + ⟪n⟫" becomes "1 + 5". A
// piece ends at the first closing sign, so pieces do not nest. Text without pieces comes back
// unchanged.
std::string ExpandSuitePieces(const std::string& AText, const TSuiteEnv& AEnv) {
  std::string s;
  size_t p = 0;
  for (;;) {
    const size_t open = AText.find(PieceOpen, p);
    if (open == std::string::npos) break;
    const size_t close = AText.find(PieceClose, open);
    if (close == std::string::npos) Fault("\"" + PieceOpen + "\" without \"" + PieceClose + "\"");
    s += AText.substr(p, open - p);
    // Kept in a variable of its own, since the reader holds a reference to it.
    const std::string inner = AText.substr(open + PieceOpen.size(), close - open - PieceOpen.size());
    TLitReader r(inner, 0);
    const TSuiteLit lit = r.Sum();
    if (!r.AtEnd()) Fault("unexpected \"" + r.Rest() + "\" in a piece");
    s += Piece(lit, AEnv);
    p = close + PieceClose.size();
  }
  return s + AText.substr(p);
}

// Lists the variable sets a row runs with, for CheckShape as well as for the runner. Without a
// family it is one empty set, so the row runs once; 1..4 except 3 gives n = 1, 2 and 4, both
// bounds included.
std::vector<TSuiteEnv> SuiteRowPasses(const TSuiteRow& ARow) {
  if (!ARow.Family) return {TSuiteEnv()};
  std::vector<TSuiteEnv> passes;
  const TSuiteFamily& f = *ARow.Family;
  for (int64_t n = f.From; n <= f.To; ++n) {
    bool skipped = false;
    for (int64_t x : f.Except) skipped = skipped || x == n;
    if (!skipped) passes.push_back({{f.Var, n}});
  }
  return passes;
}
