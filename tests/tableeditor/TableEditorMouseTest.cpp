// The mouse and in-place editing through the control's events: clicks, Shift and right clicks, drags that select
// or pan, the hand cursors, double clicks that edit or select, and the editor's keys and loss of focus.
#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>

#include "QBClipboard.h"
#include "TableEditorFixture.h"
#include "TextEditor.h"

namespace {
// Builds mouse and key events by hand and sends them to the editor's viewport or its in-place
// editor, then checks selection, scrolling, cursor and cell texts. The coordinates are the
// viewport's own. With the default sizes, unscrolled, the columns begin at x = 3, 104 and 205 and
// the rows at y = 3, 36 and 69, so (150, 50) is cell (1, 1) and (250, 80) is cell (2, 2). Clicks
// and double clicks are put together from single events in the order in which Qt delivers them.
class TableEditorMouse : public TableEditorTest {
 protected:
  TTableKeyStates Keys;

  TQBTableEditor& ShowLetters(bool AReadOnly = false) {
    TQBTable t;
    t.SetSize(3, 3);
    const char16_t* texts[] = {u"a", u"b", u"c", u"d", u"e", u"f", u"g", u"h", u"i"};
    for (int32_t i = 0; i < 9; ++i) t.SetString(TPoint{i % 3, i / 3}, texts[i]);
    TQBTableEditor& e = Show(400, 300, t);
    e.SetReadOnly(AReadOnly);
    e.SetKeyStateReader([this] { return Keys; });
    return e;
  }
  // AButton is the button that caused the event and AButtons are those held once it has happened.
  // A move therefore passes NoButton with the held one, and a release passes its button with
  // NoButton.
  void Send(QEvent::Type AType, int X, int Y, Qt::MouseButton AButton, Qt::MouseButtons AButtons,
            Qt::KeyboardModifiers AModifiers = Qt::NoModifier) {
    const QPointF at(X, Y);
    QMouseEvent e(AType, at, Editor->viewport()->mapToGlobal(at), AButton, AButtons, AModifiers);
    QApplication::sendEvent(Editor->viewport(), &e);
  }
  void Click(int X, int Y, Qt::MouseButton AButton = Qt::LeftButton, Qt::KeyboardModifiers AModifiers = {}) {
    Send(QEvent::MouseButtonPress, X, Y, AButton, AButton, AModifiers);
    Send(QEvent::MouseButtonRelease, X, Y, AButton, Qt::NoButton, AModifiers);
  }
  // Qt sends a complete click before the double-click event, so the cell is already selected when
  // MouseButtonDblClick arrives.
  void DoubleClick(int X, int Y) {
    Click(X, Y);
    Send(QEvent::MouseButtonDblClick, X, Y, Qt::LeftButton, Qt::LeftButton);
    Send(QEvent::MouseButtonRelease, X, Y, Qt::LeftButton, Qt::NoButton);
  }
  // Goes to the in-place editor and not to the table, so it is meant for use while a cell is being
  // edited.
  void Key(int AKey, Qt::KeyboardModifiers AModifiers = {}, const QString& AText = QString()) {
    QKeyEvent press(QEvent::KeyPress, AKey, AModifiers, AText);
    QApplication::sendEvent(Editor->InplaceEditor(), &press);
  }
  Qt::CursorShape Cursor() const { return Editor->viewport()->cursor().shape(); }
  String Cell(int32_t X, int32_t Y) const { return Editor->Table().GetString(TPoint{X, Y}); }
};
}  // namespace

TEST_F(TableEditorMouse, ClicksAndTheirButtons) {
  TQBTableEditor& e = ShowLetters();
  Click(150, 50);
  EXPECT_EQ(e.Selection(), (TRect{1, 1, 1, 1}));
  Click(250, 80, Qt::LeftButton, Qt::ShiftModifier);
  EXPECT_EQ(e.Selection(), (TRect{1, 1, 2, 2}));
  Click(250, 80, Qt::RightButton);  // on a selected cell: kept for the context menu
  EXPECT_EQ(e.Selection(), (TRect{1, 1, 2, 2}));
  // A middle click without movement neither pans nor selects.
  Click(20, 20, Qt::MiddleButton);
  EXPECT_EQ(e.Selection(), (TRect{1, 1, 2, 2}));
  Click(20, 20, Qt::RightButton);  // elsewhere: that cell
  EXPECT_EQ(e.Selection(), (TRect{0, 0, 0, 0}));
  // Shift extends the selection with the right button as well: from the anchor (0, 0) to the cell
  // under the pointer, (2, 1).
  Click(250, 50, Qt::RightButton, Qt::ShiftModifier);
  EXPECT_EQ(e.Selection(), (TRect{0, 0, 2, 1}));
  // Beyond the cells and on the border: the nearest cell.
  Click(390, 290);
  EXPECT_EQ(e.ActiveCell(), (TPoint{2, 2}));
  Click(1, 1);
  EXPECT_EQ(e.ActiveCell(), (TPoint{0, 0}));
}

