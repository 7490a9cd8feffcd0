// Padding a text to a length and the removal of repeated characters.
#include "QBStrFcns.h"

#include <unordered_set>

#include "QBCharClass.h"

String PadText(StringView Text, int32_t TargetLength, int32_t Alignment, char16_t PadChr) {
  if (int64_t(Text.size()) >= TargetLength || Alignment < 0 || Alignment > 2) return String(Text);
  const size_t d = size_t(TargetLength) - Text.size();
  const size_t before = Alignment == 0 ? 0 : Alignment == 1 ? d : d / 2;
  String r;
  r.reserve(size_t(TargetLength));
  r.append(before, PadChr);
  r.append(Text);
  r.append(d - before, PadChr);
  return r;
}

// Both work on characters, a surrogate pair being one: comparing units would drop the shared high
// half of two different supplementary characters and leave a lone surrogate.
String RemoveDuplicateChars(StringView S) {
  std::unordered_set<char32_t> seen;
  String r;
  for (size_t i = 0; i < S.size(); i += CharUnitsAt(S, i)) {
    if (seen.insert(CodePointAt(S, i)).second) r.append(S.substr(i, CharUnitsAt(S, i)));
  }
  return r;
}

String RemoveAdjacentDuplicateChars(StringView S) {
  String r;
  StringView last;
  for (size_t i = 0; i < S.size(); i += CharUnitsAt(S, i)) {
    StringView chr = S.substr(i, CharUnitsAt(S, i));
    if (chr != last) r.append(chr);
    last = chr;
  }
  return r;
}
