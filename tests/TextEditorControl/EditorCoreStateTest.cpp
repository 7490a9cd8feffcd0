// Edit modes, notifications, document switching with the parked view state, the visual-update lock, the caret
// and the context-menu choice of the editor control.
#include <QMenu>
#include <QElapsedTimer>
#include <QPaintEvent>

#include <cstring>

#include "EditorControlUnit.h"
#include "EditorFixture.h"
#include "QBClipboard.h"
#include "QBKeyboard.h"

using EditorCoreState = TEditorTest;

// Checks the state the control keeps around a document: edit mode, notifications, view settings,
// repaint lock, caret, context menu and balloon. Much of it depends on which document is shown: on
// a switch the old document takes the view state with it, and it comes back when that document
// returns. Small helper classes record what the control does, one as a formatting processor and
// one as an event filter counting paints. Tests flush pending events before counting, so that
// earlier changes do not mix with the one under test.
TEST_F(EditorCoreState, StrictlyReadOnlyDocumentKeepsItsMode) {
  Editor->SetEditMode(emReadOnly);
  EXPECT_TRUE(Editor->HasNotificationMessage(9));
  // With this flag the request for emText is ignored, and it has to be cleared before the mode can
  // change.
  Editor->TextFile()->StrictReadOnly = true;
  Editor->SetEditMode(emText);
  EXPECT_EQ(Editor->EditMode(), emReadOnly);
  EXPECT_TRUE(Editor->HasNotificationMessage(9));
  Editor->TextFile()->StrictReadOnly = false;
  Editor->SetEditMode(emText);
  EXPECT_EQ(Editor->EditMode(), emText);
  EXPECT_FALSE(Editor->HasNotificationMessage(9));
}

TEST_F(EditorCoreState, NotificationStack) {
  std::vector<std::pair<uint32_t, String>> shown;
  Editor->OnSimpleNotification = [&](void*, uint32_t Id, const String& Text) { shown.emplace_back(Id, Text); };
  Editor->AddNotification(6);
  // Adding the same id again does not stack it twice, so the count is 2 and a single removal takes
  // it away.
  Editor->AddNotification(6);
  Editor->AddNotification(5);
  EXPECT_EQ(Editor->NotificationCount(), 2);
  Editor->RemoveNotification(5);
  // This fits one call for each of the three adds, the repeated one included, and one for the
  // removal, which brings 6 back to the top.
  ASSERT_EQ(shown.size(), 4u);
  EXPECT_EQ(shown.back(), (std::pair<uint32_t, String>{6, u"Scroll mode"}));
  Editor->RemoveNotification(6);
  // With nothing left, the handler gets id 0 and an empty text, which tells it to clear the
  // display.
  EXPECT_EQ(shown.back(), (std::pair<uint32_t, String>{0, u""}));
  Editor->RemoveNotification(6);  // absent: nothing
  EXPECT_EQ(shown.size(), 5u);
  EXPECT_EQ(GetNotificationStr(11), u"");
}

TEST_F(EditorCoreState, InputErrorBeepsAndShowsATimedNotification) {
  Editor->SetNotificationMsgDuration(20);
  // The counter is not reset for a test, so the check compares with its value from before.
  const uint32_t beeps = HeadlessBeepCount();
  SetBeepHook(nullptr);
  EXPECT_THROW(Editor->TextFile()->Left(false, false, false), EAbort);  // at the document start
  EXPECT_EQ(HeadlessBeepCount(), beeps + 1);
  EXPECT_TRUE(Editor->HasNotificationMessage(4));
  QElapsedTimer t;
  // Events have to run for the notification's timer to fire. The limit of two seconds turns a
  // missing timer into a failed check instead of an endless loop.
  t.start();
  while (Editor->HasNotificationMessage(4) && t.elapsed() < 2000) QApplication::processEvents();
  EXPECT_FALSE(Editor->HasNotificationMessage(4));
}

