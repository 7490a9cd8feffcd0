// The main window's commands offscreen: the action list against its table, the start menu's items, the next panel,
// the console input, the open dialog's files and the UI colour windows; context help from each kind of control.
#include <gtest/gtest.h>

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>

#include "DocumentationPort.h"
#include "IdentForm.h"
#include "ListViewEx.h"
#include "MainForm.h"
#include "ProgramEditorForm.h"
#include "StartMenuPopup.h"
#include "QtText.h"
#include "TaskForm.h"
#include "TaskDialog.h"
#include "TextEditor.h"
#include "TextFile.h"
#include "UxPanel.h"
#include "UxThemeForm.h"

namespace {

// Runs a real main window and checks what its key presses and triggered actions do to the layout,
// the focus, the console text, the child windows and the recorded help requests. The fixture
// builds the window anew for each test, shows and activates it, and then installs the recorder
// that stands in for the documentation system. Keys go to the control that has the focus, so a
// test sets the focus first and lets pending events run before it looks at the result. Where a
// command opens a modal dialog the key press does not return until the dialog closes, so a timer
// started beforehand answers it from inside the dialog's own event loop.
struct TNoDialogs : IStartupDialogs {
  void Fatal(const String&, const String&) override {}
  void Info(const String&, const String&) override {}
};

// The documentation system's calls, as the help commands make them.
struct TRecordingDoc : IDocumentationPort {
  // One entry per call, as method|topic|window flag, so a single list comparison checks the calls,
  // their order and their number. OpenTopic has no flag and records a fixed 0.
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
  // Dialogs and Doc stand before Form, so they are destroyed after it; the window is given a
  // pointer to Dialogs.
  TNoDialogs Dialogs;
  TRecordingDoc Doc;
  std::unique_ptr<TQuorbexMainForm> Form;

