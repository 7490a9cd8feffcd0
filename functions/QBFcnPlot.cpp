// plot: the graph of an equation, the region of an inequality or between two graphs, read from the unevaluated
// relation and sampled by evaluating its subtree in place; any other argument is a list of points.
#include <memory>

#include "QBFcnFamilies.h"
#include "QBFcnMgr.h"
#include "QBFcnVisualization.h"
#include "QBValueFactories.h"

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

  // The range arguments after the relation: a, b and a positive step, evaluated here.
  bool ReadRange() {
    for (int32_t i = 1; i < ChildCount(); ++i)
      if (!EvalChild(i)) return false;
    ArgCursor().Skip().GetRealOpt(FA, -10).GetRealOpt(FB, 10).GetPositiveRealOpt(FStep, 0).CheckNoMoreArgs();
    if (FStep == 0) FStep = (FB - FA) / 2000;
    CheckPlannedSamples(FA, FB, FStep);
    return true;
  }

  // Calls AAt(t) for t = a, a + step, … while t ≤ b, polling abort and pause at every sample.
  template <class F>
  void Sweep(F AAt) {
    for (long double t = FA; t <= FB;) {
      CheckAbortOrPause();
      AAt(t);
      const long double next = t + FStep;
      // A step too small to move t (or none, for a = b) samples once.
      if (!(next > t)) break;
      t = next;
    }
  }

  // The expression's value at the sample bound into ANodes; false when it is no real number.
  static bool ValueAt(TQBExprNode& AExpr, const TQBExprNodeList& ANodes, long double t, long double& AValue) {
    PopulateSymbolNodes(ANodes, NewRealNumber(t));
    AExpr.Evaluate();
    RaiseIfFailure(AExpr.Value.get());
    if (!AExpr.Value) return false;
    try {
      AValue = AExpr.Value->ToRealNumber();
    } catch (const Exception&) {
      return false;
    }
    return true;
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
      std::vector<TQBR2> points;
      Sweep([&](long double t) {
        long double v;
        if (ValueAt(*expr, nodes, t, v)) points.push_back(alongX ? TQBR2(t, v) : TQBR2(v, t));
      });
      auto data = CreateScatterDataR2(std::move(points), &ranges->X, &ranges->Y);
      Value = HandOverVisual(GetContext(), TVisual::Create2D(TVisualKind::vkXYPlot, std::move(data), fit));
      return;
    }
    std::vector<TSlice> slices;
    Sweep([&](long double t) {
      long double v;
      if (ValueAt(*expr, nodes, t, v))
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
      if (!ValueAt(*lower, lowerNodes, t, l) || !ValueAt(*upper, upperNodes, t, u)) return;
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
    data->Axis = AAlongX ? TCartesianAxis::X : TCartesianAxis::Y;
    data->UnboundedMin = AUnboundedMin;
    data->UnboundedMax = AUnboundedMax;
    Value = HandOverVisual(GetContext(), TVisual::Create2D(TVisualKind::vkRegion, std::move(data), std::move(AFit)));
  }
};
QB_REGISTER_FUNCTION(FCN_Plot, FunctionAttribute(u"plot"), CategoryAttribute(fcVisualization))
