// The dispatch of binary operators over their operand-class rows; the list results of the integer shape.
#include "QBFcnFamilies.h"

#include "QBArray.h"
#include "QBPollHook.h"

TQBObjectPtr QBFamilyResults::AsValue(const std::vector<int64_t>& AValues) {
  auto list = std::make_unique<TQuorbexArray>();
  // The room the adds would leave, taken at once; the loop polls between its blocks.
  list->ReserveAsAdded(static_cast<int32_t>(AValues.size()));
  PolledLoop(AValues.size(), [&](size_t i) { list->Push(NewInteger(AValues[i])); });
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