  void SetUp() override {
    // A request to end the program only records a failure here, as no test of this fixture expects
    // one.
    Form = std::make_unique<TQuorbexMainForm>(&Dialogs, [](int ACode) { FAIL() << "exit " << ACode; });
    new TIdentFrm(Form.get());
    new TTaskFrm(Form.get());
    Form->resize(980, 725);
    Form->show();
    Form->activateWindow();
    // Focus and shortcuts depend on an active window. If activation fails, the assertion ends the
    // set-up and the test body is not run.
    ASSERT_TRUE(QTest::qWaitForWindowActive(Form.get()));
    QApplication::processEvents();
    // Installed last, so that help calls made while the window is being built would not be in
    // Calls.
    SetDocumentationPort(&Doc);
  }
  void TearDown() override {
    // The port is a pointer to a member of this fixture, so it is withdrawn before the fixture
    // goes, and before the window is destroyed.
    SetDocumentationPort(nullptr);
    Form.reset();
  }
  void Apply(TGUIMode AMode) {
    Form->SetGUIMode(AMode);
    QApplication::processEvents();
  }
  // A key as the user presses it on the control that has the focus.
  void Press(Qt::Key AKey, Qt::KeyboardModifiers AMods = Qt::NoModifier) {
    // Looked up anew at each press, since the press before may have moved the focus. Without a
    // focused control the window itself takes the key.
    QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : Form.get();
    QTest::keyClick(target, AKey, AMods);
    QApplication::processEvents();
  }
  TTextEditor& Console() { return *Form->teConsole; }
  // The input line is the console's last line, and lines count from 0.
  QString LastLine() {
    const int32_t last = Console().LineCount() - 1;
    return QStr(Console().TextFile()->GetLine(last));
  }
};

// Checks both ways: each row must have its action in the window, and each action named like a
// command must have its row. A new command therefore needs a row here.
TEST_F(MainCommandsTest, TheActionsAgainstTheirTable) {
  const struct {
    const char* Name;
    const char* Caption;
    int Key;  // as the action list stores it: virtual-key code, 0x2000 Shift, 0x4000 Ctrl
    const char* Hint;
  } table[] = {
      {"aNextPanel", "Next panel", 117, "Moves to the next panel in the GUI."},
      {"aHelp", "Documentation", 112, ""},
      {"aMixed", "Full GUI", 115,
       "Displays the console, the imaging panel, the identifiers panel, and the tasks panel"},
      {"aConsole", "Console only", 0, "Displays only the console."},
      {"aImaging", "Imaging only", 0, "Displays the imaging panel only."},
      {"aMaximizedView", "Toggle console/imaging", 116, "Switches between console and imaging mode."},
      {"aGotoConsole", "Console input", 123, "Moves to the console's input line."},
      {"aFullscreen", "Fullscreen", 122, "Displays Quorbex in a fullscreen window."},
      {"aResizePanels", "Resize panels", 119, "Resizes the panels in the main window."},
      {"aOptions", "Console options", 121, "Reviews or changes console options."},
      {"aUxTheme", "UI colour", 16505, "Displays the UI Colour window."},
      {"aDocEd", "Documentation editor", 24688, "Opens the documentation editor."},
      {"aFindInConsole", "Find (in console)...", 16454, "Searches for text in the console."},
      {"aNextMatch", "Next match", 114, "Goes to the next match in the console."},
      {"aPrevMatch", "Previous match", 113, "Goes to the previous match in the console."},
      {"aAbout", "About", 0, "Displays program, version, and copyright information."},
      {"aWndMgr", "Window manager", 8309, "Displays the window manager."},
      {"aDocHtmlCompile", "Compile hypertext documentation", 24689,
       "Compiles the hypertext version of the documentation."},
      {"aNewProgram", "New program", 16462, "Creates a new program editor window with an empty program."},
      {"aOpenProgram", "Open program...", 16463, "Opens a program saved as a text file."},
      {"aPrint", "Print...", 16464, "Sends the selected text or the entire file to a printer."},
      {"aVisObjMgr", "Visualization object manager", 0, "Displays the visualization object manager."},
  };
  // The stored form as Qt's key sequence: F1 is virtual key 0x70.
  auto keyOf = [](int AStored) {
    // 0 stands for no shortcut, which an action reports as an empty key sequence.
    if (!AStored) return QKeySequence();
    // The low byte is the key, the bits above it the modifiers: 16505 is 0x4079, so key 0x79, ten
    // keys into the function row, gives Ctrl+F10. 8309 is 0x2075, Shift+F6, and 16454 is 0x4046,
    // Ctrl+F, as letters have the same code in both systems.
    const int vk = AStored & 0xFF;
    int key = vk >= 0x70 && vk <= 0x7B ? Qt::Key_F1 + (vk - 0x70) : vk;  // F1..F12, else a letter
    if (AStored & 0x2000) key |= Qt::SHIFT;
    if (AStored & 0x4000) key |= Qt::CTRL;
    return QKeySequence(key);
  };
  QStringList names;
  for (const auto& row : table) {
    names << row.Name;
    // Direct children only, so an action of the same name deeper in the window, say in a control's
    // own menu, cannot pass for the command.
    auto* a = Form->findChild<QAction*>(QString::fromLatin1(row.Name), Qt::FindDirectChildrenOnly);
    if (!a) {
      ADD_FAILURE() << row.Name << " is missing";
      // Goes on with the next row, so one run reports all the missing actions instead of the first
      // alone.
      continue;
    }
    EXPECT_EQ(a->text(), QString::fromUtf8(row.Caption)) << row.Name;
    // shortcut() gives the first key only; the second one of aPrevMatch is checked after the loop.
    EXPECT_EQ(a->shortcut(), keyOf(row.Key)) << row.Name;
    EXPECT_EQ(a->statusTip(), QString::fromUtf8(row.Hint)) << row.Name;
    EXPECT_TRUE(Form->actions().contains(a)) << row.Name << ": its keys reach the window";
    // The three named here depend on the state of the window, so they may be enabled or not; the
    // others must be enabled from the start.
    EXPECT_TRUE(a->isEnabled() || QStringList({"aNextMatch", "aPrevMatch", "aPrint"}).contains(row.Name)) << row.Name;
  }
  EXPECT_EQ(Form->aPrevMatch->shortcuts(),
            (QList<QKeySequence>{QKeySequence(Qt::Key_F2), QKeySequence::fromString("Shift+F3")}));
  // Nothing else of the window is named as a command, and no command takes F7 or F9.
  for (QAction* a : Form->actions()) {
    // A command's name is an "a" followed by a capital. The size is tested first, since a name of
    // one letter has no second character to read.
    if (a->objectName().startsWith('a') && a->objectName().size() > 1 && a->objectName()[1].isUpper()) {
      EXPECT_TRUE(names.contains(a->objectName())) << a->objectName().toStdString();
    }
    for (Qt::Key k : {Qt::Key_F7, Qt::Key_F9})
      EXPECT_FALSE(a->shortcuts().contains(QKeySequence(k))) << a->text().toStdString();
  }
}

TEST_F(MainCommandsTest, TheStartMenuShowsFullUIAndTheLayoutsAsRadioItems) {
  QStringList items;
  // A std::function, because the lambda calls itself for submenus. The prefix grows with the
  // depth, so an item of the Programs menu is listed as "Programs>New program"; the shortcut text
  // after the tab is cut off.
  std::function<void(QMenu*, QString)> list = [&](QMenu* AMenu, QString APrefix) {
    for (QAction* a : AMenu->actions())
      if (a->isSeparator()) items << QStringLiteral("-");
      else if (a->menu()) list(a->menu(), APrefix + a->text() + ">");
      else items << APrefix + a->text().section('\t', 0, 0);
  };
  list(Form->QuorbexMenu, QString());
  // Compared as one joined string, so a failure prints both menus whole.
  EXPECT_EQ(items.join(", ").toStdString(), QStringList({"Full UI", "Console only", "Imaging only", "-", "Toggle console/imaging", "Fullscreen",
                                "-", "Find (in console)...", "Previous match", "Next match", "-",
                                "Programs>New program", "Programs>Open program...", "-", "Console options",
                                "UI colour", "Window manager", "Tool windows>Visualization object manager", "-",
                                "Documentation", "About"}).join(", ").toStdString());
  // The first item is an action separate from aMixed, with a caption of its own. It shares the
  // exclusive group of the layout commands, so its mark has to be kept in step with aMixed, as
  // checked below.
  QAction* fullUI = Form->QuorbexMenu->actions()[0];
  EXPECT_EQ(fullUI->text(), "Full UI\tF4");
  ASSERT_TRUE(fullUI->actionGroup());
  EXPECT_TRUE(fullUI->actionGroup()->isExclusive());
  EXPECT_EQ(fullUI->actionGroup(), Form->aConsole->actionGroup());
  // The window starts with the console alone; the tests that don't apply a layout first rely on
  // this.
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
  // Puts the focus in the last stop of the round directly, without counting the presses that lead
  // there.
  TaskFrm->teTasks->setFocus();
  QApplication::processEvents();
  // Makes sure that the focus really is in the task panel, or the last check would say nothing
  // about the way back from it.
  ASSERT_TRUE(Form->TaskPanel->isAncestorOf(QApplication::focusWidget()));
  Press(Qt::Key_F6);
  EXPECT_TRUE(Console().hasFocus()) << "from the task panel back to the console";
}

TEST_F(MainCommandsTest, F12GoesToTheInputLineThenEmptiesIt) {
  Console().setFocus();
  QTest::keyClicks(&Console(), "abc");
  // Takes the caret away from the end, so the first F12 has somewhere to go. It must only move the
  // caret, to column 3 after "abc", and leave the text.
  QTest::keyClick(&Console(), Qt::Key_Home);
  const int32_t last = Console().LineCount() - 1;
  ASSERT_EQ(Console().CaretPos().X, 0);
  Press(Qt::Key_F12);
  EXPECT_EQ(LastLine(), "abc");
  EXPECT_EQ(Console().CaretPos().Y, last);
  EXPECT_EQ(Console().CaretPos().X, 3);
  EXPECT_EQ(Console().SelLength(), 0);
  // The caret is now at the end of the input line already, and this press empties it.
  Press(Qt::Key_F12);
  EXPECT_EQ(LastLine(), "");
  // The line is emptied in place: no line is added or removed.
  EXPECT_EQ(Console().LineCount() - 1, last);
  Press(Qt::Key_F12);
  EXPECT_EQ(LastLine(), "") << "an empty line stays as it is";
  EXPECT_EQ(Console().LineCount() - 1, last);

  // From another panel and from the imaging layout, which gives way to the console alone.
  QTest::keyClicks(&Console(), "xy");
  // The caret is still at the end, after "xy", so its position alone would call for emptying.
  // Coming from another layout, the press must only bring the console back.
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
  // Fatal, because the next line indexes both windows.
  ASSERT_EQ(windows.size(), 2);
  EXPECT_NE(windows[0], windows[1]);
  for (auto* w : windows) EXPECT_TRUE(w->isVisible());
}

TEST_F(MainCommandsTest, KeysReachTheMainWindowFromItsOtherWindowsButNotPastAModalDialog) {
  Press(Qt::Key_F10, Qt::ControlModifier);
  auto* colour = Form->findChild<TUxThemeFrm*>();
  ASSERT_TRUE(colour);
  colour->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(colour));
  ASSERT_EQ(QApplication::activeWindow(), colour);
  // Sends the key to the focused control only if it belongs to the colour window, else to that
  // window itself. A key sent straight to a control of the main window would prove nothing about
  // passing it on.
  auto inColour = [&](Qt::Key AKey, Qt::KeyboardModifiers AMods = Qt::NoModifier) {
    QWidget* focus = QApplication::focusWidget();
    QTest::keyClick(focus && focus->window() == colour ? focus : colour, AKey, AMods);
    QApplication::processEvents();
  };
  // F4 is a key of every window; Ctrl+F is the main window's own, passed on because the window does not take it.
  inColour(Qt::Key_F4);
  EXPECT_EQ(Form->GUIMode(), guiMixed);
  // isVisibleTo asks whether the bar would show if the main window does, so the answer doesn't
  // hang on the state of the window itself.
  ASSERT_FALSE(Form->pnFind->isVisibleTo(Form.get()));
  inColour(Qt::Key_F, Qt::ControlModifier);
  EXPECT_TRUE(Form->pnFind->isVisibleTo(Form.get())) << "the find bar under the console";

