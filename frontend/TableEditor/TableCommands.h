// The table editor's commands as decisions: the size text, which menu items are enabled, where the keyboard
// opens the menu, and the transformations' results.
#pragma once

#include <cstdint>
#include <vector>

#include "QBGeometry.h"
#include "QBString.h"
#include "QBTable.h"

// The menu's command numbers.
enum TTableCommand : int32_t {
  tcEditCell = 10,
  tcClear = 11,
  tcCut = 12,
  tcCopy = 13,
  tcPaste = 14,
  tcSelectAll = 15,
  tcSaveToFile = 100,
  tcSetSize = 101,
  tcTableStyle = 102,
  tcCellStyle = 103,
  tcQuickStyle = 104,
  tcTransform = 200,
  tcTranspose = 201,
  tcListByColumns = 202,
  tcListByRows = 203,
  tcInsert = 300,
  tcInsertRow = 301,
  tcInsertCol = 302,
  tcDelete = 400,
  tcDeleteRow = 401,
  tcDeleteCol = 402,
};

// The most cells a table may be given: beyond it a resize would ask for more memory than any machine has.
constexpr int64_t kMaxTableCells = 10000000;

// "W x H" around the first lowercase "x", blanks and control characters around either number ignored; both in
// 1 … 1048576 and together at most kMaxTableCells.
bool TryParseTableSize(StringView AText, int32_t& AWidth, int32_t& AHeight);

// Whether a top-level item is enabled: M more than one cell selected, R read-only, E the active cell editable,
// H the menu asked for on the cells (always from the keyboard).
bool MenuItemEnabled(int32_t ATag, bool M, bool R, bool E, bool H);

// Two thirds of the default cell size into the active cell's rectangle (client coordinates).
TPoint KeyboardPopupPoint(const TRect& AActiveCellRect, int32_t ACellWidth, int32_t ACellHeight);

// The texts of the range with rows and columns exchanged; styles stay behind.
TQBTable TransposedRange(const TQBTable& ATable, const TRect& ARange);
// The lines a text editor holds after the range's texts were added line by line, by rows or by columns: a text
// added while the document is one empty line fills that line, so empty cells before the first filled one leave
// no line of their own.
std::vector<String> RangeAsLines(const TQBTable& ATable, const TRect& ARange, bool ARowMajor);