TEST_F(TableEditorMouse, DragSelectsAndScrollsTheRowUnderThePointerIntoView) {
  TQBTableEditor& e = Show(400, 300, 10, 100);
  Send(QEvent::MouseButtonPress, 50, 50, Qt::LeftButton, Qt::LeftButton);
  Send(QEvent::MouseMove, 150, 400, Qt::NoButton, Qt::LeftButton);  // below the control
  // Kept for the last check, because the scrolling changes which row lies under the same point.
  const TPoint under = e.ActiveCell();
  EXPECT_EQ(e.SelAnchor(), (TPoint{0, 1}));
  EXPECT_EQ(under.X, 1);
  // The row is the one under the pointer before any scrolling: (400 - 3) / 33 = 12, from the
  // 3-pixel border and a row pitch of 33.
  EXPECT_EQ(under.Y, (400 - 3) / 33);
  // The table scrolls just far enough for row 12 to end at the client's bottom edge.
  EXPECT_EQ(e.CellRect(under).Bottom, e.ClientHeight());
  // The scrolled table now has a later row at this point, yet the release must leave the selection
  // at row 12.
  Send(QEvent::MouseButtonRelease, 150, 400, Qt::LeftButton, Qt::NoButton);
  EXPECT_EQ(e.Selection(), (TRect{0, 1, 1, under.Y}));
}

TEST_F(TableEditorMouse, MiddleButtonDragPans) {
  TQBTableEditor& e = Show(400, 300, 10, 100);
  e.SetActiveCell(TPoint{1, 1});
  Send(QEvent::MouseButtonPress, 200, 150, Qt::MiddleButton, Qt::MiddleButton);
  // The table follows the pointer: 50 pixels left and up add 50 to both scroll positions. The
  // second move adds another 50, so each move must count from the one before it.
  Send(QEvent::MouseMove, 150, 100, Qt::NoButton, Qt::MiddleButton);
  Send(QEvent::MouseMove, 100, 50, Qt::NoButton, Qt::MiddleButton);
  Send(QEvent::MouseButtonRelease, 100, 50, Qt::MiddleButton, Qt::NoButton);
  EXPECT_EQ(e.ScrollPos(), (TPoint{100, 100}));
  EXPECT_EQ(e.Selection(), (TRect{1, 1, 1, 1}));
  Send(QEvent::MouseMove, 50, 20, Qt::NoButton, Qt::NoButton);  // released: no more panning
  EXPECT_EQ(e.ScrollPos(), (TPoint{100, 100}));
}

TEST_F(TableEditorMouse, ScrollLockPansWithTheClosedHand) {
  TQBTableEditor& e = Show(400, 300, 10, 100);
  e.SetKeyStateReader([this] { return Keys; });
  Keys.ScrollLock = true;
  Send(QEvent::MouseButtonPress, 200, 150, Qt::LeftButton, Qt::LeftButton);
  EXPECT_EQ(Cursor(), Qt::ClosedHandCursor);
  Send(QEvent::MouseMove, 100, 50, Qt::NoButton, Qt::LeftButton);
  EXPECT_EQ(e.ScrollPos(), (TPoint{100, 100}));
  EXPECT_EQ(e.Selection(), (TRect{0, 0, 0, 0}));
  // During the drag the hand is also the application's override cursor, so it stays the same when
  // the pointer leaves the control.
  EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::ClosedHandCursor);
  Send(QEvent::MouseButtonRelease, 100, 50, Qt::LeftButton, Qt::NoButton);
  EXPECT_EQ(Cursor(), Qt::OpenHandCursor);
  // The override must be gone after the release, for it would hold for every window of the
  // application. The viewport keeps the open hand while Scroll Lock is on.
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  // Alt with Scroll Lock on switches back; Shift always selects.
  Send(QEvent::MouseButtonPress, 200, 150, Qt::LeftButton, Qt::LeftButton, Qt::AltModifier);
  Send(QEvent::MouseButtonRelease, 200, 150, Qt::LeftButton, Qt::NoButton, Qt::AltModifier);
  // Scrolled by (100, 100), the point (200, 150) is (300, 250) in the table, which is cell (2, 7).
  EXPECT_EQ(e.ActiveCell(), e.GetCellAt(200, 150));
  // Shift comes from the key-state reader alone, as the events below carry no modifiers; Alt above
  // came with the events alone.
  Keys.Shift = true;
  Send(QEvent::MouseButtonPress, 50, 50, Qt::LeftButton, Qt::LeftButton);
  Send(QEvent::MouseMove, 150, 100, Qt::NoButton, Qt::LeftButton);
  Send(QEvent::MouseButtonRelease, 150, 100, Qt::LeftButton, Qt::NoButton);
  EXPECT_TRUE(e.HasSelection());
  // The drag selected, so the position reached by the earlier panning is unchanged.
  EXPECT_EQ(e.ScrollPos(), (TPoint{100, 100}));
  EXPECT_EQ(Cursor(), Qt::ArrowCursor);
}

