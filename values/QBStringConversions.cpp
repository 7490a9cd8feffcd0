// String values read as numbers, booleans, colours, vectors, matrices and tables, and text files loaded into strings.
#include "QBStringConversions.h"
#include "QBMessages.h"

#include <cmath>

#include "QBCharClass.h"
#include "QBFormat.h"
#include "QBNumberValues.h"
#include "QBStringValues.h"
#include "QBVectorValues.h"
#include "TextEncodings.h"

// Number text passes two stages: white space is removed and U+2212 becomes a hyphen, then a strict
// grammar must consume the whole text. The Try functions report a misfit by returning false, and
// the To functions build on them and raise an error instead. Vector, matrix and table texts are
// first cut into views of the source string, which must outlive them, and numeric pieces then take
// the same path of cleaning and parsing.
String CleanNumberText(StringView S) {
  String r;
  r.reserve(S.size());
  for (char16_t c : S) {
    if (c == u'\u2212')
      r += u'-';
    else if (!IsWhiteSpaceChr(c))
      r += c;
  }
  return r;
}

String TrimControls(StringView S) { return TrimControlsRight(TrimControlsLeft(S)); }

String TrimControlsLeft(StringView S) {
  size_t a = 0;
  while (a < S.size() && S[a] <= u' ') ++a;
  return String(S.substr(a));
}

String TrimControlsRight(StringView S) {
  size_t b = S.size();
  while (b > 0 && S[b - 1] <= u' ') --b;
  return String(S.substr(0, b));
}

