// The operator table, the token record and the one-pass tokenizer with its syntax errors.
#include "QBTokenizer.h"
#include "QBMessages.h"

#include <cmath>
#include <unordered_map>

#include "QBCharClass.h"
#include "QBFcnMgr.h"
#include "QBFormat.h"

namespace {

using enum TOperator;
using enum TOperatorKind;

// Text becomes a flat token list in one left-to-right pass, with a table giving each operator its
// kind, precedence, associativity and function class. TTokenizerRun walks the columns in one of
// four modes; a character that ends a number or identifier is then handled again as the start of
// something new. Whether an operand is expected at that point, judged from the last token,
// separates signs from infix operators and a decimal point from member access. Brackets are paired
// through a stack while reading, and the first syntax error throws, so a returned list has
// balanced brackets.
struct TOperatorData {
  TOperatorKind Kind;
  int32_t Precedence;
  TOpAssoc Assoc;
  const char16_t* FunctionClass;
  bool Collapses;
};

constexpr TOpAssoc L = TOpAssoc::osLeft, R = TOpAssoc::osRight;

// Indexed by TOperator.
const TOperatorData OperatorTable[OperatorCount] = {
    {okPrefix, 4, R, u"FCN_Identity", false},            // oUnaryPlus
    {okPrefix, 6, R, u"FCN_Identity", false},            // oLooseUnaryPlus
    {okPrefix, 4, R, u"FCN_UnaryMinus", false},          // oUnaryMinus
    {okPrefix, 6, R, u"FCN_UnaryMinus", false},          // oLooseUnaryMinus
    {okInfix, 16, L, u"FCN_Add", true},                  // oPlus
    {okInfix, 16, L, u"FCN_Subtract", false},            // oMinus
    {okPostfix, 3, L, u"FCN_ConjugateTranspose", false}, // oAsterisk
    {okInfix, 10, L, u"FCN_Divide", false},              // oSolidus
    {okInfix, 5, R, u"FCN_Power", false},                // oCircumflex
    {okInfix, 10, L, u"FCN_Multiply", true},             // oCDot
    {okInfix, 10, L, u"FCN_Identity", false},            // oCRing
    {okPrefix, 4, R, u"FCN_Sqrt", false},                // oSqrt
    {okInfix, 10, L, u"FCN_Cross", true},                // oCross
    {okPostfix, 3, L, u"FCN_Factorial", false},          // oExclamation
    {okPostfix, 3, L, u"FCN_Identity", false},           // oQuestion
    {okPostfix, 3, L, u"FCN_Percent", false},            // oPercent
    {okPostfix, 3, L, u"FCN_Permille", false},           // oPermille
    {okPostfix, 3, L, u"FCN_Deg", false},                // oDegrees
    {okInfix, 1, L, u"FCN_AccessMember", false},         // oPeriod
    {okInfix, 40, L, u"FCN_InnerProduct", false},        // oBar
    {okPrefix, 4, R, u"FCN_Identity", false},            // oAmp
    {okInfix, 10, L, u"FCN_Apply", false},               // oAt
    {okInfix, 32, L, u"FCN_MakeMember", false},          // oColon
    {okInfix, 100, L, u"FCN_Do", true},                  // oSemicolon
    {okInfix, 24, L, u"FCN_LessThan", true},             // oLessThan
    {okInfix, 24, L, u"FCN_LessThanOrEqualTo", true},    // oLessEqual
    {okInfix, 24, L, u"FCN_GreaterThan", true},          // oGreaterThan
    {okInfix, 24, L, u"FCN_GreaterThanOrEqualTo", true}, // oGreaterEqual
    {okInfix, 24, L, u"FCN_Equals", true},               // oEquals
    {okInfix, 24, L, u"FCN_NotEquals", false},           // oNotEquals
    {okInfix, 24, L, u"FCN_SameValue", false},           // oApprox
    {okInfix, 26, L, u"FCN_And", true},                  // oAnd
    {okInfix, 28, L, u"FCN_Or", true},                   // oOr
    {okInfix, 28, L, u"FCN_Xor", false},                 // oXor
    {okInfix, 26, L, u"FCN_Nand", false},                // oNand
    {okInfix, 28, L, u"FCN_Nor", false},                 // oNor
    {okPrefix, 4, R, u"FCN_Not", false},                 // oNot
    {okInfix, 20, L, u"FCN_Union", false},               // oUnion
    {okInfix, 20, L, u"FCN_Intersection", false},        // oIntersection
    {okInfix, 20, L, u"FCN_SetDifference", false},       // oSetDifference
    {okInfix, 20, L, u"FCN_SymDiff", false},             // oSymDiff
    {okPrefix, 4, R, u"FCN_Complement", false},          // oComplement
    {okInfix, 22, L, u"FCN_ElementOf", false},           // oIn
    {okInfix, 22, L, u"FCN_ContainsAsElement", false},   // oNi
    {okInfix, 22, L, u"FCN_NotElementOf", false},        // oNotIn
    {okInfix, 22, L, u"FCN_NotContainsAsElement", false},// oNotNi
    {okInfix, 24, L, u"FCN_Subset", false},              // oSubset
    {okInfix, 24, L, u"FCN_Subset", false},              // oSubsetEq
    {okInfix, 24, L, u"FCN_ProperSubset", false},        // oSubsetNEq
    {okInfix, 24, L, u"FCN_Superset", false},            // oSuperset
    {okInfix, 24, L, u"FCN_Superset", false},            // oSupersetEq
    {okInfix, 24, L, u"FCN_ProperSuperset", false},      // oSupersetNEq
    {okInfix, 24, L, u"FCN_Divides", false},             // oDivides
    {okInfix, 24, L, u"FCN_NotDivides", false},          // oNDivides
    {okInfix, 24, L, u"FCN_AreParallel", false},         // oParallel
    {okInfix, 24, L, u"FCN_AreNotParallel", false},      // oNParallel
    {okInfix, 24, L, u"FCN_ArePerpendicular", false},    // oOrthogonal
    {okInfix, 16, L, u"FCN_DirectSum", true},            // oCircledPlus
    {okInfix, 14, L, u"FCN_OuterProduct", false},        // oCircledTimes
    {okInfix, 14, L, u"FCN_HadamardProduct", false},     // oCircledDot
    {okInfix, 30, L, u"FCN_ImpliesRight", false},        // oImpliesRight
    {okInfix, 30, L, u"FCN_ImpliesLeft", false},         // oImpliesLeft
    {okInfix, 30, L, u"FCN_Equivalent", false},          // oEquivalent
    {okInfix, 24, L, u"FCN_Identity", false},            // oTo
    {okInfix, 36, L, u"FCN_CreateFunction", false},      // oMapsTo
    {okInfix, 90, R, u"FCN_Assign", false},              // oAssign
    {okInfix, 20, L, u"FCN_Catenate", true},             // oTilde
    {okPrefix, 4, R, u"FCN_Length", false},              // oNumberSignPrefix
    {okPostfix, 3, L, u"FCN_Primorial", false},          // oNumberSignPostfix
    {okPrefix, 4, R, u"FCN_Output", false},              // oSection
    {okInfix, 40, L, u"FCN_SetMaxLen", false},           // oBackslash
};

// Built once at start-up, read-only afterwards.
const std::unordered_map<char16_t, TOperator>& OperatorChars() {
  static const std::unordered_map<char16_t, TOperator> Map = [] {
    std::unordered_map<char16_t, TOperator> m;
    // Starting at oPlus leaves out the unary signs, and the prefix number sign is skipped too. A
    // character therefore maps to its infix or postfix form, and Default() switches to the prefix
    // form where an operand is expected.
    for (int32_t op = static_cast<int32_t>(oPlus); op < OperatorCount; ++op)
      if (op != static_cast<int32_t>(oNumberSignPrefix)) m.emplace(TOperatorHelper::Symbol(op), static_cast<TOperator>(op));
    // These are additional spellings of operators. emplace keeps an existing entry, so an alias
    // cannot displace a symbol already in the map.
    m.emplace(u'-', oMinus);
    m.emplace(u'\u2044', oSolidus);
    m.emplace(u'\u2215', oSolidus);
    m.emplace(u'~', oTilde);
    return m;
  }();
  return Map;
}
// Binding this reference at namespace scope forces the map to be built during static
// initialisation instead of at the first lookup.
const auto& OperatorCharsAtStartup = OperatorChars();

// Indexed by TBracket. Two rows share the square characters, and a lookup stops at the first of
// them, so the second kind can't come from a character alone.
constexpr char16_t BracketChars[BracketCount][2] = {{u'(', u')'},           {u'{', u'}'},           {u'[', u']'},
                                                   {u'[', u']'},           {u'\u2768', u'\u2769'}, {u'\u230A', u'\u230B'},
                                                   {u'\u2308', u'\u2309'}};

// Guards the table index. AText names the calling helper in the error.
void CheckOrdinal(int32_t AOrdinal, const char16_t* AText) {
  if (AOrdinal < 0 || AOrdinal >= OperatorCount) throw ESyntaxException(AText);
}

}  // namespace

