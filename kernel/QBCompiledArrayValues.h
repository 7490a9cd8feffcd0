// Vectors and matrices as values in compiled loop bodies: the commonest arithmetic on them made directly.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "QBObjectBase.h"

class TQuorbexRealVector;

// The operations of the arithmetic nodes a compiled body calls on vector and matrix values.
// aoPower stands for any other node, which is its own body's.
enum class TArrayOperation : uint8_t { aoSum, aoDifference, aoProduct, aoQuotient, aoNegation, aoPower };

// The value the node's own body gives for real vectors u, v, a real matrix A and a number x (an integer or a real
// of the default format): u + v, u − v, u + x, u − x, u⋅x, x⋅u, A⋅u, u/x (x not 0) and −u, each component
// by the same operation in the same order as that body's; nullptr for any other operands, sizes that do not fit,
// a product long enough to poll, or a component that is not finite (an overflow, or an operand's infinity), all
// of which that body is left to answer.
//
// Arithmetic on vectors (i138p): AHeld are the values the node's children hold, bit i of AOwned set where the
// call took child i's value over from an earlier call, so that nothing else holds it; a real vector result is
// written in such an operand's components (read before each is written), else in a spare of ASpares, and only
// else in a new vector. An operand is written only once every component is known to be finite.
class TVectorSpares;
TQBObjectPtr DirectArrayArithmetic(TArrayOperation AOperation, TQBObjectPtr* const* AHeld, uint64_t AOwned,
                                   int32_t ACount, TVectorSpares& ASpares);

// Small real vectors a compiled body let go of (a variable's value replaced, an argument of the call before),
// kept for its next vector results of the same dimension, so that a loop updating vectors allocates nothing.
class TVectorSpares {
 public:
  TVectorSpares();
  ~TVectorSpares();
  TVectorSpares(const TVectorSpares&) = delete;
  TVectorSpares& operator=(const TVectorSpares&) = delete;
  // Keeps AValue when it is a small real vector whose components nothing else holds; else it is freed.
  void Keep(TQBObjectPtr AValue);
  // A kept vector of ADimension components, made afresh around them (as a new value, its components to be
  // written), or nullptr.
  std::unique_ptr<TQuorbexRealVector> Take(int32_t ADimension);

 private:
  std::vector<std::unique_ptr<TQuorbexRealVector>> FKept;
};

// The Euclidean norm of a real vector value, by the vector's own routine, or false for any other value or a
// result that is not finite, which the call's own body is left to give (i138p).
bool DirectRealVectorNorm(const TQuorbexObject* AValue, long double& ANorm);
