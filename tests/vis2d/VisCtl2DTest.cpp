// The diagram control on Qt: panning, zoom rectangle, wheel, zoom limits, keys, auto-normalisation, coalesced
// repaints and the context menu.
#include <gtest/gtest.h>

#include <QAction>
#include <QImage>
#include <QApplication>
#include <QContextMenuEvent>
#include <QMouseEvent>
#include <QTest>
#include <QWheelEvent>

#include <cmath>
#include <memory>

#include "QPainterCanvas2D.h"
#include "View2D.h"
#include "VisCtl2D.h"

namespace {

// Counts the paints that reach the widget.
class TCountingVisCtl2D : public TVisCtl2D {
 public:
  // Set-up causes paints too, so a test sets this to zero before it counts.
  int Paints = 0;

 protected:
  void paintEvent(QPaintEvent* AEvent) override {
    ++Paints;
    TVisCtl2D::paintEvent(AEvent);
  }
};

// Each test gets a fresh, shown control of 400 by 300 pixels with the view from -10 to 10 on both
// axes. One pixel is then 0.05 units across and 1/15 unit down, which the expected numbers below
// build on.
class Vis2DControl : public ::testing::Test {
 protected:
  void SetUp() override {
    Ctl = std::make_unique<TCountingVisCtl2D>();
    Ctl->resize(400, 300);
    Ctl->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Ctl.get()));
    // The creation timer's one repaint.
    QTest::qWait(80);
  }
  void TearDown() override { Ctl.reset(); }

  void Mouse(QEvent::Type AType, QPoint APos, Qt::MouseButton AButton, Qt::MouseButtons AButtons,
             Qt::KeyboardModifiers AModifiers = Qt::NoModifier) {
    // AButton is the button that changed and AButtons the ones held after the event, which is why
    // a move passes no button and a release passes none held. sendEvent delivers directly, so the
    // control has reacted when this returns.
    QMouseEvent e(AType, QPointF(APos), QPointF(Ctl->mapToGlobal(APos)), AButton, AButtons, AModifiers);
    QApplication::sendEvent(Ctl.get(), &e);
  }
  void Drag(QPoint AFrom, QPoint ATo, Qt::MouseButton AButton, Qt::KeyboardModifiers AModifiers = Qt::NoModifier) {
    Mouse(QEvent::MouseButtonPress, AFrom, AButton, AButton, AModifiers);
    Mouse(QEvent::MouseMove, ATo, Qt::NoButton, AButton, AModifiers);
    Mouse(QEvent::MouseButtonRelease, ATo, AButton, Qt::NoButton, AModifiers);
  }
  // A delta of 120 is one notch of a common wheel; the default position is the centre of the
  // client area.
  void Wheel(int ADelta, QPoint APos = QPoint(200, 150)) {
    QWheelEvent e(QPointF(APos), QPointF(Ctl->mapToGlobal(APos)), QPoint(), QPoint(0, ADelta),
                  Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(Ctl.get(), &e);
  }
  void ExpectView(double X0, double X1, double Y0, double Y1, double ATolerance = 1e-12) {
    const TView2D& v = Ctl->View();
    EXPECT_NEAR(v.XMin(), X0, ATolerance);
    EXPECT_NEAR(v.XMax(), X1, ATolerance);
    EXPECT_NEAR(v.YMin(), Y0, ATolerance);
    EXPECT_NEAR(v.YMax(), Y1, ATolerance);
  }
  // Longer than the view's 500 ms animations.
  static void WaitForAnimation() { QTest::qWait(650); }

  std::unique_ptr<TCountingVisCtl2D> Ctl;
};

TEST_F(Vis2DControl, LeftDragOfOneClientWidthMovesTheViewOneSpan) {
  Drag({0, 150}, {400, 150}, Qt::LeftButton);
  // The content follows the pointer, so the view goes the other way: 400 pixels to the right are
  // 20 units to the left.
  ExpectView(-30, -10, -10, 10);
  // Down by half the client height moves the view up by half its span.
  Drag({10, 0}, {10, 150}, Qt::LeftButton);
  ExpectView(-30, -10, 0, 20);
}

