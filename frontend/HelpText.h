// The topic name that context help reads around an editor's caret: the delimiters, the blank test and the run of
// text that reaches the caret.
#pragma once

#include "QBString.h"

// The four brackets and white space (the C0 spaces, U+0085, U+00A0 and the space, line and paragraph separators
// above U+00FF).
bool IsHelpDelimiter(char16_t AChar);
// Empty once the leading and trailing codes up to U+0020 are gone.
bool IsBlankHelpText(StringView AText);
// The longest run of non-delimiters that reaches the caret column ACaretCol (0-based) of ALine from both sides;
// beyond the line's end, its last run.
String GetTextAtCaret(StringView ALine, int32_t ACaretCol);