  // A modal dialog keeps its keys: neither kind acts.
  Form->pnFind->hide();
  bool pressed = false;
  // Queued before exec(), which blocks; it fires once the dialog's event loop runs.
  QTimer::singleShot(0, [&] {
    QWidget* modal = QApplication::activeModalWidget();
    ASSERT_TRUE(modal);
    // Each key would leave a trace if it got through: F5 would change the layout away from
    // guiMixed, and Ctrl+F would show the find bar again.
    for (auto [key, mods] : {std::pair{Qt::Key_F5, Qt::NoModifier}, std::pair{Qt::Key_F, Qt::ControlModifier}})
      QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : modal, key, mods);
    pressed = true;
    // Ends exec(); without it the test would wait in the dialog for good.
    QMetaObject::invokeMethod(modal, "reject");
  });
  QDialog dialog(colour);
  dialog.exec();
  ASSERT_TRUE(pressed);
  // Lets anything that the keys may have posted take effect before the checks that nothing
  // happened.
  QApplication::processEvents();
  EXPECT_EQ(Form->GUIMode(), guiMixed);
  EXPECT_FALSE(Form->pnFind->isVisibleTo(Form.get()));
}

// Files of a fixture folder for the open dialog, each with one line of text.
struct TProgramFiles {
  // The folder and its files are deleted with this object, so it must live until the files have
  // been opened.
  QTemporaryDir Dir;
  explicit TProgramFiles(std::initializer_list<std::pair<const char*, const char*>> AFiles) {
    for (const auto& [name, text] : AFiles) {
      QFile f(Dir.filePath(name));
      // Not an ASSERT, as those return from the function and can't be used in a constructor.
      EXPECT_TRUE(f.open(QIODevice::WriteOnly));
      f.write(text);
    }
  }
};

