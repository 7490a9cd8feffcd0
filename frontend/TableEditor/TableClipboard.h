// The table editor's clipboard blocks: the selection as tab-separated text, a block written into the table at a
// cell, the whole text into one cell with its line breaks marked.
#pragma once

#include "QBGeometry.h"
#include "QBString.h"
#include "QBTable.h"
#include "TableEditing.h"

// The cells of the range, each row's joined by TAB and the rows by CR LF, nothing after the last.
String SelectionText(const TQBTable& ATable, const TRect& ARange);

// Writes the block with its top-left at AAt into the editable cells it covers; one CR LF at the end is dropped,
// lines and fields beyond the table are dropped (it never grows). The cell range to repaint.
TRect PasteBlock(TQBTable& ATable, TPoint AAt, StringView AText, const TCellPermission& ACanEdit);

// Every CR LF as "↲", for the text of one cell.
String SingleCellText(StringView AText);
