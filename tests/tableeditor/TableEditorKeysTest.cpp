// The keyboard through the control's key events: moves and jumps, scroll mode, typing into the in-place editor,
// select-all, the clipboard keys, Tab inside a dialog, and saving through the save dialog.
#include <gtest/gtest.h>

#include <QDialog>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include "QBClipboard.h"
#include "QBClipboardText.h"
#include "QBSaveDialog.h"
#include "QtText.h"
#include "TableEditorFixture.h"
#include "TextEditor.h"

namespace {
// Drives the editor by key events sent straight to a widget, so each handler has run by the time
// the next line checks the result. Modifier keys reach the control in two ways: as modifiers of
// the event, and through the key-state reader, which looks at Keys whenever the editor asks. A
// test therefore sets Keys before it sends the key that depends on it. While a cell is being
// edited, keys go to the in-place editor instead of the table.
class TableEditorKeys : public TableEditorTest {
 protected:
  TTableKeyStates Keys;

  // The first row's length gives the table's width, so ARows must hold at least one row and the
  // rows should be equally long.
  TQBTableEditor& ShowCells(const std::vector<std::vector<String>>& ARows, int32_t AWidth = 400, int32_t AHeight = 300) {
    TQBTable t;
    t.SetSize(static_cast<int32_t>(ARows[0].size()), static_cast<int32_t>(ARows.size()));
    for (size_t y = 0; y < ARows.size(); ++y)
      for (size_t x = 0; x < ARows[y].size(); ++x) t.SetString(TPoint{int32_t(x), int32_t(y)}, ARows[y][x]);
    TQBTableEditor& e = Show(AWidth, AHeight, t);
    // The reader captures the fixture, not a copy of Keys, so later changes to Keys take effect
    // without setting it again.
    e.SetKeyStateReader([this] { return Keys; });
    return e;
  }
  // Static and with an explicit target, for the in-place editor and for a table that is not the
  // fixture's Editor.
  static void Key(QWidget* ATarget, int AKey, Qt::KeyboardModifiers AModifiers = {}, const QString& AText = {}) {
    QKeyEvent press(QEvent::KeyPress, AKey, AModifiers, AText);
    QApplication::sendEvent(ATarget, &press);
    QKeyEvent release(QEvent::KeyRelease, AKey, AModifiers, AText);
    QApplication::sendEvent(ATarget, &release);
  }
  void Key(int AKey, Qt::KeyboardModifiers AModifiers = {}, const QString& AText = {}) {
    Key(Editor.get(), AKey, AModifiers, AText);
  }
};
}  // namespace

TEST_F(TableEditorKeys, ArrowsJumpsAndTab) {
  TQBTableEditor& e = ShowCells({{u"a", u"b", u"", u"", u"c"}, {u"", u"", u"", u"", u""}});
  // Ctrl+Right first stops at the end of the filled run, b at column 1; the second press crosses
  // the two empty cells to c at column 4.
  Key(Qt::Key_Right, Qt::ControlModifier);
  EXPECT_EQ(e.ActiveCell(), (TPoint{1, 0}));
  Key(Qt::Key_Right, Qt::ControlModifier);
  EXPECT_EQ(e.ActiveCell(), (TPoint{4, 0}));
  Key(Qt::Key_Left, Qt::ControlModifier | Qt::ShiftModifier);
  // The anchor stays at (4, 0) and the active cell goes back to (1, 0); Selection gives the
  // corners in ascending order, whichever end is active.
  EXPECT_EQ(e.Selection(), (TRect{1, 0, 4, 0}));
  Key(Qt::Key_Right);  // collapses: one step from the active cell
  EXPECT_EQ(e.Selection(), (TRect{2, 0, 2, 0}));
  Key(Qt::Key_End);
  Key(Qt::Key_Right);  // stays at the edge
  EXPECT_EQ(e.ActiveCell(), (TPoint{4, 0}));
  Key(Qt::Key_Tab, {}, "\t");  // wraps to the next row
  EXPECT_EQ(e.ActiveCell(), (TPoint{0, 1}));
  Key(Qt::Key_Backtab, Qt::ShiftModifier);
  EXPECT_EQ(e.ActiveCell(), (TPoint{4, 0}));
  Key(Qt::Key_Home, Qt::ControlModifier);
  EXPECT_EQ(e.ActiveCell(), (TPoint{0, 0}));
}

