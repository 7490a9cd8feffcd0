// Operators and companions on numeric entities: vector products and angles, absolute value, conjugates and
// transposes, argument, real and imaginary parts, square roots and squares; the Cartesian products of cross.
#include <cmath>

#include "QBComplexMatrix.h"
#include "QBFcnFamilies.h"
#include "QBMatrixValues.h"
#include "QBRealMatrixDecomp.h"
#include "QBSetValues.h"
#include "QBValueFactories.h"
#include "QBVectorValues.h"

// Each function here reads its arguments through a chain of ArgCursor calls that ends with
// CheckNoMoreArgs or a HasMoreArgs loop, and leaves its result in Value. Operations that are a
// single method of the operand come from QB_METHOD_FUNCTION, while transpose and sqrt test the
// operand's type and raise an error for types they do not handle. Absolute value and square root
// also register plain machine-number routines, which compiled bodies use beside the general
// evaluation over objects.
class FCN_InnerProduct : public TQBSimpleFunction {
  QB_NODE_CLASS(FCN_InnerProduct, TQBSimpleFunction)
 protected:
  void SimpleFunction() override {
    TQuorbexVector *u, *v;
    ArgCursor().GetVector(u).GetVector(v).CheckNoMoreArgs();
    Value = TQuorbexVector::InnerProduct(*u, *v);
  }
};
QB_REGISTER_FUNCTION(FCN_InnerProduct, FunctionAttribute(u"InnerProduct"), CategoryAttribute(fcMath))

// Vectors: the running cross product; lists and sets: their Cartesian product.
class FCN_Cross : public TQBSimpleFunction {
  QB_NODE_CLASS(FCN_Cross, TQBSimpleFunction)
 protected:
  void SimpleFunction() override {
    // The first argument's type alone picks the branch, so it is looked at before any cursor call
    // demands a type. Without arguments the pointer is null and control falls to the last branch
    // with an empty list of sets.
    const TQuorbexObject* first = ChildCount() > 0 ? GetExprChild(0)->Value.get() : nullptr;
    if (first && first->Is<TQuorbexVector>()) {
      std::unique_ptr<TQuorbexVector> r;
      TArgCursor c = ArgCursor().Take(r);
      while (c.HasMoreArgs()) {
        TQuorbexVector* v;
        c = c.GetVector(v);
        // Folds from the left, so cross(a, b, c) is (a × b) × c; the product is not associative,
        // and another grouping would change the result. A single vector comes back as it is.
        r = TQuorbexVector::CrossProduct(*r, *v);
      }
      Value = std::move(r);
    } else if (first && first->Is<TQuorbexArray>()) {
      // These pointers are borrowed: the argument nodes keep the arrays, which must stay in place
      // until the product is built.
      std::vector<const TQuorbexArray*> lists;
      for (TArgCursor c = ArgCursor(); c.HasMoreArgs();) {
        TQuorbexArray* a;
        c = c.GetArray(a);
        lists.push_back(a);
      }
      Value = TQuorbexArray::CartesianProduct(lists);
    } else if (ChildCount() == 2) {
      // Exactly two sets use the two-operand product; other counts, such as one or three, go
      // through the list overload below.
      TQuorbexSet *a, *b;
      ArgCursor().GetSet(a).GetSet(b).CheckNoMoreArgs();
      Value = a->CartesianProduct(*b);
    } else {
      std::vector<const TQuorbexSet*> sets;
      for (TArgCursor c = ArgCursor(); c.HasMoreArgs();) {
        TQuorbexSet* s;
        c = c.GetSet(s);
        sets.push_back(s);
      }
      Value = TQuorbexSet::CartesianProduct(sets);
    }
  }
};
QB_REGISTER_FUNCTION(FCN_Cross, FunctionAttribute(u"cross"), CategoryAttribute(fcMath))

class FCN_CrossProduct : public TQBSimpleFunction {
  // The vector branch of cross under its own name, with the same left fold but no choice by the
  // first argument's type.
  QB_NODE_CLASS(FCN_CrossProduct, TQBSimpleFunction)
 protected:
  void SimpleFunction() override {
    std::unique_ptr<TQuorbexVector> r;
    TArgCursor c = ArgCursor().Take(r);
    while (c.HasMoreArgs()) {
      TQuorbexVector* v;
      c = c.GetVector(v);
      r = TQuorbexVector::CrossProduct(*r, *v);
    }
    Value = std::move(r);
  }
};
QB_REGISTER_FUNCTION(FCN_CrossProduct, FunctionAttribute(u"CrossProduct"), CategoryAttribute(fcMath))

class FCN_Angle : public TQBSimpleFunction {
  QB_NODE_CLASS(FCN_Angle, TQBSimpleFunction)
 protected:
  void SimpleFunction() override {
    TQuorbexVector *u, *v;
    ArgCursor().GetVector(u).GetVector(v).CheckNoMoreArgs();
    Value = TQuorbexVector::Angle(*u, *v);
  }
};
QB_REGISTER_FUNCTION(FCN_Angle, FunctionAttribute(u"angle", u"∠"), CategoryAttribute(fcMath))

QB_METHOD_FUNCTION(FCN_Absolute, TQuorbexNumericEntity, Abs, FunctionAttribute(u"abs"), CategoryAttribute(fcMath))

