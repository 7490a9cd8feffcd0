// TTextEditor: the layout grid, the mapping between text positions and pixels, scrolling, the wheel, scroll
// mode, margins and the repaint area of each document change.
#include <QApplication>
#include <QCursor>
#include <QScrollBar>
#include <QWheelEvent>

#include <cmath>

#include "QBKeyboard.h"
#include "TextEditor.h"

namespace {
// Round(x) of the platform: to nearest, halves to even.
int32_t RoundEven(double x) { return static_cast<int32_t>(std::nearbyint(x)); }
}  // namespace

// Returns the pixels to scroll for a wheel turn of ADelta, where 120 is one notch. A positive
// result means towards the document's start, so MouseWheel subtracts it from the position. With
// Shift or pixel behaviour the size of the turn is dropped and the step is one pixel either way.
int32_t WheelScrollDistance(TScrollBehaviour ABehaviour, int32_t ASPIScrollLines, int32_t ACellHeight,
                            int32_t AClientHeight, int32_t ADelta, bool AShift) {
  if (AShift || ABehaviour == sbPixel) return (ADelta > 0) - (ADelta < 0);
  // The cast makes the whole product a double. A row of 17 pixels and a half notch of 60 give 8.5,
  // which RoundEven turns into 8; a full notch gives 17.
  if (ABehaviour == sbLine) return RoundEven(static_cast<double>(ACellHeight) * ADelta / 120);
  if (ASPIScrollLines >= 0) return RoundEven(static_cast<double>(ASPIScrollLines) * ACellHeight * ADelta / 120);
  if (ASPIScrollLines == -1) return RoundEven(static_cast<double>(AClientHeight) * ADelta / 120);
  return 0;
}

// ---- Geometry ----

int32_t TTextEditor::ClientWidth() const { return viewport()->width(); }
int32_t TTextEditor::ClientHeight() const { return viewport()->height(); }

// A QRect built from two corners includes both, hence the - 1: a client 500 wide with side margins
// of 80 and 4 gives x from 80 to 495, which is 416 pixels.
QRect TTextEditor::TextRect() const {
  return QRect(QPoint(FMarginLeft, FMarginTop), QPoint(ClientWidth() - FMarginRight - 1, ClientHeight() - FMarginBottom - 1));
}

TSize TTextEditor::CellSize() {
  ValidatePaintState();
  return FFontSize;
}

int32_t TTextEditor::CellWidth(int32_t ALine) const {
  if (FMultiSize && ALine >= 0 && ALine < static_cast<int32_t>(FFontSizes.size()))
    return FFontSizes[static_cast<size_t>(ALine)].cx;
  return FFontSize.cx;
}

int32_t TTextEditor::LineHeight(int32_t ALine) const {
  if (FMultiSize && ALine >= 0 && ALine < static_cast<int32_t>(FFontSizes.size()))
    return FFontSizes[static_cast<size_t>(ALine)].cy;
  return FFontSize.cy;
}

// The line's top in document pixels.
int32_t TTextEditor::LineTop(int32_t ALine) const {
  if (FMultiSize && ALine >= 0 && ALine < static_cast<int32_t>(FAccumLineHeights.size()))
    return FAccumLineHeights[static_cast<size_t>(ALine)];
  return ALine * FFontSize.cy;
}

// Includes the top margin but not the bottom one: ten lines of 20 pixels under a margin of 4 end
// at 204. TotalVerticalExtent leaves both margins out, so the two are not interchangeable.
int32_t TTextEditor::DocumentBottom() const {
  const int32_t last = FTextFile->LineCount() - 1;
  return FMarginTop + LineTop(last) + LineHeight(last);
}

int32_t TTextEditor::TotalVerticalExtent() {
  ValidatePaintState();
  const int32_t last = FTextFile->LineCount() - 1;
  return FMultiSize ? LineTop(last) + LineHeight(last) : FTextFile->LineCount() * FFontSize.cy;
}

int32_t TTextEditor::TotalHorizontalExtent() {
  ValidatePaintState();
  return FMultiSize ? FCachedHorizontalExtent : FTextFile->GetMaxLineWidth() * FFontSize.cx;
}

