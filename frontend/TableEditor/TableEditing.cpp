// The table editor's edit permission and the writes it guards.
#include "TableEditing.h"

// Decides whether a cell may be edited and applies that decision to writes. WriteRange and
// ClearRange ask the permission cell by cell, so a refused cell is skipped and the rest still
// change.
bool CanEditCell(bool AReadOnly, const TCanEditCellQuery& AOnCanEdit, TPoint ACell) {
  bool canEdit = true;
  if (AOnCanEdit) AOnCanEdit(ACell.X, ACell.Y, canEdit);
  return !AReadOnly && canEdit;
}

void WriteRange(TQBTable& ATable, const TRect& ARange, const String& AText, const TCellPermission& ACanEdit) {
  // Both bounds are inclusive: Top 2 and Bottom 2 cover one row.
  for (int32_t y = ARange.Top; y <= ARange.Bottom; ++y)
    for (int32_t x = ARange.Left; x <= ARange.Right; ++x) {
      const TPoint c{x, y};
      // Existence is tested first, so the permission is not asked about cells outside the table.
      if (ATable.CellExists(c) && ACanEdit(c)) ATable.SetString(c, AText);
    }
}

bool WriteCell(TQBTable& ATable, TPoint ACell, const String& AText, const TCellPermission& ACanEdit) {
  if (!ACanEdit(ACell)) return false;
  ATable.SetString(ACell, AText);
  return true;
}

void ClearRange(TQBTable& ATable, const TRect& ARange, const TCellPermission& ACanEdit) {
  for (int32_t y = ARange.Top; y <= ARange.Bottom; ++y)
    for (int32_t x = ARange.Left; x <= ARange.Right; ++x)
      if (ACanEdit(TPoint{x, y})) ATable.SetString(TPoint{x, y}, String());
}
