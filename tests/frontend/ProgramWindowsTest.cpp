// The program windows from the main window: its three actions and the start menu, the close question of every
// modified program before the main window closes, a program run in the console; and, on the X display, the probe's
// walk through saving, closing, the tree pane, the Program menu and the window's picture.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QElapsedTimer>
#include <QImage>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <fstream>

#include "MainForm.h"
#include "MainFormFixture.h"
#include "ProbeRunner.h"
#include "ProgramEditorForm.h"
#include "StartMenuPopup.h"
#include "TaskDialog.h"
#include "TextEditor.h"
#include "UxPanel.h"

namespace {

// Each test gets a main window of its own, already shown, since the program windows are opened
// through it.
class ProgramWindowsTest : public TMainFormFixture {
 protected:
  void SetUp() override {
    NewForm();
    ShowForm();
  }
};

TEST_F(ProgramWindowsTest, TheMainWindowsActionsAndTheProgramsMenu) {
  EXPECT_EQ(Form->aNewProgram->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_N));
  EXPECT_EQ(Form->aOpenProgram->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_O));
  EXPECT_EQ(Form->aPrint->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_P));
  // The submenu is found by its caption, so a renamed entry leaves the pointer null and the
  // assertion stops the test before it is dereferenced. The list below compares action pointers:
  // the menu must hold the main window's own actions, not copies with the same text.
  QMenu* programs = nullptr;
  for (QAction* a : Form->QuorbexMenu->actions())
    if (a->text() == "Programs") programs = a->menu();
  ASSERT_TRUE(programs);
  EXPECT_EQ(programs->actions(), (QList<QAction*>{Form->aNewProgram, Form->aOpenProgram}));
  EXPECT_EQ(Form->QuorbexMenu->PopupComponent(), Form->btnQuorbex);
  EXPECT_EQ(Form->QuorbexMenu->Tag, StartMenuTag);

  // The counter outlives a single main window, so the expected number is taken relative to its
  // value now. With 4 before the trigger, the title must be "New program 5".
  const uint64_t before = NewProgramCounter;
  Form->aNewProgram->trigger();
  const auto editors = Form->ProgramEditors();
  ASSERT_EQ(editors.size(), 1u);
  EXPECT_EQ(editors[0]->windowTitle().toStdString(), "New program " + std::to_string(before + 1));
  EXPECT_TRUE(editors[0]->isVisible());
  EXPECT_EQ(editors[0]->parent(), Form.get()) << "owned by the main window";
}

TEST_F(ProgramWindowsTest, ARefusedCloseQuestionKeepsTheMainWindowOpen) {
  TProgramEditor* plain = Form->NewProgram();
  TProgramEditor* changed = Form->NewProgram();
  QTest::keyClicks(changed->teProgram, "1");
  int asked = 0;
  // The close question is modal and blocks inside sendEvent, so only a timer running in its nested
  // event loop can press a button. The first box gets Cancel, a later one No; asked also counts
  // the boxes, which shows that the unmodified program raised none.
  QTimer answer;
  QObject::connect(&answer, &QTimer::timeout, [&] {
    if (auto* box = qobject_cast<TTaskDialogForm*>(QApplication::activeModalWidget())) {
      ++asked;
      box->findChild<QPushButton*>(QString("Button%1").arg(asked == 1 ? mrCancel : mrNo))->click();
    }
  });
  answer.start(5);
  // A QCloseEvent starts out accepted, so isAccepted() turns false only if the window's handler
  // ignores it. Sending the event directly runs that handler without the hiding that
  // QWidget::close() would add, and the same window can be asked a second time.
  QCloseEvent refused;
  QApplication::sendEvent(Form.get(), &refused);
  EXPECT_FALSE(refused.isAccepted());
  EXPECT_EQ(asked, 1) << "only the modified program is asked about";
  QCloseEvent allowed;
  QApplication::sendEvent(Form.get(), &allowed);
  EXPECT_TRUE(allowed.isAccepted());
  EXPECT_EQ(asked, 2);
  EXPECT_EQ(Form->ProgramEditors().size(), 2u) << "the windows go with the main window, not before";
  (void)plain;
}

