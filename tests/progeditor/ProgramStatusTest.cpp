// The program window's status bar: the position texts, the double-click regions with the go-to dialog, the
// notifications across the bar, the zoom coupling in both directions, the spacer.
#include <QLineEdit>
#include <QTest>

#include "EditorStatusBar.h"
#include "ProgEditorFixture.h"
#include "ProgramEditorForm.h"
#include "TextEditor.h"
#include "UxPanel.h"
#include "ZoomControl.h"

namespace {

// Checks the program window's status bar, from its pure helpers up to the live window. The first
// two tests call the position text and rounding functions directly and need no window. The others
// share a fixture that opens an editor on a fixed three-line text, act on the editor, the bar or
// the zoom slider, and read back what the other parts show. Each change must therefore pass
// through the window's own handlers before an expectation can see it.
TEST(ProgramStatusTexts, PositionsAndSelections) {
  // Points count from zero and the shown text from one, so columns 0 and 5 on line index 1 read
  // "Line: 2  Cols: 1–6". With nothing selected, Chr is SelStart plus one: 21 gives 22. A
  // selection over several lines drops the columns and names only the lines and the length.
  struct TCase {
    TPoint C, A;
    int32_t SelStart, SelLength;
    const char16_t* Text;
  } cases[] = {
      {{0, 0}, {0, 0}, 0, 0, u"Line: 1  Col: 1  Chr: 1"},
      {{4, 2}, {4, 2}, 21, 0, u"Line: 3  Col: 5  Chr: 22"},
      {{5, 1}, {0, 1}, 15, 5, u"Line: 2  Cols: 1\u20136  Len: 5"},
      {{0, 1}, {5, 1}, 10, 5, u"Line: 2  Cols: 1\u20136  Len: 5"},  // backwards, the same text
      {{3, 2}, {3, 1}, 20, 7, u"Lines: 2\u20133  Len: 7"},
      {{3, 1}, {2, 3}, 13, 12, u"Lines: 2\u20134  Len: 12"},
  };
  for (const TCase& c : cases) EXPECT_EQ(CaretPositionText(c.C, c.A, c.SelStart, c.SelLength), c.Text);
}

TEST(ProgramStatusTexts, ZoomRoundsHalvesToEven) {
  // The pair 150.5 and 151.5 tells this rule from rounding halves up: both go to the even
  // neighbour, 150 and 152, and 0.5 goes to 0.
  const std::pair<double, int32_t> cases[] = {{150.5, 150}, {151.5, 152}, {100.4, 100}, {123.4, 123},
                                              {99.6, 100},  {10.0, 10},   {0.5, 0}};
  for (const auto& [level, zoom] : cases) EXPECT_EQ(RoundHalfEven(level), zoom) << level;
}

class ProgramStatusTest : public ::testing::Test {
 protected:
  // Members are destroyed in reverse order, so Host outlives Owner and whatever Owner still owns.
  TTestHost Host;
  QWidget Owner;
  TProgramEditor* E = nullptr;

