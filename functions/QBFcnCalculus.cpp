// Numeric integration and differentiation of an expression in one variable: the expression is evaluated again
// and again with the variable's symbol nodes preloaded, so the session's variable of that name is never touched.
#include <cmath>

#include "QBArgCursor.h"
#include "QBFcnMgr.h"
#include "QBIntegration.h"
#include "QBMessages.h"
#include "QBValueFactories.h"

namespace {

// The expression's value with every node of the variable loaded with x; a failure it yields is raised.
TQuorbexObject& Sample(TQBExprNode& AExpression, const TQBExprNodeList& ANodes, TQBR x) {
  PopulateSymbolNodes(ANodes, NewRealNumber(x));
  AExpression.Evaluate();
  RaiseIfFailure(AExpression.Value.get());
  return *AExpression.Value;
}

TQBExprNodeList VariableNodes(const TQBFunction& AFcn) {
  TQBExprNodeList nodes;
  FindSymbolNodes(AFcn.GetExprChild(0), static_cast<const TQBSymbolExprNode*>(AFcn.GetExprChild(1))->Symbol, nodes);
  return nodes;
}

}  // namespace

// ∫(f, x, a, b [, h]): the composite trapezoidal rule, 100000 sub-steps or sub-steps of width h.
class FCN_Integrate : public TQBFunction {
  QB_NODE_CLASS(FCN_Integrate, TQBFunction)
 protected:
  void DoExecute() override {
    CheckSymbol(1);
    if (!EvalChildren(2)) return;
    TQBR a = 0, b = 0, h = 0;
    ArgCursor(2).GetReal(a).GetReal(b).GetPositiveRealOpt(h, 0).CheckNoMoreArgs();
    const TQBExprNodeList nodes = VariableNodes(*this);
    TIntegrationParams params;
    if (h > 0)
      IntegrationParamsByStep(params, h);
    else
      IntegrationParamsByCount(params, 100000);
    TQBExprNode& expression = *GetExprChild(0);
    const TQBR result = Integrate(
        [&](TQBR x) {
          TQBR y = 0;
          if (!Sample(expression, nodes, x).TryToQBR(y)) Raise(TMsg::IntegrandMustBeReal);
          return y;
        },
        params, a, b);
    Value = NewRealNumber(result);
  }
};
QB_REGISTER_FUNCTION(FCN_Integrate, FunctionAttribute(u"integrate", u"∫"), CategoryAttribute(fcMath),
                     ArgCountAttribute({4, 5}))

// diff(f, x, x₀ [, h]): the central difference (f(x₀ + h) − f(x₀ − h)) / (2h), computed by the operator
// nodes themselves, so vector and complex values and the division error come out as the operators give them.
// The default step is 10^−6 relative to |x₀| beyond 1 (a fixed one would fall below the spacing of large x₀),
// and the divisor is the distance of the two points as they are represented.
class FCN_Differentiate : public TQBFunction {
  QB_NODE_CLASS(FCN_Differentiate, TQBFunction)
 protected:
  void DoExecute() override {
    CheckSymbol(1);
    if (!EvalChildren(2)) return;
    TQBR x0 = 0, h = 0;
    ArgCursor(2).GetReal(x0).GetNonNegativeRealOpt(h, -1).CheckNoMoreArgs();
    if (h < 0) h = 0.000001L * std::fmax(1, std::fabs(x0));
    const TQBExprNodeList nodes = VariableNodes(*this);
    TQBExprNode& expression = *GetExprChild(0);
    const TQBR xUpper = x0 + h, xLower = x0 - h;
    TQBObjectPtr upper = Sample(expression, nodes, xUpper).Clone();
    TQBObjectPtr lower = Sample(expression, nodes, xLower).Clone();

    TQBExpression quotient(KernelFunctionClass(u"FCN_Divide"));
    quotient.Context = &GetContext();
    TQBExprNode* difference = quotient.GetRoot()->AddChild(KernelFunctionClass(u"FCN_Subtract"));
    difference->AddChild(std::move(upper));
    difference->AddChild(std::move(lower));
    quotient.GetRoot()->AddChild(NewRealNumber(xUpper - xLower));
    quotient.Evaluate();
    RaiseIfFailure(quotient.GetRoot()->Value.get());
    Value = std::move(quotient.GetRoot()->Value);
  }
};
QB_REGISTER_FUNCTION(FCN_Differentiate, FunctionAttribute(u"differentiate", u"diff"), CategoryAttribute(fcMath),
                     ArgCountAttribute({3, 4}))