TEST_F(TableEditorMouse, DoubleClickEditsInPlace) {
  TQBTableEditor& e = ShowLetters();
  DoubleClick(150, 50);
  ASSERT_TRUE(e.Editing());
  TTextEditor* ed = e.InplaceEditor();
  // The editor covers exactly the cell: left 3 + 100 + 1 = 104, top 3 + 32 + 1 = 36, without the
  // grid lines.
  EXPECT_EQ(ed->geometry(), QRect(104, 36, 100, 32));
  EXPECT_EQ(ed->PlainText(), u"e");
  ed->SetPlainText(u"x");
  // Escape throws the new text away, whereas Enter below stores it and moves down a row.
  Key(Qt::Key_Escape, {}, QString(QChar(27)));
  EXPECT_FALSE(e.Editing());
  EXPECT_EQ(Cell(1, 1), u"e");
  DoubleClick(150, 50);
  ed->SetPlainText(u"x");
  Key(Qt::Key_Return, {}, "\r");
  EXPECT_EQ(Cell(1, 1), u"x");
  EXPECT_EQ(e.ActiveCell(), (TPoint{1, 2}));
  // Tab goes on in reading order; Shift+Tab (Qt's Backtab) back; at the table's end the cell stays.
  e.StartEditing(u"t");
  Key(Qt::Key_Tab, {}, "\t");
  EXPECT_EQ(Cell(1, 2), u"t");
  EXPECT_EQ(e.ActiveCell(), (TPoint{2, 2}));
  e.StartEditing(u"u");
  // (2, 2) is the last cell: the text is stored and the edit ends, but there is no next cell to
  // move to.
  Key(Qt::Key_Tab, {}, "\t");
  EXPECT_EQ(Cell(2, 2), u"u");
  EXPECT_EQ(e.ActiveCell(), (TPoint{2, 2}));
  e.StartEditing(u"v");
  Key(Qt::Key_Backtab, Qt::ShiftModifier);
  EXPECT_EQ(e.ActiveCell(), (TPoint{1, 2}));
  // One undo after the typed first character brings the cell's text back.
  e.StartEditing(u"w");
  // The cell's text "t" has to be in the editor before "w" replaces it as a single undoable step.
  ASSERT_TRUE(ed->Undo());
  EXPECT_EQ(ed->PlainText(), u"t");
}

TEST_F(TableEditorMouse, CtrlEnterFillsTheEditableCellsOfTheSelection) {
  TQBTableEditor& e = ShowLetters();
  e.SetOnCanEdit([](int32_t X, int32_t Y, bool& CanEdit) { CanEdit = !(X == 1 && Y == 1); });
  // The second corner, (2, 1), becomes the active cell, so the edit opens on a cell that the host
  // allows.
  e.SetSelection(TRect{0, 0, 2, 1});
  e.StartEditing(u"7");
  Key(Qt::Key_Return, Qt::ControlModifier, "\r");
  // The typed text fills the two selected rows except the refused (1, 1), and the third row is
  // untouched.
  EXPECT_EQ(e.Table().ToString(), u"7\t7\t7\r\n7\te\t7\r\ng\th\ti");
  // Unlike plain Enter, Ctrl+Enter moves nothing and keeps the range selected.
  EXPECT_EQ(e.Selection(), (TRect{0, 0, 2, 1}));
  EXPECT_FALSE(e.Editing());
  // The refused cell opens no editor and is not cleared; a beep for each refusal of an edit.
  const uint32_t beeps = HeadlessBeepCount();
  e.SetActiveCell(TPoint{1, 1});
  e.StartEditing(String());
  EXPECT_FALSE(e.Editing());
  e.ClearCurrentCell();
  e.ClearSelection();
  EXPECT_EQ(Cell(1, 1), u"e");
  // Three refused calls make two beeps.
  EXPECT_EQ(HeadlessBeepCount(), beeps + 2);
}

