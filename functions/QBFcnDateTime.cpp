// Dates and times: the Date, Time and DateTime constructors, the current moment, date arithmetic, differences,
// calendar positions, validity, leap years, time stamps and truncation. The current moment comes from the clock
// routines only.
#include <array>
#include <cmath>

#include "QBClock.h"
#include "QBDateCalendar.h"
#include "QBDateEncode.h"
#include "QBFailures.h"
#include "QBFcnFamilies.h"
#include "QBStructs.h"

namespace {

// The 64-bit type keeps products of these lengths with a count in 64 bits: 30 days are
// 2,592,000,000 ms, more than a signed 32-bit integer holds.
constexpr int64_t MSecsPerSecond = 1000, MSecsPerMinute = 60000, MSecsPerHour = 3600000, MSecsPerDay = 86400000;

}  // namespace

// --- constructors and the current moment ---------------------------------------------------------------------

// date(), date(moment), date(year, month, day): the three numbers are stored as given, unchecked.
class FCN_Date : public TQBSimpleFunction {
  QB_NODE_CLASS(FCN_Date, TQBSimpleFunction)
 protected:
  // The argument count alone picks the form. The registration below admits 0, 1 or 3 arguments, so
  // the last branch is the one with year, month and day.
  void SimpleFunction() override {
    if (ChildCount() == 0) {
      Value = NewDateStruct(ClockDate());
    } else if (ChildCount() == 1) {
      TDateTime d;
      ArgCursor().GetDate(d);
      Value = NewDateStruct(d);
    } else {
      int32_t y, m, d;
      ArgCursor().GetInt32(y).GetInt32(m).GetInt32(d).CheckNoMoreArgs();
      // Nothing is encoded to a time stamp here, so date(2023, 2, 30) keeps its 30.
      // IsValidDateStruct is the place that tells such a date from a real one.
      Value = NewDateStruct(y, m, d);
    }
  }
};
QB_REGISTER_FUNCTION(FCN_Date, FunctionAttribute(u"date"), CategoryAttribute(fcDateTime), ArgCountAttribute({0, 1, 3}))

// time(), time(moment), time(hour, minute, second[, millisecond]).
class FCN_Time : public TQBSimpleFunction {
  QB_NODE_CLASS(FCN_Time, TQBSimpleFunction)
 protected:
  // Same scheme as FCN_Date, with one more optional number, which is why the registration admits
  // both 3 and 4 arguments.
  void SimpleFunction() override {
    if (ChildCount() == 0) {
      Value = NewTimeStruct(ClockTime());
    } else if (ChildCount() == 1) {
      TDateTime t;
      ArgCursor().GetTime(t);
      Value = NewTimeStruct(t);
    } else {
      int32_t h, n, s, ms;
      // The first three numbers are required; a missing millisecond becomes 0, so time(12, 30, 15)
      // stores 12, 30, 15, 0.
      ArgCursor().GetInt32(h).GetInt32(n).GetInt32(s).GetInt32Opt(ms, 0).CheckNoMoreArgs();
      Value = NewTimeStruct(h, n, s, ms);
    }
  }
};
QB_REGISTER_FUNCTION(FCN_Time, FunctionAttribute(u"time"), CategoryAttribute(fcDateTime),
                     ArgCountAttribute({0, 1, 3, 4}))

// datetime(), datetime(moment), datetime(Date, Time) combining the two structures themselves, or
// datetime(year, month, day[, hour[, minute[, second[, millisecond]]]]).
class FCN_DateTime : public TQBSimpleFunction {
  QB_NODE_CLASS(FCN_DateTime, TQBSimpleFunction)
 protected:
  // Two arguments have a meaning of their own, the pair of structures, so the numeric form starts
  // at three. No argument count is registered; the reads and CheckNoMoreArgs in the branches
  // enforce it.
  void SimpleFunction() override {
    if (ChildCount() == 0) {
      Value = NewDateTimeStruct(ClockNow());
    } else if (ChildCount() == 1) {
      TDateTime v;
      ArgCursor().GetDateTime(v);
      Value = NewDateTimeStruct(v);
    } else if (ChildCount() == 2) {
      // The structures are taken over as owned objects and moved into the result, not read as
      // moments. Their members therefore stay as they are, even where they do not form a valid
      // date or time.
      std::unique_ptr<TQuorbexTypedStructure> date, time;
      ArgCursor().TakeKernelStruct(TKernelStructType::Date, date).TakeKernelStruct(TKernelStructType::Time, time);
      // The parts carry no names, so their order must be that of the DateTime members: the date
      // first, then the time.
      std::vector<TQBObjectPtr> parts;
      parts.push_back(std::move(date));
      parts.push_back(std::move(time));
      Value = NewKernelStructFromValues(TKernelStructType::DateTime, std::move(parts));
    } else {
      // Year, month and day are required, and each missing time field counts as 0: datetime(2024,
      // 5, 14, 10) is 10:00:00.000 on that day.
      int32_t y, m, d, h, n, s, ms;
      ArgCursor()
          .GetInt32(y)
          .GetInt32(m)
          .GetInt32(d)
          .GetInt32Opt(h, 0)
          .GetInt32Opt(n, 0)
          .GetInt32Opt(s, 0)
          .GetInt32Opt(ms, 0)
          .CheckNoMoreArgs();
      Value = NewDateTimeStruct(y, m, d, h, n, s, ms);
    }
  }
};
QB_REGISTER_FUNCTION(FCN_DateTime, FunctionAttribute(u"datetime"), CategoryAttribute(fcDateTime))

