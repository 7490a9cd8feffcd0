// Thread events: manual and automatic reset, waits on several events, time-outs, a wake-up from another thread.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "QBEvent.h"

TEST(Event, ResetKindsAndWaitsOnSeveral) {
  TEvent manual(true), automatic(false);
  EXPECT_EQ(TEvent::WaitForAny({&manual, &automatic}, 0), -1);
  automatic.SetEvent();
  // An automatic event ends one wait and is reset by it; a manual one stays signalled.
  EXPECT_EQ(TEvent::WaitForAny({nullptr, &manual, &automatic}, 0), 2);
  EXPECT_FALSE(automatic.IsSet());
  manual.SetEvent();
  EXPECT_TRUE(manual.WaitFor(0));
  EXPECT_TRUE(manual.WaitFor(0));
  manual.ResetEvent();
  EXPECT_FALSE(manual.WaitFor(10));
  // The first signalled event in the list wins.
  manual.SetEvent();
  automatic.SetEvent();
  EXPECT_EQ(TEvent::WaitForAny({&automatic, &manual}, 0), 0);
}

TEST(Event, AnotherThreadEndsAWaitWithoutTimeOut) {
  TEvent a(false), b(false);
  std::thread t([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    b.SetEvent();
  });
  EXPECT_EQ(TEvent::WaitForAny({&a, &b}, -1), 1);
  t.join();
}

// A process may end while a thread still waits (a tool that leaves its kernel alive): exit must not hang.
TEST(EventDeathTest, ExitWhileAThreadWaitsEndsTheProcess) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        static TEvent never(true);
        std::thread([] { never.WaitFor(-1); }).detach();
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        std::exit(0);
      },
      testing::ExitedWithCode(0), "");
}
