// TTextEditor: construction and destruction, the document binding, effective colours, notifications and the
// document accessors.
#include <QPrinter>
#include <QApplication>
#include <QElapsedTimer>
#include <QMenu>
#include <QMessageBox>
#include <QScrollBar>

#include "EditorControlUnit.h"
#include "QBClipboard.h"
#include "QBFormat.h"
#include "TextEditor.h"
#include "TextEditorUnit.h"
#include "Zux.h"
#include "ModalDialog.h"

namespace {
// The flag marks the value as an index into the system palette, which ColorToRGB resolves into a
// plain RGB colour.
TColor SysColor(int32_t AIndex) { return ColorToRGB(kSysColorFlag | static_cast<TColor>(AIndex)); }

// Longest time in milliseconds that one call into the formatting processor may take before
// NotifyProcessor asks whether to go on with it.
constexpr int32_t SlowFormatterMs = 5000;
}  // namespace

// An unknown ID gives an empty string. RemoveNotification relies on this: it passes 0 when no
// notification is left, so its listener receives an empty text.
String GetNotificationStr(int32_t AMsgID) {
  switch (AMsgID) {
    case 1: return u"Drag to move the selection to the new position. (Press Esc to abort.)";
    case 2: return u"Drag to copy the selection to the new position. (Press Esc to abort.)";
    case 3: return u"You cannot edit a read-only line.";
    case 4: return u"Invalid operation.";
    case 5: return u"Printing...";
    case 6: return u"Scroll mode";
    case 7: return u"Script running... (Press Esc to abort.)";
    case 8: return u"Press F9 to show a list of related characters.";
    case 9: return u"Read-only mode";
    case 10: return u"Multi-caret mode. (Press Esc to abort.)";
    default: return String();
  }
}

TTextEditor::TTextEditor(QWidget* AOwner) : QAbstractScrollArea(AOwner) {
  FSPIScrollLines = QApplication::wheelScrollLines();
  FPrintSettings = std::make_unique<TPrintSettings>();
  resize(400, 200);
  // Qt no longer erases the viewport before a paint event, which avoids flicker but obliges the
  // paint code to cover every pixel of the area it is given.
  viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
  viewport()->setAutoFillBackground(false);
  // The scroll bars drive the scroll position through the scroll operations, never the other way round.
  connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int v) {
    // The comparison stops the echo: when the scroll operations themselves move the bar, the value
    // already matches FScrollPos and nothing is scrolled a second time.
    if (v != FScrollPos.Y) SetVertScroll(v, false);
  });
  connect(horizontalScrollBar(), &QScrollBar::valueChanged, this, [this](int v) {
    if (v != FScrollPos.X) SetHorzScroll(v);
  });

  // The timer repeats by nature, so the callback disables it first and the balloon is hidden once,
  // 10 seconds after the timer was enabled.
  FBalloonTimer = std::make_unique<TQtTimer>(10000, [this] { FBalloonTimer->SetEnabled(false); HideBalloon(); });
  FFallbackFonts = {"Arial Unicode MS", "Lucida Sans Unicode", "DejaVu Sans Mono", "Consolas", "Segoe UI"};
  SetBorderType(btThemeBorder);
  viewport()->setCursor(Qt::IBeamCursor);
  // Moves without a button pressed reach the control too: hyperlink hover and the cursor shapes follow them.
  viewport()->setMouseTracking(true);

  // The control starts with a document of its own, bound at once because the later steps and
  // nearly every method use FTextFile without a null test.
  FTextFile = new TTextFile();
  BindTextFile(FTextFile);

  // A new font is the platform's 8-point default, replaced by an installed family when it is not installed.
  FFont = QFont(QApplication::font().family(), 8);
  VerifyFont();
  UpdateEffectiveColors();
  FRulerFont = QFont(QApplication::font().family(), 8);
  // When this timer fires, TypeTimerEnd turns the typing done so far into a single "Typed" undo
  // step.
  FTypeTimer = std::make_unique<TQtTimer>(2000, [this] { TypeTimerEnd(); });

  FPopupMenu = new QMenu(this);
  FListboxMenu = new QMenu(this);
  FRulerMenu = new QMenu(this);
  FImagePopup = new QMenu(this);
  BuildImageMenu();
  BuildMenus();
  setAcceptDrops(true);
  viewport()->setAcceptDrops(true);

  // One-shot by disabling itself. The bracket highlight is looked up only if bracket matching is
  // still on when the timer fires.
  FBlinkRemover = std::make_unique<TQtTimer>(500, [this] {
    FBlinkRemover->SetEnabled(false);
    if (FMatchBrackets) BracketHighlightAtCaret();
  });
  setFocusPolicy(Qt::StrongFocus);
  FXDRAG = FYDRAG = std::abs(QApplication::startDragDistance());

  // The flash time covers a full on and off cycle, so each phase lasts half of it: 1000 ms gives a
  // toggle every 500 ms. Zero or less means the platform wants no blinking; then no timer exists
  // and FCaretBlinkTimer stays null.
  const int flash = QApplication::cursorFlashTime();
  if (flash > 0) {
    FCaretBlinkTimer = std::make_unique<QTimer>();
    FCaretBlinkTimer->setInterval(flash / 2);
    connect(FCaretBlinkTimer.get(), &QTimer::timeout, this, [this] {
      FCaretBlinkOn = !FCaretBlinkOn;
      // The phase keeps toggling while the caret is hidden, but only a visible caret costs a
      // repaint, and then just of its own rectangle.
      if (FCaretVisible) viewport()->update(FCaretRect);
    });
  }

  // From here on a theme change reaches this editor, so the colours and the viewport must already
  // be set up.
  AddLiveEditor(this);
  // Gives the history its first version. The record goes straight to the document, not through
  // AddUndoStep, which adds nothing while a script runs.
  FTextFile->AddUndoRecord(u"Document created", UID_UNKNOWN);
  if (EditorCreatedHook) EditorCreatedHook(this);
}

