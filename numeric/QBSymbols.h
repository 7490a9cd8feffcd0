// The Legendre, Jacobi and Kronecker symbols over 64-bit integers, each −1, 0 or 1.
#pragma once

#include <cstdint>

// (a/p) for a prime p; any other p raises EMathException.
int32_t LegendreSymbol(int64_t a, int64_t p);
// (a/n) for an odd positive n; any other n raises EMathException.
int32_t JacobiSymbol(int64_t a, int64_t n);
// (a/n) for every n (the most negative n fails in the factorisation of |n|).
int32_t KroneckerSymbol(int64_t a, int64_t n);