namespace {

bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

// Returns -1 for a character that is no hexadecimal digit, which the integer parser takes as a
// failure.
int HexDigit(char16_t c) {
  if (IsDigit(c)) return c - u'0';
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  return -1;
}

// The integer grammar for a width of ABits (32 or 64); the result in AValue as a signed number of that width.
bool TryTextToInt(StringView S, int ABits, int64_t& AValue) {
  size_t i = 0;
  const size_t n = S.size();
  bool negative = false;
  // The increment runs for either sign, so a plus is consumed too and leaves negative false.
  if (i < n && (S[i] == u'+' || S[i] == u'-')) negative = S[i++] == u'-';
  bool hex = false;
  if (i < n && S[i] == u'$') {
    hex = true;
    ++i;
  } else if (i + 1 < n && S[i] == u'0' && (S[i + 1] == u'x' || S[i + 1] == u'X')) {
    hex = true;
    i += 2;
  } else if (i < n && (S[i] == u'x' || S[i] == u'X')) {
    hex = true;
    ++i;
  }
  // Catches empty text as well as a lone sign or prefix, such as "-", "$" or "0x".
  if (i == n) return false;
  uint64_t u = 0;
  if (hex) {
    const uint64_t max = ABits == 64 ? UINT64_MAX : UINT32_MAX;
    for (; i < n; ++i) {
      const int d = HexDigit(S[i]);
      // One more digit shifts u left by four bits, so u must still have its top four bits of the
      // width clear. At 32 bits "$1FFFFFFFF" fails on its ninth digit, while leading zeros cost
      // nothing and "$0FFFFFFFF" passes.
      if (d < 0 || u > (max >> 4)) return false;
      u = (u << 4) | static_cast<uint64_t>(d);
    }
    // The digits are the bit pattern of the width; the sign negates it with wrap-around.
    if (negative) u = (0 - u) & max;
    // The 32-bit case narrows first and then widens as signed, which extends the sign bit. For
    // "-$FFFFFFFF" the negation above leaves 1, and the result is 1.
    AValue = ABits == 64 ? static_cast<int64_t>(u) : static_cast<int64_t>(static_cast<int32_t>(static_cast<uint32_t>(u)));
    return true;
  }
  // The negative range reaches one further: at 32 bits the limit is 2147483647 without a minus and
  // 2147483648 with one.
  const uint64_t limit = (uint64_t{1} << (ABits - 1)) - (negative ? 0 : 1);
  for (; i < n; ++i) {
    if (!IsDigit(S[i])) return false;
    const uint64_t d = S[i] - u'0';
    // Tests u * 10 + d against the limit without computing it, so nothing overflows. With u =
    // 214748364 and d = 8 at 32 bits, the positive bound is 214748363 and the text fails; the
    // negative bound is 214748364 and it passes.
    if (u > (limit - d) / 10) return false;
    u = u * 10 + d;
  }
  // The negation is done unsigned, because the magnitude of the lowest value has no positive
  // signed counterpart.
  AValue = negative ? static_cast<int64_t>(0 - u) : static_cast<int64_t>(u);
  return true;
}

// Sign, mantissa with at least one digit, optional exponent with at least one digit: nothing else.
bool IsRealSyntax(StringView S) {
  size_t i = 0;
  const size_t n = S.size();
  if (i < n && (S[i] == u'+' || S[i] == u'-')) ++i;
  // Counts digits on both sides of the point together, so "5." and ".5" pass and "." fails.
  size_t digits = 0;
  while (i < n && IsDigit(S[i])) ++i, ++digits;
  if (i < n && S[i] == u'.') {
    ++i;
    while (i < n && IsDigit(S[i])) ++i, ++digits;
  }
  if (digits == 0) return false;
  if (i < n && (S[i] == u'e' || S[i] == u'E')) {
    ++i;
    if (i < n && (S[i] == u'+' || S[i] == u'-')) ++i;
    size_t expDigits = 0;
    while (i < n && IsDigit(S[i])) ++i, ++expDigits;
    // An exponent mark needs digits of its own: "1e" and "1e+" are refused.
    if (expDigits == 0) return false;
  }
  return i == n;
}

bool IsSpaceClass(char16_t c) { return IsWhiteSpaceChr(c); }

[[noreturn]] void RaiseNotReal(StringView AText) {
  Raise(TMsg::ConvertStringRealNumber, AText);
}
[[noreturn]] void RaiseNotComplex(StringView AText) {
  Raise(TMsg::ConvertStringComplexNumber, AText);
}

// The pieces of a vector text: separated by TAB, ",", ";" and LF, trailing white space ignored, and a last
// piece that is empty after cleaning dropped.
std::vector<StringView> VectorPieces(StringView S) {
  size_t n = S.size();
  while (n > 0 && IsSpaceClass(S[n - 1])) --n;
  std::vector<StringView> pieces;
  size_t start = 0;
  // The end position counts as a separator, so at least one piece is pushed, even for empty text,
  // and the call to back() below has something to read.
  for (size_t p = 0; p <= n; ++p) {
    if (p == n || S[p] == u'\t' || S[p] == u',' || S[p] == u';' || S[p] == u'\n') {
      pieces.push_back(S.substr(start, p - start));
      start = p + 1;
    }
  }
  // Only the last piece may be empty: "1,2;" gives two pieces, but "1,,2" keeps its blank middle
  // one, which then fails to parse as a number.
  if (CleanNumberText(pieces.back()).empty()) pieces.pop_back();
  return pieces;
}

// Splits at every occurrence of the pair CR LF; an empty text has no parts.
std::vector<StringView> SplitAtCRLF(StringView S) {
  std::vector<StringView> parts;
  if (S.empty()) return parts;
  size_t start = 0;
  for (size_t p = 0; p + 1 < S.size(); ++p) {
    if (S[p] == u'\r' && S[p + 1] == u'\n') {
      parts.push_back(S.substr(start, p - start));
      start = p + 2;
      // Steps over the LF, so that the next round starts at the first character of the new part.
      ++p;
    }
  }
  // The tail is added even when empty, so text ending in CR LF gives one extra empty part. Callers
  // trim beforehand to avoid that.
  parts.push_back(S.substr(start));
  return parts;
}

// Empty parts are kept, so k separators give k + 1 parts and empty text gives one empty part.
template <class Pred>
std::vector<StringView> SplitAt(StringView S, Pred AIsSeparator) {
  std::vector<StringView> parts;
  size_t start = 0;
  for (size_t p = 0; p <= S.size(); ++p) {
    if (p == S.size() || AIsSeparator(S[p])) {
      parts.push_back(S.substr(start, p - start));
      start = p + 1;
    }
  }
  return parts;
}

long double PieceAsReal(StringView APiece) {
  long double x;
  // Parsing sees the cleaned piece, but the error quotes the piece as written, trimmed at the ends
  // only.
  if (!TryTextToReal(CleanNumberText(APiece), x)) RaiseNotReal(TrimControls(APiece));
  return x;
}

TQBC PieceAsComplex(StringView APiece) {
  TQBC z;
  if (!TryParseComplex(CleanNumberText(APiece), z)) RaiseNotComplex(TrimControls(APiece));
  return z;
}

// The entries of a matrix text, row by row.
std::vector<std::vector<StringView>> MatrixEntries(StringView S) {
  std::vector<std::vector<StringView>> rows;
  for (StringView row : SplitAtCRLF(S))
    rows.push_back(SplitAt(row, [](char16_t c) { return c == u',' || c == u';' || c == u'\t'; }));
  return rows;
}

}  // namespace