// Rebuilds the per-line sizes and tops from the first line down, since a top is the previous top
// plus the previous height: heights 20, 30 and 20 give tops 0, 20 and 50. Both lists get one entry
// per document line, so they are stale after a change of line count or class size until this runs
// again.
void TTextEditor::RecalcLineMetrics() {
  ValidatePaintState();
  const int32_t n = FTextFile->LineCount();
  FFontSizes.assign(static_cast<size_t>(n), FFontSize);
  FAccumLineHeights.assign(static_cast<size_t>(n), 0);
  for (int32_t i = 0; i < n; ++i) {
    const String& cls = FTextFile->GetClass(i);
    // The search does not stop at a match, so of several records with the same name the last one
    // decides.
    for (const TClassRecord& c : FClassArray)
      if (!cls.empty() && c.Name == cls) FFontSizes[static_cast<size_t>(i)] = c.Format.BoxSize;
    if (FTextFile->ControlAware && cls == ControlLineClass) FFontSizes[static_cast<size_t>(i)] = GetLineControlSize(i);
    if (i > 0)
      FAccumLineHeights[static_cast<size_t>(i)] =
          FAccumLineHeights[static_cast<size_t>(i - 1)] + FFontSizes[static_cast<size_t>(i - 1)].cy;
  }
}

// Virtual pixels count from the document's top left corner, without scroll position or margins.
// Column 5 on a line with cells of 8 pixels is x = 40.
TPoint TTextEditor::VirtualPixelAtChar(const TPoint& Point) {
  ValidatePaintState();
  return TPoint{Point.X * CellWidth(Point.Y), LineTop(Point.Y)};
}

// Moves the document pixel into the viewport: x = 40 with a scroll position of 16 and a left
// margin of 80 appears at 104. ToVirtual is the exact inverse, so the two must change together.
TPoint TTextEditor::PhysicalPixelAtChar(const TPoint& Point) {
  TPoint v = VirtualPixelAtChar(Point);
  return TPoint{v.X - FScrollPos.X + FMarginLeft, v.Y - FScrollPos.Y + FMarginTop};
}

TPoint TTextEditor::ToVirtual(const TPoint& APhysical) const {
  return TPoint{APhysical.X + FScrollPos.X - FMarginLeft, APhysical.Y + FScrollPos.Y - FMarginTop};
}

// The cell size must be known before dividing by it, also when asked before the first paint.
TPoint TTextEditor::PixelToPosition(const TPoint& AVirtual, bool ACaret) {
  ValidatePaintState();
  const int32_t n = FTextFile->LineCount();
  int32_t line;
  if (FMultiSize) {
    line = n - 1;
    for (int32_t i = 0; i < n; ++i)
      if (AVirtual.Y < LineTop(i)) {
        line = std::max(i - 1, 0);
        break;
      }
  } else {
    // The document must have at least one line, because std::clamp needs an upper bound that is
    // not below the lower one. The minimum of 1 for cy avoids a division by zero.
    line = std::clamp(AVirtual.Y / std::max(FFontSize.cy, 1), 0, n - 1);
  }
  const int32_t cx = std::max(CellWidth(line), 1);
  // Half a cell is added to find the nearest gap between characters instead of the cell under the
  // pixel. With cells of 8, x = 13 gives 17 / 8 = 2 for the caret but 13 / 8 = 1 for the
  // character.
  const int32_t x = AVirtual.X + (ACaret ? cx / 2 : 0);
  int32_t col = x / cx;
  if (FTextFile->CaretAfterEOL()) col = std::max(col, 0);
  else col = std::clamp(col, 0, FTextFile->GetVirtualLineWidth(line));
  return TPoint{col, line};
}

TPoint TTextEditor::CharAtVirtualPixel(const TPoint& Pixel) { return PixelToPosition(Pixel, false); }
TPoint TTextEditor::CaretPosAtVirtualPixel(const TPoint& Pixel) { return PixelToPosition(Pixel, true); }
TPoint TTextEditor::CharAtPhysicalPixel(const TPoint& Pixel) { return PixelToPosition(ToVirtual(Pixel), false); }
TPoint TTextEditor::CaretPosAtPhysicalPixel(const TPoint& Pixel) { return PixelToPosition(ToVirtual(Pixel), true); }