TEST_F(TableEditorKeys, ScrollModeScrollsWithoutMoving) {
  TQBTable t;
  t.SetSize(10, 100);
  TQBTableEditor& e = Show(400, 300, t);
  e.SetKeyStateReader([this] { return Keys; });
  Keys.ScrollLock = true;
  Key(Qt::Key_Down);
  Key(Qt::Key_Down, Qt::ControlModifier);
  Key(Qt::Key_Right);
  // 101 is one column, 100 wide plus a 1-pixel grid line. 34 is one row, 32 plus 1, and one pixel
  // more for the second of the two Down keys.
  EXPECT_EQ(e.ScrollPos(), (TPoint{101, 34}));
  Key(Qt::Key_Up);
  Key(Qt::Key_Up, Qt::ControlModifier);
  EXPECT_EQ(e.ScrollPos().Y, 0);
  Key(Qt::Key_End);
  // The furthest scroll position shows the table's last pixel row at the client's bottom edge.
  EXPECT_EQ(e.ScrollPos().Y, e.TotalVerticalExtent() - e.ClientHeight());
  EXPECT_EQ(e.ActiveCell(), (TPoint{0, 0}));
  // Left Alt with Scroll Lock, or Shift, moves the selection again.
  Keys.LeftAlt = true;
  // Scroll Lock is still on here, so the two keys cancel each other; left Alt without Scroll Lock
  // switches scroll mode on.
  Key(Qt::Key_Down);
  EXPECT_EQ(e.ActiveCell(), (TPoint{0, 1}));
}

TEST_F(TableEditorKeys, TypingOpensTheEditorOnTheCharacter) {
  TQBTableEditor& e = ShowCells({{u"abc", u"d"}, {u"", u""}});
  Key(Qt::Key_X, {}, "x");
  ASSERT_TRUE(e.Editing());
  // The same editor object serves every edit of this table: ed is fetched once and used again
  // after Escape and F2.
  TTextEditor* ed = e.InplaceEditor();
  EXPECT_EQ(ed->PlainText(), u"x");
  Key(ed, Qt::Key_Y, {}, "y");  // the caret stands after the first character
  EXPECT_EQ(ed->PlainText(), u"xy");
  // Escape drops "xy", and the cell keeps its old text.
  Key(ed, Qt::Key_Escape, {}, QString(QChar(27)));
  EXPECT_EQ(e.Table().GetString(TPoint{0, 0}), u"abc");
  Key(Qt::Key_F2);
  ASSERT_TRUE(e.Editing());
  EXPECT_EQ(ed->PlainText(), u"abc");
  // Enter stores the text and moves one row down, hence the active cell (0, 1).
  Key(ed, Qt::Key_Return, {}, "\r");
  EXPECT_EQ(e.ActiveCell(), (TPoint{0, 1}));
  // Control characters open nothing; read-only refuses Enter, F2 and characters with a beep each, and Delete
  // changes nothing.
  Key(Qt::Key_Backspace, {}, "\b");
  EXPECT_FALSE(e.Editing());
  e.SetReadOnly(true);
  e.SetActiveCell(TPoint{0, 0});
  // The beep counter keeps running, so only the difference from this starting value is compared.
  const uint32_t beeps = HeadlessBeepCount();
  Key(Qt::Key_Return, {}, "\r");
  Key(Qt::Key_F2);
  Key(Qt::Key_Z, {}, "z");
  Key(Qt::Key_Delete);
  EXPECT_EQ(HeadlessBeepCount(), beeps + 3);
  EXPECT_FALSE(e.Editing());
  EXPECT_EQ(e.Table().GetString(TPoint{0, 0}), u"abc");
}

// The Delete key as the X server delivers it, with the text "\x7f": the selection is cleared and no editor opens.
TEST_F(TableEditorKeys, DeleteWithItsTextClearsWithoutEditing) {
  TQBTableEditor& e = ShowCells({{u"a", u"b"}, {u"c", u"d"}});
  Key(Qt::Key_Right, Qt::ShiftModifier);
  // 0x7F lies above the blank, so a test for codes below 32 alone would take it for a typed
  // character and open the editor on it.
  Key(Qt::Key_Delete, {}, QString(QChar(0x7F)));
  EXPECT_FALSE(e.Editing());
  EXPECT_EQ(e.Table().GetString(TPoint{0, 0}), u"");
  EXPECT_EQ(e.Table().GetString(TPoint{1, 0}), u"");
  // The row below the selection shows that only the two selected cells were cleared.
  EXPECT_EQ(e.Table().GetString(TPoint{0, 1}), u"c");
  Key(Qt::Key_Return, {}, "\r");  // nothing typed is stored by the next Enter
  ASSERT_TRUE(e.Editing());
  EXPECT_EQ(e.InplaceEditor()->PlainText(), u"");
}

