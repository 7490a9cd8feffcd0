// The styled text table: cells, layered styles, resizing, text form and saving as UTF-8.
#include "QBTable.h"

#include <climits>
#include <string>

#include "QBException.h"
#include "QBFiles.h"
#include "QBFormat.h"

namespace {

// Keeps a rectangle of cells as a vector of rows and lays positional styles over them. The public
// accessors for a single cell go through CellAt, which raises this error for a position outside
// the rectangle. The size setters reject values below 1 before Resize touches the rows, so there
// is a first row and a first column at all times. Styles are cloned on their way in and out, and
// Assign does the same for whole tables.
[[noreturn]] void RaiseNoCell(TPoint ACell) {
  throw ETableException(Format(u"Table has no cell with index %d, %d.", ACell.X, ACell.Y));
}

}  // namespace

TQBTable::TQBTable() : FCells(1, TRow(1)) {}

// Delegating first gives a complete 1 × 1 table, which Assign then replaces.
TQBTable::TQBTable(const TQBTable& ATable) : TQBTable() { Assign(&ATable); }

TQBTable::TQBTable(const TQBTable* ATable) : TQBTable() { Assign(ATable); }

TQBTable& TQBTable::operator=(const TQBTable& ATable) {
  Assign(&ATable);
  return *this;
}

std::unique_ptr<TQBTable> TQBTable::Clone() const { return std::make_unique<TQBTable>(*this); }

void TQBTable::Assign(const TQBTable* ATable) {
  if (ATable == nullptr) throw Exception(u"TQBTable.Assign: Source is nil.");
  if (ATable == this) return;
  // The cells are built aside and moved in only when complete, so an exception while copying them
  // leaves this table as it was.
  TCells cells;
  cells.reserve(ATable->FCells.size());
  for (const TRow& row : ATable->FCells) {
    TRow& r = cells.emplace_back();
    r.reserve(row.size());
    for (const TCell& c : row) r.push_back({c.Text, c.Style.Clone()});
  }
  FCells = std::move(cells);
  FTableStyle = ATable->FTableStyle.Clone();
  FFirstRowStyle = ATable->FFirstRowStyle.Clone();
  FLastRowStyle = ATable->FLastRowStyle.Clone();
  FFirstColStyle = ATable->FFirstColStyle.Clone();
  FLastColStyle = ATable->FLastColStyle.Clone();
  FEvenRowStyle = ATable->FEvenRowStyle.Clone();
  FOddRowStyle = ATable->FOddRowStyle.Clone();
  FEvenColStyle = ATable->FEvenColStyle.Clone();
  FOddColStyle = ATable->FOddColStyle.Clone();
  FColSepChar = ATable->FColSepChar;
}

bool TQBTable::Equals(const TQBTable* ATable) const {
  if (ATable == nullptr) return false;
  // Equal sizes must be established first, because the loops index both tables with this table's
  // bounds. The separator is not compared.
  if (ATable->GetWidth() != GetWidth() || ATable->GetHeight() != GetHeight()) return false;
  for (size_t y = 0; y < FCells.size(); ++y)
    for (size_t x = 0; x < FCells[y].size(); ++x)
      if (FCells[y][x].Text != ATable->FCells[y][x].Text) return false;
  return true;
}

bool TQBTable::CellExists(TPoint ACell) const {
  return ACell.Y >= 0 && ACell.Y < GetHeight() && ACell.X >= 0 && ACell.X < GetWidth();
}

const TQBTable::TCell& TQBTable::CellAt(TPoint ACell) const {
  if (!CellExists(ACell)) RaiseNoCell(ACell);
  // The outer index is the row, so Y comes before X.
  return FCells[ACell.Y][ACell.X];
}

TQBTable::TCell& TQBTable::CellAt(TPoint ACell) {
  if (!CellExists(ACell)) RaiseNoCell(ACell);
  return FCells[ACell.Y][ACell.X];
}

String TQBTable::GetString(TPoint ACell) const { return CellAt(ACell).Text; }

void TQBTable::SetString(TPoint ACell, const String& AValue) { CellAt(ACell).Text = AValue; }

TQBAttributes TQBTable::GetCellStyle(TPoint ACell) const { return CellAt(ACell).Style.Clone(); }

void TQBTable::SetCellStyle(TPoint ACell, const TQBAttributes& AValue) { CellAt(ACell).Style = AValue.Clone(); }

