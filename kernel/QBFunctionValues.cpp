// Calling function values: temporary expressions for built-in classes, preloaded parameters for user functions.
#include "QBFunctionValues.h"

#include <optional>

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

namespace {

// The nodes a call binds: every parameter's, and the symbol nodes without a binding of their own.
void CollectBindable(TCustomFunctionObj::TBody& ABody) {
  ABody.Bindable.clear();
  for (const TQBExprNodeList& row : ABody.Arguments)
    for (TQBExprNode* n : row)
      if (auto* s = NodeCast<TQBSymbolExprNode>(n); s && s->Preloaded) ABody.Bindable.push_back(s);
  std::vector<TQBExprNode*> pending{ABody.Expression->GetRoot()};
  while (!pending.empty()) {
    TQBExprNode* n = pending.back();
    pending.pop_back();
    if (auto* s = NodeCast<TQBSymbolExprNode>(n); s && !s->Preloaded) ABody.Bindable.push_back(s);
    for (int32_t i = n->ChildCount() - 1; i >= 0; --i) pending.push_back(n->GetExprChild(i));
  }
}

// Marks the body running for one call; afterwards drops what the call left in it (the values of its nodes, the
// parameters' and loop variables' bindings) and gives it back its context.
class TBodyCallScope {
 public:
  explicit TBodyCallScope(TCustomFunctionObj::TBody& ABody) : FBody(ABody), FContext(ABody.Expression->Context) {
    FBody.Running = true;
  }
  ~TBodyCallScope() {
    FBody.Expression->Reset();
    for (TQBSymbolExprNode* s : FBody.Bindable) s->Preloaded.reset();
    FBody.Expression->Context = FContext;
    FBody.Running = false;
  }
  TBodyCallScope(const TBodyCallScope&) = delete;
  TBodyCallScope& operator=(const TBodyCallScope&) = delete;

 private:
  TCustomFunctionObj::TBody& FBody;
  TExecutionContextRef* FContext;
};

// The copy of a running body a recursive call runs in: a spare of the body's, else a new copy; it joins the
// spares when the call is over.
class TSpareScope {
 public:
  // AFresh: the new copy when the body has no spare.
  TSpareScope(TCustomFunctionObj::TBody& ABody, TCustomFunctionObj::TBodyRef AFresh) : FBody(ABody) {
    if (AFresh) {
      // Room for every copy there is, so that giving one back (in a destructor, maybe while a failure climbs)
      // never allocates: each copy ever made comes back to the spares.
      ABody.Spares.reserve(ABody.Spares.capacity() + 1);
      Copy = std::move(AFresh);
    } else {
      Copy = std::move(ABody.Spares.back());
      ABody.Spares.pop_back();
    }
  }
  ~TSpareScope() { FBody.Spares.push_back(std::move(Copy)); }
  TSpareScope(const TSpareScope&) = delete;
  TSpareScope& operator=(const TSpareScope&) = delete;

  TCustomFunctionObj::TBodyRef Copy;

 private:
  TCustomFunctionObj::TBody& FBody;
};

}  // namespace

TCustomFunctionObj::TCustomFunctionObj(std::unique_ptr<TQBExpression> AExpression, TParameterTable AArguments)
    : FBody(std::make_shared<TBody>()) {
  FBody->Expression = std::move(AExpression);
  FBody->Arguments = std::move(AArguments);
  CollectBindable(*FBody);
}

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
  FBody = CopyBody(*src->FBody);
}

namespace {

// Takes a running body's call bindings aside while it is copied, so that the copy does not copy the arguments.
class TBindingsAside {
 public:
  explicit TBindingsAside(const std::vector<TQBSymbolExprNode*>& ANodes) : FNodes(ANodes), FValues(ANodes.size()) {
    for (size_t i = 0; i < FNodes.size(); ++i) {
      TBoundValue& b = FNodes[i]->Preloaded;
      if (!b) continue;
      // A lent value is borrowed back; an owned one (a loop's variable) moves aside and back.
      FValues[i].Lent = b.get();
      FValues[i].Owned = b.Release();
    }
  }
  ~TBindingsAside() {
    for (size_t i = 0; i < FNodes.size(); ++i) {
      if (FValues[i].Owned)
        FNodes[i]->Preloaded = std::move(FValues[i].Owned);
      else if (FValues[i].Lent)
        FNodes[i]->Preloaded.Borrow(FValues[i].Lent);
    }
  }
  TBindingsAside(const TBindingsAside&) = delete;
  TBindingsAside& operator=(const TBindingsAside&) = delete;

 private:
  struct TAside {
    const TQuorbexObject* Lent = nullptr;
    TQBObjectPtr Owned;
  };
  const std::vector<TQBSymbolExprNode*>& FNodes;
  std::vector<TAside> FValues;
};

}  // namespace