namespace {
// Keeps its "colouring" as a counter; the cache block carries it.
class TCountingProcessor : public TFormattingProcessor {
 public:
  String ClassName() const override { return u"TCountingProcessor"; }
  void GetCharFormat(int32_t, int32_t, char16_t, TFontRecord&) override {}
  TCSSRules GetCSSRules() override { return {}; }
  int32_t GetCharCSSClass(int32_t, int32_t, char16_t) override { return 0; }
  void ApplyColorScheme(const TColorScheme&) override {}
  TChangeRecord FileChangeNotification(TChangeType T, int32_t, int32_t, int32_t, int32_t) override {
    // Counts just the changes that cover the whole file, which stand for a full re-colouring.
    if (T == ctFile) ++WholeFileChanges;
    return MakeChangeRecord(ctNone);
  }
  int32_t GetCache(uint8_t*& ACache) override {
    // The block comes from new[] and no pointer to it is kept here, so the receiver has to release
    // it.
    ACache = new uint8_t[4];
    std::memcpy(ACache, &State, 4);
    return 4;
  }
  bool RestoreCache(uint8_t* ACache, int32_t ASize) override {
    // A block of another size is refused before State is touched.
    if (ASize != 4) return false;
    std::memcpy(&State, ACache, 4);
    ++Restores;
    return true;
  }
  // Makes a dropped cache visible: State goes from 42 to 0 and can return to 42 only through
  // RestoreCache or an assignment.
  void ClearCache() override { State = 0; }
  int32_t State = 0, WholeFileChanges = 0, Restores = 0;
};
}  // namespace

TEST_F(EditorCoreState, ApplicationOwnedDocumentGetsItsViewBack) {
  TCountingProcessor fp;
  Editor->RegisterFP(&fp);
  auto doc = std::make_unique<TTextFile>();
  // The documents in this test belong to its unique_ptrs, so the control must not own them.
  Editor->SetTextFileOwner(tfoApplication);
  Editor->SetTextFile(doc.get());
  String text;
  for (int i = 0; i < 50; ++i) text += u"line\r\n";
  doc->SetPlainText(text);
  Editor->SetFormattingProcessor(&fp);
  // Set after the processor is attached, so the value parked with the document is the 42 looked
  // for later.
  fp.State = 42;
  Editor->SetZoom(150);
  Editor->SetRulerVisible(false);
  Editor->SetOverwrite(true);
  Editor->ScrollTo(0, 32, false);
  // If the view had not scrolled, the later check of the restored position would prove nothing.
  ASSERT_EQ(Editor->ScrollPos(), (TPoint{0, 32}));

  auto other = std::make_unique<TTextFile>();
  // The switch parks zoom, ruler, overwrite mode, scroll position and the processor's block in the
  // old document, then clears the processor.
  Editor->SetTextFile(other.get());
  EXPECT_TRUE(doc->EditorState().Valid);
  EXPECT_EQ(fp.State, 0);  // the processor dropped its cache
  EXPECT_EQ(Editor->Zoom(), 150);  // the other document has no state: the view stays as it was
  // Taken after the switch away, so the comparison below covers the return alone.
  const int32_t wholeFile = fp.WholeFileChanges;

  Editor->SetTextFile(doc.get());
  EXPECT_EQ(Editor->Zoom(), 150);
  EXPECT_FALSE(Editor->RulerVisible());
  EXPECT_TRUE(Editor->Overwrite());
  EXPECT_EQ(Editor->ScrollPos(), (TPoint{0, 32}));
  EXPECT_EQ(Editor->FormattingProcessor(), &fp);
  EXPECT_EQ(fp.State, 42);
  EXPECT_EQ(fp.Restores, 1);
  EXPECT_EQ(fp.WholeFileChanges, wholeFile);  // no full re-colouring
  // The block has been used up: once restored, the document no longer holds it.
  EXPECT_EQ(doc->EditorState().FPCache(), nullptr);
  // Passing null also sets the owner back to the editor, while doc stays with the test.
  Editor->SetTextFile(nullptr);  // a new document the control owns
  EXPECT_EQ(Editor->TextFileOwner(), tfoEditor);
  EXPECT_NE(Editor->TextFile(), doc.get());
}

