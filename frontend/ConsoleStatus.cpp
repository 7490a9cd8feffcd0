// The console status bar's texts.
#include "ConsoleStatus.h"

#include <algorithm>
#include <cmath>

#include "QBFormat.h"

String CaretStatusText(const TPoint& ACaret, const TPoint& AAnchor, int32_t ASelStart, int32_t ASelLength) {
  if (ACaret == AAnchor) return Format(u"Line: %d  Col: %d  Chr: %d", ACaret.Y + 1, ACaret.X + 1, ASelStart + 1);
  if (ACaret.Y == AAnchor.Y)
    return Format(u"Line: %d  Cols: %d\u2013%d  Len: %d", ACaret.Y + 1, std::min(ACaret.X, AAnchor.X) + 1,
                  std::max(ACaret.X, AAnchor.X) + 1, ASelLength);
  return Format(u"Lines: %d\u2013%d  Len: %d", std::min(ACaret.Y, AAnchor.Y) + 1, std::max(ACaret.Y, AAnchor.Y) + 1,
                ASelLength);
}

String OverwriteStatusText(bool AOverwrite) { return AOverwrite ? u"OVER" : u"INS"; }

int32_t ZoomOfLevel(double ALevel) { return static_cast<int32_t>(std::nearbyint(ALevel)); }
