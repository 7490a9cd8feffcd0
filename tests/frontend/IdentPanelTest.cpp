// The identifier panel in the main window: docked into the Identifiers panel and refreshed after each job, Insert
// into the console's input line, the copy commands, the popup's enabling; and the done-when run of the probe under
// the X server with its boxes answered.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QTemporaryDir>
#include <QAbstractItemView>
#include <QTest>
#include <QTimer>

#include "IdentForm.h"
#include "ListViewEx.h"
#include "MainForm.h"
#include "MainFormFixture.h"
#include "ProbeRunner.h"
#include "QBClipboardText.h"
#include "TextEditor.h"
#include "UxPanel.h"

namespace {

class IdentPanelTest : public TMainFormFixture {
 protected:
  void SetUp() override {
    NewForm();
    Panel = new TIdentFrm(Form.get());
    Form->show();
    // Docked when the full layout is first applied.
    Form->SetGUIMode(guiMixed);
    QApplication::processEvents();
  }
  void Run(const char* AText) {
    QTest::keyClicks(Form->teConsole, QString::fromUtf8(AText));
    QTest::keyClick(Form->teConsole, Qt::Key_Return);
    WaitIdle();
  }
  int32_t Row(const char16_t* AName) {
    for (int32_t i = 0; i < static_cast<int32_t>(Panel->Idents().size()); ++i)
      if (Panel->Idents()[static_cast<size_t>(i)].Name == AName) return i;
    return -1;
  }
  void Select(std::initializer_list<int32_t> ARows) {
    for (int32_t i = 0; i < Panel->lvIdents->ItemCount(); ++i) Panel->lvIdents->SetSelected(i, false);
    for (int32_t r : ARows) Panel->lvIdents->SetSelected(r, true);
  }
  String Clipboard() {
    String s;
    GetClipboardText(s);
    return s;
  }
  TIdentFrm* Panel = nullptr;
};

TEST_F(IdentPanelTest, DockedAndRefreshedAfterEachJob) {
  EXPECT_EQ(IdentFrm, Panel);
  EXPECT_EQ(Panel->parentWidget(), Form->IdentPanel);
  EXPECT_EQ(Panel->StatusBar->text(), "4 identifier(s)");
  Run("a := 42");
  ASSERT_GE(Row(u"a"), 0);
  EXPECT_EQ(Panel->lvIdents->Item(0).Caption, u"a");
  EXPECT_EQ(Panel->lvIdents->Item(0).SubItems, (std::vector<String>{u"integer", u"42"}));
  EXPECT_EQ(Panel->StatusBar->text(), "6 identifier(s)");
  // The toggles refresh at once.
  Panel->mnuShowOperators->trigger();
  EXPECT_GT(Panel->Idents().size(), 70u);
  Panel->mnuShowOperators->trigger();
  EXPECT_EQ(Panel->StatusBar->text(), "6 identifier(s)");
}

TEST_F(IdentPanelTest, CopyCommandsAndInsert) {
  Run("s := \"x\"");
  const int32_t s = Row(u"s");
  ASSERT_GE(s, 0);
  Select({s});
  Panel->mnuCopyNameClick();
  EXPECT_EQ(Clipboard(), u"s");
  Panel->CopyValue(4);
  EXPECT_EQ(Clipboard(), u"\"x\"");
  Panel->CopyValue(3);
  EXPECT_EQ(Clipboard(), u"x");
  QTest::keyClick(Panel->lvIdents->View(), Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(Clipboard(), u"x");
  SetClipboardText(u"unchanged");
  Panel->CopyValue(6);
  EXPECT_EQ(Clipboard(), u"unchanged");

  // The caret in earlier output: the name goes to the end of the input line.
  Form->teConsole->TextFile()->CaretPos().SetPoint(0, 0, false);
  Select({Row(u"\u03C0")});
  Panel->mnuInsertClick();
  const TTextEditor& c = *Form->teConsole;
  EXPECT_EQ(c.GetLine(c.LineCount() - 1), u"\u03C0");
}

TEST_F(IdentPanelTest, ThePopupsEnabling) {
  Panel->mnuShowKernelFunctions->trigger();
  Select({0});  // a function
  Panel->pmIdentsPopup();
  EXPECT_TRUE(Panel->mnuInsert->isEnabled() && Panel->mnuCopyName->isEnabled() && Panel->mnuDelete->isEnabled());
  EXPECT_FALSE(Panel->mnuOpen->isEnabled() || Panel->mnuRename->isEnabled() || Panel->mnuSaveAs->isEnabled() ||
               Panel->CopyValueItems[0]->isEnabled());
  Select({0, 1});
  Panel->pmIdentsPopup();
  EXPECT_TRUE(Panel->mnuDelete->isEnabled());
  EXPECT_FALSE(Panel->mnuInsert->isEnabled() || Panel->mnuCopyName->isEnabled());
  Select({});
  Panel->pmIdentsPopup();
  EXPECT_FALSE(Panel->mnuDelete->isEnabled());
  EXPECT_TRUE(Panel->smnuCopyValue->isEnabled() && Panel->mnuHideSystem->isEnabled());
}

// The delete confirmation answers the keyboard: Return is its default Yes, Escape its No.
TEST_F(IdentPanelTest, TheDeleteQuestionTakesReturnAndEscape) {
  Run("a := 1");
  Run("b := 2");
  const struct {
    const char16_t* Name;
    Qt::Key Key;
    bool Deleted;
  } cases[] = {{u"a", Qt::Key_Escape, false}, {u"a", Qt::Key_Return, true}, {u"b", Qt::Key_Enter, true}};
  for (const auto& c : cases) {
    ASSERT_GE(Row(c.Name), 0);
    Select({Row(c.Name)});
    int asked = 0;
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&] {
      QWidget* box = QApplication::activeModalWidget();
      if (!box) return;
      ++asked;
      QTest::keyClick(box->focusWidget() ? box->focusWidget() : box, c.Key);
      // A box the key did not close is closed here, so that the test goes on to report it.
      if (QApplication::activeModalWidget() == box && asked > 3) box->close();
    });
    answer.start(20);
    QTest::keyClick(Panel->lvIdents->View(), Qt::Key_Delete);
    answer.stop();
    EXPECT_EQ(asked, 1) << "the key " << c.Key << " did not answer the question";
    EXPECT_EQ(Row(c.Name) < 0, c.Deleted) << "after the key " << c.Key;
  }
}