namespace {

// A structure of the clock's moment, read when the function runs.
template <TQBObjectPtr (*ABuild)()>
class TClockFunction : public TQBSimpleFunction {
 public:
  using TQBSimpleFunction::TQBSimpleFunction;

 protected:
  // The builder is a template argument, so a clock function needs no state in its node and every
  // run calls the builder anew.
  void SimpleFunction() override { Value = ABuild(); }
};

// These builders give the clock routines the common signature that TClockFunction expects. Only
// this one yields a DateTime structure; the other three yield a Date.
TQBObjectPtr NowStruct() { return NewDateTimeStruct(ClockNow()); }
TQBObjectPtr TodayStruct() { return NewDateStruct(ClockDate()); }
TQBObjectPtr TomorrowStruct() { return NewDateStruct(ClockTomorrow()); }
TQBObjectPtr YesterdayStruct() { return NewDateStruct(ClockYesterday()); }

}  // namespace

// The registered count of 0 keeps arguments out, so TClockFunction does no check of its own.
// FCN_Timestamp compares node classes with the classes made here: a further clock function is
// simply evaluated there, and its result read as a structure, unless it gets a branch of its own.
#define QB_CLOCK_FUNCTION(Cls, Build, Name)                                                                    \
  class Cls : public TClockFunction<&Build> {                                                                  \
    QB_NODE_CLASS(Cls, TClockFunction<&Build>)                                                                 \
  };                                                                                                           \
  QB_REGISTER_FUNCTION(Cls, FunctionAttribute(Name), CategoryAttribute(fcDateTime), ArgCountAttribute(0))

QB_CLOCK_FUNCTION(FCN_Now, NowStruct, u"now")
QB_CLOCK_FUNCTION(FCN_Today, TodayStruct, u"today")
QB_CLOCK_FUNCTION(FCN_Tomorrow, TomorrowStruct, u"tomorrow")
QB_CLOCK_FUNCTION(FCN_Yesterday, YesterdayStruct, u"yesterday")

// timestamp(): the moment as a real number. A call of a clock function without arguments is not evaluated but
// answered by its clock routine, so the fraction of a millisecond that a structure would lose is kept and
// timestamp(time()) is the fraction of the day alone.
class FCN_Timestamp : public TQBFunction {
  QB_NODE_CLASS(FCN_Timestamp, TQBFunction)
 protected:
  // DoExecute is overridden instead of SimpleFunction because the argument node must be looked at
  // before it is evaluated. The evaluation is then this method's own task, through EvalChildren.
  void DoExecute() override {
    if (ChildCount() == 0) {
      Value = NewRealNumber(ClockNow());
      return;
    }
    TQBExprNode* arg = GetExprChild(0);
    // Only a call without arguments may be answered by the clock: date(2024, 1, 1) has children
    // and is evaluated as usual. A plain literal has no children either, but its class matches
    // none of those below, so clock stays null and it is evaluated too.
    if (arg->ChildCount() == 0) {
      const TTreeNodeClass c = arg->NodeClassType();
      // now() and datetime() without arguments mean the same moment, as do date() and today(), so
      // each pair shares a routine.
      TDateTime (*clock)() = c == FCN_Now::StaticClass() || c == FCN_DateTime::StaticClass() ? &ClockNow
                             : c == FCN_Date::StaticClass() || c == FCN_Today::StaticClass() ? &ClockDate
                             : c == FCN_Time::StaticClass()                                  ? &ClockTime
                             : c == FCN_Tomorrow::StaticClass()                              ? &ClockTomorrow
                             : c == FCN_Yesterday::StaticClass()                             ? &ClockYesterday
                                                                                             : nullptr;
      if (clock) {
        Value = NewRealNumber(clock());
        return;
      }
    }
    // When the evaluation does not succeed, the method ends without setting a Value.
    if (!EvalChildren(0)) return;
    TDateTime v;
    // A Time structure has no date, so it is read as a time and gives a fraction of a day: time(6,
    // 0, 0) becomes 0.25. Other arguments are read as full moments.
    if (IsKernelStruct(TKernelStructType::Time, arg->Value.get()))
      ArgCursor().GetTime(v);
    else
      ArgCursor().GetDateTime(v);
    Value = NewRealNumber(v);
  }
};
QB_REGISTER_FUNCTION(FCN_Timestamp, FunctionAttribute(u"timestamp"), CategoryAttribute(fcDateTime),
                     ArgCountAttribute({0, 1}))

