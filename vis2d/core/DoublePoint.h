// Points, rectangles and sizes of doubles (diagram space and canvas DIPs) and the single-precision
// records the drawing surface takes.
#pragma once

#include "QBGeometry.h"
#include "QBRealVector.h"

// Single-precision point, size and rectangle of the drawing surface.
struct TPointF {
  float X = 0;
  float Y = 0;
  friend constexpr bool operator==(TPointF, TPointF) = default;
};
struct TSizeF {
  float Width = 0;
  float Height = 0;
  friend constexpr bool operator==(TSizeF, TSizeF) = default;
};
struct TRectF {
  float Left = 0;
  float Top = 0;
  float Right = 0;
  float Bottom = 0;
  friend constexpr bool operator==(TRectF, TRectF) = default;
};

// Round to the nearest integer, ties to even, when X lies in the 32-bit range; false (AValue untouched) otherwise.
bool TryRoundToInt32(double X, int32_t& AValue);

struct TPointD {
  double X = 0;
  double Y = 0;

  constexpr TPointD() = default;
  constexpr TPointD(double AX, double AY) : X(AX), Y(AY) {}
  // The first two components; a vector of another dimension raises "Vector must be two-dimensional.".
  explicit TPointD(const TRealVector& AVector);
  constexpr TPointD(TPoint P) : X(P.X), Y(P.Y) {}
  constexpr TPointD(TPointF P) : X(P.X), Y(P.Y) {}
  // Both coordinates rounded to single precision.
  explicit operator TPointF() const { return {static_cast<float>(X), static_cast<float>(Y)}; }

  friend constexpr TPointD operator+(TPointD L, TPointD R) { return {L.X + R.X, L.Y + R.Y}; }
  friend constexpr TPointD operator-(TPointD L, TPointD R) { return {L.X - R.X, L.Y - R.Y}; }
  friend constexpr TPointD operator*(double s, TPointD u) { return {s * u.X, s * u.Y}; }
  // The reciprocal first, then the product.
  friend constexpr TPointD operator/(TPointD u, double s) { return (1 / s) * u; }
  constexpr TPointD operator-() const { return {-X, -Y}; }
  // Exact; a NaN coordinate makes a point unequal to itself.
  friend constexpr bool operator==(TPointD L, TPointD R) { return L.X == R.X && L.Y == R.Y; }
  friend constexpr bool operator!=(TPointD L, TPointD R) { return !(L == R); }

  // Euclidean length without overflow for large coordinates.
  double Norm() const;
  TPointD Normalized() const { return (1 / Norm()) * *this; }
  static double Distance(TPointD u, TPointD v) { return (u - v).Norm(); }
  void Offset(double AX, double AY) {
    X += AX;
    Y += AY;
  }
  // Both coordinates rounded (ties to even) when both lie in the 32-bit range; else false, APoint untouched.
  bool TryToInt(TPoint& APoint) const;
};

// In diagram space TopLeft holds the lower-left corner and BottomRight the upper-right one.
struct TRectD {
  double Left = 0;
  double Top = 0;
  double Right = 0;
  double Bottom = 0;

  constexpr TRectD() = default;
  constexpr TRectD(double ALeft, double ATop, double ARight, double ABottom)
      : Left(ALeft), Top(ATop), Right(ARight), Bottom(ABottom) {}
  constexpr TRectD(TPointD ATopLeft, TPointD ABottomRight)
      : Left(ATopLeft.X), Top(ATopLeft.Y), Right(ABottomRight.X), Bottom(ABottomRight.Y) {}

  constexpr TPointD TopLeft() const { return {Left, Top}; }
  constexpr TPointD BottomRight() const { return {Right, Bottom}; }
  // 0 unless Right > Left and Bottom > Top.
  double Area() const;
  TPointD MidPoint() const { return {(Left + Right) / 2, (Top + Bottom) / 2}; }
  void Offset(double AX, double AY);
  // The first corner is written even when the second does not convert.
  bool TryToInt(TRect& ARect) const;
  void SetWidth(double AValue) { Right = Left + AValue; }
  void SetHeight(double AValue) { Bottom = Top + AValue; }
  explicit operator TRectF() const {
    return {static_cast<float>(Left), static_cast<float>(Top), static_cast<float>(Right), static_cast<float>(Bottom)};
  }
  friend constexpr bool operator==(const TRectD& L, const TRectD& R) {
    return L.Left == R.Left && L.Top == R.Top && L.Right == R.Right && L.Bottom == R.Bottom;
  }
  friend constexpr bool operator!=(const TRectD& L, const TRectD& R) { return !(L == R); }
};

struct TSizeD {
  double Width = 0;
  double Height = 0;

  constexpr TSizeD() = default;
  constexpr TSizeD(double AWidth, double AHeight) : Width(AWidth), Height(AHeight) {}
  constexpr TSizeD(TSize S) : Width(S.cx), Height(S.cy) {}
  constexpr TSizeD(TSizeF S) : Width(S.Width), Height(S.Height) {}
  // Not clamped: a negative side gives a negative area.
  constexpr double Area() const { return Width * Height; }
  friend constexpr bool operator==(TSizeD L, TSizeD R) { return L.Width == R.Width && L.Height == R.Height; }
  friend constexpr bool operator!=(TSizeD L, TSizeD R) { return !(L == R); }
};
