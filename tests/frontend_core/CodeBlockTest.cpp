// Code blocks over a console in memory: opening with and without typed text, the keys, executing (each line with
// CR LF, one job), a blank block, discarding with its question, the read-only guard, the menu's items, and the
// mended running state in which Ctrl+Enter and Shift+Esc only end block mode.
#include <gtest/gtest.h>

#include <vector>

#include "CodeBlocks.h"

namespace {

// Drives a TCodeBlocks object by keys and direct calls over a console that is a vector of lines,
// each with a text and a class. The fixture hands it callbacks: one reports Running, one collects
// job texts in Jobs, one counts the discard question and returns Answer. A test types into the
// last line, opens a block, acts on it, then compares the dumped lines, caret, edit mode and jobs.
// The console raises no events, so tests place the caret and call SelChange themselves.
struct TLine {
  String Text, Class;
};

class TMemoryBlockConsole : public ICodeBlockConsole {
 public:
  std::vector<TLine> Lines{{u"earlier", u"Output"}, {u"", u"Prompt"}};
  // Points are {column, line}; a caret equal to its anchor means that nothing is selected.
  TPoint Caret{0, 1}, Anchor{0, 1};
  TBlockEditMode Mode = TBlockEditMode::Console;
  int32_t UndoClears = 0;

