// Points, rectangles and sizes of doubles.
#include "DoublePoint.h"

#include <cmath>

#include "QBException.h"

// Rounds doubles to 32-bit integers with a range check, on which the point and then the rectangle
// conversions build, and measures and moves points and rectangles.
bool TryRoundToInt32(double X, int32_t& AValue) {
  // Written as a negated range test so that NaN, which fails both comparisons, is refused too.
  if (!(X >= -2147483648.0 && X <= 2147483647.0)) return false;
  AValue = static_cast<int32_t>(std::nearbyint(X));
  return true;
}

TPointD::TPointD(const TRealVector& AVector) {
  if (AVector.Dimension() != 2) throw Exception(u"Vector must be two-dimensional.");
  X = static_cast<double>(AVector[0]);
  Y = static_cast<double>(AVector[1]);
}

double TPointD::Norm() const {
  double a = std::fabs(X), b = std::fabs(Y);
  if (a < b) std::swap(a, b);
  if (b == 0) return a;
  // With the larger side as divisor q is at most 1, so its square cannot overflow: (3, -4) gives q
  // = 0.75 and 4 * 1.25 = 5.
  const double q = b / a;
  return a * std::sqrt(1 + q * q);
}

bool TPointD::TryToInt(TPoint& APoint) const {
  TPoint p;
  if (!TryRoundToInt32(X, p.X) || !TryRoundToInt32(Y, p.Y)) return false;
  APoint = p;
  return true;
}

double TRectD::Area() const { return Right > Left && Bottom > Top ? (Right - Left) * (Bottom - Top) : 0; }

void TRectD::Offset(double AX, double AY) {
  Left += AX;
  Right += AX;
  Top += AY;
  Bottom += AY;
}

bool TRectD::TryToInt(TRect& ARect) const {
  // Starting from the present corners makes the copies below harmless when a corner does not
  // convert.
  TPoint p1{ARect.Left, ARect.Top}, p2{ARect.Right, ARect.Bottom};
  const bool first = TopLeft().TryToInt(p1);
  ARect.Left = p1.X;
  ARect.Top = p1.Y;
  if (!first) return false;
  const bool second = BottomRight().TryToInt(p2);
  ARect.Right = p2.X;
  ARect.Bottom = p2.Y;
  return second;
}
