// The main window's commands offscreen: the action list against its table, the start menu's items, the next panel,
// the console input, the open dialog's files and the UI colour windows; context help from each kind of control.
#include <gtest/gtest.h>

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "DocumentationPort.h"
#include "IdentForm.h"
#include "ListViewEx.h"
#include "MainForm.h"
#include "ProgramEditorForm.h"
#include "StartMenuPopup.h"
#include "QtText.h"
#include "TaskForm.h"
#include "TextEditor.h"
#include "TextFile.h"
#include "UxPanel.h"
#include "UxThemeForm.h"

namespace {

struct TNoDialogs : IStartupDialogs {
  void Fatal(const String&, const String&) override {}
  void Info(const String&, const String&) override {}
};

// The documentation system's calls, as the help commands make them.
struct TRecordingDoc : IDocumentationPort {
  QStringList Calls;
  void OpenTopic(const String& ATopic) override { Calls << "OpenTopic|" + QStr(ATopic) + "|0"; }
  void ShowHelpTopic(const String& ATopic, bool ANewWindow) override {
    Calls << "ShowHelpTopic|" + QStr(ATopic) + "|" + QString::number(ANewWindow);
  }
  void OpenHomeTopic() override { Calls << "OpenTopicWindow|Quorbex|sbIndex"; }
  void CompileHypertext() override {}
};

class MainCommandsTest : public ::testing::Test {
 protected:
  TNoDialogs Dialogs;
  TRecordingDoc Doc;
  std::unique_ptr<TQuorbexMainForm> Form;

  void SetUp() override {
    Form = std::make_unique<TQuorbexMainForm>(&Dialogs, [](int ACode) { FAIL() << "exit " << ACode; });
    new TIdentFrm(Form.get());
    new TTaskFrm(Form.get());
    Form->resize(980, 725);
    Form->show();
    Form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Form.get()));
    QApplication::processEvents();
    SetDocumentationPort(&Doc);
  }
  void TearDown() override {
    SetDocumentationPort(nullptr);
    Form.reset();
  }
  void Apply(TGUIMode AMode) {
    Form->SetGUIMode(AMode);
    QApplication::processEvents();
  }
  // A key as the user presses it on the control that has the focus.
  void Press(Qt::Key AKey, Qt::KeyboardModifiers AMods = Qt::NoModifier) {
    QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : Form.get();
    QTest::keyClick(target, AKey, AMods);
    QApplication::processEvents();
  }
  TTextEditor& Console() { return *Form->teConsole; }
  QString LastLine() {
    const int32_t last = Console().LineCount() - 1;
    return QStr(Console().TextFile()->GetLine(last));
  }
};

TEST_F(MainCommandsTest, TheActionsAgainstTheirTable) {
  const struct {
    const char* Name;
    const char* Caption;
    QKeySequence Key;
    const char* Hint;
  } table[] = {
      {"aNextPanel", "Next panel", QKeySequence(Qt::Key_F6), "Moves to the next panel in the GUI."},
      {"aHelp", "Documentation", QKeySequence(Qt::Key_F1), ""},
      {"aMixed", "Full GUI", QKeySequence(Qt::Key_F4),
       "Displays the console, the imaging panel, the identifiers panel, and the tasks panel"},
      {"aConsole", "Console only", QKeySequence(), "Displays only the console."},
      {"aImaging", "Imaging only", QKeySequence(), "Displays the imaging panel only."},
      {"aMaximizedView", "Toggle console/imaging", QKeySequence(Qt::Key_F5), "Switches between console and imaging mode."},
      {"aGotoConsole", "Console input", QKeySequence(Qt::Key_F12), "Moves to the console's input line."},
      {"aFullscreen", "Fullscreen", QKeySequence(Qt::Key_F11), "Displays Quorbex in a fullscreen window."},
      {"aResizePanels", "Resize panels", QKeySequence(Qt::Key_F8), "Resizes the panels in the main window."},
      {"aUxTheme", "UI colour", QKeySequence(Qt::CTRL | Qt::Key_F10), "Displays the UI Colour window."},
      {"aDocEd", "Documentation editor", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F1), "Opens the documentation editor."},
      {"aDocHtmlCompile", "Compile hypertext documentation", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F2),
       "Compiles the hypertext version of the documentation."},
      {"aNewProgram", "New program", QKeySequence(Qt::CTRL | Qt::Key_N),
       "Creates a new program editor window with an empty program."},
      {"aOpenProgram", "Open program...", QKeySequence(Qt::CTRL | Qt::Key_O), "Opens a program saved as a text file."},
      {"aPrint", "Print...", QKeySequence(Qt::CTRL | Qt::Key_P), "Sends the selected text or the entire file to a printer."},
      {"aVisObjMgr", "Visualization object manager", QKeySequence(), "Displays the visualization object manager."},
      {"aOptions", "Console options", QKeySequence(Qt::Key_F10), "Reviews or changes console options."},
      {"aWndMgr", "Window manager", QKeySequence(Qt::SHIFT | Qt::Key_F6), "Displays the window manager."},
      {"aAbout", "About", QKeySequence(), "Displays program, version, and copyright information."},
  };
  for (const auto& row : table) {
    auto* a = Form->findChild<QAction*>(QString::fromLatin1(row.Name), Qt::FindDirectChildrenOnly);
    ASSERT_TRUE(a) << row.Name;
    EXPECT_EQ(a->text(), QString::fromUtf8(row.Caption)) << row.Name;
    EXPECT_EQ(a->shortcut(), row.Key) << row.Name;
    EXPECT_EQ(a->statusTip(), QString::fromUtf8(row.Hint)) << row.Name;
    EXPECT_TRUE(Form->actions().contains(a)) << row.Name << ": its keys reach the window";
    if (!row.Key.isEmpty()) EXPECT_EQ(a->shortcutContext(), Qt::ApplicationShortcut) << row.Name;
  }
  // No command takes F7 or F9.
  for (QAction* a : Form->actions())
    for (Qt::Key k : {Qt::Key_F7, Qt::Key_F9}) EXPECT_NE(a->shortcut(), QKeySequence(k)) << a->text().toStdString();
}