TEST_F(EditorCoreState, SwitchingIsRefusedWhileDisabled) {
  TTextFile* mine = Editor->TextFile();
  TTextFile doc;
  Editor->setEnabled(false);
  // A disabled control ignores the request without an exception and keeps its document.
  Editor->SetTextFile(&doc);
  EXPECT_EQ(Editor->TextFile(), mine);
}

TEST_F(EditorCoreState, ReadOnlyNotificationFollowsTheShownDocument) {
  auto ro = std::make_unique<TTextFile>();
  // The mode is set before the document is shown, so the notification has to come from the switch
  // itself and not from SetEditMode.
  ro->EditMode = emReadOnly;
  Editor->SetTextFileOwner(tfoApplication);
  Editor->SetTextFile(ro.get());
  EXPECT_TRUE(Editor->HasNotificationMessage(9));
  auto rw = std::make_unique<TTextFile>();
  Editor->SetTextFile(rw.get());
  EXPECT_FALSE(Editor->HasNotificationMessage(9));
}

namespace {
// Counts the paint events of a widget.
class TPaintCounter : public QObject {
 public:
  int Paints = 0;
  QRegion LastRegion;
  bool eventFilter(QObject*, QEvent* AEvent) override {
    if (AEvent->type() == QEvent::Paint) {
      ++Paints;
      LastRegion = static_cast<QPaintEvent*>(AEvent)->region();
    }
    // False lets the event go on to the widget, so counting does not suppress the painting.
    return false;
  }
};
}  // namespace

TEST_F(EditorCoreState, SecondEndVisualUpdateDoesNotRepaint) {
  TPaintCounter counter;
  Editor->viewport()->installEventFilter(&counter);
  ProcessEvents();
  counter.Paints = 0;
  Editor->BeginVisualUpdate();
  Editor->TextFile()->SetPlainText(u"a\r\nb");  // no repaint while locked
  ProcessEvents();
  EXPECT_EQ(counter.Paints, 0);
  Editor->EndVisualUpdate(true);
  // Checked without running events first: the last end repaints at once and does not queue the
  // paint.
  EXPECT_EQ(counter.Paints, 1);
  // One end too many takes the lock from 0 to -1 and paints nothing.
  Editor->EndVisualUpdate(true);
  ProcessEvents();
  EXPECT_EQ(counter.Paints, 1);
  EXPECT_EQ(Editor->VisualUpdateLock(), -1);
  Editor->viewport()->removeEventFilter(&counter);
}

TEST_F(EditorCoreState, ChangesRepaintTheirArea) {
  Load({"abc", "defgh"});
  const TSize cell = Editor->CellSize();
  TPaintCounter counter;
  Editor->viewport()->installEventFilter(&counter);
  struct Case {
    TChangeType Kind;
    // Their meaning depends on Kind: line and column for ctChar, first and last line for
    // ctLineRange.
    int32_t D1, D2, D3, D4;
    QRect Area;
  };
  const int w = Editor->viewport()->width();
  const Case cases[] = {
      {ctChar, 1, 2, 0, 0, QRect(80 + 2 * cell.cx, 4 + cell.cy, cell.cx, cell.cy)},
      {ctLine, 1, 0, 0, 0, QRect(0, 4 + cell.cy, w, cell.cy)},
      {ctLineFrom, 0, 1, 0, 0, QRect(80 + cell.cx, 4, w - 80 - cell.cx, cell.cy)},
      {ctLineRange, 0, 1, 0, 0, QRect(0, 4, w, 2 * cell.cy)},
      {ctBlock, 0, 1, 1, 2, QRect(80 + cell.cx, 4, 2 * cell.cx, 2 * cell.cy)},
  };
  for (const Case& c : cases) {
    // Qt merges waiting updates into one paint, so leftovers are painted first and the recorded
    // region belongs to this case.
    ProcessEvents();
    Editor->InvalidateChange(c.Kind, c.D1, c.D2, c.D3, c.D4);
    ProcessEvents();
    EXPECT_EQ(counter.LastRegion.boundingRect(), c.Area) << int(c.Kind);
  }
  Editor->viewport()->removeEventFilter(&counter);
}

