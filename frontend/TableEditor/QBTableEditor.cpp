// The table editor control: construction, the table and its metrics, painting and scrolling.
#include "QBTableEditor.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>

#include "ClientDefs.h"
#include "QBKeyboard.h"
#include "QtText.h"
#include "TableScroll.h"
#include "TextEditor.h"

namespace {
// Shows a table in a scrollable viewport and keeps its layout, scroll position, bars and repaints
// in step. Table and style changes go through FLayout, which holds a pointer to the current table
// and must be rebound when that is replaced. Bar actions and wheel turns become a target position,
// which is clamped into FScrollPos before the pixels are moved and the bars set again. Painting
// subtracts FScrollPos from the layout's coordinates and works from the background up to the
// active cell.
QString RectText(const TRect& R) { return QString("%1,%2,%3,%4").arg(R.Left).arg(R.Top).arg(R.Right).arg(R.Bottom); }

// Far beyond any client area, yet safe for Qt's integer geometry.
constexpr int64_t kPaintLimit = int64_t(1) << 24;
// Clamping comes before the narrowing to int, so a coordinate of a huge table ends at the limit
// instead of wrapping round to the other side.
int ClampPaint(int64_t V) { return static_cast<int>(std::clamp(V, -kPaintLimit, kPaintLimit)); }

// Right and bottom are exclusive, while a QRect built from two points includes both, hence the -
// 1: a band from 10 to 13 fills pixels 10, 11 and 12. Empty or reversed bands draw nothing, which
// lets callers pass a grid or border width of 0.
void FillBand(QPainter& APainter, int64_t ALeft, int64_t ATop, int64_t ARight, int64_t ABottom, const QColor& AColor) {
  if (ARight <= ALeft || ABottom <= ATop) return;
  APainter.fillRect(QRect(QPoint(ClampPaint(ALeft), ClampPaint(ATop)), QPoint(ClampPaint(ARight) - 1, ClampPaint(ABottom) - 1)),
                    AColor);
}

// Four bands of AWidth inside the rectangle: top, right, bottom, left.
void FrameBands(QPainter& APainter, int64_t L, int64_t T, int64_t R, int64_t B, int64_t AWidth, const QColor& AColor) {
  FillBand(APainter, L, T, R, T + AWidth, AColor);
  FillBand(APainter, R - AWidth, T, R, B, AColor);
  FillBand(APainter, L, B - AWidth, R, B, AColor);
  FillBand(APainter, L, T, L + AWidth, B, AColor);
}

// Starts from the control's font, so whatever the style leaves open, such as a size of 0, is
// inherited from it.
QFont CellFont(const TCellStyle& AStyle, const QFont& ABase) {
  QFont f(ABase);
  f.setFamily(QStr(AStyle.FontFamily));
  // A negative size is a pixel height, as the platform's fonts read it; 0 keeps the control's size. Sizes are
  // capped so that a style cannot ask for glyphs larger than any screen.
  if (AStyle.FontSize > 0) f.setPointSize(std::min(AStyle.FontSize, 1000));
  else if (AStyle.FontSize < 0) f.setPixelSize(std::min(-int64_t(AStyle.FontSize), int64_t(1300)));
  f.setBold(AStyle.FontStyles & cfBold);
  f.setItalic(AStyle.FontStyles & cfItalic);
  f.setUnderline(AStyle.FontStyles & cfUnderline);
  f.setStrikeOut(AStyle.FontStyles & cfStrikeOut);
  return f;
}
}  // namespace

