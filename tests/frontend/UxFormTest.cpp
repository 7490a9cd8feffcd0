// The tool window on a real widget tree: its sizes, the owner it needs, the frame passing the mouse to the window,
// the window menu by keyboard and mouse, the keyboard move and size modes, the client window and the caption.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "QBException.h"
#include "TaskDialog.h"
#include "UxForm.h"

namespace {

// Checks the tool window by sending key and mouse events straight to its widgets and reading back
// geometry, menus and cursors. Most tests take a form from Shown, laid out at a fixed 96 pixels
// per inch so that the pixel numbers hold on any screen. Clicks on the frame panel are meant for
// the window, which acts by zone, while those in the client window must leave menu and modal run
// alone.
class UxFormTest : public ::testing::Test {
 protected:
  // The forms are locals of the tests or of their smart pointers, so they are gone before this
  // owner is destroyed.
  QWidget Owner;
  void SetUp() override {
    Owner.setGeometry(100, 100, 800, 600);
    Owner.show();
  }
  // A form shown and laid out at 96 pixels per inch.
  std::unique_ptr<TUxForm> Shown() {
    auto f = std::make_unique<TUxForm>(&Owner, 0, 96);
    f->show();
    // EXPECT rather than ASSERT, because ASSERT can't be used in a function that returns a value.
    EXPECT_TRUE(QTest::qWaitForWindowExposed(f.get()));
    return f;
  }
  static void CloseMenu(QMenu* AMenu) {
    AMenu->hide();
    QApplication::processEvents();
  }
};

TEST_F(UxFormTest, SizesAtTheScreensPixelsPerInch) {
  TUxForm f(&Owner, 0, 144);
  // All sizes grow by 144 / 96 = 1.5: the border of 9 is 6 at 96 pixels per inch.
  EXPECT_EQ(f.size(), QSize(750, 600));
  EXPECT_EQ(f.minimumSize(), QSize(300, 150));
  EXPECT_EQ(f.pn->BorderWidth(), 9);
  EXPECT_TRUE(f.windowFlags() & Qt::FramelessWindowHint);
  EXPECT_TRUE(f.windowFlags() & Qt::WindowMaximizeButtonHint);
}

TEST_F(UxFormTest, TheOwnerMustBeAWindow) {
  QWidget child(&Owner);
  // No owner at all and an owner that is merely a child widget are refused with the same message.
  for (QWidget* owner : {static_cast<QWidget*>(nullptr), &child}) {
    try {
      TUxForm f(owner);
      ADD_FAILURE() << "no error";
    } catch (const Exception& E) {
      EXPECT_EQ(E.Message(), u"TUxForm.CreateNew: Owner must be a TCustomForm.");
    }
  }
}

TEST_F(UxFormTest, SetClientSizeGivesTheClientWindowExactlyThatSize) {
  TUxForm f(&Owner, 0, 96);
  f.move(150, 160);
  f.SetClientSize(QSize(300, 200));
  EXPECT_EQ(f.pos(), QPoint(150, 160));
  f.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
  EXPECT_EQ(f.GetClientWindow()->size(), QSize(300, 200));
  // The client window lies inside the frame, below the title band.
  const QRect inner(f.GetClientWindow()->mapTo(&f, QPoint(0, 0)), QSize(300, 200));
  EXPECT_EQ(inner.left(), 6);
  EXPECT_EQ(inner.top(), f.pn->CaptionRect().Bottom);
  // QRect::right() is the last column inside, hence the extra 1: with a width of 312, 312 - 305 -
  // 1 = 6.
  EXPECT_EQ(f.width() - inner.right() - 1, 6);
  // The size constraints still apply.
  f.SetClientSize(QSize(10, 10));
  // The minimum size wins over the client size asked for.
  EXPECT_EQ(f.size(), f.minimumSize());
}

TEST_F(UxFormTest, ControlsPutOnTheWindowEndInTheClientWindow) {
  TUxForm f(&Owner, 0, 96);
  auto* a = new QLabel("a", &f);
  auto* b = new QPushButton("b", &f);
  auto* hidden = new QLabel("c", &f);
  // Qt hides a widget when its parent changes, so the form has to show moved controls again, but
  // not one that was hidden on purpose.
  hidden->hide();
  f.show();
  for (QWidget* w : {static_cast<QWidget*>(a), static_cast<QWidget*>(b), static_cast<QWidget*>(hidden)})
    EXPECT_EQ(w->parentWidget(), f.GetClientWindow());
  EXPECT_TRUE(a->isVisible());
  EXPECT_FALSE(hidden->isVisible());
  // Apart from the frame panel, only widgets that are windows themselves, such as a menu, may stay
  // directly under the form.
  for (QObject* o : f.children())
    if (auto* w = qobject_cast<QWidget*>(o)) EXPECT_TRUE(w == f.pn || w->isWindow()) << w->metaObject()->className();
}

TEST_F(UxFormTest, ACaptionSetLaterShowsInTheBand) {
  auto f = Shown();
  f->setWindowTitle("Tool");
  EXPECT_EQ(f->pn->Caption(), u"Tool");
  EXPECT_EQ(f->pn->DisplayCaption(), u"TOOL");
}

TEST_F(UxFormTest, AltSpaceOpensTheWindowMenuAtTheInnerCorner) {
  auto f = Shown();
  QTest::keyClick(f->GetClientWindow(), Qt::Key_Space);
  // Space without Alt must not open the menu.
  EXPECT_FALSE(f->pmWindow->isVisible());
  QTest::keyClick(f->GetClientWindow(), Qt::Key_Space, Qt::AltModifier);
  ASSERT_TRUE(f->pmWindow->isVisible());
  EXPECT_EQ(f->pmWindow->pos(), f->mapToGlobal(QPoint(6, f->pn->CaptionRect().Bottom)));
  QStringList items;
  for (QAction* a : f->pmWindow->actions()) items << (a->isSeparator() ? "-" : a->text());
  EXPECT_EQ(items, (QStringList{"&Move", "&Size", "-", "&Close"}));
  // An open popup takes the mouse and keyboard input, so it is closed before the test goes on.
  CloseMenu(f->pmWindow);
}

// The presses go to the frame panel, as the pointer meets it; the window decides by the zone.
TEST_F(UxFormTest, ReleasesOnTheTitleBand) {
  auto f = Shown();
  QTest::mouseClick(f->pn, Qt::RightButton, Qt::NoModifier, QPoint(100, 3));
  ASSERT_TRUE(f->pmWindow->isVisible());
  EXPECT_EQ(f->pmWindow->pos(), f->pn->mapToGlobal(QPoint(100, 3)));
  CloseMenu(f->pmWindow);
  // Over the contents neither the menu nor the end of a modal run.
  QTest::mouseClick(f->GetClientWindow(), Qt::RightButton, Qt::NoModifier, QPoint(50, 50));
  EXPECT_FALSE(f->pmWindow->isVisible());

  // Neither of the two possible results, so a run that never returned a value would show.
  int result = -1;
  // exec() blocks, so the clicks are scheduled beforehand and run inside its event loop. The
  // first, over the contents, must leave the form open; the second, on the band, ends it with
  // mrCancel.
  QTimer::singleShot(0, f.get(), [&] {
    QTest::mouseClick(f->GetClientWindow(), Qt::MiddleButton, Qt::NoModifier, QPoint(50, 50));
    EXPECT_TRUE(f->isVisible());
    QTest::mouseClick(f->pn, Qt::MiddleButton, Qt::NoModifier, QPoint(100, 3));
  });
  // Ends the modal run if the click didn't: the result is then mrOk and the test fails instead of
  // hanging.
  QTimer::singleShot(5000, f.get(), [&] { f->done(mrOk); });
  result = f->exec();
  EXPECT_EQ(result, mrCancel);
}

TEST_F(UxFormTest, TheFrameSetsTheCursorOfItsZone) {
  auto f = Shown();
  auto move = [&](QPoint AAt) {
    // A made-up event sent to the panel, so the real pointer's position plays no part.
    QMouseEvent e(QEvent::MouseMove, AAt, f->pn->mapToGlobal(AAt), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(f->pn, &e);
    return f->pn->cursor().shape();
  };
  // 3 pixels from the edge is within the border of 6.
  EXPECT_EQ(move(QPoint(3, f->height() / 2)), Qt::SizeHorCursor);
  EXPECT_EQ(move(QPoint(f->width() - 3, f->height() - 3)), Qt::SizeFDiagCursor);
  EXPECT_EQ(move(QPoint(100, 3)), Qt::ArrowCursor);
}

TEST_F(UxFormTest, KeyboardMoveAndSize) {
  auto f = Shown();
  const QRect start = f->geometry();
  // Actions count from 0 with the separator included: 0 is Move, 1 is Size and 3 is Close.
  f->WindowMenuItemClick(f->pmWindow->actions()[0]);
  ASSERT_TRUE(f->KeyboardModeActive());
  QTest::keyClick(f.get(), Qt::Key_Right);
  QTest::keyClick(f.get(), Qt::Key_Down);
  // One arrow key press moves by 8 pixels.
  EXPECT_EQ(f->pos(), start.topLeft() + QPoint(8, 8));
  QTest::keyClick(f.get(), Qt::Key_Escape);
  EXPECT_FALSE(f->KeyboardModeActive());
  // Esc puts the window back where the mode began.
  EXPECT_EQ(f->geometry(), start);
  EXPECT_TRUE(f->isVisible()) << "Esc ends the mode, not the window";

  f->WindowMenuItemClick(f->pmWindow->actions()[1]);
  QTest::keyClick(f.get(), Qt::Key_Right);
  QTest::keyClick(f.get(), Qt::Key_Up);
  QTest::keyClick(f.get(), Qt::Key_Return);
  EXPECT_FALSE(f->KeyboardModeActive());
  // Return keeps the change: Right adds 8 to the width, Up takes 8 from the height, and the top
  // left corner stays.
  EXPECT_EQ(f->geometry(), QRect(start.topLeft(), start.size() + QSize(8, -8)));

  f->WindowMenuItemClick(f->pmWindow->actions()[3]);
  EXPECT_FALSE(f->isVisible());
}

}  // namespace
