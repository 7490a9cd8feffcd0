// The theme colour dialog's status text: the hue, saturation and value the dialog shows and the colour's hex text.
#pragma once

#include "QBString.h"
#include "QBSysColors.h"

// "Hue: H°  Sat: S  Val: V  Hex: #RRGGBB": the hue rounded to an integer (halves to even), saturation and value with
// two decimals and ADecimalSeparator (the user's number settings), AColor as "#RRGGBB".
String ThemeStatusText(double AHue, double ASaturation, double AValue, TColor AColor, char16_t ADecimalSeparator);