TEST_F(EditorCoreState, CaretShapeAndColour) {
  Editor->SetUseSystemColors(false);
  Editor->SetForegroundColor(0x123456);
  Load({"abc", "def"});
  Focus();
  ASSERT_TRUE(Editor->CaretVisible());
  const TSize cell = Editor->CellSize();
  EXPECT_EQ(Editor->CaretRect(), QRect(80, 4, 2, cell.cy));
  EXPECT_EQ(Editor->CaretColor(), 0x123456u);
  Editor->SetOverwrite(true);
  // Insert mode has a bar 2 pixels wide; overwrite mode covers the whole cell.
  EXPECT_EQ(Editor->CaretRect().width(), cell.cx);
  Editor->SetEditMode(emReadOnly);
  // Grey marks a caret where typing is not accepted in place: anywhere in read-only mode, and
  // above the last line in a console.
  EXPECT_EQ(Editor->CaretColor(), 0x808080u);
  Editor->SetEditMode(emConsole);
  EXPECT_EQ(Editor->CaretColor(), 0x808080u);  // above the console's last line
  Editor->TextFile()->CaretPos().SetPoint(1, 1, false);
  EXPECT_EQ(Editor->CaretColor(), 0x123456u);
  EXPECT_EQ(Editor->CaretRect().topLeft(), QPoint(80 + cell.cx, 4 + cell.cy));
  Editor->clearFocus();
  ProcessEvents();
  EXPECT_FALSE(Editor->CaretVisible());
}

namespace {
// Kept outside the test because TestToggled is a plain function and cannot capture a local.
bool GScrollLock = false;
bool TestToggled(int32_t AKey) { return AKey == VK_SCROLL && GScrollLock; }
}  // namespace

TEST_F(EditorCoreState, ScrollModeByScrollLockOrLeftAltAlone) {
  // The mode holds when exactly one of left Alt and Scroll Lock is on and Shift is up; both
  // together cancel each other.
  const struct {
    bool Alt, Lock, Shift, On;
  } cases[] = {{true, false, false, true},  {false, true, false, true}, {true, true, false, false},
               {false, false, false, false}, {true, false, true, false}, {false, true, true, false}};
  for (const auto& c : cases) EXPECT_EQ(ScrollModeHolds(c.Alt, c.Lock, c.Shift), c.On);
  SetKeyToggledSource(TestToggled);
  GScrollLock = true;
  // The key state is read during this call, so a change of the flag shows only after the next one.
  Editor->UpdateScrollMode();
  EXPECT_TRUE(Editor->ScrollMode());
  EXPECT_TRUE(Editor->HasNotificationMessage(6));
  GScrollLock = false;
  Editor->UpdateScrollMode();
  EXPECT_FALSE(Editor->HasNotificationMessage(6));
  // Takes the test's key source out again, so that later tests do not read this flag.
  SetKeyToggledSource(nullptr);
}

TEST_F(EditorCoreState, ContextMenuChoice) {
  Load({"abc"});
  const int w = Editor->viewport()->width(), h = Editor->viewport()->height();
  // Valid x values end at w - 1, so this point is just outside the viewport and the choice is left
  // to the inherited handling.
  EXPECT_EQ(Editor->ContextMenuChoice(false, TPoint{w, 10}).Kind, cmkInherited);
  TContextMenuChoice text = Editor->ContextMenuChoice(false, TPoint{100, 10});
  EXPECT_EQ(text.Kind, cmkMenu);
  EXPECT_EQ(text.Menu, Editor->TextMenu());
  EXPECT_EQ(Editor->ContextMenuChoice(false, TPoint{10, 10}).Menu, Editor->RulerMenu());
  Editor->SetRulerWidth(0);  // the selection bar is then half the margin
  EXPECT_EQ(Editor->ContextMenuChoice(false, TPoint{5, 10}).Kind, cmkNone);  // margin 20, bar edge 10
  Editor->SetListBoxMode(true);
  // A request from the keyboard has no mouse position, so the menu is placed at the middle of the
  // viewport.
  TContextMenuChoice key = Editor->ContextMenuChoice(true, TPoint{-1, -1});
  EXPECT_EQ(key.Menu, Editor->ListboxMenu());
  EXPECT_EQ(key.At, (TPoint{w / 2, h / 2}));
  QMenu host;
  Editor->SetPopupMenu(&host);
  // The host's menu wins even though list box mode is still on.
  EXPECT_EQ(Editor->ContextMenuChoice(false, TPoint{100, 10}).Menu, &host);
}