TEST_F(Vis2DControl, ZoomRectangleAnimatesToItsCornersAndADegenerateOneChangesNothing) {
  // A drag straight down has no width, and the middle-button drag further on has no height; both
  // must leave the view alone.
  Drag({100, 100}, {100, 200}, Qt::LeftButton, Qt::ControlModifier);
  EXPECT_FALSE(Ctl->ZoomRectActive());
  Drag({50, 150}, {250, 150}, Qt::MiddleButton);
  // Without the wait the check could pass merely because an unwanted animation had not got going
  // yet.
  WaitForAnimation();
  ExpectView(-10, 10, -10, 10);
  // The middle button spans a real rectangle: the quarter (−5, 5) × (−5, 5).
  Drag({100, 75}, {300, 225}, Qt::MiddleButton);
  WaitForAnimation();
  // Pixel 100 is 100 * 20/400 - 10 = -5 and pixel 75 is 10 - 75 * 20/300 = 5. The tolerance is
  // wider here to allow for rounding on the way to the target.
  ExpectView(-5, 5, -5, 5, 1e-9);
}

TEST_F(Vis2DControl, EscCancelsAZoomRectangle) {
  Mouse(QEvent::MouseButtonPress, {100, 75}, Qt::LeftButton, Qt::LeftButton, Qt::ControlModifier);
  Mouse(QEvent::MouseMove, {300, 225}, Qt::NoButton, Qt::LeftButton, Qt::ControlModifier);
  ASSERT_TRUE(Ctl->ZoomRectActive());
  // The rectangle is kept in client pixels, not in view units.
  EXPECT_EQ(Ctl->ZoomRect(), (TRect{100, 75, 300, 225}));
  QTest::keyClick(Ctl.get(), Qt::Key_Escape);
  EXPECT_FALSE(Ctl->ZoomRectActive());
  // The button is still down after Esc, so its release must not start the cancelled zoom after
  // all.
  Mouse(QEvent::MouseButtonRelease, {300, 225}, Qt::LeftButton, Qt::NoButton);
  WaitForAnimation();
  ExpectView(-10, 10, -10, 10);
}

TEST_F(Vis2DControl, ZoomRectangleIsPaintedInHalfTransparentHighlight) {
  Mouse(QEvent::MouseButtonPress, {100, 75}, Qt::MiddleButton, Qt::MiddleButton);
  Mouse(QEvent::MouseMove, {300, 225}, Qt::NoButton, Qt::MiddleButton);
  const QImage shot = Ctl->grab().toImage();
  // Sampled away from the axes, which cross at (200, 150).
  const QColor inside = shot.pixelColor(250, 200), outside = shot.pixelColor(50, 50);
  EXPECT_EQ(outside, QColor(Qt::white));
  // The highlight colour over the white background at opacity 128/255.
  const QColor highlight = TQPainterCanvas2D::ToQColor(kSysColorFlag | COLOR_HIGHLIGHT);
  // Each channel is mixed with the white background: a highlight channel of 0 gives 255 * 127/255
  // = 127. The 2 allows for rounding.
  EXPECT_NEAR(inside.red(), (highlight.red() * 128 + 255 * 127) / 255, 2);
  EXPECT_NEAR(inside.blue(), (highlight.blue() * 128 + 255 * 127) / 255, 2);
  // One pixel left of the rectangle's edge at 100, where nothing of it may show.
  EXPECT_EQ(shot.pixelColor(99, 200), QColor(Qt::white));
  Mouse(QEvent::MouseButtonRelease, {300, 225}, Qt::MiddleButton, Qt::NoButton);
  EXPECT_EQ(Ctl->grab().toImage().pixelColor(250, 200), QColor(Qt::white));
}

