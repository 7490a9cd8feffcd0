// Calling function values: temporary expressions for built-in classes, preloaded parameters for user functions.
#include "QBFunctionValues.h"
#include "QBMessages.h"

#include "QBFailures.h"
#include "QBFormat.h"
#include "QBVectorValues.h"

QBO_REGISTER(TKernelFunctionObj, u"kernel function", 0, u"")
QBO_REGISTER(TCustomFunctionObj, u"custom function", 0, u"")

namespace {

TTreeNodeClass FunctionNodeClass(TQBFunctionClass AClass) {
  TTreeNodeClass n = AsNodeClass(AClass);
  if (!n || !n->InheritsFrom(TQBFunction::StaticClass()))
    Raise(TMsg::FunctionValueNeedsFunctionClass);
  return n;
}

// Moves the root's value out after raising a failure again.
TQBObjectPtr TakeResult(TQBExpression& AExpression) {
  TQBExprNode* root = AExpression.GetRoot();
  RaiseIfFailure(root->Value.get());
  return std::move(root->Value);
}

}  // namespace

// --- TKernelFunctionObj ---

TKernelFunctionObj::TKernelFunctionObj(TQBFunctionClass AFuncClass) : FFuncClass(AFuncClass) {}

TKernelFunctionObj::TKernelFunctionObj(const TQuorbexObject& AObject) {
  const auto* src = QBOCast<TKernelFunctionObj>(&AObject);
  if (!src) RaiseNoCopyConstructor(AObject);
  FFuncClass = src->FFuncClass;
}

TQBObjectPtr TKernelFunctionObj::Run(TExecutionContextRef* AContext, std::vector<TQBObjectPtr> AValues,
                                     bool AAsLiterals) {
  TQBExpression e(FunctionNodeClass(FFuncClass));
  e.Context = AContext;
  TQBExprNode* root = e.GetRoot();
  for (TQBObjectPtr& v : AValues) {
    if (AAsLiterals)
      root->AddChild(std::move(v));
    else
      root->AddChild(TQBArgExprNode::StaticClass())->Value = std::move(v);
  }
  root->Evaluate();
  return TakeResult(e);
}

TQBObjectPtr TKernelFunctionObj::Execute(TExecutionContextRef* AContext, TQBExprNode* AArgNode) {
  std::vector<TQBObjectPtr> values;
  if (AArgNode)
    for (int32_t i = 0; i < AArgNode->ChildCount(); ++i) values.push_back(std::move(AArgNode->GetExprChild(i)->Value));
  return Run(AContext, std::move(values), true);
}

TQBObjectPtr TKernelFunctionObj::Execute(TExecutionContextRef* AContext, std::vector<TQBObjectPtr> AValues) {
  return Run(AContext, std::move(AValues), false);
}

TQBObjectPtr TKernelFunctionObj::Execute(TExecutionContextRef* AContext,
                                         const std::vector<const TQuorbexObject*>& AValues) {
  std::vector<TQBObjectPtr> values;
  for (const TQuorbexObject* v : AValues) values.push_back(v ? v->Clone() : nullptr);
  return Run(AContext, std::move(values), false);
}

bool TKernelFunctionObj::Equals(const TQuorbexObject* Obj) const {
  const auto* k = QBOCast<TKernelFunctionObj>(Obj);
  return k && k->FFuncClass == FFuncClass;
}

String TKernelFunctionObj::ToString() const { return NodeClassName(FFuncClass); }

// --- TCustomFunctionObj ---

TCustomFunctionObj::TCustomFunctionObj(std::unique_ptr<TQBExpression> AExpression, TParameterTable AArguments)
    : FExpression(std::move(AExpression)), FArguments(std::move(AArguments)) {}

std::unique_ptr<TCustomFunctionObj> TCustomFunctionObj::FromBody(const TQBExprNode& ABody,
                                                                 const std::vector<String>& AParams) {
  std::unique_ptr<TQBExpression> e = ABody.ExpressionRootedHere();
  TParameterTable rows(AParams.size());
  for (size_t i = 0; i < AParams.size(); ++i) FindSymbolNodes(e->GetRoot(), AParams[i], rows[i]);
  return std::make_unique<TCustomFunctionObj>(std::move(e), std::move(rows));
}

