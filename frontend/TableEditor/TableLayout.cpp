// The table editor's pixel grid.
#include "TableLayout.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "TableCellStyle.h"

// Turns the table's styles into pixel positions and answers geometric questions from them.
// UpdateFromStyle reads the metrics and builds a running list of column lefts, which the column
// lookups search by halving; rows share one height, so their positions are plain arithmetic on the
// row pitch. Content positions stay in 64 bits, and a client position is the content position
// minus the scroll offset. After a change of style or column count UpdateFromStyle must run again,
// whereas the row count is read from the bound table on each call.
int32_t Saturate32(int64_t AValue) {
  return static_cast<int32_t>(std::clamp<int64_t>(AValue, std::numeric_limits<int32_t>::min(),
                                                   std::numeric_limits<int32_t>::max()));
}

TRect GetRangeRect(TPoint A, TPoint B) {
  return TRect{std::min(A.X, B.X), std::min(A.Y, B.Y), std::max(A.X, B.X), std::max(A.Y, B.Y)};
}

bool RangeContains(const TRect& ARange, TPoint ACell) {
  return ARange.Left <= ACell.X && ACell.X <= ARange.Right && ARange.Top <= ACell.Y && ACell.Y <= ARange.Bottom;
}

// Starting with one column keeps back() in CellsRight valid before the first update.
TTableLayout::TTableLayout() : FColLefts{0}, FColWidths{100} {}

namespace {
// A style integer of at least AMinimum, else ADefault.
int32_t StyleInt(const TQBAttributes& AStyle, StringView AKey, int32_t AMinimum, int32_t ADefault) {
  String v;
  int32_t n;
  // A missing, unreadable or too small value falls back to the default and is not raised to the
  // minimum: a "cell-width" of 1 gives 100, while SetCellWidth(1) stores 2.
  return AStyle.TryGetValue(AKey, v) && TryStyleStrToInt(v, n) && n >= AMinimum ? n : ADefault;
}
}  // namespace

// Without a bound table the present metrics stay. The table must have at least one column, since
// the first left edge is written unconditionally.
void TTableLayout::UpdateFromStyle() {
  if (!FTable) return;
  const TQBAttributes style = FTable->Style();
  FBorderWidth = StyleInt(style, u"table-border-width", 0, 3);
  FHorGridWidth = StyleInt(style, u"horizontal-grid-width", 0, 1);
  FVertGridWidth = StyleInt(style, u"vertical-grid-width", 0, 1);
  FCellWidth = StyleInt(style, u"cell-width", 2, 100);
  FCellHeight = StyleInt(style, u"cell-height", 2, 32);
  const int32_t w = FTable->Width();
  FColLefts.assign(w, 0);
  FColWidths.assign(w, 0);
  for (int32_t i = 0; i < w; ++i)
    FColWidths[i] = StyleInt(FTable->GetComputedStyle(TPoint{i, 0}), u"column-width", 2, FCellWidth);
  FColLefts[0] = FBorderWidth;
  // With border 3, widths of 100 and grid width 1, the lefts are 3, 104 and 205.
  for (int32_t j = 1; j < w; ++j) FColLefts[j] = FColLefts[j - 1] + FColWidths[j - 1] + FVertGridWidth;
}

// Changes the stored default alone. Column widths and lefts keep their values until
// UpdateFromStyle, which reads the cell width from the style again.
bool TTableLayout::SetCellWidth(int32_t AValue) {
  AValue = std::max(AValue, 2);
  if (AValue == FCellWidth) return false;
  FCellWidth = AValue;
  return true;
}

bool TTableLayout::SetCellHeight(int32_t AValue) {
  AValue = std::max(AValue, 2);
  if (AValue == FCellHeight) return false;
  FCellHeight = AValue;
  return true;
}

int64_t TTableLayout::CellsBottom() const {
  const int64_t h = RowCount();
  // Grid lines lie between rows, one fewer than there are rows: two rows of 32 with border 3 and
  // grid 1 end at 3 + 64 + 1 = 68.
  return FBorderWidth + h * FCellHeight + std::max<int64_t>(h - 1, 0) * FHorGridWidth;
}