int32_t TTextEditor::FirstVisibleLine(bool FromClip) {
  ValidatePaintState();
  const int32_t a = std::max((FromClip ? FPaintClipTop : 0) - FMarginTop, 0);
  const int32_t n = FTextFile->LineCount();
  if (!FMultiSize) return std::clamp((a + FScrollPos.Y) / std::max(FFontSize.cy, 1), 0, n - 1);
  for (int32_t i = 0; i < n; ++i)
    if (a + FScrollPos.Y < LineTop(i) + LineHeight(i)) return i;
  return n - 1;
}

// The clip's bottom is used unless the window is asked for or the clip's bottom is negative; then
// the text area's bottom counts. With b = 100, a scroll position of 50 and rows of 20 the result
// is 151 / 20 = 7, clamped to the document.
int32_t TTextEditor::LastVisibleLine(bool FromWindow) {
  ValidatePaintState();
  const int32_t b =
      std::min((FromWindow || FPaintClipBottom < 0 ? ClientHeight() - FMarginBottom : FPaintClipBottom) - FMarginTop,
               TotalVerticalExtent());
  const int32_t n = FTextFile->LineCount();
  if (!FMultiSize) return std::clamp((b + FScrollPos.Y + 1) / std::max(FFontSize.cy, 1), 0, n - 1);
  for (int32_t i = 1; i < n; ++i)
    if (LineTop(i) > b + FScrollPos.Y) return i - 1;
  return n - 1;
}

// The x where the text region starts for the mouse: mousePressEvent and UpdateCursor treat a
// pointer left of it as being in the selection bar. Without a ruler, sbbAutoMixed splits the left
// margin, so a margin of 10 puts the edge at 5.
int32_t TTextEditor::SelectionBarEdge() const {
  switch (FSelectionBarBehaviour) {
    case sbbAlwaysSelect: return FMarginLeft;
    case sbbNeverSelect: return FRulerWidth;
    case sbbAuto: return FRulerWidth > 0 ? FRulerWidth : FMarginLeft;
    case sbbAutoMixed: return FRulerWidth > 0 ? FRulerWidth : FMarginLeft / 2;
  }
  return FRulerWidth;
}

// ---- Scroll bars and scrolling ----

void TTextEditor::ApplyScrollBarPolicy() {
  const Qt::ScrollBarPolicy p = SingleLine() ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded;
  setVerticalScrollBarPolicy(p);
  setHorizontalScrollBarPolicy(p);
}

void TTextEditor::UpdateScrollBars() {
  if (SingleLine()) return;
  ValidatePaintState();
  QScrollBar* v = verticalScrollBar();
  QScrollBar* h = horizontalScrollBar();
  const bool vShown = !v->isHidden(), hShown = !h->isHidden();
  const bool caretInView = FCaretVisible && TextRect().contains(FCaretRect.topLeft());
  // The platform's range 0..max with a page becomes Qt's 0..max - page + 1.
  auto set = [](QScrollBar* bar, int32_t extent, int32_t client, int32_t pos, int32_t margins, int32_t step) {
    const int32_t page = std::max(client - margins, 0);
    // The second term keeps the current position inside the range even past the document's end.
    // With extent 1000, client 400, margins 8 and position 900, page is 392, max is 1291 and the
    // range ends at 1291 - 392 + 1 = 900. At position 0 it ends at 609.
    const int32_t max = std::max(extent, client + pos - margins - 1);
    // The values come from FScrollPos, so the bar must not report them back as if the user had
    // moved it.
    QSignalBlocker block(bar);
    bar->setRange(0, std::max(max - page + 1, 0));
    bar->setPageStep(std::max(page, 1));
    bar->setSingleStep(std::max(step, 1));
    bar->setValue(pos);
  };
  set(v, TotalVerticalExtent(), ClientHeight(), FScrollPos.Y, FMarginTop + FMarginBottom, FFontSize.cy);
  set(h, TotalHorizontalExtent(), ClientWidth(), FScrollPos.X, FMarginLeft + FMarginRight, FFontSize.cx);
  if (caretInView && (vShown != !v->isHidden() || hShown != !h->isHidden())) ScrollToCaret();
}

