// TTextEditor: document switching with the parked view state, the visual-update lock, the size hooks, the
// balloon tool tip, focus and size, and the choice of context menu.
#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QStyle>

#include "QBKeyboard.h"
#include "TextEditor.h"

// ---- Balloon tool tip ----

// A tool-tip window with a title, an icon and a text; its stem, at the top left, points at a screen point.
class TBalloonTip : public QWidget {
 public:
  static constexpr int StemHeight = 8, StemX = 14;  // the stem's tip, from the window's left edge
  explicit TBalloonTip(QWidget* AOwner) : QWidget(AOwner, Qt::ToolTip | Qt::FramelessWindowHint) {
    // The focus has to stay in the editor, whose focusOutEvent hides the balloon.
    setAttribute(Qt::WA_ShowWithoutActivating);
    // The limit is 800 pixels at 96 dpi and grows with the screen's resolution: 1200 at 144 dpi.
    setMaximumWidth(800 * logicalDpiX() / 96);
  }
  // Measures title and text and sizes the window to fit. The margins used here must match those in
  // paintEvent, or the text is cut off.
  void SetContent(const QString& ATitle, const QString& AText, TBalloonIconKind AKind) {
    FTitle = ATitle;
    FText = AText;
    // Indexed by AKind, so the order must follow the enumeration: none, the three small icons,
    // then the same three large.
    QStyle::StandardPixmap icons[] = {QStyle::SP_CustomBase, QStyle::SP_MessageBoxInformation,
                                      QStyle::SP_MessageBoxWarning, QStyle::SP_MessageBoxCritical,
                                      QStyle::SP_MessageBoxInformation, QStyle::SP_MessageBoxWarning,
                                      QStyle::SP_MessageBoxCritical};
    const int size = AKind >= bikInfoLarge ? 32 : 16;
    FIcon = AKind == bikNone ? QPixmap() : style()->standardIcon(icons[AKind]).pixmap(size, size);
    const QFontMetrics fm(font());
    QFont bold = font();
    bold.setBold(true);
    const QRect t = QFontMetrics(bold).boundingRect(QRect(0, 0, maximumWidth() - 40, 1000), 0, FTitle);
    const QRect b = fm.boundingRect(QRect(0, 0, maximumWidth() - 16, 1000), Qt::TextWordWrap, FText);
    // A title 100 wide with a 16-pixel icon needs 140; a text 200 wide needs 216, so the window
    // becomes 216 wide. The height adds the stem to the icon or title row, the text and the gaps.
    resize(std::max(t.width() + FIcon.width() + 24, b.width() + 16),
           std::max(t.height(), FIcon.height()) + b.height() + 20 + StemHeight);
    update();
  }
  const QString& Title() const { return FTitle; }
  const QString& Text() const { return FText; }
  // Shifts the window left by the stem's offset, so the tip itself lands on the point: for (500,
  // 300) the window goes to (486, 300).
  void PointAt(const QPoint& AScreen) { move(AScreen - QPoint(StemX, 0)); }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(palette().color(QPalette::ToolTipText));
    p.setBrush(palette().color(QPalette::ToolTipBase));
    QPainterPath shape;
    // The body starts below the stem. The stem's base reaches one pixel into it, so that uniting
    // the two paths leaves no border line between them.
    shape.addRoundedRect(QRectF(rect().adjusted(0, StemHeight, -1, -1)), 6, 6);
    QPainterPath stem;
    stem.addPolygon(QPolygonF({QPointF(StemX, 0), QPointF(StemX - 6, StemHeight + 1), QPointF(StemX + 6, StemHeight + 1)}));
    p.drawPath(shape.united(stem));
    // From here on coordinates count from the top of the body, not of the window.
    p.translate(0, StemHeight);
    int x = 8;
    if (!FIcon.isNull()) {
      p.drawPixmap(x, 6, FIcon);
      x += FIcon.width() + 6;
    }
    QFont bold = font();
    bold.setBold(true);
    p.setFont(bold);
    // The text starts below the taller of title and icon, so a large icon pushes it down.
    const int titleHeight = std::max(QFontMetrics(bold).height(), FIcon.height());
    p.drawText(QRect(x, 6, width() - x - 8, titleHeight), Qt::AlignVCenter, FTitle);
    p.setFont(font());
    p.drawText(QRect(8, 12 + titleHeight, width() - 16, height() - StemHeight - titleHeight - 16), Qt::TextWordWrap,
               FText);
  }

 private:
  QString FTitle, FText;
  QPixmap FIcon;
};

