// The creation stages: a failing stage is named in the fatal dialog and ends the run with exit code 1; a guarded
// step's failure is shown and survived.
#include <gtest/gtest.h>

#include <stdexcept>

#include "StartupStages.h"
#include "QBException.h"

namespace {

// Keeps the dialogs in the order shown, with a prefix that tells a fatal one from an information,
// so a test can compare both kind and text.
struct TDialogsLog : IStartupDialogs {
  std::vector<std::string> Shown;
  void Fatal(const String& AMainText, const String& ADetails) override {
    Shown.push_back("fatal: " + Utf16ToUtf8(AMainText) + " / " + Utf16ToUtf8(ADetails));
  }
  void Info(const String& AMainText, const String& ADetails) override {
    Shown.push_back("info: " + Utf16ToUtf8(AMainText) + " / " + Utf16ToUtf8(ADetails));
  }
};

TEST(StartupStagesTest, AFailingStageNamesItselfAndExitsWithCodeOne) {
  TDialogsLog dialogs;
  std::vector<int> exits;
  std::vector<std::string> ran;
  // The exit callback only records the code and returns, as a real exit would not. The runner must
  // therefore stop by itself: "start" never reaches the list, and the result is false.
  const bool all = RunStartupStages(
      {{u"Configuring the console...", [&] { ran.push_back("console"); }},
       {u"Creating kernel...", [&] { throw Exception(u"no memory for the stores"); }},
       {u"Starting kernel...", [&] { ran.push_back("start"); }},
       {u"Done", nullptr}},
      dialogs, [&](int ACode) { exits.push_back(ACode); });
  EXPECT_FALSE(all);
  EXPECT_EQ(ran, std::vector<std::string>{"console"});
  EXPECT_EQ(exits, std::vector<int>{1});
  // Asserted rather than expected, since the next check indexes the first entry.
  ASSERT_EQ(dialogs.Shown.size(), 1u);
  EXPECT_EQ(dialogs.Shown[0],
            "fatal: Unfortunately, Quorbex cannot start due to a fatal error. / Startup stage: Creating kernel...\r\n"
            "Error message: no memory for the stores");
}

TEST(StartupStagesTest, StagesThatSucceedShowNothing) {
  TDialogsLog dialogs;
  int runs = 0;
  // The last stage has a title but a null action, which must be passed over without a call; hence
  // two runs for three stages.
  EXPECT_TRUE(RunStartupStages({{u"A...", [&] { ++runs; }}, {u"B...", [&] { ++runs; }}, {u"Done", nullptr}}, dialogs,
                               [](int) { FAIL() << "no exit expected"; }));
  EXPECT_EQ(runs, 2);
  EXPECT_TRUE(dialogs.Shown.empty());
}

TEST(StartupStagesTest, AnExceptionOutsideTheFamilyIsNotTheStagesToHandle) {
  TDialogsLog dialogs;
  // Only the Exception family becomes a fatal dialog; a std::logic_error passes through the runner
  // to its caller.
  EXPECT_THROW(RunStartupStages({{u"A...", [] { throw std::logic_error("outside"); }}}, dialogs, [](int) {}),
               std::logic_error);
  EXPECT_TRUE(dialogs.Shown.empty());
}

TEST(StartupStagesTest, AGuardedStepsFailureIsShownAndTheStageGoesOn) {
  TDialogsLog dialogs;
  std::vector<int> exits;
  bool after = false;
  RunStartupStages({{u"Creating kernel...",
                     [&] {
                       // The guarded step catches the exception itself and returns false, so the
                       // enclosing stage never sees it and carries on to the next statement.
                       EXPECT_FALSE(RunGuardedStep(u"Quorbex was unable to create the front-end property store.",
                                                   [] { throw Exception(u"Duplicates not allowed"); }, dialogs));
                       after = true;
                     }}},
                   dialogs, [&](int ACode) { exits.push_back(ACode); });
  EXPECT_TRUE(after);
  EXPECT_TRUE(exits.empty());
  // The step's own text is the main text and the exception's message alone the details, without
  // the stage title that a fatal dialog adds.
  EXPECT_EQ(dialogs.Shown, std::vector<std::string>{
                               "info: Quorbex was unable to create the front-end property store. / Duplicates not allowed"});
}

}  // namespace