TTextEditor::~TTextEditor() {
  // Off the live list first, so a theme change during destruction never reaches this control.
  RemoveLiveEditor(this);
  // The hooks, timers and line controls go while the document is still there, in case their
  // removal has to look at it.
  RemoveSizeHooks();
  FNotificationTimers.clear();
  FLineControls.clear();
  if (FTextFile) {
    // The document's callbacks capture this control. They are cleared before a delete, so that the
    // document's destructor cannot call into a half-destroyed editor, and also for a document
    // owned elsewhere, which lives on.
    UnbindTextFile(FTextFile);
    if (FTextFileOwner == tfoEditor) delete FTextFile;
    FTextFile = nullptr;
  }
  // The processor is not owned and may outlive the editor. Only the callbacks that capture this
  // control are taken off it; the object itself is left alone.
  if (FFormattingProcessor) {
    FFormattingProcessor->OnGetLineWidth = nullptr;
    FFormattingProcessor->OnGetChar = nullptr;
    FFormattingProcessor->OnGetLineCount = nullptr;
    FFormattingProcessor->OnGetWord = nullptr;
    FFormattingProcessor->OnGetWordBoundary = nullptr;
    FFormattingProcessor->OnChange = nullptr;
  }
}

// ---- Document binding ----

void TTextEditor::BindTextFile(TTextFile* ADoc) {
  // Each callback captures this control, so every one set here needs its counterpart in
  // UnbindTextFile, and a document must be unbound before the editor goes away.
  ADoc->OnChange = [this](void*, TChangeType T, int32_t D1, int32_t D2, int32_t D3, int32_t D4) {
    TextChange(T, D1, D2, D3, D4);
  };
  ADoc->OnCaretPosChange = [this](void*) { CaretMove(); };
  ADoc->OnCaretPosSelChange = [this](void*, TChangeType T, int32_t D1, int32_t D2, int32_t D3, int32_t D4) {
    InvalidateChange(T, D1, D2, D3, D4);
  };
  ADoc->OnInputError = [this](void*) { InputErrorHandler(); };
  ADoc->OnReadOnlyError = [this](void*) { ReadOnlyErrorHandler(); };
  ADoc->OnFileModified = [this](void*) { ModifiedHandler(); };
  ADoc->OnLineChange = [this](void*, TLineChangeType T, int32_t From) { LineChangeHandler(T, From); };
  ADoc->OnLineClassChange = [this](void*, int32_t L) { LineClassChangeHandler(L); };
  // A removed control stays in the list, hidden, so that an undo that brings its line back shows it again.
  ADoc->OnControlRemoved = [](void*, int32_t) {};
  ADoc->OnGetControlText = [this](void*, int32_t L, String& T) { ControlTextHandler(L, T); };
  ADoc->OnBookmarksMoved = [this](void*) {
    InvalidateRuler();
    if (OnBookmarksMoved) OnBookmarksMoved(this);
  };
  ADoc->OnFindDataClear = [this](void*) {
    // Without a valid paint state nothing is repainted here, but the listener is still told.
    if (FValidPaintState) viewport()->update();
    if (OnFindDataClear) OnFindDataClear(this);
  };
  ADoc->OnLockVisualUpdates = [this](void*) { ++FVisualUpdateLock; };
  // Locks nest: after two locks the first unlock only brings the counter to 1, and the second
  // reaches 0 and updates the caret once for all changes in between.
  ADoc->OnUnlockVisualUpdates = [this](void*) {
    if (--FVisualUpdateLock == 0) UpdateCaretPos();
  };
  // The control keeps its own copies of these settings and hands them to each document it binds,
  // so they survive a change of document.
  ADoc->IndentSize = FIndentSize;
  ADoc->AutoIndent = FAutoIndent;
  ADoc->SetCaretAfterEOL(FCaretAfterEOL);
}

