// Sampled intervals: the closed interval [a, b, h] and the open one, as lists of reals.
#include <cmath>
#include <limits>

#include "QBFcnFamilies.h"

// (a, b, h = 0): the values a, a + h, … up to b (h = 0 chooses (b − a)/1000); the open interval leaves out
// the ends by moving each one step inwards.
class TIntervalFunction : public TQBSimpleFunction {
 public:
  using TQBSimpleFunction::TQBSimpleFunction;
  bool OpenInterval = false;

 protected:
  void SimpleFunction() override {
    long double a, b, h;
    ArgCursor().GetReal(a).GetReal(b).GetPositiveRealOpt(h, 0).CheckNoMoreArgs();
    auto list = std::make_unique<TQuorbexArray>();
    if (a == b && !OpenInterval) list->Add(NewRealNumber(a));
    if (a < b) {
      if (h == 0) h = (b - a) / 1000;
      if (OpenInterval) {
        a += h;
        b -= h;
      }
      // The values are counted first and each computed from a, so a step below the spacing of the reals
      // near a still ends: every k with a + k·h ≤ b + h/1000.
      const long double count = std::floor((b - a) / h + 0.001L) + 1;
      if (!(count <= std::numeric_limits<int32_t>::max())) Raise(TMsg::IntervalTooLong);
      const auto n = static_cast<int32_t>(std::fmax(count, 0));
      list->SetCapacity(n);
      for (int32_t k = 0; k < n; ++k) {
        if (k % 4096 == 4095) CheckAbortOrPause();
        long double x = a + k * h;
        // The last value ends the interval at b itself when it passes b or misses it by rounding alone.
        if (k == n - 1 && (x > b || b - x <= h / 1000)) x = b;
        list->Add(NewRealNumber(x));
      }
    }
    Value = std::move(list);
  }
};
class FCN_ClosedInterval : public TIntervalFunction {
  QB_NODE_CLASS(FCN_ClosedInterval, TIntervalFunction)
};
QB_REGISTER_FUNCTION(FCN_ClosedInterval, FunctionAttribute(u"ClosedInterval", u"interval"), CategoryAttribute(fcMath))

class FCN_OpenInterval : public TIntervalFunction {
  QB_NODE_CLASS(FCN_OpenInterval, TIntervalFunction)
 protected:
  void InitNode() override { OpenInterval = true; }
};
QB_REGISTER_FUNCTION(FCN_OpenInterval, FunctionAttribute(u"OpenInterval"), CategoryAttribute(fcMath))