// --- date arithmetic -------------------------------------------------------------------------------------------

// A moment and a count: the moved moment, a real time stamp for a number, else a DateTime structure. A member
// sets exactly one routine, by the width of its count.
class TTimeOneParamFcn : public TQBSimpleFunction {
 public:
  using TQBSimpleFunction::TQBSimpleFunction;
  using TTimeOneParamFcn32 = TDateTime (*)(TDateTime, int32_t);
  using TTimeOneParamFcn64 = TDateTime (*)(TDateTime, int64_t);

 protected:
  // Both pointers stay null until the InitNode of a derived class sets one of them. The width also
  // decides how the count is read: the units from milliseconds to hours take 64-bit counts, days
  // and longer units 32-bit ones.
  TTimeOneParamFcn32 fcn32 = nullptr;
  TTimeOneParamFcn64 fcn64 = nullptr;

  // The moment and the count are read together, so that the count has the width the routine takes.
  // If neither routine is set, the class was not set up correctly, and that is reported as an
  // internal error.
  void SimpleFunction() override {
    TDateTime v, r;
    if (fcn64) {
      int64_t n;
      ArgCursor().GetDateTime(v).GetInt64(n).CheckNoMoreArgs();
      r = fcn64(v, n);
    } else if (fcn32) {
      int32_t n;
      ArgCursor().GetDateTime(v).GetInt32(n).CheckNoMoreArgs();
      r = fcn32(v, n);
    } else {
      RaiseInternalError();
    }
    // The result follows the type of the first argument as it was passed, since v no longer shows
    // it. AddDays(45000, 2) gives the number 45002, while a Date structure gives a DateTime
    // structure, because the moved moment may have a time of day.
    if (QBOCast<TQuorbexNumber>(ArgCursor().ArgValue(0)))
      Value = NewRealNumber(r);
    else
      Value = NewDateTimeStruct(r);
  }
};

namespace {

// IncDateTime takes the count and the length of one unit in milliseconds separately; here the unit
// is a single millisecond.
TDateTime AddMilliseconds(TDateTime v, int64_t n) { return IncDateTime(v, n, 1); }
TDateTime AddSeconds(TDateTime v, int64_t n) { return IncDateTime(v, n, MSecsPerSecond); }
TDateTime AddMinutes(TDateTime v, int64_t n) { return IncDateTime(v, n, MSecsPerMinute); }
TDateTime AddHours(TDateTime v, int64_t n) { return IncDateTime(v, n, MSecsPerHour); }
TDateTime AddDays(TDateTime v, int32_t n) { return IncDateTime(v, n, MSecsPerDay); }
// A week has no constant of its own; 7 * 86,400,000 is 604,800,000 ms.
TDateTime AddWeeks(TDateTime v, int32_t n) { return IncDateTime(v, n, 7 * MSecsPerDay); }
// Months have no fixed length in milliseconds, so months and years go through IncMonths and not
// through IncDateTime.
TDateTime AddMonths(TDateTime v, int32_t n) { return IncMonths(v, n); }
// The cast comes before the multiplication, because 12 times a large 32-bit count overflows:
// 200,000,000 years would be 2,400,000,000 months.
TDateTime AddYears(TDateTime v, int32_t n) { return IncMonths(v, 12 * static_cast<int64_t>(n)); }

}  // namespace

// Field names the pointer to set, fcn32 or fcn64. The assignment compiles only if the routine's
// count has the matching width. The inherited InitNode runs first, so the base is set up before
// the routine is stored.
#define QB_TIME_ONE_PARAM_FUNCTION(Cls, Field, Routine, Name)                              \
  class Cls : public TTimeOneParamFcn {                                                    \
    QB_NODE_CLASS(Cls, TTimeOneParamFcn)                                                   \
   protected:                                                                              \
    void InitNode() override {                                                             \
      TInherited::InitNode();                                                              \
      Field = &Routine;                                                                    \
    }                                                                                      \
  };                                                                                       \
  QB_REGISTER_FUNCTION(Cls, FunctionAttribute(Name), CategoryAttribute(fcDateTime))