// Ctrl+O from the console with the open dialog answered by ANames (in that order) and any error box closed;
// ASelected runs once the dialog has taken the names. Returns the error box's texts, main | second, or "".
QString OpenWithDialog(const QString& AFolder, const QString& ANames, std::function<void()> ASelected = {}) {
  // Set at the first sight of the dialog, so a later tick doesn't answer it a second time while it
  // is closing.
  bool answered = false;
  QString box;
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    QWidget* modal = QApplication::activeModalWidget();
    if (auto* dialog = qobject_cast<QFileDialog*>(modal); dialog && !answered) {
      answered = true;
      EXPECT_TRUE(dialog->fileMode() == QFileDialog::ExistingFiles);
      EXPECT_EQ(dialog->nameFilters(), (QStringList{"Quorbex program (*.prg)", "All files (*)"}));
      // Connected before the dialog is accepted, since accepting is what sends the signal.
      if (ASelected) QObject::connect(dialog, &QFileDialog::filesSelected, ASelected);
      dialog->setDirectory(AFolder);
      // The name field of Qt's own file dialog; a native dialog of the platform has no such child.
      dialog->findChild<QLineEdit*>("fileNameEdit")->setText(ANames);
      // Called by name, because accept() is protected in QFileDialog.
      QMetaObject::invokeMethod(dialog, "accept");
    } else if (auto* form = qobject_cast<TTaskDialogForm*>(modal)) {
      box = form->findChild<QLabel*>("Title")->text() + " | " + form->findChild<QLabel*>("Text")->text();
      form->findChild<QPushButton*>(QString("Button%1").arg(mrOk))->click();
    }
  });
  poll.start(20);
  // Returns only after the dialogs have closed, so the timer must be running by now. There is no
  // fallback for a missing focus here: callers focus the console first.
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_O, Qt::ControlModifier);
  QApplication::processEvents();
  // Tells "no error box" from "no dialog at all", which would both return an empty string.
  EXPECT_TRUE(answered);
  return box;
}

