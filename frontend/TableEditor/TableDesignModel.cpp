// The table design dialog's model.
#include "TableDesignModel.h"

#include "TableCellStyle.h"
#include "qbcolors.h"

namespace {
// Moves a table's design between its attribute strings and the dialog's state. LoadDesign reads
// the fields through ReadColor and ReadInt, which write their target only on success, so a missing
// or unreadable value leaves the state's default standing. ApplyDesign goes the other way: it
// folds the fields into a copy of the base layer, then writes the layers and the row-0 widths.
void ReadColor(const TQBAttributes& AStyle, StringView AKey, TColor& AColor) {
  String v;
  TColor c;
  if (AStyle.TryGetValue(AKey, v) && TryStrToColor(v, c)) AColor = c;
}

// The number is parsed only as a test: the attribute's own text is handed over, and AText keeps
// its value on failure.
bool ReadInt(const TQBAttributes& AStyle, StringView AKey, String& AText) {
  String v;
  int32_t n;
  if (!AStyle.TryGetValue(AKey, v) || !TryStyleStrToInt(v, n)) return false;
  AText = v;
  return true;
}
}  // namespace

TDesignDialogState LoadDesign(const TQBTable& ATable) {
  TDesignDialogState s;
  const TQBAttributes style = ATable.Style();
  ReadColor(style, u"table-border-color", s.BorderColor);
  // Unreadable, the border width shows the layout default rather than the form value.
  if (!ReadInt(style, u"table-border-width", s.BorderWidth)) s.BorderWidth.assign(1, u'3');
  ReadColor(style, u"horizontal-grid-color", s.GridColorX);
  ReadInt(style, u"horizontal-grid-width", s.GridWidthX);
  ReadColor(style, u"vertical-grid-color", s.GridColorY);
  ReadInt(style, u"vertical-grid-width", s.GridWidthY);
  ReadInt(style, u"cell-width", s.CellWidth);
  ReadInt(style, u"cell-height", s.CellHeight);
  if (ATable.Height() >= 1)
    for (int32_t x = 0; x < ATable.Width(); ++x) {
      // Fresh for each column, so one without a readable width gives an empty line instead of
      // repeating its neighbour's.
      String w;
      ReadInt(ATable.GetCellStyle(TPoint{x, 0}), u"column-width", w);
      s.ColWidths.push_back(w);
    }
  TQBAttributes base = style.Clone();
  for (const char16_t* key : {u"table-border-width", u"table-border-color", u"table-grid-width", u"table-grid-color",
                              u"cell-width", u"cell-height"})
    base.Remove(key);
  // The order must match TDesignLayer, since the layers are later picked by that index: first
  // column before last row.
  s.Layers = {base,
              ATable.FirstRow(),
              ATable.FirstCol(),
              ATable.LastRow(),
              ATable.LastCol(),
              ATable.EvenRows(),
              ATable.EvenCols(),
              ATable.OddRows(),
              ATable.OddCols()};
  return s;
}

void ApplyDesign(TQBTable& ATable, const TDesignDialogState& AState) {
  TQBAttributes b = AState.Layers[dlBase].Clone();
  b.SetProp(u"table-border-width", AState.BorderWidth);
  b.SetProp(u"table-border-color", ColorToHex(AState.BorderColor));
  b.SetProp(u"horizontal-grid-width", AState.GridWidthX);
  b.SetProp(u"horizontal-grid-color", ColorToHex(AState.GridColorX));
  b.SetProp(u"vertical-grid-width", AState.GridWidthY);
  b.SetProp(u"vertical-grid-color", ColorToHex(AState.GridColorY));
  b.SetProp(u"cell-width", AState.CellWidth);
  b.SetProp(u"cell-height", AState.CellHeight);
  ATable.SetStyle(b);
  ATable.SetFirstRow(AState.Layers[dlFirstRow]);
  ATable.SetLastRow(AState.Layers[dlLastRow]);
  ATable.SetFirstCol(AState.Layers[dlFirstCol]);
  ATable.SetLastCol(AState.Layers[dlLastCol]);
  ATable.SetEvenRows(AState.Layers[dlEvenRows]);
  ATable.SetOddRows(AState.Layers[dlOddRows]);
  ATable.SetEvenCols(AState.Layers[dlEvenCols]);
  ATable.SetOddCols(AState.Layers[dlOddCols]);
  if (ATable.Height() < 1) return;
  for (int32_t x = 0; x < ATable.Width(); ++x) {
    TQBAttributes s = ATable.GetCellStyle(TPoint{x, 0});
    // With three columns and the lines "50" and "", column 0 gets 50, column 1 loses its key for
    // the empty line and column 2 for the missing one. The size test comes first to keep the index
    // in range.
    if (size_t(x) < AState.ColWidths.size() && !AState.ColWidths[x].empty()) s.SetProp(u"column-width", AState.ColWidths[x]);
    else s.Remove(u"column-width");
    ATable.SetCellStyle(TPoint{x, 0}, s);
  }
}

String StyleDialogTitle(StringView ACaption) {
  String r(ACaption);
  // "Last col&umn:" loses its colon here and its "&" below, giving "Last column".
  if (!r.empty() && r.back() == u':') r.pop_back();
  std::erase(r, u'&');
  return r;
}
