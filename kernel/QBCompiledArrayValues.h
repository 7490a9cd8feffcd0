// Vectors and matrices as values in compiled loop bodies: the commonest arithmetic on them made directly.
#pragma once

#include <cstdint>

#include "QBObjectBase.h"

// The operations of the arithmetic nodes a compiled body calls on vector and matrix values.
// aoPower stands for any other node, which is its own body's.
enum class TArrayOperation : uint8_t { aoSum, aoDifference, aoProduct, aoQuotient, aoNegation, aoPower };

// The value the node's own body gives for real vectors u, v, a real matrix A and a number x (an integer or a real
// of the default format): u + v, u − v, u + x, u − x, u⋅x, x⋅u, A⋅u, u/x (x not 0) and −u, each component
// by the same operation in the same order as that body's; nullptr for any other operands, sizes that do not fit,
// a product long enough to poll, or a component that is not finite (an overflow, or an operand's infinity), all
// of which that body is left to answer.
TQBObjectPtr DirectArrayArithmetic(TArrayOperation AOperation, const TQuorbexObject* const* AOperands,
                                   int32_t ACount);
