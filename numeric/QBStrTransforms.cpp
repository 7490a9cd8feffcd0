// Character and text transforms: case changes, title and sentence case, ROT13, Caesar and Vigenère.
#include "QBStrTransforms.h"

#include <memory>
#include <vector>

#include "QBCharClass.h"
#include "QBException.h"
#include "QBNumUtils.h"

// The result keeps the input's length: each UTF-16 unit is mapped on its own, so the two halves of
// a surrogate pair reach the function separately.
TTextTransformFunc TextTransformFunc(TChrTransformFunc AChrTransformFunc) {
  return [f = std::move(AChrTransformFunc)](StringView s) {
    String r(s.size(), u'\0');
    for (size_t i = 0; i < s.size(); ++i) r[i] = f(s[i]);
    return r;
  };
}

// A BMP character's simple mapping stays in the BMP, so the narrowing is exact.
char16_t ChrUpperCase(char16_t C) { return char16_t(CodePointToUpper(C)); }
char16_t ChrLowerCase(char16_t C) { return char16_t(CodePointToLower(C)); }

char16_t ChrInvertCase(char16_t C) { return IsUpperLetterChr(C) ? ChrLowerCase(C) : ChrUpperCase(C); }

// Shifts A–Z and a–z by N places; N is reduced first so that no sum can overflow.
static char16_t ShiftLatin(char16_t C, int32_t N) {
  // A negative shift becomes its forward equivalent: −3 gives 23, so D goes to (3 + 23) % 26 = 0,
  // which is A.
  const int32_t n = PosMod(N, 26);
  if (C >= u'A' && C <= u'Z') return char16_t(u'A' + (C - u'A' + n) % 26);
  if (C >= u'a' && C <= u'z') return char16_t(u'a' + (C - u'a' + n) % 26);
  return C;
}

// Half the alphabet, so applying it twice restores the text.
char16_t ChrROT13(char16_t C) { return ShiftLatin(C, 13); }

TChrTransformFunc ChrCaesar(int32_t N) {
  return [n = PosMod(N, 26)](char16_t C) { return ShiftLatin(C, n); };
}

String StrTransformsDetail::CapitalizeAfter(StringView S, bool (*IsLetter)(char32_t), bool (*IsEnd)(char32_t)) {
  String r;
  r.reserve(S.size());
  // Set at the start and after each end character, and kept through digits, quotes or spaces until
  // a letter uses it up. Other letters are copied as they are, never lowered.
  bool capitalize = true;
  for (size_t i = 0; i < S.size(); i += CharUnitsAt(S, i)) {
    const char32_t c = CodePointAt(S, i);
    if (capitalize && IsLetter(c)) {
      AppendCodePoint(r, CodePointToUpper(c));
      capitalize = false;
      continue;
    }
    if (IsEnd(c)) capitalize = true;
    AppendCodePoint(r, c);
  }
  return r;
}

static bool IsSentenceEnd(char32_t c) { return c == U'.' || c == U'!' || c == U'?' || c == U'\u203D'; }

String TxtTitleCase(StringView S) { return StrTransformsDetail::CapitalizeAfter(S, IsLetterChr, IsWhiteSpaceChr); }

// Any full stop counts, even inside an abbreviation: "e.g. this" becomes "E.G. This".
String TxtSentenceCase(StringView S) { return StrTransformsDetail::CapitalizeAfter(S, IsLetterChr, IsSentenceEnd); }

TTextTransformFunc TxtVigenère(StringView Key, bool Decode) {
  // Shared by all copies of the returned function, which thus needs neither the key's text nor a
  // list of its own.
  auto shifts = std::make_shared<std::vector<int32_t>>();
  shifts->reserve(Key.size());
  for (char16_t k : Key) {
    if (k < u'A' || k > u'Z') throw Exception(u"Invalid character in Vigen\u00E8re key.");
    shifts->push_back(k - u'A');
  }
  if (shifts->empty()) throw Exception(u"Vigen\u00E8re key is empty.");
  const int32_t sign = Decode ? -1 : 1;
  return [shifts, sign](StringView s) {
    String r(s.size(), u'\0');
    const size_t n = shifts->size();
    // The key advances on every unit, letter or not, so decoding stays in step: key BC turns "A A"
    // into "B B", the space using up C.
    for (size_t i = 0; i < s.size(); ++i) r[i] = ShiftLatin(s[i], sign * (*shifts)[i % n]);
    return r;
  };
}