// The window is made once, as a child of the editor, and reused with new content. The point is
// kept in character coordinates, which lets MoveBalloonPostScroll find it again after the view has
// moved.
bool TTextEditor::ShowBalloon(const String& ATitle, const String& AText, TBalloonIconKind AKind,
                              TBalloonPersistence APersistence, const TPoint& APoint) {
  if (!FHintWindow) FHintWindow = new TBalloonTip(this);
  FBalloonPoint = APoint;
  FBalloonPersistence = APersistence;
  FHintWindow->SetContent(QString::fromStdU16String(ATitle), QString::fromStdU16String(AText), AKind);
  const TPoint p = PhysicalPixelAtChar(APoint);
  // The stem points just below the character's cell, so the balloon does not cover the line it
  // speaks of.
  FHintWindow->PointAt(viewport()->mapToGlobal(QPoint(p.X + 1, p.Y + LineHeight(APoint.Y))));
  FHintWindow->show();
  // Only this persistence runs on the timer; the others stay until scrolling, a focus change or a
  // HideBalloonFor call that names them.
  if (APersistence == bpTime) FBalloonTimer->SetEnabled(true);
  return true;
}

void TTextEditor::HideBalloon() {
  if (FHintWindow) FHintWindow->hide();
}

bool TTextEditor::BalloonVisible() const { return FHintWindow && FHintWindow->isVisible(); }

QWidget* TTextEditor::BalloonWindow() const { return FHintWindow; }

String TTextEditor::BalloonTitle() const { return FHintWindow ? FHintWindow->Title().toStdU16String() : String(); }

String TTextEditor::BalloonText() const { return FHintWindow ? FHintWindow->Text().toStdU16String() : String(); }

// The caller lists the persistences its event puts an end to; a balloon of another kind stays up.
void TTextEditor::HideBalloonFor(std::initializer_list<TBalloonPersistence> APersistences) {
  if (!BalloonVisible()) return;
  for (TBalloonPersistence p : APersistences)
    if (p == FBalloonPersistence) return HideBalloon();
}

// Called when the view or one of the hooked windows has moved. Timed and scroll balloons end here;
// the others follow their character and are hidden once it leaves the text area.
void TTextEditor::MoveBalloonPostScroll() {
  if (!BalloonVisible()) return;
  if (FBalloonPersistence == bpTime || FBalloonPersistence == bpScroll) return HideBalloon();
  const TPoint p = PhysicalPixelAtChar(FBalloonPoint);
  const QPoint at(p.X + 1, p.Y + LineHeight(FBalloonPoint.Y));
  if (TextRect().contains(at)) FHintWindow->PointAt(viewport()->mapToGlobal(at));
  else HideBalloon();
}

// ---- Document switching ----

void TTextEditor::PushEditorState() {
  FTypeTimer->SetEnabled(false);
  TEditorState& s = FTextFile->EditorState();
  // The processor is kept by class name and looked up in FPDict on return, so no pointer is held
  // while the document is away.
  s.FormattingProcessor = FFormattingProcessor ? FFormattingProcessor->ClassName() : String();
  s.ScrollPos = FScrollPos;
  s.MultiSize = FMultiSize;
  s.Overwrite = FOverwrite;
  s.HiddenChrs = FShowHiddenCharacters;
  s.RulerVisible = RulerVisible();
  s.ZoomLevel = FZoom;
  if (FFormattingProcessor) {
    uint8_t* block = nullptr;
    const int32_t len = FFormattingProcessor->GetCache(block);
    s.SetFPCache(block, len);
  } else {
    s.ClearFPCache();
  }
  s.Valid = true;
}

