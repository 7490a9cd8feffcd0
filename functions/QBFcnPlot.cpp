// plot: the graph of an equation, the region of an inequality or between two graphs, read from the unevaluated
// relation and sampled by evaluating its subtree in place; any other argument is a list of points.
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <memory>

#include "QBAllocator.h"
#include "QBCompiledLoops.h"
#include "QBFcnFamilies.h"
#include "QBFcnMgr.h"
#include "QBFcnVisualization.h"
#include "QBValueFactories.h"
#include "XYPlot.h"

std::unique_ptr<TVisual> PointListVisual(std::vector<double> ACoords, int32_t ADim);

namespace {

enum class TRelation : uint8_t { None, Equal, Less, Greater };

// Which of the five relation operators a node is (< and ≤, > and ≥ draw alike).
TRelation RelationOf(const TQBExprNode* ANode) {
  const TTreeNodeClass c = ANode->ExprNodeClassType();
  if (c == KernelFunctionClass(u"FCN_Equals")) return TRelation::Equal;
  if (c == KernelFunctionClass(u"FCN_LessThan") || c == KernelFunctionClass(u"FCN_LessThanOrEqualTo"))
    return TRelation::Less;
  if (c == KernelFunctionClass(u"FCN_GreaterThan") || c == KernelFunctionClass(u"FCN_GreaterThanOrEqualTo"))
    return TRelation::Greater;
  return TRelation::None;
}

struct TXYRanges {
  TDataRange X, Y;
};

// Beyond this many times the span of the bulk of the values, the extremes are outliers (the samples next to a
// pole) that the view leaves out.
constexpr double OutlierSpans = 4;

// The extent the view fits over: all finite values, or, when a few of them lie far beyond the rest, the bulk
// from the 2nd to the 98th percentile, so that a curve next to a pole keeps its shape in view. The percentiles of a
// long list come from evenly spaced values of it, at most 65536.
template <class F>
TDataRange FitRange(size_t ACount, F AValueAt) {
  constexpr size_t MaxRanked = 65536;
  const size_t stride = ACount / MaxRanked + 1;
  std::vector<double> ranked;
  ranked.reserve(ACount / stride + 1);
  TDataRange r;
  bool any = false;
  for (size_t i = 0; i < ACount; ++i) {
    const double v = static_cast<double>(AValueAt(i));
    if (!std::isfinite(v)) continue;
    if (!any || v < r.Min) r.Min = v;
    if (!any || v > r.Max) r.Max = v;
    any = true;
    if (i % stride == 0) ranked.push_back(v);
  }
  const size_t cut = ranked.size() / 50;
  if (cut == 0) return r;
  std::nth_element(ranked.begin(), ranked.begin() + static_cast<ptrdiff_t>(cut), ranked.end());
  const double low = ranked[cut];
  const auto top = ranked.end() - 1 - static_cast<ptrdiff_t>(cut);
  std::nth_element(ranked.begin(), top, ranked.end());
  const double high = *top;
  if (high > low && r.Span() > OutlierSpans * (high - low)) r = {low, high};
  return r;
}

// The value range the 10 % view fit shows for the range.
TDataRange Widened(const TDataRange& R) {
  const double d = 0.1 * R.Span();
  return {R.Min - d, R.Max + d};
}

// A break between two samples of a curve: both points of it not finite.
constexpr long double Break = NAN;

}  // namespace

class FCN_Plot : public TQBFunction {
  QB_NODE_CLASS(FCN_Plot, TQBFunction)
 protected:
  void DoExecute() override {
    if (ChildCount() >= 1 && RelationOf(GetExprChild(0)) != TRelation::None) {
      PlotRelation(*GetExprChild(0));
      return;
    }
    if (!EvalChildren(0)) return;
    int32_t dim = 0;
    std::vector<double> coords = ArgCursor().GetPointCoords(dim);
    Value = HandOverVisual(GetContext(), PointListVisual(std::move(coords), dim));
  }

 private:
  long double FA = -10, FB = 10, FStep = 0;
  // The number of samples Sweep takes.
  int64_t FCount = 0;