TQBTableEditor::TQBTableEditor(QWidget* AParent) : QAbstractScrollArea(AParent), FTable(std::make_unique<TQBTable>()) {
  FLayout.Bind(FTable.get());
  setFrameStyle(QFrame::NoFrame);
  setFocusPolicy(Qt::StrongFocus);
  // Qt no longer clears the viewport before a paint event, so Paint has to cover every exposed
  // pixel itself; DrawBackground does that first.
  viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
  viewport()->setAttribute(Qt::WA_StaticContents);
  viewport()->setMouseTracking(true);  // the hand cursor follows Alt and Scroll Lock while hovering
  SetKeyStateReader(nullptr);
  BuildMenu();
  FSPIScrollLines = QApplication::wheelScrollLines();
  // actionTriggered comes after the slider position has moved but before the bar's value follows,
  // so the handler can read the wanted position and set the value itself.
  connect(verticalScrollBar(), &QAbstractSlider::actionTriggered, this,
          [this](int AAction) { BarAction(Qt::Vertical, AAction); });
  connect(horizontalScrollBar(), &QAbstractSlider::actionTriggered, this,
          [this](int AAction) { BarAction(Qt::Horizontal, AAction); });
}

TQBTableEditor::~TQBTableEditor() {
  // Override cursors are a stack shared by the whole application; one left there would outlast
  // this control.
  if (FOverrideCursor) QApplication::restoreOverrideCursor();
  delete FEditor;  // before the table it edits
  FEditor = nullptr;
}

void TQBTableEditor::SetKeyStateReader(TKeyStateReader AReader) {
  if (AReader) {
    FKeyStates = std::move(AReader);
    return;
  }
  // Left Alt alone from the X server's keymap; Scroll Lock from the platform's toggle state.
  FKeyStates = [] {
    return TTableKeyStates{IsKeyDown(0xA4), KeyToggled(VK_SCROLL),
                           bool(QGuiApplication::queryKeyboardModifiers() & Qt::ShiftModifier)};
  };
}

// ---- Table and metrics ----

void TQBTableEditor::SetTable(const TQBTable& AValue) {
  // Assigning the editor's own table is a no-op, which also leaves the selection as it is.
  if (&AValue == FTable.get()) return;
  // The copy is complete before the old table goes, so an exception while copying leaves the
  // editor unchanged.
  auto copy = std::make_unique<TQBTable>(&AValue);
  FTable = std::move(copy);
  // The old table has just been destroyed; the layout must point to the new one before
  // TableChanged reads any metrics.
  FLayout.Bind(FTable.get());
  TableChanged();
}

void TQBTableEditor::TableChanged() {
  UpdateMetricsFromStyle();
  // Both corners return to the first cell because the former ones may not exist in the new table.
  FActiveCell = TPoint{0, 0};
  FSelAnchor = TPoint{0, 0};
  InvalidateAll();
}

void TQBTableEditor::UpdateMetricsFromStyle() {
  FLayout.UpdateFromStyle();
  UpdateScrollBars();
}

void TQBTableEditor::SetCellWidth(int32_t AValue) {
  if (FLayout.SetCellWidth(AValue)) InvalidateAll();
}

void TQBTableEditor::SetCellHeight(int32_t AValue) {
  if (FLayout.SetCellHeight(AValue)) InvalidateAll();
}

void TQBTableEditor::SetNoSelection(bool AValue) {
  if (AValue == FNoSelection) return;
  FNoSelection = AValue;
  InvalidateAll();
}

void TQBTableEditor::SetColor(TColor AValue) {
  if (AValue == FColor) return;
  FColor = AValue;
  InvalidateAll();
}

void TQBTableEditor::SetFontColor(TColor AValue) {
  if (AValue == FFontColor) return;
  FFontColor = AValue;
  InvalidateAll();
}

// Left and Top become the anchor, Right and Bottom the active cell. Both corners belong to the
// selection, so a single cell has equal corners.
void TQBTableEditor::SetSelection(const TRect& AValue) {
  // Corners outside the table would make clearing and copying fail half-way, so they are brought inside.
  FSelAnchor = ClampCell(TPoint{AValue.Left, AValue.Top}, FTable->Width(), FTable->Height());
  FActiveCell = ClampCell(TPoint{AValue.Right, AValue.Bottom}, FTable->Width(), FTable->Height());
  InvalidateAll();
}

