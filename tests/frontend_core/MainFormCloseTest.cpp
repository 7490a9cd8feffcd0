// The main window's close veto over a scripted window: the busy road with its waiting dialog and the output
// handler's nested close, the idle road with the program editors and "exit.prg".
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "MainFormCloseQuery.h"
#include "QBBooleanValues.h"
#include "QBException.h"
#include "QBStringValues.h"

namespace {

class TScriptedWindow : public IMainFormClosing {
 public:
  bool Running = false;
  TAbortAnswer Answer = TAbortAnswer::Cancel;
  std::function<bool()> Wait = [] { return false; };  // the waiting dialog; true: Terminate chosen
  std::vector<std::function<bool()>> Editors;
  std::function<const TQuorbexObject*()> ExitScript = [] { return nullptr; };
  TMainFormCloseQuery* Query = nullptr;
  std::vector<std::string> Log;
  bool WaitUp = false;

  bool JobRunning() const override { return Running; }
  std::function<void()> DuringAsk = [] {};
  TAbortAnswer AskAbort() override {
    Log.push_back("ask");
    DuringAsk();
    return Answer;
  }
  void AbortAll() override { Log.push_back("abort"); }
  bool RunWaitDialog() override {
    Log.push_back("wait");
    WaitUp = true;
    const bool terminate = Wait();
    WaitUp = false;
    return terminate;
  }
  void CloseWaitDialog() override { Log.push_back(WaitUp ? "close wait" : "close no wait"); }
  void Terminate() override { Log.push_back("terminate"); }
  std::vector<std::function<bool()>> ModifiedEditorQueries() override { return Editors; }
  const TQuorbexObject* RunExitScript() override {
    Log.push_back("exit.prg");
    return ExitScript();
  }
  void ShowError(const std::exception_ptr& AError) override {
    try {
      std::rethrow_exception(AError);
    } catch (const Exception& e) {
      Log.push_back("error " + Utf16ToUtf8(e.Message()));
    }
  }
  void CloseMainWindow() override {
    Log.push_back("close main");
    Log.push_back(Query->FormCloseQuery() ? "nested accepted" : "nested refused");
  }
};

class MainFormCloseTest : public ::testing::Test {
 protected:
  TScriptedWindow Window;
  TMainFormCloseQuery Query{Window};
  void SetUp() override { Window.Query = &Query; }
  using TLog = std::vector<std::string>;
};

TEST_F(MainFormCloseTest, IdleWithoutEditorsOrExitResultCloses) {
  EXPECT_TRUE(Query.FormCloseQuery());
  EXPECT_EQ(Window.Log, (TLog{"exit.prg"}));
}

TEST_F(MainFormCloseTest, TheFirstRefusingEditorStopsTheWalkBeforeExitPrg) {
  int asked = 0;
  Window.Editors = {[&] { return ++asked, false; }, [&] { return ++asked, true; }};
  EXPECT_FALSE(Query.FormCloseQuery());
  EXPECT_EQ(asked, 1);
  EXPECT_TRUE(Window.Log.empty());
  Window.Editors = {[&] { return ++asked, true; }, [&] { return ++asked, true; }};
  EXPECT_TRUE(Query.FormCloseQuery());
  EXPECT_EQ(asked, 3);
}

TEST_F(MainFormCloseTest, ExitPrgResultDecides) {
  TQuorbexBoolean no(false), yes(true);
  TQuorbexString text(u"abc");
  Window.ExitScript = [&] { return &no; };
  EXPECT_FALSE(Query.FormCloseQuery());
  // Evaluated again at every attempt.
  EXPECT_FALSE(Query.FormCloseQuery());
  EXPECT_EQ(Window.Log, (TLog{"exit.prg", "exit.prg"}));
  Window.ExitScript = [&] { return &yes; };
  EXPECT_TRUE(Query.FormCloseQuery());
  // A string has no truth value: its error is shown and the window still closes.
  Window.Log.clear();
  Window.ExitScript = [&] { return &text; };
  EXPECT_TRUE(Query.FormCloseQuery());
  ASSERT_EQ(Window.Log.size(), 2u);
  EXPECT_EQ(Window.Log[1].rfind("error ", 0), 0u);
}

TEST_F(MainFormCloseTest, ABrokenExitPrgIsShownAndTheWindowCloses) {
  Window.ExitScript = []() -> const TQuorbexObject* { throw Exception(u"Syntax error."); };
  EXPECT_TRUE(Query.FormCloseQuery());
  EXPECT_EQ(Window.Log, (TLog{"exit.prg", "error Syntax error."}));
}

TEST_F(MainFormCloseTest, BusyNoAndCancelLeaveTheJobRunning) {
  Window.Running = true;
  for (TAbortAnswer a : {TAbortAnswer::No, TAbortAnswer::Cancel}) {
    Window.Log.clear();
    Window.Answer = a;
    EXPECT_FALSE(Query.FormCloseQuery());
    EXPECT_EQ(Window.Log, (TLog{"ask"}));
  }
}

TEST_F(MainFormCloseTest, YesThenCancelInTheWaitingDialogAbortsButStaysOpen) {
  Window.Running = true;
  Window.Answer = TAbortAnswer::Yes;
  Window.Wait = [&] {
    EXPECT_TRUE(Query.ExitOnJobQuit());
    return false;
  };
  EXPECT_FALSE(Query.FormCloseQuery());
  EXPECT_EQ(Window.Log, (TLog{"ask", "abort", "wait"}));
  EXPECT_FALSE(Query.ExitOnJobQuit());
  // A later job's output closes nothing.
  Query.JobOutputHandled();
  EXPECT_EQ(Window.Log.size(), 3u);
}

TEST_F(MainFormCloseTest, TheAbortedJobsOutputClosesTheDialogAndThenTheWindowOnTheIdleRoad) {
  TQuorbexBoolean no(false);
  Window.Running = true;
  Window.Answer = TAbortAnswer::Yes;
  Window.Wait = [&] {
    // The output arrives inside the dialog's loop: the kernel is idle by then.
    Window.Running = false;
    Query.JobOutputHandled();
    return false;
  };
  EXPECT_FALSE(Query.FormCloseQuery());
  EXPECT_EQ(Window.Log, (TLog{"ask", "abort", "wait", "close wait", "close main", "exit.prg", "nested accepted"}));
  // "exit.prg" can still keep the window open after the abort.
  Window.Log.clear();
  Window.Running = true;
  Window.ExitScript = [&] { return &no; };
  EXPECT_FALSE(Query.FormCloseQuery());
  EXPECT_EQ(Window.Log.back(), "nested refused");
}

TEST_F(MainFormCloseTest, TerminateEndsTheProcessAndNothingElseRuns) {
  Window.Running = true;
  Window.Answer = TAbortAnswer::Yes;
  Window.Wait = [] { return true; };
  EXPECT_FALSE(Query.FormCloseQuery());
  EXPECT_EQ(Window.Log, (TLog{"ask", "abort", "wait", "terminate"}));
}

TEST_F(MainFormCloseTest, AJobEndingWhileTheQuestionIsOpenTakesTheIdleRoadAfterYes) {
  TQuorbexBoolean no(false);
  Window.Running = true;
  Window.Answer = TAbortAnswer::Yes;
  // The output is handled while the question is open: there is nothing left to abort or wait for.
  Window.DuringAsk = [&] {
    Window.Running = false;
    Query.JobOutputHandled();
  };
  EXPECT_TRUE(Query.FormCloseQuery());
  EXPECT_EQ(Window.Log, (TLog{"ask", "exit.prg"}));
  // The idle road still decides.
  Window.Log.clear();
  Window.Running = true;
  Window.ExitScript = [&] { return &no; };
  EXPECT_FALSE(Query.FormCloseQuery());
  EXPECT_EQ(Window.Log, (TLog{"ask", "exit.prg"}));
}

// A signal: nobody answers questions. The job and the queue are aborted at once, and the job's output closes the
// window on the idle road, where "exit.prg" and the editors still have their say.
TEST_F(MainFormCloseTest, AnUnattendedCloseAbortsWithoutAskingAndClosesAfterTheOutput) {
  Window.Running = true;
  EXPECT_FALSE(Query.FormCloseQuery(true));
  EXPECT_EQ(Window.Log, (TLog{"abort"}));
  EXPECT_TRUE(Query.ExitOnJobQuit());
  Window.Running = false;
  Query.JobOutputHandled();
  EXPECT_EQ(Window.Log, (TLog{"abort", "close no wait", "close main", "exit.prg", "nested accepted"}));
  EXPECT_FALSE(Query.ExitOnJobQuit());
  // Idle, an unattended close is the ordinary one.
  Window.Log.clear();
  EXPECT_TRUE(Query.FormCloseQuery(true));
  EXPECT_EQ(Window.Log, (TLog{"exit.prg"}));
}

}  // namespace
