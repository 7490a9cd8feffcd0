// What the function families share: the generic refusals and the call of a predicate given as a function value.
#pragma once

#include "QBArgCursor.h"
#include "QBFunctionNode.h"

// EInvArgs "Invalid function arguments.": the answer to a combination of argument types or a count that a
// function has no version for.
[[noreturn]] void RaiseInvalidFcnArgs();
// EKernelException "Internal error.": a state that cannot occur.
[[noreturn]] void RaiseInternalError();

// The options under which the session writes values (the execution context's copy).
TFormatOptions SessionFormatOptions(const TQBExprNode& ANode);

// Calls the function value with one argument (borrowed; the call clones it) and reads the result as a truth:
// anything but a boolean raises EQuorbexObjectException naming the returned type.
bool CallPredicate(TQuorbexFunctionObject& APredicate, TExecutionContextRef* AContext, const TQuorbexObject& AArg);
