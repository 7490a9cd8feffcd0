// Unicode character classes and length-preserving case mapping shared by the text routines.
#pragma once

#include <cstddef>

#include "QBString.h"

// Text is UTF-16 and positions count code units, but a character's class is that of the code point
// it belongs to: both halves of a complete surrogate pair take the class of the pair, so no routine
// classifies, splits or reorders half a character. A lone surrogate stands for itself (no class).
constexpr bool IsHighSurrogate(char32_t c) { return c >= 0xD800 && c <= 0xDBFF; }
constexpr bool IsLowSurrogate(char32_t c) { return c >= 0xDC00 && c <= 0xDFFF; }
// True when the units at i and i + 1 form one surrogate pair.
bool IsSurrogatePairAt(StringView s, size_t i);
// The code point of the character that the unit at i belongs to (either half of a pair).
char32_t CodePointAt(StringView s, size_t i);
// 1 or 2: the units of the character that starts at i.
size_t CharUnitsAt(StringView s, size_t i);
// Appends a code point as one or two units.
void AppendCodePoint(String& s, char32_t c);

// General categories Lu, Ll, Lt, Lm, Lo.
bool IsLetterChr(char32_t c);
// Category Lu.
bool IsUpperLetterChr(char32_t c);
// A letter or category Nd.
bool IsLetterOrDigitChr(char32_t c);
// U+0009–U+000D, U+0020, U+0085, U+00A0 and the categories Zs, Zl, Zp.
bool IsWhiteSpaceChr(char32_t c);
// Categories Pc, Pd, Ps, Pe, Pi, Pf, Po and the soft hyphen U+00AD.
bool IsPunctuationChr(char32_t c);
// Category Sm.
bool IsMathSymbolChr(char32_t c);
// The general-category tests of the language's character functions: Nd; Nd, Nl, No; Zs, Zl, Zp; Ll; Sm,
// Sc, Sk, So; Cc; Pc, Pd, Ps, Pe, Pi, Pf, Po.
bool IsDecimalDigitChr(char32_t c);
bool IsNumberChr(char32_t c);
bool IsSeparatorChr(char32_t c);
bool IsLowerLetterChr(char32_t c);
bool IsSymbolChr(char32_t c);
bool IsControlCategoryChr(char32_t c);
bool IsPunctuationCategoryChr(char32_t c);
// The Unicode numeric value (½ is 0.5), or −1 for a character without one.
double NumericValueOfChr(char32_t c);
// The wider alphabetic test of the editor's transforms (the Unicode Alphabetic property: letters,
// letter numbers and the vowel signs of many scripts).
bool IsAlphabeticChr(char32_t c);

// Simple (one-to-one) case mapping, so a mapped text keeps the length and the positions of its
// original; a character without a mapping stays as it is.
char32_t CodePointToUpper(char32_t c);
char32_t CodePointToLower(char32_t c);
String TextToUpper(StringView s);
String TextToLower(StringView s);
