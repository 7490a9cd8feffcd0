// The typed direct routines of built-in functions of numbers, registered by the function library for the loop
// compiler, which calls them on machine numbers.
#pragma once

#include <cstdint>

#include "QBNumberValues.h"
#include "QBTree.h"

// Each routine is the one the function's tree node calls on the same arguments, so that a compiled call gives
// the tree's value bit for bit; a routine may raise where the node raises. Which routine a call takes follows
// the node's own choice by the argument types; a call no routine answers is left to the tree.
struct TTypedRoutine {
  // One argument, a real or an integer taken as a real: a real result, real inside Domain (when given) and
  // complex outside it.
  long double (*RealOfReal)(long double) = nullptr;
  const TSimpleDomainDescription* Domain = nullptr;
  // One argument, a real or an integer taken as a real: an integer result (the rounding functions).
  int64_t (*IntegerOfReal)(long double) = nullptr;
  // The same rounding of the exact quotient a/b of two integers (b ≠ 0, neither the smallest integer), for a
  // rounding that follows no rounding mode (floor, ceil, trunc): it equals IntegerOfReal of their rounded real
  // quotient, whose error, below |a/b|·2^−63 < 1/|b|, never reaches the nearest integer, at least 1/|b| away.
  int64_t (*IntegerOfQuotient)(int64_t, int64_t) = nullptr;
  // One integer argument: an integer result, False where the node gives another kind of number; a real
  // argument then goes to RealOfReal.
  bool (*IntegerOfInteger)(int64_t, int64_t&) = nullptr;
  // Two arguments: two integers give an integer, anything else the real result of their real values.
  int64_t (*IntegerOfIntegers)(int64_t, int64_t) = nullptr;
  long double (*RealOfReals)(long double, long double) = nullptr;
  // Two integers: an integer result, False where the node gives another kind of value or raises.
  bool (*IntegerOfIntegersIf)(int64_t, int64_t, int64_t&) = nullptr;
  // One integer argument: a truth (the predicates of number theory).
  bool (*BooleanOfInteger)(int64_t) = nullptr;
  // One text of one unit: a truth (the character tests); a text of another length is the node's to refuse.
  bool (*BooleanOfCharacter)(char32_t) = nullptr;
  // RealOfReal raises no floating-point fault for a finite argument (inside Domain), and so gives a finite value
  // (sine and cosine): its call needs no test of the flags or of its value.
  bool Faultless = false;
  // RealOfReal is the absolute value, which the compiled form takes in place of the call.
  bool Absolute = false;
  // RealOfReal raises a fault for a finite argument (inside Domain) only with a value that is not finite, as one
  // call of the C library's routine does (an overflow gives ∞ in the nearest rounding): its call needs the test of
  // its value alone (i138u6).
  bool FaultsInValue = false;

  int32_t Arity() const { return IntegerOfIntegers || RealOfReals || IntegerOfIntegersIf ? 2 : 1; }
};

// The routine registered for a function class; nullptr when there is none.
const TTypedRoutine* FindTypedRoutine(TTreeNodeClass AClass);

// The registration statement beside a function class's own.
struct TTypedRoutineRegistration {
  TTypedRoutineRegistration(TTreeNodeClass AClass, const TTypedRoutine& ARoutine);
};

#define QB_REGISTER_TYPED_ROUTINE(Cls, ...) \
  static const TTypedRoutineRegistration QBTypedRoutine_##Cls(Cls::StaticClass(), TTypedRoutine{__VA_ARGS__});

// Marks the routine registered above for a class as Faultless.
struct TFaultlessRoutineMark {
  explicit TFaultlessRoutineMark(TTreeNodeClass AClass);
};
#define QB_FAULTLESS_TYPED_ROUTINE(Cls) static const TFaultlessRoutineMark QBFaultlessRoutine_##Cls(Cls::StaticClass());

// Marks the routine registered above for a class as FaultsInValue.
struct TFaultsInValueMark {
  explicit TFaultsInValueMark(TTreeNodeClass AClass);
};
#define QB_FAULTS_IN_VALUE_TYPED_ROUTINE(Cls) \
  static const TFaultsInValueMark QBFaultsInValueRoutine_##Cls(Cls::StaticClass());
