// Message-only windows: posting and sending between threads, peeking, the owner's pump.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "QBMessageWindow.h"

namespace {

TEST(MessageWindowTest, PostedMessagesWaitForTheOwnersPump) {
  std::vector<uint32_t> seen;
  // The handler refers to w inside w's own initialiser, which works because it first runs later,
  // from the pump.
  TMessageWindow w(u"C", u"N", [&](TMessageWindow& self, const TMessage& m) {
    EXPECT_EQ(&self, &w);
    seen.push_back(m.Msg);
    return intptr_t(m.LParam * 2);
  });
  // Joined before seen is read, so the threads never touch the vector at the same time.
  std::thread([&] {
    w.PostMessage(1, 0, 10);
    w.PostMessage(2);
    EXPECT_EQ(w.ProcessMessages(), 0);  // not the owner: handles nothing
  }).join();
  EXPECT_TRUE(seen.empty());
  TMessage m;
  // Finds message 2 behind message 1 and leaves both queued, so the pump below still handles two.
  EXPECT_TRUE(w.PeekMessage(2, &m));
  EXPECT_EQ(m.Msg, 2u);
  EXPECT_FALSE(w.PeekMessage(3));
  EXPECT_EQ(w.ProcessMessages(), 2);
  EXPECT_EQ(seen, (std::vector<uint32_t>{1, 2}));
  EXPECT_FALSE(w.PeekMessage(0));
  w.PostMessage(5);
  // The third argument takes the message out of the queue, leaving the pump nothing.
  EXPECT_TRUE(w.PeekMessage(5, nullptr, true));
  EXPECT_EQ(w.ProcessMessages(), 0);
}

TEST(MessageWindowTest, SendRunsOnTheOwnerAndReturnsItsAnswer) {
  std::thread::id ranOn;
  TMessageWindow w(u"C", u"N", [&](TMessageWindow&, const TMessage& m) {
    ranOn = std::this_thread::get_id();
    return intptr_t(m.WParam + 1);
  });
  // The owner's own call runs the handler directly; waiting for a pump here would block for ever.
  EXPECT_EQ(w.SendMessage(7, 41), 42);  // from the owner: at once
  std::atomic<intptr_t> answer{0};
  std::thread sender([&] { answer = w.SendMessage(7, 99); });
  // Repeats because the wait may time out before the sender has run.
  while (!w.WaitForMessage(1000)) {
  }
  // The message is queued but not handled, so the sender is still blocked.
  EXPECT_EQ(answer, 0);
  w.ProcessMessages();
  sender.join();
  EXPECT_EQ(answer, 100);
  EXPECT_EQ(ranOn, std::this_thread::get_id());
}

TEST(MessageWindowTest, WakeHookAndDestructionReleaseWaiters) {
  std::atomic<int> wakes{0};
  // The hook is shared by all windows and refers to a local counter, so it must be removed before
  // the test ends.
  TMessageWindow::SetWakeHook([&](TMessageWindow&) { ++wakes; });
  auto w = std::make_unique<TMessageWindow>(u"C", u"N", [](TMessageWindow&, const TMessage&) { return 1; });
  w->PostMessage(1);
  EXPECT_EQ(wakes, 1);
  TMessageWindow::SetWakeHook(nullptr);
  // Neither −1 nor the handler's 1 can be mistaken for the 0 that destruction gives.
  std::atomic<intptr_t> answer{-1};
  std::thread sender([&] { answer = w->SendMessage(2); });
  while (!w->PeekMessage(2)) std::this_thread::yield();
  // The loop above has seen message 2 in the queue, so the window is destroyed while its sender
  // waits.
  w.reset();  // the sender gets 0 instead of waiting for ever
  sender.join();
  EXPECT_EQ(answer, 0);
}

}  // namespace
