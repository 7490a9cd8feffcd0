// The kernel's shared definitions: operator symbols, the run-time exception's chain and the text helpers.
#include "QBKernelDefs.h"
#include "QBMessages.h"

#include <sys/stat.h>

#include <algorithm>

#include "QBCharClass.h"
#include "QBFormat.h"
#include "QBTimer.h"

// Holds the invariant number formats, the operator symbol table, the copying of a run-time
// exception's function chain, and independent text helpers. The helpers keep no state between
// calls and return new strings. The largest, ArrangeSideBySide, splits its texts into lines,
// collects them into bands and has each band written out when it is full.
const TFormatSettings USFormatSettings{u'.', u','};
const TFormatSettings ThousandsFormatSettings{u'.', u' '};

char16_t TOperatorHelper::Symbol(int32_t AOrdinal) {
  // The ordinal is the index, so the characters must stand in the order of TOperator: ordinal 4,
  // oPlus, gives the plus sign. The extra element holds the terminating zero.
  static constexpr char16_t Symbols[OperatorCount + 1] =
      u"++\u2212\u2212+\u2212*/^\u22C5\u2218\u221A\u00D7!?%\u2030\u00B0.|&@:;<\u2264>\u2265=\u2260\u2248\u2227"
      u"\u2228\u22BB\u22BC\u22BD\u00AC\u222A\u2229\u2216\u2206\u2201\u2208\u220B\u2209\u220C\u2282\u2286\u228A"
      u"\u2283\u2287\u228B\u2223\u2224\u2225\u2226\u27C2\u2295\u2297\u2299\u21D2\u21D0\u21D4\u2192\u21A6\u2254"
      u"\u223C##\u00A7\\";
  static_assert(sizeof(Symbols) / sizeof(char16_t) == OperatorCount + 1);
  // Ordinal 71 would otherwise return the terminator as if it were a symbol.
  if (AOrdinal < 0 || AOrdinal >= OperatorCount) Raise(TMsg::UnknownOperator);
  return Symbols[AOrdinal];
}

ERuntimeException::ERuntimeException(String AReason, const TQBFunctionClassList* ASource)
    : EExpressionException(std::move(AReason)) {
  if (ASource) FSource = std::make_unique<TQBFunctionClassList>(*ASource);
}

// Written out because a unique_ptr member cannot be copied; each copy owns its own list, so copies
// may outlive one another.
ERuntimeException::ERuntimeException(const ERuntimeException& E) : EExpressionException(E) {
  if (E.FSource) FSource = std::make_unique<TQBFunctionClassList>(*E.FSource);
}

ERuntimeException& ERuntimeException::operator=(const ERuntimeException& E) {
  if (this != &E) {
    EExpressionException::operator=(E);
    // A source without a chain also clears the chain held here.
    FSource = E.FSource ? std::make_unique<TQBFunctionClassList>(*E.FSource) : nullptr;
  }
  return *this;
}

bool IsValidIdent(StringView AName) {
  if (AName.empty()) return false;
  for (size_t i = 0; i < AName.size(); ++i) {
    const char16_t c = AName[i];
    // Each half of a surrogate pair is refused, so every accepted unit is a whole character.
    if (IsHighSurrogate(c) || IsLowSurrogate(c)) return false;
    if (i == 0 ? !IsLetterChr(c) : !IsLetterOrDigitChr(c)) return false;
  }
  return true;
}

String BytesToHex(const uint8_t* Data, int32_t Count) {
  static constexpr char16_t Digits[] = u"0123456789ABCDEF";
  String s;
  // Must come before the reserve, where a count of 0 would make the unsigned size wrap around.
  if (Count <= 0) return s;
  s.reserve(3 * static_cast<size_t>(Count) - 1);
  for (int32_t i = 0; i < Count; ++i) {
    if (i > 0) s += u' ';
    // The high half comes first: 0xAB is written as A, then B.
    s += Digits[Data[i] >> 4];
    s += Digits[Data[i] & 15];
  }
  return s;
}

// ELF carries no link time stamp; the executable file's modification time is the time it was linked.
double GetLinkTimestamp() {
  struct stat st{};
  // On failure the result is 25569, the day number of 1970-01-01 counted from 1899-12-30. The same
  // offset turns the file's Unix seconds, divided by 86400 per day, into that count.
  if (stat("/proc/self/exe", &st) != 0) return 25569.0;
  return static_cast<double>(st.st_mtime) / 86400.0 + 25569.0;
}

