// The table editor's active cell and selection: the central move with its exact repaints and scrolling, select-all,
// rows and columns, and the scroll-mode tests.
#include <QRegion>

#include "QBTableEditor.h"
#include "QtText.h"

namespace {
// Moves the active cell and the selection anchor, which together span the selection, and marks the
// affected parts of the viewport for repainting. MoveActiveCell is the central step: it closes the
// in-place editor, updates both cells, invalidates what changed and may scroll. Select-all and the
// row and column selections are lists of moves played in order. The drawing helpers turn layout
// positions into client rectangles by subtracting the scroll position, and the two scroll-mode
// tests differ in where they learn about Alt.
QString CellText(TPoint C) { return QString("%1,%2").arg(C.X).arg(C.Y); }
// R and B are exclusive, but QRect's two-point constructor takes the last pixel inside, hence the
// minus 1: 0 to 3 becomes pixels 0 to 2. Clamping to 2^24 either way keeps the 64-bit values
// within int.
QRect ToQRect(int64_t L, int64_t T, int64_t R, int64_t B) {
  constexpr int64_t limit = int64_t(1) << 24;
  auto c = [limit](int64_t V) { return static_cast<int>(std::clamp(V, -limit, limit)); };
  return QRect(QPoint(c(L), c(T)), QPoint(c(R) - 1, c(B) - 1));
}
}  // namespace

// The pending edit is committed and the select-all flag dropped before the target is checked, so
// this happens even when the cell does not exist and nothing moves.
void TQBTableEditor::MoveActiveCell(TPoint ACell, bool AKeepAnchor, bool AScrollIntoView) {
  FSelectedAll = false;
  CommitEdit(false);
  HideEditor();
  if (!FTable->CellExists(ACell)) return;
  // Moving to the active cell still matters when it collapses a selection, that is, when one
  // exists and the anchor is not kept.
  if (ACell == FActiveCell && (!HasSelection() || AKeepAnchor)) return;
  // The old pair is needed below to work out which ranges changed their look.
  const TPoint p = FActiveCell, s = FSelAnchor;
  FActiveCell = ACell;
  if (!AKeepAnchor) FSelAnchor = ACell;
  DrawTableBorderNow();
  DrawGridLinesNow();
  for (const TRect& range : MoveInvalidRanges(p, s, FActiveCell, FSelAnchor)) Invalidate(SelRect(range));
  DrawCellAndNeighbours(p);
  DrawCellNow(FActiveCell);
  if (!AScrollIntoView) return;
  // Each near edge is tested after its far edge has scrolled, so that a cell wider (higher) than the client ends
  // with its left (top) edge at the client's edge.
  if (const auto t = FarEdgeTarget(CellRect(ACell).Right, ClientWidth(), FScrollPos.X)) ScrollHorzTo(*t);
  if (const auto t = NearEdgeTarget(CellRect(ACell).Left, FScrollPos.X)) ScrollHorzTo(*t);
  if (const auto t = FarEdgeTarget(CellRect(ACell).Bottom, ClientHeight(), FScrollPos.Y)) ScrollVertTo(*t);
  if (const auto t = NearEdgeTarget(CellRect(ACell).Top, FScrollPos.Y)) ScrollVertTo(*t);
}

void TQBTableEditor::SelectAll() {
  // A call while everything is already selected goes back: the state handed to SelectAllMoves
  // holds the flag and the saved cells, and these are not overwritten.
  const bool restore = FSelectedAll;
  const TSelectionState state{FActiveCell, FSelAnchor, FSelectedAll, FOldActiveCell, FOldSelAnchor};
  const auto moves = SelectAllMoves(state, FTable->Width(), FTable->Height());
  if (!restore) {
    // Saved before the moves run, since they change both cells.
    FOldSelAnchor = FSelAnchor;
    FOldActiveCell = FActiveCell;
  }
  for (const TSelectionMove& m : moves) Move(m);
  // Set last, because MoveActiveCell clears the flag.
  if (!restore) FSelectedAll = true;
}

void TQBTableEditor::SelectColumn(int32_t AIndex) {
  for (const TSelectionMove& m : SelectColumnMoves(AIndex, FTable->Height())) Move(m);
}

