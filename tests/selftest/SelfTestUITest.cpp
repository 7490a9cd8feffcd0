// The console runner: its screen for short suites on the in-memory console, the statistics rows and the lock.
#include <gtest/gtest.h>

#include <locale.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <regex>
#include <thread>

#include "QBKernel.h"
#include "QBKernelChannel.h"
#include "QBKernelDefs.h"
#include "SelfTest.h"
#include "SelfTestUI.h"

namespace {

std::string U8(const String& s) {
  return Utf16ToUtf8(s);
}

const std::string Rule(44, '-');

// Output that fails for texts holding "BOOM", like a console whose handle went away.
class TFailingConsole : public TMemoryConsole {
 public:
  void Write(StringView AText) override {
    if (AText.find(u"BOOM") != StringView::npos) throw EInOutError(u"Console write failed.");
    TMemoryConsole::Write(AText);
  }
};

}  // namespace

TEST(SelfTestUI, LockExistsBeforeTheEntryRuns) {
  ASSERT_NE(ConsoleLock, nullptr);
}

TEST(SelfTestUI, SelfTestArgument) {
  EXPECT_TRUE(IsSelfTestArgument(u"/selftest"));
  EXPECT_TRUE(IsSelfTestArgument(u"/SELFTEST"));
  EXPECT_TRUE(IsSelfTestArgument(u"/SelfTest"));
  EXPECT_FALSE(IsSelfTestArgument(u"/selftests"));
  EXPECT_FALSE(IsSelfTestArgument(u"selftest"));
  EXPECT_FALSE(IsSelfTestArgument(u"/grphtest"));
}

TEST(SelfTestUI, StatisticsRows) {
  EXPECT_EQ(U8(TSelfTestCUI::StatsRow(u"Total", u"495,436")), "Total:          " "   495,436");
  EXPECT_EQ(TSelfTestCUI::StatsRow(u"Total", u"495,436").size(), 26u);
  EXPECT_EQ(U8(TSelfTestCUI::StatsRow(u"Failed", FormatThousands(0))), "Failed:                  0");
  // A long label is not cut: the row grows.
  EXPECT_EQ(U8(TSelfTestCUI::StatsRow(u"A long label xy", u"1")), "A long label xy:           1");

  struct {
    int32_t Performed, Total, Blocks;
  } const bars[] = {{0, 495436, 0}, {247718, 495436, 12}, {495436, 495436, 24}, {600000, 495436, 24}, {1, 3, 8}};
  for (const auto& b : bars) {
    const String bar = TSelfTestCUI::ProgressBar(b.Performed, b.Total);
    ASSERT_EQ(bar.size(), 26u);
    EXPECT_EQ(bar.front(), u'\u2502');
    EXPECT_EQ(bar.back(), u'\u2502');
    EXPECT_EQ(std::count(bar.begin(), bar.end(), u'\u2588'), b.Blocks) << b.Performed;
  }
  EXPECT_EQ(TSelfTestCUI::ProgressBar(5, 0), String(26, u' '));
}

TEST(SelfTestUI, ElapsedTimeFollowsTheUserLocale) {
  EXPECT_EQ(U8(TSelfTestCUI::FormatSeconds(12.345, 1)), "12.3");
  EXPECT_EQ(U8(TSelfTestCUI::FormatSeconds(0.5, 3)), "0.500");
  const char* old = std::getenv("LC_ALL");
  const std::string saved = old ? old : "";
  setenv("LC_ALL", "de_DE.UTF-8", 1);
  locale_t probe = newlocale(LC_NUMERIC_MASK, "", static_cast<locale_t>(0));
  if (probe != static_cast<locale_t>(0)) {
    freelocale(probe);
    EXPECT_EQ(U8(TSelfTestCUI::FormatSeconds(12.345, 1)), "12,3");
  }
  if (old)
    setenv("LC_ALL", saved.c_str(), 1);
  else
    unsetenv("LC_ALL");
  if (probe == static_cast<locale_t>(0)) GTEST_SKIP() << "de_DE.UTF-8 is not installed";
}

TEST(SelfTestUI, KernelCommandShowsOnlyUnnamedOutput) {
  const String text = u"x";
  const String buffer = u"log";
  // Handled in both cases; outside a run there is no console, so nothing is written anywhere.
  const TCmdRes unnamed = TSelfTestCUI::KernelCommand(11, 0, reinterpret_cast<intptr_t>(text.c_str()), 0, 0);
  EXPECT_TRUE(unnamed.Handled && unnamed.Result);
  const TCmdRes named = TSelfTestCUI::KernelCommand(11, reinterpret_cast<intptr_t>(buffer.c_str()),
                                                    reinterpret_cast<intptr_t>(text.c_str()), 0, 0);
  EXPECT_TRUE(named.Handled);
  EXPECT_TRUE(named.Result);
  EXPECT_FALSE(TSelfTestCUI::KernelCommand(13, 0, 0, 0, 0).Handled);
  EXPECT_FALSE(TSelfTestCUI::KernelCommand(9, 0, 0, 0, 0).Handled);
}