// The field named here must agree with the routine's signature above; changing the width of a
// count means changing both.
QB_TIME_ONE_PARAM_FUNCTION(FCN_AddMilliseconds, fcn64, AddMilliseconds, u"AddMilliseconds")
QB_TIME_ONE_PARAM_FUNCTION(FCN_AddSeconds, fcn64, AddSeconds, u"AddSeconds")
QB_TIME_ONE_PARAM_FUNCTION(FCN_AddMinutes, fcn64, AddMinutes, u"AddMinutes")
QB_TIME_ONE_PARAM_FUNCTION(FCN_AddHours, fcn64, AddHours, u"AddHours")
QB_TIME_ONE_PARAM_FUNCTION(FCN_AddDays, fcn32, AddDays, u"AddDays")
QB_TIME_ONE_PARAM_FUNCTION(FCN_AddWeeks, fcn32, AddWeeks, u"AddWeeks")
QB_TIME_ONE_PARAM_FUNCTION(FCN_AddMonths, fcn32, AddMonths, u"AddMonths")
QB_TIME_ONE_PARAM_FUNCTION(FCN_AddYears, fcn32, AddYears, u"AddYears")

// --- differences -----------------------------------------------------------------------------------------------

// Two moments: a real number from the absolute difference of their time stamps in days.
class TTimeTimeDoubleFcn : public TQBSimpleFunction {
 public:
  using TQBSimpleFunction::TQBSimpleFunction;

 protected:
  // Converts a non-negative number of days to the unit of the function; set by InitNode of the
  // derived class.
  long double (*fcn)(long double ADays) = nullptr;

  // Because of the absolute value the order of the two moments does not matter. For the stamps
  // 12.5 and 10 the difference is 2.5 days, and HoursBetween returns 60 either way.
  void SimpleFunction() override {
    TDateTime a, b;
    ArgCursor().GetDateTime(a).GetDateTime(b).CheckNoMoreArgs();
    if (!fcn) RaiseInternalError();
    Value = NewRealNumber(fcn(std::fabs(static_cast<long double>(a) - static_cast<long double>(b))));
  }
};

namespace {

// The results are not rounded, so a part of a unit stays as a fraction: 1.5 days are 129,600,000
// ms, and 10 days are about 1.43 weeks.
long double MillisecondsIn(long double d) { return d * 86400000; }
long double SecondsIn(long double d) { return d * 86400; }
long double MinutesIn(long double d) { return d * 1440; }
long double HoursIn(long double d) { return d * 24; }
long double DaysIn(long double d) { return d; }
long double WeeksIn(long double d) { return d / 7; }
// The divisor is the mean month, 365.25 / 12 = 30.4375 days, so this is a measure of length and
// not a count of calendar months. The 61 days from 1 July to 31 August come out as about 2.004.
long double MonthsIn(long double d) { return d / 30.4375L; }
// A mean year of 365.25 days, matching the mean month: 365 days give slightly less than 1 and 366
// slightly more.
long double YearsIn(long double d) { return d / 365.25L; }

}  // namespace

// Works as the macro for date arithmetic does, but with a single field, since all the unit
// routines share one signature.
#define QB_TIME_TIME_FUNCTION(Cls, Routine, Name)                                        \
  class Cls : public TTimeTimeDoubleFcn {                                                \
    QB_NODE_CLASS(Cls, TTimeTimeDoubleFcn)                                               \
   protected:                                                                            \
    void InitNode() override {                                                           \
      TInherited::InitNode();                                                            \
      fcn = &Routine;                                                                    \
    }                                                                                    \
  };                                                                                     \
  QB_REGISTER_FUNCTION(Cls, FunctionAttribute(Name), CategoryAttribute(fcDateTime))

QB_TIME_TIME_FUNCTION(FCN_MillisecondsBetween, MillisecondsIn, u"MillisecondsBetween")
QB_TIME_TIME_FUNCTION(FCN_SecondsBetween, SecondsIn, u"SecondsBetween")
QB_TIME_TIME_FUNCTION(FCN_MinutesBetween, MinutesIn, u"MinutesBetween")
QB_TIME_TIME_FUNCTION(FCN_HoursBetween, HoursIn, u"HoursBetween")
QB_TIME_TIME_FUNCTION(FCN_DaysBetween, DaysIn, u"DaysBetween")
QB_TIME_TIME_FUNCTION(FCN_WeeksBetween, WeeksIn, u"WeeksBetween")
QB_TIME_TIME_FUNCTION(FCN_MonthsBetween, MonthsIn, u"MonthsBetween")
QB_TIME_TIME_FUNCTION(FCN_YearsBetween, YearsIn, u"YearsBetween")

// --- calendar positions ----------------------------------------------------------------------------------------

// An optional moment (the clock's, read before the argument): an integer shown in the display style IntFmt. A
// member sets exactly one routine, by the width of its result.
class TTimeIntFcn : public TQBSimpleFunction {
 public:
  using TQBSimpleFunction::TQBSimpleFunction;

