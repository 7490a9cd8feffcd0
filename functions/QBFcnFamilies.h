// The declarative shapes of recurring function bodies: one value of a class and one method, a predicate, a first
// argument read in place (with a method, or measured when it is the only one), a first argument taken over and
// edited, a routine on integer arguments, a number scaled by a class constant, binary operators dispatched by a
// table of operand-class rows, and the numeric families' functions of one number bound to real and complex
// routines. Each shape comes with a statement that defines and registers a member in one go.
#pragma once

#include <concepts>
#include <functional>
#include <span>
#include <tuple>
#include <type_traits>
#include <vector>

#include "QBFcnCommon.h"
#include "QBFcnMgr.h"
#include "QBTypedRoutines.h"
#include "QBValueFactories.h"

// --- one value of class T, one method; predicates ----------------------------------------------------------

namespace QBFamilyResults {
inline TQBObjectPtr AsValue(bool ATruth) { return NewBoolean(ATruth); }
template <class V>
TQBObjectPtr AsValue(std::unique_ptr<V> AValue) {
  return AValue;
}
template <std::integral I>
  requires(!std::same_as<I, bool>)
TQBObjectPtr AsValue(I AValue) {
  return NewInteger(AValue);
}
inline TQBObjectPtr AsValue(String AText) { return NewString(std::move(AText)); }
// A list of integers.
TQBObjectPtr AsValue(const std::vector<int64_t>& AValues);
// A list of strings.
TQBObjectPtr AsValue(const std::vector<String>& ATexts);
}  // namespace QBFamilyResults

// Exactly one argument of class T (the reader's type, missing- and surplus-argument errors); the result is
// Method called on it (a member or a routine taking const T&): a value, or a truth as a boolean value.
template <class T, auto Method>
class TQBMethodFunction : public TQBSimpleFunction {
 public:
  using TQBSimpleFunction::TQBSimpleFunction;

 protected:
  void SimpleFunction() override {
    T* x;
    ArgCursor().Get(x).CheckNoMoreArgs();
    Value = QBFamilyResults::AsValue(std::invoke(Method, *x));
  }
};

// QB_METHOD_FUNCTION(FCN_RealPart, TQuorbexNumericEntity, RealPart, FunctionAttribute(u"Re"),
// CategoryAttribute(fcMath))
#define QB_METHOD_FUNCTION(Cls, T, Method, Names, Categories) \
  class Cls : public TQBMethodFunction<T, &T::Method> {       \
    QB_NODE_CLASS(Cls, TQBMethodFunction<T, &T::Method>)      \
  };                                                          \
  QB_REGISTER_FUNCTION(Cls, Names, Categories)

// A predicate: one value of class T and a test that answers a truth.
template <class T, auto Test>
using TQBPredicateFunction = TQBMethodFunction<T, Test>;

// QB_PREDICATE_FUNCTION(FCN_IsEmpty, TQuorbexArray, IsEmpty, FunctionAttribute(u"IsEmpty"), CategoryAttribute(fcLists))
#define QB_PREDICATE_FUNCTION(Cls, T, Test, Names, Categories) QB_METHOD_FUNCTION(Cls, T, Test, Names, Categories)

// --- a value read in place ------------------------------------------------------------------------------------

// The first argument, of class T, is read where it is stored (a variable, or a member or element of one, is not
// copied; anything else is evaluated). The other arguments are evaluated before it, so that none of them can
// replace or free the stored value while the body reads it; a control-flow value among them is the result. The
// body gets the value and the cursor after it.
template <class T>
class TQBInPlaceFunction : public TQBFunction {
 public:
  using TQBFunction::TQBFunction;

 protected:
  virtual void InPlaceFunction(T& AValue, TArgCursor ARest) = 0;

  void DoExecute() override {
    if (!EvalChildren(1)) return;
    if (ChildCount() == 0) ArgCursor().MissingArgument(ArgTypeName<T>());
    T* x;
    if (ExtractRef(0, x)) InPlaceFunction(*x, ArgCursor(1));
  }
};