bool TryTextToInt64(StringView S, int64_t& AValue) { return TryTextToInt(S, 64, AValue); }

bool TryTextToInt32(StringView S, int32_t& AValue) {
  int64_t v;
  if (!TryTextToInt(S, 32, v)) return false;
  // Loses nothing, since the parse at width 32 has already confined v to that range.
  AValue = static_cast<int32_t>(v);
  return true;
}

bool TryTextToReal(StringView S, long double& AValue) {
  if (!IsRealSyntax(S)) return false;
  long double x;
  // The grammar check comes first, so the parser sees only decimal notation. An exponent too large
  // for the type, as in "1e99999", ends as infinity and is refused, leaving AValue untouched.
  if (!TryCStrToReal(Utf16ToUtf8(S), x) || std::isinf(x)) return false;
  AValue = x;
  return true;
}

bool TQuorbexString::TryToInt64(int64_t& AValue) const { return TryTextToInt64(CleanNumberText(FValue), AValue); }

bool TQuorbexString::TryToInt32(int32_t& AValue) const { return TryTextToInt32(CleanNumberText(FValue), AValue); }

bool TQuorbexString::TryToQBR(long double& AValue) const { return TryTextToReal(CleanNumberText(FValue), AValue); }

bool TQuorbexString::TryToQBC(TQBC& AValue) const { return TryParseComplex(CleanNumberText(FValue), AValue); }

bool TQuorbexString::TryToQBI(int64_t& AValue) const {
  const String clean = CleanNumberText(FValue);
  if (TryTextToInt64(clean, AValue)) return true;
  long double x;
  // Text that is no integer literal may still denote a whole number: "1e3" is read as a real and
  // gives 1000, while "2.5" fails.
  return TryTextToReal(clean, x) && IsWholeNumber(x, Whole64Lo, Whole64Hi, 0, &AValue);
}

bool TQuorbexString::TryToRat(TRationalNumber& AValue) const {
  const size_t slash = FValue.find(u'/');
  const StringView text(FValue);
  const String num = CleanNumberText(slash == String::npos ? text : text.substr(0, slash));
  const String den = slash == String::npos ? String(u"1") : CleanNumberText(text.substr(slash + 1));
  int64_t n, d;
  // "3/4" gives 3 and 4, and text without a slash gets the denominator 1. Otherwise the whole text
  // is tried as a real, which can succeed only without a slash, as the real grammar has none.
  if (TryTextToInt64(num, n) && TryTextToInt64(den, d)) {
    AValue = TRationalNumber(n, d);
    return true;
  }
  long double x;
  if (!TryTextToReal(CleanNumberText(FValue), x)) return false;
  AValue = RealToRational(x);
  // A zero denominator from the conversion is treated as failure, although AValue has been
  // overwritten by then.
  return AValue.Denominator != 0;
}

long double TQuorbexString::ToRealNumber() const {
  long double x;
  if (!TryToQBR(x)) RaiseNotReal(FValue);
  return x;
}

TQBC TQuorbexString::ToComplexNumber() const {
  TQBC z;
  if (!TryToQBC(z)) RaiseNotComplex(FValue);
  return z;
}

TQBObjectPtr TQuorbexString::ToNumber() const {
  int64_t i;
  // The kinds are tried from integer through real and rational to complex, and the first that fits
  // wins: "12" is an integer, "0.5" a real, "1/2" a rational. Integer text beyond 64 bits falls
  // through to a real. The complex step comes last and raises the error for text that fits
  // nothing.
  if (TryPlainDecimal(FValue, i) || TryTextToInt64(CleanNumberText(FValue), i))
    return std::make_unique<TQuorbexInteger>(i);
  long double x;
  if (TryToQBR(x)) return std::make_unique<TQuorbexRealNumber>(x);
  TRationalNumber r;
  if (TryToRat(r)) return std::make_unique<TQuorbexRationalNumber>(r);
  return std::make_unique<TQuorbexComplexNumber>(ToComplexNumber());
}