TEST_F(EditorCoreState, BalloonFollowsItsPersistence) {
  Load({"abc"});
  ASSERT_TRUE(Editor->ShowBalloon(u"Title", u"Text", bikError, bpCaretPos, TPoint{1, 0}));
  EXPECT_TRUE(Editor->BalloonVisible());
  // This balloon is bound to the caret position, so moving the caret closes it; the bpRemain one
  // below stays until HideBalloon.
  Editor->TextFile()->CaretPos().SetPoint(2, 0, false);
  EXPECT_FALSE(Editor->BalloonVisible());
  Editor->ShowBalloon(u"Title", u"Text", bikInfo, bpRemain, TPoint{1, 0});
  Editor->TextFile()->CaretPos().SetPoint(1, 0, false);
  EXPECT_TRUE(Editor->BalloonVisible());
  Editor->HideBalloon();
  EXPECT_FALSE(Editor->BalloonVisible());
}

TEST(EditorCoreUnit, LiveEditorsAndCreationHook) {
  std::vector<TTextEditor*> created;
  EditorCreatedHook = [&](TTextEditor* E) { created.push_back(E); };
  {
    TTextEditor e;
    // The hook has already run when the constructor returns, and it received this very object.
    EXPECT_EQ(created, std::vector<TTextEditor*>{&e});
    EXPECT_EQ(LiveEditors().back(), &e);
    EXPECT_EQ(e.TextFile()->HistoryManager().Count(), 1);
  }
  // The hook refers to the local vector, so it must be gone before the test ends.
  EditorCreatedHook = nullptr;
  // The editor is destroyed by now; its old address is compared but not followed.
  EXPECT_TRUE(std::find(LiveEditors().begin(), LiveEditors().end(), created[0]) == LiveEditors().end());
}

TEST_F(EditorCoreState, SizeHooksMoveTheBalloonWithItsWindow) {
  Load({"abc"});
  QWidget window;
  window.resize(500, 300);
  Editor->setParent(&window);
  Editor->move(10, 10);
  window.show();
  ProcessEvents();
  ASSERT_TRUE(Editor->ShowBalloon(u"T", u"t", bikInfo, bpRemain, TPoint{1, 0}));
  const QPoint before = Editor->viewport()->mapToGlobal(QPoint(0, 0));
  const QPoint balloon = Editor->BalloonWindow()->pos();
  // From here on the balloon follows moves of the control, so its starting position is read
  // before.
  Editor->SetSizeHooks();
  Editor->move(60, 40);  // the control moves inside its window
  ProcessEvents();
  const QPoint after = Editor->viewport()->mapToGlobal(QPoint(0, 0));
  // The control went from (10, 10) to (60, 40); this confirms the move on screen before the
  // balloon is held to the same distance.
  ASSERT_EQ(after - before, QPoint(50, 30));
  EXPECT_TRUE(Editor->BalloonVisible());
  EXPECT_EQ(Editor->BalloonWindow()->pos() - balloon, QPoint(50, 30));
  Editor->RemoveSizeHooks();
  Editor->HideBalloon();
  // The window is a local object and would delete a child that is still attached, and the
  // fixture's editor with it.
  Editor->setParent(nullptr);
}
