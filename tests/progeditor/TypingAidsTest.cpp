// The program window's typing aids: Ctrl+Enter, Ctrl+W, the chords, math input mode read at every key, and Tab
// completion through a search of the test's own, each edit one step of the undo history.
#include <QTest>

#include "IdentSearch.h"
#include "ProgEditorFixture.h"
#include "QBKernel.h"
#include "ProgramEditorForm.h"
#include "TextEditor.h"

namespace {

// Drives the program editor by simulated key presses and compares the resulting plain text. The
// fixture opens one editor on a test host, and short helpers send text, single keys or Ctrl+Shift
// chords to its text control. Tests change the host's settings while the editor is open, so they
// also show that these are read when a key arrives. Tab completion opens a modal pop-up, which a
// timer-driven helper operates from inside the pop-up's own event loop.
class TypingAidsTest : public ::testing::Test {
 protected:
  TTestHost Host;
  QWidget Owner;
  TProgramEditor* E = nullptr;

  void SetUp() override {
    E = new TProgramEditor(&Owner, &Host, String());
    E->show();
    E->activateWindow();
    ProcessEvents();
  }
  // Sends one key press per character, so typing aids act on each, which setting the text directly
  // would bypass.
  void Type(const char* AText) { QTest::keyClicks(E->teProgram, QString::fromUtf8(AText)); }
  void Key(Qt::Key AKey, Qt::KeyboardModifiers AMods = Qt::NoModifier) { QTest::keyClick(E->teProgram, AKey, AMods); }
  void Chord(char ALetter) {
    // Relies on Qt's letter key codes being consecutive: 'D' is Key_A + 3. Only capitals A to Z
    // are valid here.
    Key(static_cast<Qt::Key>(Qt::Key_A + (ALetter - 'A')), Qt::ControlModifier | Qt::ShiftModifier);
  }
  std::string Text() const { return Utf16ToUtf8(E->teProgram->PlainText()); }
  // Replaces the text only; host settings such as Math carry over to the next part of a test.
  void Clear() { E->teProgram->SetPlainText(String()); }
};

TEST_F(TypingAidsTest, ChordsInsertOperatorsAndSurroundTheSelection) {
  Type("a ");
  // Only the space before the operator was typed; the one after it comes from the chord.
  Chord('D');
  Type("b");
  EXPECT_EQ(Text(), "a ∧ b");
  Clear();
  Type("x+1");
  // Selects backwards from the end of the line to its start, so the chord finds the whole text
  // selected.
  Key(Qt::Key_Home, Qt::ShiftModifier);
  Chord('F');
  EXPECT_EQ(Text(), "⌊x+1⌋");
  EXPECT_EQ(Utf16ToUtf8(E->teProgram->SelText()), "x+1") << "the text stays selected";
  Clear();
  Type("a ");
  Chord('N');
  EXPECT_EQ(Text(), "a ¬") << "no space after the prefix operator";
  Clear();
  Type("x");
  Key(Qt::Key_Home, Qt::ShiftModifier);
  Chord('L');
  EXPECT_EQ(Text(), "'(x)");
  Clear();
  Type("s");
  int saveAs = 0;
  // Counts the request and returns false, so no file name is supplied.
  E->AskSaveFileName = [&](QWidget*, String&) {
    ++saveAs;
    return false;
  };
  Key(Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(Text(), "s") << "no braces";
  EXPECT_EQ(saveAs, 1) << "Ctrl+Shift+S stays Save as";
}

TEST_F(TypingAidsTest, MathInputModeIsReadAtEveryKey) {
  const struct {
    const char* Typed;
    // A second press of the same key takes the replaced sign back to the plain one, and a third
    // starts afresh: "*" gives "⋅", "**" gives "*", "***" gives "*⋅".
    const char* Text;
  } cases[] = {{"*", "⋅"}, {"**", "*"}, {"***", "*⋅"}, {"-", "−"}, {"--", "-"}, {"2*3-1", "2⋅3−1"}};
  for (const auto& c : cases) {
    Clear();
    Type(c.Typed);
    EXPECT_EQ(Text(), c.Text) << c.Typed;
  }
  // The sign taken back is one undo step.
  E->teProgram->Undo();
  EXPECT_NE(Text(), "2⋅3−1");
  // The editor stays open, so the new setting must take effect at the next key.
  Host.Math = false;
  Clear();
  Type("2*3-1");
  EXPECT_EQ(Text(), "2*3-1");
}

TEST_F(TypingAidsTest, CtrlEnterNeverBreaksALineAndCtrlWCloses) {
  Type("((1)");
  // The parse result can arrive after the last key press, so it is awaited before Ctrl+Enter is
  // tried.
  ASSERT_TRUE(WaitFor([&] { return E->ParseResult() == 2; }));
  Key(Qt::Key_Return, Qt::ControlModifier);
  EXPECT_EQ(E->teProgram->LineCount(), 1);
  EXPECT_TRUE(Host.Jobs.Queued.empty());
  Key(Qt::Key_Return, Qt::ShiftModifier);
  EXPECT_EQ(E->teProgram->LineCount(), 2) << "Shift+Enter breaks the line";

  // A second window under the same owner. After it closes, the one window still counted is the
  // fixture's.
  TProgramEditor* plain = new TProgramEditor(&Owner, &Host, String());
  plain->show();
  ProcessEvents();
  QTest::keyClick(plain->teProgram, Qt::Key_W, Qt::ControlModifier | Qt::ShiftModifier);
  ProcessEvents();
  EXPECT_EQ(WindowsOf(Owner), 1);
}

// Runs AUser inside the identifier pop-up the next key opens.
void InPopup(std::function<void(TIdentSearchForm&)> AUser, std::function<void()> AKey) {
  bool seen = false;
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    auto* form = dynamic_cast<TIdentSearchForm*>(QApplication::activeModalWidget());
    if (!form || seen) return;
    // Set before AUser runs, because the keys it sends may let the timer fire again and must not
    // start it twice.
    seen = true;
    AUser(*form);
    // Closes a pop-up that AUser left open; otherwise AKey would stay inside the modal loop.
    if (form->isVisible()) form->reject();
  });
  poll.start(5);
  AKey();
  EXPECT_TRUE(seen) << "no pop-up showed";
}