bool TQuorbexString::ToBoolean() const {
  // Only the letters A to Z are folded, independent of locale, so " TRUE " reads as true.
  String word = TrimControls(FValue);
  for (char16_t& c : word)
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c + 32);
  if (word == u"true") return true;
  if (word == u"false") return false;
  Raise(TMsg::StringConvertedBoolean, FValue);
}

TRGB TQuorbexString::ToColor() const { return TRGB(StrToColor(FValue)); }

TRealVector TQuorbexString::ToRealVector() const {
  std::vector<TQBR> components;
  for (StringView piece : VectorPieces(FValue)) components.push_back(PieceAsReal(piece));
  return TRealVector(std::move(components));
}

TComplexVector TQuorbexString::ToComplexVector() const {
  std::vector<TQBC> components;
  for (StringView piece : VectorPieces(FValue)) components.push_back(PieceAsComplex(piece));
  return TComplexVector(std::move(components));
}

std::unique_ptr<TQuorbexVector> TQuorbexString::ToVector() const {
  // A single piece that is not real sends the whole text through the complex reading; if that
  // fails too, its error is the one the caller sees.
  try {
    return std::make_unique<TQuorbexRealVector>(ToRealVector());
  } catch (const EQuorbexObjectException&) {
    return std::make_unique<TQuorbexComplexVector>(ToComplexVector());
  }
}

TRealMatrix TQuorbexString::ToRealMatrix() const {
  // The entries are views into this local copy, so it has to live until the rows are built.
  // Trimming first keeps a closing line break from adding an empty row.
  const String text = TrimControls(FValue);
  std::vector<TRealVector> rows;
  for (const auto& entries : MatrixEntries(text)) {
    std::vector<TQBR> row;
    for (StringView e : entries) row.push_back(PieceAsReal(e));
    rows.emplace_back(std::move(row));
  }
  return TRealMatrix::CreateFromRows(rows);
}

TComplexMatrix TQuorbexString::ToComplexMatrix() const {
  const String text = TrimControls(FValue);
  std::vector<TComplexVector> rows;
  for (const auto& entries : MatrixEntries(text)) {
    std::vector<TQBC> row;
    for (StringView e : entries) row.push_back(PieceAsComplex(e));
    rows.emplace_back(std::move(row));
  }
  return TComplexMatrix::CreateFromRows(rows);
}

TQBTable TQuorbexString::ToTable() const {
  const String text = TrimControls(FValue);
  std::vector<std::vector<StringView>> rows;
  size_t width = 0;
  for (StringView row : SplitAtCRLF(text)) {
    rows.push_back(SplitAt(row, [](char16_t c) { return c == u'\t'; }));
    // The widest row sets the column count, and shorter rows are filled up with empty strings.
    // Cells are addressed by column first, then row.
    width = std::max(width, rows.back().size());
  }
  TQBTable table;
  table.SetSize(static_cast<int32_t>(width), static_cast<int32_t>(rows.size()));
  for (size_t i = 0; i < rows.size(); ++i)
    for (size_t j = 0; j < width; ++j)
      table.SetString({static_cast<int32_t>(j), static_cast<int32_t>(i)},
                      j < rows[i].size() ? String(rows[i][j]) : String());
  return table;
}

std::unique_ptr<TQuorbexString> TQuorbexString::LoadFromFile(const String& AFileName, const TEncoding* AEncoding,
                                                             const String&) {
  const TEncoding* encoding = AEncoding;
  // An encoding given by the caller is used as it is; detection runs only without one and falls
  // back to UTF-8 when it finds nothing.
  if (!encoding) {
    TTextEncoding detected;
    TTextEncodings possible, marks;
    // Thorough mode: statistics are gathered even after a byte-order mark, for about a second at most.
    encoding = DetectEncoding(AFileName, detected, possible, marks, 1) ? EncodingOf(detected) : TEncoding::UTF8();
  }
  return CreateWithValue(ReadTextFile(AFileName, encoding));
}