 protected:
  // One pointer for each result width, all null until InitNode sets one. The width follows from
  // the largest value the position can reach.
  uint16_t (*fcn16)(TDateTime) = nullptr;
  uint32_t (*fcn32)(TDateTime) = nullptr;
  uint64_t (*fcn64)(TDateTime) = nullptr;
  // The style changes how the integer is displayed, not its value.
  TFormatStyle IntFmt = fsDefault;

  // The result of whichever routine is set is widened to a signed 64-bit integer, so all widths
  // share the one return path below.
  void SimpleFunction() override {
    // The clock is read even when an argument is given; its moment is used only as the default.
    const TDateTime now = ClockNow();
    TDateTime v;
    ArgCursor().GetDateTimeOpt(v, now).CheckNoMoreArgs();
    int64_t r;
    // If no pointer is set, r has no value, so that branch has to leave by raising an error.
    if (fcn16)
      r = fcn16(v);
    else if (fcn32)
      r = fcn32(v);
    else if (fcn64)
      r = static_cast<int64_t>(fcn64(v));
    else
      RaiseInternalError();
    Value = NewIntegerWithStyle(IntFmt, r);
  }
};

namespace {

// These routines narrow the calendar results to the width of the pointer they are stored in.
// Weekday, day and week numbers are far below the 16-bit limit.
uint16_t WeekdayOf(TDateTime v) { return static_cast<uint16_t>(DayOfTheWeek(v)); }
uint16_t DayOfMonthOf(TDateTime v) { return static_cast<uint16_t>(DecodeDateTime(v).Day); }
uint16_t DayOfYearOf(TDateTime v) { return static_cast<uint16_t>(DayOfTheYear(v)); }
uint16_t WeekOf(TDateTime v) { return static_cast<uint16_t>(WeekOfTheYear(v)); }
// The integer division drops the started second: 59,999 ms into the day is still second 59.
uint32_t SecondOfDay(TDateTime v) { return static_cast<uint32_t>(MillisecondOfTheDay(v) / 1000); }
uint32_t SecondOfWeek(TDateTime v) { return static_cast<uint32_t>(MillisecondOfTheWeek(v) / 1000); }
uint32_t SecondOfMonth(TDateTime v) { return static_cast<uint32_t>(MillisecondOfTheMonth(v) / 1000); }
// The largest value is below 366 * 86,400 = 31,622,400, so 32 bits are enough for seconds even
// over a year.
uint32_t SecondOfYear(TDateTime v) { return static_cast<uint32_t>(MillisecondOfTheYear(v) / 1000); }
uint32_t MillisecondOfDay(TDateTime v) { return static_cast<uint32_t>(MillisecondOfTheDay(v)); }
uint32_t MillisecondOfWeek(TDateTime v) { return static_cast<uint32_t>(MillisecondOfTheWeek(v)); }
// A month of 31 days has 2,678,400,000 ms. That exceeds the signed 32-bit range but fits the
// unsigned one, so the result type must stay unsigned.
uint32_t MillisecondOfMonth(TDateTime v) { return static_cast<uint32_t>(MillisecondOfTheMonth(v)); }
// A leap year has 31,622,400,000 ms, more than 32 bits can hold, which is why this position alone
// uses fcn64.
uint64_t MillisecondOfYear(TDateTime v) { return static_cast<uint64_t>(MillisecondOfTheYear(v)); }

}  // namespace

// Besides the routine, InitNode sets the display style, after the inherited setup.
#define QB_TIME_INT_FUNCTION(Cls, Field, Routine, Style, Name)                         \
  class Cls : public TTimeIntFcn {                                                     \
    QB_NODE_CLASS(Cls, TTimeIntFcn)                                                    \
   protected:                                                                          \
    void InitNode() override {                                                         \
      TInherited::InitNode();                                                          \
      Field = &Routine;                                                                \
      IntFmt = Style;                                                                  \
    }                                                                                  \
  };                                                                                   \
  QB_REGISTER_FUNCTION(Cls, FunctionAttribute(Name), CategoryAttribute(fcDateTime))

