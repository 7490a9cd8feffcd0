// Word extraction with its three presets and line wrapping.
#pragma once

#include <cstdint>
#include <vector>

#include "QBString.h"

struct TWordExtractionOptions {
  String WordSeps;        // characters that separate words besides white space
  bool MathSeps;          // every math symbol (category Sm) separates words
  String TrimChrs;        // characters trimmed from both ends of a word
  bool TrimPunct;         // punctuation is trimmed from both ends of a word
  bool LetterRequired;    // a word must hold a letter
  bool LetterOrDigitRequired;  // a word must hold a letter or a decimal digit (when no letter is required)
};

// The presets the language's word function names "English", "Math" and "Source code".
extern const TWordExtractionOptions WordExtractionEnglish;
extern const TWordExtractionOptions WordExtractionMath;
extern const TWordExtractionOptions WordExtractionSourceCode;

// Appends the words of Text to List in text order (the list is not cleared); a null list raises
// "GetWords: word list is nil.".
void GetWords(StringView Text, const TWordExtractionOptions& Options, std::vector<String>* List);
std::vector<String> GetWords(StringView Text, const TWordExtractionOptions& Options);

// Text broken into lines of at most Width units where a break is allowed (a hard cut where none
// is), every line break CR LF. A width below 1 raises "WrapText: width must be at least 1.".
String WrapText(StringView Text, int32_t Width);
