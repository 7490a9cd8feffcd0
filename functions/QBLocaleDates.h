// The date and time forms of a named locale, from ICU's locale data.
#pragma once

#include "QBDateTime.h"

enum class TLocaleDateForm { ldDateAndTime, ldShortDate, ldLongTime };

// AValue in a form of the locale ALocaleName ("sv-SE", "ko", "de_DE"; empty: the user's locale, from LC_ALL,
// LC_TIME or LANG): the short date (with the full year), the long time (with seconds), or both joined by a space,
// the time left out at exactly midnight; proleptic Gregorian dates, plain spaces. A name whose language ICU has no
// data for raises "Unknown locale name "%s".".
String LocaleDateTimeText(TDateTime AValue, const String& ALocaleName, TLocaleDateForm AForm);
