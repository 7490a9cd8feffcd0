// A function node whose arguments are values put in directly, for testing the argument readers.
#pragma once

#include <gtest/gtest.h>

#include <functional>

#include "QBArgCursor.h"
#include "QBStringValues.h"
#include "QBValueFactories.h"
#include "TestValues.h"

class TArgTestFcn : public TQBFunction {
  QB_NODE_CLASS(TArgTestFcn, TQBFunction)
 protected:
  void DoExecute() override {}
};

// One function node with one argument node per value (nullptr: an argument without a value).
class TArgs {
 public:
  TQBExpression Expr{TArgTestFcn::StaticClass()};

  TArgs() = default;
  template <class... V>
  explicit TArgs(V... AValues) {
    (Add(TQBObjectPtr(std::move(AValues))), ...);
  }
  TQBFunction& Fcn() { return *static_cast<TQBFunction*>(Expr.GetRoot()); }
  TArgCursor Cursor(int32_t AStart = 0) { return Fcn().ArgCursor(AStart); }
  TQBExprNode& Arg(int32_t AIndex) { return *Fcn().GetExprChild(AIndex); }
  void Add(TQBObjectPtr AValue) { Fcn().AddChild(TQBArgExprNode::StaticClass())->Value = std::move(AValue); }
};

inline TQBObjectPtr I(int64_t v) { return NewInteger(v); }
inline TQBObjectPtr R(long double v) { return NewRealNumber(v); }
inline TQBObjectPtr Q(int64_t n, int64_t d) { return NewRationalNumber(TRationalNumber(n, d)); }
inline TQBObjectPtr C(long double re, long double im) { return NewComplexNumber(TQBC(re, im)); }
inline TQBObjectPtr S(const char16_t* s) { return NewString(s); }
inline TQBObjectPtr RV(std::initializer_list<TQBR> c) { return std::make_unique<TQuorbexRealVector>(TRealVector(c)); }
inline TQBObjectPtr List(std::vector<TQBObjectPtr> v) { return std::make_unique<TQuorbexArray>(std::move(v)); }
template <class... V>
TQBObjectPtr L(V... v) {
  std::vector<TQBObjectPtr> items;
  (items.push_back(TQBObjectPtr(std::move(v))), ...);
  return List(std::move(items));
}

// The message of the exception that AAction raises, or "(none)".
inline std::string ErrorOf(const std::function<void()>& AAction) {
  try {
    AAction();
  } catch (const Exception& e) {
    return U8(e.Message());
  }
  return "(none)";
}