  void SetUp() override {
    E = new TProgramEditor(&Owner, &Host, String());
    // Lines of 10, 7 and 5 characters. The expected Chr values leave the line breaks out: the
    // third line starts after 10 + 7 = 17 characters, so its column index 4 is character 22.
    // Changing this text changes the expected numbers in the tests below.
    E->teProgram->SetPlainText(u"0123456789\r\n0123456\r\nxxxxx");
    E->show();
    E->activateWindow();
    ProcessEvents();
  }
  QString Panel(int32_t I) const { return E->sbProgram->Panel(I)->text(); }
};

TEST_F(ProgramStatusTest, ThePanelsFollowTheCaretAndTheMode) {
  E->teProgram->SetCaretPos(TPoint{4, 2});
  EXPECT_EQ(Panel(0), "Line: 3  Col: 5  Chr: 22");
  EXPECT_EQ(Panel(1), "INS");
  E->teProgram->SetCaretPos(TPoint{0, 1});
  // Five steps from column 0 leave the caret at index 5, which the panel shows as the end column
  // 6.
  for (int i = 0; i < 5; ++i) QTest::keyClick(E->teProgram, Qt::Key_Right, Qt::ShiftModifier);
  EXPECT_EQ(Panel(0), QString::fromUtf8("Line: 2  Cols: 1–6  Len: 5"));
  // The zoom panel ends at the bar's right edge; a narrow bar leaves the spacer at nothing.
  EXPECT_EQ(E->sbProgram->Panel(3)->geometry().right() + 1, E->sbProgram->width());
  E->resize(300, E->height());
  ProcessEvents();
  EXPECT_EQ(E->sbProgram->Panel(2)->width(), 0);
}

TEST_F(ProgramStatusTest, DoubleClicksGoToALineOrToggleOverwrite) {
  E->teProgram->SetCaretPos(TPoint{2, 1});
  int32_t asked = 0, initial = 0, max = 0;
  // Stands in for the dialog. ALine comes in as the caret's one-based line (index 1 gives 2) and
  // goes out as the chosen one; returning true accepts it.
  E->sbProgram->AskLineNumber = [&](QWidget*, int32_t& ALine, int32_t AMax) {
    ++asked;
    initial = ALine;
    max = AMax;
    ALine = 3;
    return true;
  };
  E->sbProgram->DoubleClickAt(220);  // the right edge of panel 0
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(initial, 2);
  EXPECT_EQ(max, 3);
  // The caret lands at the start of the chosen line: 17 characters precede it, hence Chr 18.
  EXPECT_EQ(Panel(0), "Line: 3  Col: 1  Chr: 18");
  // One pixel past the edge already belongs to the mode panel.
  E->sbProgram->DoubleClickAt(221);
  EXPECT_EQ(Panel(1), "OVER");
  E->sbProgram->DoubleClickAt(270);
  EXPECT_EQ(Panel(1), "INS");
  E->sbProgram->DoubleClickAt(300);  // spacer: nothing
  EXPECT_EQ(Panel(1), "INS");
  EXPECT_EQ(asked, 1);
}

TEST_F(ProgramStatusTest, TheGoToDialogAcceptsOnlyALineOfTheProgram) {
  std::vector<bool> okFor;
  QTimer poll;
  // The real dialog runs its own event loop inside DoubleClickAt, so only a timer can reach it
  // while it is open. Ticks that find no dialog with an "edit" field do nothing.
  QObject::connect(&poll, &QTimer::timeout, [&] {
    QWidget* box = QApplication::activeModalWidget();
    if (!box || !box->findChild<QLineEdit*>("edit")) return;
    auto* edit = box->findChild<QLineEdit*>("edit");
    auto* ok = box->findChild<QPushButton*>("ok");
    EXPECT_EQ(edit->text(), "1");
    // Tries one below the range, one above it and the last line of the three-line text.
    for (const char* n : {"0", "4", "3"}) {
      edit->setText(n);
      okFor.push_back(ok->isEnabled());
    }
    // Ends the dialog's loop; without it DoubleClickAt would not return.
    box->findChild<QPushButton*>("cancel")->click();
  });
  poll.start(5);
  E->teProgram->SetCaretPos(TPoint{1, 0});
  E->sbProgram->DoubleClickAt(10);
  EXPECT_EQ(okFor, (std::vector<bool>{false, false, true}));
  EXPECT_EQ(E->teProgram->CaretPos().X, 1) << "Cancel leaves the caret";
}

TEST_F(ProgramStatusTest, NotificationsTakeTheBarWhileTheyStand) {
  E->teProgram->OnSimpleNotification(E->teProgram, 7, u"Text copied.");
  EXPECT_EQ(E->sbProgram->SimpleText(), u"Text copied.");
  E->teProgram->OnSimpleNotification(E->teProgram, 0, u"");
  EXPECT_EQ(E->sbProgram->SimpleText(), u"");
}

TEST_F(ProgramStatusTest, TheSliderAndTheEditorsZoomFollowEachOther) {
  TZoomControl& z = *E->zcProgram;
  z.SetZoomLevel(100.4);  // rounds to the current zoom: nothing changes
  EXPECT_EQ(E->teProgram->Zoom(), 100);
  EXPECT_DOUBLE_EQ(z.ZoomLevel(), 100.4);
  // Here the editor does change, to 123, and its whole number is written back over the slider's
  // 123.4.
  z.SetZoomLevel(123.4);
  EXPECT_EQ(E->teProgram->Zoom(), 123);
  EXPECT_DOUBLE_EQ(z.ZoomLevel(), 123) << "the slider ends on the editor's whole level";
  int changes = 0;
  // The window's own handler is kept and called from the counting one, so the coupling stays in
  // force while calls are counted.
  auto coupled = z.OnChange;
  z.OnChange = [&](TZoomControl& S) {
    ++changes;
    coupled(S);
  };
  E->teProgram->SetZoom(150);
  EXPECT_DOUBLE_EQ(z.ZoomLevel(), 150);
  EXPECT_EQ(changes, 0) << "the editor's own zoom reaches the slider silently";
}

TEST_F(ProgramStatusTest, TheParserBarsGripShowsTheResizePointerUnlessMaximized) {
  E->resize(800, 500);
  E->sbParser->grab();  // a paint measures the grip
  const int32_t g = E->sbParser->SizeGripSize();
  ASSERT_GT(g, 0);
  // Half a grip in from the bottom right corner, so the point lies inside the grip whatever its
  // size.
  const QPoint corner(E->sbParser->width() - g / 2, E->sbParser->height() - g / 2);
  QTest::mouseMove(E->sbParser, corner);
  EXPECT_EQ(E->sbParser->cursor().shape(), Qt::SizeFDiagCursor);
  QTest::mouseMove(E->sbParser, QPoint(E->sbParser->width() / 2, 5));
  EXPECT_EQ(E->sbParser->cursor().shape(), Qt::ArrowCursor);
  E->showMaximized();
  ProcessEvents();
  QTest::mouseMove(E->sbParser, QPoint(E->sbParser->width() - 2, E->sbParser->height() - 2));
  EXPECT_EQ(E->sbParser->cursor().shape(), Qt::ArrowCursor);
}

}  // namespace