namespace {

// The integers' and the reals' Abs on machine numbers: the most negative integer's absolute value is a real.
bool IntegerAbs(int64_t n, int64_t& r) {
  // The negation of −2^63 does not fit, as the largest int64_t is 2^63 − 1; false reports that
  // there is no integer result and leaves r unset. For −5 the routine sets r to 5.
  if (n == INT64_MIN) return false;
  r = n < 0 ? -n : n;
  return true;
}
long double RealAbs(long double x) { return std::fabs(x); }

}  // namespace

// A compiled body takes a real's absolute value in place: nothing to call, nothing to test after it.
QB_REGISTER_TYPED_ROUTINE(FCN_Absolute, .RealOfReal = &RealAbs, .IntegerOfInteger = &IntegerAbs, .Faultless = true,
                          .Absolute = true)

class FCN_ConjugateTranspose : public TQBSimpleFunction {
  QB_NODE_CLASS(FCN_ConjugateTranspose, TQBSimpleFunction)
 protected:
  void SimpleFunction() override {
    TQuorbexNumericEntity* x;
    ArgCursor().GetNumericEntity(x).CheckNoMoreArgs();
    // A number is its own transpose, so conjugation is enough: 2 + 3i gives 2 − 3i.
    if (const auto* n = QBOCast<TQuorbexNumber>(x))
      Value = n->Conjugate();
    else
      Value = x->ConjugateTranspose();
  }
};
QB_REGISTER_FUNCTION(FCN_ConjugateTranspose, FunctionAttribute(u"ConjugateTranspose"), CategoryAttribute(fcMath))

class FCN_Transpose : public TQBSimpleFunction {
  QB_NODE_CLASS(FCN_Transpose, TQBSimpleFunction)
 protected:
  void SimpleFunction() override {
    TQuorbexObject* x;
    ArgCursor().GetObject(x).CheckNoMoreArgs();
    // The argument is read as a plain object because two kinds are accepted, numeric entities and
    // lists, each with its own Transpose.
    if (const auto* e = QBOCast<TQuorbexNumericEntity>(x))
      Value = e->Transpose();
    else if (const auto* a = QBOCast<TQuorbexArray>(x))
      Value = a->Transpose();
    else
      RaiseInvalidFcnArgs();
  }
};
QB_REGISTER_FUNCTION(FCN_Transpose, FunctionAttribute(u"transpose"), CategoryAttribute(fcMath))

QB_METHOD_FUNCTION(FCN_Argument, TQuorbexNumber, Argument, FunctionAttribute(u"arg"), CategoryAttribute(fcMath))

QB_METHOD_FUNCTION(FCN_RealPart, TQuorbexNumericEntity, RealPart, FunctionAttribute(u"Re"), CategoryAttribute(fcMath))

QB_METHOD_FUNCTION(FCN_ImaginaryPart, TQuorbexNumericEntity, ImaginaryPart, FunctionAttribute(u"Im"),
                   CategoryAttribute(fcMath))

// Real root on x ≥ 0, principal complex root elsewhere; matrices: the positive semidefinite root.
namespace {

// The square root of a number is real from 0 on.
long double RealSqrt(long double v) { return std::sqrt(v); }
// FCN_Sqrt's evaluation and its typed routine both refer to this domain, so a change here moves
// the limit of the real root for both.
const TSimpleDomainDescription NonNegative{0, 0, sddGeq};

}  // namespace

class FCN_Sqrt : public TQBSimpleFunction {
  QB_NODE_CLASS(FCN_Sqrt, TQBSimpleFunction)
 protected:
  void SimpleFunction() override {
    TQuorbexObject* x;
    ArgCursor().GetObject(x).CheckNoMoreArgs();
    if (const auto* n = QBOCast<TQuorbexNumber>(x)) {
      // The domain decides between the two routines: 9 gives 3 through RealSqrt, while −4 lies
      // outside and gives 2i through csqrt.
      Value = n->ComputeFunction(NonNegative, &RealSqrt, &csqrt);
    } else if (const auto* rm = QBOCast<TQuorbexRealMatrix>(x)) {
      // This is the root of the matrix as a whole, whose product with itself gives the matrix
      // back, not the root of each entry.
      Value = NewRealMatrix(msqrt(rm->Value()));
    } else if (const auto* cm = QBOCast<TQuorbexComplexMatrix>(x)) {
      Value = NewComplexMatrix(msqrt(cm->Value()));
    } else {
      RaiseInvalidFcnArgs();
    }
  }
};
QB_REGISTER_FUNCTION(FCN_Sqrt, FunctionAttribute(u"sqrt"), CategoryAttribute(fcMath))
QB_REGISTER_TYPED_ROUTINE(FCN_Sqrt, .RealOfReal = &RealSqrt, .Domain = &NonNegative)
// The square root of a finite x ≥ 0 is finite and raises no fault.
QB_FAULTLESS_TYPED_ROUTINE(FCN_Sqrt)

QB_METHOD_FUNCTION(FCN_Square, TQuorbexNumericEntity, Square, FunctionAttribute(u"square", u"sqr"),
                   CategoryAttribute(fcMath))