// --- Operator helpers ---

TOperatorKind TOperatorHelper::Kind(int32_t AOrdinal) {
  CheckOrdinal(AOrdinal, u"TOperatorHelper.Kind: Unknown operator.");
  return OperatorTable[AOrdinal].Kind;
}

// Smaller numbers bind tighter: multiplication has 10 and addition 16, so a product is grouped
// before a sum.
TPrecGroup TOperatorHelper::Precedence(int32_t AOrdinal) {
  CheckOrdinal(AOrdinal, u"TOperatorHelper.Precedence: Unknown operator.");
  return {OperatorTable[AOrdinal].Precedence, OperatorTable[AOrdinal].Assoc};
}

// Unlike Kind and Precedence, an unknown ordinal does not throw here but yields the identity
// function.
const TQBFunctionClassInfo* TOperatorHelper::FunctionClass(int32_t AOrdinal) {
  if (AOrdinal < 0 || AOrdinal >= OperatorCount) return KernelFunctionClass(u"FCN_Identity");
  return KernelFunctionClass(OperatorTable[AOrdinal].FunctionClass);
}

bool OperatorCollapses(TOperator AOp) {
  const auto i = static_cast<int32_t>(AOp);
  return i >= 0 && i < OperatorCount && OperatorTable[i].Collapses;
}

