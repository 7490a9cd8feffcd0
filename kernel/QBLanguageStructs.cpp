// The predefined structures that describe the language: failure chains, operators and the operator table.
#include "QBLanguageStructs.h"

#include "QBBooleanValues.h"
#include "QBFunctionNode.h"
#include "QBFunctionValues.h"
#include "QBMessages.h"
#include "QBNumberValues.h"
#include "QBTokenizer.h"
#include "QBValueFactories.h"

namespace {
using TValues = std::vector<TQBObjectPtr>;
}  // namespace

// Each builder pushes its field values into a vector in a fixed order and hands them to
// NewKernelStructFromValues with a structure type, so a value's position alone ties it to its
// field. NewOperatorList walks the operator enumeration, gathers each operator's facts from
// TOperatorHelper and sends them through NewOpDataStruct. The caller owns what is returned.
std::unique_ptr<TQuorbexTypedStructure> NewErrorInfoStruct(const String& AReason,
                                                           const TQBFunctionClassList& AChain) {
  TValues stack;
  for (const String& name : NodeClassNames(AChain)) stack.push_back(NewString(name));
  TValues v;
  v.push_back(NewString(AReason));
  v.push_back(NewString(AChain.empty() ? String() : NodeClassName(AChain.front())));
  v.push_back(NewArray(std::move(stack)));
  return NewKernelStructFromValues(TKernelStructType::ErrorInfo, std::move(v));
}

// The fields go in as list left, list right, collapse, the reverse of the three parameters' order;
// swapping either side alone would exchange the flags silently. The function class is checked
// before any field is built.
std::unique_ptr<TQuorbexTypedStructure> NewOpDataStruct(const String& ASymbol, const String& AKind,
                                                        int32_t APrecedence, bool ACollapse, bool AListRight,
                                                        bool AListLeft, TQBFunctionClass AFunction,
                                                        const String& AAssociativity) {
  const TTreeNodeClass node = AsNodeClass(AFunction);
  if (!node || !node->InheritsFrom(TQBFunction::StaticClass())) Raise(TMsg::InvalidOperatorFunction);
  TValues v;
  v.push_back(NewString(ASymbol));
  v.push_back(NewString(AKind));
  v.push_back(NewInteger(APrecedence));
  v.push_back(NewString(AAssociativity));
  v.push_back(std::make_unique<TKernelFunctionObj>(AFunction));
  v.push_back(NewBoolean(AListLeft));
  v.push_back(NewBoolean(AListRight));
  v.push_back(NewBoolean(ACollapse));
  return NewKernelStructFromValues(TKernelStructType::OpData, std::move(v));
}

TQBObjectPtr NewOperatorList() {
  std::vector<TQBObjectPtr> items;
  items.reserve(OperatorCount);
  for (int32_t i = 0; i < OperatorCount; ++i) {
    const auto op = static_cast<TOperator>(i);
    // The try stands inside the loop so that one operator can fail without ending the list. An
    // exception other than ESyntaxException leaves the function, and the items gathered so far are
    // released.
    try {
      const TPrecGroup prec = TOperatorHelper::Precedence(i);
      // These flags mirror TParser::ParsePart, which puts both sides of oAssign but only the left
      // side of oMapsTo into a list node; change them together.
      items.push_back(NewOpDataStruct(String(1, TOperatorHelper::Symbol(i)), OperatorKindName(TOperatorHelper::Kind(i)),
                                      prec.Precedence, OperatorCollapses(op), op == TOperator::oAssign,
                                      op == TOperator::oMapsTo || op == TOperator::oAssign,
                                      TOperatorHelper::FunctionClass(i), OpAssocName(prec.Associativity)));
    } catch (const ESyntaxException&) {
      // an operator without an entry in one of the tables is left out
    }
  }
  return NewArray(std::move(items));
}
