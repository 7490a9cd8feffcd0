// What the pixmap functions share: working copies, colour pixels, pixmap-or-colour arguments, rectangles, sizes.
#include "QBFcnPixmapArgs.h"

#include <cmath>
#include <limits>

// Argument readers that fill an out parameter and return the cursor behind what they read, so that
// calls can be chained or nested, together with size checks and the shared body of the pixmap
// functions. That body clones the first argument, lets Transform change the clone using the
// remaining arguments, and wraps it as the result.
TArgCursor GetPixmapCopy(const TArgCursor& ACursor, TQBPixmap& APixmap) {
  const TArgCursor next = ACursor.GetPixmap(APixmap);
  APixmap = APixmap.Clone();
  return next;
}

TArgCursor GetPixelColor(const TArgCursor& ACursor, TQBPixel& APixel) {
  TRGB c;
  const TArgCursor next = ACursor.GetColor(c);
  APixel = TQBPixel(c);
  return next;
}

TArgCursor GetPixelColorOpt(const TArgCursor& ACursor, TQBPixel& APixel, TQBPixel ADefault) {
  if (ACursor.HasMoreArgs()) return GetPixelColor(ACursor, APixel);
  APixel = ADefault;
  // A cursor is returned here too, so in nested calls the next optional reader also finds no
  // argument and takes its own default.
  return ACursor.Skip();
}

TArgCursor GetPixmapOrColor(const TArgCursor& ACursor, TPixmapOrColor& AValue) {
  // Looks at the argument without moving the cursor, so either reader below starts on it.
  const TQuorbexObject* v = ACursor.ArgValue(ACursor.Index);
  AValue.IsPixmap = v && v->Is<TQuorbexPixmap>();
  if (AValue.IsPixmap) return GetPixmapCopy(ACursor, AValue.Pixmap);
  return ACursor.GetColor(AValue.Color);
}

TRect RectFromArgs(int32_t X, int32_t Y, int32_t AWidth, int32_t AHeight) {
  constexpr int64_t kMax = std::numeric_limits<int32_t>::max();
  // The sums are formed in 64 bits because 2147483647 + 1 would overflow int32_t; here it is cut
  // back to 2147483647.
  return TRect{X, Y, int32_t(std::min<int64_t>(int64_t(X) + AWidth, kMax)),
               int32_t(std::min<int64_t>(int64_t(Y) + AHeight, kMax))};
}

TArgCursor GetRectArgs(const TArgCursor& ACursor, TRect& ARect) {
  int32_t x, y, w, h;
  const TArgCursor next =
      ACursor.GetNonNegativeInt32(x).GetNonNegativeInt32(y).GetNonNegativeInt32(w).GetNonNegativeInt32(h);
  ARect = RectFromArgs(x, y, w, h);
  return next;
}

void CheckResultSize(long double AWidth, long double AHeight) {
  // A NaN side is no size at all; a side far beyond 32 bits is capped, as CheckPixmapSize refuses it anyway.
  const auto side = [](long double s) -> int64_t {
    // The negated test also catches NaN, for which every comparison is false; 0.9 gives 0 and 2.7
    // is truncated to 2.
    if (!(s >= 1)) return 0;
    return s > 1e15L ? int64_t(1e15) : int64_t(s);
  };
  CheckPixmapSize(side(AWidth), side(AHeight));
}

QB_DEFINE_NODE_CLASS(TQBPixmapFunction)

void TQBPixmapFunction::SimpleFunction() {
  TQBPixmap p;
  const TArgCursor rest = GetPixmapCopy(ArgCursor(), p);
  Transform(p, rest);
  Value = NewPixmap(p);
}