// Exactly one argument of class T, read in place; the result is Method called on it, as in TQBMethodFunction.
template <class T, auto Method>
class TQBInPlaceMethodFunction : public TQBInPlaceFunction<T> {
 public:
  using TQBInPlaceFunction<T>::TQBInPlaceFunction;

 protected:
  void InPlaceFunction(T& AValue, TArgCursor ARest) override {
    ARest.CheckNoMoreArgs();
    this->Value = QBFamilyResults::AsValue(std::invoke(Method, AValue));
  }
};

// QB_IN_PLACE_METHOD_FUNCTION(FCN_Trace, TQuorbexMatrix, Trace, FunctionAttribute(u"tr"), CategoryAttribute(fcMath));
// an arity attribute may follow.
#define QB_IN_PLACE_METHOD_FUNCTION(Cls, T, Method, Names, Categories, ...) \
  class Cls : public TQBInPlaceMethodFunction<T, &T::Method> {              \
    QB_NODE_CLASS(Cls, TQBInPlaceMethodFunction<T, &T::Method>)             \
  };                                                                        \
  QB_REGISTER_FUNCTION(Cls, Names, Categories __VA_OPT__(, ) __VA_ARGS__)

// One argument read in place (the arity is the registration's, 1), so that measuring or inspecting a large
// stored value copies nothing; the result is AMeasure of it.
template <class T, TQBObjectPtr (*AMeasure)(const T&)>
class TQBMeasuringFunction : public TQBInPlaceFunction<T> {
 public:
  using TQBInPlaceFunction<T>::TQBInPlaceFunction;

 protected:
  void InPlaceFunction(T& AValue, TArgCursor) override { this->Value = AMeasure(AValue); }
};

// QB_MEASURING_FUNCTION(FCN_Dim, TQuorbexVector, Dimension, FunctionAttribute(u"dim"), CategoryAttribute(fcMath))
#define QB_MEASURING_FUNCTION(Cls, T, Measure, Names, Categories) \
  class Cls : public TQBMeasuringFunction<T, &Measure> {          \
    QB_NODE_CLASS(Cls, TQBMeasuringFunction<T, &Measure>)         \
  };                                                              \
  QB_REGISTER_FUNCTION(Cls, Names, Categories, ArgCountAttribute(1))

// --- a value taken over and edited ---------------------------------------------------------------------------

// The first argument's value, of class T, is taken over (a variable arrives as a copy, so no variable changes)
// and changed by AEdit, which reads the further arguments from the cursor after it; the changed value itself is
// the result, never a copy. When a reader or the edit fails, the taken value is freed.
template <class T, void (*AEdit)(T&, const TArgCursor&)>
class TQBEditFunction : public TQBSimpleFunction {
 public:
  using TQBSimpleFunction::TQBSimpleFunction;

 protected:
  void SimpleFunction() override {
    std::unique_ptr<T> taken;
    const TArgCursor further = ArgCursor().Take(taken);
    AEdit(*taken, further);
    Value = std::move(taken);
  }
};

// QB_EDIT_FUNCTION(FCN_Append, TQuorbexObject, AppendEdit, FunctionAttribute(u"append"), CategoryAttribute(fcLists))
#define QB_EDIT_FUNCTION(Cls, T, Edit, Names, Categories) \
  class Cls : public TQBEditFunction<T, &Edit> {          \
    QB_NODE_CLASS(Cls, TQBEditFunction<T, &Edit>)         \
  };                                                      \
  QB_REGISTER_FUNCTION(Cls, Names, Categories)

// --- routines on integers -----------------------------------------------------------------------------------

namespace QBFamilyResults {
template <class I>
TArgCursor ReadInteger(const TArgCursor& ACursor, I& AValue) {
  static_assert(std::is_same_v<I, int32_t> || std::is_same_v<I, int64_t>);
  if constexpr (std::is_same_v<I, int32_t>)
    return ACursor.GetInt32(AValue);
  else
    return ACursor.GetInt64(AValue);
}
}  // namespace QBFamilyResults

