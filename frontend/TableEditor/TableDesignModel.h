// The table design dialog's model: the border, grid and cell-size fields, the row-0 column widths and the nine
// working copies of the table's style layers, loaded from a table and written back in a fixed order.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "QBAttributes.h"
#include "QBString.h"
#include "QBSysColors.h"
#include "QBTable.h"

// The layers in the dialog's row order: base style, first row, first column, last row, last column, even rows,
// even columns, odd rows, odd columns.
enum TDesignLayer : uint8_t {
  dlBase,
  dlFirstRow,
  dlFirstCol,
  dlLastRow,
  dlLastCol,
  dlEvenRows,
  dlEvenCols,
  dlOddRows,
  dlOddCols,
  kDesignLayerCount
};

struct TDesignDialogState {
  TColor BorderColor = 0x000000;
  TColor GridColorX = 0x000000;
  TColor GridColorY = 0x000000;
  String BorderWidth = u"1";
  String GridWidthX = u"1";
  String GridWidthY = u"1";
  String CellWidth = u"100";
  String CellHeight = u"32";
  // One line per column: its "column-width", or empty.
  std::vector<String> ColWidths;
  std::array<TQBAttributes, kDesignLayerCount> Layers;
};

// The fields from the table style (unreadable values keep the form's, the border width then "3"), the widths
// from row 0's own styles, the base style without the keys the fields edit.
TDesignDialogState LoadDesign(const TQBTable& ATable);
// The base style with the fields' values set in place (stored names keep their case and position), the eight
// layers, then the row-0 widths: a non-empty line sets "column-width", a missing or empty one removes it.
void ApplyDesign(TQBTable& ATable, const TDesignDialogState& AState);
// A label's caption as a dialog title: one trailing ":" dropped, then every "&".
String StyleDialogTitle(StringView ACaption);