// Mirrors BindTextFile callback by callback. The indent and caret settings stay with the document.
void TTextEditor::UnbindTextFile(TTextFile* ADoc) {
  ADoc->OnChange = nullptr;
  ADoc->OnCaretPosChange = nullptr;
  ADoc->OnCaretPosSelChange = nullptr;
  ADoc->OnInputError = nullptr;
  ADoc->OnReadOnlyError = nullptr;
  ADoc->OnFileModified = nullptr;
  ADoc->OnLineChange = nullptr;
  ADoc->OnLineClassChange = nullptr;
  ADoc->OnControlRemoved = nullptr;
  ADoc->OnGetControlText = nullptr;
  ADoc->OnBookmarksMoved = nullptr;
  ADoc->OnFindDataClear = nullptr;
  ADoc->OnLockVisualUpdates = nullptr;
  ADoc->OnUnlockVisualUpdates = nullptr;
}

// Needs a processor: both callers make sure that one is attached. The call is timed, and if it
// took longer than SlowFormatterMs and the question is answered with yes, the processor is
// detached. The record is a local copy, so it can still be returned after that.
TChangeRecord TTextEditor::NotifyProcessor(TChangeType ChangeType, int32_t Data1, int32_t Data2, int32_t Data3,
                                           int32_t Data4) {
  QElapsedTimer clock;
  clock.start();
  TChangeRecord r = FFormattingProcessor->FileChangeNotification(ChangeType, Data1, Data2, Data3, Data4);
  if (clock.elapsed() > SlowFormatterMs && SlowFormatterQuestion()) SetFormattingProcessor(nullptr);
  return r;
}

// Runs for each change the document reports. The order matters: stale links go first, then the
// processor sees the change and the area to repaint is found, then extents, scroll bars and line
// controls follow the new text, and OnChange comes last, when the control is consistent again.
void TTextEditor::TextChange(TChangeType ChangeType, int32_t Data1, int32_t Data2, int32_t Data3, int32_t Data4) {
  if (FTextFile->Empty()) FListBoxSelection = false;
  // Links hold line and column positions, which the edit may have shifted, so all of them are
  // dropped.
  if (!FLinks.empty()) {
    ClearLinks();
    if (FValidPaintState) viewport()->update();
  }
  // The area of the edit itself. With a processor it is passed on together with the processor's
  // answer, because an edit can change the formatting of text outside it.
  const TChangeRecord area = MakeChangeRecord(ChangeType, Data1, Data2, Data3, Data4);
  if (FFormattingProcessor)
    InvalidateProcessorChange(NotifyProcessor(ChangeType, Data1, Data2, Data3, Data4), area);
  else
    InvalidateChange(area.ChangeType, area.Data1, area.Data2, area.Data3, area.Data4);
  // Cell widths can differ from line to line here, so the longest line in characters need not be
  // the widest: 80 cells of 8 pixels make 640, while 50 cells of 16 make 800. Hence each line is
  // measured again on every change.
  if (FMultiSize) {
    FCachedHorizontalExtent = 0;
    for (int32_t i = 0; i < FTextFile->LineCount(); ++i)
      FCachedHorizontalExtent = std::max(FCachedHorizontalExtent, FTextFile->GetVirtualLineWidth(i) * CellWidth(i));
  }
  UpdateScrollBars();
  if (!FLineControls.empty()) UpdateLineControls();
  if (OnChange) OnChange(this);
}

