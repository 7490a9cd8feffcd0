// Word extraction with its three presets and line wrapping at allowed break positions.
#include "QBStrWords.h"

#include "QBCharClass.h"
#include "QBException.h"

const TWordExtractionOptions WordExtractionEnglish{u"/<>=\u2014", false, u"", true, true, false};
const TWordExtractionOptions WordExtractionMath{u"/<>=\u2014()[]{}", true, u"", true, true, false};
const TWordExtractionOptions WordExtractionSourceCode{u"/<>=\u2014.,;:-+*()[]{}|\\%&@$~!?^", true, u"", true, true,
                                                      false};

namespace {

// The character (one or two units) starting at i, for membership in a list of characters.
StringView CharAt(StringView s, size_t i) { return s.substr(i, CharUnitsAt(s, i)); }

bool Occurs(StringView chr, StringView list) { return !list.empty() && list.find(chr) != StringView::npos; }

}  // namespace

void GetWords(StringView Text, const TWordExtractionOptions& Options, std::vector<String>* List) {
  if (!List) throw Exception(u"GetWords: word list is nil.");

  auto separates = [&](size_t i) {
    const char32_t c = CodePointAt(Text, i);
    return IsWhiteSpaceChr(c) || (Options.MathSeps && IsMathSymbolChr(c)) || Occurs(CharAt(Text, i), Options.WordSeps);
  };
  auto trimmed = [&](StringView word, size_t i) {
    return (Options.TrimPunct && IsPunctuationChr(CodePointAt(word, i))) || Occurs(CharAt(word, i), Options.TrimChrs);
  };
  auto keep = [&](StringView word) {
    bool (*test)(char32_t) = nullptr;
    if (Options.LetterRequired)
      test = IsLetterChr;
    else if (Options.LetterOrDigitRequired)
      test = IsLetterOrDigitChr;
    if (!test) return true;
    for (size_t i = 0; i < word.size(); i += CharUnitsAt(word, i))
      if (test(CodePointAt(word, i))) return true;
    return false;
  };

  size_t i = 0;
  while (i < Text.size()) {
    if (separates(i)) {
      i += CharUnitsAt(Text, i);
      continue;
    }
    const size_t start = i;
    while (i < Text.size() && !separates(i)) i += CharUnitsAt(Text, i);
    StringView word = Text.substr(start, i - start);

    while (!word.empty() && trimmed(word, 0)) word.remove_prefix(CharUnitsAt(word, 0));
    while (!word.empty()) {
      const size_t last = word.size() >= 2 && IsSurrogatePairAt(word, word.size() - 2) ? word.size() - 2 : word.size() - 1;
      if (!trimmed(word, last)) break;
      word.remove_suffix(word.size() - last);
    }
    if (!word.empty() && keep(word)) List->emplace_back(word);
  }
}

std::vector<String> GetWords(StringView Text, const TWordExtractionOptions& Options) {
  std::vector<String> words;
  GetWords(Text, Options, &words);
  return words;
}

namespace {

bool IsWordChr(char32_t c) { return IsLetterOrDigitChr(c) || c == U'\'' || c == U'\u2019'; }

bool IsNoBreakChr(char32_t c) { return c == U'\u00A0' || c == U'\u2011'; }

// Whether a line may end after the 0-based index e (the unit at e + 1 starting the next line).
bool BreakAllowedAfter(StringView s, int64_t e) {
  if (e < 0 || e + 1 >= int64_t(s.size())) return true;
  if (IsSurrogatePairAt(s, size_t(e))) return false;  // never between the halves of one character
  const char32_t x = CodePointAt(s, size_t(e)), y = CodePointAt(s, size_t(e + 1));
  if (IsWordChr(x)) {
    switch (y) {
      case U'.': case U',': case U':': case U';': case U'!': case U'?': case U'-': case U'\u2010':
        return false;
      default:
        if (IsWordChr(y)) return false;
    }
  }
  return !IsNoBreakChr(x) && !IsNoBreakChr(y);
}

// Appends s[from..to] (inclusive, 0-based) without its trailing white space, then CR LF.
void AppendLine(String& out, StringView s, int64_t from, int64_t to) {
  while (to >= from && IsWhiteSpaceChr(CodePointAt(s, size_t(to)))) --to;
  if (to >= from) out.append(s.substr(size_t(from), size_t(to - from + 1)));
  out.append(u"\r\n");
}

}  // namespace

String WrapText(StringView Text, int32_t Width) {
  // A width below 1 would never fill a line, so the scan could not advance.
  if (Width < 1) throw Exception(u"WrapText: width must be at least 1.");

  const int64_t n = int64_t(Text.size());
  String out;
  out.reserve(Text.size() + Text.size() / size_t(Width) * 2 + 2);
  int64_t s = 0;  // 0-based start of the current output line
  int64_t c = 0;  // units taken since s
  int64_t p = 0;
  while (p < n) {
    const char16_t ch = Text[size_t(p)];
    if (ch == u'\r' || ch == u'\n') {
      AppendLine(out, Text, s, p - 1);
      if (ch == u'\r' && p + 1 < n && Text[size_t(p + 1)] == u'\n') ++p;
      s = p = p + 1;
      c = 0;
    } else if (c == Width) {
      int64_t e = p - 1;
      while (e >= s && !BreakAllowedAfter(Text, e)) --e;
      if (e < s) {
        // A hard cut; it keeps a surrogate pair whole, on this line when the line would be empty.
        e = p - 1;
        if (IsSurrogatePairAt(Text, size_t(e))) e += e > s ? -1 : 1;
        if (e == n - 1) {  // the kept pair ends the text: it is the last line
          out.append(Text.substr(size_t(s)));
          break;
        }
      }
      int64_t next = e + 1;
      if (next + 1 < n && IsWhiteSpaceChr(CodePointAt(Text, size_t(next))) &&
          !IsWhiteSpaceChr(CodePointAt(Text, size_t(next + 1))))
        ++next;  // one separating blank is dropped
      AppendLine(out, Text, s, e);
      s = p = next;
      c = 0;
    } else {
      if (p == n - 1) out.append(Text.substr(size_t(s)));
      ++c;
      ++p;
    }
  }
  return out;
}