  // The range arguments after the relation: a, b and a positive step, evaluated here.
  bool ReadRange() {
    for (int32_t i = 1; i < ChildCount(); ++i)
      if (!EvalChild(i)) return false;
    ArgCursor().Skip().GetRealOpt(FA, -10).GetRealOpt(FB, 10).GetPositiveRealOpt(FStep, 0).CheckNoMoreArgs();
    if (FStep == 0) FStep = (FB - FA) / 2000;
    CheckPlannedSamples(FA, FB, FStep);
    FCount = 0;
    Sweep([this](long double) { ++FCount; }, false);
    return true;
  }

  // Calls AAt(t) for t = a, a + step, … while t ≤ b, polling abort and pause at every sample (unless APoll is
  // false).
  template <class F>
  void Sweep(F AAt, bool APoll = true) {
    for (long double t = FA; t <= FB;) {
      if (APoll) CheckAbortOrPause();
      AAt(t);
      const long double next = t + FStep;
      // A step too small to move t (or none, for a = b) samples once.
      if (!(next > t)) break;
      t = next;
    }
  }

  // Calls AOnSample(t, real, v) for t = a, a + step, … while t ≤ b with the expression's value v at t (real false
  // where ValueAt gives none). The expression runs in its compiled form where its shape allows; the tree answers the
  // first sample and every sample the compiled form cannot (a fault, a value that is not finite), and polls abort
  // and pause at each of its samples as the compiled run does between its steps.
  template <class F>
  void SweepValues(TQBExprNode& AExpr, const TQBExprNodeList& ANodes, F AOnSample) {
    const int64_t count = FCount;
    // The samples in order, each the one before plus the step, as Sweep forms them.
    long double t = FA;
    int64_t at = 0;
    const auto sampleAt = [&](int64_t AIndex) {
      for (; at < AIndex; ++at) t += FStep;
      return t;
    };
    TCompiledLoopBody compiled(*this, AExpr, ANodes);
    compiled.KeepValues();
    for (int64_t k = 0; k < count; ++k) {
      if (k > 0) {
        int64_t step = k;
        long double done = 0;
        const bool finished = compiled.Run(
            step, count - 1,
            [&](int64_t AIndex, TLoopNumber& AValue) {
              done = sampleAt(AIndex);
              AValue.SetReal(done);
              return true;
            },
            [&](const TLoopNumber& AValue) {
              AOnSample(done, true, AValue.IsReal ? AValue.Real : static_cast<long double>(AValue.Integer));
            });
        if (finished) return;
        k = step;
      }
      CheckAbortOrPause();
      const long double tk = sampleAt(k);
      long double v = 0;
      const bool real = ValueAt(AExpr, ANodes, tk, v);
      AOnSample(tk, real, v);
    }
  }

  // A value beyond the range of the diagram's doubles overflows there: it is left out like a fault. Compared, not
  // converted, since the conversion would leave the fault pending.
  static bool Drawable(long double AValue) { return std::fabs(AValue) <= static_cast<long double>(DBL_MAX); }

  // Whether a failure's reason is a floating-point fault of the platform, which a sample next to a pole raises.
  static bool IsFloatingPointFault(const TQuorbexObject* AValue) {
    const auto* f = QBOCast<TQuorbexFailure>(AValue);
    if (!f) return false;
    const String& reason = f->FailureReason();
    return reason == EZeroDivide().Message() || reason == EInvalidOp().Message() || reason == EOverflow().Message() ||
           reason == EUnderflow().Message();
  }

  // The expression's value at the sample bound into ANodes; false when it is no real number or its evaluation
  // raised a floating-point fault. Any other failure fails the plot.
  static bool ValueAt(TQBExprNode& AExpr, const TQBExprNodeList& ANodes, long double t, long double& AValue) {
    PopulateSymbolNodes(ANodes, NewRealNumber(t));
    AExpr.Evaluate();
    const TQuorbexObject* v = AExpr.Value.get();
    if (!v || IsFloatingPointFault(v)) return false;
    RaiseIfFailure(v);
    return v->TryToQBR(AValue);
  }

