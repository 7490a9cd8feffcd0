// The command history's language indices and copies, and the named output buffers.
#include <gtest/gtest.h>

#include <thread>

#include "QBCommandHistory.h"
#include "QBKernelDefs.h"
#include "QBNumberValues.h"
#include "QBOutputBuffers.h"
#include "QBTestSupport.h"

namespace {

// Checks how the command history hands out its items and how named output buffers come and go.
// AddItem stores a result only while SaveResults is on, so the setting at the time of adding
// decides what an item keeps. Tests then read through HistItem, which counts from 1 or backwards
// from -1, or through GetItem, which counts from 0.
void AddItem(TCommandHistory& H, const char16_t* ACmd, int64_t AResult) {
  auto item = std::make_unique<TCmdHistoryItem>(NowDateTime(), ACmd);
  item->EvalTime = 0.25;
  if (H.SaveResults()) item->Result = std::make_unique<TQuorbexInteger>(AResult);
  H.Add(std::move(item));
}

}  // namespace

TEST(CommandHistory, LanguageIndicesCountFromBothEnds) {
  TCommandHistory H;
  AddItem(H, u"1", 1);
  AddItem(H, u"2", 2);
  AddItem(H, u"3", 3);
  EXPECT_EQ(H.HistItem(-1, true)->Cmd, u"3");
  EXPECT_EQ(H.HistItem(3, true)->Cmd, u"3");
  EXPECT_EQ(H.HistItem(-3, true)->Cmd, u"1");
  EXPECT_EQ(H.HistItem(2, true)->EvalTime, 0.25);
  // With three items the valid indices are 1 to 3 and -3 to -1, so these are the nearest ones
  // outside.
  for (int32_t bad : {0, 4, -4})
    EXPECT_EQ(MessageText<EKernelException>([&] { H.HistItem(bad, true); }),
              "Index " + std::to_string(bad) + " out of bounds.");
  // GetItem answers an index outside the list with null, where HistItem throws.
  EXPECT_EQ(H.GetItem(3), nullptr);
  EXPECT_EQ(H.GetItem(-1), nullptr);
  EXPECT_EQ(H.GetItem(0)->Cmd, u"1");
}

TEST(CommandHistory, ResultsAreCopiedKeptOnlyWhenAskedAndClearable) {
  TCommandHistory H;
  AddItem(H, u"6⋅7", 42);
  // Affects later additions only; the first item keeps its 42.
  H.SetSaveResults(false);
  AddItem(H, u"1", 1);
  auto copy = H.HistItem(1, true);
  ASSERT_NE(copy->Result, nullptr);
  EXPECT_EQ(copy->Result->ToString(), u"42");
  // False leaves the result out of the copy, while the stored item still has it.
  EXPECT_EQ(H.HistItem(1, false)->Result, nullptr);
  EXPECT_EQ(H.HistItem(2, true)->Result, nullptr);
  copy.reset();  // the copy owns its own clone
  EXPECT_EQ(H.HistItem(1, true)->Result->ToString(), u"42");
  H.ClearResult(1);
  EXPECT_EQ(H.HistItem(1, true)->Result, nullptr);
  EXPECT_EQ(H.Length(), 2);
  H.Clear();
  EXPECT_EQ(H.Length(), 0);
}

// The GUI thread reads items while the worker clears the history: every read is a copy, never freed under it.
TEST(CommandHistory, ReadingWhileClearingIsSafe) {
  TCommandHistory H;
  std::thread writer([&] {
    for (int round = 0; round < 200; ++round) {
      for (int k = 0; k < 20; ++k) AddItem(H, u"x", k);
      H.Clear();
    }
  });
  int wrong = 0;
  // A round adds k at index k, so an item found at i % 20 must hold that number. Finding none is
  // fine, as the list may just have been cleared.
  for (int i = 0; i < 20000; ++i)
    if (auto item = H.GetItem(i % 20)) wrong += item->Result->ToString() == IntToStr(i % 20) ? 0 : 1;
  writer.join();
  EXPECT_EQ(wrong, 0);
}

TEST(OutputBuffers, CreateAppendClearRemove) {
  TOutputBuffers B;
  B.Append(u"log", u"first");
  B.Append(u"log", u"second");
  EXPECT_EQ(B.GetText(u"log"), u"first\r\nsecond\r\n");
  B.Clear(u"empty");
  EXPECT_EQ(B.GetText(u"empty"), u"");
  // Clear creates a buffer that does not exist yet, and the names come in order of creation.
  EXPECT_EQ(B.GetNames(), (std::vector<String>{u"log", u"empty"}));
  B.Clear(u"log");
  EXPECT_EQ(B.GetText(u"log"), u"");
  B.Remove(u"log");
  EXPECT_EQ(MessageText<EBufferException>([&] { B.GetText(u"log"); }), "There is no output buffer named \"log\".");
  EXPECT_EQ(MessageText<EBufferException>([&] { B.Remove(u"nothing"); }),
            "There is no output buffer named \"nothing\".");
  EXPECT_EQ(MessageText<EBufferException>([&] { B.Append(u"1x", u"a"); }), "Invalid buffer name \"1x\".");
  EXPECT_EQ(MessageText<EBufferException>([&] { B.Clear(u"1x"); }), "Invalid buffer name \"1x\".");
  B.ClearAll();
  EXPECT_TRUE(B.GetNames().empty());
}
