// The syntax check: outcomes of texts, the window's verdict, tree and Execute half a second after typing stops,
// requests during a pass collapsing into one more pass on the newest text, closing during a pass, and the hint
// layer over the verdict.
#include <QTest>

#include <chrono>
#include <thread>

#include "ApplicationEvents.h"
#include "BackgroundParser.h"
#include "ProgEditorFixture.h"
#include "ProgramEditorForm.h"
#include "TextEditor.h"
#include "UxPanel.h"

namespace {

TEST(BackgroundParserCheck, OutcomesOfTexts) {
  struct TCase {
    const char16_t* Text;
    TParseCode Code;
    const char16_t* Outcome;
  } cases[] = {
      {u"1+2", pcParsed, u"FCN_Add\r\n    1\r\n    2"},
      {u"", pcEmpty, u""},
      {u"  \r\n ", pcEmpty, u""},
      {u"()", pcError, u"Empty bracket at column 1."},
      {u"((1)", pcError,
       u"There is at least one open bracket at the end of the expression. The following brackets are open: \"(\"."},
  };
  for (const TCase& c : cases) {
    String outcome;
    EXPECT_EQ(CheckSyntax(c.Text, outcome), c.Code) << Utf16ToUtf8(c.Text);
    EXPECT_EQ(outcome, c.Outcome) << Utf16ToUtf8(c.Text);
  }
}

// The parser's limit of one ";" sequence stays; the outcome names the line where it is passed: the 1,025th
// statement of a flat program, fewer inside brackets, where each level counts. (Statements that are expressions
// themselves use up depth too: 1,024 assignments are already too deep, at the first of them.)
TEST(BackgroundParserCheck, TooLongSequencesNameTheLineWhereTheLimitIsPassed) {
  // Statements 1 and 2 on line 2, statement n (from 3 on) on line n; names alone or assignments.
  auto flat = [](int AStatements, bool AAssignments) {
    auto statement = [&](const std::string& AName, int AValue) {
      return AAssignments ? AName + " \xE2\x89\x94 " + std::to_string(AValue) : AName;
    };
    std::string t = "\r\n" + statement("a", 1) + "; " + statement("b", 2);
    for (int n = 3; n <= AStatements; ++n) t += ";\r\n" + statement("c" + std::to_string(n), n);
    return Utf8ToUtf16(t);
  };
  // "f ≔ (" on line 1, statement n of the block on line n + 1.
  auto block = [](int AStatements) {
    std::string t = "f \xE2\x89\x94 (";
    for (int n = 1; n <= AStatements; ++n) t += (n > 1 ? ";" : "") + std::string("\r\nx") + std::to_string(n);
    return Utf8ToUtf16(t + ")");
  };
  const struct {
    const char* Name;
    String Text;
    TParseCode Code;
    const char16_t* Outcome;
  } cases[] = {
      {"1,024 names", flat(1024, false), pcParsed, nullptr},
      {"1,025 names", flat(1025, false), pcError, u"Expression is too deep. The limit is passed on line 1025."},
      {"1,025 assignments", flat(1025, true), pcError, u"Expression is too deep. The limit is passed on line 1025."},
      {"3,000 assignments", flat(3000, true), pcError, u"Expression is too deep. The limit is passed on line 1025."},
      {"a block of 1,022", block(1022), pcParsed, nullptr},
      {"a block of 1,023", block(1023), pcError, u"Expression is too deep. The limit is passed on line 1024."},
  };
  for (const auto& c : cases) {
    String outcome;
    EXPECT_EQ(CheckSyntax(c.Text, outcome), c.Code) << c.Name << ": " << Utf16ToUtf8(outcome.substr(0, 80));
    if (c.Outcome) {
      EXPECT_EQ(outcome, c.Outcome) << c.Name;
    }
  }
}

TEST(BackgroundParserCheck, ANullEditorIsRefused) {
  try {
    TBackgroundParser parser(nullptr);
    FAIL() << "no error";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), u"Background parser: No program editor.");
  }
}

class BackgroundParserTest : public ::testing::Test {
 protected:
  TTestHost Host;
  QWidget Owner;
  int32_t Outcomes = 0;