  void PlotRelation(TQBExprNode& ARelation) {
    const TRelation rel = RelationOf(&ARelation);
    const int32_t operands = ARelation.ChildCount();
    if (rel == TRelation::Equal && operands != 2) Raise(TMsg::PlotSingleEquation);
    if (rel != TRelation::Equal && operands != 2 && operands != 3) Raise(TMsg::PlotOneOrTwoInequalities);
    if (operands == 3) {
      PlotBetween(ARelation, rel == TRelation::Less);
      return;
    }
    TQBExprNode* left = ARelation.GetExprChild(0);
    TQBExprNode* right = ARelation.GetExprChild(1);
    // The free variable: the other coordinate than the symbol that stands alone on one side.
    String variable;
    TQBExprNode* expr = nullptr;
    bool symbolRight = false;
    if (IsSymbolNamed(left, u"y")) variable = u"x", expr = right;
    else if (IsSymbolNamed(left, u"x")) variable = u"y", expr = right;
    else if (IsSymbolNamed(right, u"y")) variable = u"x", expr = left, symbolRight = true;
    else if (IsSymbolNamed(right, u"x")) variable = u"y", expr = left, symbolRight = true;
    else Raise(TMsg::PlotImplicitFunction);
    if (!ReadRange()) return;
    const bool alongX = variable == u"x";
    TQBExprNodeList nodes;
    FindSymbolNodes(expr, variable, nodes);
    auto ranges = std::make_shared<TXYRanges>();
    const TVisSetupProc2D fit = [ranges](TDiagramHost& AHost, TDrawable&) {
      FitViewToData(AHost, ranges->X, ranges->Y);
    };
    if (rel == TRelation::Equal) {
      // The graph is one polyline, broken where a sample is missing.
      std::vector<TQBR2> points;
      points.reserve(static_cast<size_t>(FCount));
      AdviseLargePages(points.data(), points.capacity() * sizeof(TQBR2));
      bool gap = false;
      SweepValues(*expr, nodes, [&](long double t, bool AReal, long double v) {
        if (!AReal || !Drawable(v)) {
          gap = !points.empty();
          return;
        }
        if (gap) points.emplace_back(Break, Break);
        gap = false;
        points.push_back(alongX ? TQBR2(t, v) : TQBR2(v, t));
      });
      FitAndBreakAtPoles(points, alongX, *ranges);
      auto data = CreateScatterDataR2(std::move(points));
      Value =
          HandOverVisual(GetContext(), TVisual::Create2D(TVisualKind::vkXYPlot, std::move(data), fit, JoinedCurve()));
      return;
    }
    std::vector<TSlice> slices;
    slices.reserve(static_cast<size_t>(FCount));
    SweepValues(*expr, nodes, [&](long double t, bool AReal, long double v) {
      if (AReal && Drawable(v))
        slices.push_back(TSlice::Create(static_cast<double>(t), static_cast<double>(v), static_cast<double>(v)));
    });
    const bool unboundedMin = (rel == TRelation::Less) != symbolRight;
    const bool unboundedMax = (rel == TRelation::Greater) != symbolRight;
    SendRegion(std::move(slices), alongX, unboundedMin, unboundedMax, ranges, fit);
  }

  // l ◁ y ◁ u (or l ◁ x ◁ u): the region between the two outer graphs.
  void PlotBetween(TQBExprNode& ARelation, bool AIncreasing) {
    TQBExprNode* middle = ARelation.GetExprChild(1);
    String variable;
    if (IsSymbolNamed(middle, u"y")) variable = u"x";
    else if (IsSymbolNamed(middle, u"x")) variable = u"y";
    else Raise(TMsg::PlotBetweenTwoGraphs);
    if (!ReadRange()) return;
    TQBExprNode* lower = ARelation.GetExprChild(0);
    TQBExprNode* upper = ARelation.GetExprChild(2);
    TQBExprNodeList lowerNodes, upperNodes;
    FindSymbolNodes(lower, variable, lowerNodes);
    FindSymbolNodes(upper, variable, upperNodes);
    std::vector<TSlice> slices;
    Sweep([&](long double t) {
      long double l, u;
      if (!ValueAt(*lower, lowerNodes, t, l) || !ValueAt(*upper, upperNodes, t, u) || !Drawable(l) || !Drawable(u))
        return;
      if (!AIncreasing) std::swap(l, u);
      slices.push_back(TSlice::Create(static_cast<double>(t), static_cast<double>(l), static_cast<double>(u)));
    });
    auto ranges = std::make_shared<TXYRanges>();
    SendRegion(std::move(slices), variable == u"x", false, false, ranges,
               [ranges](TDiagramHost& AHost, TDrawable&) { FitViewToData(AHost, ranges->X, ranges->Y); });
  }

