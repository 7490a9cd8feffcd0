// The object manager: rows and check boxes bound to the drawables, the actions' enabling, the keys, deleting,
// reordering (seen in the painting order) and the metadata command.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QTimer>

#include <memory>
#include <string>
#include <vector>

#include "DiagramHost.h"
#include "DrawableList.h"
#include "FrameFields.h"
#include "ListViewEx.h"
#include "ObjMgrFrm.h"
#include "ObjectMetadataFrm.h"
#include "Text.h"
#include "View2D.h"

namespace {

class Vis2DOptionsObjMgr : public ::testing::Test {
 protected:
  THeadlessDiagramHost Host{800, 600};
  // Borrowed pointers in the order of adding; the host owns the texts. Once a test deletes a row,
  // its pointer here must not be followed any more.
  std::vector<TText*> Texts;
  // Declared last so that it is destroyed first, before the host whose object manager and
  // drawables the frame is bound to.
  std::unique_ptr<TVis2D_ObjMgrFrm> Frame;

  void SetUp() override {
    for (const char16_t* t : {u"one", u"two", u"three"}) {
      auto text = std::make_unique<TText>(&Host, &Host.View());
      text->SetText(t);
      text->SetTitle(String(u"Title ") + t);
      text->SetDescription(String(u"About ") + t);
      // Taken before the move below, which leaves the local unique_ptr empty.
      Texts.push_back(text.get());
      Host.AddObject(std::move(text));
    }
    // Created after the texts were added, so the first fill of the list already shows all three.
    // The frame's drawable is the object manager itself, not one of the texts.
    Frame.reset(TDrawableOptionsFrm::Create<TVis2D_ObjMgrFrm>(nullptr, &Host.ObjectMgr()));
  }

  TListViewEx& List() { return *Frame->ListView; }
  // Replaces the selection: SetSelected only adds its row, so the old selection is cleared first.
  // An empty list of rows leaves nothing selected.
  void Select(std::initializer_list<int32_t> ARows) {
    List().View()->clearSelection();
    for (int32_t r : ARows) List().SetSelected(r, true);
  }
  // Sends the key press to the list; true when the frame consumed it.
  bool Key(int AKey, Qt::KeyboardModifiers AModifiers = Qt::NoModifier, QString AText = {}) {
    // The text is passed separately because the frame also looks at the typed character, not just
    // at the key and its modifiers.
    QKeyEvent e(QEvent::KeyPress, AKey, AModifiers, AText);
    return QApplication::sendEvent(List().View(), &e);
  }
  // The texts in the order the diagram paints them.
  std::vector<std::string> Painted() {
    TRecordingCanvas2D& canvas = Host.RecordingCanvas();
    // The canvas keeps adding to its record, so older calls are dropped; otherwise an earlier
    // painting would be counted again.
    canvas.Calls.clear();
    Host.Paint();
    std::vector<std::string> r;
    for (const String& call : canvas.Calls) {
      const std::string c = Utf16ToUtf8(call);
      // Searching backwards from position 0 can match only at the start, so this keeps just the
      // calls that begin with TextOut.
      if (c.rfind("TextOut ", 0) != 0) continue;
      // The quotes are part of the search, so only a complete text counts and not a word inside a
      // longer one.
      for (const char* t : {"one", "two", "three"})
        if (c.find("\"" + std::string(t) + "\"") != std::string::npos) r.push_back(t);
    }
    return r;
  }
  // Column 0 is the item's caption and column n is sub-item n - 1, so 1 reads the title and 2 the
  // description. A missing sub-item throws from at().
  std::vector<std::string> Column(int32_t AColumn) {
    std::vector<std::string> r;
    for (int32_t i = 0; i < List().ItemCount(); ++i) {
      const TListItem item = List().Item(i);
      r.push_back(Utf16ToUtf8(AColumn == 0 ? item.Caption : item.SubItems.at(static_cast<size_t>(AColumn - 1))));
    }
    return r;
  }
};

// Runs AAnswer on the metadata dialog if one shows while AAct runs; tells whether one did.
template <class F>
bool WithMetadataDialog(F AAct, std::function<void(TObjectMetadataFrm&)> AAnswer) {
  bool shown = false;
  // Queued before AAct runs, because a modal dialog blocks there: the timer fires inside the
  // dialog's own event loop, where it can be answered and closed.
  QTimer::singleShot(0, [&] {
    auto* dialog = qobject_cast<TObjectMetadataFrm*>(QApplication::activeModalWidget());
    if (!dialog) return;
    shown = true;
    AAnswer(*dialog);
  });
  AAct();
  // If no dialog came up, the timer is still pending. It has to run now, while the variables its
  // lambda refers to still exist; it finds no dialog and leaves the result false.
  QApplication::processEvents();
  return shown;
}

}  // namespace