TEST_F(Vis2DControl, WheelZoomsAboutThePointer) {
  Ctl->View().Set(0, 20, 5, 25, false);
  for (int i = 0; i < 10; ++i) Wheel(120);
  // Each notch towards the content multiplies the half span by 0.9, so ten leave about 3.49 of the
  // 10.
  const double h = 10 * std::pow(0.9, 10);
  ExpectView(10 - h, 10 + h, 15 - h, 15 + h);
  // A notch back multiplies by 1.1, which is not the inverse of 0.9: a step in and one out leave
  // 0.99 of the span.
  Wheel(-120);
  ExpectView(10 - 1.1 * h, 10 + 1.1 * h, 15 - 1.1 * h, 15 + 1.1 * h);
  // Off the centre, the point under the pointer, (−5, 5) in the view (−10, 10)², stays where it is.
  Ctl->View().Set(-10, 10, -10, 10, false);
  Wheel(120, QPoint(100, 75));
  // The distances from the pointer shrink by 0.9: x runs from -5 - 5 * 0.9 = -9.5 to -5 + 15 * 0.9
  // = 8.5. The step back stretches 4.5 and 13.5 by 1.1, giving -9.95 and 9.85.
  ExpectView(-9.5, 8.5, -8.5, 9.5);
  Wheel(-120, QPoint(100, 75));
  ExpectView(-9.95, 9.85, -9.85, 9.95);
}

TEST_F(Vis2DControl, ZoomStopsAtBothHalfSpanLimits) {
  struct Case {
    double HalfSpan;
    bool In;
    bool Changes;
  };
  // The half span after the step is compared: 0.9·1.1e-12 is below 1e-12, 1.1·0.95e37 above 1e37.
  for (const Case& c : {Case{1e-12, true, false}, Case{1.2e-12, true, true}, Case{1.1e-12, true, false},
                        Case{1e37, false, false}, Case{0.95e37, false, false}, Case{0.9e37, false, true}}) {
    Ctl->View().Set(-c.HalfSpan, c.HalfSpan, -1, 1, false);
    if (c.In)
      Ctl->ZoomIn();
    else
      Ctl->ZoomOut();
    // Compared exactly, since a refused step must leave the range untouched and not merely close
    // to it.
    EXPECT_EQ(Ctl->View().XMax() != c.HalfSpan, c.Changes) << c.HalfSpan << (c.In ? " in" : " out");
  }
}

TEST_F(Vis2DControl, ArrowKeysPanAndZoomOneRange) {
  struct Case {
    int Key;
    Qt::KeyboardModifiers Modifiers;
    double X0, X1, Y0, Y1;
  };
  // From a span of 20, a plain arrow pans by 2 and one with Ctrl by 0.1. Shift scales one axis
  // instead: Left widens x from 10 to 12 on each side, and with Ctrl added Up narrows y only to
  // 9.8.
  for (const Case& c : {Case{Qt::Key_Left, Qt::NoModifier, -12, 8, -10, 10},
                        Case{Qt::Key_Up, Qt::ControlModifier, -10, 10, -9.9, 10.1},
                        Case{Qt::Key_Left, Qt::ShiftModifier, -12, 12, -10, 10},
                        Case{Qt::Key_Up, Qt::ShiftModifier | Qt::ControlModifier, -10, 10, -9.8, 9.8}}) {
    Ctl->View().Set(-10, 10, -10, 10, false);
    QTest::keyClick(Ctl.get(), static_cast<Qt::Key>(c.Key), c.Modifiers);
    ExpectView(c.X0, c.X1, c.Y0, c.Y1);
  }
}

TEST_F(Vis2DControl, AutoNormalizeOnSwitchingOnAndOnResize) {
  Ctl->SetAutoNormalize(true);
  // y keeps (−10, 10) over 300 pixels, so 400 pixels are 80/3 units.
  ExpectView(-40.0 / 3, 40.0 / 3, -10, 10);
  Ctl->resize(600, 300);
  QApplication::processEvents();
  // The units per pixel of y again set the x range: 600 * 20/300 = 40 units about the centre.
  ExpectView(-20, 20, -10, 10);
  // After this command auto-normalising is off, so the next resize changes the scale and leaves
  // the ranges as they are.
  Ctl->ExecCommand(14);
  EXPECT_FALSE(Ctl->AutoNormalize());
  Ctl->resize(300, 300);
  QApplication::processEvents();
  ExpectView(-20, 20, -10, 10);
}

