// The shared refusals and the predicate call of the function library.
#include "QBFcnCommon.h"

#include "QBBooleanValues.h"
#include "QBFormat.h"

void RaiseInvalidFcnArgs() { throw EInvArgs(u"Invalid function arguments."); }

void RaiseInternalError() { throw EKernelException(u"Internal error."); }

TFormatOptions SessionFormatOptions(const TQBExprNode& ANode) { return ANode.GetContext().FormatOptions(); }

bool CallPredicate(TQuorbexFunctionObject& APredicate, TExecutionContextRef* AContext, const TQuorbexObject& AArg) {
  const TQBObjectPtr result = APredicate.Execute(AContext, std::vector<const TQuorbexObject*>{&AArg});
  const auto* b = QBOCast<TQuorbexBoolean>(result.get());
  if (!b)
    throw EQuorbexObjectException(
        Format(u"The predicate was expected to return a boolean, but an object of type %s was returned.",
               result ? result->GetTypeName() : String(u"nil pointer")));
  return b->Value();
}