TEST_F(Vis2DOptionsObjMgr, ListsTheDrawablesAndOffersTheActionsInMenuOrder) {
  EXPECT_EQ(Frame->windowTitle().toStdString(), "Object Manager");
  EXPECT_EQ(Frame->size(), QSize(651, 368));
  EXPECT_EQ(Frame->minimumSize(), QSize(317, 128));
  ASSERT_EQ(List().ColumnCount(), 3);
  EXPECT_EQ(Utf16ToUtf8(List().Column(0).Caption), "Type");
  EXPECT_EQ(Utf16ToUtf8(List().Column(1).Caption), "Title");
  EXPECT_EQ(Utf16ToUtf8(List().Column(2).Caption), "Description");
  EXPECT_TRUE(List().Column(2).AutoSize);
  EXPECT_EQ(Column(0), (std::vector<std::string>{"Text", "Text", "Text"}));
  EXPECT_EQ(Column(1), (std::vector<std::string>{"Title one", "Title two", "Title three"}));
  EXPECT_EQ(Column(2), (std::vector<std::string>{"About one", "About two", "About three"}));
  // Each row carries the pointer to its drawable, in the order in which the objects were added.
  for (int32_t i = 0; i < 3; ++i) EXPECT_EQ(List().Data(i), Texts[static_cast<size_t>(i)]);

  struct {
    QAction* Action;
    const char* Caption;
    const char* Hint;
  } const actions[] = {
      {Frame->aMeta, "Set metadata...", "Lets you change the object's metadata."},
      {Frame->aShow, "Show", "Shows the selected objects."},
      {Frame->aHide, "Hide", "Hides the selected objects."},
      {Frame->aDelete, "Delete", "Deletes the selected objects."},
      {Frame->aMoveUp, "Move up", "Moves the selected item one step up in the list."},
      {Frame->aMoveDown, "Move down", "Moves the selected item one step down in the list."},
  };
  for (const auto& a : actions) {
    EXPECT_EQ(a.Action->text().toStdString(), a.Caption);
    EXPECT_EQ(a.Action->statusTip().toStdString(), a.Hint) << a.Caption;
  }
  std::vector<std::string> menu;
  // The menu items carry their key after a tab, which Qt shows as the shortcut column; the
  // actions' own texts above do not have it.
  for (QAction* item : Frame->PopupMenu->actions()) menu.push_back(item->isSeparator() ? "-" : item->text().toStdString());
  EXPECT_EQ(menu, (std::vector<std::string>{"Set metadata...", "-", "Show\tCtrl+S", "Hide\tCtrl+H", "-", "Delete\tDel", "-",
                                            "Move up\tCtrl+Up", "Move down\tCtrl+Down"}));
  // The default item is the metadata command, the same one that Enter and a double click run.
  EXPECT_EQ(Frame->PopupMenu->defaultAction(), Frame->PopupMenu->actions().front());
}