void TQBTableEditor::SelectRow(int32_t AIndex) {
  for (const TSelectionMove& m : SelectRowMoves(AIndex, FTable->Width())) Move(m);
}

// Takes Alt from the polled key state, whereas IsMouseScrollMode is given the modifier that came
// with the mouse event.
bool TQBTableEditor::IsScrollMode() const {
  const TTableKeyStates k = KeyStates();
  return TableScrollModeHolds(k.LeftAlt, k.ScrollLock, k.Shift);
}

bool TQBTableEditor::IsMouseScrollMode(bool AAltDown) const {
  const TTableKeyStates k = KeyStates();
  return TableScrollModeHolds(AAltDown, k.ScrollLock, k.Shift);
}

// ---- Drawing at once ----

void TQBTableEditor::DrawTableBorderNow() {
  if (FLogInvalidations) FInvalidations << "draw border";
  const int64_t b = FLayout.BorderWidth();
  if (b == 0) return;
  const int64_t l = -int64_t(FScrollPos.X), t = -int64_t(FScrollPos.Y);
  const int64_t r = FLayout.CellsRight() + b + l, bottom = FLayout.CellsBottom() + b + t;
  QRegion area;
  area += ToQRect(l, t, r, t + b);
  area += ToQRect(r - b, t, r, bottom);
  area += ToQRect(l, bottom - b, r, bottom);
  area += ToQRect(l, t, l + b, bottom);
  viewport()->update(area);
}

void TQBTableEditor::DrawGridLinesNow() {
  if (FLogInvalidations) FInvalidations << "draw grid";
  const int64_t border = FLayout.BorderWidth(), hg = FLayout.HorGridWidth(), vg = FLayout.VertGridWidth();
  const int64_t ch = FLayout.CellHeight(), sx = FScrollPos.X, sy = FScrollPos.Y;
  const int32_t w = FLayout.ColCount(), h = FLayout.RowCount();
  // The same bands as painting, clipped to the client area by the viewport.
  QRegion area;
  if (hg > 0)
    for (int32_t r = std::max(FirstVisibleRow() - 1, 1); r <= std::min(LastVisibleRow() + 1, h - 1); ++r) {
      const int64_t y = border + r * ch + (r - 1) * hg;
      area += ToQRect(border - sx, y - sy, FLayout.CellsRight() - sx, y + hg - sy);
    }
  if (vg > 0)
    for (int32_t c = std::max(FirstVisibleCol() - 1, 1); c <= std::min(LastVisibleCol() + 1, w - 1); ++c) {
      const int64_t x = FLayout.ColLeft(c - 1) + FLayout.ColWidth(c - 1);
      area += ToQRect(x - sx, border - sy, x + vg - sx, border + h * ch + (h - 1) * hg - sy);
    }
  viewport()->update(area & viewport()->rect());
}

void TQBTableEditor::DrawCellNow(TPoint ACell) {
  if (!FTable->CellExists(ACell)) return;
  if (FLogInvalidations) FInvalidations << "draw cell " + CellText(ACell);
  // The cell with the reach of an active cell's frame over the grid lines around it.
  const TCellStyle s = CellStyleFromAttributes(FTable->GetComputedStyle(ACell), FColor, ControlFont());
  // Half of the frame plus the wider grid line, with the frame taken as at least 5: a border of 1
  // and grid lines of 1 give (5 + 1) / 2 = 3 pixels on each side.
  const int64_t reach = (int64_t(std::max(s.BorderWidth, 5)) + std::max(FLayout.VertGridWidth(), FLayout.HorGridWidth())) / 2;
  const int64_t l = FLayout.ColLeft(ACell.X) - FScrollPos.X, t = FLayout.RowTop(ACell.Y) - FScrollPos.Y;
  viewport()->update(ToQRect(l - reach, t - reach, l + FLayout.ColWidth(ACell.X) + reach,
                             t + FLayout.CellHeight() + reach));
}

// Positions outside the table are passed on too; DrawCellNow drops them.
void TQBTableEditor::DrawCellAndNeighbours(TPoint ACell) {
  for (int32_t x = ACell.X - 1; x <= ACell.X + 1; ++x)
    for (int32_t y = ACell.Y - 1; y <= ACell.Y + 1; ++y) DrawCellNow(TPoint{x, y});
}
