// The predefined structures that describe the language itself: a failure's chain of function classes
// (ErrorInfo), an operator (OpData) and the table of all operators.
#pragma once

#include <cstdint>
#include <memory>

#include "QBStructs.h"

// Source: the innermost class of the chain ("" for none); stack: the whole chain's names, innermost first.
std::unique_ptr<TQuorbexTypedStructure> NewErrorInfoStruct(const String& AReason, const TQBFunctionClassList& AChain);
// The function class must descend from TQBFunction, else Exception "Invalid operator function.".
std::unique_ptr<TQuorbexTypedStructure> NewOpDataStruct(const String& ASymbol, const String& AKind,
                                                        int32_t APrecedence, bool ACollapse, bool AListRight,
                                                        bool AListLeft, TQBFunctionClass AFunction,
                                                        const String& AAssociativity);
// One OpData structure per operator, in enumeration order (a list value); an operator missing from one of
// the tables is left out.
TQBObjectPtr NewOperatorList();