// Turns a rectangle of cells, both corners included, into client pixels: the top left of the first
// cell to the bottom right of the last. ASel must have its corners in order, or the result is
// reversed and Invalidate requests no repaint for it.
TRect TQBTableEditor::SelRect(const TRect& ASel) const {
  const TRect a = CellRect(TPoint{ASel.Left, ASel.Top});
  const TRect b = CellRect(TPoint{ASel.Right, ASel.Bottom});
  return TRect{a.Left, a.Top, b.Right, b.Bottom};
}

int32_t TQBTableEditor::ClientWidth() const { return viewport()->width(); }
int32_t TQBTableEditor::ClientHeight() const { return viewport()->height(); }

TTableFont TQBTableEditor::ControlFont() const {
  const QFont f = font();
  TTableFont t;
  t.Name = FromQStr(f.family());
  // Qt reports -1 as the point size of a font set in pixels; 9 points stand in for it then.
  t.Size = f.pointSize() > 0 ? f.pointSize() : 9;
  t.Color = FFontColor;
  t.Styles = (f.bold() ? cfBold : 0) | (f.italic() ? cfItalic : 0) | (f.underline() ? cfUnderline : 0) |
             (f.strikeOut() ? cfStrikeOut : 0);
  return t;
}

// ---- Repaint requests ----

void TQBTableEditor::Invalidate(const TRect& ARect) {
  // The log takes the rectangle as requested, before clamping, and includes empty ones that cause
  // no repaint.
  if (FLogInvalidations) FInvalidations << "invalidate " + RectText(ARect);
  if (ARect.Right > ARect.Left && ARect.Bottom > ARect.Top)
    viewport()->update(QRect(QPoint(ClampPaint(ARect.Left), ClampPaint(ARect.Top)),
                             QPoint(ClampPaint(ARect.Right) - 1, ClampPaint(ARect.Bottom) - 1)));
}

void TQBTableEditor::InvalidateAll() { Invalidate(TRect{0, 0, ClientWidth(), ClientHeight()}); }

QStringList TQBTableEditor::TakeInvalidations() {
  QStringList r;
  // The swap hands over the log and leaves it empty, so each request is returned once.
  r.swap(FInvalidations);
  return r;
}

// ---- Scrolling ----

void TQBTableEditor::ScrollVertTo(int64_t Y) {
  const int32_t old = FScrollPos.Y;
  FScrollPos.Y = ClampScrollPos(Y, TotalVerticalExtent(), ClientHeight());
  // Moves the pixels already drawn and repaints only the strip that appears: going from 100 to 148
  // shifts the contents by -48, upwards. The shift must use the clamped position, or the moved
  // pixels would not line up with the newly painted ones.
  viewport()->scroll(0, old - FScrollPos.Y);
  UpdateScrollBars();
}

void TQBTableEditor::ScrollHorzTo(int64_t X) {
  const int32_t old = FScrollPos.X;
  FScrollPos.X = ClampScrollPos(X, TotalHorizontalExtent(), ClientWidth());
  viewport()->scroll(old - FScrollPos.X, 0);
  UpdateScrollBars();
}

void TQBTableEditor::ScrollTo(int64_t X, int64_t Y) {
  const TPoint old = FScrollPos;
  FScrollPos = TPoint{ClampScrollPos(X, TotalHorizontalExtent(), ClientWidth()),
                      ClampScrollPos(Y, TotalVerticalExtent(), ClientHeight())};
  // One scroll for both axes, so the viewport is not shifted twice for a diagonal move.
  viewport()->scroll(old.X - FScrollPos.X, old.Y - FScrollPos.Y);
  UpdateScrollBars();
}