TEST(SelfTestUI, ScreenOfAShortRun) {
  TMemoryConsole screen;
  screen.Input.push_back(u"");
  int32_t line = 0;
  TSelfTestCUI::RunSelfTest(screen, [&](TSelfTester& T) {
    T.BeginChapter(u"Alpha");
    T.TestInteger(1, u"1", 1);
    line = __LINE__ + 1;
    T.TestInteger(line, u"1", 2);
    // Output to a named buffer is not shown.
    const String named = u"buf", text = u"hidden";
    T.Kernel()->Perform(11, reinterpret_cast<intptr_t>(named.c_str()), reinterpret_cast<intptr_t>(text.c_str()));
    T.BeginChapter(u"Beta");
  });

  EXPECT_EQ(U8(screen.Row(0)).rfind("Quorbex kernel ", 0), 0u) << U8(screen.Text());
  EXPECT_EQ(U8(screen.Row(1)), "");
  EXPECT_EQ(U8(screen.Row(2)), "Total:          " + std::string("   ") + U8(FormatThousands(495436)));
  EXPECT_EQ(U8(screen.Row(3)), "Performed:               2");
  EXPECT_EQ(U8(screen.Row(4)), "Failed:                  1");
  const std::string elapsed = U8(screen.Row(5));
  EXPECT_EQ(elapsed.size(), 26u);
  EXPECT_EQ(elapsed.rfind("Elapsed time:   ", 0), 0u);
  EXPECT_EQ(elapsed.substr(24), " s");
  EXPECT_EQ(U8(screen.Row(6)), "");
  EXPECT_EQ(U8(screen.Row(7)), "│                        │");
  EXPECT_EQ(U8(screen.Row(9)), "");
  EXPECT_EQ(U8(screen.Row(10)), "CHAPTER 1: Alpha");
  EXPECT_EQ(U8(screen.Row(11)), "");
  EXPECT_EQ(U8(screen.Row(12)), Rule);
  EXPECT_EQ(U8(screen.Row(13)), "Test failed.");
  EXPECT_EQ(U8(screen.Row(14)), std::to_string(line) + "\t1");
  EXPECT_EQ(U8(screen.Row(15)), "  Expected: TQuorbexInteger(2)");
  EXPECT_EQ(U8(screen.Row(16)), "    Actual: TQuorbexInteger(1)");
  EXPECT_EQ(U8(screen.Row(17)), Rule);
  // Two empty rows after a failure block, one after other texts.
  EXPECT_EQ(U8(screen.Row(18)), "");
  EXPECT_EQ(U8(screen.Row(19)), "");
  EXPECT_EQ(U8(screen.Row(20)), "CHAPTER 2: Beta");
  EXPECT_EQ(U8(screen.Row(21)), "");
  const std::string last = U8(screen.Row(22));
  EXPECT_EQ(last.rfind("Elapsed time: ", 0), 0u) << U8(screen.Text());
  EXPECT_EQ(last.substr(last.size() - 2), " s");
  EXPECT_EQ(U8(screen.Row(23)), "Press Return to exit.");
  EXPECT_TRUE(screen.Input.empty());
  EXPECT_EQ(U8(screen.Text()).find("hidden"), std::string::npos);
}

TEST(SelfTestUI, ManyLinesBesideTheUpdaterStayWhole) {
  TMemoryConsole screen;
  screen.Input.push_back(u"");
  constexpr int32_t Lines = 400;
  TSelfTestCUI::RunSelfTest(screen, [&](TSelfTester&) {
    const auto start = std::chrono::steady_clock::now();
    for (int32_t i = 0; i < Lines; ++i) {
      TSelfTestCUI::OutputText(u"output line " + IntToStr(i) + u" " + String(40, u'x'));
      // Long enough for several redraws of the statistics block.
      if (i % 100 == 0) std::this_thread::sleep_for(std::chrono::milliseconds(60));
    }
    EXPECT_GT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(200));
  });
  for (int32_t i = 0; i < Lines; ++i) {
    ASSERT_EQ(U8(screen.Row(10 + 2 * i)), "output line " + std::to_string(i) + " " + std::string(40, 'x'));
    ASSERT_EQ(U8(screen.Row(11 + 2 * i)), "");
  }
  EXPECT_EQ(U8(screen.Row(2)).rfind("Total:", 0), 0u);
  EXPECT_EQ(U8(screen.Row(3)).rfind("Performed:", 0), 0u);
  EXPECT_EQ(U8(screen.Row(10 + 2 * Lines)).rfind("Elapsed time: ", 0), 0u);
}

