// The dispatch of binary operators over their operand-class rows.
#include "QBFcnFamilies.h"

TQBObjectPtr ApplyOperandRows(std::span<const TOperandRow> ARows, const TQBFunction& AFcn, const TQuorbexObject& L,
                              const TQuorbexObject& R, TMsg ARefusal) {
  for (const TOperandRow& row : ARows)
    if (L.InheritsFrom(row.Left) && R.InheritsFrom(row.Right))
      if (TQBObjectPtr result = row.Apply(L, R, AFcn)) return result;
  RaiseOperandTypeError(ARefusal, AFcn.NodeName(), L, R);
}
