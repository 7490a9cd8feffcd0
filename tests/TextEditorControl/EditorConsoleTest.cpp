// Console mode: prompts, output and its nesting, the submitted line, the history and its dialog, the keys.
#include <QDialog>
#include <QTimer>

#include <utility>

#include "EditorFixture.h"

namespace {
using TLines = std::vector<std::pair<std::string, std::string>>;  // (text, class)

// Drives a text editor in console mode by key presses and Cli calls, then compares its lines with
// their classes, its history and its caret. SetUp installs the handlers first, then switches the
// mode and asks for a prompt, so a test starts on one empty line of class Prompt. Submitted text
// is collected in Inputs unless a test puts its own OnCliInput in place. The dialog tests schedule
// their key presses on a timer before opening the dialog, because the opening call blocks until it
// closes.
class EditorConsole : public TEditorTest {
 protected:
  // Read by the handler at the moment a prompt is made, so a test can assign it to change the
  // class of later prompts.
  String PromptClass = u"Prompt";
  std::vector<std::string> Inputs;

  void SetUp() override {
    TEditorTest::SetUp();
    Editor->OnCliGetPromptClass = [this](void*, String& AClass) { AClass = PromptClass; };
    // Leaves the bool argument as it came, which accepts the line; a handler that sets it to false
    // refuses it.
    Editor->OnCliInput = [this](void*, String& AInput, bool&) { Inputs.push_back(Utf16ToUtf8(AInput)); };
    Editor->SetEditMode(emConsole);
    Editor->CliNewPrompt();
  }

  TLines Lines() {
    TLines r;
    for (int32_t i = 0; i < Editor->LineCount(); ++i)
      r.emplace_back(Utf16ToUtf8(Editor->GetLine(i)), Utf16ToUtf8(Editor->GetClass(i)));
    return r;
  }

  // The front end's way of writing output while the user may be typing on the prompt.
  void HostOutput(const std::function<void()>& AWrites) {
    // Text, caret and anchor are read first, because the steps below empty this line and move the
    // prompt down.
    const String typed = Editor->LastLine();
    const bool onLast = Editor->CaretPos().Y == Editor->LineCount() - 1;
    const int32_t col = Editor->CaretPos().X, anchor = Editor->SelEndPos().X;
    // With the prompt emptied, the output takes its place; otherwise the output would go below the
    // typed text.
    Editor->SetLastLine(String());
    Editor->CliBeginOutput();
    AWrites();
    // Adds the empty line without a class that separates the output from the next prompt.
    Editor->CliWriteLn();
    Editor->CliEndOutput();
    if (!typed.empty()) Editor->SetLastLine(typed);
    if (onLast) {
      // The row is worked out again after the output; only the columns carry over from before.
      const int32_t last = Editor->LineCount() - 1;
      Editor->SetCaretPos(TPoint{col, last});
      if (anchor != col) Editor->SetSelEndPos(TPoint{anchor, last});
    }
  }

  // Oldest entry first: index 0 is the earliest line, the highest index the newest.
  std::vector<std::string> History() {
    std::vector<std::string> r;
    for (int32_t i = 0; i < Editor->CliHistoryCount(); ++i) r.push_back(Utf16ToUtf8(Editor->GetCliHistory(i)));
    return r;
  }
};
}  // namespace

TEST_F(EditorConsole, AnswerArrivesWhileTheUserTypesOnTheNewPrompt) {
  Type("1+1");
  Key(Qt::Key_Return);
  EXPECT_EQ(Inputs, (std::vector<std::string>{"1+1"}));
  Type("ab");
  HostOutput([&] { Editor->CliWrite(u"2", u"Output"); });
  EXPECT_EQ(Lines(), (TLines{{"1+1", "Prompt"}, {"2", "Output"}, {"", ""}, {"ab", "Prompt"}}));
  EXPECT_EQ(Editor->CaretPos(), (TPoint{2, 3}));
  EXPECT_EQ(History(), (std::vector<std::string>{"1+1"}));
  // One entry and index 1: the position is one past the newest entry, so nothing is recalled.
  EXPECT_EQ(Editor->CliHistoryIndex(), 1);
}

TEST_F(EditorConsole, PromptsAndOutputEndWithOneEmptyPrompt) {
  // The last line is already an empty prompt, so no second one is added.
  Editor->CliNewPrompt();
  EXPECT_EQ(Lines(), (TLines{{"", "Prompt"}}));
  PromptClass = u"PROMPT";  // A to Z compare without case
  Editor->CliNewPrompt();
  EXPECT_EQ(Editor->LineCount(), 1);
  PromptClass = u"Prompt";

  // Each CR LF ends a line, so the text gives x, y and an empty third line. They start in the
  // place of the empty prompt, and a new prompt follows as the fourth line.
  Editor->CliWrite(u"x\r\ny\r\n", u"Output");
  EXPECT_EQ(Lines(), (TLines{{"x", "Output"}, {"y", "Output"}, {"", "Output"}, {"", "Prompt"}}));
  Editor->CliWrite(String(), u"Output");
  EXPECT_EQ(Editor->LineCount(), 4);
  // Unlike CliWrite with an empty string, this does write a line: it takes index 3 and pushes the
  // prompt to index 4.
  Editor->CliWriteLn(String());
  EXPECT_EQ(Lines().back(), (std::pair<std::string, std::string>{"", "Prompt"}));
  EXPECT_EQ(Lines()[3], (std::pair<std::string, std::string>{"", ""}));
  Editor->CliWrite(u"a\rb\nc", u"Output");  // lone CR and LF stay inside the line
  EXPECT_EQ(Lines()[4].first, "a\rb\nc");
  EXPECT_EQ(Editor->LineCount(), 6);
}

