// Scrolling the editor: the bars' actions, both wheels as Qt delivers them, the bars' visibility, and a table
// replaced while the view was scrolled.
#include <gtest/gtest.h>

#include <QScrollBar>
#include <QWheelEvent>

#include "TableEditorFixture.h"
#include "TableScroll.h"

namespace {
class TableEditorScroll : public TableEditorTest {
 protected:
  // A wheel event as Qt delivers it: angleDelta's x is positive for a tilt to the left.
  void Wheel(QPoint AAngleDelta, Qt::KeyboardModifiers AModifiers = Qt::NoModifier) {
    const QPointF at(10, 10);
    QWheelEvent e(at, Editor->viewport()->mapToGlobal(at), QPoint(), AAngleDelta, Qt::NoButton, AModifiers,
                  Qt::NoScrollPhase, false);
    QApplication::sendEvent(Editor->viewport(), &e);
  }
  TPoint Pos() const { return Editor->ScrollPos(); }
};
}  // namespace

TEST_F(TableEditorScroll, BarsAndWheels) {
  TQBTableEditor& e = Show(400, 300, 10, 100);
  ASSERT_TRUE(e.verticalScrollBar()->isVisibleTo(&e));
  ASSERT_TRUE(e.horizontalScrollBar()->isVisibleTo(&e));
  e.verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
  EXPECT_EQ(Pos(), (TPoint{0, 33}));
  e.horizontalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
  EXPECT_EQ(Pos(), (TPoint{101, 33}));  // one default column pitch
  Wheel(QPoint(0, -120));
  EXPECT_EQ(Pos(), (TPoint{101, 81}));
  Wheel(QPoint(0, -120), Qt::ShiftModifier);
  EXPECT_EQ(Pos(), (TPoint{101, 82}));
  Wheel(QPoint(-120, 0));  // a tilt to the right
  EXPECT_EQ(Pos(), (TPoint{121, 82}));
  Wheel(QPoint(120, 0), Qt::ShiftModifier);
  EXPECT_EQ(Pos(), (TPoint{120, 82}));
  // The bar follows, in Qt's terms: range 0 … extent − client, the page a client height.
  EXPECT_EQ(e.verticalScrollBar()->value(), 82);
  EXPECT_EQ(e.verticalScrollBar()->pageStep(), e.ClientHeight());
  EXPECT_EQ(e.verticalScrollBar()->maximum(), e.TotalVerticalExtent() - e.ClientHeight());
}

TEST_F(TableEditorScroll, PagesTrackingAndEnds) {
  TQBTableEditor& e = Show(400, 300, 10, 100);
  QScrollBar* v = e.verticalScrollBar();
  v->triggerAction(QAbstractSlider::SliderPageStepAdd);
  EXPECT_EQ(Pos().Y, e.ClientHeight());
  v->setSliderPosition(1234);  // dragging the thumb
  EXPECT_EQ(Pos().Y, 1234);
  e.VertScroll(SB_THUMBPOSITION);  // the release changes nothing further
  e.VertScroll(SB_ENDSCROLL);
  EXPECT_EQ(Pos().Y, 1234);
  v->triggerAction(QAbstractSlider::SliderToMaximum);
  EXPECT_EQ(Pos().Y, e.TotalVerticalExtent() - e.ClientHeight());
  e.VertScroll(SB_LINEDOWN);  // clamped at the end
  EXPECT_EQ(Pos().Y, e.TotalVerticalExtent() - e.ClientHeight());
  e.HorzScroll(SB_BOTTOM);
  EXPECT_EQ(Pos().X, e.TotalHorizontalExtent() - e.ClientWidth());
  v->triggerAction(QAbstractSlider::SliderToMinimum);
  EXPECT_EQ(Pos().Y, 0);
  e.VertScroll(SB_PAGEUP);
  EXPECT_EQ(Pos().Y, 0);
}

TEST_F(TableEditorScroll, ATableThatFitsNeverScrolls) {
  TQBTableEditor& e = Show(400, 300, 2, 2);
  EXPECT_FALSE(e.verticalScrollBar()->isVisibleTo(&e));
  EXPECT_FALSE(e.horizontalScrollBar()->isVisibleTo(&e));
  for (int32_t code : {SB_LINEDOWN, SB_PAGEDOWN, SB_BOTTOM}) {
    e.VertScroll(code);
    e.HorzScroll(code);
  }
  Wheel(QPoint(-120, -120));
  Wheel(QPoint(0, -120), Qt::ShiftModifier);
  EXPECT_EQ(Pos(), (TPoint{0, 0}));
  EXPECT_EQ(e.ClientWidth(), 400);
  EXPECT_EQ(e.ClientHeight(), 300);
}

TEST_F(TableEditorScroll, ASmallerTableKeepsThePositionUntilTheNextScroll) {
  TQBTableEditor& e = Show(400, 300, 10, 100);
  e.VertScroll(SB_BOTTOM);
  const int32_t end = Pos().Y;
  TQBTable small;
  small.SetSize(10, 20);
  e.SetTable(small);
  Settle();
  EXPECT_EQ(Pos().Y, end);
  QScrollBar* v = e.verticalScrollBar();
  EXPECT_TRUE(v->isVisibleTo(&e));
  EXPECT_EQ(v->value(), end);  // the range still reaches the position
  e.VertScroll(SB_LINEUP);
  EXPECT_EQ(Pos().Y, e.TotalVerticalExtent() - e.ClientHeight());
}

TEST_F(TableEditorScroll, AWindowSizedToTheExtentsShowsNoBars) {
  // Made small first, so both bars show, then given exactly the table's extents, as the table windows do.
  TQBTableEditor& e = Show(100, 30, 3, 2);
  ASSERT_TRUE(e.verticalScrollBar()->isVisibleTo(&e));
  e.resize(e.TotalHorizontalExtent(), e.TotalVerticalExtent());
  Settle();
  EXPECT_FALSE(e.verticalScrollBar()->isVisibleTo(&e));
  EXPECT_FALSE(e.horizontalScrollBar()->isVisibleTo(&e));
  EXPECT_EQ(e.ClientWidth(), 308);
  EXPECT_EQ(e.ClientHeight(), 71);
}
