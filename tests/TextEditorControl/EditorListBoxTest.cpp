// List-box mode and balloons of the editor control.
#include "EditorFixture.h"

namespace {
// Checks list-box mode, in which the control acts as a read-only list with at most one item
// selected, and the balloons that the editor shows at a character. The fixture counts two events:
// Changes follows the selected item, while Selects goes up when Enter is pressed on it. The
// balloon tests use a plain fixture and take the focus first, then try one way of hiding a balloon
// after another.
class EditorListBox : public TEditorTest {
 protected:
  int Changes = 0, Selects = 0;
  void SetUp() override {
    // Must come first, because it creates the editor that the handlers are attached to.
    TEditorTest::SetUp();
    Editor->OnListBoxChange = [this](void*) { ++Changes; };
    Editor->OnListBoxSelect = [this](void*) { ++Selects; };
  }
};
}  // namespace

TEST_F(EditorListBox, ItemIndexFollowsTheSelection) {
  Editor->SetListBoxMode(true);
  Editor->SetListBoxItemIndex(0);
  EXPECT_EQ(Editor->ListBoxItemIndex(), -1);  // an empty list selects nothing
  EXPECT_EQ(Changes, 0);

  for (const char16_t* s : {u"a", u"b", u"c"}) Editor->AddLine(s);  // the host fills the read-only list
  // The first AddLine fills the empty line of the new document, so three calls give three lines.
  EXPECT_EQ(Editor->LineCount(), 3);
  EXPECT_EQ(Editor->EditMode(), emReadOnly);
  Editor->SetListBoxItemIndex(1);
  EXPECT_EQ(Editor->ListBoxItemIndex(), 1);
  // The exact number of events for one selection is left open; what matters is that selecting the
  // same item again adds none.
  const int afterFirst = Changes;
  EXPECT_GE(afterFirst, 1);
  Editor->SetListBoxItemIndex(1);
  EXPECT_EQ(Changes, afterFirst);
  Editor->SetListBoxItemIndex(7);  // clamped to the last item
  EXPECT_EQ(Editor->ListBoxItemIndex(), 2);
  Editor->SetListBoxItemIndex(-1);
  EXPECT_EQ(Editor->ListBoxItemIndex(), -1);
}

TEST_F(EditorListBox, EnterChoosesOnlyASelectedItem) {
  Editor->SetListBoxMode(true);
  Editor->AddLine(u"a");
  Editor->AddLine(u"b");
  Key(Qt::Key_Return);
  EXPECT_EQ(Selects, 0);
  Key(Qt::Key_Up);  // the first navigation key only turns the selection on
  // The current line is the last one added. Had the key also moved, the index would be 0.
  EXPECT_EQ(Editor->ListBoxItemIndex(), 1);
  Key(Qt::Key_Home);
  EXPECT_EQ(Editor->ListBoxItemIndex(), 0);
  Key(Qt::Key_Return);
  EXPECT_EQ(Selects, 1);
  Key(Qt::Key_Delete);
  EXPECT_EQ(Editor->LineCount(), 2);  // read-only, and no message box
}

TEST_F(EditorListBox, LeavingTheModeKeepsWhatItSet) {
  Editor->SetListBoxMode(true);
  EXPECT_EQ(Editor->MarginLeft(), 0);
  EXPECT_FALSE(Editor->RulerVisible());
  EXPECT_FALSE(Editor->MatchBrackets());
  Editor->SetListBoxMode(false);
  // Leaving makes the text editable again, but the margins and the line highlight stay as list-box
  // mode set them.
  EXPECT_EQ(Editor->EditMode(), emText);
  EXPECT_EQ(Editor->MarginLeft(), 0);
  EXPECT_EQ(Editor->MarginTop(), 0);
  EXPECT_TRUE(Editor->LineHighlight());
  EXPECT_FALSE(Editor->ErrorMessageOnReadOnlyError());
}

namespace {
class EditorListBoxBalloon : public TEditorTest {};
}  // namespace

TEST_F(EditorListBoxBalloon, PersistencesDecideWhatHidesIt) {
  Focus();
  Load(std::vector<std::string>(30, "abc"));
  ASSERT_TRUE(Editor->ShowBalloon(u"T", u"text", bikInfo, bpRemain, TPoint{1, 5}));
  EXPECT_TRUE(Editor->BalloonVisible());
  Type("x");
  Editor->SetCaretPos(TPoint{0, 1});
  // Taken after the typing and the caret move, so that the difference checked below comes from the
  // scroll alone.
  const QPoint before = Editor->BalloonWindow()->pos();
  Editor->ScrollTo(0, Editor->CellSize().cy, false);
  EXPECT_TRUE(Editor->BalloonVisible());
  EXPECT_EQ(Editor->BalloonWindow()->pos().y(), before.y() - Editor->CellSize().cy);  // it follows its character
  Key(Qt::Key_Escape);
  EXPECT_FALSE(Editor->BalloonVisible());

  // The earlier typing has marked the file as modified, and a bpModify balloon goes only when that
  // mark changes from off to on. With the mark cleared, typing "y" hides the balloon, while "z"
  // finds the mark already set.
  Editor->TextFile()->FileModified = false;
  Editor->ShowBalloon(u"T", u"text", bikNone, bpModify, TPoint{0, 0});
  Editor->SetCaretPos(TPoint{1, 0});  // a caret move does not hide it
  EXPECT_TRUE(Editor->BalloonVisible());
  Type("y");
  EXPECT_FALSE(Editor->BalloonVisible());
  Editor->ShowBalloon(u"T", u"text", bikNone, bpModify, TPoint{0, 0});
  Type("z");  // already modified
  EXPECT_TRUE(Editor->BalloonVisible());

  Editor->ShowBalloon(u"T", u"text", bikNone, bpCaretPos, TPoint{0, 0});
  Editor->SetCaretPos(TPoint{0, 1});
  EXPECT_FALSE(Editor->BalloonVisible());
}

TEST_F(EditorListBoxBalloon, TimedBalloonGoesAfterTenSeconds) {
  Focus();
  Load({"abc"});
  Editor->ShowBalloon(u"T", u"text", bikWarning, bpTime, TPoint{0, 0});
  Wait(9000);
  EXPECT_TRUE(Editor->BalloonVisible());
  // The two waits add up to 10.6 seconds, just beyond the 10.5 that a ten-second timer may take
  // when it is 5 % late.
  Wait(1600);  // Qt's coarse timers may be 5 % late
  EXPECT_FALSE(Editor->BalloonVisible());
}

TEST_F(EditorListBoxBalloon, CharacterInfoOfTheLetterA) {
  Focus();
  Load({"A"});
  Key(Qt::Key_F1, Qt::ControlModifier);
  ASSERT_TRUE(Editor->BalloonVisible());
  EXPECT_EQ(Editor->BalloonTitle(), u"LATIN CAPITAL LETTER A");
  EXPECT_EQ(Editor->BalloonText(), u"U+0041\r\nBasic Latin");
  // Its stem points one pixel right of the character and a line below it.
  const TPoint p = Editor->PhysicalPixelAtChar(TPoint{0, 0});
  // The tip lies 14 pixels from the left of the balloon window, on its top edge. The window's
  // position is in screen coordinates, so the character's viewport point is mapped to the screen
  // before the two are compared.
  const QPoint tip = Editor->BalloonWindow()->pos() + QPoint(14, 0);
  EXPECT_EQ(tip, Editor->viewport()->mapToGlobal(QPoint(p.X + 1, p.Y + Editor->CellSize().cy)));
}