TEST_F(EditorConsole, TypedTextStaysAboveOutputWrittenWithoutTheHostProtocol) {
  Type("12");
  // Nothing empties the prompt beforehand here, so "12" keeps its line and class, and the output
  // starts below it.
  Editor->CliWriteLn(u"out", u"Output");
  EXPECT_EQ(Lines(), (TLines{{"12", "Prompt"}, {"out", "Output"}, {"", "Prompt"}}));
}

TEST_F(EditorConsole, NestedOutputWritesOnePromptAndTheDepthIsNotClamped) {
  Editor->CliBeginOutput();
  for (const char16_t* s : {u"a", u"b", u"c"}) Editor->CliWriteLn(s, u"Output");
  // Three lines, not four: the first write took the empty prompt's line, and no prompt is added
  // until the matching end.
  EXPECT_EQ(Editor->LineCount(), 3);
  Editor->CliEndOutput();
  EXPECT_EQ(Lines(), (TLines{{"a", "Output"}, {"b", "Output"}, {"c", "Output"}, {"", "Prompt"}}));

  // An end without a begin takes the depth from 0 to -1. The later pair goes to 0 and back to -1,
  // so "d" stays the last line and no prompt follows it.
  Editor->CliEndOutput();
  EXPECT_EQ(Editor->CliOutputDepth(), -1);
  Editor->CliWriteLn(u"d", u"Output");
  Editor->CliBeginOutput();
  Editor->CliEndOutput();
  EXPECT_EQ(Lines().back(), (std::pair<std::string, std::string>{"d", "Output"}));
}

TEST_F(EditorConsole, HistoryKeepsNoNeighbouringTwinsAndUpDownStopAtTheEnds) {
  // Four submissions give three entries: the second A equals the newest entry and is dropped,
  // while the last A has B before it and is kept.
  for (const char* s : {"A", "A", "B", "A"}) {
    Type(s);
    Key(Qt::Key_Return);
  }
  EXPECT_EQ(History(), (std::vector<std::string>{"A", "B", "A"}));
  Key(Qt::Key_Down);  // nothing after the newest
  EXPECT_EQ(Editor->LastLine(), u"");
  Key(Qt::Key_Up);
  EXPECT_EQ(Editor->CliHistoryIndex(), 2);
  // From index 2 the first two presses reach 1 and 0; the third has nowhere to go and stays at 0.
  for (int i = 0; i < 3; ++i) Key(Qt::Key_Up);
  EXPECT_EQ(Editor->CliHistoryIndex(), 0);
  EXPECT_EQ(Editor->LastLine(), u"A");
  Key(Qt::Key_Down);
  EXPECT_EQ(Editor->LastLine(), u"B");
  Key(Qt::Key_Down);
  Key(Qt::Key_Down);
  EXPECT_EQ(Editor->CliHistoryIndex(), 2);
  EXPECT_EQ(Editor->CaretPos(), (TPoint{1, Editor->LineCount() - 1}));

  // Clearing the history does not touch the recalled text on the input line, and Up then finds
  // nothing to put there.
  Editor->CliClearHistory();
  Key(Qt::Key_Up);
  EXPECT_EQ(Editor->LastLine(), u"A");
  EXPECT_THROW(Editor->GetCliHistory(0), EArgumentOutOfRangeException);
  EXPECT_FALSE(Editor->CliHistoryRecall(0));
}

TEST_F(EditorConsole, RecallReplacesTheTypedTextAndUndoBringsItBack) {
  Type("old");
  Key(Qt::Key_Return);
  Type("new");
  Key(Qt::Key_Up);
  EXPECT_EQ(Editor->LastLine(), u"old");
  // Typing "old" is absent from the list, and the three letters of "new" form one step. The recall
  // is a step of its own, so a single undo brings "new" back.
  EXPECT_EQ(UndoComments(*Editor), (std::vector<String>{u"First version since undo history was removed", u"Typed",
                                                        u"Command-line history item recalled"}));
  Editor->Undo();
  EXPECT_EQ(Editor->LastLine(), u"new");
}

