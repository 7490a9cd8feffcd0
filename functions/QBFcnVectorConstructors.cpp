// Constructors of special vectors: zero, random, basis and sequence vectors, and integer sequences as lists.
#include "QBFcnFamilies.h"
#include "QBNumUtils.h"
#include "QBVectorValues.h"

namespace {

// Exactly one positive dimension n; the result is the vector AMake(n).
template <auto AMake>
class TQBDimensionFunction : public TQBSimpleFunction {
 public:
  using TQBSimpleFunction::TQBSimpleFunction;

 protected:
  void SimpleFunction() override {
    int32_t n;
    // The argument checks come before AMake, so a surplus argument fails the call before a vector
    // is built or random numbers are drawn.
    ArgCursor().GetPositiveInt32(n).CheckNoMoreArgs();
    Value = AMake(n);
  }
};

TQBObjectPtr RealVectorValue(const TRealVector& AVector) { return TQuorbexRealVector::CreateWithValue(AVector); }
TQBObjectPtr ZeroVector(int32_t n) { return RealVectorValue(TRealVector(n, 0)); }
TQBObjectPtr ComplexZeroVector(int32_t n) { return TQuorbexComplexVector::CreateWithValue(TComplexVector(n, TQBC{0, 0})); }
TQBObjectPtr UniformVector(int32_t n) { return RealVectorValue(RandomVector(n)); }
TQBObjectPtr SignedVector(int32_t n) { return RealVectorValue(RandomSignedVector(n)); }

// (n): 1, 2, … n; otherwise (a, b, step = 1): from a towards b by step, never passing b.
std::vector<int64_t> ReadSequence(TQBFunction& AFcn) {
  int32_t a, b, step;
  // The count decides the form first, because a lone argument is the upper bound and not the
  // start: (4) gives 1, 2, 3, 4, whereas (4, 6) starts at 4 and gives 4, 5, 6.
  if (AFcn.ChildCount() == 1) {
    AFcn.ArgCursor().GetPositiveInt32(b).CheckNoMoreArgs();
    return IntSequence(int64_t{1}, int64_t{b});
  }
  // The step is read as a positive number in both directions; only the order of a and b can make
  // the sequence fall, as in (10, 1, 4).
  AFcn.ArgCursor().GetInt32(a).GetInt32(b).GetPositiveInt32Opt(step, 1).CheckNoMoreArgs();
  // In 64 bits the term after a bound of 2147483647 can still be computed without overflow.
  return IntSequence(int64_t{a}, int64_t{b}, int64_t{step});
}

}  // namespace

// Make becomes a template argument, so it has to be a function from the int32_t dimension to a
// TQBObjectPtr.
#define QB_DIMENSION_FUNCTION(Cls, Make, Name)                    \
  class Cls : public TQBDimensionFunction<&Make> {                \
    QB_NODE_CLASS(Cls, TQBDimensionFunction<&Make>)               \
  };                                                              \
  QB_REGISTER_FUNCTION(Cls, FunctionAttribute(Name), CategoryAttribute(fcMath))

QB_DIMENSION_FUNCTION(FCN_ZeroVector, ZeroVector, u"ZeroVector")
QB_DIMENSION_FUNCTION(FCN_ComplexZeroVector, ComplexZeroVector, u"ComplexZeroVector")
QB_DIMENSION_FUNCTION(FCN_RandomVector, UniformVector, u"RandomVector")
QB_DIMENSION_FUNCTION(FCN_RandomSignedVector, SignedVector, u"RandomSignedVector")

// RandomIntVector(n, a, b): n random integers k with a ≤ k < b.
class FCN_RandomIntVector : public TQBSimpleFunction {
  QB_NODE_CLASS(FCN_RandomIntVector, TQBSimpleFunction)
 protected:
  void SimpleFunction() override {
    int32_t n, a, b;
    ArgCursor().GetPositiveInt32(n).GetInt32(a).GetInt32(b).CheckNoMoreArgs();
    // b is excluded, so equal bounds leave nothing to draw: (5, 3, 3) raises, whereas (5, 3, 4)
    // can give only threes.
    if (a >= b) Raise(TMsg::EmptyRandomRange);
    Value = RealVectorValue(RandomIntVector(n, a, b));
  }
};
QB_REGISTER_FUNCTION(FCN_RandomIntVector, FunctionAttribute(u"RandomIntVector"), CategoryAttribute(fcMath))

// BasisVector(n, i): the standard basis vector e_i of dimension n, i counted from 1.
class FCN_BasisVector : public TQBSimpleFunction {
  QB_NODE_CLASS(FCN_BasisVector, TQBSimpleFunction)
 protected:
  void SimpleFunction() override {
    int32_t n, i;
    ArgCursor().GetPositiveInt32(n).GetPositiveInt32(i).CheckNoMoreArgs();
    // UnitVector takes the index from 0, so BasisVector(3, 1) passes 0; as i is positive, the
    // index is never negative.
    Value = RealVectorValue(UnitVector(n, i - 1));
  }
};
QB_REGISTER_FUNCTION(FCN_BasisVector, FunctionAttribute(u"BasisVector"), CategoryAttribute(fcMath))

class FCN_SequenceVector : public TQBSimpleFunction {
  QB_NODE_CLASS(FCN_SequenceVector, TQBSimpleFunction)
 protected:
  void SimpleFunction() override {
    // The whole sequence is read first because its length fixes the dimension, and the lambda
    // below refers to it for each element.
    const std::vector<int64_t> sequence = ReadSequence(*this);
    Value = RealVectorValue(
        PolledRealVector(sequence.size(), [&](size_t i) { return static_cast<TQBR>(sequence[i]); }));
  }
};
QB_REGISTER_FUNCTION(FCN_SequenceVector, FunctionAttribute(u"SequenceVector"), CategoryAttribute(fcMath))

class FCN_SequenceList : public TQBSimpleFunction {
  QB_NODE_CLASS(FCN_SequenceList, TQBSimpleFunction)
 protected:
  // The elements stay int64_t here, without the conversion to TQBR that the vector form makes.
  void SimpleFunction() override { Value = QBFamilyResults::AsValue(ReadSequence(*this)); }
};
QB_REGISTER_FUNCTION(FCN_SequenceList, FunctionAttribute(u"SequenceList"), CategoryAttribute(fcMath))
