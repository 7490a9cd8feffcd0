// Records the 3D drawables share with the visual payload: parameter domains of surfaces and curves, coloured
// points and vector-field elements.
#pragma once

#include "ZglVectors.h"

// The parameter rectangle of a surface. Equality is exact: a NaN makes two domains unequal.
struct TRectDom {
  double umin = 0, umax = 0, vmin = 0, vmax = 0;
  static constexpr TRectDom Create(double AUMin, double AUMax, double AVMin, double AVMax) {
    return {AUMin, AUMax, AVMin, AVMax};
  }
  friend bool operator==(const TRectDom& A, const TRectDom& B) {
    return A.umin == B.umin && A.umax == B.umax && A.vmin == B.vmin && A.vmax == B.vmax;
  }
  friend bool operator!=(const TRectDom& A, const TRectDom& B) { return !(A == B); }
};

// The parameter interval [a, b] of a curve. Equality is exact.
struct TInterval {
  double a = 0, b = 0;
  static constexpr TInterval Create(double AA, double AB) { return {AA, AB}; }
  friend bool operator==(const TInterval& A, const TInterval& B) { return A.a == B.a && A.b == B.b; }
  friend bool operator!=(const TInterval& A, const TInterval& B) { return !(A == B); }
};

// A vertex of a position and a colour (red, green, blue in 0 … 1), as uploaded.
struct GLr3c3v {
  zglv r;
  zglv c;
};
static_assert(sizeof(GLr3c3v) == 24);

// One vector-field element: origin, vector and colour.
struct GLr3v3c3v {
  zglv r;
  zglv v;
  zglv c;
};
static_assert(sizeof(GLr3v3c3v) == 36);
