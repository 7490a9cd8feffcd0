// The active cell and the selection in the control: the exact repaints of a move, select-all, rows and columns,
// corners kept inside the table, and cells scrolled into view.
#include <gtest/gtest.h>

#include <QMouseEvent>

#include "TableEditorFixture.h"
#include "TextEditor.h"

namespace {
class TableEditorSelection : public TableEditorTest {
 protected:
  void Press(int X, int Y, Qt::KeyboardModifiers AModifiers = Qt::NoModifier) {
    const QPointF at(X, Y);
    QMouseEvent e(QEvent::MouseButtonPress, at, Editor->viewport()->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                  AModifiers);
    QApplication::sendEvent(Editor->viewport(), &e);
    QMouseEvent r(QEvent::MouseButtonRelease, at, Editor->viewport()->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                  AModifiers);
    QApplication::sendEvent(Editor->viewport(), &r);
  }
};
}  // namespace

TEST_F(TableEditorSelection, AMoveRepaintsExactlyWhatChanged) {
  TQBTableEditor& e = Show(800, 400, 10, 10);
  e.SetActiveCell(TPoint{1, 1});
  e.SetInvalidationLog(true);
  Press(320, 50, Qt::ShiftModifier);
  EXPECT_EQ(e.TakeInvalidations(),
            (QStringList{"draw border", "draw grid", "invalidate 205,36,406,68", "draw cell 0,0", "draw cell 0,1",
                         "draw cell 0,2", "draw cell 1,0", "draw cell 1,1", "draw cell 1,2", "draw cell 2,0",
                         "draw cell 2,1", "draw cell 2,2", "draw cell 3,1"}));
  // Neighbours outside the table are skipped.
  e.SetActiveCell(TPoint{0, 0});
  e.TakeInvalidations();
  e.SetActiveCell(TPoint{5, 5});
  const QStringList log = e.TakeInvalidations();
  EXPECT_EQ(log.mid(2, 4), (QStringList{"draw cell 0,0", "draw cell 0,1", "draw cell 1,0", "draw cell 1,1"}));
  EXPECT_EQ(log.last(), "draw cell 5,5");
}

TEST_F(TableEditorSelection, MovingToTheOnlySelectedCellChangesNothingButCommits) {
  TQBTableEditor& e = Show(400, 300, 3, 3);
  e.SetActiveCell(TPoint{1, 1});
  e.StartEditing(u"typed");
  e.SetInvalidationLog(true);
  e.SetActiveCell(TPoint{1, 1});
  EXPECT_EQ(e.TakeInvalidations(), QStringList{"draw cell 1,1"});  // the written text, nothing else
  EXPECT_EQ(e.Table().GetString(TPoint{1, 1}), u"typed");
  EXPECT_FALSE(e.Editing());
  // On the active cell of a larger range the selection collapses.
  e.SetSelection(TRect{0, 0, 1, 1});
  e.SetActiveCell(TPoint{1, 1});
  EXPECT_FALSE(e.HasSelection());
  // A cell outside the table is ignored.
  e.SetActiveCell(TPoint{5, 0});
  EXPECT_EQ(e.ActiveCell(), (TPoint{1, 1}));
}

TEST_F(TableEditorSelection, SelectAllToggles) {
  TQBTableEditor& e = Show(400, 300, 4, 3);
  e.SetSelection(TRect{1, 1, 2, 1});
  e.SelectAll();
  EXPECT_EQ(e.ActiveCell(), (TPoint{0, 0}));
  EXPECT_EQ(e.SelAnchor(), (TPoint{3, 2}));
  e.SelectAll();
  EXPECT_EQ(e.ActiveCell(), (TPoint{2, 1}));
  EXPECT_EQ(e.SelAnchor(), (TPoint{1, 1}));
  e.SelectAll();
  e.SetActiveCell(TPoint{1, 0});
  e.SelectAll();  // a move in between: everything again
  EXPECT_EQ(e.ActiveCell(), (TPoint{0, 0}));
  EXPECT_EQ(e.SelAnchor(), (TPoint{3, 2}));
}

TEST_F(TableEditorSelection, RowsAndColumns) {
  TQBTableEditor& e = Show(400, 300, 3, 4);
  e.SelectColumn(2);
  EXPECT_EQ(e.ActiveCell(), (TPoint{2, 0}));
  EXPECT_EQ(e.SelAnchor(), (TPoint{2, 3}));
  e.SelectRow(1);
  EXPECT_EQ(e.ActiveCell(), (TPoint{0, 1}));
  EXPECT_EQ(e.SelAnchor(), (TPoint{2, 1}));
  e.SelectColumn(5);  // no such column
  e.SelectRow(-1);
  EXPECT_EQ(e.Selection(), (TRect{0, 1, 2, 1}));
}

TEST_F(TableEditorSelection, CornersAreKeptInsideTheTable) {
  TQBTable t;
  t.SetSize(3, 3);
  for (int32_t y = 0; y < 3; ++y)
    for (int32_t x = 0; x < 3; ++x) t.SetString(TPoint{x, y}, u"x");
  TQBTableEditor& e = Show(400, 300, t);
  e.SetSelection(TRect{-1, 0, 5, 9});
  EXPECT_EQ(e.SelAnchor(), (TPoint{0, 0}));
  EXPECT_EQ(e.ActiveCell(), (TPoint{2, 2}));
  e.ClearSelection();  // raises nothing: every corner is a cell
  EXPECT_EQ(e.Table().ToString(), u"\t\t\r\n\t\t\r\n\t\t");
}

TEST_F(TableEditorSelection, CellsScrollIntoView) {
  TQBTableEditor& e = Show(400, 300, 10, 100);
  e.SetActiveCell(TPoint{0, 99});
  EXPECT_EQ(e.ScrollPos().Y, 3302 - e.ClientHeight());
  e.SetActiveCell(TPoint{0, 0});
  EXPECT_EQ(e.ScrollPos().Y, 3);  // the cell's top edge, the border above it out of view
  // A cell wider than the client, right of the view: its left edge ends at the client's left edge.
  TQBTable wide;
  wide.SetSize(10, 100);
  wide.SetCellStyle(TPoint{5, 0}, TQBAttributes{u"column-width", u"1000"});
  e.SetTable(wide);
  e.SetActiveCell(TPoint{5, 0});
  EXPECT_EQ(e.ScrollPos().X, 508);
  // Near the end only as far as the range allows.
  e.SetActiveCell(TPoint{9, 99});
  EXPECT_EQ(e.CellRect(TPoint{9, 99}).Right, e.ClientWidth());
  EXPECT_EQ(e.CellRect(TPoint{9, 99}).Bottom, e.ClientHeight());
  // Select-all and row selection do not scroll.
  const TPoint at = e.ScrollPos();
  e.SelectRow(0);
  e.SelectAll();
  EXPECT_EQ(e.ScrollPos(), at);
}
