// The main window's command that opens the visual-object manager: one window, owned by the main window, reached from
// the start menu's "Tool windows". Apart from the engine's tests: the themed controls' header and the engine's cannot
// meet in one unit.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTest>

#include <memory>

#include "ListViewEx.h"
#include "MainForm.h"
#include "StartMenuPopup.h"
#include "VisCtl.h"
#include "VisMgrForm.h"

namespace {

struct TNoDialogs : IStartupDialogs {
  void Fatal(const String&, const String&) override {}
  void Info(const String&, const String&) override {}
};

TEST(VisMgrCommand, TheMainWindowOpensOneManagerFromToolWindows) {
  TNoDialogs dialogs;
  auto form = std::make_unique<TQuorbexMainForm>(&dialogs, [](int ACode) { FAIL() << "exit " << ACode; });
  form->show();
  form->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
  QApplication::processEvents();
  QAction* action = form->aVisObjMgr;
  ASSERT_TRUE(action);
  QMenu* tools = nullptr;
  for (QAction* a : form->QuorbexMenu->actions())
    if (a->menu() && a->text() == "Tool windows") tools = a->menu();
  ASSERT_TRUE(tools);
  EXPECT_EQ(tools->actions(), QList<QAction*>{action});

  EXPECT_EQ(VisMgr, nullptr);
  action->trigger();
  TVisMgr* first = VisMgr;
  ASSERT_TRUE(first);
  EXPECT_EQ(first->parentWidget(), form.get());
  EXPECT_TRUE(first->isVisible());
  EXPECT_EQ(first->windowTitle(), "Visualization Objects");
  EXPECT_EQ(first->size(), QSize(852, 412));
  EXPECT_TRUE(QTest::qWaitFor([first] { return first->lvItems->View()->hasFocus(); }));
  // Closing hides it; the command shows the same window again.
  first->close();
  EXPECT_FALSE(first->isVisible());
  action->trigger();
  EXPECT_EQ(VisMgr, first);
  EXPECT_TRUE(first->isVisible());
  form.reset();
  EXPECT_EQ(VisMgr, nullptr);
  EXPECT_FALSE(static_cast<bool>(VisObjectsChanged()));
}

}  // namespace