// Qt calls this when a bar's value changes. The base class would repaint the whole viewport; here
// ScrollPixels moves the pixels instead, after FScrollPos has been set.
void TTextEditor::scrollContentsBy(int, int) {}

// Shifts what is already painted and lets Qt repaint the strip this uncovers. FScrollPos must hold
// the new position by then, since the strip is painted from it. SetVertScroll takes the ruler
// along because its rows follow the text; a sideways move leaves it in place.
void TTextEditor::ScrollPixels(int32_t Dx, int32_t Dy, bool AWithRuler) {
  if (!FValidPaintState || !Visible()) return;
  QRect r = TextRect();
  if (AWithRuler) r.setLeft(0);
  viewport()->scroll(Dx, Dy, r);
  // The caret's pixels moved with the text; the caret is drawn anew where it belongs.
  if (FCaretVisible) viewport()->update(FCaretRect.translated(Dx, Dy));
}

void TTextEditor::AfterScroll() {
  InvalidateRuler();
  if (!FLineControls.empty()) UpdateLineControls();
  UpdateCaretPos();
  MoveBalloonPostScroll();
}

void TTextEditor::SetVertScroll(int32_t Y, bool Clamp) {
  if (Y < 0 || SingleLine()) Y = 0;
  // Clamping stops the document's end at the bottom of the text area. With a bottom of 1004,
  // margins of 4 and 4 and a client of 400 the limit is 1004 + 8 - 400 = 612, which puts the last
  // line's lower edge at pixel 392. Without Clamp the position may pass the end.
  if (Clamp) {
    const int32_t bottom = DocumentBottom();
    const int32_t textHeight = ClientHeight() - FMarginTop - FMarginBottom;
    Y = bottom < textHeight ? 0 : std::min(Y, bottom + FMarginTop + FMarginBottom - ClientHeight());
    Y = std::max(Y, 0);
  }
  if (Y == FScrollPos.Y) return;
  // The distance the pixels travel, positive when the text moves down. It has to be taken before
  // FScrollPos is overwritten, and UpdateScrollBars needs the new value.
  const int32_t dy = FScrollPos.Y - Y;
  FScrollPos.Y = Y;
  UpdateScrollBars();
  // A move by the height of the text area or more leaves no painted row to reuse, so the whole
  // viewport is repainted.
  if (std::abs(dy) < ClientHeight() - FMarginTop - FMarginBottom) ScrollPixels(0, dy, true);
  else if (FValidPaintState) viewport()->update();
  AfterScroll();
}

void TTextEditor::SetHorzScroll(int32_t X) {
  X = std::max(X, 0);
  if (X == FScrollPos.X) return;
  const int32_t dx = FScrollPos.X - X;
  FScrollPos.X = X;
  UpdateScrollBars();
  if (std::abs(dx) < ClientWidth() - FMarginLeft - FMarginRight) ScrollPixels(dx, 0, false);
  else if (FValidPaintState) viewport()->update();
  UpdateCaretPos();
  MoveBalloonPostScroll();
}

void TTextEditor::ScrollTo(int32_t X, int32_t Y, bool Clamp) {
  if (SingleLine()) Y = 0;
  X = std::max(X, 0);
  Y = std::max(Y, 0);
  if (Clamp) {
    const int32_t bottom = DocumentBottom();
    Y = bottom < ClientHeight() - FMarginTop - FMarginBottom
            ? 0
            : std::max(std::min(Y, bottom + FMarginTop + FMarginBottom - ClientHeight()), 0);
  }
  // A move along one axis goes to the single-axis method, with Y already clamped; an unchanged
  // position ends in SetVertScroll's early return. When both axes change, FScrollPos is set once
  // and the pixels move diagonally in one step.
  if (X == FScrollPos.X) return SetVertScroll(Y, false);
  if (Y == FScrollPos.Y) return SetHorzScroll(X);
  const int32_t dx = FScrollPos.X - X, dy = FScrollPos.Y - Y;
  FScrollPos = TPoint{X, Y};
  UpdateScrollBars();
  if (std::abs(dy) < ClientHeight() - FMarginTop - FMarginBottom &&
      std::abs(dx) < ClientWidth() - FMarginLeft - FMarginRight)
    ScrollPixels(dx, dy, false);
  else if (FValidPaintState)
    viewport()->update();
  AfterScroll();
}

