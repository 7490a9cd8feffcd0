// The table editor's edit permission and the writes it guards: one cell, the editable cells of a range, clearing.
#pragma once

#include <cstdint>
#include <functional>

#include "QBGeometry.h"
#include "QBString.h"
#include "QBTable.h"

// The host's per-cell permission: CanEdit comes preset to true, the handler may clear it.
using TCanEditCellQuery = std::function<void(int32_t X, int32_t Y, bool& CanEdit)>;

// Asks the host even when the table is read-only; the cell is not tested against the table's size.
bool CanEditCell(bool AReadOnly, const TCanEditCellQuery& AOnCanEdit, TPoint ACell);

// The permission of one editor, as the writes below ask it.
using TCellPermission = std::function<bool(TPoint ACell)>;

// Writes AText into every cell of the range that lies inside the table and may be edited, rows from the top and
// each row from the left.
void WriteRange(TQBTable& ATable, const TRect& ARange, const String& AText, const TCellPermission& ACanEdit);
// Writes AText into the cell when it may be edited; whether it did.
bool WriteCell(TQBTable& ATable, TPoint ACell, const String& AText, const TCellPermission& ACanEdit);
// Empties the cells of the range that may be edited; refused cells keep their text. The range lies inside the
// table (the selection's corners are kept there).
void ClearRange(TQBTable& ATable, const TRect& ARange, const TCellPermission& ACanEdit);
