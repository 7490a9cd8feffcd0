// Complex number record of two 80-bit reals.
#pragma once

struct TQBC {
  long double Re = 0;
  long double Im = 0;

  constexpr TQBC() = default;
  constexpr TQBC(long double re, long double im = 0) : Re(re), Im(im) {}
};