void TTextEditor::InputErrorHandler() { InputError(); }

void TTextEditor::ReadOnlyErrorHandler() {
  if (FErrorMessageOnReadOnlyError)
  {
    QMessageBox box(QMessageBox::Information, "Read only", "You cannot edit a read-only line.", QMessageBox::Ok, this);
    ShowModal(box);
  }
  // The notification appears whether or not the message box is enabled, and takes itself away
  // after FNotifyMsgDuration.
  AddTimedNotification(3);
}

void TTextEditor::ModifiedHandler() {
  HideBalloonFor({bpTime, bpScroll, bpCaretPos, bpModify});
  if (OnModified) OnModified(this);
}

void TTextEditor::LineChangeHandler(TLineChangeType AChangeType, int32_t AFrom) {
  // Line metrics are needed for the text as well, so they are renewed before the early return for
  // a hidden ruler.
  if (FMultiSize) RecalcLineMetrics();
  if (!RulerVisible()) return;
  // An appended line leaves the numbers above it as they were, so one ruler line is enough; other
  // changes can shift the lines below them.
  if (AChangeType == lctAppend) InvalidateRulerLine(FTextFile->LineCount() - 1);
  else InvalidateRuler();
}

void TTextEditor::LineClassChangeHandler(int32_t ALineIndex) {
  // A new class can change the height of the line and so move everything beneath it. The repaint
  // therefore runs from this line through the last one and the area after the text. With uniform
  // sizes the line alone is enough.
  if (FMultiSize) {
    RecalcLineMetrics();
    UpdateScrollBars();
    InvalidateChange(ctLineRange, ALineIndex, FTextFile->LineCount() - 1);
    InvalidateChange(ctPostFile);
    InvalidateRuler();
  } else {
    InvalidateChange(ctLine, ALineIndex);
  }
  // On the caret's own line the caret's size may have changed, so it is built anew; elsewhere only
  // its position can have moved.
  if (ALineIndex == FTextFile->CaretPos().Y()) RecreateCaret();
  else UpdateCaretPos();
}

// The three members are indexes into FLinks, so they must be reset to -1, meaning none, together
// with the list.
void TTextEditor::ClearLinks() {
  FLinks.clear();
  FCharLinkIndex = FPrevCharLinkIndex = FMouseDownLinkIndex = -1;
}

// Setting the processor that is already attached does nothing, which spares a full pass over the
// text.
void TTextEditor::SetFormattingProcessor(TFormattingProcessor* Value) {
  if (Value != FFormattingProcessor) AttachProcessor(Value, true);
}

// The callbacks are installed before the whole-file notification, since the processor reads the
// text through them while it handles it. Null detaches: no callbacks, no notification, just a
// repaint.
void TTextEditor::AttachProcessor(TFormattingProcessor* Value, bool AWholeFileChange) {
  FFormattingProcessor = Value;
  if (Value) {
    Value->OnGetLineWidth = [this](int32_t L) { return FTextFile->GetVirtualLineWidth(L); };
    Value->OnGetChar = [this](int32_t L, int32_t C) { return FTextFile->GetChar(L, C); };
    Value->OnGetLineCount = [this] { return FTextFile->LineCount(); };
    Value->OnGetWord = [this](const TPoint& P, bool Ident) { return FTextFile->GetWord(P, Ident); };
    Value->OnGetWordBoundary = [this](const TPoint& P, int32_t& SP, int32_t& EP) {
      return FTextFile->GetWordBoundary(P, SP, EP);
    };
    Value->OnChange = [this](void*) { if (FValidPaintState) viewport()->update(); };
    if (AWholeFileChange) NotifyProcessor(ctFile, 0, 0, 0, 0);
  }
  if (FValidPaintState) viewport()->update();
}

// Processors are kept by class name, and a later one with the same name replaces the earlier. Null
// is ignored.
void TTextEditor::RegisterFP(TFormattingProcessor* AFormattingProcessor) {
  if (AFormattingProcessor) FPDict[AFormattingProcessor->ClassName()] = AFormattingProcessor;
}