TCustomFunctionObj::TBodyRef TCustomFunctionObj::CopyBody(const TBody& ASource) {
  auto body = std::make_shared<TBody>();
  TNodeMapping mapping;
  {
    const TBindingsAside aside(ASource.Bindable);
    body->Expression = ASource.Expression->Clone(&mapping);
  }
  body->Arguments.resize(ASource.Arguments.size());
  for (size_t i = 0; i < ASource.Arguments.size(); ++i)
    for (const TQBExprNode* n : ASource.Arguments[i]) body->Arguments[i].push_back(mapping.at(n));
  body->Bindable.reserve(ASource.Bindable.size());
  for (const TQBSymbolExprNode* s : ASource.Bindable) {
    auto* copy = static_cast<TQBSymbolExprNode*>(mapping.at(s));
    // A copy of a running body carries the bindings of that call: they are not the function's own.
    copy->Preloaded.reset();
    body->Bindable.push_back(copy);
  }
  return body;
}

TQBObjectPtr TCustomFunctionObj::Run(const TBodyRef& ABody, TExecutionContextRef* AContext,
                                     std::span<TQBObjectPtr> AValues, std::span<const TQuorbexObject* const> ALent) {
  const int32_t given = static_cast<int32_t>(AValues.size());
  const int32_t expected = static_cast<int32_t>(ABody->Arguments.size());
  if (given != expected) Raise(TMsg::ArgCountExpected, expected, given);
  // A body already running belongs to a call further out (a recursion): this call runs a copy, one an earlier
  // recursion left where there is one, given back when the call ends.
  TBodyRef body = ABody;
  std::optional<TSpareScope> spare;
  if (ABody->Running) {
    spare.emplace(*ABody, ABody->Spares.empty() ? CopyBody(*ABody) : nullptr);
    body = spare->Copy;
  }
  TBodyCallScope scope(*body);
  for (int32_t p = 0; p < expected; ++p) {
    const TQBExprNodeList& row = body->Arguments[p];
    // Every node of the parameter reads the one value: nothing in the body changes a parameter's value.
    const TQuorbexObject* arg = static_cast<size_t>(p) < ALent.size() && ALent[p] ? ALent[p] : AValues[p].get();
    for (TQBExprNode* n : row) {
      auto* s = NodeCast<TQBSymbolExprNode>(n);
      if (!s) Raise(TMsg::CustomFunctionObjectSArgument);
      s->Preloaded.Borrow(arg);
    }
  }
  TQBExpression& e = *body->Expression;
  e.Context = AContext;
  e.Evaluate();
  return TakeResult(e);
}

TQBObjectPtr TCustomFunctionObj::Call(const TBodyRef& ABody, TExecutionContextRef* AContext,
                                      std::span<TQBObjectPtr> AValues) {
  return Call(ABody, AContext, AValues, {});
}

TQBObjectPtr TCustomFunctionObj::Call(const TBodyRef& ABody, TExecutionContextRef* AContext,
                                      std::span<TQBObjectPtr> AValues, std::span<const TQuorbexObject* const> ALent) {
  const TQuorbexObject* first =
      AValues.empty() ? nullptr : (!ALent.empty() && ALent[0] ? ALent[0] : AValues[0].get());
  // One vector or list for several parameters is spread over them.
  if (AValues.size() == 1 && ABody->Arguments.size() >= 2 && first) {
    std::vector<TQBObjectPtr> items;
    const TQuorbexObject* v = first;
    if (const auto* rv = QBOCast<TQuorbexRealVector>(v)) {
      for (int32_t i = 0; i < rv->Value().Dimension(); ++i)
        items.push_back(std::make_unique<TQuorbexRealNumber>(rv->Value()[i]));
    } else if (const auto* cv = QBOCast<TQuorbexComplexVector>(v)) {
      for (int32_t i = 0; i < cv->Value().Dimension(); ++i)
        items.push_back(std::make_unique<TQuorbexComplexNumber>(cv->Value()[i]));
    } else if (const auto* list = QBOCast<TQuorbexArray>(v)) {
      for (int32_t i = 1; i <= list->GetElementCount(); ++i) items.push_back(list->GetElement(i)->Clone());
    } else {
      return Run(ABody, AContext, AValues, ALent);
    }
    return Run(ABody, AContext, items);
  }
  return Run(ABody, AContext, AValues, ALent);
}

TQBObjectPtr TCustomFunctionObj::Execute(TExecutionContextRef* AContext, TQBExprNode* AArgNode) {
  std::vector<TQBObjectPtr> values;
  if (AArgNode)
    for (int32_t i = 0; i < AArgNode->ChildCount(); ++i) values.push_back(std::move(AArgNode->GetExprChild(i)->Value));
  // Held here: the call may replace the variable this value is kept in.
  const TBodyRef body = FBody;
  return Run(body, AContext, values);
}

TQBObjectPtr TCustomFunctionObj::Execute(TExecutionContextRef* AContext, std::vector<TQBObjectPtr> AValues) {
  const TBodyRef body = FBody;
  return Call(body, AContext, AValues);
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
  const String body = Expression().GetRoot()->SubtreeAsString(Arguments(), 0);
  if (AStrict) return body;
  String s = u"Arguments: ";
  for (size_t i = 0; i < Arguments().size(); ++i) {
    if (i > 0) s += u", ";
    const auto* first = Arguments()[i].empty() ? nullptr : NodeCast<TQBSymbolExprNode>(Arguments()[i].front());
    s += first ? first->Symbol : String(u"(dummy)");
  }
  return s + u"\r\n" + Expression().GetRoot()->SubtreeAsString(0);
}