void TQBTableEditor::UpdateScrollBars() {
  // The window system's bar (0 … max with a page) is Qt's 0 … max − page + 1; Qt hides a bar whose range is
  // empty, which is the window system's page covering the range.
  auto set = [](QScrollBar* ABar, const TScrollBarState& AState) {
    // For example, Max 999 with Page 200 gives a range of 0 to 800, and position 800 shows 800 to
    // 999.
    ABar->setRange(0, Saturate32(std::max<int64_t>(int64_t(AState.Max) - AState.Page + 1, 0)));
    ABar->setPageStep(std::max(AState.Page, 1));
    // setValue does not emit actionTriggered, so setting the bar here does not lead back into
    // BarAction.
    ABar->setValue(AState.Pos);
  };
  // Bars that are shown only because each takes room from the other go: when the whole table fits the area
  // without bars and nothing is scrolled, the ranges are those of that area.
  int32_t w = ClientWidth(), h = ClientHeight();
  // For example, with bars 16 pixels thick, a table of 500 by 300 in a full area of 510 by 310
  // fits. With both bars shown only 494 by 294 remain, and each bar would keep the other one
  // needed.
  const QSize full = maximumViewportSize();
  if (TotalHorizontalExtent() <= full.width() && TotalVerticalExtent() <= full.height() && FScrollPos == TPoint{0, 0}) {
    w = full.width();
    h = full.height();
  }
  set(verticalScrollBar(), ScrollBarState(TotalVerticalExtent(), h, FScrollPos.Y));
  set(horizontalScrollBar(), ScrollBarState(TotalHorizontalExtent(), w, FScrollPos.X));
}

// Both orientations use the vertical code names; the horizontal codes have the same values, so
// SB_LINEDOWN also means one column to the right.
void TQBTableEditor::BarAction(Qt::Orientation AOrientation, int AAction) {
  int32_t code;
  switch (AAction) {
    case QAbstractSlider::SliderSingleStepAdd: code = SB_LINEDOWN; break;
    case QAbstractSlider::SliderSingleStepSub: code = SB_LINEUP; break;
    case QAbstractSlider::SliderPageStepAdd: code = SB_PAGEDOWN; break;
    case QAbstractSlider::SliderPageStepSub: code = SB_PAGEUP; break;
    case QAbstractSlider::SliderToMinimum: code = SB_TOP; break;
    case QAbstractSlider::SliderToMaximum: code = SB_BOTTOM; break;
    case QAbstractSlider::SliderMove: code = SB_THUMBTRACK; break;
    default: return;
  }
  if (AOrientation == Qt::Vertical) VertScroll(code);
  else HorzScroll(code);
}

void TQBTableEditor::VertScroll(int32_t ACode) {
  // The slider position is passed rather than the value, which still holds the old position during
  // a drag. Without a target the view stays where it is.
  const auto target = ScrollCodeTarget(ACode, FScrollPos.Y, Saturate32(FLayout.RowPitch()), ClientHeight(),
                                       TotalVerticalExtent(), verticalScrollBar()->sliderPosition());
  if (target) ScrollVertTo(*target);
}

void TQBTableEditor::HorzScroll(int32_t ACode) {
  // The sum is made in 64 bits and then saturated, so a huge cell width cannot overflow the step.
  // The step is the common cell width plus one grid line, even where ColWidth differs for a
  // column.
  const int32_t step = Saturate32(int64_t(FLayout.CellWidth()) + FLayout.VertGridWidth());
  const auto target = ScrollCodeTarget(ACode, FScrollPos.X, step, ClientWidth(), TotalHorizontalExtent(),
                                       horizontalScrollBar()->sliderPosition());
  if (target) ScrollHorzTo(*target);
}

void TQBTableEditor::MouseWheel(int32_t ADelta, bool AShift) {
  const auto target =
      VertWheelTarget(FScrollPos.Y, ADelta, AShift, FSPIScrollLines, FLayout.CellHeight(), ClientHeight());
  if (target) ScrollVertTo(*target);
}

void TQBTableEditor::MouseHWheel(int32_t ADelta, bool AShift) {
  ScrollHorzTo(HorzWheelTarget(FScrollPos.X, ADelta, AShift, FLayout.CellWidth()));
}

