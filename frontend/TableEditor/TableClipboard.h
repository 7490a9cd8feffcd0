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

// The clipboard's text of this platform and the table's: the table separates rows by CR LF, the platform's programs
// by their own line end (LF here). On the way in every bare LF becomes CR LF; on the way out every CR LF becomes LF.
String FromPlatformLineEnds(StringView AText);
String ToPlatformLineEnds(StringView AText);

// Every CR LF as "↲", for the text of one cell.
String SingleCellText(StringView AText);
