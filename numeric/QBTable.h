// The styled text table: a rectangle of cells with text and style, plus nine positional layer styles.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "QBAttributes.h"
#include "QBGeometry.h"
#include "QBNumErrors.h"
#include "QBString.h"

// A table has at least one row and one column. Copies are deep: cell and layer styles are cloned, so
// two tables never share an attribute array.
class TQBTable {
 public:
  struct TCell {
    String Text;
    TQBAttributes Style;
  };
  using TRow = std::vector<TCell>;
  using TCells = std::vector<TRow>;

  // 1 × 1 with an empty cell, empty styles and TAB as the separator.
  TQBTable();
  TQBTable(const TQBTable& ATable);
  // Copy of ATable by Assign; a null source raises.
  explicit TQBTable(const TQBTable* ATable);
  TQBTable& operator=(const TQBTable& ATable);

  std::unique_ptr<TQBTable> Clone() const;
  // Size, texts, styles, the nine layer styles and the separator; null raises
  // "TQBTable.Assign: Source is nil.".
  void Assign(const TQBTable* ATable);
  // Same size and equal texts; styles are not compared. Null is never equal.
  bool Equals(const TQBTable* ATable) const;

  bool CellExists(TPoint ACell) const;
  String GetString(TPoint ACell) const;
  void SetString(TPoint ACell, const String& AValue);
  // An independent copy of the cell's own style.
  TQBAttributes GetCellStyle(TPoint ACell) const;
  void SetCellStyle(TPoint ACell, const TQBAttributes& AValue);
  // The cell's style over the row, column, parity and table layers (see the .cpp for the order).
  TQBAttributes GetComputedStyle(TPoint ACell) const;

  void SetSize(int32_t AWidth, int32_t AHeight);
  void SetWidth(int32_t AWidth);
  void SetHeight(int32_t AHeight);
  int32_t GetWidth() const { return FCells.empty() ? 0 : static_cast<int32_t>(FCells[0].size()); }
  int32_t GetHeight() const { return static_cast<int32_t>(FCells.size()); }
  int32_t Width() const { return GetWidth(); }
  int32_t Height() const { return GetHeight(); }

  // Rows of cells, indexed by row and then column, for readers that walk the whole table.
  const TCells& Cells() const { return FCells; }

  char16_t ColSepChar() const { return FColSepChar; }
  void SetColSepChar(char16_t AValue) { FColSepChar = AValue; }

  // The nine layer styles, each read and replaced as an independent whole value.
  TQBAttributes Style() const { return FTableStyle.Clone(); }
  TQBAttributes FirstRow() const { return FFirstRowStyle.Clone(); }
  TQBAttributes LastRow() const { return FLastRowStyle.Clone(); }
  TQBAttributes FirstCol() const { return FFirstColStyle.Clone(); }
  TQBAttributes LastCol() const { return FLastColStyle.Clone(); }
  TQBAttributes EvenRows() const { return FEvenRowStyle.Clone(); }
  TQBAttributes OddRows() const { return FOddRowStyle.Clone(); }
  TQBAttributes EvenCols() const { return FEvenColStyle.Clone(); }
  TQBAttributes OddCols() const { return FOddColStyle.Clone(); }
  void SetStyle(const TQBAttributes& AValue) { FTableStyle = AValue.Clone(); }
  void SetFirstRow(const TQBAttributes& AValue) { FFirstRowStyle = AValue.Clone(); }
  void SetLastRow(const TQBAttributes& AValue) { FLastRowStyle = AValue.Clone(); }
  void SetFirstCol(const TQBAttributes& AValue) { FFirstColStyle = AValue.Clone(); }
  void SetLastCol(const TQBAttributes& AValue) { FLastColStyle = AValue.Clone(); }
  void SetEvenRows(const TQBAttributes& AValue) { FEvenRowStyle = AValue.Clone(); }
  void SetOddRows(const TQBAttributes& AValue) { FOddRowStyle = AValue.Clone(); }
  void SetEvenCols(const TQBAttributes& AValue) { FEvenColStyle = AValue.Clone(); }
  void SetOddCols(const TQBAttributes& AValue) { FOddColStyle = AValue.Clone(); }

  void ClearAllText();
  void ClearCellStyles();
  // Cell styles and the eight row and column layers; the table style stays.
  void ClearAllStyles();
  void ClearAllTextAndStyle();

  // Rows joined by CR LF, cells by the separator; no line break after the last row.
  String ToString() const;
  // UTF-8 with a byte-order mark, written beside the target and renamed over it.
  void SaveTextToFile(const String& AFileName) const;

  int64_t GetMemorySize() const;

 private:
  TCells FCells;
  TQBAttributes FTableStyle;
  TQBAttributes FFirstRowStyle;
  TQBAttributes FLastRowStyle;
  TQBAttributes FFirstColStyle;
  TQBAttributes FLastColStyle;
  TQBAttributes FEvenRowStyle;
  TQBAttributes FOddRowStyle;
  TQBAttributes FEvenColStyle;
  TQBAttributes FOddColStyle;
  char16_t FColSepChar = u'\t';

  const TCell& CellAt(TPoint ACell) const;
  TCell& CellAt(TPoint ACell);
  void Resize(int32_t AWidth, int32_t AHeight);
};