TEST_F(TypingAidsTest, TabCompletesTheWordAsOneUndoStepAndACancelChangesNothing) {
  TQBKernel kernel;
  Host.KernelOfHost = &kernel;
  Type("sq");
  QString title, first, second;
  InPopup(
      [&](TIdentSearchForm& F) {
        title = F.windowTitle();
        // The texts are taken while the pop-up exists and compared after it has closed.
        first = QStr(F.lb->GetLine(F.lb->ListBoxItemIndex()));
        QTest::keyClick(F.lb, Qt::Key_Down);
        second = QStr(F.lb->GetLine(F.lb->ListBoxItemIndex()));
        QTest::keyClick(F.lb, Qt::Key_Return);
      },
      [&] { Key(Qt::Key_Tab); });
  EXPECT_EQ(title, "Identifiers: sq");
  EXPECT_EQ(first, "sqr (function)");
  EXPECT_EQ(second, "sqrt (function)");
  EXPECT_EQ(Text(), "sqrt");
  // Only the name is inserted, without " (function)", and the caret stands behind its four
  // letters.
  EXPECT_EQ(E->teProgram->CaretPos().X, 4);
  // A single undo must bring back the typed "sq", not an intermediate state.
  Key(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(Text(), "sq");
  Key(Qt::Key_A, Qt::ControlModifier);
  Key(Qt::Key_Delete);
  EXPECT_EQ(Text(), "") << "the document takes edits after the undo";

  Clear();
  Type("abcdef");
  // The caret stands inside the word, so only the part before it, "abc", is searched for.
  E->teProgram->SetCaretPos(TPoint{3, 0});
  InPopup([&](TIdentSearchForm& F) { title = F.windowTitle(); QTest::keyClick(F.lb, Qt::Key_Escape); },
          [&] { Key(Qt::Key_Tab); });
  EXPECT_EQ(title, "Identifiers: abc");
  EXPECT_EQ(Text(), "abcdef") << "no tab";
  // Ctrl+I without Shift completes too.
  InPopup([&](TIdentSearchForm& F) { title = F.windowTitle(); }, [&] { Key(Qt::Key_I, Qt::ControlModifier); });
  // This callback leaves the pop-up open for InPopup to reject, and InPopup's own check shows that
  // the key opened one.
  EXPECT_EQ(title, "Identifiers: abc");
}

}  // namespace
