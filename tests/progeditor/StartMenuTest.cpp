// The start menu: the reopen rule on a clock of the test's own, the menu's place above its button, the button drawn
// pressed while it is open, a click on the button closing it for good, and a menu that is no start menu.
#include <QTest>
#include <QWindow>

#include "ProgEditorFixture.h"
#include "StartMenuPopup.h"

namespace {

TEST(StartMenuRule, AMouseDownWithin100msOfTheClosingKeepsTheNextClickFromOpening) {
  struct TCase {
    uint64_t Closed, Down;
    bool Opens;
  } cases[] = {
      {1000, 1000, false}, {1000, 1099, false}, {1000, 1100, true}, {1000, 5000, true},
      {1000, 999, true},   // a stored time later than now is not recent
      {0, 50, true},       // no closing pending
  };
  for (const TCase& c : cases) {
    TStartMenuState s;
    s.MenuClosed(c.Closed);
    s.MouseDown(c.Down);
    EXPECT_EQ(s.StartMenuCloseTime, 0u) << "the mouse-down consumes the closing";
    EXPECT_EQ(s.ClickOpens(), c.Opens) << c.Closed << " " << c.Down;
    EXPECT_TRUE(s.ClickOpens()) << "the flag holds back one click only";
  }
}

TEST(StartMenuRule, AMouseUpWithoutAClickClearsTheFlag) {
  TStartMenuState s;
  s.MenuClosed(10);
  s.MouseDown(20);  // released outside the button: no click
  s.MouseUp();
  EXPECT_TRUE(s.ClickOpens());
}

class StartMenuTest : public ::testing::Test {
 protected:
  QWidget Form;
  TUxButton* Button = nullptr;
  TPopupMenu* Menu = nullptr;
  uint64_t Now = 100000;

  void SetUp() override {
    Form.resize(400, 300);
    Button = new TUxButton(&Form);
    Button->SetCaption(u"&Program");
    Button->setGeometry(20, 270, 100, 24);
    Menu = new TPopupMenu(&Form);
    Menu->addAction("First");
    Menu->addAction("Second");
    Menu->TickClock = [this] { return Now; };
    Menu->SetStartButton(Button);
    Form.show();
    Form.activateWindow();
    ProcessEvents();
  }
  QPoint ButtonPoint() const { return Button->mapTo(&Form, Button->rect().center()); }
  // A click through the window system, as the mouse gives it; AWhileOpen runs inside the menu's loop.
  void Click(std::function<void()> AWhileOpen) {
    bool ran = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
      if (ran || !Menu->isVisible()) return;
      ran = true;
      AWhileOpen();
    });
    poll.start(5);
    QTest::mouseClick(Form.windowHandle(), Qt::LeftButton, Qt::NoModifier, ButtonPoint());
    EXPECT_TRUE(ran) << "the menu did not open";
  }
};

TEST_F(StartMenuTest, OpensWithItsBottomLeftCornerOnTheButtonsTopLeftCornerAndTheButtonDown) {
  EXPECT_EQ(Menu->Tag, StartMenuTag);
  EXPECT_FALSE(Menu->AutoPopup);
  EXPECT_EQ(Button->PopupMenu, Menu);
  QRect menu;
  bool down = false;
  Click([&] {
    menu = Menu->geometry();
    down = Button->Down();
    QTest::keyClick(Menu, Qt::Key_Escape);
  });
  const QPoint corner = Button->mapToGlobal(QPoint(0, 0));
  EXPECT_EQ(menu.left(), corner.x());
  EXPECT_EQ(menu.top() + menu.height(), corner.y());
  EXPECT_TRUE(down);
  EXPECT_FALSE(Button->Down()) << "released once the menu closed";
  EXPECT_FALSE(Menu->isVisible());
}

TEST_F(StartMenuTest, AClickOnTheButtonWhileTheMenuIsOpenClosesItForGood) {
  int opened = 0;
  QObject::connect(Menu, &QMenu::aboutToShow, [&] { ++opened; });
  Click([&] {
    QTest::mousePress(Form.windowHandle(), Qt::LeftButton, Qt::NoModifier, ButtonPoint());
    QTest::mouseRelease(Form.windowHandle(), Qt::LeftButton, Qt::NoModifier, ButtonPoint());
  });
  ProcessEvents();
  EXPECT_EQ(opened, 1);
  EXPECT_FALSE(Menu->isVisible());
  EXPECT_FALSE(Button->Down());
  // The next click, 100 ms or more later, opens it again.
  Now += 100;
  Click([&] { QTest::keyClick(Menu, Qt::Key_Escape); });
  EXPECT_EQ(opened, 2);
}

TEST_F(StartMenuTest, EnterOnTheFocusedButtonOpensItAndARightClickDoesNot) {
  int opened = 0;
  QObject::connect(Menu, &QMenu::aboutToShow, [&] {
    ++opened;
    QTimer::singleShot(0, Menu, [this] { Menu->close(); });
  });
  QTest::mouseClick(Form.windowHandle(), Qt::RightButton, Qt::NoModifier, ButtonPoint());
  EXPECT_EQ(opened, 0);
  Button->SetTabStop(true);
  Button->setFocus();
  QTest::keyClick(Button, Qt::Key_Return);
  EXPECT_EQ(opened, 1);
}

TEST(StartMenuPlain, AMenuWithoutTheMarkerOpensDownwardsAndLeavesButtonsAlone) {
  QWidget form;
  auto* button = new TUxButton(&form);
  form.show();
  ProcessEvents();
  TPopupMenu menu;
  menu.addAction("Only");
  QRect shown;
  QObject::connect(&menu, &QMenu::aboutToShow, [&] {
    QTimer::singleShot(0, &menu, [&] {
      shown = menu.geometry();
      menu.close();
    });
  });
  menu.Popup(200, 150);
  EXPECT_EQ(shown.topLeft(), QPoint(200, 150));
  EXPECT_FALSE(button->Down());
}

}  // namespace
