// A finished job in the console: results, failures with reason and call stack, and the prompt line the user typed
// into meanwhile, on a console in memory.
#include <gtest/gtest.h>

#include "JobOutput.h"
#include "MemoryConsole.h"
#include "QBFailures.h"
#include "QBKernel.h"
#include "QBStringValues.h"
#include "QBValueFactories.h"

namespace {

using Lines = std::vector<std::string>;

// A console after "2⋅3" was entered: the line stays, a new empty prompt follows.
TMemoryCliConsole Entered(const String& AInput) {
  TMemoryCliConsole c;
  c.TypeLine(AInput);
  c.Lines.push_back({String(), PromptClass});
  c.SetCaretPos(TPoint{0, c.LineCount() - 1});
  return c;
}

TEST(JobOutputTest, AResultPrintsOutputABlankLineAndAPrompt) {
  TMemoryCliConsole c = Entered(u"2\u22C53");
  bool shown = false;
  PrintJobResult(c, NewInteger(6).get(), DefaultFormatOptions, [&](const TQuorbexObject*) { shown = true; });
  EXPECT_EQ(c.Dump(), (Lines{"Prompt|2⋅3", "Output|6", "|", "Prompt|"}));
  EXPECT_EQ(c.Depth, 0);
  EXPECT_TRUE(shown);
}

TEST(JobOutputTest, AFailurePrintsErrorReasonAndCallStackAndIsNeverShown) {
  TQBKernel kernel;
  const TQuorbexObject* failure = kernel.Evaluate(u"5/0");
  ASSERT_TRUE(IsFailure(failure));
  TMemoryCliConsole c = Entered(u"5/0");
  bool shown = false;
  PrintJobResult(c, failure, DefaultFormatOptions, [&](const TQuorbexObject*) { shown = true; });
  ASSERT_EQ(c.Lines.size(), 6u);
  EXPECT_EQ(c.Dump()[1], "Error|failure");
  EXPECT_EQ(c.Dump()[2], "|Division by zero");
  EXPECT_EQ(c.Dump()[3].rfind("|Call stack: ", 0), 0u) << c.Dump()[3];
  EXPECT_EQ(c.Dump()[4], "|");
  EXPECT_EQ(c.Dump()[5], "Prompt|");
  EXPECT_FALSE(shown);
}

TEST(JobOutputTest, ReasonAndCallStackWrapAtEightyCharacters) {
  TQBKernel kernel;
  const auto* source = QBOCast<TQuorbexFailure>(kernel.Evaluate(u"5/0"));
  ASSERT_TRUE(source && !source->Source().empty());
  String reason;
  for (int i = 0; i < 30; ++i) reason += u"word" + String(1, static_cast<char16_t>(u'a' + i % 26)) + u" ";
  TQuorbexFailure failure(reason);
  for (int i = 0; i < 20; ++i) failure.Source().push_back(source->Source()[0]);
  TMemoryCliConsole c = Entered(u"x");
  PrintJobResult(c, &failure, DefaultFormatOptions);
  bool stackSeen = false;
  for (size_t i = 2; i + 2 < c.Lines.size(); ++i) {
    EXPECT_LE(c.Lines[i].Text.size(), 80u) << Utf16ToUtf8(c.Lines[i].Text);
    EXPECT_EQ(c.Lines[i].Class, u"");
    if (c.Lines[i].Text.starts_with(u"Call stack: ")) stackSeen = true;
  }
  EXPECT_TRUE(stackSeen);
  EXPECT_GT(c.Lines.size(), 8u);  // two reason lines and two stack lines at least
}

TEST(JobOutputTest, AFailureWithoutReasonOrSourceIsTheSingleErrorLine) {
  TQuorbexFailure failure{String()};
  TMemoryCliConsole c = Entered(u"x");
  PrintJobResult(c, &failure, DefaultFormatOptions);
  EXPECT_EQ(c.Dump(), (Lines{"Prompt|x", "Error|failure", "|", "Prompt|"}));
}

TEST(JobOutputTest, WhatTheUserTypedDuringTheJobComesBack) {
  // Caret after the second of three characters, nothing selected.
  TMemoryCliConsole c = Entered(u"wait(1)");
  c.TypeLine(u"abc");
  c.SetCaretPos(TPoint{2, c.LineCount() - 1});
  PrintJobResult(c, NewInteger(1).get(), DefaultFormatOptions);
  EXPECT_EQ(c.Dump().back(), "Prompt|abc");
  EXPECT_EQ(c.Caret, (TPoint{2, c.LineCount() - 1}));
  EXPECT_EQ(c.Anchor, c.Caret);

  // A selection within the prompt line survives.
  c.TypeLine(u"hello");
  c.SetCaretPos(TPoint{4, c.LineCount() - 1});
  c.SetSelEndPos(TPoint{1, c.LineCount() - 1});
  PrintJobResult(c, NewInteger(2).get(), DefaultFormatOptions);
  EXPECT_EQ(c.Dump().back(), "Prompt|hello");
  EXPECT_EQ(c.Caret, (TPoint{4, c.LineCount() - 1}));
  EXPECT_EQ(c.Anchor, (TPoint{1, c.LineCount() - 1}));

  // Typed while the caret stood on an earlier line: the text comes back, the caret does not.
  c.TypeLine(u"xyz");
  c.SetCaretPos(TPoint{1, 0});
  PrintJobResult(c, NewInteger(3).get(), DefaultFormatOptions);
  EXPECT_EQ(c.Dump().back(), "Prompt|xyz");
  EXPECT_EQ(c.Caret, (TPoint{0, c.LineCount() - 1}));
}

// A value whose console text is empty.
class TSilentValue : public TQuorbexString {
 public:
  String ExplainedOutput(const TFormatOptions&) const override { return String(); }
};

TEST(JobOutputTest, AnEmptyResultTextLeavesOneBlankLine) {
  TMemoryCliConsole c = Entered(u"x");
  const TSilentValue silent;
  PrintJobResult(c, &silent, DefaultFormatOptions);
  EXPECT_EQ(c.Dump(), (Lines{"Prompt|x", "|", "Prompt|"}));
}

TEST(JobOutputTest, AFailureWhilePrintingStillClosesTheBlockAndRestoresTheTypedText) {
  TMemoryCliConsole c = Entered(u"x");
  c.TypeLine(u"ab");
  c.FailOnClass = OutputClass;
  EXPECT_THROW(PrintJobResult(c, NewInteger(7).get(), DefaultFormatOptions), Exception);
  EXPECT_EQ(c.Depth, 0);
  EXPECT_EQ(c.Dump(), (Lines{"Prompt|x", "|", "Prompt|ab"}));
}

}  // namespace