String OperatorKindName(TOperatorKind AKind) {
  switch (AKind) {
    case okPrefix: return u"prefix";
    case okPostfix: return u"postfix";
    case okInfix: return u"infix";
  }
  return String();
}

String OperatorKindCaption(TOperatorKind AKind) {
  String s = OperatorKindName(AKind);
  // Subtracting 32 turns an ASCII lower-case letter into its capital, 'p' (112) into 'P' (80).
  // This holds because the kind names start with such letters.
  if (!s.empty()) s[0] = static_cast<char16_t>(s[0] - 32);
  return s;
}

String OpAssocName(TOpAssoc AAssoc) { return AAssoc == TOpAssoc::osRight ? u"right" : u"left"; }

char16_t BracketOpeningChar(TBracket ABracket) { return BracketChars[static_cast<int32_t>(ABracket)][0]; }
char16_t BracketClosingChar(TBracket ABracket) { return BracketChars[static_cast<int32_t>(ABracket)][1]; }

// The row gives the kind and the column the side. On false both output arguments are left unset,
// so callers must test the result first.
bool LookupBracketChar(char16_t C, TBracket& ABracket, bool& AClosing) {
  for (int32_t b = 0; b < BracketCount; ++b)
    for (int32_t side = 0; side < 2; ++side)
      if (BracketChars[b][side] == C) {
        ABracket = static_cast<TBracket>(b);
        AClosing = side == 1;
        return true;
      }
  return false;
}

bool LookupOperatorChar(char16_t C, TOperator& AOperator) {
  const auto& m = OperatorChars();
  const auto it = m.find(C);
  if (it == m.end()) return false;
  AOperator = it->second;
  return true;
}

// --- TToken ---

std::unique_ptr<TToken> TToken::MakeOperator(TOperator AOperator, int32_t ABracketID, int32_t APos) {
  // ABracketID is the token index of the innermost bracket open at the operator, or -1 at top
  // level.
  auto t = std::make_unique<TToken>();
  t->Kind = TTokenKind::tkOperator;
  t->Operator = AOperator;
  t->BracketID = ABracketID;
  t->Pos = APos;
  return t;
}

std::unique_ptr<TToken> TToken::MakeInteger(int32_t APos, int64_t AValue) {
  auto t = std::make_unique<TToken>();
  t->Kind = TTokenKind::tkIntegerLiteral;
  t->Literal.Integer = AValue;
  t->Pos = APos;
  return t;
}

std::unique_ptr<TToken> TToken::MakeFloat(int32_t APos, long double AValue) {
  auto t = std::make_unique<TToken>();
  t->Kind = TTokenKind::tkFloatLiteral;
  t->Literal.Float = AValue;
  t->Pos = APos;
  return t;
}

std::unique_ptr<TToken> TToken::MakeString(String AText, int32_t APos) {
  auto t = std::make_unique<TToken>();
  t->Kind = TTokenKind::tkStringLiteral;
  t->Literal.Str = std::move(AText);
  t->Pos = APos;
  return t;
}

std::unique_ptr<TToken> TToken::MakeImplicitNull(int32_t APos) {
  auto t = std::make_unique<TToken>();
  t->Kind = TTokenKind::tkImplicitNull;
  t->Pos = APos;
  return t;
}

// The partner index isn't known while the bracket is being read, so the tokenizer passes 0 and
// fills it in when the pair closes.
std::unique_ptr<TToken> TToken::MakeBracket(TBracket ABracket, int32_t APartner, int32_t APos, bool AApplying,
                                            bool AClosing) {
  auto t = std::make_unique<TToken>();
  t->Kind = TTokenKind::tkBracket;
  // The record's field order differs from the parameter order: closing comes before applying, and
  // the partner is last.
  t->Bracket = {ABracket, AClosing, AApplying, APartner};
  t->Pos = APos;
  return t;
}