// Only the weekday has a style of its own; the other positions are shown as ordinary integers.
QB_TIME_INT_FUNCTION(FCN_DayOfTheWeek, fcn16, WeekdayOf, fsDayOfWeek, u"DayOfTheWeek")
QB_TIME_INT_FUNCTION(FCN_DayOfTheMonth, fcn16, DayOfMonthOf, fsDefault, u"DayOfTheMonth")
QB_TIME_INT_FUNCTION(FCN_DayOfTheYear, fcn16, DayOfYearOf, fsDefault, u"DayOfTheYear")
QB_TIME_INT_FUNCTION(FCN_WeekOfTheYear, fcn16, WeekOf, fsDefault, u"WeekOfTheYear")
QB_TIME_INT_FUNCTION(FCN_SecondOfTheDay, fcn32, SecondOfDay, fsDefault, u"SecondOfTheDay")
QB_TIME_INT_FUNCTION(FCN_SecondOfTheWeek, fcn32, SecondOfWeek, fsDefault, u"SecondOfTheWeek")
QB_TIME_INT_FUNCTION(FCN_SecondOfTheMonth, fcn32, SecondOfMonth, fsDefault, u"SecondOfTheMonth")
QB_TIME_INT_FUNCTION(FCN_SecondOfTheYear, fcn32, SecondOfYear, fsDefault, u"SecondOfTheYear")
QB_TIME_INT_FUNCTION(FCN_MillisecondOfTheDay, fcn32, MillisecondOfDay, fsDefault, u"MillisecondOfTheDay")
QB_TIME_INT_FUNCTION(FCN_MillisecondOfTheWeek, fcn32, MillisecondOfWeek, fsDefault, u"MillisecondOfTheWeek")
QB_TIME_INT_FUNCTION(FCN_MillisecondOfTheMonth, fcn32, MillisecondOfMonth, fsDefault, u"MillisecondOfTheMonth")
QB_TIME_INT_FUNCTION(FCN_MillisecondOfTheYear, fcn64, MillisecondOfYear, fsDefault, u"MillisecondOfTheYear")

// --- validity, leap years --------------------------------------------------------------------------------------

namespace {

// The members of a structure of the kernel type, in order, when the structure has the type's shape and each is an
// integer within 0..65535.
template <size_t N>
bool ReadStructFields(TKernelStructType AKind, const TQuorbexStructure& AValue, std::array<int32_t, N>& AFields) {
  // The shape and the member count are checked before any member is read, so the loop below stays
  // within both the structure and the array.
  if (!ValidateKernelStruct(AKind, AValue) || AValue.MemberCount() != static_cast<int32_t>(N)) return false;
  for (size_t k = 0; k < N; ++k) {
    // Members are numbered from 1 and the array from 0, hence the shift by one.
    const TQuorbexObject* m = AValue.GetValueByIndex(static_cast<int32_t>(k) + 1);
    // The conditions rely on their order: the member must exist before it is converted, and be
    // converted before its range is tested. On false the array may be filled only in part, so
    // callers must not use it then.
    if (!m || !m->TryToInt32(AFields[k]) || AFields[k] < 0 || AFields[k] > 65535) return false;
  }
  return true;
}

// Only the success of the encoding counts; the encoded date is dropped. For 30 February 2023 the
// members 2023, 2, 30 pass the range test, but TryEncodeDate refuses them, so the result is false.
bool IsValidDateStruct(const TQuorbexStructure& AValue) {
  std::array<int32_t, 3> f;
  TDateTime unused;
  return ReadStructFields(TKernelStructType::Date, AValue, f) && TryEncodeDate(f[0], f[1], f[2], unused);
}

// Midnight at the end of a day, 24:00:00.000, counts as a time too.
bool IsValidTimeStruct(const TQuorbexStructure& AValue) {
  // The four members are hour, minute, second and millisecond, in that order.
  std::array<int32_t, 4> f;
  TDateTime unused;
  // The second alternative accepts hour 24 only when everything after it is 0, so 24:00:00.001 is
  // not a time.
  return ReadStructFields(TKernelStructType::Time, AValue, f) &&
         (TryEncodeTime(f[0], f[1], f[2], f[3], unused) || (f[0] == 24 && f[1] == 0 && f[2] == 0 && f[3] == 0));
}

// Both parts go through the same checks as a single Date or Time structure, so 24:00:00.000 is
// valid inside a DateTime too.
bool IsValidDateTimeStruct(const TQuorbexStructure& AValue) {
  if (!ValidateKernelStruct(TKernelStructType::DateTime, AValue)) return false;
  // The casts give null for a member that is not a structure; the null tests below must stay ahead
  // of the dereferences.
  const auto* date = QBOCast<TQuorbexStructure>(AValue.GetValue(u"date"));
  const auto* time = QBOCast<TQuorbexStructure>(AValue.GetValue(u"time"));
  return date && time && IsValidDateStruct(*date) && IsValidTimeStruct(*time);
}

}  // namespace

// A structure of the kernel type AKind; true when Valid accepts it.
template <TKernelStructType AKind, bool (*AValid)(const TQuorbexStructure&)>
class TStructValidity : public TQBSimpleFunction {
 public:
  using TQBSimpleFunction::TQBSimpleFunction;

 protected:
  // The argument must be a structure of the kind AKind; a valid structure of another kind is not
  // what the function asks about. Wrong contents then give false instead of an error.
  void SimpleFunction() override {
    TQuorbexTypedStructure* s;
    ArgCursor().GetKernelStruct(AKind, s).CheckNoMoreArgs();
    Value = NewBoolean(AValid(*s));
  }
};

