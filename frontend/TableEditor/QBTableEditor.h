// The table editor control: one table value shown as a pixel grid laid out and coloured by the table's styles,
// scrolled pixel by pixel with the scroll bars and both wheels.
#pragma once

#include <QAbstractScrollArea>
#include <QStringList>

#include <cstdint>
#include <memory>

#include "QBGeometry.h"
#include "QBTable.h"
#include "TableCellStyle.h"
#include "TableLayout.h"

class QPainter;

class TQBTableEditor : public QAbstractScrollArea {
  Q_OBJECT
 public:
  explicit TQBTableEditor(QWidget* AParent = nullptr);
  ~TQBTableEditor() override;

  // The control's own table; commands change it in place and then update the metrics.
  TQBTable& Table() { return *FTable; }
  const TQBTable& Table() const { return *FTable; }
  // Keeps a copy of AValue (its own table given back does nothing), then lays it out anew.
  void SetTable(const TQBTable& AValue);
  // Border, grid, cell and column sizes from the table's styles, then the scroll bars.
  void UpdateMetricsFromStyle();

  int32_t CellWidth() const { return FLayout.CellWidth(); }
  // Below 2 is stored as 2; nothing else is recomputed.
  void SetCellWidth(int32_t AValue);
  int32_t CellHeight() const { return FLayout.CellHeight(); }
  void SetCellHeight(int32_t AValue);
  bool NoSelection() const { return FNoSelection; }
  void SetNoSelection(bool AValue);
  bool ReadOnly() const { return FReadOnly; }
  void SetReadOnly(bool AValue) { FReadOnly = AValue; }
  // The background outside the cells and of cells without their own; a system colour is resolved when painting.
  TColor Color() const { return FColor; }
  void SetColor(TColor AValue);
  TColor FontColor() const { return FFontColor; }
  void SetFontColor(TColor AValue);

  TPoint ActiveCell() const { return FActiveCell; }
  TPoint SelAnchor() const { return FSelAnchor; }
  TRect Selection() const { return GetRangeRect(FSelAnchor, FActiveCell); }
  // The anchor becomes (Left, Top) and the active cell (Right, Bottom), each clamped into the table.
  void SetSelection(const TRect& AValue);
  bool Selected(TPoint ACell) const { return RangeContains(Selection(), ACell); }
  bool HasSelection() const { return !(FSelAnchor == FActiveCell); }
  // Client rectangles of a cell (without its grid lines) and of a cell range.
  TRect CellRect(TPoint ACell) const { return FLayout.CellRect(ACell, FScrollPos); }
  TRect SelRect(const TRect& ASel) const;
  TPoint GetCellAt(int32_t X, int32_t Y) const { return FLayout.CellAt(X, Y, FScrollPos); }
  bool CellHitTest(int32_t X, int32_t Y) const { return FLayout.CellHitTest(X, Y, FScrollPos); }
  int32_t TotalHorizontalExtent() const { return FLayout.TotalHorizontalExtent(); }
  int32_t TotalVerticalExtent() const { return FLayout.TotalVerticalExtent(); }
  int32_t FirstVisibleRow() const { return FLayout.FirstVisibleRow(FScrollPos); }
  int32_t LastVisibleRow() const { return FLayout.LastVisibleRow(FScrollPos, ClientHeight()); }
  int32_t FirstVisibleCol() const { return FLayout.FirstVisibleCol(FScrollPos); }
  int32_t LastVisibleCol() const { return FLayout.LastVisibleCol(FScrollPos, ClientWidth()); }
  const TTableLayout& Layout() const { return FLayout; }

  TPoint ScrollPos() const { return FScrollPos; }
  int32_t ClientWidth() const;
  int32_t ClientHeight() const;
  int32_t WheelScrollLines() const { return FSPIScrollLines; }

  // The scroll-bar codes of the vertical and the horizontal bar (SB_…).
  void VertScroll(int32_t ACode);
  void HorzScroll(int32_t ACode);
  // The wheels in the window system's signs: vertical positive away from the user, horizontal positive to the
  // right, 120 a notch.
  void MouseWheel(int32_t ADelta, bool AShift);
  void MouseHWheel(int32_t ADelta, bool AShift);

  // Every repaint the control asks for outside a paint event, as "invalidate L,T,R,B" lines, kept while the log
  // is on; taking them empties the log.
  void SetInvalidationLog(bool AOn) { FLogInvalidations = AOn; }
  QStringList TakeInvalidations();

 protected:
  void paintEvent(QPaintEvent* AEvent) override;
  void resizeEvent(QResizeEvent* AEvent) override;
  void wheelEvent(QWheelEvent* AEvent) override;
  // The control moves its pixels itself (ScrollVertTo and friends).
  void scrollContentsBy(int, int) override {}

 private:
  void TableChanged();
  TTableFont ControlFont() const;
  void Invalidate(const TRect& ARect);
  void InvalidateAll();

  void ScrollVertTo(int64_t Y);
  void ScrollHorzTo(int64_t X);
  void ScrollTo(int64_t X, int64_t Y);
  void UpdateScrollBars();
  void BarAction(Qt::Orientation AOrientation, int AAction);

  void Paint(QPainter& APainter);
  void DrawBackground(QPainter& APainter);
  void DrawGridLines(QPainter& APainter, const TTableColors& AColors);
  void DrawTableBorder(QPainter& APainter, const TTableColors& AColors);
  void DrawCell(QPainter& APainter, TPoint ACell, const TTableFont& AFont);

  std::unique_ptr<TQBTable> FTable;
  TTableLayout FLayout;
  TPoint FActiveCell;
  TPoint FSelAnchor;
  TPoint FScrollPos;
  int32_t FSPIScrollLines = 0;
  bool FReadOnly = false;
  bool FNoSelection = false;
  TColor FColor = kSysWindow;
  TColor FFontColor = kSysWindowText;
  bool FLogInvalidations = false;
  QStringList FInvalidations;
};