TEST_F(EditorConsole, RefusedLineStaysForEditing) {
  Editor->OnCliInput = [](void*, String&, bool& NewPrompt) { NewPrompt = false; };
  Type("1+");
  Key(Qt::Key_Return);
  EXPECT_EQ(Lines(), (TLines{{"1+", "Prompt"}}));
  EXPECT_EQ(Editor->CliHistoryCount(), 0);
  // A changed AInput is what enters the history; the line itself keeps its text.
  Editor->OnCliInput = [](void*, String& AInput, bool&) { AInput = u"changed"; };
  // The refused "1+" is still on the line, so Enter submits it again without retyping.
  Key(Qt::Key_Return);
  EXPECT_EQ(History(), (std::vector<std::string>{"changed"}));
  EXPECT_EQ(Lines()[0].first, "1+");
}

TEST_F(EditorConsole, LinesAboveTheInputLineAreReadOnly) {
  Editor->CliWriteLn(u"out", u"Output");
  Type("xy");
  Editor->SetCaretPos(TPoint{1, 0});
  Key(Qt::Key_Return);  // refused: an input error, no submission
  EXPECT_TRUE(Inputs.empty());
  EXPECT_TRUE(Editor->HasNotificationMessage(4));
  Key(Qt::Key_Delete);
  EXPECT_EQ(Editor->GetLine(0), u"out");
  EXPECT_TRUE(Editor->HasNotificationMessage(3));
  Type("z");  // typing above the input line goes to its end
  EXPECT_EQ(Editor->LastLine(), u"xyz");
  // Backspace at column 0 would join the input line to the output above it; the line count shows
  // that it does not.
  Editor->SetCaretPos(TPoint{0, 1});
  Key(Qt::Key_Backspace);
  EXPECT_EQ(Editor->LineCount(), 2);
  Key(Qt::Key_Escape);
  EXPECT_EQ(Editor->LastLine(), u"");
  EXPECT_EQ(UndoComments(*Editor).back(), u"Line cleared");
}

TEST_F(EditorConsole, ClearLeavesAnEmptyConsoleWithoutPrompt) {
  Editor->CliWriteLn(u"out", u"Output");
  // The prompt goes too. What remains is one empty line without a class, which the next
  // CliNewPrompt turns into the prompt instead of adding a line.
  Editor->CliClear();
  EXPECT_EQ(Editor->EditMode(), emConsole);
  EXPECT_EQ(Lines(), (TLines{{"", ""}}));
  EXPECT_EQ(UndoComments(*Editor).back(), u"Document cleared");
  Editor->CliNewPrompt();
  EXPECT_EQ(Lines(), (TLines{{"", "Prompt"}}));
}

namespace {
// Presses a key in the history dialog's list once the dialog runs; Esc as a last resort.
void PressInDialog(TTextEditor& AConsole, std::vector<int> AKeys) {
  // The timer fires inside the dialog's own event loop. The keys are copied because this function
  // returns before that; the console is held by reference and must live until then.
  QTimer::singleShot(50, [&AConsole, AKeys] {
    QDialog* d = AConsole.CliHistoryDialogWindow();
    if (!d) return;
    for (int k : AKeys) {
      // Looked up again for each key, since the key before may have moved the focus. If the focus
      // is outside the dialog, the key goes to the editor inside it.
      QWidget* target = QApplication::focusWidget() && d->isAncestorOf(QApplication::focusWidget())
                            ? QApplication::focusWidget()
                            : d->findChild<TTextEditor*>();
      QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier);
      QApplication::sendEvent(target, &press);
    }
    // Closes a dialog the keys left open, as the blocked caller would otherwise never return.
    if (d->isVisible()) d->reject();
  });
}
}  // namespace

TEST_F(EditorConsole, HistoryDialogRecallsTheChosenEntry) {
  Focus();
  for (const char* s : {"first", "second", "third"}) {
    Type(s);
    Key(Qt::Key_Return);
  }
  Key(Qt::Key_Up);  // position 2: the dialog preselects "third"
  // Must come before F7, which returns only once the dialog is closed. Up moves from "third" to
  // "second" and Enter takes it, so the index becomes 1.
  PressInDialog(*Editor, {Qt::Key_Up, Qt::Key_Return});
  Key(Qt::Key_F7);
  EXPECT_EQ(Editor->LastLine(), u"second");
  EXPECT_EQ(Editor->CliHistoryIndex(), 1);
  EXPECT_EQ(Editor->CliHistoryDialogWindow(), nullptr);

  PressInDialog(*Editor, {Qt::Key_Escape});
  EXPECT_EQ(Editor->CliHistoryDialog(nullptr), -1);
}

TEST_F(EditorConsole, HistoryDialogOfAnEmptyHistoryChoosesNothing) {
  bool stayedOpen = false;
  QTimer::singleShot(50, [&] {
    QDialog* d = Editor->CliHistoryDialogWindow();
    if (!d) return;
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(d->findChild<TTextEditor*>(), &enter);
    // The editor is asked for its window first, so that d is not used if Enter has closed the
    // dialog.
    stayedOpen = Editor->CliHistoryDialogWindow() && d->isVisible();
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(d->findChild<TTextEditor*>(), &esc);
  });
  EXPECT_EQ(Editor->CliHistoryDialog(nullptr), -1);
  // Stays false if the timer found no dialog, so the test cannot pass without the Enter having
  // been tried.
  EXPECT_TRUE(stayedOpen);
}