TCustomFunctionObj::TCustomFunctionObj(const TQuorbexObject& AObject) {
  const auto* src = QBOCast<TCustomFunctionObj>(&AObject);
  if (!src) RaiseNoCopyConstructor(AObject);
  TNodeMapping mapping;
  FExpression = src->FExpression->Clone(&mapping);
  FArguments.resize(src->FArguments.size());
  for (size_t i = 0; i < src->FArguments.size(); ++i)
    for (const TQBExprNode* n : src->FArguments[i]) FArguments[i].push_back(mapping.at(n));
}

TQBObjectPtr TCustomFunctionObj::Execute(TExecutionContextRef* AContext, TQBExprNode* AArgNode) {
  const int32_t given = AArgNode ? AArgNode->ChildCount() : 0;
  const int32_t expected = static_cast<int32_t>(FArguments.size());
  if (given != expected) Raise(TMsg::ArgCountExpected, expected, given);
  for (int32_t p = 0; p < expected; ++p) {
    const TQBExprNodeList& row = FArguments[p];
    TQBObjectPtr& arg = AArgNode->GetExprChild(p)->Value;
    for (size_t k = 0; k < row.size(); ++k) {
      auto* s = NodeCast<TQBSymbolExprNode>(row[k]);
      if (!s) Raise(TMsg::CustomFunctionObjectSArgument);
      s->Preloaded.reset();
      if (k + 1 == row.size())
        s->Preloaded = std::move(arg);
      else if (arg)
        s->Preloaded = arg->Clone();
    }
  }
  FExpression->Context = AContext;
  FExpression->Evaluate();
  return TakeResult(*FExpression);
}

TQBObjectPtr TCustomFunctionObj::Execute(TExecutionContextRef* AContext, std::vector<TQBObjectPtr> AValues) {
  // One vector or list for several parameters is spread over them.
  if (AValues.size() == 1 && FArguments.size() >= 2 && AValues[0]) {
    std::vector<TQBObjectPtr> items;
    const TQuorbexObject* v = AValues[0].get();
    if (const auto* rv = QBOCast<TQuorbexRealVector>(v)) {
      for (int32_t i = 0; i < rv->Value().Dimension(); ++i)
        items.push_back(std::make_unique<TQuorbexRealNumber>(rv->Value()[i]));
    } else if (const auto* cv = QBOCast<TQuorbexComplexVector>(v)) {
      for (int32_t i = 0; i < cv->Value().Dimension(); ++i)
        items.push_back(std::make_unique<TQuorbexComplexNumber>(cv->Value()[i]));
    } else if (const auto* list = QBOCast<TQuorbexArray>(v)) {
      for (int32_t i = 1; i <= list->GetElementCount(); ++i) items.push_back(list->GetElement(i)->Clone());
    } else {
      items.push_back(std::move(AValues[0]));
    }
    AValues = std::move(items);
  }
  TQBExpression args(TQBListExprNode::StaticClass());
  args.Context = AContext;
  for (TQBObjectPtr& v : AValues) args.GetRoot()->AddChild(TQBArgExprNode::StaticClass())->Value = std::move(v);
  return Execute(AContext, args.GetRoot());
}

TQBObjectPtr TCustomFunctionObj::Execute(TExecutionContextRef* AContext,
                                         const std::vector<const TQuorbexObject*>& AValues) {
  std::vector<TQBObjectPtr> values;
  for (const TQuorbexObject* v : AValues) values.push_back(v ? v->Clone() : nullptr);
  return Execute(AContext, std::move(values));
}

bool TCustomFunctionObj::Equals(const TQuorbexObject* Obj) const {
  const auto* c = QBOCast<TCustomFunctionObj>(Obj);
  return c && c->ExprAsStr(true) == ExprAsStr(true);
}

String TCustomFunctionObj::ExprAsStr(bool AStrict) const {
  const String body = FExpression->GetRoot()->SubtreeAsString(FArguments, 0);
  if (AStrict) return body;
  String s = u"Arguments: ";
  for (size_t i = 0; i < FArguments.size(); ++i) {
    if (i > 0) s += u", ";
    const auto* first = FArguments[i].empty() ? nullptr : NodeCast<TQBSymbolExprNode>(FArguments[i].front());
    s += first ? first->Symbol : String(u"(dummy)");
  }
  return s + u"\r\n" + FExpression->GetRoot()->SubtreeAsString(0);
}