TEST_F(Vis2DControl, BurstInsideBackgroundPaintingPaintsOnce) {
  Ctl->Paints = 0;
  Ctl->BeginBackgroundPaint();
  for (int i = 0; i < 20; ++i) {
    Ctl->Translate(0.1, 0);
    // Gives a pending repaint the chance to run after each step, so the count of zero shows that
    // they were really held back.
    QApplication::processEvents();
  }
  Ctl->EndBackgroundPaint();
  // Ending the block only schedules the repaint; the single paint comes later, from the event
  // loop.
  EXPECT_EQ(Ctl->Paints, 0);
  QTest::qWait(200);
  EXPECT_EQ(Ctl->Paints, 1);
}

TEST_F(Vis2DControl, CustomItemsFollowCopyAsBitmapInTheirOrder) {
  QAction first(QStringLiteral("First")), second(QStringLiteral("Second"));
  QMenu elsewhere;
  elsewhere.addAction(&second);
  Ctl->AddMenuItem(&first);
  Ctl->AddMenuItems(&elsewhere);
  // A null item is skipped: the last entries checked below are still the two real ones.
  Ctl->AddMenuItem(nullptr);
  int opened = 0;
  Ctl->OnBeforeContextPopup = [&](void* Sender) {
    EXPECT_EQ(Sender, Ctl.get());
    ++opened;
  };
  // The second round shows that opening the menu again neither repeats the custom items nor
  // changes their order.
  for (int round = 0; round < 2; ++round) {
    Ctl->PopupContextMenu(Ctl->mapToGlobal(QPoint(10, 10)));
    const QList<QAction*> items = Ctl->ContextMenu().actions();
    // Guards the indexing from the end in the next lines.
    ASSERT_GE(items.size(), 3);
    EXPECT_EQ(items[items.size() - 3]->text(), QStringLiteral("Copy as bitmap\tCtrl+C"));
    EXPECT_EQ(items[items.size() - 2], &first);
    EXPECT_EQ(items[items.size() - 1], &second);
    Ctl->ContextMenu().close();
  }
  EXPECT_EQ(opened, 2);
  Ctl->RemoveMenuItem(&first);
  Ctl->PopupContextMenu(Ctl->mapToGlobal(QPoint(10, 10)));
  EXPECT_EQ(Ctl->ContextMenu().actions().back(), &second);
  Ctl->ContextMenu().close();
}

TEST_F(Vis2DControl, KeyboardPopupOpensAtTheCentre) {
  QContextMenuEvent keyboard(QContextMenuEvent::Keyboard, QPoint(5, 5), Ctl->mapToGlobal(QPoint(5, 5)));
  QApplication::sendEvent(Ctl.get(), &keyboard);
  ASSERT_TRUE(Ctl->ContextMenu().isVisible());
  // The position (5, 5) carried by the keyboard event is ignored in favour of the middle of the
  // 400 by 300 client area; a mouse event opens the menu at its own point.
  EXPECT_EQ(Ctl->ContextMenu().pos(), Ctl->mapToGlobal(QPoint(200, 150)));
  Ctl->ContextMenu().close();
  QContextMenuEvent mouse(QContextMenuEvent::Mouse, QPoint(30, 40), Ctl->mapToGlobal(QPoint(30, 40)));
  QApplication::sendEvent(Ctl.get(), &mouse);
  EXPECT_EQ(Ctl->ContextMenu().pos(), Ctl->mapToGlobal(QPoint(30, 40)));
  Ctl->ContextMenu().close();
}

TEST_F(Vis2DControl, MenuItemsRunTheirCommands) {
  Ctl->View().Set(0, 20, 5, 25, false);
  const QList<QAction*> items = Ctl->ContextMenu().actions();
  // The menu has its items before it is ever opened, so they can be triggered without a popup.
  ASSERT_EQ(items.size(), 7);
  EXPECT_EQ(items[0]->text(), QStringLiteral("Centre at origin"));
  items[0]->trigger();
  WaitForAnimation();
  // Only the centre moves, from (10, 15) to the origin; both spans stay 20.
  ExpectView(-10, 10, -10, 10, 1e-9);
  QMenu* normalize = items[1]->menu();
  ASSERT_NE(normalize, nullptr);
  ASSERT_EQ(normalize->actions().size(), 4);
  normalize->actions()[0]->trigger();
  EXPECT_TRUE(Ctl->AutoNormalize());
}

}  // namespace