  void SendRegion(std::vector<TSlice> ASlices, bool AAlongX, bool AUnboundedMin, bool AUnboundedMax,
                  const std::shared_ptr<TXYRanges>& ARanges, TVisSetupProc2D AFit) {
    TDataRange& along = AAlongX ? ARanges->X : ARanges->Y;
    TDataRange& across = AAlongX ? ARanges->Y : ARanges->X;
    auto data = CreateRegionDataR2(std::move(ASlices), AUnboundedMin, AUnboundedMax, &along, &across);
    // The bounds that are drawn, lower and upper in turn.
    const std::vector<TSlice>& slices = data->Slices;
    if (!AUnboundedMin || !AUnboundedMax) {
      const bool both = !AUnboundedMin && !AUnboundedMax;
      across = FitRange(slices.size() * (both ? 2 : 1), [&](size_t i) {
        const TSlice& slice = slices[both ? i / 2 : i];
        return (both ? i % 2 == 0 : !AUnboundedMin) ? slice.a : slice.b;
      });
    }
    data->Axis = AAlongX ? TCartesianAxis::X : TCartesianAxis::Y;
    data->UnboundedMin = AUnboundedMin;
    data->UnboundedMax = AUnboundedMax;
    Value = HandOverVisual(GetContext(), TVisual::Create2D(TVisualKind::vkRegion, std::move(data), std::move(AFit)));
  }

  // The ranges the view fits over, and a break wherever two neighbouring samples change sign with both beyond
  // that view: the jump across a pole, which no curve joins.
  static void FitAndBreakAtPoles(std::vector<TQBR2>& APoints, bool AAlongX, TXYRanges& ARanges) {
    ARanges.X = FitRange(APoints.size(), [&APoints](size_t i) { return APoints[i].X; });
    ARanges.Y = FitRange(APoints.size(), [&APoints](size_t i) { return APoints[i].Y; });
    const TDataRange view = Widened(AAlongX ? ARanges.Y : ARanges.X);
    const auto valueOf = [AAlongX](const TQBR2& P) { return AAlongX ? P.Y : P.X; };
    const auto beyond = [&view](long double v) { return v < view.Min || v > view.Max; };
    std::vector<size_t> jumps;
    for (size_t i = 1; i < APoints.size(); ++i) {
      const long double a = valueOf(APoints[i - 1]), b = valueOf(APoints[i]);
      if (((a < 0 && b > 0) || (a > 0 && b < 0)) && beyond(a) && beyond(b)) jumps.push_back(i);
    }
    if (jumps.empty()) return;
    std::vector<TQBR2> out;
    out.reserve(APoints.size() + jumps.size());
    size_t from = 0;
    for (const size_t j : jumps) {
      out.insert(out.end(), APoints.begin() + static_cast<ptrdiff_t>(from),
                 APoints.begin() + static_cast<ptrdiff_t>(j));
      out.emplace_back(Break, Break);
      from = j;
    }
    out.insert(out.end(), APoints.begin() + static_cast<ptrdiff_t>(from), APoints.end());
    APoints = std::move(out);
  }

  // The graph of a function is a joined curve, not a row of dots.
  static TVisSetupProc2D JoinedCurve() {
    return [](TDiagramHost&, TDrawable& ADrawable) {
      if (auto* plot = dynamic_cast<TXYPlot*>(&ADrawable)) {
        plot->SetPoints(false);
        plot->SetLines(true);
      }
    };
  }
};
QB_REGISTER_FUNCTION(FCN_Plot, FunctionAttribute(u"plot"), CategoryAttribute(fcVisualization))
