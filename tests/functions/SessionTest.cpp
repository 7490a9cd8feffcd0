// What the session functions send to the front end (a recording handler), the bases they set, the 3D layer's
// hooks, and the date-time texts under a German process locale and under the user's locale from the environment.
#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "KernelSession.h"
#include "QBFpMode.h"
#include "QBGraphicsHooks.h"
#include "QBKernelChannel.h"
#include "SelfTest.h"
#include "TableTestSupport.h"

extern const TSuiteSource FunctionTableSources[];
extern const size_t FunctionTableSourcesCount;

namespace {

struct TSentCommand {
  uint32_t Command;
  intptr_t Param1;
  std::string Text1, Text2;  // the texts the first two parameters point to, for the commands that send texts
};

// A session whose front end records every command it is sent and takes none of them, except that it answers the
// control-word request with the GUI thread's word.
class SessionCommands : public ::testing::Test {
 protected:
  void SetUp() override {
    S.Kernel.SetOnCommand([this](uint32_t ACommand, intptr_t AParam1, intptr_t AParam2, intptr_t, intptr_t) -> TCmdRes {
      const bool texts = ACommand == pcOutput || ACommand == pcRemoveBuffer;
      Sent.push_back({ACommand, AParam1, texts ? Text(AParam1) : "", texts ? Text(AParam2) : ""});
      if (ACommand == pcGetFPUControlWord) {
        *reinterpret_cast<uint16_t*>(AParam1) = 0x133F;
        return true;
      }
      return TCmdRes::Unhandled();
    });
  }
  static std::string Text(intptr_t AParam) {
    return AParam ? Utf16ToUtf8(String(reinterpret_cast<const char16_t*>(AParam))) : std::string("<none>");
  }
  TKernelSession S;
  std::vector<TSentCommand> Sent;
};

TEST_F(SessionCommands, PrintWritesToTheConsoleOrToANamedBufferAndItsWindow) {
  EXPECT_EQ(S.Eval("print(\"text\"); print(❨1, −2❩)"), "null");
  ASSERT_EQ(Sent.size(), 2u);
  EXPECT_EQ(Sent[0].Command, pcOutput);
  EXPECT_EQ(Sent[0].Text1, "<none>");
  EXPECT_EQ(Sent[0].Text2, "text");
  EXPECT_EQ(Sent[1].Text2, "1\r\n-2");  // the plain text: a component a line, no math signs
  Sent.clear();
  EXPECT_EQ(S.Eval("print(\"log\", 1/2); BufferText(\"log\") = \"1/2\" + chr(13) + chr(10)"), "true");
  ASSERT_EQ(Sent.size(), 1u);
  EXPECT_EQ(Sent[0].Command, pcOutput);
  EXPECT_EQ(Sent[0].Text1, "log");
  EXPECT_EQ(Sent[0].Text2, "1/2");
  Sent.clear();
  EXPECT_EQ(S.Eval("RemoveBuffer(\"log\")"), "null");
  ASSERT_EQ(Sent.size(), 1u);
  EXPECT_EQ(Sent[0].Command, pcRemoveBuffer);
  EXPECT_EQ(Sent[0].Text1, "log");
  // A refused name sends nothing.
  Sent.clear();
  EXPECT_EQ(S.Eval("print(\"bad name\", 1)"), "failure: Invalid buffer name \"bad name\".");
  EXPECT_EQ(S.Eval("RemoveBuffer(\"log\")"), "failure: There is no output buffer named \"log\".");
  EXPECT_TRUE(Sent.empty());
}

TEST_F(SessionCommands, SelfTestAndTheFrontEndDiagnosticsSendTheirCommands) {
  const struct {
    const char* Program;
    uint32_t Command;
    intptr_t Param1;
  } Cases[] = {
      {"SelfTest()", pcRunSelfTest, 0},
      {"SelfTest(\"console\")", pcRunSelfTest, 0},
      {"SelfTest(\"Graphics\")", pcRunSelfTest, 0},  // the kind is case-sensitive
      {"SelfTest(\"graphics\")", pcRunGraphicsTest, 0},
      {"DebugObject(\"front-end exception\")", pcRaiseFrontEndException, 0},
      {"DebugObject(\"client exception\")", pcRaiseFrontEndException, 1},
      {"DebugObject(\"restore exception masks\")", pcResetFPUControlWord, 0},
  };
  for (const auto& c : Cases) {
    Sent.clear();
    EXPECT_EQ(S.Eval(c.Program), "null") << c.Program;
    ASSERT_EQ(Sent.size(), 1u) << c.Program;
    EXPECT_EQ(Sent[0].Command, c.Command) << c.Program;
    EXPECT_EQ(Sent[0].Param1, c.Param1) << c.Program;
  }
  EXPECT_EQ(S.Eval("SelfTest(1)"),
            "failure: An object of type string was expected as argument 1, but an object of type integer was given.");
}

TEST_F(SessionCommands, TheExceptionMasksAskTheFrontEndForItsControlWord) {
  TFpModeScope worker(TFpMode::fpWorker);
  EXPECT_EQ(S.Eval("m ≔ DebugObject(\"exception masks\"); m.client.comment"), "Platform default");
  ASSERT_EQ(Sent.size(), 1u);
  EXPECT_EQ(Sent[0].Command, pcGetFPUControlWord);
  EXPECT_EQ(S.Eval("m.kernel.comment"), "RTL default");
  EXPECT_EQ(S.Eval("m.kernel.ZeroDivide ∨ m.kernel.InvalidOp ∨ m.kernel.Overflow"), "false");
  EXPECT_EQ(S.Eval("m.client.ZeroDivide ∧ m.client.InvalidOp ∧ m.client.Overflow"), "true");
}

TEST(SessionBases, SetThePreferredBasesOfTheSession) {
  TKernelSession s;
  const struct {
    const char* Program;
    TNumberBases Bases;
  } Cases[] = {
      {"bases(2, 16)", TNumberBases{2, 16}},
      {"bases('(16, 2, 16))", TNumberBases{2, 16}},
      {"bases({36})", TNumberBases{36}},
      {"bases()", TNumberBases{}},
  };
  for (const auto& c : Cases) {
    s.Eval("bases(8)");
    EXPECT_EQ(s.Eval(c.Program), "null") << c.Program;
    EXPECT_EQ(s.Kernel.FormatOptions().Numbers.PreferredBases, c.Bases) << c.Program;
  }
  // A refused base leaves the bases as they were.
  s.Eval("bases(8)");
  EXPECT_EQ(s.Eval("bases(2, 37)"), "failure: Invalid number base 37.");
  EXPECT_EQ(s.Kernel.FormatOptions().Numbers.PreferredBases, TNumberBases{8});
}

TEST(SessionGraphicsHooks, ReachThe3DLayerOnlyOnceItIsInstalled) {
  TKernelSession s;
  EXPECT_EQ(s.Eval("DebugObject(\"zgl ctx count\")"), "0");
  static int logCalls = 0;
  SetGraphicsContextCountHook([] { return int32_t{3}; });
  SetGraphicsLogHook([] { ++logCalls; });
  EXPECT_EQ(s.Eval("DebugObject(\"zgl ctx count\")"), "3");
  EXPECT_EQ(s.Eval("DebugObject(\"zgl log\")"), "null");
  EXPECT_EQ(logCalls, 1);
  SetGraphicsContextCountHook(nullptr);
  SetGraphicsLogHook(nullptr);
  EXPECT_EQ(s.Eval("DebugObject(\"zgl ctx count\")"), "0");
}

// Sets an environment variable for a scope and puts the old value back.
class TEnvScope {
 public:
  TEnvScope(const char* AName, const char* AValue) : FName(AName) {
    if (const char* old = std::getenv(AName)) FOld = old;
    setenv(AName, AValue, 1);
  }
  ~TEnvScope() {
    if (FOld)
      setenv(FName, FOld->c_str(), 1);
    else
      unsetenv(FName);
  }