// ---- Effective colours ----

void TTextEditor::UpdateEffectiveColors() {
  const bool enabled = isEnabled();
  if (FUseZuxThemes) {
    TUxTheme theme = TUx::CurrentTheme();
    FBkColor = SysColor(COLOR_WINDOW);
    FFgColor = SysColor(enabled ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT);
    FSelBkColor = theme.ActiveCaptionColor;
    FSelFgColor = theme.ActiveCaptionTextColor();
  } else if (FUseSystemColors) {
    FBkColor = SysColor(COLOR_WINDOW);
    FFgColor = SysColor(enabled ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT);
    FSelBkColor = SysColor(COLOR_HIGHLIGHT);
    FSelFgColor = SysColor(COLOR_HIGHLIGHTTEXT);
  } else {
    FBkColor = ColorToRGB(FBackgroundColor);
    FFgColor = ColorToRGB(FForegroundColor);
    FSelBkColor = ColorToRGB(FSelBackgroundColor);
    FSelFgColor = ColorToRGB(FSelForegroundColor);
  }
}

void TTextEditor::ThemeChanged() {
  UpdateEffectiveColors();
  viewport()->update();
}

void TTextEditor::SetUseSystemColors(bool Value) {
  FUseSystemColors = Value;
  ThemeChanged();
}

// FUseSystemColors is set for either value, so switching the themes off leads to the system
// colours and not to the control's own ones.
void TTextEditor::SetUseZuxThemes(bool Value) {
  FUseZuxThemes = Value;
  FUseSystemColors = true;
  ThemeChanged();
}

// The colour is stored in any case but shows only while both the Zux and the system colour flags
// are off. The same holds for the three setters below.
void TTextEditor::SetBackgroundColor(TColor Value) {
  FBackgroundColor = Value;
  ThemeChanged();
}

void TTextEditor::SetForegroundColor(TColor Value) {
  FForegroundColor = Value;
  ThemeChanged();
}

void TTextEditor::SetSelBackgroundColor(TColor Value) {
  FSelBackgroundColor = Value;
  ThemeChanged();
}

void TTextEditor::SetSelForegroundColor(TColor Value) {
  FSelForegroundColor = Value;
  ThemeChanged();
}

void TTextEditor::changeEvent(QEvent* AEvent) {
  QAbstractScrollArea::changeEvent(AEvent);
  // The text colour depends on the enabled state, so it has to be worked out again.
  if (AEvent->type() == QEvent::EnabledChange) ThemeChanged();
}

// ---- Notifications ----

void TTextEditor::AddNotification(int32_t AID) {
  std::erase(FNotifications, AID);
  FNotifications.push_back(AID);
  if (OnNotification) OnNotification(this, static_cast<uint32_t>(AID), false);
  if (OnSimpleNotification) OnSimpleNotification(this, static_cast<uint32_t>(AID), GetNotificationStr(AID));
}

void TTextEditor::AddTimedNotification(int32_t AID) {
  AddNotification(AID);
  // Each ID has one timer, made at first use and kept. Adding the same notification again restarts
  // it, so the message stays for the full duration counted from the last time.
  auto& timer = FNotificationTimers[AID];
  if (!timer) {
    timer = std::make_unique<QTimer>();
    timer->setSingleShot(true);
    connect(timer.get(), &QTimer::timeout, this, [this, AID] { RemoveNotification(AID); });
  }
  timer->start(FNotifyMsgDuration);
}

void TTextEditor::RemoveNotification(int32_t AID) {
  auto it = std::find(FNotifications.rbegin(), FNotifications.rend(), AID);
  if (it == FNotifications.rend()) return;
  // The base of a reverse iterator lies one element further on, so the step with std::next is
  // needed to erase the element that was found.
  FNotifications.erase(std::next(it).base());
  // Otherwise a timer still running could later remove a newer notification with the same ID.
  if (auto t = FNotificationTimers.find(AID); t != FNotificationTimers.end()) t->second->stop();
  if (OnNotification) OnNotification(this, static_cast<uint32_t>(AID), true);
  // The message below becomes current again: with 9 and then 3 in the list, removing 3 reports the
  // text of 9.
  const int32_t top = FNotifications.empty() ? 0 : FNotifications.back();
  if (OnSimpleNotification) OnSimpleNotification(this, static_cast<uint32_t>(top), GetNotificationStr(top));
}

