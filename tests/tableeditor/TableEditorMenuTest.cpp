// The context menu and its commands in the control: the enabling as the menu opens, the user's own menu, the
// size box, the cell style over the selection, the quick style's odd lists, and the transformation window.
#include <gtest/gtest.h>

#include <QAction>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTimer>

#include <functional>
#include <map>

#include "QBModalLevel.h"
#include "QtText.h"
#include "TableCommands.h"
#include "TableEditorFixture.h"
#include "TextEditor.h"

namespace {
// Runs the menu's commands as a user would, including the dialogs they open. Enabling is checked
// by calling PrepareContextMenu and then reading the actions' states. A command that opens a
// dialog does not return until that dialog closes, so WhenModal has to be called first: it queues
// the steps that look at the dialog and close it. What those steps find is kept in locals and
// checked once the command has returned.
class TableEditorMenu : public TableEditorTest {
 protected:
  // A snapshot by caption, to be taken again after each PrepareContextMenu. Looking up an absent
  // caption in the map adds it as false, so the captions in the tests must match the menu's
  // exactly.
  std::map<QString, bool> Enabled() const {
    std::map<QString, bool> r;
    for (QAction* a : Editor->BuiltInMenu()->actions())
      if (!a->isSeparator()) r[a->text()] = a->isEnabled();
    return r;
  }
  static void WhenModal(std::function<void(QWidget&)> AAct) {
    // The zero timer fires in the dialog's own event loop, when the dialog is already the active
    // modal widget. AAct must end the dialog, or the command that opened it never returns.
    QTimer::singleShot(0, [AAct] {
      QWidget* m = QApplication::activeModalWidget();
      // A failed ASSERT leaves only this lambda, not the test that queued it.
      ASSERT_NE(m, nullptr);
      AAct(*m);
    });
  }
};
}  // namespace

TEST_F(TableEditorMenu, EnablingAsTheMenuOpens) {
  TQBTableEditor& e = Show(600, 400, 3, 3);
  // The returned point lies inside the active cell (0, 0), which covers x 3 to 102 and y 3 to 34,
  // although (0, 0) was passed in.
  EXPECT_EQ(e.PrepareContextMenu(true, TPoint{}), (TPoint{69, 24}));
  for (const auto& [caption, on] : Enabled()) EXPECT_TRUE(on) << caption.toStdString();
  // Outside the cells with one cell selected: nothing that works on the cells.
  e.PrepareContextMenu(false, TPoint{500, 300});
  // Three columns end at x = 308 and three rows at y = 104, so (500, 300) is well outside the
  // cells.
  std::map<QString, bool> m = Enabled();
  for (const char* c : {"Edit cell", "Clear", "Cut", "Change cell style...", "Copy", "Paste"}) EXPECT_FALSE(m[c]) << c;
  EXPECT_TRUE(m["Insert"]);
  // Several cells selected: the selection's commands, but no paste there.
  e.SetSelection(TRect{0, 0, 1, 1});
  e.PrepareContextMenu(false, TPoint{500, 300});
  m = Enabled();
  for (const char* c : {"Edit cell", "Clear", "Cut", "Change cell style...", "Copy"}) EXPECT_TRUE(m[c]) << c;
  EXPECT_FALSE(m["Paste"]);
  // A refused active cell alone.
  e.SetOnCanEdit([](int32_t, int32_t, bool& CanEdit) { CanEdit = false; });
  // Also reduces the selection to the one refused cell; Copy is left out of the list below because
  // it changes nothing.
  e.SetActiveCell(TPoint{1, 1});
  e.PrepareContextMenu(false, TPoint{150, 50});
  m = Enabled();
  for (const char* c : {"Edit cell", "Clear", "Cut", "Change cell style..."}) EXPECT_FALSE(m[c]) << c;
  e.SetReadOnly(true);
  e.PrepareContextMenu(true, TPoint{});
  // Checks both directions: these four captions must be on and every other one off.
  for (const auto& [caption, on] : Enabled())
    EXPECT_EQ(on, caption == "Copy" || caption == "Select all" || caption == "Save to file..." || caption == "Transform")
        << caption.toStdString();
}

