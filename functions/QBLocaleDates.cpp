// The date and time forms of a named locale, from ICU's locale data.
#include "QBLocaleDates.h"

#include <unicode/datefmt.h>
#include <unicode/gregocal.h>
#include <unicode/locid.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>
#include <unicode/unistr.h>

#include <cstdlib>
#include <memory>
#include <set>
#include <string>

#include "QBDateEncode.h"
#include "QBMessages.h"

namespace {

// The user's locale as the environment names it ("de_DE.UTF-8@euro" gives "de_DE"); the C locale is English
// (United States).
std::string UserLocaleName() {
  std::string name;
  for (const char* variable : {"LC_ALL", "LC_TIME", "LANG"})
    if (const char* v = std::getenv(variable); v && *v) {
      name = v;
      break;
    }
  name = name.substr(0, name.find_first_of(".@"));
  if (name.empty() || name == "C" || name == "POSIX") return "en-US";
  return name;
}

// The languages ICU has date data for.
bool IsKnownLanguage(const char* ALanguage) {
  static const std::set<std::string> languages = [] {
    std::set<std::string> s;
    int32_t count = 0;
    const icu::Locale* all = icu::Locale::getAvailableLocales(count);
    for (int32_t k = 0; k < count; ++k) s.insert(all[k].getLanguage());
    return s;
  }();
  return *ALanguage && languages.count(ALanguage) > 0;
}

icu::Locale LocaleNamed(const String& AName) {
  std::string tag = AName.empty() ? UserLocaleName() : Utf16ToUtf8(AName);
  for (char& c : tag)
    if (c == '_') c = '-';
  UErrorCode status = U_ZERO_ERROR;
  icu::Locale locale = icu::Locale::forLanguageTag(tag, status);
  if (U_FAILURE(status) || locale.isBogus() || !IsKnownLanguage(locale.getLanguage()))
    Raise(TMsg::UnknownLocaleName, AName.empty() ? Utf8ToUtf16(tag) : AName);
  return locale;
}

// Wall-clock time in UTC: a TDateTime carries no zone, so its fields are formatted as they are.
UDate WallClockDate(TDateTime AValue) {
  const TDecodedDateTime d = DecodeDateTime(AValue);
  const int64_t days = static_cast<int64_t>(EncodeDate(d.Year, d.Month, d.Day)) - 25569;
  const int64_t ms = ((d.Hour * 60 + d.Minute) * 60 + d.Second) * 1000 + d.MilliSecond;
  return static_cast<UDate>(days * 86400000 + ms);
}

// A year of two pattern letters (outside quoted text) becomes the full year: dates show four-digit years.
void UseFullYears(icu::DateFormat& AFormat) {
  if (AFormat.getDynamicClassID() != icu::SimpleDateFormat::getStaticClassID()) return;
  auto& simple = static_cast<icu::SimpleDateFormat&>(AFormat);
  icu::UnicodeString pattern, full;
  simple.toPattern(pattern);
  bool quoted = false;
  for (int32_t k = 0; k < pattern.length();) {
    const char16_t c = pattern.charAt(k);
    if (c == u'\'') quoted = !quoted;
    int32_t run = 1;
    while (!quoted && c == u'y' && k + run < pattern.length() && pattern.charAt(k + run) == u'y') ++run;
    if (!quoted && c == u'y' && run == 2)
      full.append(u'y');
    else
      full.append(pattern, k, run);
    k += run;
  }
  simple.applyPattern(full);
}

String Formatted(icu::DateFormat* AFormat, TDateTime AValue, const String& AName, bool ADate) {
  if (!AFormat) Raise(TMsg::LocaleFormatFailed, AName);
  std::unique_ptr<icu::DateFormat> format(AFormat);
  if (ADate) UseFullYears(*format);
  format->setTimeZone(*icu::TimeZone::getGMT());
  // The proleptic Gregorian calendar, as the date-times count days, also before 1582.
  if (const icu::Calendar* calendar = format->getCalendar();
      calendar && calendar->getDynamicClassID() == icu::GregorianCalendar::getStaticClassID()) {
    auto* gregorian = static_cast<icu::GregorianCalendar*>(calendar->clone());
    UErrorCode status = U_ZERO_ERROR;
    gregorian->setGregorianChange(-8.64e15, status);
    format->adoptCalendar(gregorian);
  }
  icu::UnicodeString text;
  format->format(WallClockDate(AValue), text);
  String r(reinterpret_cast<const char16_t*>(text.getBuffer()), static_cast<size_t>(text.length()));
  // Newer locale data puts narrow no-break spaces before day periods; the forms here keep plain spaces.
  for (char16_t& c : r)
    if (c == u'\u202F') c = u' ';
  return r;
}

}  // namespace

String LocaleDateTimeText(TDateTime AValue, const String& ALocaleName, TLocaleDateForm AForm) {
  const icu::Locale locale = LocaleNamed(ALocaleName);
  const auto date = [&] {
    return Formatted(icu::DateFormat::createDateInstance(icu::DateFormat::kShort, locale), AValue, ALocaleName, true);
  };
  const auto time = [&] {
    return Formatted(icu::DateFormat::createTimeInstance(icu::DateFormat::kMedium, locale), AValue, ALocaleName, false);
  };
  switch (AForm) {
    case TLocaleDateForm::ldShortDate: return date();
    case TLocaleDateForm::ldLongTime: return time();
    case TLocaleDateForm::ldDateAndTime: break;
  }
  const TDecodedDateTime d = DecodeDateTime(AValue);
  String r = date();
  if (d.Hour != 0 || d.Minute != 0 || d.Second != 0 || d.MilliSecond != 0) r += u" " + time();
  return r;
}