// Exactly the integer arguments I… (int32_t or int64_t, by the integer rule of their readers); the result is
// Routine of them: an integer, a truth, a text or a list of integers.
template <auto Routine, class... I>
class TQBIntegerFunction : public TQBSimpleFunction {
 public:
  using TQBSimpleFunction::TQBSimpleFunction;

 protected:
  void SimpleFunction() override {
    std::tuple<I...> args;
    TArgCursor c = ArgCursor();
    std::apply([&c](auto&... a) { ((c = QBFamilyResults::ReadInteger(c, a)), ...); }, args);
    c.CheckNoMoreArgs();
    Value = QBFamilyResults::AsValue(std::apply(Routine, args));
  }
};

// QB_INTEGER_FUNCTION(FCN_IsPrime, IsPrime, FunctionAttribute(u"IsPrime"), CategoryAttribute(fcMath), int64_t)
#define QB_INTEGER_FUNCTION(Cls, Routine, Names, Categories, ...)   \
  using Cls##_Shape = TQBIntegerFunction<&Routine, __VA_ARGS__>; \
  class Cls : public Cls##_Shape {                                 \
    QB_NODE_CLASS(Cls, Cls##_Shape)                                \
  };                                                               \
  QB_REGISTER_FUNCTION(Cls, Names, Categories)

// --- scaled units ---------------------------------------------------------------------------------------------

// Exactly one number, multiplied by the class constant AFactor (a value that lives as long as the program).
template <const TQuorbexRealNumber& AFactor>
class TQBScaledFunction : public TQBSimpleFunction {
 public:
  using TQBSimpleFunction::TQBSimpleFunction;
  static const TQuorbexRealNumber& Factor() { return AFactor; }

 protected:
  void SimpleFunction() override {
    TQuorbexNumber* x;
    ArgCursor().GetNumber(x).CheckNoMoreArgs();
    Value = TQuorbexNumber::Multiply(*x, AFactor);
  }
};

// QB_SCALED_FUNCTION(FCN_Percent, PercentFactor, FunctionAttribute(u"percent"), CategoryAttribute(fcMath))
#define QB_SCALED_FUNCTION(Cls, Factor, Names, Categories) \
  class Cls : public TQBScaledFunction<Factor> {           \
    QB_NODE_CLASS(Cls, TQBScaledFunction<Factor>)          \
  };                                                       \
  QB_REGISTER_FUNCTION(Cls, Names, Categories)

// --- binary operators by operand-class rows -------------------------------------------------------------------

// One row of an operator's table: the classes the operands must pass ("is" tests) and the operation. An
// operation that answers nullptr declines (its condition on the values failed) and the next row is tried.
struct TOperandRow {
  TQuorbexObjectClass Left;
  TQuorbexObjectClass Right;
  TQBObjectPtr (*Apply)(const TQuorbexObject& L, const TQuorbexObject& R, const TQBFunction& AFcn);
};

namespace QBOperandRows {
template <class L, class R, auto F>
TQBObjectPtr ApplyTyped(const TQuorbexObject& AL, const TQuorbexObject& AR, const TQBFunction& AFcn) {
  const auto& l = static_cast<const L&>(AL);
  const auto& r = static_cast<const R&>(AR);
  if constexpr (std::is_invocable_v<decltype(F), const L&, const R&, const TQBFunction&>)
    return F(l, r, AFcn);
  else
    return F(l, r);
}
}  // namespace QBOperandRows

// The row for operands of classes L and R: F takes (const L&, const R&) or (const L&, const R&, const TQBFunction&).
template <class L, class R, auto F>
TOperandRow OperandRow() {
  return {L::StaticClass(), R::StaticClass(), &QBOperandRows::ApplyTyped<L, R, F>};
}