std::unique_ptr<TToken> TToken::MakeComma(int32_t APos) {
  auto t = std::make_unique<TToken>();
  t->Kind = TTokenKind::tkComma;
  t->Pos = APos;
  return t;
}

std::unique_ptr<TToken> TToken::MakeIdentifier(String AName, int32_t APos) {
  auto t = std::make_unique<TToken>();
  t->Kind = TTokenKind::tkIdentifier;
  t->Identifier = std::move(AName);
  t->Pos = APos;
  return t;
}

// Brackets other than round and square make a value of their own. Round and square ones may
// instead apply to the value on their left, so they must not count as the start of a second value.
bool TToken::IsLeftOpBracket() const {
  if (!IsLeftBracket()) return false;
  return Bracket.ID != TBracket::bRound && Bracket.ID != TBracket::bSquare;
}

bool TToken::IsLeftNoOpBracket() const {
  return IsLeftBracket() && (Bracket.ID == TBracket::bRound || Bracket.ID == TBracket::bSquare);
}

// Used with IsValueEnd to detect two values with no operator between them. Leaving out round and
// square brackets is what lets "f(x)" and "a[1]" through.
bool TToken::IsValueStart() const {
  return IsLiteralOrIdent() || IsLeftOpBracket() ||
         (Kind == TTokenKind::tkOperator && TOperatorHelper::Kind(Operator) == okPrefix);
}

bool TToken::IsValueEnd() const {
  return IsLiteralOrIdent() || IsRightBracket() ||
         (Kind == TTokenKind::tkOperator && TOperatorHelper::Kind(Operator) == okPostfix);
}

// The comma's 80 places it looser than the operators up to 40, but tighter than assignment at 90
// and the semicolon at 100. Literals and identifiers get 0.
TPrecGroup TToken::Precedence() const {
  switch (Kind) {
    case TTokenKind::tkOperator: return TOperatorHelper::Precedence(Operator);
    case TTokenKind::tkBracket: return {1, TOpAssoc::osLeft};
    case TTokenKind::tkComma: return {80, TOpAssoc::osLeft};
    default: return {0, TOpAssoc::osLeft};
  }
}

String TToken::ToString() const {
  switch (Kind) {
    case TTokenKind::tkIntegerLiteral: return u"Integer literal " + IntToStr(Literal.Integer);
    case TTokenKind::tkFloatLiteral: return u"Float literal " + FloatGeneral15(Literal.Float);
    case TTokenKind::tkStringLiteral: return u"String literal \"" + Literal.Str + u"\"";
    case TTokenKind::tkOperator:
      return OperatorKindCaption(TOperatorHelper::Kind(Operator)) + u" operator " + TOperatorHelper::Symbol(Operator);
    case TTokenKind::tkBracket: {
      String s = u"Bracket ";
      s += Bracket.Closing ? BracketClosingChar(Bracket.ID) : BracketOpeningChar(Bracket.ID);
      if (Bracket.Applying) s += u" applying on left value";
      return s + u" \u2013 partner at idx " + IntToStr(Bracket.Partner);
    }
    case TTokenKind::tkComma: return u"Comma";
    case TTokenKind::tkIdentifier: return u"Identifier \"" + Identifier + u"\"";
    case TTokenKind::tkImplicitNull: return u"Implicit null";
  }
  return u"Unknown token";
}

// --- TTokenizer ---

