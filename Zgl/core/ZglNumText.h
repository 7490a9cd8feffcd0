// Number text of the 3D layer: its own copy of the invariant format (a full stop, no grouping), never the process
// locale, for matrix text, the OBJ reader and the drivers.
#pragma once

#include <cstdint>

#include "QBNumFormat.h"
#include "QBString.h"

extern const TFormatSettings ZglFormatSettings;

// Fixed point with four decimals ("-1.2346"); a value that rounds to zero has no sign; from 1E10 on the exponent
// form with ten significant digits; "NaN", "∞", "-∞".
String ZglFixed4(float AValue);

// [+|-] digits [. digits] [E [+|-] digits] (digits on at least one side of the point); a value beyond the single
// range becomes an infinity or zero, as its conversion to single does.
bool TryZglTextToFloat(StringView AText, float& AValue);
// [+|-] decimal digits within 32 bits.
bool TryZglTextToInt(StringView AText, int32_t& AValue);
// The same, raising EConvertError "'%s' is not a valid floating point value" / "'%s' is not a valid integer value".
float ZglTextToFloat(StringView AText);
int32_t ZglTextToInt(StringView AText);

// Equal without regard to the case of ASCII letters (the option names of the layer are ASCII).
bool ZglSameText(StringView A, StringView B);