// Returns true if the view had to move. FNoScrollToCaret blocks it while SelectAll, SelectAllNone
// and SelectLines move the caret, so that selecting does not shift the view.
bool TTextEditor::ScrollToCaret() {
  if (FNoScrollToCaret) return false;
  const TPoint p = VirtualPixelAtChar(CaretPos());
  const int32_t w = ClientWidth(), h = ClientHeight();
  // Extra room of 120 pixels beside the caret, so that typing at the edge does not scroll at each
  // character. A client narrower than 242 pixels, or a single-line field, gets none.
  const int32_t a = (w / 2 < 121 || SingleLine()) ? 0 : 120;
  int32_t x = FScrollPos.X, y = FScrollPos.Y;
  // With a client of 500, side margins of 80 and 4, position 0 and the caret at x = 480, 482
  // exceeds 416 and x becomes 480 + 84 + 120 - 500 + 2 = 186. The caret then stands at pixel 374.
  if (p.X + 2 > w + FScrollPos.X - FMarginLeft - FMarginRight) x = p.X + FMarginLeft + FMarginRight + a - w + 2;
  else if (p.X < FScrollPos.X) x = p.X - a < 1 ? 0 : p.X - a;
  if (FFontSize.cy + p.Y > h + FScrollPos.Y - FMarginTop - FMarginBottom)
    y = p.Y + FMarginTop + FMarginBottom + FFontSize.cy - h;
  else if (p.Y < FScrollPos.Y)
    y = p.Y;
  if (x == FScrollPos.X && y == FScrollPos.Y) return false;
  ScrollTo(x, y, false);
  return true;
}

// Centres the midpoint between the caret and SelEndPos, or the caret itself without a selection.
// With AReducedScroll an axis stays put if it would move by less than a third of the client: 150
// pixels in a width of 600 cause no horizontal scroll. ScrollTo raises negative results to 0.
void TTextEditor::CenterOnSelection(bool AReducedScroll) {
  const TPoint q = VirtualPixelAtChar(CaretPos());
  const TPoint r = FTextFile->HasSelection() ? VirtualPixelAtChar(SelEndPos()) : q;
  int32_t x = q.X + (r.X - q.X) / 2 - ClientWidth() / 2;
  int32_t y = q.Y + (r.Y - q.Y) / 2 - ClientHeight() / 2;
  if (AReducedScroll) {
    if (std::abs(x - FScrollPos.X) < ClientWidth() / 3) x = FScrollPos.X;
    if (std::abs(y - FScrollPos.Y) < ClientHeight() / 3) y = FScrollPos.Y;
  }
  ScrollTo(x, y, false);
}

void TTextEditor::VertScrollRequest(int32_t ACode, int32_t ATrackPos) {
  ValidatePaintState();
  const int32_t y = FScrollPos.Y, margins = FMarginTop + FMarginBottom;
  switch (ACode) {
    case SB_LINEUP: return SetVertScroll(y - FFontSize.cy, false);
    case SB_LINEDOWN: return SetVertScroll(y + FFontSize.cy, false);
    case SB_PAGEUP: return SetVertScroll(y + margins - ClientHeight(), false);
    case SB_PAGEDOWN: return SetVertScroll(ClientHeight() + y - margins, false);
    case SB_THUMBTRACK: return SetVertScroll(ATrackPos, false);
    case SB_TOP: return SetVertScroll(0, false);
    case SB_BOTTOM: return SetVertScroll(FTextFile->LineCount() * FFontSize.cy, false);
    default: return;
  }
}

