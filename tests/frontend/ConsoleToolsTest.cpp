// The console's code blocks, status bar and find bar in the main window offscreen, and the probe's run of them on
// the X display.
#include <gtest/gtest.h>

#include <algorithm>

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "CodeBlocks.h"
#include "MainForm.h"
#include "MainFormFixture.h"
#include "ProbeRunner.h"
#include "TextEditor.h"
#include "UxPanel.h"
#include "ZoomControl.h"

namespace {

class ConsoleToolsTest : public TMainFormFixture {
 protected:
  void SetUp() override {
    NewForm(false);
    ActivateForm();
  }
  // The window writes its settings as it goes: the defaults go back, so that later tests start from them.
  void TearDown() override {
    C().SetOverwrite(false);
    C().SetZoom(100);
    Form.reset();
  }
  TTextEditor& C() { return *Form->teConsole; }
  void Key(Qt::Key AKey, Qt::KeyboardModifiers AMods = Qt::NoModifier) { QTest::keyClick(&C(), AKey, AMods); }
  void Type(const char* AText) { QTest::keyClicks(&C(), QString::fromUtf8(AText)); }
  std::string Panel(int AIndex) { return Form->ConsoleStatusPanels[static_cast<size_t>(AIndex)]->text().toStdString(); }
  std::string Simple() { return Form->ConsoleStatusSimpleMode() ? Form->ConsoleStatusSimple->text().toStdString() : ""; }
  std::string Line(int32_t AIndex) { return Utf16ToUtf8(C().GetLine(AIndex)); }
};

class CodeBlockGuiTest : public ConsoleToolsTest {};
class ConsoleStatusBarGuiTest : public ConsoleToolsTest {};
class FindBarTest : public ConsoleToolsTest {};

TEST_F(CodeBlockGuiTest, AClickAboveTheBlockShowsReadOnlyMode) {
  Key(Qt::Key_Return, Qt::ShiftModifier);
  ASSERT_TRUE(Form->CodeBlocks().CodeBlockMode());
  EXPECT_EQ(C().EditMode(), emText);
  Type("1");
  C().SetCaretPos(TPoint{0, 0});
  EXPECT_EQ(C().EditMode(), emReadOnly);
  EXPECT_EQ(Simple(), "Read-only mode");
  C().SetCaretPos(TPoint{1, C().LineCount() - 1});
  EXPECT_EQ(C().EditMode(), emText);
  EXPECT_EQ(Simple(), "");
}

TEST_F(CodeBlockGuiTest, TheMenuDuringARunningBlockJob) {
  Key(Qt::Key_Return, Qt::ShiftModifier);
  Type("sleep(0.5)");
  Key(Qt::Key_Return, Qt::ControlModifier);
  ASSERT_TRUE(Form->Kernel()->AsyncRunning() || Form->JobsInFlight() > 0);
  Form->teConsoleBeforeContextPopup();
  EXPECT_FALSE(Form->mnuNewCodeBlock->isVisible());
  EXPECT_TRUE(Form->mnuExecCodeBlock->isVisible());
  EXPECT_TRUE(Form->mnuRemoveCodeBlock->isVisible());
  EXPECT_EQ(Form->mnuNewCodeBlock->text().toStdString(), "New code block\tShift+Enter");
  WaitIdle();
  EXPECT_FALSE(Form->CodeBlocks().CodeBlockMode());
  EXPECT_EQ(C().EditMode(), emConsole);
  EXPECT_EQ(Utf16ToUtf8(C().TextFile()->GetClass(C().LineCount() - 1)), "Prompt");
}

TEST_F(ConsoleStatusBarGuiTest, PanelsAndTheirDoubleClicks) {
  EXPECT_EQ(Panel(1), "INS");
  Key(Qt::Key_Home, Qt::ControlModifier);
  EXPECT_EQ(Panel(0), "Line: 1  Col: 1  Chr: 1");
  // The right edge of panel 0 opens the go-to box; one pixel further toggles overwrite.
  bool asked = false;
  QTimer answer;
  QObject::connect(&answer, &QTimer::timeout, [&] {
    QWidget* box = QApplication::activeModalWidget();
    if (!box || !box->findChild<QLineEdit*>("edit")) return;
    asked = true;
    EXPECT_EQ(box->windowTitle().toStdString(), "Go to");
    auto* edit = box->findChild<QLineEdit*>("edit");
    auto* ok = box->findChild<QPushButton*>("ok");
    edit->setText(QString::number(C().LineCount() + 1));
    EXPECT_FALSE(ok->isEnabled()) << "beyond the line count";
    edit->setText("2");
    ok->click();
  });
  answer.start(10);
  QTest::mouseDClick(Form->ConsoleStatusBar, Qt::LeftButton, Qt::NoModifier, QPoint(220, 10));
  answer.stop();
  EXPECT_TRUE(asked);
  EXPECT_EQ(C().CaretPos(), (TPoint{0, 1}));
  QTest::mouseDClick(Form->ConsoleStatusBar, Qt::LeftButton, Qt::NoModifier, QPoint(221, 10));
  EXPECT_TRUE(C().Overwrite());
  EXPECT_EQ(Panel(1), "OVER");
}

// A console narrower than the panels together: each keeps its width and place, nothing lies over another; the
// slider returns to the right edge once there is room.
TEST_F(ConsoleStatusBarGuiTest, ANarrowConsoleCutsThePanelsInsteadOfSqueezingThem) {
  for (const int width : {330, 600}) {
    Form->ConsoleStatusBar->resize(width, Form->ConsoleStatusBar->height());
    QApplication::processEvents();
    ASSERT_EQ(Form->ConsoleStatusBar->width(), width);
    const QRect caret = Form->ConsoleStatusPanels[0]->geometry(), mode = Form->ConsoleStatusPanels[1]->geometry(),
                zoom = Form->ZoomControl->geometry();
    EXPECT_EQ(caret, QRect(0, 0, 220, 24)) << width;
    EXPECT_EQ(mode, QRect(220, 0, 50, 24)) << width;
    EXPECT_EQ(zoom.width(), 200) << width;
    EXPECT_EQ(zoom.left(), std::max(270, width - 200)) << width;
  }
}

TEST_F(ConsoleStatusBarGuiTest, TheSliderAndTheZoomInStep) {
  Form->ZoomControl->SetZoomLevel(150);
  EXPECT_EQ(C().Zoom(), 150);
  C().SetZoom(160);
  EXPECT_EQ(Form->ZoomControl->ZoomLevel(), 160.0);
  EXPECT_NE(Form->PendingSettings() & csConsoleZoom, 0u) << "the zoom is saved a second later";
}

TEST_F(FindBarTest, TheFirstF3GoesToTheFirstMatchAndPreviousStartsAtTheCaret) {
  for (const char* l : {"1+5", "2+4", "3+3"}) {
    Type(l);
    Key(Qt::Key_Return);
    WaitIdle();
  }
  EXPECT_FALSE(Form->aNextMatch->isEnabled()) << "nothing matches yet";
  Form->aFindInConsole->trigger();
  EXPECT_TRUE(Form->pnFind->isVisible());
  EXPECT_TRUE(Form->eFind->hasFocus());
  QTest::keyClicks(Form->eFind, "6");
  ASSERT_EQ(Form->FindMatchCount(), 3);
  EXPECT_TRUE(Form->aNextMatch->isEnabled());
  // The caret stands at the end: the first F3 still goes to the first match of the console.
  Form->aNextMatch->trigger();
  const int32_t first = C().CaretPos().Y;
  EXPECT_EQ(Line(first), "6");
  Form->aNextMatch->trigger();
  EXPECT_GT(C().CaretPos().Y, first);
  // A fresh query, then a previous-match search: backwards from the caret, not from the end.
  QTest::keyClick(Form->eFind, Qt::Key_Backspace);
  QTest::keyClicks(Form->eFind, "6");
  const int32_t second = C().CaretPos().Y;
  Form->aPrevMatch->trigger();
  EXPECT_EQ(C().CaretPos().Y, first);
  EXPECT_LT(C().CaretPos().Y, second);
  // Shift+Enter in the field goes back, Esc hides the bar and focuses the console.
  QTest::keyClick(Form->eFind, Qt::Key_Return);
  EXPECT_EQ(C().CaretPos().Y, second);
  QTest::keyClick(Form->eFind, Qt::Key_Escape);
  EXPECT_FALSE(Form->pnFind->isVisible());
  EXPECT_TRUE(C().hasFocus());
}

TEST_F(FindBarTest, NothingMatchingLeavesEnterAndTheCommandsIdle) {
  Form->aFindInConsole->trigger();
  QTest::keyClicks(Form->eFind, "zzz");
  const TPoint caret = C().CaretPos();
  QTest::keyClick(Form->eFind, Qt::Key_Return);
  EXPECT_EQ(C().CaretPos(), caret);
  EXPECT_FALSE(Form->aNextMatch->isEnabled());
  EXPECT_FALSE(Form->aPrevMatch->isEnabled());
  EXPECT_EQ(Form->aPrevMatch->shortcuts(), (QList<QKeySequence>{QKeySequence(Qt::Key_F2), QKeySequence(Qt::SHIFT | Qt::Key_F3)}));
  // The toggles re-run the query with their state.
  Form->btnMatchCase->OnClick();
  EXPECT_TRUE(Form->btnMatchCase->Down());
  Form->btnCloseFindBar->OnClick();
  EXPECT_FALSE(Form->pnFind->isVisible());
}

class CodeBlockProbeShot : public TProbeShot {};

// The probe on the X display: a block of two lines and its result, the discard question, the bar's texts, the
// slider and the find bar.
TEST_F(CodeBlockProbeShot, ABlockTheStatusBarAndTheFindBar) {
  const QStringList out = Probe("key ctrl+Home\ncbar\nkey Insert\ncbar\nkey Insert\nslider 150\nzoom\n"
          "key shift+Enter\ntype x := 20;\nkey Enter\ntype x + 1\nkey ctrl+Enter\nidle\ndump\n"
          "type 2*3\nkey Enter\nidle\nkey ctrl+f\nftype 6\nfindbar\n"
          "key Escape\nkey shift+Enter\ntype 1\nkey shift+Escape\nmark\n",
      {"--answer", "No"});
  const QString sep = "Separator|" + QString(80, QChar(0x2500));
  EXPECT_TRUE(out.contains("cbar|Line: 1  Col: 1  Chr: 1|INS|"));
  EXPECT_TRUE(out.contains("cbar|Line: 1  Col: 1  Chr: 1|OVER|"));
  EXPECT_TRUE(out.contains("zoom|150|150"));
  const qsizetype caret = out.indexOf(QRegularExpression("caret\\|.*"));
  ASSERT_GE(caret, 7);
  EXPECT_EQ(out.mid(caret - 7, 7), (QStringList{sep, "|x ≔ 20;", "|x + 1", sep, "Output|21", "|", "Prompt|"}));
  const qsizetype find = out.indexOf(QRegularExpression("findbar\\|.*"));
  ASSERT_GE(find, 0);
  EXPECT_TRUE(out[find].startsWith("findbar|1|6|"));
  EXPECT_GE(out[find].section('|', 3).toInt(), 1);
  EXPECT_TRUE(out.contains("box|Quorbex|Do you want to discard the code block?||No"));
  // No kept the block: the final dump ends with it.
  EXPECT_EQ(out.mid(out.size() - 4, 2), (QStringList{sep, "|1"}));
}

}  // namespace