TEST_F(ProgramWindowsTest, ExecutePrintsTheProgramsResultInTheConsole) {
  TProgramEditor* e = Form->NewProgram();
  QTest::keyClicks(e->teProgram, "40+2");
  e->aExecuteExecute();
  QElapsedTimer t;
  t.start();
  // The result arrives through the event loop, so events must be processed while waiting. Both
  // conditions are needed: the loop goes on while a job is in flight or the kernel is still
  // running, for 30 s at most.
  while ((Form->JobsInFlight() > 0 || Form->Kernel()->AsyncRunning()) && t.elapsed() < 30000)
    QApplication::processEvents(QEventLoop::AllEvents, 20);
  TTextEditor& c = *Form->teConsole;
  ASSERT_GE(c.LineCount(), 3);
  EXPECT_EQ(c.GetLine(c.LineCount() - 3), u"42");
  // The program's text still has its single line, so the output went to the console and not into
  // the editor.
  EXPECT_EQ(e->teProgram->LineCount(), 1);
}

// An empty subclass gives these tests a suite name of their own; the skip without a display and
// the fresh home come from the base.
class ProgramWindowsProbeShot : public TProbeShot {};

// Reads the raw bytes, so that byte order mark, line ends and trailing blanks can be compared
// exactly. A file that cannot be opened gives an empty string.
std::string Bytes(const QString& AFile) {
  std::ifstream in(AFile.toStdString(), std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST_F(ProgramWindowsProbeShot, NumberingSavingAndTheCloseQuestion) {
  const QString demo = Home.filePath("demo.prg"), d2 = Home.filePath("d2.prg");
  // The literal is split because "a" is a hex digit and would otherwise be read as part of the
  // last escape. The temporary stream closes at the end of the statement, so the file is complete
  // before the probe starts.
  std::ofstream(demo.toStdString(), std::ios::binary) << "\xEF\xBB\xBF" "a   \nb";
  const QStringList out = Probe(QString("program new\nprogram new\nprogram open %1\nprogram new\nprogram list\n"
                                        "program 3\nfkey ctrl+End\nftype x\nprogram dump\nprogram save\nprogram dump\n"
                                        "program saveas %2\nprogram dump\nftype y\nanswer OK\nprogram saveas /proc/x.prg\n"
                                        "program dump\nprogram 1\nftype 1\nanswer Cancel\nprogram close\nprogram list\n"
                                        "answer No\nprogram close\nprogram list\n")
                                    .arg(demo, d2));
  EXPECT_TRUE(out.contains("program|4|New program 3"));
  EXPECT_TRUE(out.contains("editor|demo *"));
  // Saving under the same name drops the byte order mark, writes CRLF and ends the last line, but
  // keeps the three blanks after "a". Saving as d2 removes those blanks too, and the exact match
  // of "line|a" below expects them gone from the editor's text as well.
  EXPECT_EQ(Bytes(demo), "a   \r\nbx\r\n");
  EXPECT_EQ(Bytes(d2), "a\r\nbx\r\n");
  EXPECT_TRUE(out.contains("editor|d2"));
  EXPECT_TRUE(out.contains("line|a"));
  EXPECT_TRUE(out.contains("box|Quorbex|The program could not be saved to \"/proc/x.prg\".||OK"));
  // After the failed save to /proc the program keeps its former name and its modified mark.
  EXPECT_TRUE(out.contains("editor|d2 *"));
  EXPECT_TRUE(out.contains("box|Quorbex|Do you want to save the changes made to \"New program 1\"?||Cancel"));
  EXPECT_TRUE(out.contains("program|1|New program 1 *"));
  EXPECT_TRUE(out.contains("box|Quorbex|Do you want to save the changes made to \"New program 1\"?||No"));
  // Closing the first program moves the second up to number 1. Only the last listing can show
  // that, hence exactly one match.
  EXPECT_EQ(out.count("program|1|New program 2"), 1) << "closed after No";
}

TEST_F(ProgramWindowsProbeShot, TreePaneMenuAndPicture) {
  const QString shot = Home.filePath("shot.png");
  const QStringList out =
      Probe(QString("program new\nprogram width 299\nprogram tree\nprogram dump\nprogram width 400\nprogram tree\n"
                    "program dump\nprogram width 350\nprogram dump\nprogram width 299\nprogram dump\nprogram new\n"
                    "program width 300\nprogram tree\nprogram dump\nprogram new\nprogram menu\nprogram menu again\n"
                    "program shot %1\n")
                .arg(shot));
  QStringList panes;
  for (const QString& l : out)
    if (l.startsWith("treepane|")) panes << l;
  // The number is the window's width less 150: 400 gives 250, 350 gives 200, and 300 gives 150. At
  // 299 the pane is hidden, whether it is asked for there or was open before the window shrank.
  EXPECT_EQ(panes, (QStringList{"treepane|hidden", "treepane|shown 250", "treepane|shown 200", "treepane|hidden",
                                "treepane|shown 150"}));
  QStringList items, opens;
  QRect button, menu;
  for (const QString& l : out) {
    const QStringList f = l.split('|');
    // Reads "x,y,width,height"; value() turns a missing field into 0 instead of failing on the
    // index.
    auto rect = [&] {
      const QStringList n = f.value(1).split(',');
      return QRect(n.value(0).toInt(), n.value(1).toInt(), n.value(2).toInt(), n.value(3).toInt());
    };
    // The script asks for the menu twice, so only the first ten items are kept for the comparison.
    if (f[0] == "item" && items.size() < 10) items << f.value(1);
    if (f[0] == "open") opens << f.value(1);
    if (f[0] == "button") button = rect();
    if (f[0] == "pmenu") menu = rect();
  }
  EXPECT_EQ(items, (QStringList{"New program", "Open program...", "-", "Save", "Save as...", "-", "Print...", "-",
                                "Show tree", "Execute"}));
  EXPECT_EQ(menu.left(), button.left());
  // The menu opens upwards, its lower edge on the button's top. The sum is used because
  // QRect::bottom() is one less than top plus height.
  EXPECT_EQ(menu.top() + menu.height(), button.top());
  EXPECT_TRUE(out.contains("down|1"));
  EXPECT_EQ(opens, (QStringList{"0", "0"}));

  const QImage image(shot);
  ASSERT_EQ(image.size(), QSize(1057, 593));
  // Column 528 is the middle of the 1057 pixels; rows 15 and 580 lie near the top and bottom
  // edges, row 300 in the text between. The bar must not be white, or a blank picture would pass
  // the comparison. The masks leave out the alpha byte.
  const QRgb bar = image.pixel(528, 15);
  EXPECT_EQ(image.pixel(528, 580), bar) << "tool bar and parser bar in the bars' colour";
  EXPECT_NE(bar & 0xFFFFFF, 0xFFFFFFu);
  EXPECT_EQ(image.pixel(528, 300) & 0xFFFFFF, 0xFFFFFFu);
}

TEST_F(ProgramWindowsProbeShot, TheSyntaxCheckAndTheStatusBar) {
  const QStringList out = Probe(
      "program new\nftype 1+2\nprogram dump\nwait 700\nprogram dump\nfkey ctrl+A\nftype ()\nwait 700\n"
      "program dump\nprogram new\nftype 0123456789\nfkey Enter\nftype 0123456\nfkey Enter\nftype xxxxx\n"
      "caret 4,2\nprogram dump\ncaret 0,1\nfkey shift+Right\nfkey shift+Right\nfkey shift+Right\n"
      "fkey shift+Right\nfkey shift+Right\nprogram dump\ncaret 3,1\nfkey shift+Down\nprogram dump\nanswer 3\n"
      "program dblclick 0\nprogram dump\nprogram dblclick 1\nprogram dump\nprogram dblclick 1\nprogram dump\n"
      "program zoom 100.4\nprogram dump\nprogram zoom 123.4\nprogram dump\n");
  QStringList wanted;
  for (const QString& l : out)
    if (l.startsWith("parser|") || l.startsWith("tree|") || l.startsWith("execute|") || l.startsWith("pstatus|") ||
        l.startsWith("input|") || l.startsWith("pzoom|"))
      wanted << l;
  // The first dump comes right after typing, before the delayed check has run: no parser message
  // yet, and Execute is off. The dump after the 700 ms wait has both.
  EXPECT_EQ(wanted.mid(0, 3), (QStringList{"execute|off", "pstatus|Line: 1  Col: 4  Chr: 4|INS", "parser|"}));
  EXPECT_TRUE(wanted.contains("parser|Syntax OK"));
  const qsizetype ok = wanted.indexOf("parser|Syntax OK");
  EXPECT_EQ(wanted.mid(ok + 1, 3), (QStringList{"tree|FCN_Add", "tree|    1", "tree|    2"}));
  // Within a dump the filtered lines run execute, pstatus, parser, so Execute's state is two
  // before the parser's message.
  EXPECT_EQ(wanted.value(ok - 2), "execute|on");
  EXPECT_TRUE(wanted.contains("parser|Syntax error: Empty bracket at column 1."));
  EXPECT_TRUE(wanted.contains("tree|Empty bracket at column 1."));
  for (const char* line :
       {"pstatus|Line: 3  Col: 5  Chr: 22|INS", "pstatus|Line: 2  Cols: 1–6  Len: 5|INS", "pstatus|Lines: 2–3  Len: 7|INS",
        "input|Go to|Please enter a line number to go to:|3|3", "pstatus|Line: 3  Col: 1  Chr: 18|INS",
        "pstatus|Line: 3  Col: 1  Chr: 18|OVER", "pzoom|100|100.4", "pzoom|123|123"})
    EXPECT_TRUE(wanted.contains(QString::fromUtf8(line))) << line;
}

TEST_F(ProgramWindowsProbeShot, TypingAidsAndTheIdentifierPopup) {
  const QString shot = Home.filePath("popup.png");
  const QStringList out = Probe(
      QString("program new\nftype a \nfkey ctrl+shift+D\nftype b\nprogram dump\n"
              "program new\nftype x+1\nfkey shift+Home\nfkey ctrl+shift+F\nprogram dump\n"
              "program new\nftype **\nprogram dump\n"
              "program new\nftype ((1)\nwait 700\nfkey ctrl+Enter\nprogram dump\nhistory\n"
              "program new\nftype sq\nfkey Tab\npopup\nfkey Down\npopup\nfkey Enter\nprogram dump\nfkey ctrl+Z\n"
              "program dump\nprogram new\nftype sq\nfkey Tab\nftype zzzq\npopup\npopup kinds\npopup toggle 1\n"
              "popup kinds\nfkey Escape\nprogram new\nfkey ctrl+W\nprogram list\n"
              "type cos\nkey Tab\npopup\nshot %1\nfkey Escape\n")
          .arg(shot));
  // The blank after ∧ is not typed by the script, so the shortcut inserts it. Accepting sqrt
  // replaces the typed "sq", and a single Ctrl+Z brings "sq" back.
  for (const char* line : {"line|a ∧ b", "line|⌊x+1⌋", "line|*", "line|((1)", "popup|Identifiers: sq",
                           "selected|sqr (function)", "selected|sqrt (function)", "line|sqrt", "pcaret|4,0", "line|sq",
                           "popup|Identifiers: sqzzzq", "selected|", "kind|Show variables|1", "kind|Show operators |1",
                           "kind|Show variables|0", "popup|Identifiers: cos"})
    EXPECT_TRUE(out.contains(QString::fromUtf8(line))) << line;
  EXPECT_FALSE(out.contains("kernel|((1)")) << "Ctrl+Enter ran nothing";
  const qsizetype zzzq = out.indexOf("popup|Identifiers: sqzzzq");
  // The selection line directly follows the popup's heading, so no item is printed between them.
  EXPECT_EQ(out.value(zzzq + 1), "selected|") << "no item";
  EXPECT_EQ(out.count("program|1|New program 7"), 0) << "Ctrl+W closed the unmodified program";
  // The picture is taken while the console's popup for "cos" is open, before Escape.
  const QImage popup(shot);
  EXPECT_FALSE(popup.isNull());
  EXPECT_GE(popup.width(), 500);
}

}  // namespace