TEST_F(TableEditorMenu, TheUsersMenuIsShownInstead) {
  TQBTableEditor& e = Show(600, 400, 3, 3);
  QMenu own;
  own.addAction("Own");
  e.SetPopupMenu(&own);
  QContextMenuEvent ev(QContextMenuEvent::Keyboard, QPoint(0, 0), e.viewport()->mapToGlobal(QPoint(0, 0)), {});
  // The menu is still visible after sendEvent returns, so the editor must show it without waiting
  // for a choice.
  QApplication::sendEvent(e.viewport(), &ev);
  EXPECT_TRUE(own.isVisible());
  EXPECT_FALSE(e.BuiltInMenu()->isVisible());
  own.close();
}

TEST_F(TableEditorMenu, ShiftF10OpensTheBuiltInMenu) {
  TQBTableEditor& e = Show(600, 400, 3, 3);
  QKeyEvent key(QEvent::KeyPress, Qt::Key_F10, Qt::ShiftModifier);
  QApplication::sendEvent(&e, &key);
  EXPECT_TRUE(e.BuiltInMenu()->isVisible());
  // Closed by hand, since a popup left open would go on taking the input.
  e.BuiltInMenu()->close();
}

TEST_F(TableEditorMenu, SetSizeThroughTheInputBox) {
  TQBTable t;
  t.SetSize(3, 5);
  t.SetString(TPoint{1, 1}, u"kept");
  TQBTableEditor& e = Show(600, 400, t);
  e.SetActiveCell(TPoint{2, 2});
  QString was;
  bool refused = false;
  // The locals can be captured by reference because MenuItemClick below returns only after the box
  // has closed.
  WhenModal([&](QWidget& box) {
    auto* edit = box.findChild<QLineEdit*>("edit");
    auto* ok = box.findChild<QPushButton*>("ok");
    was = edit->text();
    edit->setText("3X5");
    // Read straight after setText, so the box has to judge the text as it changes and not only
    // when OK is pressed.
    refused = !ok->isEnabled();
    edit->setText("4 x 2");
    ok->click();
  });
  e.MenuItemClick(tcSetSize);
  EXPECT_EQ(was, "3 x 5");
  EXPECT_TRUE(refused);
  EXPECT_EQ(e.Table().Width(), 4);
  EXPECT_EQ(e.Table().Height(), 2);
  EXPECT_EQ(e.Table().GetString(TPoint{1, 1}), u"kept");
  // Row 2, where the active cell stood, is gone with only two rows left.
  EXPECT_EQ(e.ActiveCell(), (TPoint{0, 0}));
  // 4 * 100 for the cells, 3 grid lines and two 3-pixel borders.
  EXPECT_EQ(e.TotalHorizontalExtent(), 409);
}

TEST_F(TableEditorMenu, CellStyleGivesEverySelectedCellTheSameList) {
  TQBTable t;
  t.SetSize(3, 3);
  t.SetCellStyle(TPoint{1, 1}, TQBAttributes{u"italic", u"true"});
  t.SetCellStyle(TPoint{0, 0}, TQBAttributes{u"padding", u"2", u"foo", u"bar"});
  TQBTableEditor& e = Show(600, 400, t);
  e.SetSelection(TRect{2, 2, 1, 1});  // active (1, 1)
  // OK is pressed with nothing changed: the dialog starts from the active cell's list, and that
  // list replaces those of all four selected cells.
  WhenModal([](QWidget& d) { d.findChild<QPushButton*>("btnOk")->click(); });
  e.MenuItemClick(tcCellStyle);
  for (TPoint c : {TPoint{1, 1}, TPoint{2, 1}, TPoint{1, 2}, TPoint{2, 2}})
    EXPECT_EQ(e.Table().GetCellStyle(c).ToString(), u"italic: true");
  // (0, 0) is outside the selection and keeps its list, including the attribute "foo".
  EXPECT_EQ(e.Table().GetCellStyle(TPoint{0, 0}).ToString(), u"padding: 2; foo: bar");
  WhenModal([](QWidget& d) { d.findChild<QPushButton*>("btnCancel")->click(); });
  e.SetActiveCell(TPoint{0, 0});
  e.MenuItemClick(tcCellStyle);
  EXPECT_EQ(e.Table().GetCellStyle(TPoint{0, 0}).ToString(), u"padding: 2; foo: bar");
}

