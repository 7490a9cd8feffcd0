// Date-times as text by a pattern of the run-time library's format letters, under given settings of names and
// forms; the fixed English (United States) settings.
#pragma once

#include <array>

#include "QBDateTime.h"

// What a pattern takes from a locale: the names, the separators, the AM and PM texts and the four forms (patterns
// themselves). Day names start with Sunday.
struct TDateFormatSettings {
  std::array<String, 12> ShortMonthNames, LongMonthNames;
  std::array<String, 7> ShortDayNames, LongDayNames;
  char16_t DateSeparator = u'/';
  char16_t TimeSeparator = u':';
  String TimeAMString, TimePMString;
  String ShortDateFormat, LongDateFormat, ShortTimeFormat, LongTimeFormat;
};

// English (United States) as the system's invariant settings have it: "M/d/yyyy", "dddd, MMMM d, yyyy",
// "h:mm AMPM", "h:mm:ss AMPM"; built once, never from the process locale.
const TDateFormatSettings& EnglishUSDateFormatSettings();

// AValue by the pattern (letters in any case; "c" for an empty pattern): d dd ddd dddd ddddd dddddd, m mm mmm
// mmmm (minutes after an h), yy yyyy, e ee, g gg, h hh, n nn, s ss, z zzz, t tt, am/pm a/p ampm, c, / and :,
// quoted text; every other character is copied. The settings have no eras: "e" is the year, "g" is empty.
String FormatDateTime(StringView APattern, TDateTime AValue, const TDateFormatSettings& ASettings);