TEST(SelfTestUI, AnExceptionInsideALockedWriteReleasesTheLock) {
  TFailingConsole screen;
  screen.Input.push_back(u"");
  bool lockFreeForOthers = false;
  TSelfTestCUI::RunSelfTest(screen, [&](TSelfTester&) {
    try {
      TSelfTestCUI::OutputText(u"BOOM");
    } catch (const Exception&) {
      // The updater may hold it for a moment; a lock kept by this thread would never come free.
      std::thread other([&] {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        while (!lockFreeForOthers && std::chrono::steady_clock::now() < deadline) {
          lockFreeForOthers = ConsoleLock->try_lock();
          if (lockFreeForOthers)
            ConsoleLock->unlock();
          else
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
      });
      other.join();
      throw;
    }
  });
  EXPECT_TRUE(lockFreeForOthers);
  // The run ends with the message, the elapsed time and the prompt.
  const std::string text = U8(screen.Text());
  const size_t message = text.find("\nConsole write failed.\n");
  ASSERT_NE(message, std::string::npos) << text;
  EXPECT_NE(text.find("\nElapsed time: ", message), std::string::npos);
  EXPECT_NE(text.find("\nPress Return to exit.", message), std::string::npos);
}

// A library that writes to standard error during the run (the sound layer's ALSA messages on a machine without a
// sound card) wrote onto the terminal beside the console's model; the terminal then scrolled under the
// statistics block's relative moves, which overwrote the bar and the first chapter lines.
TEST(SelfTestUI, StandardErrorDuringTheRunIsShownAtTheOutputPosition) {
  struct stat before {};
  ASSERT_EQ(fstat(STDERR_FILENO, &before), 0);
  TMemoryConsole screen;
  screen.Input.push_back(u"");
  TSelfTestCUI::RunSelfTest(
      screen,
      [&](TSelfTester& T) {
        T.BeginChapter(u"Alpha");
        // From another thread, in pieces, as a library writes.
        std::thread library([] {
          std::fputs("ALSA lib pcm.c: Unknown PCM default\n", stderr);
          const char piece[] = "Sound is disabled: ";
          ASSERT_EQ(write(STDERR_FILENO, piece, sizeof piece - 1), static_cast<ssize_t>(sizeof piece - 1));
          std::fputs("no device\n", stderr);
        });
        library.join();
        // The text arrives through a pipe: the chapter waits for it to be shown.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        auto shown = [&] {
          std::lock_guard<std::recursive_mutex> lock(*ConsoleLock);
          return U8(screen.Text()).find("no device") != std::string::npos;
        };
        while (!shown() && std::chrono::steady_clock::now() < deadline)
          std::this_thread::sleep_for(std::chrono::milliseconds(5));
        T.BeginChapter(u"Beta");
        // A last line without its line break is shown when the run ends.
        std::fputs("last words", stderr);
      },
      true);
  const std::string text = U8(screen.Text());
  EXPECT_EQ(U8(screen.Row(7)), "│                        │") << text;
  EXPECT_EQ(U8(screen.Row(10)), "CHAPTER 1: Alpha");
  // Lines that arrive apart are two texts, each followed by its empty row; a line is never cut in two.
  EXPECT_TRUE(std::regex_search(text, std::regex("\nCHAPTER 1: Alpha\n\nALSA lib pcm.c: Unknown PCM default\n\n?"
                                                 "Sound is disabled: no device\n\nCHAPTER 2: Beta\n\nlast words\n\n"
                                                 "Elapsed time: ")))
      << text;
  // Standard error is the process's own again.
  struct stat after {};
  ASSERT_EQ(fstat(STDERR_FILENO, &after), 0);
  EXPECT_EQ(after.st_dev, before.st_dev);
  EXPECT_EQ(after.st_ino, before.st_ino);
}

TEST(SelfTestUI, AppendingConsoleShowsTheFinalStatisticsOnce) {
  std::string out;
  auto collect = [](void* AContext, const std::string& ABytes) { *static_cast<std::string*>(AContext) += ABytes; };
  auto pressReturn = [](void*, String& ALine) {
    ALine.clear();
    return true;
  };
  TAppendingConsole console(collect, &out, pressReturn);
  TSelfTestCUI::RunSelfTest(console, [](TSelfTester& T) {
    T.BeginChapter(u"Alpha");
    T.TestInteger(1, u"1", 1);
  });
  EXPECT_EQ(out.find('\x1b'), std::string::npos);
  const size_t chapter = out.find("\nCHAPTER 1: Alpha\n");
  const size_t total = out.find("\nTotal:  ");
  ASSERT_NE(chapter, std::string::npos) << out;
  ASSERT_NE(total, std::string::npos) << out;
  EXPECT_LT(chapter, total);
  EXPECT_EQ(out.find("Total:", total + 2), std::string::npos);
  EXPECT_NE(out.find("\nPerformed:               1\n"), std::string::npos) << out;
  EXPECT_NE(out.find("\nPress Return to exit.\n"), std::string::npos);
}
