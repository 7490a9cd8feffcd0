// Local date-times as days since 30 December 1899 and their invariant text.
#include "QBDateTime.h"

#include <cmath>
#include <ctime>

TDateTime NowDateTime() { return TimeStampToDateTime(NowTimeStamp()); }

TTimeStamp NowTimeStamp() {
  timespec Ts{};
  clock_gettime(CLOCK_REALTIME, &Ts);
  return static_cast<TTimeStamp>(Ts.tv_sec) * 1000000000 + Ts.tv_nsec;
}

TDateTime TimeStampToDateTime(TTimeStamp AStamp) {
  // Floor division, so that a stamp before 1970 keeps its nanoseconds non-negative.
  time_t Secs = static_cast<time_t>(AStamp / 1000000000);
  int64_t Nanos = AStamp % 1000000000;
  if (Nanos < 0) {
    Nanos += 1000000000;
    --Secs;
  }
  tm Local{};
  localtime_r(&Secs, &Local);
  const double LocalSecs = static_cast<double>(Secs) + static_cast<double>(Local.tm_gmtoff) + Nanos / 1e9;
  return 25569.0 + LocalSecs / 86400.0;
}

String DateTimeToStr(TDateTime Value) {
  // Days from the civil date algorithm; the base 30 December 1899 is day 25569 before 1 January 1970.
  double Whole = std::floor(Value);
  int64_t Ms = std::llround((Value - Whole) * 86400000.0);
  if (Ms >= 86400000) {
    Ms -= 86400000;
    Whole += 1;
  }
  int64_t z = static_cast<int64_t>(Whole) - 25569 + 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const int64_t doe = z - era * 146097;
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  int64_t y = yoe + era * 400;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  const int64_t d = doy - (153 * mp + 2) / 5 + 1;
  const int64_t m = mp < 10 ? mp + 3 : mp - 9;
  if (m <= 2) ++y;
  const int64_t Secs = Ms / 1000;
  const int64_t h = Secs / 3600, n = Secs / 60 % 60, s = Secs % 60;
  String R = IntToStr(m) + u"/" + IntToStr(d) + u"/" + IntToStr(y);
  // Midnight alone shows the date only, as the invariant default format does.
  if (Secs == 0) return R;
  const int64_t h12 = h % 12 == 0 ? 12 : h % 12;
  auto Two = [](int64_t v) { return (v < 10 ? String(u"0") : String()) + IntToStr(v); };
  return R + u" " + IntToStr(h12) + u":" + Two(n) + u":" + Two(s) + (h < 12 ? u" AM" : u" PM");
}