TEST_F(MainCommandsTest, TheStartMenuShowsFullUIAndTheLayoutsAsRadioItems) {
  QStringList items;
  for (QAction* a : Form->QuorbexMenu->actions())
    items << (a->isSeparator() ? QStringLiteral("-") : a->menu() ? a->text() + ">" : a->text().section('\t', 0, 0));
  EXPECT_EQ(items, (QStringList{"Full UI", "Console only", "Imaging only", "-", "Toggle console/imaging", "Fullscreen",
                                "-", "Programs>", "-", "Console options", "UI colour", "Window manager",
                                "Tool windows>", "-", "Documentation", "About"}));
  QAction* fullUI = Form->QuorbexMenu->actions()[0];
  EXPECT_EQ(fullUI->text(), "Full UI\tF4");
  ASSERT_TRUE(fullUI->actionGroup());
  EXPECT_TRUE(fullUI->actionGroup()->isExclusive());
  EXPECT_EQ(fullUI->actionGroup(), Form->aConsole->actionGroup());
  EXPECT_TRUE(Form->aConsole->isChecked());
  EXPECT_FALSE(fullUI->isChecked());
  // The menu's item runs the full layout; the mark follows once it is applied.
  fullUI->trigger();
  QApplication::processEvents();
  EXPECT_EQ(Form->GUIMode(), guiMixed);
  EXPECT_TRUE(fullUI->isChecked());
  EXPECT_TRUE(Form->aMixed->isChecked());
  EXPECT_FALSE(Form->aConsole->isChecked());
  // A layout already checked is posted again and stays checked.
  fullUI->trigger();
  QApplication::processEvents();
  EXPECT_TRUE(fullUI->isChecked());
}

TEST_F(MainCommandsTest, F6CyclesThePanelsThatAreShown) {
  Console().setFocus();
  QApplication::processEvents();
  Press(Qt::Key_F6);
  EXPECT_TRUE(Console().hasFocus()) << "the console alone: the focus stays";
  Apply(guiMixed);
  Console().setFocus();
  QApplication::processEvents();
  Press(Qt::Key_F6);
  // The next tab stop after the imaging panel, inside the sidebar.
  EXPECT_TRUE(Form->Sidebar->isAncestorOf(QApplication::focusWidget())) << "the focus goes on into the sidebar";
  TaskFrm->teTasks->setFocus();
  QApplication::processEvents();
  ASSERT_TRUE(Form->TaskPanel->isAncestorOf(QApplication::focusWidget()));
  Press(Qt::Key_F6);
  EXPECT_TRUE(Console().hasFocus()) << "from the task panel back to the console";
}

TEST_F(MainCommandsTest, F12GoesToTheInputLineThenEmptiesIt) {
  Console().setFocus();
  QTest::keyClicks(&Console(), "abc");
  QTest::keyClick(&Console(), Qt::Key_Home);
  const int32_t last = Console().LineCount() - 1;
  ASSERT_EQ(Console().CaretPos().X, 0);
  Press(Qt::Key_F12);
  EXPECT_EQ(LastLine(), "abc");
  EXPECT_EQ(Console().CaretPos().Y, last);
  EXPECT_EQ(Console().CaretPos().X, 3);
  EXPECT_EQ(Console().SelLength(), 0);
  Press(Qt::Key_F12);
  EXPECT_EQ(LastLine(), "");
  EXPECT_EQ(Console().LineCount() - 1, last);
  Press(Qt::Key_F12);
  EXPECT_EQ(LastLine(), "") << "an empty line stays as it is";
  EXPECT_EQ(Console().LineCount() - 1, last);

  // From another panel and from the imaging layout, which gives way to the console alone.
  QTest::keyClicks(&Console(), "xy");
  Apply(guiGallery);
  Press(Qt::Key_F12);
  QApplication::processEvents();
  EXPECT_EQ(Form->GUIMode(), guiConsole);
  EXPECT_TRUE(Console().hasFocus());
  EXPECT_EQ(LastLine(), "xy") << "the first press never empties";
  EXPECT_EQ(Console().CaretPos().X, 2);
}

