// Unicode character classes and length-preserving case mapping, from ICU's character properties.
#include "QBCharClass.h"
#include "QBPollHook.h"

#include <unicode/uchar.h>

// The bounds test comes first, so a high surrogate at the end of the text counts as lone. At the
// low half of a pair the answer is false, which is why CodePointAt also looks one unit back.
bool IsSurrogatePairAt(StringView s, size_t i) {
  return i + 1 < s.size() && IsHighSurrogate(s[i]) && IsLowSurrogate(s[i + 1]);
}

// Needs i < s.size(). The units D83D DE00 give 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. From the
// low half it calls itself once, at the high half, where the first test succeeds.
char32_t CodePointAt(StringView s, size_t i) {
  char16_t c = s[i];
  if (IsSurrogatePairAt(s, i)) return 0x10000 + ((char32_t(c) - 0xD800) << 10) + (char32_t(s[i + 1]) - 0xDC00);
  if (i > 0 && IsSurrogatePairAt(s, i - 1)) return CodePointAt(s, i - 1);
  return c;
}

// At the low half of a pair this gives 1, so a forward walk must begin on a character start.
size_t CharUnitsAt(StringView s, size_t i) { return IsSurrogatePairAt(s, i) ? 2 : 1; }

void AppendCodePoint(String& s, char32_t c) {
  if (c < 0x10000) {
    s.push_back(char16_t(c));
  } else {
    // Reverses the sum in CodePointAt: 0x1F600 leaves 0xF600, whose upper bits 0x3D give D83D and
    // lower ten bits 0x200 give DE00. c must not exceed 0x10FFFF.
    c -= 0x10000;
    s.push_back(char16_t(0xD800 + (c >> 10)));
    s.push_back(char16_t(0xDC00 + (c & 0x3FF)));
  }
}

static int8_t Category(char32_t c) { return u_charType(UChar32(c)); }

bool IsLetterChr(char32_t c) {
  switch (Category(c)) {
    case U_UPPERCASE_LETTER:
    case U_LOWERCASE_LETTER:
    case U_TITLECASE_LETTER:
    case U_MODIFIER_LETTER:
    case U_OTHER_LETTER:
      return true;
    default:
      return false;
  }
}

bool IsUpperLetterChr(char32_t c) { return Category(c) == U_UPPERCASE_LETTER; }

bool IsLetterOrDigitChr(char32_t c) { return Category(c) == U_DECIMAL_DIGIT_NUMBER || IsLetterChr(c); }

bool IsWhiteSpaceChr(char32_t c) {
  // The tab-to-return range and U+0085 are control characters by category, so the switch below
  // would miss them.
  if ((c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0) return true;
  // No other ASCII character is a separator: numbers' texts are cleaned without asking the tables.
  if (c < 0x80) return false;
  switch (Category(c)) {
    case U_SPACE_SEPARATOR:
    case U_LINE_SEPARATOR:
    case U_PARAGRAPH_SEPARATOR:
      return true;
    default:
      return false;
  }
}

// The soft hyphen has the format category, outside the punctuation mask, so it is named
// separately.
bool IsPunctuationChr(char32_t c) { return c == 0xAD || IsPunctuationCategoryChr(c); }

// The macro turns the category into a single bit, letting one AND test a whole group of
// categories.
static bool InCategories(char32_t c, uint32_t AMask) { return (U_GET_GC_MASK(UChar32(c)) & AMask) != 0; }

bool IsDecimalDigitChr(char32_t c) { return Category(c) == U_DECIMAL_DIGIT_NUMBER; }
bool IsNumberChr(char32_t c) { return InCategories(c, U_GC_N_MASK); }
bool IsSeparatorChr(char32_t c) { return InCategories(c, U_GC_Z_MASK); }
bool IsLowerLetterChr(char32_t c) { return Category(c) == U_LOWERCASE_LETTER; }
bool IsSymbolChr(char32_t c) { return InCategories(c, U_GC_S_MASK); }
bool IsControlCategoryChr(char32_t c) { return Category(c) == U_CONTROL_CHAR; }
bool IsPunctuationCategoryChr(char32_t c) { return InCategories(c, U_GC_P_MASK); }

// Some characters have a negative value, such as U+0F33 with −0.5, so callers should compare with
// −1 rather than test the sign.
double NumericValueOfChr(char32_t c) {
  const double v = u_getNumericValue(UChar32(c));
  return v == U_NO_NUMERIC_VALUE ? -1 : v;
}

bool IsMathSymbolChr(char32_t c) { return Category(c) == U_MATH_SYMBOL; }

bool IsAlphabeticChr(char32_t c) { return u_isUAlphabetic(UChar32(c)); }

// A mapping never crosses between the BMP and the supplementary planes; the guard keeps the
// length promise should a future Unicode version do so.
static char32_t SamePlane(char32_t c, char32_t mapped) { return (c < 0x10000) == (mapped < 0x10000) ? mapped : c; }

// Characters whose uppercase needs several letters stay as they are: ß does not become SS.
char32_t CodePointToUpper(char32_t c) { return SamePlane(c, char32_t(u_toupper(UChar32(c)))); }
char32_t CodePointToLower(char32_t c) { return SamePlane(c, char32_t(u_tolower(UChar32(c)))); }

template <typename Map>
static String MapText(StringView s, Map map) {
  String r;
  r.reserve(s.size());
  size_t steps = 0;
  // Stepping by whole characters keeps i off the low half of a pair, so each pair is mapped once
  // and as a unit.
  for (size_t i = 0; i < s.size(); i += CharUnitsAt(s, i)) {
    NumericPollEvery(++steps);  // a long text stays abortable
    if (IsSurrogatePairAt(s, i))
      AppendCodePoint(r, map(CodePointAt(s, i)));
    else
      r.push_back(char16_t(map(s[i])));  // a lone surrogate maps to itself
  }
  return r;
}

String TextToUpper(StringView s) { return MapText(s, CodePointToUpper); }
// Each character is mapped without its neighbours, so a capital sigma becomes σ even at the end of
// a word.
String TextToLower(StringView s) { return MapText(s, CodePointToLower); }
