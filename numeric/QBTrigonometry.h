// Sine, cosine and arctangent of 80-bit reals, fast and within about one unit in the last place.
#pragma once

// sin x and cos x; arguments beyond about 4·10^8 in size, NaN and the infinities go to the C library.
long double TrigSin(long double x);
long double TrigCos(long double x);

// atan x, within 0.51 ulp to nearest and 1.02 in the directed rounding modes; NaN stays NaN.
long double TrigArctan(long double x);
