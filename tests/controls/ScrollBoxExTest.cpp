// The wheel-scrolling box: where the wheel scrolls the box and where a focused control keeps it.
#include <QComboBox>
#include <QListWidget>
#include <QScrollBar>
#include <QWheelEvent>

#include "ControlsFixture.h"
#include "ScrollBoxEx.h"

namespace {
void Wheel(QWidget& ATarget, QPoint APos, int ADelta) {
  // Qt reads the angle delta in steps of 120 to a notch; a negative one turns the wheel towards
  // the user and scrolls down.
  QWheelEvent e(QPointF(APos), QPointF(ATarget.mapToGlobal(APos)), QPoint(), QPoint(0, ADelta), Qt::NoButton,
                Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(&ATarget, &e);
}

// The members are initialised in this order and use the ones above them, so Form must stay before
// Box and Content before Combo and List.
struct TBox {
  std::unique_ptr<QWidget> Form = ShownForm(300, 200);
  TScrollBoxEx* Box = new TScrollBoxEx(Form.get());
  QWidget* Content = new QWidget;
  QComboBox* Combo = new QComboBox(Content);
  QListWidget* List = new QListWidget(Content);
  TBox() {
    // Far taller than the box's 200 pixels, so there is room to scroll.
    Content->resize(250, 2000);
    Combo->addItems({"one", "two", "three"});
    Combo->setGeometry(10, 10, 100, 24);
    List->setGeometry(10, 50, 100, 60);
    // Thirty rows do not fit into 60 pixels, which gives the list a scroll bar of its own.
    for (int i = 0; i < 30; ++i) List->addItem(QString::number(i));
    Box->setWidget(Content);
    Box->setGeometry(0, 0, 300, 200);
    Box->show();
    ProcessEvents();
  }
  int Scroll() const { return Box->verticalScrollBar()->value(); }
};
}  // namespace

TEST(ScrollBoxEx, WheelOverAFocusedComboBoxChangesTheComboBox) {
  TBox t;
  t.Combo->setFocus();
  ProcessEvents();
  ASSERT_TRUE(t.Combo->hasFocus());
  Wheel(*t.Combo, {20, 10}, -120);
  EXPECT_EQ(t.Combo->currentIndex(), 1);
  EXPECT_EQ(t.Scroll(), 0);
  Wheel(*t.Content, {200, 150}, -120);  // elsewhere the box scrolls, one notch 120 pixels
  EXPECT_EQ(t.Scroll(), 120);
  EXPECT_EQ(t.Combo->currentIndex(), 1);
  // Two notches up from 120 would lead to -120; the scroll bar stops at 0.
  Wheel(*t.Content, {200, 150}, 240);
  EXPECT_EQ(t.Scroll(), 0);
}

TEST(ScrollBoxEx, WheelOverAnUnfocusedComboBoxScrollsTheBox) {
  TBox t;
  // Takes the focus away from the combo box, the one difference from the test above.
  t.Box->setFocus();
  ProcessEvents();
  Wheel(*t.Combo, {20, 10}, -120);
  EXPECT_EQ(t.Combo->currentIndex(), 0);
  EXPECT_EQ(t.Scroll(), 120);
}

TEST(ScrollBoxEx, AFocusedScrolledListKeepsTheWheel) {
  TBox t;
  t.List->setFocus();
  ProcessEvents();
  ASSERT_TRUE(t.List->verticalScrollBar()->isVisible());
  // Sent to the viewport, the widget under the mouse in a list.
  Wheel(*t.List->viewport(), {20, 20}, -120);
  EXPECT_EQ(t.Scroll(), 0);
  EXPECT_GT(t.List->verticalScrollBar()->value(), 0);
}

TEST(ScrollBoxEx, ClickTakesTheFocus) {
  TBox t;
  // Puts the focus elsewhere first, so that the click must be what moves it to the box. The point
  // (200, 150) lies right of both controls, which end at x = 110.
  t.Combo->setFocus();
  // On an empty place of the content: the click reaches the box through its viewport.
  QMouseEvent press(QEvent::MouseButtonPress, QPointF(200, 150), QPointF(t.Content->mapToGlobal(QPoint(200, 150))),
                    Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(t.Content, &press);
  EXPECT_TRUE(t.Box->hasFocus());
}