bool TTextEditor::HasNotificationMessage(int32_t AMsgID) const {
  return std::find(FNotifications.begin(), FNotifications.end(), AMsgID) != FNotifications.end();
}

// ---- Document accessors and document settings ----

void TTextEditor::SetEditMode(TEditMode Value) {
  // Strict read-only cannot be left through this setter; the call is dropped without a message.
  if (FTextFile->EditMode == emReadOnly && FTextFile->StrictReadOnly) return;
  // The notification follows real transitions only, so setting read-only twice does not raise it
  // again.
  if (Value == emReadOnly && FTextFile->EditMode != emReadOnly) AddNotification(9);
  else if (Value != emReadOnly && FTextFile->EditMode == emReadOnly) RemoveNotification(9);
  FTextFile->EditMode = Value;
  RecreateCaret();
}

// The document's value counts. It is copied back into the control's field, so that the next
// document bound receives the current setting.
bool TTextEditor::CaretAfterEOL() {
  FCaretAfterEOL = FTextFile->CaretAfterEOL();
  return FCaretAfterEOL;
}

void TTextEditor::SetCaretAfterEOL(bool Value) {
  FCaretAfterEOL = Value;
  FTextFile->SetCaretAfterEOL(Value);
}

void TTextEditor::SetIndentSize(int32_t Value) {
  FIndentSize = Value;
  FTextFile->IndentSize = Value;
}

void TTextEditor::SetAutoIndent(bool Value) {
  FAutoIndent = Value;
  FTextFile->AutoIndent = Value;
}

// A selection of a single character answers for both this method and GetCharBeforeCaret, whichever
// end of it the caret is on.
char16_t TTextEditor::GetCharAtCaret() const {
  if (FTextFile->SelLength() == 1) {
    String s = FTextFile->SelText();
    if (s.size() == 1) return s[0];
  }
  TPoint c = CaretPos();
  const String& line = FTextFile->GetLine(c.Y);
  // The caret may stand at or beyond the end of the line; the result is then a zero character.
  return c.X < static_cast<int32_t>(line.size()) ? line[static_cast<size_t>(c.X)] : u'\0';
}

char16_t TTextEditor::GetCharBeforeCaret() const {
  if (FTextFile->SelLength() == 1) {
    String s = FTextFile->SelText();
    if (s.size() == 1) return s[0];
  }
  TPoint c = CaretPos();
  const String& line = FTextFile->GetLine(c.Y);
  // In "abc" column 3 gives 'c', while column 0 and column 5 both give a zero character.
  return c.X > 0 && c.X <= static_cast<int32_t>(line.size()) ? line[static_cast<size_t>(c.X - 1)] : u'\0';
}

bool TTextEditor::GetWordBoundary(int32_t& StartPos, int32_t& EndPos) const {
  return FTextFile && FTextFile->GetWordBoundary(StartPos, EndPos);
}

bool TTextEditor::GetWordBoundary(const TPoint& Point, int32_t& StartPos, int32_t& EndPos) const {
  return FTextFile && FTextFile->GetWordBoundary(Point, StartPos, EndPos);
}

// The control's own links are tried first, then the document looks for an address in the text.
// AURL is empty if neither finds one.
bool TTextEditor::GetURLAtCaret(String& AURL) const {
  AURL.clear();
  if (!FTextFile) return false;
  TPoint c = CaretPos();
  for (const auto& link : FLinks)
    if (link->Location.Y == c.Y && c.X >= link->Location.X && c.X <= link->EndPos) {
      AURL = link->URL();
      return true;
    }
  return FTextFile->GetURLAtCaret(AURL);
}

void TTextEditor::SetSingleLine(bool Value) {
  FTextFile->SetSingleLine(Value);
  if (Value) {
    FRulerWidth = FMarginLeft = FMarginRight = FMarginTop = FMarginBottom = 0;
    // A single line has nothing to scroll vertically, so an old offset would leave it out of view.
    FScrollPos.Y = 0;
  }
  // A single-line field leaves Tab and Return to its surroundings, for moving the focus or
  // confirming a dialog.
  FWantTab = FWantReturn = !Value;
  ApplyScrollBarPolicy();
  ApplyAutoHeight();
  UpdateScrollBars();
  viewport()->update();
}
