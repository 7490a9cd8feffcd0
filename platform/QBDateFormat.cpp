// Date-times as text by a pattern of format letters, and the fixed English (United States) settings.
#include "QBDateFormat.h"

#include "QBDateCalendar.h"
#include "QBDateEncode.h"

// Turns a date-time into text by walking a pattern letter by letter, with names, separators and
// forms taken from a settings object. FormatDateTime builds a formatter that decodes the value
// once; Append then consumes runs of equal letters and adds to one output string, which Result
// hands over at the end. Forms such as the short date are patterns too and go back through Append
// one level deeper. The English settings are built on first use and shared by reference
// afterwards.
const TDateFormatSettings& EnglishUSDateFormatSettings() {
  static const TDateFormatSettings settings = [] {
    TDateFormatSettings s;
    s.ShortMonthNames = {u"Jan", u"Feb", u"Mar", u"Apr", u"May", u"Jun",
                         u"Jul", u"Aug", u"Sep", u"Oct", u"Nov", u"Dec"};
    s.LongMonthNames = {u"January", u"February", u"March",     u"April",   u"May",      u"June",
                        u"July",    u"August",   u"September", u"October", u"November", u"December"};
    // Sunday comes first to match the formatter's day index.
    s.ShortDayNames = {u"Sun", u"Mon", u"Tue", u"Wed", u"Thu", u"Fri", u"Sat"};
    s.LongDayNames = {u"Sunday", u"Monday", u"Tuesday", u"Wednesday", u"Thursday", u"Friday", u"Saturday"};
    s.DateSeparator = u'/';
    s.TimeSeparator = u':';
    s.TimeAMString = u"AM";
    s.TimePMString = u"PM";
    s.ShortDateFormat = u"M/d/yyyy";
    s.LongDateFormat = u"dddd, MMMM d, yyyy";
    s.ShortTimeFormat = u"h:mm AMPM";
    s.LongTimeFormat = u"h:mm:ss AMPM";
    return s;
  }();
  return settings;
}

namespace {

// Changes ASCII letters only; other characters pass through unchanged.
char16_t Upper(char16_t c) { return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - 32) : c; }

// Whether the pattern continues at APos with AWord, ignoring the case of ASCII letters.
bool StartsWithIgnoringCase(StringView APattern, size_t APos, StringView AWord) {
  // APos must not exceed the pattern's size, or the unsigned subtraction wraps. AWord has to be in
  // upper case, since only the pattern's side is converted.
  if (APattern.size() - APos < AWord.size()) return false;
  for (size_t k = 0; k < AWord.size(); ++k)
    if (Upper(APattern[APos + k]) != AWord[k]) return false;
  return true;
}

// Serves one value and one result. It keeps a reference to the settings, which must outlive it.
class TDateFormatter {
 public:
  // DayOfTheWeek gives Sunday as 7; the remainder turns that into 0, the first entry of the day
  // names.
  TDateFormatter(TDateTime AValue, const TDateFormatSettings& ASettings)
      : FSettings(ASettings), FParts(DecodeDateTime(AValue)), FDayOfWeek(DayOfTheWeek(AValue) % 7) {}

  // The forms of the settings are patterns themselves; one level of them is expanded, so a form that named
  // itself could not recurse.
  void Append(StringView APattern, int ALevel) {
    // Level 0 is the caller's pattern and level 1 a form from the settings; a form named inside a
    // form arrives with level 2 and adds nothing.
    if (ALevel > 1) return;
    char16_t last = 0;  // the previous format letter, upper case
    size_t p = 0;
    while (p < APattern.size()) {
      const char16_t original = APattern[p];
      char16_t token = Upper(original);
      const size_t start = p++;
      // Separators, digits and quotes leave the previous letter in place, so the mm in "h:mm" is
      // the minute. In "h:mm mm" the second run follows N and is the month.
      if (token >= u'A' && token <= u'Z') {
        // Directly after an hour (other letters between count, separators do not), m is the minute.
        if (token == u'M' && last == u'H') token = u'N';
        last = token;
      }
      switch (token) {
        case u'Y': {
          // Count also moves p past the run, so each letter case has to call it even if the length
          // is not needed.
          const size_t count = Count(APattern, start, p);
          if (count <= 2)
            Number(FParts.Year % 100, 2);
          else
            Number(FParts.Year, 4);
          break;
        }
        case u'E':
          // The digit count is a minimum: 2026 stays whole for both e and ee.
          Number(FParts.Year, Count(APattern, start, p) >= 2 ? 2 : 1);
          break;
        case u'G':
          Count(APattern, start, p);  // no eras in these settings
          break;
        case u'M': {
          // One or two letters are the minimum width, so March is 3 or 03; three give the short
          // name, more the long one.
          const size_t count = Count(APattern, start, p);
          if (count <= 2)
            Number(FParts.Month, static_cast<int>(count));
          else
            FOut += count == 3 ? FSettings.ShortMonthNames[FParts.Month - 1] : FSettings.LongMonthNames[FParts.Month - 1];
          break;
        }
        case u'D': {
          const size_t count = Count(APattern, start, p);
          if (count <= 2)
            Number(FParts.Day, static_cast<int>(count));
          else if (count == 3)
            FOut += FSettings.ShortDayNames[FDayOfWeek];
          else if (count == 4)
            FOut += FSettings.LongDayNames[FDayOfWeek];
          else if (count == 5)
            Append(FSettings.ShortDateFormat, ALevel + 1);
          else
            Append(FSettings.LongDateFormat, ALevel + 1);
          break;
        }
        case u'H': {
          const size_t count = Count(APattern, start, p);
          int64_t hour = FParts.Hour;
          // p already stands behind the hour's letters, so the search looks at what follows. Hour
          // 0 becomes 12, 12 stays and 13 becomes 1.
          if (TwelveHourClockFollows(APattern, p)) hour = hour == 0 ? 12 : hour > 12 ? hour - 12 : hour;
          Number(hour, count >= 2 ? 2 : 1);
          break;
        }
        case u'N':
          Number(FParts.Minute, Count(APattern, start, p) >= 2 ? 2 : 1);
          break;
        case u'S':
          Number(FParts.Second, Count(APattern, start, p) >= 2 ? 2 : 1);
          break;
        case u'Z': {
          const size_t count = Count(APattern, start, p);
          // Pads but never cuts: 7 ms is 07 for zz, while 123 ms stays 123.
          Number(FParts.MilliSecond, count >= 3 ? 3 : static_cast<int>(count));
          break;
        }
        case u'T':
          Append(Count(APattern, start, p) == 1 ? FSettings.ShortTimeFormat : FSettings.LongTimeFormat, ALevel + 1);
          break;
        case u'C':
          Count(APattern, start, p);
          DateAndTime(ALevel);
          break;
        case u'A':
          // The forms have fixed lengths rather than runs of one letter, so AmPm moves p itself.
          AmPm(APattern, start, p, original);
          break;
        case u'/':
          FOut += FSettings.DateSeparator;
          break;
        case u':':
          FOut += FSettings.TimeSeparator;
          break;
        case u'"':
        case u'\'': {
          // Only the same kind of quote closes the text, so the other kind can stand inside it.
          // Without a closing quote the rest of the pattern is copied.
          const size_t close = APattern.find(original, p);
          const size_t end = close == StringView::npos ? APattern.size() : close;
          FOut += APattern.substr(p, end - p);
          p = close == StringView::npos ? end : end + 1;
          break;
        }
        default:
          // Copies the character as written, not its upper-case form.
          FOut += original;
      }
    }
  }

