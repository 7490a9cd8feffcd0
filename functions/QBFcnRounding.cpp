// Rounding to integers: floor ⌊x⌋ and ceiling ⌈x⌉ of a real, as 64-bit integers.
#include <cmath>

#include "QBFcnFamilies.h"
#include "QBRealVector.h"

namespace {

// One real x; the result is the integer ARound(x), a value beyond 64 bits being an invalid operation.
template <long double (*ARound)(long double)>
class TQBRoundingFunction : public TQBSimpleFunction {
 public:
  using TQBSimpleFunction::TQBSimpleFunction;

 protected:
  void SimpleFunction() override {
    long double x;
    ArgCursor().GetReal(x).CheckNoMoreArgs();
    Value = NewInteger(static_cast<int64_t>(TruncThrough64(ARound(x))));
  }
};

long double Floor(long double x) { return std::floor(x); }
long double Ceil(long double x) { return std::ceil(x); }

}  // namespace

class FCN_Floor : public TQBRoundingFunction<&Floor> {
  QB_NODE_CLASS(FCN_Floor, TQBRoundingFunction<&Floor>)
};
QB_REGISTER_FUNCTION(FCN_Floor, FunctionAttribute(u"floor"), CategoryAttribute(fcMath))

class FCN_Ceil : public TQBRoundingFunction<&Ceil> {
  QB_NODE_CLASS(FCN_Ceil, TQBRoundingFunction<&Ceil>)
};
QB_REGISTER_FUNCTION(FCN_Ceil, FunctionAttribute(u"ceil"), CategoryAttribute(fcMath))