void TQBTableEditor::wheelEvent(QWheelEvent* AEvent) {
  // Qt counts a tilt to the left as positive; the window system counts a tilt to the right.
  const QPoint d = AEvent->angleDelta();
  const bool shift = AEvent->modifiers() & Qt::ShiftModifier;
  if (d.y() != 0) MouseWheel(d.y(), shift);
  // A tilt to the left arrives as +120 and is passed on as -120. An event with both parts scrolls
  // both axes.
  if (d.x() != 0) MouseHWheel(-d.x(), shift);
  AEvent->accept();
}

void TQBTableEditor::resizeEvent(QResizeEvent* AEvent) {
  QAbstractScrollArea::resizeEvent(AEvent);
  // The bars' pages and the largest scroll positions depend on the client size that has just
  // changed.
  UpdateScrollBars();
}

// ---- Painting ----

void TQBTableEditor::paintEvent(QPaintEvent* AEvent) {
  QPainter p(viewport());
  Paint(p);
}

// The order matters, as later steps paint over earlier ones: background, grid, table border,
// cells, and finally the active cell.
void TQBTableEditor::Paint(QPainter& APainter) {
  const TTableFont font = ControlFont();
  const TTableColors colors = TableColorsFromStyle(FTable->Style(), font);
  DrawBackground(APainter);
  DrawGridLines(APainter, colors);
  DrawTableBorder(APainter, colors);
  // The visible range, narrowed to the cells under the area being painted (the rest is clipped away anyway).
  int32_t top = FirstVisibleRow(), bottom = LastVisibleRow();
  int32_t left = FirstVisibleCol(), right = LastVisibleCol();
  const QRect dirty = APainter.clipBoundingRect().toAlignedRect();
  // Without a clip on the painter the rectangle is empty, and the whole visible range is drawn.
  if (!dirty.isEmpty()) {
    const TPoint a = GetCellAt(dirty.left(), dirty.top()), b = GetCellAt(dirty.right(), dirty.bottom());
    top = std::max(top, a.Y);
    bottom = std::min(bottom, b.Y);
    left = std::max(left, a.X);
    right = std::min(right, b.X);
  }
  for (int32_t y = top; y <= bottom; ++y)
    for (int32_t x = left; x <= right; ++x) DrawCell(APainter, TPoint{x, y}, font);
  // Drawn last because its frame reaches over the grid lines and into the neighbouring cells,
  // which would otherwise cover it. It is drawn even when outside the visible range, since the
  // frame may still reach into view.
  DrawCell(APainter, FActiveCell, font);
}

void TQBTableEditor::DrawBackground(QPainter& APainter) {
  APainter.fillRect(QRect(0, 0, ClientWidth(), ClientHeight()), ToQColor(FColor));
}

void TQBTableEditor::DrawGridLines(QPainter& APainter, const TTableColors& AColors) {
  const int64_t border = FLayout.BorderWidth(), hg = FLayout.HorGridWidth(), vg = FLayout.VertGridWidth();
  const int64_t ch = FLayout.CellHeight();
  const int32_t w = FLayout.ColCount(), h = FLayout.RowCount();
  const int64_t sx = FScrollPos.X, sy = FScrollPos.Y;
  const QColor hc = ToQColor(AColors.HorGridColor);
  // Line r lies between rows r - 1 and r, so the lines run from 1 to h - 1 and none is drawn at
  // the outer edges. One line more on either side of the visible rows covers those at the view's
  // edge.
  for (int32_t r = std::max(FirstVisibleRow() - 1, 1); r <= std::min(LastVisibleRow() + 1, h - 1); ++r) {
    const int64_t y = border + r * ch + (r - 1) * hg;
    FillBand(APainter, border - sx, y - sy, FLayout.CellsRight() - sx, y + hg - sy, hc);
  }
  const QColor vc = ToQColor(AColors.VertGridColor);
  const int64_t bottom = border + h * ch + (h - 1) * hg;
  for (int32_t c = std::max(FirstVisibleCol() - 1, 1); c <= std::min(LastVisibleCol() + 1, w - 1); ++c) {
    // Columns may differ in width, so the line's place comes from the end of the column before it,
    // not from a multiplication as for rows.
    const int64_t x = FLayout.ColLeft(c - 1) + FLayout.ColWidth(c - 1);
    FillBand(APainter, x - sx, border - sy, x + vg - sx, bottom - sy, vc);
  }
}