// The first row that takes L and R, in table order. When none does: ARefusal filled with the function's name
// and both operands' type names; the arithmetic operators keep the generic refusal, whose text names none.
TQBObjectPtr ApplyOperandRows(std::span<const TOperandRow> ARows, const TQBFunction& AFcn, const TQuorbexObject& L,
                              const TQuorbexObject& R, TMsg ARefusal = TMsg::InvalidFcnArgs);

// An operator's shortcut for its commonest operands, tried before the rows: the result, or nullptr to leave the
// operands to the rows (other classes, or values the shortcut does not take).
using TDirectOperation = TQBObjectPtr (*)(const TQuorbexObject& L, const TQuorbexObject& R);

// The shortcut where there is one and it takes the operands, else the table.
template <const auto& ARows, TDirectOperation ADirect>
TQBObjectPtr ApplyOperation(const TQBFunction& AFcn, const TQuorbexObject& L, const TQuorbexObject& R) {
  if constexpr (ADirect != nullptr)
    if (TQBObjectPtr result = ADirect(L, R)) return result;
  return ApplyOperandRows(ARows, AFcn, L, R);
}

// Exactly two operands of any class, combined by the table ARows.
template <const auto& ARows, TDirectOperation ADirect = nullptr>
class TQBBinaryOperator : public TQBSimpleFunction {
 public:
  using TQBSimpleFunction::TQBSimpleFunction;

 protected:
  bool OnlyReadsOperands() const override { return true; }
  // The operands read without copies where that is safe; other counts take the readers' errors below.
  void DoExecute() override {
    if (ChildCount() != 2) return TQBSimpleFunction::DoExecute();
    const TQuorbexObject* operands[2];
    if (!ReadOperands(operands)) return;
    CheckDeclaredArgCount(true);
    Value = ApplyOperation<ARows, ADirect>(*this, *operands[0], *operands[1]);
  }
  void SimpleFunction() override {
    TQuorbexObject *L, *R;
    ArgCursor().GetObject(L).GetObject(R).CheckNoMoreArgs();
    Value = ApplyOperation<ARows, ADirect>(*this, *L, *R);
  }
};

// Any number of operands: none gives AEmpty(); otherwise the first is taken as the running value and each
// further operand, left to right, is combined with it by the table ARows.
template <const auto& ARows, TQBObjectPtr (*AEmpty)(), TDirectOperation ADirect = nullptr>
class TQBFoldedOperator : public TQBSimpleFunction {
 public:
  using TQBSimpleFunction::TQBSimpleFunction;

 protected:
  // Operand counts read into a buffer on the stack; longer folds evaluate their operands as copies.
  static constexpr int32_t MaxReadOperands = 8;

  bool OnlyReadsOperands() const override { return true; }
  void DoExecute() override {
    const int32_t n = ChildCount();
    if (n < 2 || n > MaxReadOperands) return TQBSimpleFunction::DoExecute();
    const TQuorbexObject* operands[MaxReadOperands];
    if (!ReadOperands(operands)) return;
    CheckDeclaredArgCount(true);
    TQBObjectPtr running = ApplyOperation<ARows, ADirect>(*this, *operands[0], *operands[1]);
    for (int32_t i = 2; i < n; ++i) running = ApplyOperation<ARows, ADirect>(*this, *running, *operands[i]);
    Value = std::move(running);
  }
  void SimpleFunction() override {
    if (ChildCount() == 0) {
      Value = AEmpty();
      return;
    }
    TQBObjectPtr running;
    // Two or more: the first two read in place, as DoExecute reads them, not the first taken over (a lent
    // argument would be copied for it).
    if (ChildCount() >= 2) {
      const TArgCursor c = ArgCursor();
      running = ApplyOperation<ARows, ADirect>(*this, *c.ArgValue(0), *c.ArgValue(1));
      for (int32_t i = 2; i < ChildCount(); ++i)
        running = ApplyOperation<ARows, ADirect>(*this, *running, *c.ArgValue(i));
      Value = std::move(running);
      return;
    }
    for (TArgCursor c = ArgCursor().TakeObject(running); c.HasMoreArgs(); c = c.Skip())
      running = ApplyOperation<ARows, ADirect>(*this, *running, *c.ArgValue(c.Index));
    Value = std::move(running);
  }
};

