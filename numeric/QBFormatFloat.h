// Custom numeric format patterns: a real as text by a pattern of digit placeholders, decimal point, thousands
// separator, exponent, literal text and sections.
#pragma once

#include "QBNumFormat.h"
#include "QBString.h"

// The pattern language, by character:
//   0      a digit, or 0 where the number has none
//   #      a digit, or nothing where the number has none (so "#" writes nothing for 0)
//   .      the first one places the decimal point, written only when a fraction digit follows
//   ,      anywhere before the decimal point: the integer digits are grouped by thousands
//   E+ E- e+ e-   followed by 0s: the exponent with at least that many digits; "+" writes the sign always,
//                 "-" only for negative exponents; the integer placeholders tell how many digits stand before
//                 the point
//   "…" '…'       literal text
//   ;      separates sections: one for all values, or positive;negative, or positive;negative;zero (an empty
//          section means the first); the negative section writes the value without its minus sign
// Every other character is written as it stands. A negative value under a single section gets a leading "-",
// unless it rounds to zero. Rounding is half away from zero. An empty pattern gives the general form with 15 significant digits.
// NaN and the infinities are written "NaN", "∞" and "-∞".
String FormatFloat(const String& AFormat, long double AValue,
                   const TFormatSettings& ASettings = InvariantFormatSettings);