 private:
  const char* FName;
  std::optional<std::string> FOld;
};

TEST(SessionLocaleTexts, AnEmptyLocaleNameIsTheUsersLocale) {
  TKernelSession s;
  s.Eval("t ≔ datetime(2020, 5, 15, 14, 30, 20, 123)");
  const struct {
    const char* Locale;
    const char* Program;
    const char* Expected;
  } Cases[] = {
      {"sv_SE.UTF-8", "DateTimeString(t)", "2020-05-15 14:30:20"},
      {"de_DE.UTF-8@euro", "DateString(t, \"\")", "15.05.2020"},
      {"ko_KR.UTF-8", "TimeString(t)", "오후 2:30:20"},
      {"C", "DateString(t)", "5/15/2020"},
      {"xx_YY.UTF-8", "DateString(t)", "failure: Unknown locale name \"xx-YY\"."},
  };
  for (const auto& c : Cases) {
    TEnvScope all("LC_ALL", c.Locale);
    EXPECT_EQ(s.Eval(c.Program), c.Expected) << c.Locale;
  }
}

// The date-time texts' table once more with the process in a German locale: nothing in it may follow the locale.
TEST(SessionGermanLocale, TheDateTimeTextsTableDoesNotFollowTheProcessLocale) {
  const TSuiteSource* source = nullptr;
  for (size_t k = 0; k < FunctionTableSourcesCount; ++k)
    if (std::strstr(FunctionTableSources[k].Name, "datetexts.qbt")) source = &FunctionTableSources[k];
  ASSERT_NE(source, nullptr);
  const std::string previous = std::setlocale(LC_ALL, nullptr);
  if (!std::setlocale(LC_ALL, "de_DE.UTF-8")) GTEST_SKIP() << "de_DE.UTF-8 is not installed";
  const TSuiteTable table = ParseSuiteTable(source->Name, source->Text);
  TFpModeScope worker(TFpMode::fpWorker);
  TKernelSession s;
  TSelfTester tester(&s.Kernel);
  tester.OnRowStart = [&s] { s.Reset(); };
  tester.RunTests([&](TSelfTester& T) { T.RunTable(table); });
  std::setlocale(LC_ALL, previous.c_str());
  ReportTableOutcomes(tester);
}

}  // namespace