void TTextEditor::SetTextFile(TTextFile* Value) {
  // Refused without a message while the editor is disabled, as during printing, or while a script
  // runs, since both work on the current document.
  if (!isEnabled() || FScriptRunning) return;
  FMultipleCarets = false;
  FCarets.clear();
  HideBalloon();
  FTypeTimer->SetEnabled(false);
  // Setting the same document again still drops the extra carets and the balloon. A null value
  // goes on, even when there is no document yet.
  if (Value && Value == FTextFile) return;

  // Controls, links and the bracket highlight belong to the old document, so they are removed
  // while FTextFile still points to it.
  if (!FLineControls.empty()) DeleteAllLineControls();
  ClearLinks();
  FListBoxSelection = false;
  ClearBracketHighlight();
  TTextFile* old = FTextFile;
  UnbindTextFile(old);
  // A document owned by the application is parked and left alive; one owned by the editor is
  // deleted. The processor's cache is cleared only after PushEditorState has read it.
  if (FTextFileOwner == tfoApplication) {
    PushEditorState();
    if (FFormattingProcessor) FFormattingProcessor->ClearCache();
  } else {
    delete old;
  }

  // Without a document the editor makes an empty one and owns it, so FTextFile is not null after a
  // switch.
  if (!Value) {
    FTextFileOwner = tfoEditor;
    Value = new TTextFile();
  }
  FTextFile = Value;
  FOldCaretPosY = Value->CaretPos().Y();
  BindTextFile(Value);

  TEditorState& s = Value->EditorState();
  // A document that was parked before gets its view back; one shown for the first time starts at
  // the top with no processor.
  if (s.Valid) {
    SetMultiSize(s.MultiSize);
    SetOverwrite(s.Overwrite);
    SetShowHiddenCharacters(s.HiddenChrs);
    SetRulerVisible(s.RulerVisible);
    SetZoom(s.ZoomLevel);
    auto it = FPDict.find(s.FormattingProcessor);
    TFormattingProcessor* fp = it == FPDict.end() ? nullptr : it->second;
    // A saved cache brings the colouring back, so the whole-file change is sent only without one.
    const bool cached = s.FPCache() != nullptr;
    AttachProcessor(fp, !cached);
    // When the processor refuses the saved cache, the whole-file change that was held back above
    // is sent after all.
    if (fp && cached && !fp->RestoreCache(s.FPCache(), s.FPCacheLen())) NotifyProcessor(ctFile, 0, 0, 0, 0);
    s.ClearFPCache();
    // Scrolling comes after the zoom and the ruler are back, so the position is applied to the
    // layout it was saved with.
    ScrollTo(s.ScrollPos.X, s.ScrollPos.Y, false);
  } else {
    SetMultiSize(false);
    AttachProcessor(nullptr, false);
    ScrollTo(0, 0, false);
  }

  RecreateCaret();
  UpdateScrollBars();
  viewport()->update();
  const bool readOnly = Value->EditMode == emReadOnly;
  // Notification 9 follows the read-only mode. It is touched only when the two differ, so
  // switching between two read-only documents does not add it twice.
  if (HasNotificationMessage(9) && !readOnly) RemoveNotification(9);
  else if (readOnly && !HasNotificationMessage(9)) AddNotification(9);
}

// ---- Visual-update lock and size hooks ----

void TTextEditor::BeginVisualUpdate() { ++FVisualUpdateLock; }

// Calls nest, and only the one that brings the count back to zero refreshes the view. AUpdate
// paints at once instead of waiting for the event loop.
void TTextEditor::EndVisualUpdate(bool AUpdate) {
  if (--FVisualUpdateLock != 0) return;
  viewport()->update();
  UpdateCaretPos();
  if (AUpdate) viewport()->repaint();
}

// Watches the editor and each parent up to its window, because the balloon is a window of its own
// and does not move along with them. The chain is read at the time of the call, so after a change
// of parent it must be hooked again.
void TTextEditor::SetSizeHooks() {
  RemoveSizeHooks();
  for (QWidget* w = this; w; w = w->isWindow() ? nullptr : w->parentWidget()) {
    w->installEventFilter(this);
    FSizeHookWindows.emplace_back(w);
  }
}

void TTextEditor::RemoveSizeHooks() {
  for (auto& w : FSizeHookWindows)
    if (w) w->removeEventFilter(this);
  FSizeHookWindows.clear();
}

// Only looks at moves and resizes; the event itself goes on to the base class.
bool TTextEditor::eventFilter(QObject* AWatched, QEvent* AEvent) {
  if ((AEvent->type() == QEvent::Move || AEvent->type() == QEvent::Resize) && !FSizeHookWindows.empty())
    MoveBalloonPostScroll();
  return QAbstractScrollArea::eventFilter(AWatched, AEvent);
}

// ---- Focus and size ----

void TTextEditor::focusInEvent(QFocusEvent* AEvent) {
  QAbstractScrollArea::focusInEvent(AEvent);
  ValidatePaintState();
  RecreateCaret();
  UpdateScrollMode();
  if ((SingleLine() && FLabelStyle) || (!FTextHint.empty() && FTextFile->Empty())) viewport()->update();
  // On entry a single-line editor selects its text from the end back to the start, which leaves
  // the caret in front. focusOutEvent drops that selection again.
  if (SingleLine()) {
    TCaretPos& caret = FTextFile->CaretPos();
    const int32_t last = FTextFile->LineCount() - 1;
    caret.SetPoint(static_cast<int32_t>(FTextFile->GetLine(last).size()), last, false);
    caret.SetPoint(0, 0, true);
  }
  if (FListBoxMode && FListBoxHideSelection) viewport()->update();
}

void TTextEditor::focusOutEvent(QFocusEvent* AEvent) {
  QAbstractScrollArea::focusOutEvent(AEvent);
  // Focus can leave while no document is attached, and what follows reads it.
  if (!FTextFile) return;
  FMultipleCarets = false;
  FCarets.clear();
  HideBalloon();
  DestroyCaret();
  if (SingleLine()) FTextFile->SelectNone();
  if (SingleLine() || (!FTextHint.empty() && FTextFile->Empty())) viewport()->update();
  if (FListBoxMode && FListBoxHideSelection) viewport()->update();
}