// Kind appears once and serves both the argument read and the class, while Valid has to be the
// check written for that kind.
#define QB_VALIDITY_FUNCTION(Cls, Kind, Valid, Name)                                                     \
  class Cls : public TStructValidity<TKernelStructType::Kind, &Valid> {                                  \
    QB_NODE_CLASS(Cls, TStructValidity<TKernelStructType::Kind, &Valid>)                                 \
  };                                                                                                     \
  QB_REGISTER_FUNCTION(Cls, FunctionAttribute(Name), CategoryAttribute(fcDateTime))

QB_VALIDITY_FUNCTION(FCN_DateValid, Date, IsValidDateStruct, u"IsValidDate")
QB_VALIDITY_FUNCTION(FCN_TimeValid, Time, IsValidTimeStruct, u"IsValidTime")
QB_VALIDITY_FUNCTION(FCN_DateTimeValid, DateTime, IsValidDateTimeStruct, u"IsValidDatetime")

namespace {

// Years are read as 16-bit numbers: at or above 65536 they have no meaning of their own.
int32_t YearOf(int32_t AYear) { return AYear % 65536; }

// Goes through YearOf so that large years wrap before the test: 67,560 % 65,536 is 2024, a leap
// year. YearOf expects a year that is not negative, since the remainder of a negative number would
// be negative; its callers read the year with GetNonNegativeInt32.
bool IsLeapYearOf(int32_t AYear) { return IsLeapYear(YearOf(AYear)); }
int32_t DaysInYearOf(int32_t AYear) { return IsLeapYear(YearOf(AYear)) ? 366 : 365; }

}  // namespace

// year: a non-negative 32-bit integer.
template <auto ARoutine>
class TYearFunction : public TQBSimpleFunction {
 public:
  using TQBSimpleFunction::TQBSimpleFunction;

 protected:
  // The routine may return a bool or an integer; AsValue turns either into the matching value
  // object, so one template serves both functions below.
  void SimpleFunction() override {
    int32_t y;
    ArgCursor().GetNonNegativeInt32(y).CheckNoMoreArgs();
    Value = QBFamilyResults::AsValue(ARoutine(y));
  }
};

class FCN_IsLeapYear : public TYearFunction<&IsLeapYearOf> {
  QB_NODE_CLASS(FCN_IsLeapYear, TYearFunction<&IsLeapYearOf>)
};
QB_REGISTER_FUNCTION(FCN_IsLeapYear, FunctionAttribute(u"IsLeapYear"), CategoryAttribute(fcDateTime))

class FCN_DaysInYear : public TYearFunction<&DaysInYearOf> {
  QB_NODE_CLASS(FCN_DaysInYear, TYearFunction<&DaysInYearOf>)
};
QB_REGISTER_FUNCTION(FCN_DaysInYear, FunctionAttribute(u"DaysInYear"), CategoryAttribute(fcDateTime))

// DaysInMonth(year, month): a month outside 1..12 has no length and is refused.
class FCN_DaysInMonth : public TQBSimpleFunction {
  QB_NODE_CLASS(FCN_DaysInMonth, TQBSimpleFunction)
 protected:
  // Negative numbers are already refused when they are read, so the test below is left with month
  // 0 and months above 12.
  void SimpleFunction() override {
    int32_t y, m;
    ArgCursor().GetNonNegativeInt32(y).GetNonNegativeInt32(m).CheckNoMoreArgs();
    if (m < 1 || m > 12) RaiseInvalidFcnArgs();
    // The year matters only for February: 2024 and 2 give 29. It is wrapped as in the other year
    // functions, so 67,560 and 2 give 29 as well.
    Value = NewInteger(DaysInAMonth(YearOf(y), m));
  }
};
QB_REGISTER_FUNCTION(FCN_DaysInMonth, FunctionAttribute(u"DaysInMonth"), CategoryAttribute(fcDateTime))

// --- truncation ------------------------------------------------------------------------------------------------

// The units a moment is cut to, finest first: every field below the unit goes to its start.
enum class TTruncUnit : uint8_t { Millisecond, Second, Minute, Hour, Day, Month, Year };

// A time stamp becomes the re-encoded real number; a DateTime structure is taken over and its members below the
// unit set in place. Anything else, a Date or Time structure too, is refused.
template <TTruncUnit AUnit>
class TTruncateFunction : public TQBSimpleFunction {
 public:
  using TQBSimpleFunction::TQBSimpleFunction;