TEST_F(MainCommandsTest, OpenProgramOpensTheChosenFilesInOrder) {
  // Named against the alphabet, so opening in sorted order would fail the test.
  TProgramFiles files{{"b_first.prg", "1+1"}, {"a_second.prg", "2+2"}};
  Console().setFocus();
  // Several names go into the dialog's field in quotes, separated by a space.
  EXPECT_EQ(OpenWithDialog(files.Dir.path(), "\"b_first.prg\" \"a_second.prg\""), "");
  const auto editors = Form->ProgramEditors();
  ASSERT_EQ(editors.size(), 2u);
  EXPECT_EQ(QStr(editors[0]->teProgram->TextFile()->GetLine(0)), "1+1");
  EXPECT_EQ(QStr(editors[1]->teProgram->TextFile()->GetLine(0)), "2+2");
}

TEST_F(MainCommandsTest, AnUnreadableFileEndsTheOpeningAndShowsTheError) {
  TProgramFiles files{{"one.prg", "1"}, {"two.prg", "2"}, {"three.prg", "3"}};
  Console().setFocus();
  // Gone between the dialog's check and its loading.
  const QString box = OpenWithDialog(files.Dir.path(), "\"one.prg\" \"two.prg\" \"three.prg\"",
                                     [&] { QFile::remove(files.Dir.filePath("two.prg")); });
  EXPECT_TRUE(box.startsWith("Unfortunately, an error has occurred. | ")) << box.toStdString();
  EXPECT_TRUE(box.contains("two.prg")) << box.toStdString();
  const auto editors = Form->ProgramEditors();
  ASSERT_EQ(editors.size(), 1u) << "the file before stays, the one after is not opened";
  EXPECT_EQ(QStr(editors[0]->teProgram->TextFile()->GetLine(0)), "1");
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
  // Column 6 lies between the sign, at column 5, and the bracket after it.
  Console().SetCaretPos(TPoint{6, y});
  Press(Qt::Key_F1);
  // A selection wins over the word at the caret.
  Console().SetCaretPos(TPoint{0, y});
  // Columns 0 to 4 cover "x :=" without the space that follows, which is the topic expected below.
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
  // The test selects rows 0 and 1, so it needs two at least.
  ASSERT_GE(list.ItemCount(), 2);
  list.setFocus();
  QApplication::processEvents();
  // Clears whatever is selected at the start, so the first F1 meets an empty selection and gets
  // the panel's own topic.
  for (int32_t i = 0; i < list.ItemCount(); ++i) list.SetSelected(i, false);
  Press(Qt::Key_F1);
  list.SetSelected(1, true);
  Press(Qt::Key_F1);
  // Adds to row 1, which stays selected: with two rows no single identifier is meant, and the
  // panel's topic comes again.
  list.SetSelected(0, true);
  Press(Qt::Key_F1);
  EXPECT_EQ(Doc.Calls, (QStringList{"OpenTopic|Identifiers panel|0", "ShowHelpTopic|" + QStr(list.Item(1).Caption) + "|0",
                                    "OpenTopic|Identifiers panel|0"}));
}

}  // namespace