TEST_F(TableEditorKeys, SelectAllAndTheClipboardKeys) {
  TQBTableEditor& e = ShowCells({{u"a", u"b"}, {u"c", u"d"}});
  // With Ctrl held, the events carry control characters as their text, here 1 and 3; these must
  // not be taken for typing.
  Key(Qt::Key_A, Qt::ControlModifier, QString(QChar(1)));
  Key(Qt::Key_C, Qt::ControlModifier, QString(QChar(3)));
  String text;
  ASSERT_TRUE(GetClipboardText(text));
  EXPECT_EQ(text, u"a\tb\nc\td");  // the platform's line ends
  // Ctrl+A with everything already selected takes the selection back to a single cell.
  Key(Qt::Key_A, Qt::ControlModifier);
  EXPECT_FALSE(e.HasSelection());
  Key(Qt::Key_A, Qt::ControlModifier);
  // Moves the active cell away from the corner, so that the next Ctrl+A has to bring it back to
  // (0, 0) with the anchor at the last cell.
  Key(Qt::Key_Right);
  Key(Qt::Key_A, Qt::ControlModifier);
  EXPECT_EQ(e.ActiveCell(), (TPoint{0, 0}));
  EXPECT_EQ(e.SelAnchor(), (TPoint{1, 1}));
  Key(Qt::Key_X, Qt::ControlModifier);  // cut: copied, then emptied
  EXPECT_EQ(e.Table().ToString(), u"\t\r\n\t");
  e.SetActiveCell(TPoint{1, 0});
  // The 2 by 2 block is laid down from (1, 0): a and c fit into column 1, while b and d would need
  // a column 2, and the table does not grow.
  Key(Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(e.Table().ToString(), u"\ta\r\n\tc");  // cut at the table's edge
  // The one-cell operations.
  SetClipboardText(u"p\r\nq");
  // Pasted into one cell, the text is not split into rows: its line end becomes the sign U+21B2.
  // Cutting the cell copies that sign as it stands.
  e.PasteFromClipboardToCurrentCell();
  EXPECT_EQ(e.CurrentCellText(), u"p\u21B2q");
  e.CutCurrentCellToClipboard();
  ASSERT_TRUE(GetClipboardText(text));
  EXPECT_EQ(text, u"p\u21B2q");
  EXPECT_EQ(e.CurrentCellText(), u"");
}

TEST_F(TableEditorKeys, TabStaysWithTheTableInsideADialog) {
  QDialog dialog;
  auto* table = new TQBTableEditor(&dialog);
  // A second widget that takes the focus gives Tab somewhere else to go. Had the dialog used the
  // Tab, Down alone would end at (0, 1) instead of (1, 1).
  auto* line = new QLineEdit(&dialog);
  auto* layout = new QVBoxLayout(&dialog);
  layout->addWidget(table);
  layout->addWidget(line);
  TQBTable t;
  t.SetSize(3, 2);
  table->SetTable(t);
  dialog.resize(400, 300);
  dialog.show();
  table->setFocus();
  Settle();
  Key(table, Qt::Key_Tab, {}, "\t");
  Key(table, Qt::Key_Down);
  EXPECT_EQ(table->ActiveCell(), (TPoint{1, 1}));
}

TEST_F(TableEditorKeys, SavedThroughTheSaveDialog) {
  TQBTableEditor& e = ShowCells({{u"a", u"b"}, {u"c", u"d"}});
  QTemporaryDir dir;
  const QString file = dir.filePath("out.txt");
  // The reply has to be in place before SaveTableToFile runs, since the dialog takes its answer
  // from it.
  HeadlessSaveDialog().SetReply(true, FromQStr(file));
  e.SaveTableToFile();
  QFile f(file);
  // Opened without the Text flag, because that would turn the \r\n being checked into \n.
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  // The UTF-8 byte order mark comes first, and no line end follows the last row. The literal is
  // split because a hex escape takes every hex digit after it, and the "a" would be read as part
  // of \xBF.
  EXPECT_EQ(f.readAll(), QByteArray("\xEF\xBB\xBF" "a\tb\r\nc\td"));
  const TSaveDialogRequest& r = HeadlessSaveDialog().LastRequest();
  ASSERT_EQ(r.FileTypes.size(), 2u);
  EXPECT_EQ(r.FileTypes[0].Mask, u"*.txt");
  EXPECT_EQ(r.FileTypes[1].Name, u"All files");
  EXPECT_EQ(r.DefaultExtension, u".txt");
  // Cancelled: nothing; a folder that does not exist: the error reaches the caller, the table stays.
  HeadlessSaveDialog().SetReply(false);
  e.SaveTableToFile();
  // The folder "missing" is never created inside the temporary directory, so the file cannot be
  // opened for writing.
  HeadlessSaveDialog().SetReply(true, FromQStr(dir.filePath("missing/out.txt")));
  EXPECT_THROW(e.SaveTableToFile(), Exception);
  EXPECT_EQ(e.Table().ToString(), u"a\tb\r\nc\td");
}

TEST_F(TableEditorKeys, RowsAndColumnsRelayout) {
  TQBTableEditor& e = ShowCells({{u"a", u"b", u"c"}, {u"d", u"e", u"f"}, {u"g", u"h", u"i"}});
  e.SetActiveCell(TPoint{1, 1});
  e.InsertRow(-1);
  // Four rows: 4 * 32 for the cells, 3 grid lines and a 3-pixel border at top and bottom make 137.
  EXPECT_EQ(e.TotalVerticalExtent(), 137);
  EXPECT_EQ(e.Selection(), (TRect{1, 1, 1, 1}));
  e.InsertCol(0);
  EXPECT_EQ(e.Layout().ColCount(), 4);
  // The active cell goes to the new column 0 and keeps its row.
  EXPECT_EQ(e.ActiveCell(), (TPoint{0, 1}));
  e.SetReadOnly(true);
  // Read-only also holds for calls made from code, so the table keeps the 4 by 4 size that the two
  // insertions gave it.
  e.DeleteRow(-1);
  e.DeleteCol(-1);
  EXPECT_EQ(e.Table().Height(), 4);
  EXPECT_EQ(e.Table().Width(), 4);
}