 protected:
  // The argument is first only looked at through x, to choose the branch before anything is taken
  // over.
  void SimpleFunction() override {
    TQuorbexObject* x;
    ArgCursor().GetObject(x).CheckNoMoreArgs();
    long double stamp;
    // Both conditions are needed: the value must be a number and also have a real value, which is
    // the time stamp. A number without one ends in the refusal below.
    if (x->Is<TQuorbexNumber>() && x->TryToQBR(stamp)) {
      Value = NewRealNumber(Truncated(static_cast<TDateTime>(stamp)));
    } else if (IsKernelStruct(TKernelStructType::DateTime, x)) {
      TQBObjectPtr s;
      // This takes ownership of the same argument that x points to, so x is not used from here on.
      // The structure is then changed in place and returned as the result, without building a new
      // one.
      ArgCursor().TakeObject(s);
      TruncateInPlace(static_cast<TQuorbexStructure&>(*s));
      Value = std::move(s);
    } else {
      RaiseInvalidFcnArgs();
    }
  }

 private:
  // Each comparison is strict, so the unit itself is kept, and it relies on TTruncUnit being
  // ordered from finest to coarsest. With Hour, 10:47:33.250 loses its minute, second and
  // millisecond and becomes 10:00:00.000. With Millisecond no field is reset, but decoding and
  // encoding still drop any fraction of a millisecond.
  static TDateTime Truncated(TDateTime AValue) {
    TDecodedDateTime d = DecodeDateTime(AValue);
    if (AUnit > TTruncUnit::Millisecond) d.MilliSecond = 0;
    if (AUnit > TTruncUnit::Second) d.Second = 0;
    if (AUnit > TTruncUnit::Minute) d.Minute = 0;
    if (AUnit > TTruncUnit::Hour) d.Hour = 0;
    // Days and months count from 1, so their start is 1 and not 0.
    if (AUnit > TTruncUnit::Day) d.Day = 1;
    if (AUnit > TTruncUnit::Month) d.Month = 1;
    return EncodeDateTime(d.Year, d.Month, d.Day, d.Hour, d.Minute, d.Second, d.MilliSecond);
  }

  // Follows the same ladder as Truncated, but on the members themselves. Nothing is encoded, so
  // members at or above the unit keep their values even if they form no valid date.
  static void TruncateInPlace(TQuorbexStructure& ADateTime) {
    auto* date = QBOCast<TQuorbexStructure>(ADateTime.GetValue(u"date"));
    auto* time = QBOCast<TQuorbexStructure>(ADateTime.GetValue(u"time"));
    // Checked before the first change, so a structure without both parts is refused while still
    // unaltered.
    if (!date || !time) Raise(TMsg::InvalidDatetimeStructure);
    // With Millisecond none of these conditions holds and the structure is returned as it came.
    if (AUnit > TTruncUnit::Millisecond) time->SetValue(u"millisecond", NewInteger(0));
    if (AUnit > TTruncUnit::Second) time->SetValue(u"second", NewInteger(0));
    if (AUnit > TTruncUnit::Minute) time->SetValue(u"minute", NewInteger(0));
    if (AUnit > TTruncUnit::Hour) time->SetValue(u"hour", NewInteger(0));
    if (AUnit > TTruncUnit::Day) date->SetValue(u"day", NewInteger(1));
    // The replaced month gets the style fsMonth, so that it is displayed as a month and not as a
    // bare number.
    if (AUnit > TTruncUnit::Month) date->SetValue(u"month", NewIntegerWithStyle(fsMonth, 1));
  }
};

// The unit is fixed at compile time, so each function is its own instance of the template and
// needs no InitNode.
#define QB_TRUNCATE_FUNCTION(Cls, Unit, Name)                                        \
  class Cls : public TTruncateFunction<TTruncUnit::Unit> {                           \
    QB_NODE_CLASS(Cls, TTruncateFunction<TTruncUnit::Unit>)                          \
  };                                                                                 \
  QB_REGISTER_FUNCTION(Cls, FunctionAttribute(Name), CategoryAttribute(fcDateTime))

// The registered names use the short form Trunc, unlike the class names.
QB_TRUNCATE_FUNCTION(FCN_TruncateToMillisecond, Millisecond, u"TruncToMillisecond")
QB_TRUNCATE_FUNCTION(FCN_TruncateToSecond, Second, u"TruncToSecond")
QB_TRUNCATE_FUNCTION(FCN_TruncateToMinute, Minute, u"TruncToMinute")
QB_TRUNCATE_FUNCTION(FCN_TruncateToHour, Hour, u"TruncToHour")
QB_TRUNCATE_FUNCTION(FCN_TruncateToDay, Day, u"TruncToDay")
QB_TRUNCATE_FUNCTION(FCN_TruncateToMonth, Month, u"TruncToMonth")
QB_TRUNCATE_FUNCTION(FCN_TruncateToYear, Year, u"TruncToYear")