void TTextEditor::HorzScrollRequest(int32_t ACode, int32_t ATrackPos) {
  ValidatePaintState();
  const int32_t x = FScrollPos.X, margins = FMarginLeft + FMarginRight;
  switch (ACode) {
    case SB_LINEUP: return SetHorzScroll(x - FFontSize.cx);
    case SB_LINEDOWN: return SetHorzScroll(x + FFontSize.cx);
    case SB_PAGEUP: return SetHorzScroll(x + margins - ClientWidth());
    case SB_PAGEDOWN: return SetHorzScroll(ClientWidth() + x - margins);
    case SB_THUMBTRACK: return SetHorzScroll(ATrackPos);
    case SB_TOP: return SetHorzScroll(0);
    case SB_BOTTOM: return SetHorzScroll(FTextFile->GetMaxLineWidth() * FFontSize.cx);
    default: return;
  }
}

// Ctrl zooms, the left Alt key moves the caret by a line, and otherwise the view scrolls. False is
// returned just for a single-line field; wheelEvent then leaves the event unaccepted, so a parent
// can scroll with it.
bool TTextEditor::MouseWheel(int32_t ADelta, Qt::KeyboardModifiers AModifiers, bool ALeftAlt) {
  if (SingleLine()) return false;
  ValidatePaintState();
  if (AModifiers & Qt::ControlModifier) {
    if (ADelta < 0) ZoomOut();
    else ZoomIn();
  } else if (ALeftAlt) {
    try {
      if (ADelta < 0) FTextFile->Down(false, false);
      else FTextFile->Up(false, false);
    } catch (const EAbort&) {
    }
    viewport()->repaint();
  } else {
    const int32_t s = WheelScrollDistance(FScrollBehaviour, FSPIScrollLines, FFontSize.cy, ClientHeight(), ADelta,
                                          AModifiers & Qt::ShiftModifier);
    if (s != 0) SetVertScroll(FScrollPos.Y - s, true);
    UpdateCursor();
  }
  return true;
}

bool TTextEditor::MouseHWheel(int32_t ADelta, Qt::KeyboardModifiers AModifiers, bool ALeftAlt) {
  if (SingleLine()) return false;
  ValidatePaintState();
  if (ALeftAlt) {
    try {
      if (ADelta < 0) FTextFile->Left(false, false, false);
      else FTextFile->Right(false, false, false);
    } catch (const EAbort&) {
    }
    return true;
  }
  const int32_t s = (AModifiers & Qt::ShiftModifier) ? (ADelta > 0) - (ADelta < 0)
                                                      : RoundEven(static_cast<double>(FFontSize.cx) * ADelta / 120);
  SetHorzScroll(FScrollPos.X + s);
  return true;
}

void TTextEditor::wheelEvent(QWheelEvent* AEvent) {
  const QPoint d = AEvent->angleDelta();
  // Both must hold: FLeftAltDown tells the left Alt key from the right one, and the event's
  // modifier covers a key release that did not reach this control.
  const bool leftAlt = FLeftAltDown && (AEvent->modifiers() & Qt::AltModifier);
  // Qt reports a Shift-held vertical wheel as horizontal on some platforms; the control wants it vertical.
  Qt::KeyboardModifiers mods = AEvent->modifiers();
  bool handled;
  if (d.y() != 0) handled = MouseWheel(d.y(), mods, leftAlt);
  else if ((mods & Qt::ShiftModifier) && d.x() != 0) handled = MouseWheel(d.x(), mods, leftAlt);
  else handled = MouseHWheel(d.x(), mods, leftAlt);
  AEvent->setAccepted(handled);
}

// ---- Scroll mode ----

void TTextEditor::UpdateScrollMode() {
  const bool shift = QApplication::queryKeyboardModifiers() & Qt::ShiftModifier;
  const bool alt = FLeftAltDown && (QApplication::queryKeyboardModifiers() & Qt::AltModifier);
  const bool on = ScrollModeHolds(alt, KeyToggled(VK_SCROLL), shift);
  if (on == FScrollMode) return;
  FScrollMode = on;
  if (on) AddNotification(6);
  else RemoveNotification(6);
  UpdateCursor();
}