TEST_F(TableEditorMouse, ClickingElsewhereWritesTheEditedCellFirst) {
  TQBTableEditor& e = ShowLetters();
  DoubleClick(150, 50);
  e.InplaceEditor()->SetPlainText(u"new");
  // The text must be stored before the active cell changes; otherwise "new" would end up in (2,
  // 2).
  Click(250, 80);
  EXPECT_EQ(Cell(1, 1), u"new");
  EXPECT_EQ(e.ActiveCell(), (TPoint{2, 2}));
  EXPECT_FALSE(e.Editing());
}

TEST_F(TableEditorMouse, TheEditorMovesWithTheScrolledCell) {
  TQBTableEditor& e = Show(400, 300, 10, 100);
  e.SetActiveCell(TPoint{1, 2});
  e.StartEditing(String());
  // triggerAction moves the bar at once, so the editor's position can be checked without running
  // the event loop.
  e.verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
  e.horizontalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
  // Read after the scrolling, as the rectangle moves with it. Right and Bottom are exclusive, so
  // their differences are the width and height that QRect takes.
  const TRect r = e.CellRect(TPoint{1, 2});
  EXPECT_EQ(e.InplaceEditor()->geometry(), QRect(r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top));
}

TEST_F(TableEditorMouse, ReadOnlyDoubleClicksSelectRowsColumnsOrEverything) {
  TQBTable t;
  t.SetSize(5, 6);
  // All 5 columns (510 pixels) and 6 rows (203 pixels) fit, so the points below need no scroll
  // offset.
  TQBTableEditor& e = Show(700, 400, t);
  e.SetReadOnly(true);
  const uint32_t beeps = HeadlessBeepCount();
  DoubleClick(150, 50);  // (1, 1): refused with a beep
  EXPECT_FALSE(e.Editing());
  EXPECT_EQ(HeadlessBeepCount(), beeps + 1);
  // The corner cell belongs to both the first row and the first column, and there the double click
  // takes the whole table.
  DoubleClick(20, 20);
  EXPECT_EQ(e.Selection(), (TRect{0, 0, 4, 5}));
  DoubleClick(20, 20);  // the first click collapses, the double click selects everything again
  EXPECT_EQ(e.Selection(), (TRect{0, 0, 4, 5}));
  // In the first row the double click selects the column: (350 - 3) / 101 = 3. The active cell is
  // at its top and the anchor at its bottom.
  DoubleClick(350, 20);
  EXPECT_EQ(e.ActiveCell(), (TPoint{3, 0}));
  EXPECT_EQ(e.SelAnchor(), (TPoint{3, 5}));
  // In the first column it selects the row: (150 - 3) / 33 = 4, with the active cell at the left
  // end.
  DoubleClick(20, 150);
  EXPECT_EQ(e.ActiveCell(), (TPoint{0, 4}));
  EXPECT_EQ(e.SelAnchor(), (TPoint{4, 4}));
  // On the outer border: only the first click's selection.
  DoubleClick(1, 150);
  EXPECT_EQ(e.Selection(), (TRect{0, 4, 0, 4}));
  // Still only the beep from (1, 1): double clicks that select, and the one on the border, are
  // silent.
  EXPECT_EQ(HeadlessBeepCount(), beeps + 1);
}

TEST_F(TableEditorMouse, KeyboardScrollModeRefusesEditing) {
  TQBTableEditor& e = ShowLetters();
  Keys.LeftAlt = true;
  const uint32_t beeps = HeadlessBeepCount();
  // Left Alt without Scroll Lock is enough for scroll mode, and a call from code is refused just
  // as typing would be.
  e.StartEditing(u"x");
  EXPECT_FALSE(e.Editing());
  EXPECT_EQ(HeadlessBeepCount(), beeps + 1);
  EXPECT_EQ(Cell(0, 0), u"a");
}
