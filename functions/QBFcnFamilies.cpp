// The dispatch of binary operators over their operand-class rows; the list results of the integer shape.
#include "QBFcnFamilies.h"

#include "QBArray.h"
#include "QBPollHook.h"

TQBObjectPtr QBFamilyResults::AsValue(const std::vector<int64_t>& AValues) {
  auto list = std::make_unique<TQuorbexArray>();
  PolledLoop(AValues.size(), [&](size_t i) { list->Add(NewInteger(AValues[i])); });
  return list;
}

TQBObjectPtr QBFamilyResults::AsValue(const std::vector<String>& ATexts) {
  auto list = std::make_unique<TQuorbexArray>();
  PolledLoop(ATexts.size(), [&](size_t i) { list->Add(NewString(ATexts[i])); });
  return list;
}

TQBObjectPtr ApplyOperandRows(std::span<const TOperandRow> ARows, const TQBFunction& AFcn, const TQuorbexObject& L,
                              const TQuorbexObject& R, TMsg ARefusal) {
  const TQuorbexObjectClass left = L.QBOClassType(), right = R.QBOClassType();
  for (const TOperandRow& row : ARows)
    if (left->InheritsFrom(row.Left) && right->InheritsFrom(row.Right))
      if (TQBObjectPtr result = row.Apply(L, R, AFcn)) return result;
  RaiseOperandTypeError(ARefusal, AFcn.NodeName(), L, R);
}
