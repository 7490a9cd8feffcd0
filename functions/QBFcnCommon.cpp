// The internal-error refusal, the session's format options and the predicate call of the function library.
#include "QBFcnCommon.h"

#include "QBBooleanValues.h"

void RaiseInternalError() { Raise(TMsg::InternalError); }

TFormatOptions SessionFormatOptions(const TQBExprNode& ANode) { return ANode.GetContext().FormatOptions(); }

bool CallPredicate(TQuorbexFunctionObject& APredicate, TExecutionContextRef* AContext, const TQuorbexObject& AArg) {
  return PredicateResult(APredicate.Execute(AContext, std::vector<const TQuorbexObject*>{&AArg}));
}

bool PredicateResult(const TQBObjectPtr& AResult) {
  const TQBObjectPtr& result = AResult;
  const auto* b = QBOCast<TQuorbexBoolean>(result.get());
  if (!b) Raise(TMsg::PredicateNotBoolean, GivenTypeName(result.get()));
  return b->Value();
}