void TTextEditor::resizeEvent(QResizeEvent* AEvent) {
  QAbstractScrollArea::resizeEvent(AEvent);
  // A view that grows shows again what scrolled away while it was small (a console's first lines written before its
  // window had its size), as far as the document reaches; clamping only ever lowers the position.
  if (AEvent->size().height() > AEvent->oldSize().height() && FScrollPos.Y > 0) SetVertScroll(FScrollPos.Y, true);
  UpdateScrollBars();
  UpdateCaretPos();
  if (!FLineControls.empty()) UpdateLineControls();
}

void TTextEditor::enterEvent(QEnterEvent* AEvent) {
  QAbstractScrollArea::enterEvent(AEvent);
  UpdateScrollMode();
}

void TTextEditor::leaveEvent(QEvent* AEvent) {
  QAbstractScrollArea::leaveEvent(AEvent);
  if (!FLinks.empty()) {
    const int32_t prev = FPrevCharLinkIndex;
    // The indices are reset before the link is invalidated, so the repaint no longer finds it
    // under the mouse. The previous index is checked against the list, which may have become
    // shorter.
    FCharLinkIndex = FMouseDownLinkIndex = -1;
    if (prev >= 0 && prev < static_cast<int32_t>(FLinks.size())) {
      const THyperlink& l = *FLinks[static_cast<size_t>(prev)];
      InvalidateChange(ctBlock, l.Location.Y, l.Location.Y, l.Location.X, l.EndPos);
    }
  }
  viewport()->setToolTip(QString());
}

// ---- Context menu ----

TContextMenuChoice TTextEditor::ContextMenuChoice(bool AKeyboard, const TPoint& AClientPoint) {
  QMenu* menu = FHostPopupMenu ? FHostPopupMenu : FListBoxMode ? FListboxMenu : FPopupMenu;
  QMenu* ruler = FRulerPopupMenu ? FRulerPopupMenu : FRulerMenu;
  if (AKeyboard) {
    // With no caret to open at, the menu goes to the middle of the client area: (200, 150) for 400
    // by 300.
    if (!FCaretCreated || FListBoxMode) return {cmkMenu, menu, TPoint{ClientWidth() / 2, ClientHeight() / 2}};
    const TPoint c = CaretPos();
    const TPoint p = PhysicalPixelAtChar(c);
    return {cmkMenu, menu, TPoint{p.X, p.Y + LineHeight(c.Y)}};
  }
  if (AClientPoint.X >= ClientWidth() || AClientPoint.Y >= ClientHeight()) return {cmkInherited, nullptr, AClientPoint};
  // The zones are tested from right to left. With a ruler 30 wide and the selection bar ending at
  // 40, x = 50 is text, 35 is the bar, which has no menu, and 10 is the ruler.
  if (AClientPoint.X >= SelectionBarEdge()) {
    QWidget* child = viewport()->childAt(AClientPoint.X, AClientPoint.Y);
    if (child && child != FHintWindow) return {cmkChild, nullptr, AClientPoint};
    return {cmkMenu, menu, AClientPoint};
  }
  if (AClientPoint.X < FRulerWidth) return {cmkRuler, ruler, AClientPoint};
  return {cmkNone, nullptr, AClientPoint};
}

void TTextEditor::contextMenuEvent(QContextMenuEvent* AEvent) {
  const bool keyboard = AEvent->reason() == QContextMenuEvent::Keyboard;
  const QPoint at = viewport()->mapFrom(this, AEvent->pos());
  const TContextMenuChoice choice = ContextMenuChoice(keyboard, TPoint{at.x(), at.y()});
  if (choice.Kind == cmkInherited) return QAbstractScrollArea::contextMenuEvent(AEvent);
  if (choice.Kind == cmkChild) {
    AEvent->ignore();
    return;
  }
  // Custom items are attached before the test for an empty menu, so a menu made up of nothing else
  // still opens.
  if (choice.Kind == cmkMenu) AttachCustomMenuItems(choice.Menu);
  if (choice.Menu && !choice.Menu->isEmpty()) choice.Menu->popup(viewport()->mapToGlobal(QPoint(choice.At.X, choice.At.Y)));
  AEvent->accept();
}

void TTextEditor::SetBorderType(TBorderType Value) {
  FBorderType = Value;
  HideBalloon();
  switch (Value) {
    case btNone:
    case btSimpleColor: setFrameStyle(QFrame::NoFrame); break;
    case btWin32ThinLine: setFrameStyle(QFrame::Box | QFrame::Plain); break;
    case btWin32SunkenEdge: setFrameStyle(QFrame::Panel | QFrame::Sunken); break;
    case btThemeBorder: setFrameStyle(QFrame::StyledPanel | QFrame::Sunken); break;
  }
  if (Value == btSimpleColor) {
    setLineWidth(1);
  }
}
