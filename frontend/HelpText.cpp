// The topic name that context help reads around an editor's caret.
#include "HelpText.h"

#include <algorithm>

bool IsHelpDelimiter(char16_t AChar) {
  switch (AChar) {
    case u'(': case u')': case u'[': case u']':
    case u'\t': case u'\n': case u'\v': case u'\f': case u'\r': case u' ':
    case u'\u0085': case u'\u00A0':
      return true;
    default:
      break;
  }
  if (AChar <= 0xFF) return false;
  // The characters of the categories Zs, Zl and Zp above Latin-1 (the set is closed: Unicode adds none).
  return AChar == 0x1680 || (AChar >= 0x2000 && AChar <= 0x200A) || AChar == 0x2028 || AChar == 0x2029 ||
         AChar == 0x202F || AChar == 0x205F || AChar == 0x3000;
}

bool IsBlankHelpText(StringView AText) {
  return std::all_of(AText.begin(), AText.end(), [](char16_t c) { return c <= u' '; });
}

String GetTextAtCaret(StringView ALine, int32_t ACaretCol) {
  const int32_t length = static_cast<int32_t>(ALine.size());
  const int32_t caret = std::max(ACaretCol, 0);
  // 1-based positions as the rule reads: i runs right from the caret, n left from it.
  auto at = [&ALine](int32_t APos) { return ALine[static_cast<size_t>(APos - 1)]; };
  int32_t i = caret + 1;
  while (i <= length && !IsHelpDelimiter(at(i))) ++i;
  int32_t n = std::min(caret, length);
  while (n >= 1 && !IsHelpDelimiter(at(n))) --n;
  if (i <= n + 1) return String();
  return String(ALine.substr(static_cast<size_t>(n), static_cast<size_t>(i - 1 - n)));
}
