// The documentation editor's rules without Qt: the preview's width, the topic of a list line, the coverage text
// and the Ctrl+Shift chords of the markup editor.
#pragma once

#include <cstdint>
#include <optional>

#include "QBString.h"

// Half of what the identifier panel and the two splitters leave of the client width, truncated toward zero (no
// lower bound: a negative remainder gives a negative width).
int32_t PreviewWidth(int32_t AClientWidth, int32_t AIdentsWidth, int32_t ASplitter, int32_t ASplitter2);
// The text before the first "(" (all of it without one), without the characters up to U+0020 at both ends.
String TopicOfListLine(StringView ALine);
// "N identifier(s); P% documented." with P = documented × 100 / lines in extended precision as "0.#": a point,
// at most one decimal, halves away from zero, no trailing zero. Lines 0 gives 0%.
String CoverageText(int32_t ALines, int32_t ADocumented);

// What a character typed with Ctrl and Shift held does in the markup editor.
struct TDocChord {
  enum TKind : uint8_t { ckSurround, ckSpaced, ckPlain };
  TKind Kind;
  const char16_t* Before;
  const char16_t* After;  // ckSurround only
};
// The chord of a control code (Ctrl+Shift+letter types the letter's code, A = 1); none for a code without one.
std::optional<TDocChord> DocChordOf(char16_t ACode);