int32_t TTableLayout::TotalHorizontalExtent() const { return Saturate32(CellsRight() + FBorderWidth); }

int32_t TTableLayout::TotalVerticalExtent() const { return Saturate32(CellsBottom() + FBorderWidth); }

TRect TTableLayout::CellRect(TPoint ACell, TPoint AScroll) const {
  const int64_t left = FColLefts[ACell.X] - AScroll.X;
  const int64_t top = RowTop(ACell.Y) - AScroll.Y;
  return TRect{Saturate32(left), Saturate32(top), Saturate32(left + FColWidths[ACell.X]),
               Saturate32(top + FCellHeight)};
}

TRect TTableLayout::TableRect(TPoint AScroll) const {
  return TRect{Saturate32(int64_t(FBorderWidth) - AScroll.X), Saturate32(int64_t(FBorderWidth) - AScroll.Y),
               Saturate32(CellsRight() - AScroll.X), Saturate32(CellsBottom() - AScroll.Y)};
}

// A point on a grid line belongs to the cell before it, and points outside the cells go to the
// nearest edge cell. With lefts 3 and 104, px 103 is still column 0.
TPoint TTableLayout::CellAt(int32_t X, int32_t Y, TPoint AScroll) const {
  const int64_t px = int64_t(X) + AScroll.X, py = int64_t(Y) + AScroll.Y;
  // The last column whose left edge is at or before px.
  const auto it = std::upper_bound(FColLefts.begin(), FColLefts.end(), px);
  const int32_t col = it == FColLefts.begin() ? 0 : static_cast<int32_t>(it - FColLefts.begin()) - 1;
  // The pitch is at least 2, because the cell height never falls below 2 and the grid width is
  // never negative, so the division is defined.
  const int64_t row = (py - FBorderWidth) / RowPitch();  // truncates toward zero, like the grid's raster
  return TPoint{col, static_cast<int32_t>(std::clamp<int64_t>(row, 0, RowCount() - 1))};
}

bool TTableLayout::CellHitTest(int32_t X, int32_t Y, TPoint AScroll) const {
  const int64_t px = int64_t(X) + AScroll.X, py = int64_t(Y) + AScroll.Y;
  return FBorderWidth <= px && px <= CellsRight() && FBorderWidth <= py && py <= CellsBottom();
}

int32_t TTableLayout::FirstVisibleRow(TPoint AScroll) const {
  // One row earlier than the scroll position needs, as a margin.
  return static_cast<int32_t>(std::max<int64_t>(0, AScroll.Y / RowPitch() - 1));
}

int32_t TTableLayout::LastVisibleRow(TPoint AScroll, int32_t AClientHeight) const {
  const int64_t rows = static_cast<int64_t>(std::ceil(double(AClientHeight) / double(RowPitch())));
  // For a client height of 480 and a pitch of 33, ceil gives 15, so at scroll 330 the rows run
  // from 9 to 26, if the table has that many.
  return static_cast<int32_t>(std::min<int64_t>(FirstVisibleRow(AScroll) + rows + 2, RowCount() - 1));
}

// Returns ColCount(), one past the last column, when no column reaches beyond the scroll position.
int32_t TTableLayout::FirstVisibleCol(TPoint AScroll) const {
  // Column rights grow strictly with the index, so the first right beyond the scroll position is found by halving.
  int32_t lo = 0, hi = ColCount();
  while (lo < hi) {
    const int32_t mid = lo + (hi - lo) / 2;
    if (FColLefts[mid] + FColWidths[mid] > AScroll.X) hi = mid;
    else lo = mid + 1;
  }
  return lo;
}

int32_t TTableLayout::LastVisibleCol(TPoint AScroll, int32_t AClientWidth) const {
  const int64_t edge = int64_t(AClientWidth) + AScroll.X;
  // A column starting exactly at the client's right edge is not visible, hence lower_bound: with
  // lefts 3, 104, 205 and edge 205 the result is column 1.
  const auto it = std::lower_bound(FColLefts.begin(), FColLefts.end(), edge);
  return it == FColLefts.begin() ? 0 : static_cast<int32_t>(it - FColLefts.begin()) - 1;
}