TEST_F(Vis2DOptionsObjMgr, ActionsAreEnabledByTheSelection) {
  // Metadata needs exactly one selected row, while show, hide and delete accept one or more.
  // Moving needs a single row with a neighbour on that side, so row 0 cannot go up and row 2
  // cannot go down.
  struct {
    std::initializer_list<int32_t> Rows;
    bool Meta, ShowHideDelete, Up, Down;
  } const cases[] = {
      {{}, false, false, false, false},
      {{0}, true, true, false, true},
      {{1}, true, true, true, true},
      {{2}, true, true, true, false},
      {{0, 1}, false, true, false, false},
  };
  for (const auto& c : cases) {
    Select(c.Rows);
    const std::string at = std::to_string(c.Rows.size()) + " rows from " + (c.Rows.size() ? std::to_string(*c.Rows.begin()) : "-");
    EXPECT_EQ(Frame->aMeta->isEnabled(), c.Meta) << at;
    for (QAction* a : {Frame->aShow, Frame->aHide, Frame->aDelete}) EXPECT_EQ(a->isEnabled(), c.ShowHideDelete) << at;
    EXPECT_EQ(Frame->aMoveUp->isEnabled(), c.Up) << at;
    EXPECT_EQ(Frame->aMoveDown->isEnabled(), c.Down) << at;
    // The menu's items follow.
    EXPECT_EQ(Frame->PopupMenu->actions().at(7)->isEnabled(), c.Up) << at;
  }
}

TEST_F(Vis2DOptionsObjMgr, CtrlHHidesTheSelectedObjectsWhichStayListedAndCtrlSShowsThem) {
  EXPECT_EQ(Painted(), (std::vector<std::string>{"one", "two", "three"}));
  Select({0, 2});
  // Ctrl with a letter types the control character with the letter's place in the alphabet: H is
  // the eighth, so 8, and S below is the nineteenth, so 19.
  EXPECT_TRUE(Key(Qt::Key_H, Qt::ControlModifier, QString(QChar(8))));
  EXPECT_FALSE(List().Checked(0));
  EXPECT_TRUE(List().Checked(1));
  EXPECT_FALSE(List().Checked(2));
  EXPECT_FALSE(Texts[0]->Visible());
  EXPECT_FALSE(Texts[2]->Visible());
  EXPECT_EQ(Painted(), (std::vector<std::string>{"two"}));
  // Hiding only clears the visibility; the rows stay, so the objects can be shown again from here.
  EXPECT_EQ(List().ItemCount(), 3);

  Select({0});
  Key(Qt::Key_S, Qt::ControlModifier, QString(QChar(19)));
  EXPECT_TRUE(Texts[0]->Visible());
  // Backspace types the same character as Ctrl+H; a Ctrl+H without text still counts.
  Key(Qt::Key_Backspace, Qt::NoModifier, QString(QChar(8)));
  EXPECT_FALSE(Texts[0]->Visible());
  Select({1});
  Key(Qt::Key_H, Qt::ControlModifier);
  EXPECT_FALSE(Texts[1]->Visible());
  // The third text is still hidden from the first step, so with the other two hidden nothing is
  // painted.
  EXPECT_TRUE(Painted().empty());

  // A check box is the drawable's visibility.
  List().SetChecked(2, true);
  EXPECT_TRUE(Texts[2]->Visible());
  EXPECT_EQ(Painted(), (std::vector<std::string>{"three"}));
}

TEST_F(Vis2DOptionsObjMgr, MovingUpAndDownChangesThePaintingOrderAndKeepsTheSelection) {
  Select({0});
  EXPECT_FALSE(Frame->aMoveUp->isEnabled());
  EXPECT_TRUE(Key(Qt::Key_Up, Qt::ControlModifier));  // disabled: consumed, nothing moves
  EXPECT_EQ(Painted(), (std::vector<std::string>{"one", "two", "three"}));

  Select({1});
  EXPECT_TRUE(Key(Qt::Key_Up, Qt::ControlModifier));
  EXPECT_EQ(Painted(), (std::vector<std::string>{"two", "one", "three"}));
  EXPECT_EQ(Column(1), (std::vector<std::string>{"Title two", "Title one", "Title three"}));
  // The selection moves along with the object from row 1 to row 0, where a further step up is no
  // longer possible.
  EXPECT_EQ(List().GetSelectedIndicesFast(), (std::vector<int32_t>{0}));
  EXPECT_EQ(List().Data(0), Texts[1]);
  EXPECT_FALSE(Frame->aMoveUp->isEnabled());

  // After the first move the order is two, one, three, so row 1 now holds "one", and moving it
  // down puts it last.
  Select({1});
  EXPECT_TRUE(Key(Qt::Key_Down, Qt::ControlModifier));
  EXPECT_EQ(Painted(), (std::vector<std::string>{"two", "three", "one"}));
  EXPECT_EQ(List().GetSelectedIndicesFast(), (std::vector<int32_t>{2}));
  EXPECT_EQ(List().View()->currentIndex().row(), 2);
  // The last row stays last, and the list does not see the key either (it would move its current row).
  List().View()->selectionModel()->setCurrentIndex(List().View()->model()->index(0, 0), QItemSelectionModel::NoUpdate);
  // NoUpdate moved only the current row to 0 and left row 2 selected, so the move is still
  // disabled. If the key reached the list, its current row would change from 0.
  EXPECT_TRUE(Key(Qt::Key_Down, Qt::ControlModifier));
  EXPECT_EQ(Painted(), (std::vector<std::string>{"two", "three", "one"}));
  EXPECT_EQ(List().View()->currentIndex().row(), 0);

  // Plain arrows are the list's own.
  Key(Qt::Key_Down);
  EXPECT_EQ(List().View()->currentIndex().row(), 1);
}