// The platform's custom cursors (line selection, selection hover and copy, the panning hands) become Qt's
// nearest shapes.
void TTextEditor::UpdateCursor() {
  if (!FValidPaintState || !Visible()) return;
  // The pointer is queried afresh because calls also come from key presses and scrolling, which
  // carry no mouse position.
  const QPoint at = viewport()->mapFromGlobal(QCursor::pos());
  Qt::CursorShape shape;
  if (FScriptRunning) {
    shape = Qt::BusyCursor;
  } else if (FScrollMode) {
    shape = (QApplication::mouseButtons() & Qt::LeftButton) ? Qt::ClosedHandCursor : Qt::OpenHandCursor;
  } else if (at.x() < SelectionBarEdge()) {
    shape = Qt::ArrowCursor;
  } else {
    const TPoint cell = CharAtPhysicalPixel(TPoint{at.x(), at.y()});
    // Over selected text the shape announces a drag, under the same conditions mousePressEvent
    // uses: inside the text and not in a single-line field.
    if (at.x() < FMarginLeft || SingleLine() || !FTextFile->IsCharSel(cell))
      shape = (!FLinks.empty() && LinkAt(cell.X, cell.Y) >= 0) ? Qt::PointingHandCursor : Qt::IBeamCursor;
    else
      shape = (QApplication::queryKeyboardModifiers() & Qt::ControlModifier) ? Qt::DragCopyCursor : Qt::ArrowCursor;
    if (FListBoxMode && shape == Qt::IBeamCursor) shape = Qt::ArrowCursor;
  }
  if (viewport()->cursor().shape() != shape) viewport()->setCursor(shape);
}

// ---- Repaint areas ----

void TTextEditor::InvalidateClient(const QRect& ARect) { viewport()->update(ARect); }

// The Data values put the line before the column, unlike TPoint. A line range is first and last
// line, ctBlock adds first and last column, both inclusive, and ctTwoChars takes two pairs of line
// and column.
void TTextEditor::InvalidateChange(TChangeType AChangeType, int32_t Data1, int32_t Data2, int32_t Data3,
                                   int32_t Data4) {
  if (FVisualUpdateLock > 0 || !FValidPaintState || !Visible()) return;
  const int32_t w = ClientWidth(), h = ClientHeight();
  auto top = [this](int32_t line) { return FMarginTop + LineTop(line) - FScrollPos.Y; };
  auto bottom = [&](int32_t line) { return top(line) + LineHeight(line); };
  auto left = [this](int32_t line, int32_t col) { return col * CellWidth(line) + FMarginLeft - FScrollPos.X; };
  // The edge just past the cell: column 3 of width 8 behind a margin of 80 spans 104 to 112. The
  // rectangles subtract 1 because QRect includes its right and bottom corner.
  auto right = [this](int32_t line, int32_t col) { return (col + 1) * CellWidth(line) + FMarginLeft - FScrollPos.X; };
  auto cell = [&](int32_t line, int32_t col) {
    return QRect(QPoint(left(line, col), top(line)), QPoint(right(line, col) - 1, bottom(line) - 1));
  };
  auto rows = [&](int32_t x0, int32_t a, int32_t x1, int32_t b) {
    return QRect(QPoint(x0, top(a)), QPoint(x1 - 1, bottom(b) - 1));
  };
  switch (AChangeType) {
    case ctNone: break;
    case ctFile: viewport()->update(); break;
    case ctLineRange: InvalidateClient(rows(0, Data1, w, Data2)); break;
    case ctBlock:
      if (!FMultiSize) {
        InvalidateClient(QRect(QPoint(left(Data1, Data3), top(Data1)), QPoint(right(Data1, Data4) - 1, bottom(Data2) - 1)));
      } else {
        // The same column has a different x on lines with other cell widths, so one rectangle
        // cannot cover the block. Limiting the loop to visible lines bounds the work.
        for (int32_t i = std::max(Data1, FirstVisibleLine()); i <= std::min(Data2, LastVisibleLine()); ++i)
          InvalidateClient(QRect(QPoint(left(i, Data3), top(i)), QPoint(right(i, Data4) - 1, bottom(i) - 1)));
      }
      break;
    case ctLine: InvalidateClient(rows(0, Data1, w, Data1)); break;
    case ctLineFrom: InvalidateClient(rows(left(Data1, Data2), Data1, w, Data1)); break;
    case ctChar: InvalidateClient(cell(Data1, Data2)); break;
    case ctTwoChars:
      InvalidateClient(cell(Data1, Data2));
      InvalidateClient(cell(Data3, Data4));
      break;
    case ctPostFile: {
      const int32_t last = FTextFile->LineCount() - 1;
      InvalidateClient(QRect(QPoint(0, bottom(last)), QPoint(w - 1, h - 1)));
      break;
    }
  }
}