void TQBTableEditor::DrawTableBorder(QPainter& APainter, const TTableColors& AColors) {
  const int64_t b = FLayout.BorderWidth();
  const int64_t sx = FScrollPos.X, sy = FScrollPos.Y;
  // The frame encloses cells and border together, so its inner edge meets the outermost cells. It
  // scrolls with the table.
  FrameBands(APainter, 0 - sx, 0 - sy, FLayout.CellsRight() + b - sx, FLayout.CellsBottom() + b - sy, b,
             ToQColor(AColors.BorderColor));
}

void TQBTableEditor::DrawCell(QPainter& APainter, TPoint ACell, const TTableFont& AFont) {
  // Paint passes the active cell without a check, and an empty table has no cell at 0, 0.
  if (!FTable->CellExists(ACell)) return;
  TCellStyle s = CellStyleFromAttributes(FTable->GetComputedStyle(ACell), FColor, AFont);
  const bool active = ACell == FActiveCell && !FNoSelection;
  // The active cell keeps its own colours within a selection; its frame marks it instead.
  const bool inverted = Selected(ACell) && !(ACell == FActiveCell) && !FNoSelection;
  auto colour = [inverted](TColor C) { return ToQColor(inverted ? InvertColor(C) : C); };
  // The cell in 64-bit client coordinates, so that grown frames cannot overflow.
  const int64_t left = FLayout.ColLeft(ACell.X) - FScrollPos.X, top = FLayout.RowTop(ACell.Y) - FScrollPos.Y;
  const int64_t right = left + FLayout.ColWidth(ACell.X), bottom = top + FLayout.CellHeight();
  FillBand(APainter, left, top, right, bottom, colour(s.BackgroundColor));
  int64_t dx = 0, dy = 0;
  if (active) {
    s.BorderColor = kSysHighlight;
    s.BorderWidth = std::max(s.BorderWidth, 5);
    // Grows the frame outwards so that it straddles the grid line: width 5 and grid 1 give 3, so
    // the left band runs from left - 3 to left + 2.
    dx = (int64_t(s.BorderWidth) + FLayout.VertGridWidth()) / 2;
    dy = (int64_t(s.BorderWidth) + FLayout.HorGridWidth()) / 2;
  }
  if (s.BorderWidth > 0)
    FrameBands(APainter, left - dx, top - dy, right + dx, bottom + dy, s.BorderWidth, colour(s.BorderColor));
  const String& text = FTable->Cells()[ACell.Y][ACell.X].Text;
  if (text.empty()) return;
  const int64_t textLeft = left + s.Padding, textRight = right - s.Padding;
  // Padding can use up the whole width of a narrow cell; then no text is drawn.
  if (textRight <= textLeft) return;
  const QRect r(QPoint(ClampPaint(textLeft), ClampPaint(top)), QPoint(ClampPaint(textRight) - 1, ClampPaint(bottom) - 1));
  const QFont f = CellFont(s, font());
  APainter.setFont(f);
  APainter.setPen(colour(s.TextColor));
  QString line = QStr(text);
  // Line breaks become spaces before measuring, so the text is elided as the one line it is drawn
  // as. CR LF gives two spaces.
  line.replace(QChar(u'\r'), QChar(u' ')).replace(QChar(u'\n'), QChar(u' '));
  // With NoEllipsis the text stays whole, and drawText cuts it at the rectangle.
  if (!s.NoEllipsis) line = QFontMetrics(f).elidedText(line, Qt::ElideRight, r.width());
  int flags = Qt::TextSingleLine | Qt::AlignVCenter;
  flags |= s.TextAlign == TTextAlign::taCenter        ? Qt::AlignHCenter
           : s.TextAlign == TTextAlign::taRightJustify ? Qt::AlignRight
                                                       : Qt::AlignLeft;
  APainter.drawText(r, flags, line);
}