// --- functions of one number bound to the numeric core's routines -------------------------------------------

// The numeric families with their routines bound at the node's construction: a real-valued number gives
// ARealFcn(x), a complex one AComplexFcn(z); in the domain form, a real x outside ADomain is computed as
// AComplexFcn(x + 0i).
template <TRealFunction ARealFcn, TComplexFunction AComplexFcn>
class TQBNumFunction : public TQBSimpleFunctionNum {
 public:
  using TQBSimpleFunctionNum::TQBSimpleFunctionNum;

 protected:
  void InitNode() override {
    TQBSimpleFunctionNum::InitNode();
    rfcn = ARealFcn;
    cfcn = AComplexFcn;
  }
};

template <TRealFunction ARealFcn, TComplexFunction AComplexFcn, const TSimpleDomainDescription& ADomain>
class TQBNumDomFunction : public TQBSimpleFunctionNumDom {
 public:
  using TQBSimpleFunctionNumDom::TQBSimpleFunctionNumDom;

 protected:
  void InitNode() override {
    TQBSimpleFunctionNumDom::InitNode();
    rfcn = ARealFcn;
    cfcn = AComplexFcn;
    rdom = ADomain;
  }
};

// Exactly one real (a complex number with a non-zero imaginary part is a type error); the result is the real
// ARealFcn(x).
template <TRealFunction ARealFcn>
class TQBRealFunction : public TQBSimpleFunctionReal {
 public:
  using TQBSimpleFunctionReal::TQBSimpleFunctionReal;

 protected:
  void InitNode() override {
    TQBSimpleFunctionReal::InitNode();
    rfcn = ARealFcn;
  }
};

// QB_NUM_FUNCTION(FCN_sin, RealSin, csin, FunctionAttribute(u"sin"), CategoryAttribute(fcMath, fcTrigonometry))
#define QB_NUM_FUNCTION(Cls, RealFcn, ComplexFcn, Names, Categories) \
  class Cls : public TQBNumFunction<&RealFcn, &ComplexFcn> {         \
    QB_NODE_CLASS(Cls, TQBNumFunction<&RealFcn, &ComplexFcn>)        \
  };                                                                 \
  QB_REGISTER_FUNCTION(Cls, Names, Categories)                       \
  QB_REGISTER_TYPED_ROUTINE(Cls, .RealOfReal = &RealFcn)

// QB_NUMDOM_FUNCTION(FCN_ln, RealLn, cln, Positive, FunctionAttribute(u"ln"), CategoryAttribute(fcMath))
#define QB_NUMDOM_FUNCTION(Cls, RealFcn, ComplexFcn, Domain, Names, Categories) \
  class Cls : public TQBNumDomFunction<&RealFcn, &ComplexFcn, Domain> {         \
    QB_NODE_CLASS(Cls, TQBNumDomFunction<&RealFcn, &ComplexFcn, Domain>)        \
  };                                                                            \
  QB_REGISTER_FUNCTION(Cls, Names, Categories)                                  \
  QB_REGISTER_TYPED_ROUTINE(Cls, &RealFcn, &Domain)

// QB_REAL_FUNCTION(FCN_erf, RealErf, FunctionAttribute(u"erf"), CategoryAttribute(fcMath))
#define QB_REAL_FUNCTION(Cls, RealFcn, Names, Categories) \
  class Cls : public TQBRealFunction<&RealFcn> {          \
    QB_NODE_CLASS(Cls, TQBRealFunction<&RealFcn>)         \
  };                                                      \
  QB_REGISTER_FUNCTION(Cls, Names, Categories)            \
  QB_REGISTER_TYPED_ROUTINE(Cls, .RealOfReal = &RealFcn)