namespace {

// The whole alphabet is accepted because number bases go up to 36, where Z is the digit 35.
bool IsAsciiAlnum(char16_t c) { return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'); }

// A first, wide filter; ContinuesNumber narrows it for signs and '#'. As letters pass, "2x" is
// read as one invalid literal and not as 2 followed by x.
bool IsNumberContinuation(char16_t c) {
  return IsAsciiAlnum(c) || c == u'#' || c == u'+' || c == u'-' || c == u'.' || c == u'\u2212';
}

// Keeps error messages short: 64 characters, then three dots.
String CutLiteral(StringView AText) {
  return AText.size() > 64 ? String(AText.substr(0, 64)) + u"..." : String(AText);
}

// Decimal up to 2^63 - 1, or 0x with 1 to 16 significant hexadecimal digits as a two's-complement pattern.
bool TryTextToInt64(StringView s, int64_t& AValue) {
  if (s.empty()) return false;
  // Requiring more than two characters sends a bare "0x" to the decimal loop, which rejects it at
  // the x.
  if (s.size() > 2 && s[0] == u'0' && (s[1] == u'x' || s[1] == u'X')) {
    uint64_t v = 0;
    int significant = 0;
    for (size_t i = 2; i < s.size(); ++i) {
      const char16_t c = s[i];
      int d;
      if (c >= u'0' && c <= u'9') d = c - u'0';
      else if (c >= u'A' && c <= u'F') d = c - u'A' + 10;
      else if (c >= u'a' && c <= u'f') d = c - u'a' + 10;
      else return false;
      // Leading zeros don't count, so 0x00FF has two significant digits. Stopping at 16 keeps the
      // shift below from pushing set bits out of the 64.
      if (significant > 0 || d != 0) ++significant;
      if (significant > 16) return false;
      v = (v << 4) | static_cast<uint64_t>(d);
    }
    // The bit pattern is kept as it is, so sixteen F digits give -1.
    AValue = static_cast<int64_t>(v);
    return true;
  }
  uint64_t v = 0;
  for (char16_t c : s) {
    if (c < u'0' || c > u'9') return false;
    v = v * 10 + static_cast<uint64_t>(c - u'0');
    if (v > static_cast<uint64_t>(INT64_MAX)) return false;
  }
  AValue = static_cast<int64_t>(v);
  return true;
}

// Digits, an optional "." fraction and an optional exponent with sign, in the invariant format.
bool TryTextToFloat(StringView s, long double& AValue) {
  // Digits on both sides of the point share one count, so "1." and ".5" pass while "." alone
  // fails.
  size_t i = 0, mantissaDigits = 0;
  std::string ascii;
  while (i < s.size() && s[i] >= u'0' && s[i] <= u'9') ascii += static_cast<char>(s[i++]), ++mantissaDigits;
  if (i < s.size() && s[i] == u'.') {
    ascii += '.';
    ++i;
    while (i < s.size() && s[i] >= u'0' && s[i] <= u'9') ascii += static_cast<char>(s[i++]), ++mantissaDigits;
  }
  if (mantissaDigits == 0) return false;
  if (i < s.size() && (s[i] == u'e' || s[i] == u'E')) {
    ascii += 'e';
    ++i;
    // Only the ASCII signs are known here. Run() has already replaced a Unicode minus in the
    // working text.
    if (i < s.size() && (s[i] == u'+' || s[i] == u'-')) ascii += static_cast<char>(s[i++]);
    size_t expDigits = 0;
    while (i < s.size() && s[i] >= u'0' && s[i] <= u'9') ascii += static_cast<char>(s[i++]), ++expDigits;
    // An exponent mark needs digits after it: "1e" and "1e+" are refused.
    if (expDigits == 0) return false;
  }
  // The whole text must be used up, or "1.5x" would pass as 1.5.
  if (i != s.size()) return false;
  long double v;
  // A value too large for long double comes back infinite and is refused. AValue is written only
  // on success.
  if (!TryCStrToReal(ascii, v) || std::isinf(v)) return false;
  AValue = v;
  return true;
}

// Holds the state of a single pass. Columns are 1-based throughout, while token indices and string
// offsets are 0-based, which explains the -1 and +1 steps in the code.
class TTokenizerRun {
 public:
  explicit TTokenizerRun(StringView AText) : FText(AText), FWork(AText) { FBuffer.reserve(1024); }

  TTokenList Run();

 private:
  enum class TMode : uint8_t { Default, InString, InNumber, InIdentifier };
  // Idx is the opening token's index in FTokens. Bracket keeps the kind as read, even if the
  // token's own kind is changed later.
  struct TBracketRec {
    TBracket Bracket;
    int32_t Pos;
    int32_t Idx;
  };

  StringView FText;
  // A writable copy, because a Unicode minus inside an exponent is rewritten in place. Both signs
  // take one character, so columns stay valid.
  String FWork;
  TTokenList FTokens;
  std::vector<TBracketRec> FBrackets;
  TMode FMode = TMode::Default;
  // Column where the current string, number or identifier began; for a string this is the opening
  // quote.
  int32_t FStart = 0;
  // For each mark in the current number: 0 means not seen, a positive value is its column, and -1
  // means it was seen more than once.
  int32_t FHashPos = 0, FDotPos = 0, FExpPos = 0;
  String FBuffer;

  // Outside the text this yields a null character, so callers can look one column ahead or back
  // without a bounds test.
  char16_t At(int32_t ACol) const { return ACol >= 1 && ACol <= Length() ? FWork[ACol - 1] : u'\0'; }
  int32_t Length() const { return static_cast<int32_t>(FWork.size()); }
  TToken* Last() const { return FTokens.empty() ? nullptr : FTokens.back().get(); }
  int32_t LastIndex() const { return static_cast<int32_t>(FTokens.size()) - 1; }
  void Append(std::unique_ptr<TToken> AToken) { FTokens.push_back(std::move(AToken)); }

  bool ExpectingOperand() const;
  void CheckAdjacentValues() const;
  void CheckOperandBeforeClose(int32_t ACol);
  // The second sighting turns the column into -1, and later ones leave it there.
  void Record(int32_t& APos, int32_t ACol) { APos = APos == 0 ? ACol : -1; }
  bool ContinuesNumber(int32_t ACol) const;
  void EndNumber(int32_t ALastCol);
  void EndIdentifier(int32_t ALastCol);
  void Default(int32_t ACol);
  void Bracket(int32_t ACol, TBracket AKind, bool AClosing);
};

// True at the start, after an opening bracket or comma, and after a prefix or infix operator. A
// postfix operator completes a value, so after it an operator is expected.
bool TTokenizerRun::ExpectingOperand() const {
  const TToken* t = Last();
  if (!t) return true;
  if (t->IsLeftBracket() || t->Kind == TTokenKind::tkComma) return true;
  return t->Kind == TTokenKind::tkOperator && TOperatorHelper::Kind(t->Operator) != okPostfix;
}

// Looks only at the last two tokens, so it has to run after each token that could start a value.
// "2 3" is caught when the 3 is added.
void TTokenizerRun::CheckAdjacentValues() const {
  if (FTokens.size() < 2) return;
  const TToken& last = *FTokens.back();
  if (last.IsValueStart() && FTokens[FTokens.size() - 2]->IsValueEnd())
    Raise(TMsg::AdjacentValuesColumnCommaOperator, last.Pos);
}

// Runs before a closing bracket, before a comma and at the end of the text. A semicolon may end an
// expression, so "a;" gets an implicit null as its right operand; another prefix or infix operator
// there is an error.
void TTokenizerRun::CheckOperandBeforeClose(int32_t ACol) {
  const TToken* t = Last();
  if (t && t->Kind == TTokenKind::tkOperator && TOperatorHelper::Kind(t->Operator) != okPostfix) {
    if (t->Operator != oSemicolon)
      Raise(TMsg::OperandMissingAfterOperatorColumn, TOperatorHelper::Symbol(t->Operator), t->Pos);
    Append(TToken::MakeImplicitNull(ACol));
  }
  t = Last();
  if (t && t->Kind == TTokenKind::tkComma)
    Raise(TMsg::ValueMissingAfterCommaColumn, t->Pos);
}

bool TTokenizerRun::ContinuesNumber(int32_t ACol) const {
  const char16_t c = At(ACol);
  if (!IsNumberContinuation(c)) return false;
  if (c == u'+' || c == u'-' || c == u'\u2212') {
    // A sign belongs to the number only right after an exponent mark: "1e-5" is one literal, while
    // "2-1" ends at the minus. After '#', e is a digit, so "16#e-1" is a subtraction.
    const char16_t prev = At(ACol - 1);
    return (prev == u'e' || prev == u'E') && FHashPos == 0;
  }
  // Without a digit or letter after it, '#' is left as an operator: "16#FF" is one literal, but in
  // "5# + 1" the number ends at 5.
  if (c == u'#') return IsAsciiAlnum(At(ACol + 1));
  return true;
}

// ALastCol is the last column of the literal, inclusive. Turns that stretch into an integer or
// float token, or throws if it is malformed.
void TTokenizerRun::EndNumber(int32_t ALastCol) {
  const StringView text = StringView(FWork).substr(FStart - 1, ALastCol - FStart + 1);
  auto invalid = [&]() {
    return ESyntaxException(
        Format(u"Invalid numeric literal \"%s\" starting at column %d.", CutLiteral(text), FStart));
  };
  if (FHashPos == -1 || FDotPos == -1) throw invalid();
  if (FHashPos > 0) {
    if (FDotPos != 0) throw invalid();
    // '#' as a 0-based offset, which is also the length of the base part: in "16#FF" starting at
    // column 1 it is at column 3, so the offset is 2.
    const size_t hash = static_cast<size_t>(FHashPos - FStart);
    int64_t base64;
    if (!TryTextToInt64(text.substr(0, hash), base64) || base64 < INT32_MIN || base64 > INT32_MAX) throw invalid();
    const auto base = static_cast<int32_t>(base64);
    // Ten digits and 26 letters allow no base above 36.
    if (base < 2 || base > 36)
      Raise(TMsg::InvalidNumberBaseNumericLiteral, base,
                                    CutLiteral(text), FStart);
    int64_t value = 0;
    for (size_t i = hash + 1; i < text.size(); ++i) {
      const char16_t c = text[i];
      int32_t d;
      if (c >= u'0' && c <= u'9') d = c - u'0';
      else if (c >= u'A' && c <= u'Z') d = c - u'A' + 10;
      else if (c >= u'a' && c <= u'z') d = c - u'a' + 10;
      else throw invalid();
      if (d >= base)
        Raise(TMsg::InvalidBaseDigitNumericLiteral, base, c, CutLiteral(text), FStart);
      // Each digit multiplies the value by the base and adds itself: 16#FF goes 0, 15, 15*16+15 =
      // 255. Overflow of 64 bits makes the literal invalid instead of wrapping.
      if (__builtin_mul_overflow(value, base, &value) || __builtin_add_overflow(value, d, &value)) throw invalid();
    }
    Append(TToken::MakeInteger(FStart, value));
  } else {
    // A repeated e is checked only in this branch, since in a based literal such as 16#EE it is an
    // ordinary digit.
    if (FExpPos == -1) throw invalid();
    int64_t i;
    long double x;
    // A point or exponent makes the literal a float even when the value is whole: "2e3" becomes
    // the float 2000.
    if (FDotPos == 0 && FExpPos == 0 && TryTextToInt64(text, i))
      Append(TToken::MakeInteger(FStart, i));
    else if (text == u".")
      // A point without digits on either side is the real zero, as "1." is one and ".5" a half.
      Append(TToken::MakeFloat(FStart, 0.0L));
    else if (TryTextToFloat(text, x))
      Append(TToken::MakeFloat(FStart, x));
    else
      throw invalid();
  }
  CheckAdjacentValues();
}

void TTokenizerRun::EndIdentifier(int32_t ALastCol) {
  Append(TToken::MakeIdentifier(FWork.substr(FStart - 1, ALastCol - FStart + 1), FStart));
  CheckAdjacentValues();
}

void TTokenizerRun::Bracket(int32_t ACol, TBracket AKind, bool AClosing) {
  if (AClosing) {
    // Must come before the closing bracket is appended, because it judges the token that is last
    // now and may still add an implicit null.
    CheckOperandBeforeClose(ACol);
    Append(TToken::MakeBracket(AKind, 0, ACol, false, true));
    if (FBrackets.empty()) Raise(TMsg::NegativeBracketLevelStartingColumn, ACol);
    const TBracketRec open = FBrackets.back();
    FBrackets.pop_back();
    // Compares with the kind on the stack. That stays square for "[1, 2]", although the comma has
    // made the opening token an interval, so the closing ']' still matches.
    if (open.Bracket != AKind)
      Raise(TMsg::ClosingBracketColumnDoesMatch, BracketClosingChar(AKind), ACol, BracketOpeningChar(open.Bracket), open.Pos);
    const int32_t idx = LastIndex();
    TToken& opening = *FTokens[open.Idx];
    opening.Bracket.Partner = idx;
    FTokens[idx]->Bracket.Partner = open.Idx;
    // Neighbouring indices mean nothing stands between the brackets. "f()" and "{}" are allowed;
    // "()" and "[]" on their own are errors.
    if (open.Idx == idx - 1) {
      const bool emptyArgs = opening.Bracket.ID == TBracket::bRound && opening.Bracket.Applying;
      if (!emptyArgs && opening.Bracket.ID != TBracket::bCurly)
        Raise(TMsg::EmptyBracketColumn, open.Pos);
    }
    return;
  }
  const TToken* last = Last();
  // A bracket right after a finished value applies to it, as in "f(x)". The next test excludes a
  // postfix operator as that value, so "5!(2)" is an error.
  const bool applying = last && last->IsValueEnd();
  if (applying && last->Kind == TTokenKind::tkOperator)
    Raise(TMsg::AdjacentValuesColumnCommaOperator, ACol);
  Append(TToken::MakeBracket(AKind, 0, ACol, applying, false));
  FBrackets.push_back({AKind, ACol, LastIndex()});
  // Catches a bracket that makes its own value right after another value, as in "a{1}".
  CheckAdjacentValues();
}

// Handles one character outside strings, numbers and identifiers. It either adds a token at once
// or sets a mode and FStart so that Run() collects the rest.
void TTokenizerRun::Default(int32_t ACol) {
  const char16_t c = At(ACol);
  TBracket bracket;
  bool closing;
  if (LookupBracketChar(c, bracket, closing)) {
    Bracket(ACol, bracket, closing);
    return;
  }
  if (c == u',') {
    const TToken* last = Last();
    if (!last || last->IsLeftBracket())
      Raise(TMsg::ValueMissingBeforeCommaColumn, ACol);
    CheckOperandBeforeClose(ACol);
    Append(TToken::MakeComma(ACol));
    // A comma directly inside a square bracket that doesn't apply to a value makes it an interval:
    // "[1, 2]" changes kind, "a[1, 2]" doesn't.
    if (!FBrackets.empty() && FBrackets.back().Bracket == TBracket::bSquare) {
      TToken& open = *FTokens[FBrackets.back().Idx];
      if (!open.Bracket.Applying) open.Bracket.ID = TBracket::bInterval;
    }
    return;
  }
  if (c == u'"') {
    FMode = TMode::InString;
    FStart = ACol;
    FBuffer.clear();
    return;
  }
  // A point starts a number only where an operand is expected, as in ".5". After a value, as in
  // "a.b", it goes on to the operator lookup.
  if ((c >= u'0' && c <= u'9') || (c == u'.' && ExpectingOperand())) {
    FMode = TMode::InNumber;
    FStart = ACol;
    FHashPos = FDotPos = FExpPos = 0;
    return;
  }
  const bool expecting = ExpectingOperand();
  TOperator op;
  if (LookupOperatorChar(c, op)) {
    // Must precede the missing-operand test, which would otherwise reject a leading sign as an
    // infix operator without a left side.
    if (expecting) {
      if (op == oPlus) op = oLooseUnaryPlus;
      else if (op == oMinus) op = oLooseUnaryMinus;
      else if (op == oNumberSignPostfix) op = oNumberSignPrefix;
    }
    if (TOperatorHelper::Kind(op) != okPrefix && expecting)
      Raise(TMsg::OperandMissingBeforeOperatorColumn, TOperatorHelper::Symbol(op), ACol);
    // A sign normally binds looser than a power (6 against 5), so "-2^2" is -(2^2). After '^' or
    // another prefix operator it takes the tight form (4), so that "2^-1" has -1 as its exponent.
    if (op == oLooseUnaryPlus || op == oLooseUnaryMinus) {
      const TToken* last = Last();
      if (last && last->Kind == TTokenKind::tkOperator &&
          (last->Operator == oCircumflex || TOperatorHelper::Kind(last->Operator) == okPrefix))
        op = op == oLooseUnaryPlus ? oUnaryPlus : oUnaryMinus;
    }
    Append(TToken::MakeOperator(op, FBrackets.empty() ? -1 : FBrackets.back().Idx, ACol));
    CheckAdjacentValues();
    return;
  }
  if (IsWhiteSpaceChr(c)) return;
  // Whatever is left starts an identifier; there is no list of permitted letters.
  FMode = TMode::InIdentifier;
  FStart = ACol;
}

// In the switch, continue means the character was used up. break passes it to Default(), because
// the character that ends a number or identifier is itself the start of the next item.
TTokenList TTokenizerRun::Run() {
  const int32_t n = Length();
  for (int32_t col = 1; col <= n; ++col) {
    const char16_t c = At(col);
    switch (FMode) {
      case TMode::InString:
        if (c != u'"') {
          FBuffer += c;
        } else if (At(col + 1) == u'"' && col + 1 <= n) {
          FBuffer += u'"';
          ++col;
        } else {
          Append(TToken::MakeString(FBuffer, FStart));
          CheckAdjacentValues();
          FMode = TMode::Default;
        }
        continue;
      case TMode::InNumber:
        if (ContinuesNumber(col)) {
          if (c == u'#') Record(FHashPos, col);
          else if (c == u'.') Record(FDotPos, col);
          else if (c == u'e' || c == u'E') Record(FExpPos, col);
          else if (c == u'\u2212') FWork[col - 1] = u'-';
          continue;
        }
        FMode = TMode::Default;
        EndNumber(col - 1);
        break;
      case TMode::InIdentifier: {
        TBracket b;
        bool closing;
        TOperator op;
        // Digits don't end an identifier, so "x2" is one name.
        if (!IsWhiteSpaceChr(c) && !LookupBracketChar(c, b, closing) && c != u',' && c != u'"' &&
            !LookupOperatorChar(c, op))
          continue;
        FMode = TMode::Default;
        EndIdentifier(col - 1);
        break;
      }
      case TMode::Default: break;
    }
    Default(col);
  }
  // FStart is the 1-based column of the quote, so as a 0-based offset it already points to the
  // first character after it.
  if (FMode == TMode::InString)
    Raise(TMsg::UnterminatedStringLiteralStartingColumn, CutLiteral(FText.substr(FStart)), FStart);
  if (!FBrackets.empty()) {
    String open;
    // Lists each bracket still open, outermost first.
    for (const TBracketRec& b : FBrackets) open += BracketOpeningChar(b.Bracket);
    Raise(TMsg::LeastOneOpenBracketEnd, open);
  }
  // No character follows to end a number or identifier at the end of the text, so it is finished
  // here. The operand check after it depends on that token: without it, "a+b" would seem to end in
  // '+'.
  if (FMode == TMode::InNumber) EndNumber(n);
  else if (FMode == TMode::InIdentifier) EndIdentifier(n);
  CheckOperandBeforeClose(n + 1);
  return std::move(FTokens);
}

}  // namespace

// Each call gets a fresh run object, so nothing carries over from one text to the next.
TTokenList TTokenizer::Tokenize(StringView AText) { return TTokenizerRun(AText).Run(); }
