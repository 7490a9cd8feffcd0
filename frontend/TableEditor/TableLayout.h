// The table editor's pixel grid: metrics from the table's styles, the content extents, cell rectangles, the cell
// under a point, the area inside the border and the range of rows and columns that painting visits.
#pragma once

#include <cstdint>
#include <vector>

#include "QBGeometry.h"
#include "QBTable.h"

// Positions are computed in 64 bits, since a large "column-width" or "cell-height" over many cells passes 2^31;
// what leaves the layout (extents, rectangles) is saturated into 32 bits.
class TTableLayout {
 public:
  // The state before the first metrics update: no border or grid lines, one column of 100 pixels at 0.
  TTableLayout();

  // The table whose rows the layout counts; the layout keeps no copy. Columns follow UpdateFromStyle.
  void Bind(const TQBTable* ATable) { FTable = ATable; }

  // Border, grid widths, cell size and every column's width from the table style and row 0.
  void UpdateFromStyle();

  int32_t BorderWidth() const { return FBorderWidth; }
  int32_t HorGridWidth() const { return FHorGridWidth; }
  int32_t VertGridWidth() const { return FVertGridWidth; }
  int32_t CellWidth() const { return FCellWidth; }
  int32_t CellHeight() const { return FCellHeight; }
  // Values below 2 are stored as 2, so the row pitch stays positive; true when the stored value changed.
  bool SetCellWidth(int32_t AValue);
  bool SetCellHeight(int32_t AValue);

  int32_t ColCount() const { return static_cast<int32_t>(FColWidths.size()); }
  int32_t RowCount() const { return FTable ? FTable->Height() : 1; }
  int64_t ColLeft(int32_t ACol) const { return FColLefts[ACol]; }
  int32_t ColWidth(int32_t ACol) const { return FColWidths[ACol]; }
  int64_t RowPitch() const { return int64_t(FCellHeight) + FHorGridWidth; }
  int64_t RowTop(int32_t ARow) const { return FBorderWidth + ARow * RowPitch(); }
  // Content x of the right edge of the last column.
  int64_t CellsRight() const { return FColLefts.back() + FColWidths.back(); }
  // Content y of the bottom edge of the last row.
  int64_t CellsBottom() const;

  int32_t TotalHorizontalExtent() const;
  int32_t TotalVerticalExtent() const;

  // Client rectangles (content shifted by minus AScroll); right and bottom exclusive.
  TRect CellRect(TPoint ACell, TPoint AScroll) const;
  TRect TableRect(TPoint AScroll) const;
  // The cell under a client point, always a cell of the table.
  TPoint CellAt(int32_t X, int32_t Y, TPoint AScroll) const;
  // Whether a client point lies inside the area the border frames, all four bounds inclusive.
  bool CellHitTest(int32_t X, int32_t Y, TPoint AScroll) const;

  int32_t FirstVisibleRow(TPoint AScroll) const;
  int32_t LastVisibleRow(TPoint AScroll, int32_t AClientHeight) const;
  int32_t FirstVisibleCol(TPoint AScroll) const;
  int32_t LastVisibleCol(TPoint AScroll, int32_t AClientWidth) const;

 private:
  const TQBTable* FTable = nullptr;
  int32_t FCellWidth = 100;
  int32_t FCellHeight = 32;
  int32_t FBorderWidth = 0;
  int32_t FHorGridWidth = 0;
  int32_t FVertGridWidth = 0;
  std::vector<int64_t> FColLefts;
  std::vector<int32_t> FColWidths;
};

// A 64-bit position saturated into 32 bits.
int32_t Saturate32(int64_t AValue);

// The normalised range of two corner cells: Left and Right the first and last column, Top and Bottom the first
// and last row, all inclusive.
TRect GetRangeRect(TPoint A, TPoint B);
bool RangeContains(const TRect& ARange, TPoint ACell);
