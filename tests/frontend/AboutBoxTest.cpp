// The about box: its texts with the versions, the wheel's width from the client size, its start at the kernel's
// start and its colour following the theme, the links, the window manager's row while it is open.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QTest>
#include <QTimer>

#include "AboutForm.h"
#include "ClientDefs.h"
#include "ListViewEx.h"
#include "MainForm.h"
#include "QBDateTime.h"
#include "SProgressIndicator.h"
#include "WinMgrForm.h"
#include "Zux.h"

namespace {

struct TNoDialogs : IStartupDialogs {
  void Fatal(const String&, const String&) override {}
  void Info(const String&, const String&) override {}
};

class AboutBoxTest : public ::testing::Test {
 protected:
  TNoDialogs Dialogs;
  std::unique_ptr<TQuorbexMainForm> Form;
  std::function<TVersion()> KeptVersion = TAboutFrm::FrontEndVersion;
  std::function<void(const QString&)> KeptOpen = TAboutFrm::OpenUrl;
  void SetUp() override {
    Form = std::make_unique<TQuorbexMainForm>(&Dialogs, [](int ACode) { FAIL() << "exit " << ACode; });
    Form->show();
    QApplication::processEvents();
  }
  void TearDown() override {
    TAboutFrm::FrontEndVersion = KeptVersion;
    TAboutFrm::OpenUrl = KeptOpen;
    Form.reset();
  }
};

TEST_F(AboutBoxTest, TheVersionLines) {
  struct TCase {
    TVersion FrontEnd;
    QString Line;
  } cases[] = {{{3, 1, 0, 0}, "Front end version: 3.1.0.0"}, {{0, 0, 0, 0}, "Front end version: 0.0.0.0"},
               {{1, 22, 333, 4444}, "Front end version: 1.22.333.4444"}};
  for (const TCase& c : cases) {
    TAboutFrm::FrontEndVersion = [&c] { return c.FrontEnd; };
    TAboutFrm box(Form.get());
    EXPECT_EQ(box.windowTitle(), "About Quorbex");
    EXPECT_EQ(box.stCaption->text(), "Quorbex");
    EXPECT_EQ(box.stKernelVersion->text(), "Kernel version: 3.1.0.0");
    EXPECT_EQ(box.stFrontEndVersion->text(), c.Line);
    EXPECT_TRUE(box.stBuildTime->text().startsWith("Build time: ")) << box.stBuildTime->text().toStdString();
  }
  // The program's own: the project's version, missing parts 0.
  EXPECT_EQ(VersionToString(KeptVersion()), u"0.1.0.0");
}

TEST_F(AboutBoxTest, TheWheelTakesHalfTheWidthAtMostTheHeight) {
  TAboutFrm box(Form.get());
  EXPECT_FALSE(box.windowFlags() & Qt::WindowMinimizeButtonHint);
  box.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
  const struct {
    QSize Client;
    int Wheel;
  } cases[] = {{{800, 300}, 300}, {{700, 400}, 350}, {{701, 400}, 350}};
  for (const auto& c : cases) {
    box.resize(c.Client);
    QApplication::processEvents();
    ASSERT_EQ(box.size(), c.Client);
    EXPECT_EQ(box.SProgressIndicator->width(), c.Wheel) << c.Client.width() << "x" << c.Client.height();
    EXPECT_EQ(box.SProgressIndicator->height(), c.Client.height() - 2 * DpiScale(16));
    // The texts' panel begins after the wheel's margins; the bottom row keeps its distance to the bottom.
    EXPECT_EQ(box.ClientPanel->x(), 2 * DpiScale(16) + c.Wheel);
    EXPECT_EQ(box.llWebQuorbex->y(), c.Client.height() - DpiScale(45));
  }
}

// The wheel runs from the kernel's start; its colour is the theme's at once and after a change.
TEST_F(AboutBoxTest, TheWheelRunsFromTheKernelsStartInTheThemesColour) {
  const TUxTheme kept = TUx::CurrentTheme();
  TAboutFrm box(Form.get());
  EXPECT_EQ(box.SProgressIndicator->State(), TSProgressIndicator::sRunning);
  EXPECT_EQ(box.SProgressIndicator->StartTime(), Form->Kernel()->StartTime());
  EXPECT_EQ(box.SProgressIndicator->AccentColor(), kept.ActiveCaptionColor);
  TUx::ThemeUpdate(TUxTheme(0x123456, 0x654321));
  EXPECT_EQ(box.SProgressIndicator->AccentColor(), TColor(0x123456));
  TUx::ThemeUpdate(kept);
}

TEST_F(AboutBoxTest, OnlyAddressesOpen) {
  QStringList opened;
  TAboutFrm::OpenUrl = [&opened](const QString& AUrl) { opened << AUrl; };
  TAboutFrm box(Form.get());
  emit box.llWebQuorbex->linkActivated(QStringLiteral("https://quorbex.example/"));
  box.llWebQuorbexLinkClick(QStringLiteral("Sin"));
  EXPECT_EQ(opened, QStringList{"https://quorbex.example/"});
  EXPECT_TRUE(box.llWebQuorbex->text().contains("https://quorbex.example/"));
  EXPECT_TRUE(box.llWebKestrane->text().contains("https://kestrane.example/"));
  EXPECT_EQ(box.llSpace->text(), "\u2022");
  EXPECT_GT(box.llSpace->x(), box.llWebQuorbex->geometry().right());
  EXPECT_GT(box.llWebKestrane->x(), box.llSpace->geometry().right());
}

// The command shows the box modally and frees it; while it is open the window manager lists it.
TEST_F(AboutBoxTest, TheCommandShowsItModallyAndFreesIt) {
  Form->aWndMgr->trigger();
  TWndMgr* mgr = WndMgr;
  ASSERT_NE(mgr, nullptr);
  const int rows = mgr->lvForms->ItemCount();
  QPointer<QWidget> seen;
  bool wasAbout = false;
  int rowsWhileOpen = 0;
  QTimer::singleShot(0, [&] {
    seen = QApplication::activeModalWidget();
    wasAbout = qobject_cast<TAboutFrm*>(seen.data()) != nullptr;
    rowsWhileOpen = mgr->lvForms->ItemCount();
    if (seen) seen->close();
  });
  Form->aAbout->trigger();
  ASSERT_TRUE(wasAbout) << "modal";
  EXPECT_TRUE(seen.isNull()) << "freed";
  EXPECT_EQ(rowsWhileOpen, rows + 1);
  EXPECT_EQ(mgr->lvForms->ItemCount(), rows);
}

}  // namespace