TEST_F(Vis2DOptionsObjMgr, DeleteFreesTheSelectedDrawablesAndRemovesTheirRows) {
  // Copied beforehand, since the first text no longer exists after the deletion and cannot be
  // asked for its GUID.
  const TGUID gone = Texts[0]->GUID(), kept = Texts[1]->GUID();
  Select({0, 2});
  EXPECT_TRUE(Key(Qt::Key_Delete));
  EXPECT_EQ(Host.ObjectMgr().ItemCount(), 1);
  TDrawable* found = nullptr;
  // The lookup by GUID shows that the drawable itself is gone, not merely its row in the list.
  EXPECT_FALSE(TDrawable::TryGetDrawableByGUID(gone, found));
  EXPECT_TRUE(TDrawable::TryGetDrawableByGUID(kept, found));
  EXPECT_EQ(Column(1), (std::vector<std::string>{"Title two"}));
  EXPECT_EQ(Painted(), (std::vector<std::string>{"two"}));
  EXPECT_FALSE(Frame->aDelete->isEnabled());
  // The frame consumes the key even when the action is disabled, just as it does with the move
  // keys.
  EXPECT_TRUE(Key(Qt::Key_Delete));  // nothing selected
  EXPECT_EQ(Host.ObjectMgr().ItemCount(), 1);
}

TEST_F(Vis2DOptionsObjMgr, EnterAndDoubleClickEditTheMetadataOfASingleRow) {
  Select({1});
  const bool shown = WithMetadataDialog([&] { Key(Qt::Key_Return); },
                                        [](TObjectMetadataFrm& D) {
                                          D.teTitle->SetText(u"Renamed");
                                          D.btnOk->Click();
                                        });
  EXPECT_TRUE(shown);
  EXPECT_EQ(Utf16ToUtf8(Texts[1]->Title()), "Renamed");
  EXPECT_EQ(Column(1)[1], "Renamed");  // refilled
  // The list is filled anew after OK, and the selection is put back on the same row.
  EXPECT_EQ(List().GetSelectedIndicesFast(), (std::vector<int32_t>{1}));

  auto doubleClick = [&] {
    // The centre of the title cell in row 1, in the viewport's coordinates; the viewport is also
    // where the event has to go, since Qt's item views receive their mouse events there.
    const QPoint at = List().View()->visualRect(List().View()->model()->index(1, 1)).center();
    QMouseEvent e(QEvent::MouseButtonDblClick, at, List().View()->viewport()->mapToGlobal(at), Qt::LeftButton,
                  Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(List().View()->viewport(), &e);
  };
  EXPECT_TRUE(WithMetadataDialog(doubleClick, [](TObjectMetadataFrm& D) { D.btnCancel->Click(); }));
  EXPECT_EQ(Utf16ToUtf8(Texts[1]->Title()), "Renamed");

  // Two rows: neither key nor double click opens the dialog.
  Select({0, 1});
  // No dialog is expected; the answer is there so that one which does appear is closed instead of
  // blocking the test.
  EXPECT_FALSE(WithMetadataDialog([&] { Key(Qt::Key_Return); }, [](TObjectMetadataFrm& D) { D.reject(); }));
  EXPECT_FALSE(WithMetadataDialog(doubleClick, [](TObjectMetadataFrm& D) { D.reject(); }));
}