  void DateAndTime(int ALevel) {
    Append(FSettings.ShortDateFormat, ALevel + 1);
    // At exact midnight the date stands alone, without a trailing space.
    if (FParts.Hour != 0 || FParts.Minute != 0 || FParts.Second != 0 || FParts.MilliSecond != 0) {
      FOut += u' ';
      Append(FSettings.LongTimeFormat, ALevel + 1);
    }
  }

  // Moves the text out, so it is to be called once, after the last Append.
  String Result() { return std::move(FOut); }

 private:
  const TDateFormatSettings& FSettings;
  const TDecodedDateTime FParts;
  const int32_t FDayOfWeek;  // Sunday = 0
  String FOut;

  // The run of the letter at AStart (any case); AP moves past it.
  static size_t Count(StringView APattern, size_t AStart, size_t& AP) {
    // Compares in upper case, so "Mm" is one run of two.
    const char16_t letter = Upper(APattern[AStart]);
    while (AP < APattern.size() && Upper(APattern[AP]) == letter) ++AP;
    return AP - AStart;
  }

  void Number(int64_t AValue, int ADigits) {
    String digits = IntToStr(AValue < 0 ? -AValue : AValue);
    // The sign goes before the padding and does not count as a digit: -5 with four digits is
    // -0005.
    if (AValue < 0) FOut += u'-';
    for (int k = static_cast<int>(digits.size()); k < ADigits; ++k) FOut += u'0';
    FOut += digits;
  }

  // Whether an AM/PM form comes before the next hour: the first a outside quotes decides.
  static bool TwelveHourClockFollows(StringView APattern, size_t AFrom) {
    for (size_t q = AFrom; q < APattern.size(); ++q) {
      const char16_t c = APattern[q];
      if (c == u'a' || c == u'A')
        return StartsWithIgnoringCase(APattern, q, u"AM/PM") || StartsWithIgnoringCase(APattern, q, u"A/P") ||
               StartsWithIgnoringCase(APattern, q, u"AMPM");
      // A later hour has its own search, so an AM/PM form behind it does not affect this one.
      if (c == u'h' || c == u'H') return false;
      if (c == u'"' || c == u'\'') {
        const size_t close = APattern.find(c, q + 1);
        if (close == StringView::npos) return false;
        // The loop's increment then steps over the closing quote, so letters in quoted text are
        // not taken for a form.
        q = close;
      }
    }
    return false;
  }

  // am/pm and a/p write the pattern's own letters in their case; ampm the settings' texts; a lone a is copied.
  void AmPm(StringView APattern, size_t AStart, size_t& AP, char16_t AOriginal) {
    // Noon counts as PM and midnight as AM.
    const bool afternoon = FParts.Hour >= 12;
    if (StartsWithIgnoringCase(APattern, AStart, u"AM/PM")) {
      // Offset 3 in "AM/PM" is where PM begins; copying from the pattern keeps the case used
      // there.
      FOut += APattern.substr(AStart + (afternoon ? 3 : 0), 2);
      AP = AStart + 5;
    } else if (StartsWithIgnoringCase(APattern, AStart, u"A/P")) {
      FOut += APattern[AStart + (afternoon ? 2 : 0)];
      AP = AStart + 3;
    } else if (StartsWithIgnoringCase(APattern, AStart, u"AMPM")) {
      FOut += afternoon ? FSettings.TimePMString : FSettings.TimeAMString;
      AP = AStart + 4;
    } else {
      // AP already stands behind the single letter, so scanning goes on with the next character.
      FOut += AOriginal;
    }
  }
};

}  // namespace

String FormatDateTime(StringView APattern, TDateTime AValue, const TDateFormatSettings& ASettings) {
  TDateFormatter f(AValue, ASettings);
  // The date and time start at level 0, so their forms run at level 1 and are still expanded.
  if (APattern.empty())
    f.DateAndTime(0);
  else
    f.Append(APattern, 0);
  return f.Result();
}