  int32_t LineCount() const override { return static_cast<int32_t>(Lines.size()); }
  String GetLine(int32_t I) const override { return Lines.at(static_cast<size_t>(I)).Text; }
  void SetLine(int32_t I, const String& T) override { Lines.at(static_cast<size_t>(I)).Text = T; }
  void SetClass(int32_t I, const String& C) override { Lines.at(static_cast<size_t>(I)).Class = C; }
  void AddLine(const String& T, const String& C) override {
    Lines.push_back({T, C});
    GotoEOF();
  }
  void Return() override {
    // Text mode: the line splits at the caret.
    TLine& l = Lines.at(static_cast<size_t>(Caret.Y));
    // The tail is copied before the resize cuts it off: with "abcd" and the caret in column 2,
    // "ab" stays and "cd" moves down.
    const String tail = l.Text.substr(static_cast<size_t>(Caret.X));
    l.Text.resize(static_cast<size_t>(Caret.X));
    // Inserting may reallocate the vector and leave l dangling, so l must not be used from here
    // on.
    Lines.insert(Lines.begin() + Caret.Y + 1, TLine{tail, u""});
    Caret = Anchor = {0, Caret.Y + 1};
  }
  void SelectLines(int32_t A, int32_t B) override {
    Anchor = {0, A};
    Caret = {static_cast<int32_t>(GetLine(B).size()), B};
  }
  void TruncateFileAt(int32_t L, int32_t C) override {
    Lines.resize(static_cast<size_t>(L) + 1);
    Lines.back().Text.resize(static_cast<size_t>(C));
  }
  void ClearUndoHistory() override { ++UndoClears; }
  void SetEditMode(TBlockEditMode M) override { Mode = M; }
  void GotoEOF() override {
    // Needs at least one line, since back() on an empty vector is undefined.
    Caret = Anchor = {static_cast<int32_t>(Lines.back().Text.size()), LineCount() - 1};
  }
  TPoint CaretPos() const override { return Caret; }
  TPoint SelEndPos() const override { return Anchor; }
  std::vector<std::string> Dump() const {
    std::vector<std::string> d;
    // A plain block line has an empty class and so dumps with a leading "|".
    for (const TLine& l : Lines) d.push_back(Utf16ToUtf8(l.Class + u"|" + l.Text));
    return d;
  }
};

constexpr uint16_t VkBack = 8, VkReturn = 13, VkEscape = 27, VkA = 65;

class CodeBlockTest : public ::testing::Test {
 protected:
  TMemoryBlockConsole C;
  bool Running = false, Answer = false;
  int32_t Asked = 0;
  std::vector<String> Jobs;
  // B comes after the members its callbacks use, so they are constructed before it and destroyed
  // after it. The last callback counts the question first and then yields Answer, where false
  // keeps the block.
  TCodeBlocks B{C, {[this] { return Running; }, [this](const String& T) { Jobs.push_back(T); },
                    [this] { return ++Asked, Answer; }}};
  const std::string Sep = Utf16ToUtf8(TCodeBlocks::CodeBlockSeparator());
  void Type(const String& AText) {
    // Appends to the last line wherever the caret is, without passing through KeyDown.
    C.Lines.back().Text += AText;
    C.GotoEOF();
  }
};

TEST_F(CodeBlockTest, ShiftEnterOnAnEmptyInputLineOpensAnEmptyBlock) {
  // The flags after the key are Ctrl, Shift and Ctrl alone, so Shift+Enter is false, true, false.
  EXPECT_TRUE(B.KeyDown(VkReturn, false, true, false));
  EXPECT_TRUE(B.CodeBlockMode());
  EXPECT_EQ(C.Dump(), (std::vector<std::string>{"Output|earlier", "Separator|" + Sep, "|"}));
  // size() counts UTF-8 bytes, and each of these characters takes three.
  EXPECT_EQ(Sep.size(), 80u * 3) << "80 box-drawing characters";
  EXPECT_EQ(B.CodeBlockBegin(), 2);
  EXPECT_EQ(C.Caret, (TPoint{0, 2}));
  EXPECT_EQ(C.Mode, TBlockEditMode::Text);
  EXPECT_EQ(C.UndoClears, 1);
  // Shift+Enter inside a block is consumed without effect.
  EXPECT_TRUE(B.KeyDown(VkReturn, false, true, false));
  EXPECT_EQ(C.LineCount(), 3);
}

TEST_F(CodeBlockTest, TypedTextBecomesTheFirstLineAndTheCaretGoesBelow) {
  Type(u"x ≔ 20;");
  B.NewCodeBlock();
  EXPECT_EQ(C.Dump(), (std::vector<std::string>{"Output|earlier", "Separator|" + Sep, "|x ≔ 20;", "|"}));
  EXPECT_EQ(C.Caret, (TPoint{0, 3}));
}

TEST_F(CodeBlockTest, NoBlockOpensWhileAJobRuns) {
  Running = true;
  EXPECT_FALSE(B.KeyDown(VkReturn, false, true, false)) << "Shift+Enter goes on to the editor";
  EXPECT_FALSE(B.CodeBlockMode());
  EXPECT_FALSE(B.MenuVisibility().NewBlock);
}

TEST_F(CodeBlockTest, CtrlEnterSendsEveryLineWithCrLfAsOneJob) {
  Type(u"x ≔ 20;");
  B.NewCodeBlock();
  Type(u"x + 1");
  EXPECT_TRUE(B.KeyDown(VkReturn, true, false, true));
  ASSERT_EQ(Jobs.size(), 1u);
  // The last line gets its CR LF too, and the separators are not part of the job.
  EXPECT_EQ(Jobs[0], u"x ≔ 20;\r\nx + 1\r\n");
  EXPECT_EQ(C.Dump(), (std::vector<std::string>{"Output|earlier", "Separator|" + Sep, "|x ≔ 20;", "|x + 1",
                                                "Separator|" + Sep, "|"}));
  EXPECT_EQ(C.Mode, TBlockEditMode::ReadOnly);
  EXPECT_EQ(B.CodeBlockBegin(), 6);
  EXPECT_TRUE(B.CodeBlockMode());
  const TCodeBlockMenu m = B.MenuVisibility();
  EXPECT_TRUE(m.ExecuteBlock && m.RemoveBlock);
  // The result ends block mode before it is printed.
  B.JobOutput();
  EXPECT_FALSE(B.CodeBlockMode());
  EXPECT_EQ(C.Mode, TBlockEditMode::Console);
}

TEST_F(CodeBlockTest, WhileTheBlocksJobRunsExecuteAndDiscardOnlyEndBlockMode) {
  Type(u"1");
  B.NewCodeBlock();
  // Running stays false throughout this test, so what matters is that the block has been sent, not
  // what the callback reports.
  B.ExecuteCodeBlock();
  // The job prints below the closing separator before its result arrives.
  C.Lines.push_back({u"printed", u"Output"});
  const auto before = C.Dump();
  B.ExecuteCodeBlock();
  EXPECT_FALSE(B.CodeBlockMode());
  EXPECT_EQ(Jobs.size(), 1u) << "the job's output is not sent as a command";
  EXPECT_EQ(C.Dump(), before);
  EXPECT_EQ(C.Mode, TBlockEditMode::Console);

  B.NewCodeBlock();
  Type(u"2");
  B.ExecuteCodeBlock();
  C.Lines.push_back({u"printed", u"Output"});
  const auto before2 = C.Dump();
  EXPECT_TRUE(B.KeyDown(VkEscape, false, true, false));
  // The block held text, yet no question is asked, because after sending there is nothing left to
  // discard.
  EXPECT_EQ(Asked, 0);
  EXPECT_EQ(C.Dump(), before2) << "no console line is deleted";
  EXPECT_FALSE(B.CodeBlockMode());
}

TEST_F(CodeBlockTest, ABlankBlockQueuesNothingAndAsksNothing) {
  B.NewCodeBlock();
  Type(u"  ");
  C.Lines.push_back({u"", u""});
  // Both block lines are blank, so executing removes them with the separator and brings back the
  // empty prompt line.
  B.ExecuteCodeBlock();
  EXPECT_TRUE(Jobs.empty());
  EXPECT_EQ(Asked, 0);
  EXPECT_FALSE(B.CodeBlockMode());
  EXPECT_EQ(C.Dump(), (std::vector<std::string>{"Output|earlier", "Prompt|"}));
  EXPECT_EQ(C.Mode, TBlockEditMode::Console);
}

TEST_F(CodeBlockTest, DiscardAsksForABlockWithTextAndNoKeepsIt) {
  B.NewCodeBlock();
  Type(u"1");
  const auto before = C.Dump();
  // The key counts as consumed even when the answer is no.
  EXPECT_TRUE(B.KeyDown(VkEscape, false, true, false));
  EXPECT_EQ(Asked, 1);
  EXPECT_EQ(C.Dump(), before);
  EXPECT_TRUE(B.CodeBlockMode());
  Answer = true;
  B.DiscardCodeBlock();
  EXPECT_EQ(C.Dump(), (std::vector<std::string>{"Output|earlier", "Prompt|"}));
  EXPECT_FALSE(B.CodeBlockMode());
}

TEST_F(CodeBlockTest, TheGuardBackspaceAndCtrlA) {
  B.NewCodeBlock();
  Type(u"abc");
  C.Lines.push_back({u"def", u""});
  // Backspace in the first block line's column 0 is consumed; elsewhere it goes on.
  C.Caret = C.Anchor = {0, 2};
  EXPECT_TRUE(B.KeyDown(VkBack, false, false, false));
  C.Caret = C.Anchor = {1, 2};
  EXPECT_FALSE(B.KeyDown(VkBack, false, false, false));
  // A click on the separator or above makes the console read-only; back in the block it is editable.
  C.Caret = C.Anchor = {3, 1};
  B.SelChange();
  EXPECT_EQ(C.Mode, TBlockEditMode::ReadOnly);
  C.Caret = {1, 3};
  C.Anchor = {0, 0};
  B.SelChange();
  EXPECT_EQ(C.Mode, TBlockEditMode::ReadOnly) << "the selection's anchor above the block";
  C.Caret = C.Anchor = {1, 3};
  B.SelChange();
  EXPECT_EQ(C.Mode, TBlockEditMode::Text);
  // Ctrl+A (exactly) selects the block's lines.
  EXPECT_FALSE(B.KeyDown(VkA, true, true, false));
  EXPECT_TRUE(B.KeyDown(VkA, true, false, true));
  EXPECT_EQ(C.Anchor, (TPoint{0, 2}));
  EXPECT_EQ(C.Caret, (TPoint{3, 3}));
}

}  // namespace
