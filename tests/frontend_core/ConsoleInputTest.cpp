// The console's input road: entered lines to the kernel, the symbol keys, math input mode and Tab completion, on a
// console in memory.
#include <gtest/gtest.h>

#include "ConsoleInput.h"
#include "MemoryConsole.h"

namespace {

struct ConsoleInputTest : ::testing::Test {
  TMemoryCliConsole Console;
  TRecordingKernel Kernel;
  TConsoleInput Input{Console};
  void SetUp() override { Input.SetKernel(&Kernel); }

  // Enter on the input line, as the editor raises it: history and new prompt when NewPrompt stays true.
  bool Enter(const String& ALine) {
    Console.TypeLine(ALine);
    String input = ALine;
    bool newPrompt = true;
    Input.CliInput(input, newPrompt);
    if (newPrompt && (Console.History.empty() || Console.History.back() != input)) Console.History.push_back(input);
    return newPrompt;
  }
  // Types the characters one by one as the editor would: the controller first, then an insert of what is left.
  void Type(const String& AText, bool ACtrlShift = false) {
    for (char16_t ch : AText) {
      char16_t key = ch;
      Input.KeyPress(key, ACtrlShift);
      if (key) Console.InsertText(String(1, key));
    }
  }
  std::string Line() const { return Utf16ToUtf8(Console.LastLine()); }
};

TEST_F(ConsoleInputTest, ABlankLineRepeatsTheNewestEntryOrIsRefusedWithoutHistory) {
  EXPECT_FALSE(Enter(u"   \t"));
  EXPECT_TRUE(Kernel.Received.empty());
  EXPECT_TRUE(Console.History.empty());

  EXPECT_TRUE(Enter(u"2\u22C53"));
  EXPECT_TRUE(Enter(u""));
  EXPECT_EQ(Kernel.Received, (std::vector<String>{u"2\u22C53", u"2\u22C53"}));
  EXPECT_EQ(Console.History, std::vector<String>{u"2\u22C53"});
}

TEST_F(ConsoleInputTest, ALineReachesTheKernelUntrimmed) {
  Enter(u"  1 + 1 ");
  EXPECT_EQ(Kernel.Received, std::vector<String>{u"  1 + 1 "});
}

TEST_F(ConsoleInputTest, WithoutKernelALineGoesNowhereButStillGetsItsPrompt) {
  Input.SetKernel(nullptr);
  EXPECT_TRUE(Enter(u""));
  EXPECT_TRUE(Kernel.Received.empty());
}

TEST_F(ConsoleInputTest, MathInputModeTogglesAsteriskAndHyphen) {
  const struct {
    const char16_t* Typed;
    const char* Line;
  } cases[] = {
      {u"2*3", "2⋅3"}, {u"*", "⋅"},   {u"**", "*"},   {u"***", "*⋅"}, {u"****", "**"},
      {u"a-b", "a−b"}, {u"--", "-"},  {u"---", "-−"}, {u"x+y", "x+y"},
  };
  for (const auto& c : cases) {
    Console.TypeLine(String());
    Type(c.Typed);
    EXPECT_EQ(Line(), c.Line) << Utf16ToUtf8(c.Typed);
  }
  // A sign taken back is an edit of its own (one undo step), not a rewrite of the line.
  Console.TypeLine(String());
  Console.ReplaceSteps = 0;
  Type(u"**");
  EXPECT_EQ(Console.ReplaceSteps, 1);
}

TEST_F(ConsoleInputTest, MathInputModeEdgeCases) {
  // With a selection the hyphen key always gives the minus sign.
  Console.TypeLine(u"\u2212");
  Console.SetSelEndPos(TPoint{0, Console.LineCount() - 1});
  Type(u"-");
  EXPECT_EQ(Line(), "−");

  // In column 0 the character before the caret is not on the caret line.
  Console.Lines.back().Text = u"\u22C5";
  Console.Lines.push_back({String(), PromptClass});
  Console.SetCaretPos(TPoint{0, Console.LineCount() - 1});
  Type(u"*");
  EXPECT_EQ(Line(), "⋅");

  Input.MathInputMode = false;
  Console.TypeLine(String());
  Type(u"2*3-1");
  EXPECT_EQ(Line(), "2*3-1");
}

TEST_F(ConsoleInputTest, SymbolKeysWithCtrlAndShift) {
  const struct {
    const char16_t* Before;
    char16_t Code;
    const char* Line;
    int32_t CaretX;
  } cases[] = {
      {u"a ", 4, "a ∧ ", 4},   {u"a", 4, "a∧", 2},      {u"a ", 14, "a ¬", 3},   {u"", 3, "⌈⌉", 1},
      {u"", 5, "❨❩", 1},       {u"", 22, "❨❩", 1},      {u"", 6, "⌊⌋", 1},       {u"", 12, "'()", 2},
      {u"", 19, "{}", 1},      {u"x ", 9, "x ∩ ", 4},   {u"p ", 15, "p ∨ ", 4},  {u"p ", 24, "p ⊻ ", 4},
      {u"f ", 20, "f ↦ ", 4},  {u"A ", 21, "A ∪ ", 4},
  };
  for (const auto& c : cases) {
    Console.TypeLine(c.Before);
    char16_t key = c.Code;
    Input.KeyPress(key, true);
    EXPECT_EQ(key, 0) << int(c.Code);
    EXPECT_EQ(Line(), c.Line) << int(c.Code);
    EXPECT_EQ(Console.Caret.X, c.CaretX) << int(c.Code);
  }
  // A surrounding pair keeps one selected character selected.
  Console.TypeLine(u"x");
  Console.SetSelEndPos(TPoint{0, Console.LineCount() - 1});
  char16_t key = 3;
  Input.KeyPress(key, true);
  EXPECT_EQ(Line(), "⌈x⌉");
  EXPECT_EQ(Console.SelLength(), 1);
  EXPECT_EQ(Console.GetCharBeforeCaret(), u'x');

  // Without both modifiers a control code is left alone; another character with them goes on.
  key = 4;
  Input.KeyPress(key, false);
  EXPECT_EQ(key, 4);
  key = u'q';
  Input.KeyPress(key, true);
  EXPECT_EQ(key, u'q');
}

TEST_F(ConsoleInputTest, ASymbolKeyOnAnEarlierLineInsertsNothing) {
  Console.Lines.insert(Console.Lines.begin(), {u"old", OutputClass});
  Console.TypeLine(u"a ");
  Console.SetCaretPos(TPoint{1, 0});
  char16_t key = 4;
  EXPECT_THROW(Input.KeyPress(key, true), EAbort);  // the console refuses it, the editor ends the handler
  EXPECT_EQ(Console.Dump()[0], "Output|old");
  EXPECT_EQ(Line(), "a ");
}

TEST_F(ConsoleInputTest, TabCompletesTheWordAtTheCaret) {
  std::vector<String> filters;
  String answer = u"sinh";
  Input.SearchIdentifier = [&](const String& AFilter) {
    filters.push_back(AFilter);
    return answer;
  };
  auto tab = [&] {
    char16_t key = u'\t';
    Input.KeyPress(key, false);
    EXPECT_EQ(key, 0);
  };
  // The caret after the second letter of a five-letter word: those two letters filter, the whole word goes.
  Console.TypeLine(u"x + sqrtx(2)");
  Console.SetCaretPos(TPoint{6, Console.LineCount() - 1});
  Console.ReplaceSteps = 0;
  tab();
  EXPECT_EQ(Line(), "x + sinh(2)");
  EXPECT_EQ(Console.Caret.X, 8);
  EXPECT_EQ(Console.ReplaceSteps, 1) << "the word replaced as one edit";

  // No word at the caret: an empty filter, the choice inserted.
  Console.TypeLine(u"a  b");
  Console.SetCaretPos(TPoint{2, Console.LineCount() - 1});
  tab();
  EXPECT_EQ(Line(), "a sinh b");

  // A space before the caret and a word at it: empty filter, the word replaced.
  Console.TypeLine(u"1 cos");
  Console.SetCaretPos(TPoint{2, Console.LineCount() - 1});
  tab();
  EXPECT_EQ(Line(), "1 sinh");
  EXPECT_EQ(filters, (std::vector<String>{u"sq", u"", u""}));

  // Cancelled: nothing changes, the Tab is still consumed.
  answer.clear();
  Console.TypeLine(u"a  b");
  Console.SetCaretPos(TPoint{2, Console.LineCount() - 1});
  tab();
  EXPECT_EQ(Line(), "a  b");
}

}  // namespace