TEST_F(MainCommandsTest, UIColourTwiceGivesTwoWindows) {
  Press(Qt::Key_F10, Qt::ControlModifier);
  Press(Qt::Key_F10, Qt::ControlModifier);
  const auto windows = Form->findChildren<TUxThemeFrm*>();
  ASSERT_EQ(windows.size(), 2);
  EXPECT_NE(windows[0], windows[1]);
  for (auto* w : windows) EXPECT_TRUE(w->isVisible());
}

TEST_F(MainCommandsTest, OpenProgramOpensTheChosenFilesInOrder) {
  QTemporaryDir dir;
  const QString a = dir.filePath("b_first.prg"), b = dir.filePath("a_second.prg");
  for (const auto& [file, text] : {std::pair{a, "1+1"}, std::pair{b, "2+2"}}) {
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
  }
  bool answered = false;
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    if (!dialog || answered) return;
    answered = true;
    EXPECT_TRUE(dialog->fileMode() == QFileDialog::ExistingFiles);
    EXPECT_EQ(dialog->nameFilters(), (QStringList{"Quorbex program (*.prg)", "All files (*)"}));
    dialog->setDirectory(dir.path());
    dialog->findChild<QLineEdit*>("fileNameEdit")->setText("\"b_first.prg\" \"a_second.prg\"");
    QMetaObject::invokeMethod(dialog, "accept");
  });
  poll.start(20);
  Console().setFocus();
  Press(Qt::Key_O, Qt::ControlModifier);
  ASSERT_TRUE(answered);
  const auto editors = Form->ProgramEditors();
  ASSERT_EQ(editors.size(), 2u);
  EXPECT_EQ(QStr(editors[0]->teProgram->TextFile()->GetLine(0)), "1+1");
  EXPECT_EQ(QStr(editors[1]->teProgram->TextFile()->GetLine(0)), "2+2");
}

TEST_F(MainCommandsTest, PrintIsEnabledOnlyWithATextEditorFocused) {
  Console().setFocus();
  QApplication::processEvents();
  EXPECT_TRUE(Form->aPrint->isEnabled());
  Form->btnQuorbex->setFocus();
  QApplication::processEvents();
  EXPECT_FALSE(Form->aPrint->isEnabled());
}

TEST_F(MainCommandsTest, HelpAsksForTheTextAtTheCaret) {
  Console().setFocus();
  QTest::keyClicks(&Console(), "sin");
  QTest::keyClick(&Console(), Qt::Key_Home);
  Press(Qt::Key_F1);
  // The summation sign is no letter: the text between delimiters names the topic.
  Console().ClearLine();
  Console().SetSelText(u"x := \u2211(v)");
  const int32_t y = Console().CaretPos().Y;
  Console().SetCaretPos(TPoint{6, y});
  Press(Qt::Key_F1);
  // A selection wins over the word at the caret.
  Console().SetCaretPos(TPoint{0, y});
  Console().SetSelEndPos(TPoint{4, y});
  Press(Qt::Key_F1);
  // An empty line: the home topic with the index.
  Console().ClearLine();
  Press(Qt::Key_F1);
  // A control that is no editor: the home topic too.
  Form->btnQuorbex->setFocus();
  Press(Qt::Key_F1);
  EXPECT_EQ(Doc.Calls, (QStringList{"ShowHelpTopic|sin|0", QString::fromUtf8("ShowHelpTopic|\u2211|0"),
                                    "ShowHelpTopic|x :=|0", "OpenTopicWindow|Quorbex|sbIndex",
                                    "OpenTopicWindow|Quorbex|sbIndex"}));
}

TEST_F(MainCommandsTest, HelpInTheIdentifierListNeedsExactlyOneRow) {
  Apply(guiMixed);
  TListViewEx& list = *IdentFrm->lvIdents;
  ASSERT_GE(list.ItemCount(), 2);
  list.setFocus();
  QApplication::processEvents();
  for (int32_t i = 0; i < list.ItemCount(); ++i) list.SetSelected(i, false);
  Press(Qt::Key_F1);
  list.SetSelected(1, true);
  Press(Qt::Key_F1);
  list.SetSelected(0, true);
  Press(Qt::Key_F1);
  EXPECT_EQ(Doc.Calls, (QStringList{"OpenTopic|Identifiers panel|0", "ShowHelpTopic|" + QStr(list.Item(1).Caption) + "|0",
                                    "OpenTopic|Identifiers panel|0"}));
}

}  // namespace
