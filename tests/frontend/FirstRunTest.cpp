// What a new user meets in the main window: its icon, the program folder the open dialog starts in, F6 through the
// panels of the full layout.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "IdentForm.h"
#include "ListViewEx.h"
#include "MainForm.h"
#include "TaskForm.h"
#include "TextEditor.h"
#include "UxPanel.h"

namespace {

struct TNoDialogs : IStartupDialogs {
  void Fatal(const String&, const String&) override {}
  void Info(const String&, const String&) override {}
};

class FirstRunTest : public ::testing::Test {
 protected:
  QTemporaryDir Data;
  TNoDialogs Dialogs;
  std::unique_ptr<TQuorbexMainForm> Form;
  void SetUp() override {
    // A home without the program's folders, as on the first run.
    setenv("XDG_DATA_HOME", (Data.path() + "/share").toLocal8Bit().constData(), 1);
    Form = std::make_unique<TQuorbexMainForm>(&Dialogs, [](int ACode) { FAIL() << "exit " << ACode; });
    new TIdentFrm(Form.get());
    new TTaskFrm(Form.get());
    Form->show();
    Form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Form.get()));
  }
  void TearDown() override {
    Form.reset();
    unsetenv("XDG_DATA_HOME");
  }
};

TEST_F(FirstRunTest, TheWindowsShowTheApplicationsIcon) {
  EXPECT_FALSE(QApplication::windowIcon().isNull());
  EXPECT_FALSE(Form->windowIcon().isNull());
  EXPECT_EQ(Form->windowIcon().cacheKey(), QApplication::windowIcon().cacheKey());
  EXPECT_FALSE(Form->windowIcon().pixmap(32, 32).isNull());
}

TEST_F(FirstRunTest, OpenProgramStartsInTheProgramFolderMadeForIt) {
  const QString folder = Data.path() + "/share/Kestrane/Quorbex";
  ASSERT_FALSE(QDir(folder).exists());
  QString shown;
  QTimer answer;
  QObject::connect(&answer, &QTimer::timeout, [&] {
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    if (!dialog) return;
    shown = dialog->directory().absolutePath();
    dialog->reject();
  });
  answer.start(20);
  Form->aOpenProgram->trigger();
  answer.stop();
  EXPECT_EQ(shown, QDir(folder).absolutePath());
}

// F6 visits the console and each visible panel of the full layout in turn, the identifier panel's list included.
TEST_F(FirstRunTest, F6VisitsTheIdentifierPanel) {
  Form->SetGUIMode(guiMixed);
  QApplication::processEvents();
  ASSERT_TRUE(IdentFrm && IdentFrm->isVisible());
  Form->teConsole->setFocus();
  auto where = [this]() -> std::string {
    QWidget* f = QApplication::focusWidget();
    if (!f) return "none";
    if (f == Form->teConsole) return "console";
    if (Form->IdentPanel->isAncestorOf(f)) return "identifiers";
    if (Form->TaskPanel->isAncestorOf(f)) return "tasks";
    if (Form->GalleryPanel->isAncestorOf(f)) return "imaging";
    return f->metaObject()->className();
  };
  std::vector<std::string> visited;
  for (int i = 0; i < 3; ++i) {
    Form->aNextPanel->trigger();
    visited.push_back(where());
  }
  EXPECT_EQ(visited, (std::vector<std::string>{"identifiers", "tasks", "console"}));
  EXPECT_EQ(QApplication::focusWidget(), Form->teConsole);
}

}  // namespace