void TTextEditor::InvalidateRulerLine(int32_t ALine) {
  if (FVisualUpdateLock > 0 || !FValidPaintState || !FTextFile->LineExists(ALine)) return;
  const int32_t t = FMarginTop + LineTop(ALine) - FScrollPos.Y;
  InvalidateClient(QRect(0, t, FRulerWidth, LineHeight(ALine)));
}

void TTextEditor::InvalidateRuler() {
  if (FVisualUpdateLock <= 0 && FValidPaintState) InvalidateClient(QRect(0, 0, FRulerWidth, ClientHeight()));
}

// ---- Margins and ruler ----

void TTextEditor::MarginsChanged() {
  // The setters call this after storing the new margins. Scroll ranges and text pixels both depend
  // on them, so bars, text, caret and line controls have to follow.
  UpdateScrollBars();
  viewport()->update();
  UpdateCaretPos();
  if (!FLineControls.empty()) UpdateLineControls();
}

void TTextEditor::SetMarginLeft(int32_t Value) {
  if (Value < 0 || Value == FMarginLeft || SingleLine()) return;
  FMarginLeft = Value;
  // The ruler lies inside the left margin and may not be wider: a ruler of 60 with a new margin of
  // 40 shrinks to 40.
  FRulerWidth = std::min(FRulerWidth, Value);
  MarginsChanged();
}

void TTextEditor::SetMarginRight(int32_t Value) {
  if (Value < 0 || Value == FMarginRight || SingleLine()) return;
  FMarginRight = Value;
  MarginsChanged();
}

void TTextEditor::SetMarginTop(int32_t Value) {
  if (Value < 0 || Value == FMarginTop || SingleLine()) return;
  FMarginTop = Value;
  MarginsChanged();
}

void TTextEditor::SetMarginBottom(int32_t Value) {
  if (Value < 0 || Value == FMarginBottom || SingleLine()) return;
  FMarginBottom = Value;
  MarginsChanged();
}

void TTextEditor::SetRulerWidth(int32_t Value) {
  if (Value < 0 || Value == FRulerWidth || SingleLine()) return;
  // The margin changes by the same amount, which keeps the gap between ruler and text: 80 with a
  // ruler of 60 becomes 20 without one, and 80 again when it returns.
  FMarginLeft += Value - FRulerWidth;
  FRulerWidth = Value;
  MarginsChanged();
}

void TTextEditor::SetRulerVisible(bool Value) {
  if (SingleLine()) return;
  if (Value && !RulerVisible()) SetRulerWidth(60);
  else if (!Value && RulerVisible()) SetRulerWidth(0);
}

// A document with embedded controls keeps them at the window's edge.
void TTextEditor::RestoreAllMargins() {
  if (FTextFile->ControlAware) return;
  FMarginLeft = 80;
  FMarginRight = FMarginTop = FMarginBottom = 4;
  FRulerWidth = 60;
  MarginsChanged();
}

void TTextEditor::RemoveAllMargins() {
  if (FMarginLeft + FMarginRight + FMarginTop + FMarginBottom <= 0) return;
  FMarginLeft = FMarginRight = FMarginTop = FMarginBottom = FRulerWidth = 0;
  MarginsChanged();
}