int32_t IndexOfInteger(int32_t AValue, const std::vector<int32_t>& AValues) {
  // With duplicates, the first position counts; -1 means not found.
  const auto it = std::find(AValues.begin(), AValues.end(), AValue);
  return it == AValues.end() ? -1 : static_cast<int32_t>(it - AValues.begin());
}

char16_t ToSubscriptChar(char16_t C) {
  // The subscript digits are consecutive in Unicode, so 7 becomes U+2087.
  if (C >= u'0' && C <= u'9') return static_cast<char16_t>(0x2080 + (C - u'0'));
  switch (C) {
    case u'+': return 0x208A;
    case u'-':
    case 0x2212: return 0x208B;
    case u'=': return 0x208C;
    case u'(': return 0x208D;
    case u')': return 0x208E;
    // A character without a case here is returned unchanged.
    default: return C;
  }
}

String FormatThousands(int32_t AValue) {
  // Through 64 bits so that the most negative value has a magnitude.
  const int64_t v = AValue;
  const String digits = IntToStr(v < 0 ? -v : v);
  String s;
  if (v < 0) s += u'-';
  for (size_t i = 0; i < digits.size(); ++i) {
    // A separator is due when a multiple of three digits remains: 12345 gets one before the 3. The
    // test for i > 0 keeps 123 from starting with a space.
    if (i > 0 && (digits.size() - i) % 3 == 0) s += ThousandsFormatSettings.ThousandSeparator;
    s += digits[i];
  }
  return s;
}

namespace {

// Gives at least one line: an empty text yields one empty line, and a text ending in CR LF yields
// an empty last line. A lone LF does not split.
std::vector<String> SplitCrLf(const String& AText) {
  std::vector<String> lines;
  size_t start = 0;
  for (;;) {
    const size_t p = AText.find(u"\r\n", start);
    if (p == String::npos) {
      lines.push_back(AText.substr(start));
      return lines;
    }
    lines.push_back(AText.substr(start, p - start));
    start = p + 2;
  }
}

// Lines is borrowed from the vector in ArrangeSideBySide, which is completely filled before any
// pointer into it is taken. Width includes the gap to the next column.
struct TBandText {
  const std::vector<String>* Lines;
  int32_t Width;
};

void WriteBand(const std::vector<TBandText>& ABand, int32_t AHeight, String& AOut) {
  for (int32_t r = 0; r < AHeight; ++r) {
    for (const TBandText& t : ABand) {
      const int32_t n = static_cast<int32_t>(t.Lines->size());
      // Centres the text vertically: with height 5 and 2 lines, rows 1 and 2 are used. An odd
      // remainder puts the extra blank row below.
      const int32_t row = r - (AHeight - n) / 2;
      String cell = (row >= 0 && row < n) ? (*t.Lines)[row] : String();
      if (static_cast<int32_t>(cell.size()) < t.Width) cell.append(t.Width - cell.size(), u' ');
      AOut += cell;
    }
    AOut += u"\r\n";
  }
  AOut += u"\r\n";
}

}  // namespace

String ArrangeSideBySide(const std::vector<String>& ATexts, int32_t AMaxWidth, int32_t AGap) {
  std::vector<std::vector<String>> lines;
  lines.reserve(ATexts.size());
  for (const String& t : ATexts) lines.push_back(SplitCrLf(t));
  String out;
  std::vector<TBandText> band;
  int32_t bandWidth = 0, bandHeight = 0;
  for (size_t i = 0; i < lines.size(); ++i) {
    int32_t w = 0;
    for (const String& l : lines[i]) w = std::max(w, static_cast<int32_t>(l.size()));
    // The gap is not yet part of w. With width 10, gap 2 and three texts 4 wide, the second still
    // fits (6 + 4), and the third starts a new band.
    if (AMaxWidth < w + bandWidth) {
      WriteBand(band, bandHeight, out);
      band.clear();
      bandWidth = bandHeight = 0;
    }
    bandHeight = std::max(bandHeight, static_cast<int32_t>(lines[i].size()));
    // The very last text needs no gap after it.
    if (i + 1 < lines.size()) w += AGap;
    bandWidth += w;
    band.push_back({&lines[i], w});
  }
  // The loop writes a band only when the next text does not fit, so the last one is still pending.
  WriteBand(band, bandHeight, out);
  return out;
}

String VersionToString(const TVersion& AVersion) {
  return Format(u"%d.%d.%d.%d", AVersion.Major, AVersion.Minor, AVersion.Release, AVersion.Build);
}

void RestartTimer(TTimer* ATimer) {
  if (!ATimer) return;
  // Off before on is what restarts the interval; a timer that was off is running afterwards.
  ATimer->SetEnabled(false);
  ATimer->SetEnabled(true);
}
