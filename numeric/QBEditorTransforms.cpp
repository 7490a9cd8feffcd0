// The editor's own character and text transforms, behind its case and cipher commands.
#include "QBEditorTransforms.h"

#include "QBCharClass.h"

namespace EditorTransforms {

static bool IsSentenceEnd(char32_t c) { return c == U'.' || c == U'!' || c == U'?'; }

String TxtTitleCase(StringView S) {
  return StrTransformsDetail::CapitalizeAfter(S, IsAlphabeticChr, IsWhiteSpaceChr);
}

String TxtSentenceCase(StringView S) {
  return StrTransformsDetail::CapitalizeAfter(S, IsAlphabeticChr, IsSentenceEnd);
}

// Reversing a surrogate pair unit by unit would give two lone surrogates, so a pair moves as one.
String TxtReverse(StringView S) {
  String r(S.size(), u'\0');
  size_t out = S.size();
  for (size_t i = 0; i < S.size();) {
    const bool crlf = S[i] == u'\r' && i + 1 < S.size() && S[i + 1] == u'\n';
    const size_t units = crlf ? 2 : CharUnitsAt(S, i);
    out -= units;
    S.copy(r.data() + out, units, i);
    i += units;
  }
  return r;
}

}  // namespace EditorTransforms