// Each layer goes under what is already there (layer × S), so the priority, highest first, is: cell,
// first or last row, first or last column, odd or even row, odd or even column, table.
TQBAttributes TQBTable::GetComputedStyle(TPoint ACell) const {
  const TCell& cell = CellAt(ACell);
  const int32_t x = ACell.X, y = ACell.Y;
  TQBAttributes s = cell.Style;
  // The first row is tested before the last, so in a table of one row that row takes the first-row
  // style and not the last-row one. Columns follow the same rule.
  if (y == 0)
    s = FFirstRowStyle * s;
  else if (y == GetHeight() - 1)
    s = FLastRowStyle * s;
  if (x == 0)
    s = FFirstColStyle * s;
  else if (x == GetWidth() - 1)
    s = FLastColStyle * s;
  // Parity counts from 0: the top row and the leftmost column are even, and they take this layer
  // besides their first-row or first-column style.
  s = ((y % 2 != 0) ? FOddRowStyle : FEvenRowStyle) * s;
  s = ((x % 2 != 0) ? FOddColStyle : FEvenColStyle) * s;
  s = FTableStyle * s;
  return s;
}

// Rows are added or dropped first, so that the second step also gives new rows their full width.
// Cells inside both the old and the new rectangle keep text and style, those outside the new one
// are lost, and added cells are empty: going from 2 × 2 to 3 × 1 keeps the top two cells and adds
// one. Callers must have checked that both sizes are at least 1.
void TQBTable::Resize(int32_t AWidth, int32_t AHeight) {
  FCells.resize(static_cast<size_t>(AHeight));
  for (TRow& row : FCells) row.resize(static_cast<size_t>(AWidth));
}

void TQBTable::SetSize(int32_t AWidth, int32_t AHeight) {
  if (AWidth < 1 || AHeight < 1)
    throw ETableException(Format(u"Invalid table size %d\u00D7%d.", AWidth, AHeight));
  Resize(AWidth, AHeight);
}

void TQBTable::SetWidth(int32_t AWidth) {
  if (AWidth < 1) throw ETableException(Format(u"Invalid table width %d.", AWidth));
  Resize(AWidth, GetHeight());
}

void TQBTable::SetHeight(int32_t AHeight) {
  if (AHeight < 1) throw ETableException(Format(u"Invalid table height %d.", AHeight));
  Resize(GetWidth(), AHeight);
}

// Empties the texts in place; size and styles remain.
void TQBTable::ClearAllText() {
  for (TRow& row : FCells)
    for (TCell& c : row) c.Text.clear();
}

void TQBTable::ClearCellStyles() {
  for (TRow& row : FCells)
    for (TCell& c : row) c.Style = TQBAttributes();
}

void TQBTable::ClearAllStyles() {
  ClearCellStyles();
  for (TQBAttributes* a : {&FFirstRowStyle, &FLastRowStyle, &FFirstColStyle, &FLastColStyle, &FEvenRowStyle,
                           &FOddRowStyle, &FEvenColStyle, &FOddColStyle})
    *a = TQBAttributes();
}

void TQBTable::ClearAllTextAndStyle() {
  ClearAllText();
  ClearAllStyles();
}

// Texts are inserted as they are, without quoting. With the default separator, rows a, b and c, d
// give a TAB b CR LF c TAB d.
String TQBTable::ToString() const {
  String s;
  for (size_t y = 0; y < FCells.size(); ++y) {
    if (y > 0) s += u"\r\n";
    for (size_t x = 0; x < FCells[y].size(); ++x) {
      if (x > 0) s += FColSepChar;
      s += FCells[y][x].Text;
    }
  }
  return s;
}

void TQBTable::SaveTextToFile(const String& AFileName) const {
  WriteFileReplacing(AFileName, "\xEF\xBB\xBF" + Utf16ToUtf8(ToString()));
}

// An estimate from text lengths, not from allocated capacity. A cell holding "abc" adds 2·3 + 8 =
// 14 plus the size its style reports, and each row adds 4.
int64_t TQBTable::GetMemorySize() const {
  int64_t n = static_cast<int64_t>(sizeof(TQBTable));
  for (const TQBAttributes* a : {&FTableStyle, &FFirstRowStyle, &FLastRowStyle, &FFirstColStyle, &FLastColStyle,
                                 &FEvenRowStyle, &FOddRowStyle, &FEvenColStyle, &FOddColStyle})
    n += a->MemorySize();
  for (const TRow& row : FCells) {
    n += 4;
    for (const TCell& c : row) n += 2 * static_cast<int64_t>(c.Text.size()) + 8 + c.Style.MemorySize();
  }
  return n;
}
