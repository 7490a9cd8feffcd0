// Character and text transforms: case changes, title and sentence case, ROT13, Caesar and Vigenère.
#pragma once

#include <cstdint>
#include <functional>

#include "QBString.h"

// Closures from one character to one character and from a text to a text; copies share nothing
// mutable, so a transform may be called from any thread.
using TChrTransformFunc = std::function<char16_t(char16_t)>;
using TTextTransformFunc = std::function<String(StringView)>;

// Applies a character transform to every UTF-16 unit; the result has the input's length.
TTextTransformFunc TextTransformFunc(TChrTransformFunc AChrTransformFunc);

// Upper-case and lower-case form of one unit (a surrogate half stays as it is).
char16_t ChrUpperCase(char16_t C);
char16_t ChrLowerCase(char16_t C);
// An upper-case letter (Lu) becomes lower case; every other character becomes its upper-case form.
char16_t ChrInvertCase(char16_t C);
// A–Z and a–z move 13 places within their own alphabet.
char16_t ChrROT13(char16_t C);
// A–Z and a–z shift by N places (any integer; negative shifts backwards).
TChrTransformFunc ChrCaesar(int32_t N);

// Upper-cases the first letter after the start and after each white space; lower-cases nothing.
String TxtTitleCase(StringView S);
// Upper-cases the first letter after the start and after each ".", "!", "?" and "‽".
String TxtSentenceCase(StringView S);

// Vigenère cipher over A–Z and a–z with a key of A–Z; the key advances with every character.
// The key is checked when the transform is built: a character outside A–Z raises
// "Invalid character in Vigenère key.", an empty key "Vigenère key is empty.".
TTextTransformFunc TxtVigenère(StringView Key, bool Decode);

namespace StrTransformsDetail {
// Shared by the editor's copies: the first letter (by IsLetter) after a sentence end (by IsEnd)
// is upper-cased.
String CapitalizeAfter(StringView S, bool (*IsLetter)(char32_t), bool (*IsEnd)(char32_t));
}  // namespace StrTransformsDetail