  TProgramEditor* Open(const String& AFile = String()) {
    auto* e = new TProgramEditor(&Owner, &Host, AFile);
    e->OnParseResult = [this](uint32_t) { ++Outcomes; };
    e->show();
    e->activateWindow();
    return e;
  }
  // Waits without running the event loop, so an outcome the thread sends stays unhandled meanwhile.
  static bool WaitOffLoop(const std::function<bool()>& ADone) {
    for (int i = 0; i < 500 && !ADone(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return ADone();
  }
  static void Hand(TProgramEditor* E, const String& AText) {
    TParseChannel& c = E->ParseChannel();
    {
      std::lock_guard<std::mutex> g(c.ExpressionStringCS);
      c.ExpressionString = AText;
    }
    c.ReparseEvent.SetEvent();
  }
  static String Verdict(TProgramEditor* E) { return E->sbParser->Caption(); }
};

TEST_F(BackgroundParserTest, TheVerdictTreeAndExecuteFollowTheTextHalfASecondAfterTypingStops) {
  TProgramEditor* e = Open();
  ASSERT_TRUE(WaitFor([&] { return Outcomes >= 1; }));
  EXPECT_EQ(Verdict(e), u"");
  EXPECT_EQ(e->ParseResult(), pcEmpty);
  EXPECT_FALSE(e->aExecute->isEnabled()) << "an empty program cannot run";

  QTest::keyClicks(e->teProgram, "1+2");
  EXPECT_TRUE(e->ReparseScheduled());
  const int32_t before = Outcomes;
  ASSERT_TRUE(WaitFor([&] { return Outcomes > before; }));
  EXPECT_EQ(Outcomes, before + 1) << "three keys, one check";
  EXPECT_EQ(Verdict(e), u"Syntax OK");
  EXPECT_EQ(e->AST(), u"FCN_Add\r\n    1\r\n    2");
  EXPECT_EQ(e->teAST->PlainText(), u"FCN_Add\r\n    1\r\n    2") << "the hidden pane is filled too";
  e->aShowAST->trigger();
  EXPECT_EQ(e->teAST->PlainText(), u"FCN_Add\r\n    1\r\n    2");
  EXPECT_EQ(e->teAST->TextFile()->CaretPos().Data(), (TPoint{0, 0}));

  e->teProgram->SetPlainText(u"()");
  ASSERT_TRUE(WaitFor([&] { return e->ParseResult() == pcError; }));
  EXPECT_EQ(Verdict(e), u"Syntax error: Empty bracket at column 1.");
  EXPECT_EQ(e->teAST->GetLine(0), u"Syntax error:");
  EXPECT_EQ(e->teAST->GetLine(1), u"Empty bracket at column 1.");
  EXPECT_FALSE(e->aExecute->isEnabled());
  EXPECT_TRUE(e->teAST->TextFile()->StrictReadOnly);
}

TEST_F(BackgroundParserTest, AnOpenedFileIsCheckedWithoutAKey) {
  TTempFolder folder;
  WriteBytes(folder.File("p.prg"), "(1+2)\n");
  TProgramEditor* e = Open(Utf8ToUtf16(folder.File("p.prg")));
  ASSERT_TRUE(WaitFor([&] { return Verdict(e) == u"Syntax OK"; }));
}

TEST_F(BackgroundParserTest, TheStatusBarNamesTheLineOfTheStatementBeyondTheLimit) {
  TTempFolder folder;
  std::string text = "x \xE2\x89\x94 0";
  for (int n = 2; n <= 1100; ++n) text += ";\nx \xE2\x89\x94 x + " + std::to_string(n);
  WriteBytes(folder.File("flat.prg"), text);
  TProgramEditor* e = Open(Utf8ToUtf16(folder.File("flat.prg")));
  ASSERT_TRUE(WaitFor([&] { return e->ParseResult() == pcError; }, 30000));
  EXPECT_EQ(Verdict(e), u"Syntax error: Expression is too deep. The limit is passed on line 1025.");
}

TEST_F(BackgroundParserTest, TenRequestsDuringAPassGiveOneMorePassOnTheNewestText) {
  TProgramEditor* e = Open();
  // Settled: every pass handled and no request of the window's own still to come (on a busy machine its timer may
  // fire only now, and its pass would count among those below).
  ASSERT_TRUE(WaitFor([&] {
    return Outcomes >= 1 && Outcomes == e->BackgroundParser()->Passes() && !e->ReparseScheduled();
  }));
  const int32_t passes = e->BackgroundParser()->Passes(), outcomes = Outcomes;
  Hand(e, u"1");
  // The thread has run its pass and waits inside the send: the event loop does not run here.
  ASSERT_TRUE(WaitOffLoop([&] { return e->BackgroundParser()->Passes() == passes + 1; }));
  for (int i = 1; i <= 10; ++i) Hand(e, u"1+" + Utf8ToUtf16(std::to_string(i)));
  ASSERT_TRUE(WaitFor([&] { return Outcomes == outcomes + 2; }));
  WaitFor([] { return false; }, 200);  // time for a pass too many
  EXPECT_EQ(e->BackgroundParser()->Passes(), passes + 2);
  EXPECT_EQ(Outcomes, outcomes + 2);
  EXPECT_EQ(e->AST(), u"FCN_Add\r\n    1\r\n    10");
}

TEST_F(BackgroundParserTest, ClosingDuringAPassHandlesItsOutcomeAndReturns) {
  TProgramEditor* e = Open();
  ASSERT_TRUE(WaitFor([&] { return Outcomes == 1; }));
  uint32_t last = 99;
  e->OnParseResult = [&](uint32_t ACode) {
    ++Outcomes;
    last = ACode;
  };
  Hand(e, u"()");
  ASSERT_TRUE(WaitOffLoop([&] { return e->BackgroundParser()->Passes() == 2; }));
  QElapsedTimer t;
  t.start();
  delete e;
  EXPECT_LT(t.elapsed(), 5000);
  EXPECT_EQ(Outcomes, 2) << "the outcome the thread was sending was handled";
  EXPECT_EQ(last, pcError);
}

TEST_F(BackgroundParserTest, AHintShownAndClearedBringsBackTheNewestVerdict) {
  TProgramEditor* e = Open();
  ASSERT_TRUE(WaitFor([&] { return Outcomes == 1; }));
  TApplicationEvents::SetHint("Executes this program.");
  Hand(e, u"2+2");
  ASSERT_TRUE(WaitFor([&] { return Outcomes == 2; }));
  EXPECT_EQ(Verdict(e), u"Executes this program.");
  TApplicationEvents::SetHint("");
  EXPECT_EQ(Verdict(e), u"Syntax OK");
}

}  // namespace