TEST_F(TableEditorMenu, QuickStyleKeepsTheOddListsAndCancelKeepsAll) {
  TQBTable t;
  t.SetSize(3, 3);
  t.SetOddRows(TQBAttributes{u"background-color", u"#FF0000"});
  t.SetStyle(TQBAttributes{u"cell-width", u"60"});
  TQBTableEditor& e = Show(600, 400, t);
  // Cancel is tried first, while the table still has the style that OK will replace.
  WhenModal([](QWidget& d) { d.findChild<QPushButton*>("btnCancel")->click(); });
  e.MenuItemClick(tcQuickStyle);
  EXPECT_EQ(e.Table().Style().ToString(), u"cell-width: 60");
  WhenModal([](QWidget& d) { d.findChild<QPushButton*>("btnOk")->click(); });
  e.MenuItemClick(tcQuickStyle);
  EXPECT_EQ(e.Table().OddRows().ToString(), u"background-color: #FF0000");
  EXPECT_EQ(e.Table().FirstRow().GetValue(u"background-color"), u"#6787F0");
  EXPECT_EQ(e.CellWidth(), 100);  // the metrics follow the replaced table style
  // Read-only: the table commands return at once.
  e.SetReadOnly(true);
  // No WhenModal is queued here: if one of these commands opened its dialog, the call would wait
  // for good and the check below would never be reached.
  e.MenuItemClick(tcQuickStyle);
  e.MenuItemClick(tcSetSize);
  e.MenuItemClick(tcTableStyle);
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(TableEditorMenu, TransposeWindowFitsItsTable) {
  TQBTable t;
  t.SetSize(20, 40);
  t.SetString(TPoint{3, 0}, u"q");
  TQBTableEditor& e = Show(600, 400, t);
  // Gives the command the whole table, so that the window's table has 40 columns and 20 rows.
  e.SelectAll();
  QSize size;
  QString title, first;
  WhenModal([&](QWidget& w) {
    size = w.size();
    title = w.windowTitle();
    // Transposing swaps the coordinates: what stood at (3, 0) is found at (0, 3).
    first = QStr(w.findChild<TQBTableEditor*>()->Table().GetString(TPoint{0, 3}));
    w.close();
  });
  e.MenuItemClick(tcTranspose);
  EXPECT_EQ(title, "Transformation");
  // The height is 20 * 32 + 19 + 6 = 665; the full width would be 40 * 100 + 39 + 6 = 4045.
  EXPECT_EQ(size, QSize(1024, 665));  // 40 columns by 20 rows: the width capped, the height its extent
  EXPECT_EQ(first, "q");
}

// Each dialog of the menu runs inside the application's modal bracket, owned by the table's window, so that the
// window is dimmed behind it and the dialog opens over it.
TEST_F(TableEditorMenu, DialogsRunInTheModalBracketOverTheWindow) {
  QWidget window;
  auto* e = new TQBTableEditor(&window);
  e->resize(300, 200);
  TQBTable t;
  t.SetSize(3, 3);
  e->SetTable(t);
  window.show();
  for (const int32_t command : {tcCellStyle, tcTableStyle, tcQuickStyle, tcTranspose, tcListByRows}) {
    // Neither starting value can pass the checks, so a dialog that does not open fails the test.
    int32_t level = -1;
    QWidget* owner = nullptr;
    WhenModal([&](QWidget& d) {
      level = ModalLevel();
      // The owner must be the top window, although the command was given to its child e.
      owner = d.parentWidget();
      d.close();
    });
    e->MenuItemClick(command);
    EXPECT_EQ(level, 1) << command;
    EXPECT_EQ(owner, &window) << command;
    EXPECT_EQ(ModalLevel(), 0) << command;
  }
}

// Escape closes the transformation window unless its in-place editor is open, which Escape closes first.
TEST_F(TableEditorMenu, EscapeClosesTheTransformationWindow) {
  TQBTableEditor& e = Show(600, 400, 2, 2);
  e.SelectAll();
  bool afterEditing = false, afterTable = false;
  WhenModal([&](QWidget& w) {
    auto* inner = w.findChild<TQBTableEditor*>();
    auto escape = [](QWidget* ATarget) {
      QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier, QString(QChar(27)));
      QApplication::sendEvent(ATarget, &press);
    };
    inner->StartEditing(u"x");
    escape(inner->InplaceEditor());
    // The first Escape may end only the edit; the window has to be still open at this point.
    afterEditing = w.isVisible() && !inner->Editing();
    escape(inner);
    afterTable = !w.isVisible();
    // If Escape did not close the window, this does, so that the test fails instead of hanging.
    w.close();
  });
  e.MenuItemClick(tcTranspose);
  EXPECT_TRUE(afterEditing);
  EXPECT_TRUE(afterTable);
}