class IdentPanelShot : public TProbeShot {};

// The probe under the X server: rename, delete and copy as the user meets them, the boxes answered.
TEST_F(IdentPanelShot, RenameDeleteCopyAndInsert) {
  const QStringList out = Probe("layout mixed\ntype a \xE2\x89\x94 42\nkey Enter\nidle\nident-select ans\nident-key ctrl+C\nclipboard\n"
          "ident-select a\nanswer sin\nanswer OK\nident-key F2\nwait 300\nidents\n"
          "answer b\nident-select a\nident-key F2\nwait 300\nidents\n"
          "ident-select \xCF\x80\nanswer OK\nident-key Del\nwait 300\n"
          "ident-select b\nanswer Yes\nident-key Del\nwait 300\nidents\n"
          "ident-menu Hide system symbols\nident-select \xC2\xB6\nanswer Yes\nanswer OK\nident-key Del\nwait 300\n"
          "ident-select \xCF\x80\nident-menu Insert\n");
  QStringList boxes, rows;
  for (const QString& l : out) {
    if (l.startsWith("box|") || l.startsWith("input|") || l.startsWith("clipboard|")) boxes << l;
    if (l.startsWith("ident|a|") || l.startsWith("ident|b|")) rows << l;
  }
  EXPECT_EQ(boxes, (QStringList{
                       "clipboard|42",
                       "input|Quorbex|Please enter the name of the variable:|a|sin",
                       "box|Quorbex|Unfortunately, an error has occurred.|There already exists a variable named "
                       "\"sin\".|OK",
                       "input|Quorbex|Please enter the name of the variable:|a|b",
                       "box|Quorbex|The selected variable is protected and cannot be deleted.||OK",
                       "box|Quorbex|Do you want to delete these variables?|b=42|Yes",
                       QString::fromUtf8("box|Quorbex|Do you want to delete these variables?|¶=↲|Yes"),
                       QString::fromUtf8("box|Quorbex|Unfortunately, an error has occurred.|\"¶\" is not a valid "
                                         "identifier.|OK")}))
      << boxes.join('\n').toStdString();
  // "a" stays after the refused name, "b" replaces it, and is gone after the delete.
  EXPECT_EQ(rows, (QStringList{"ident|a|integer|42", "ident|b|integer|42"}));
  // The console's input line, the last line before the dump's caret and selection.
  ASSERT_GE(out.size(), 3);
  EXPECT_EQ(out[out.size() - 3], QString::fromUtf8("Prompt|π"));
}

}  // namespace
