// References to a function of one real or one complex number, as passed to the integrators and mappers.
#pragma once

#include <functional>

#include "QBComplex.h"
#include "QBNumUtils.h"

// The same alias as the real vector's; redeclaring it keeps this header free of the vector unit.
using TRealFunctionRef = std::function<TQBR(TQBR)>;
using TComplexFunctionRef = std::function<TQBC(const TQBC&)>;
