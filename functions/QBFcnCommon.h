// What the function families share: the internal-error refusal, the session's format options and the call of a
// predicate given as a function value. The argument errors are the kernel's (QBArgErrors.h).
#pragma once

#include "QBArgCursor.h"
#include "QBArgErrors.h"
#include "QBFunctionNode.h"

// EKernelException "Internal error.": a state that cannot occur.
[[noreturn]] void RaiseInternalError();

// The options under which the session writes values (the execution context's copy).
TFormatOptions SessionFormatOptions(const TQBExprNode& ANode);

// Calls the function value with one argument (borrowed; the call clones it) and reads the result as a truth:
// anything but a boolean raises EQuorbexObjectException naming the returned type.
bool CallPredicate(TQuorbexFunctionObject& APredicate, TExecutionContextRef* AContext, const TQuorbexObject& AArg);
// A predicate's answer: its truth, or the refusal of any other value.
bool PredicateResult(const TQBObjectPtr& AResult);
