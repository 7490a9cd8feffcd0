// The console runner of the self-test: a live statistics block, chapter lines and failure reports in a console.
#include "SelfTestUI.h"

#include <fcntl.h>
#include <langinfo.h>
#include <locale.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include "AudioOut.h"
#include "QBFormat.h"
#include "QBFpMode.h"
#include "QBKernel.h"
#include "QBKernelDefs.h"
#include "QBStrTransforms.h"
#include "QBTicks.h"
#include "SelfTest.h"

namespace {

// The unit's start-up and shutdown: the lock exists before any entry runs, in every mode of the program.
struct TConsoleLockLifetime {
  TConsoleLockLifetime() { ConsoleLock = new std::recursive_mutex(); }
  ~TConsoleLockLifetime() {
    std::recursive_mutex* lock = ConsoleLock;
    ConsoleLock = nullptr;
    delete lock;
  }
};

constexpr int32_t OutputRowsBelowStats = 8;
constexpr int32_t BarRow = 5;
constexpr int32_t BarCells = 24;
constexpr int32_t LabelWidth = 16;
constexpr int32_t ValueWidth = 10;

// The state of one run; the counters are written by the suite's thread and read by the updater.
TConsole* Console = nullptr;
TQBKernel* Kernel = nullptr;
TConsoleCoord StatsOrigin;
TConsoleCoord OutputPosition;
std::atomic<int32_t> Total{0}, Performed{0}, Succeeded{0}, Failed{0};
int64_t PerfFrequency = 1;
int64_t StartCounter = 0;
std::atomic<int64_t> CurrentCounter{0};

TConsoleCoord Offset(TConsoleCoord APos, int32_t ARows) {
  return {0, static_cast<int16_t>(APos.Y + ARows)};
}

// The user's decimal separator: the only text of the self-test that follows the user's locale.
String UserDecimalSeparator() {
  String separator = u".";
  locale_t loc = newlocale(LC_NUMERIC_MASK, "", static_cast<locale_t>(0));
  if (loc != static_cast<locale_t>(0)) {
    const char* radix = nl_langinfo_l(RADIXCHAR, loc);
    if (radix && *radix) separator = Utf8ToUtf16(radix);
    freelocale(loc);
  }
  return separator;
}

double ElapsedSeconds(int64_t ACounter) {
  return static_cast<double>(ACounter - StartCounter) / static_cast<double>(PerfFrequency);
}

}  // namespace

// --- Standard error during a run ---

// What the process writes to standard error during the run (a library's diagnostics, the sound layer's notice)
// would land on the terminal beside the console's model of it: the rows would scroll under the statistics
// block's relative moves, which would then overwrite the output. While this lives, such text is shown at the
// output position instead.
class TSelfTestCUI::TStderrToOutput {
 public:
  TStderrToOutput() {
    int data[2], stop[2];
    if (pipe2(data, O_CLOEXEC) != 0) return;
    if (pipe2(stop, O_CLOEXEC) != 0) {
      close(data[0]);
      close(data[1]);
      return;
    }
    std::fflush(stderr);
    FSaved = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 3);
    if (FSaved < 0 || dup2(data[1], STDERR_FILENO) < 0) {
      if (FSaved >= 0) close(FSaved);
      FSaved = -1;
      for (int fd : {data[0], data[1], stop[0], stop[1]}) close(fd);
      return;
    }
    close(data[1]);
    FRead = data[0];
    FStopRead = stop[0];
    FStopWrite = stop[1];
    FPump = std::thread(&TStderrToOutput::Pump, this);
  }

  ~TStderrToOutput() {
    if (FSaved < 0) return;
    std::fflush(stderr);
    dup2(FSaved, STDERR_FILENO);
    close(FSaved);
    // A child process may still hold the pipe: the pump is told to stop rather than left waiting for its end.
    close(FStopWrite);
    FPump.join();
    close(FRead);
    close(FStopRead);
  }

 private:
  int FSaved = -1, FRead = -1, FStopRead = -1, FStopWrite = -1;
  std::thread FPump;

  void Pump() {
    std::string pending;
    bool stopping = false;
    for (;;) {
      pollfd fds[2] = {{FRead, POLLIN, 0}, {FStopRead, POLLIN, 0}};
      // Lines that arrive together (one library's several writes) are shown as one text.
      const bool wholeLines = pending.find('\n') != std::string::npos;
      const int ready = poll(fds, stopping ? 1 : 2, stopping ? 0 : (wholeLines ? 50 : -1));
      if (ready < 0 && errno == EINTR) continue;
      if (ready <= 0 || (fds[0].revents & (POLLIN | POLLHUP | POLLERR | POLLNVAL)) == 0) {
        if (stopping || ready < 0) {
          Show(pending);
          return;
        }
        // A pause shows the whole lines; a line still being written waits for its end.
        const size_t end = pending.rfind('\n');
        if (end != std::string::npos) {
          std::string lines = pending.substr(0, end + 1);
          pending.erase(0, end + 1);
          Show(lines);
        }
        if (fds[1].revents != 0) stopping = true;
        continue;
      }
      char buffer[4096];
      const ssize_t n = read(FRead, buffer, sizeof buffer);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        Show(pending);
        return;
      }
      pending.append(buffer, static_cast<size_t>(n));
    }
  }

  static void Show(std::string& AText) {
    while (!AText.empty() && (AText.back() == '\n' || AText.back() == '\r')) AText.pop_back();
    if (!AText.empty()) {
      try {
        OutputText(Utf8ToUtf16(AText));
      } catch (const std::exception&) {
        // The console failed: the suite's thread meets the same error and reports it.
      }
    }
    AText.clear();
  }
};

std::recursive_mutex* ConsoleLock = nullptr;
static TConsoleLockLifetime ConsoleLockLifetime;

bool IsSelfTestArgument(StringView AArgument) {
  String s(AArgument);
  for (char16_t& c : s) c = ChrLowerCase(c);
  return s == u"/selftest";
}

// --- Text of the statistics block ---

String TSelfTestCUI::StatsRow(const String& ALabel, const String& AValue) {
  String label = ALabel + u":  ";
  if (static_cast<int32_t>(label.size()) < LabelWidth) label.append(LabelWidth - label.size(), u' ');
  String value = AValue;
  if (static_cast<int32_t>(value.size()) < ValueWidth) value.insert(0, ValueWidth - value.size(), u' ');
  return label + value;
}

String TSelfTestCUI::ProgressBar(int32_t APerformed, int32_t ATotal) {
  if (ATotal <= 0) return String(BarCells + 2, u' ');
  const int64_t done = std::min<int64_t>(APerformed < 0 ? 0 : APerformed, ATotal);
  const int32_t n = static_cast<int32_t>(done * BarCells / ATotal);
  return u"\u2502" + String(n, u'\u2588') + String(BarCells - n, u' ') + u"\u2502";
}

String TSelfTestCUI::FormatSeconds(double ASeconds, int32_t ADecimals) {
  String s = AsciiToString(CFormatReal(ADecimals == 1 ? "%.1Lf" : "%.3Lf", ASeconds));
  const size_t point = s.find(u'.');
  if (point != String::npos) s.replace(point, 1, UserDecimalSeparator());
  return s;
}

// --- Console writes ---

void TSelfTestCUI::DrawStats() {
  std::lock_guard<std::recursive_mutex> lock(*ConsoleLock);
  // Outside a run there is no console to draw on.
  if (!Console) return;
  CurrentCounter = PerformanceCounter();
  const String rows[4] = {
      StatsRow(u"Total", FormatThousands(Total)),
      StatsRow(u"Performed", FormatThousands(Performed)),
      StatsRow(u"Failed", FormatThousands(Failed)),
      StatsRow(u"Elapsed time", FormatSeconds(ElapsedSeconds(CurrentCounter), 1) + u" s"),
  };
  for (int32_t i = 0; i < 4; ++i) Console->WriteAt(Offset(StatsOrigin, i), rows[i]);
  Console->WriteAt(Offset(StatsOrigin, BarRow), ProgressBar(Performed, Total));
  Console->SetCursorPosition(OutputPosition);
}

void TSelfTestCUI::OutputText(const String& AText) {
  std::lock_guard<std::recursive_mutex> lock(*ConsoleLock);
  if (!Console) return;
  Console->SetCursorPosition(OutputPosition);
  Console->Write(AText + u"\r\n");
  // One empty row separates consecutive texts.
  OutputPosition = Offset(Console->GetCursorPosition(), 1);
}

void TSelfTestCUI::WriteLine(const String& AText) {
  std::lock_guard<std::recursive_mutex> lock(*ConsoleLock);
  if (!Console) return;
  Console->Write(AText + u"\r\n");
}

TCmdRes TSelfTestCUI::KernelCommand(uint32_t ACommand, intptr_t AParam1, intptr_t AParam2, intptr_t, intptr_t) {
  if (ACommand != 11) return TCmdRes::Unhandled();
  if (AParam1 == 0 && AParam2 != 0) OutputText(String(reinterpret_cast<const char16_t*>(AParam2)));
  return true;
}

void TSelfTestCUI::ChapterHandler(int32_t AChapterNumber, const String& AChapterName) {
  OutputText(u"CHAPTER " + IntToStr(AChapterNumber) + u": " + AChapterName);
}

void TSelfTestCUI::ProgressHandler(int32_t ATotal, int32_t APerformed, int32_t ASucceeded, int32_t AFailed) {
  Total = ATotal;
  Performed = APerformed;
  Succeeded = ASucceeded;
  Failed = AFailed;
}

// --- The updater ---

TSelfTestCUI::TProgressUpdater::~TProgressUpdater() {
  Terminate();
  WaitFor();
}

void TSelfTestCUI::TProgressUpdater::Start() {
  if (!FThread.joinable()) FThread = std::thread(&TProgressUpdater::Execute, this);
}

void TSelfTestCUI::TProgressUpdater::Terminate() {
  {
    std::lock_guard<std::mutex> lock(FMutex);
    FTerminated = true;
  }
  FWake.notify_all();
}

void TSelfTestCUI::TProgressUpdater::WaitFor() {
  if (FThread.joinable()) FThread.join();
}

void TSelfTestCUI::TProgressUpdater::Execute() {
  std::unique_lock<std::mutex> lock(FMutex);
  while (!FTerminated) {
    lock.unlock();
    try {
      DrawStats();
    } catch (const std::exception&) {
      // A console that cannot be written any more: the suite's thread meets the same error and reports it.
      return;
    }
    lock.lock();
    FWake.wait_for(lock, std::chrono::milliseconds(100), [this] { return FTerminated; });
  }
}

// --- The run ---

void TSelfTestCUI::RunSelfTest() {
  // Without standard output there is no console to run in.
  if (fcntl(STDOUT_FILENO, F_GETFD) == -1) std::exit(1);
  std::unique_ptr<TConsole> console = CreateStdConsole();
  // The suite's timed tones must not wait for the sound drivers to start.
  PrepareAudioOut();
  const bool stderrOnTheTerminal = console->Positional() && isatty(STDERR_FILENO);
  RunSelfTest(*console, [](TSelfTester& ATester) { ATester.RunSuite(); }, stderrOnTheTerminal);
}

void TSelfTestCUI::RunSelfTest(TConsole& AConsole, const std::function<void(TSelfTester&)>& ASuite,
                               bool AStderrToOutput) {
  Console = &AConsole;
  Total = Performed = Succeeded = Failed = 0;
  OutputPosition = AConsole.GetCursorPosition();
  PerfFrequency = PerformanceFrequency();
  StartCounter = CurrentCounter = PerformanceCounter();
  // The worker's floating-point mode: faults raise.
  FpClearFlags();
  TFpModeScope fpMode(TFpMode::fpWorker);

  try {
    std::unique_ptr<TQBKernel> kernel = std::make_unique<TQBKernel>();
    Kernel = kernel.get();
    kernel->SetOnCommand(&TSelfTestCUI::KernelCommand);
    kernel->Init();

    StatsOrigin = AConsole.GetCursorPosition();
    OutputPosition = Offset(StatsOrigin, OutputRowsBelowStats);

    PerfFrequency = PerformanceFrequency();
    bool normalEnd = false;
    {
      TProgressUpdater updater;
      StartCounter = PerformanceCounter();
      CurrentCounter = StartCounter;
      if (AConsole.Positional()) {
        // Drawn once before the first row, so that the block is complete even when output scrolls it off before
        // the updater's first turn.
        Total = TSelfTester::PlannedTotal;
        DrawStats();
        updater.Start();
      }
      try {
        std::optional<TStderrToOutput> stderrToOutput;
        if (AStderrToOutput) stderrToOutput.emplace();
        TSelfTester tester(kernel.get());
        tester.OnChapter = &TSelfTestCUI::ChapterHandler;
        tester.OnProgress = &TSelfTestCUI::ProgressHandler;
        tester.RunTests(ASuite);
        normalEnd = true;
      } catch (...) {
        CurrentCounter = PerformanceCounter();
        updater.Terminate();
        updater.WaitFor();
        throw;
      }
      CurrentCounter = PerformanceCounter();
      updater.Terminate();
      updater.WaitFor();
    }
    if (normalEnd) {
      if (AConsole.RowReachable(StatsOrigin.Y)) {
        DrawStats();
      } else {
        // A console that cannot reach the block any more (it only appends, or the block has scrolled off the
        // terminal) shows the final statistics once, at the output position.
        std::lock_guard<std::recursive_mutex> lock(*ConsoleLock);
        CurrentCounter = PerformanceCounter();
        AConsole.SetCursorPosition(OutputPosition);
        AConsole.Write(StatsRow(u"Total", FormatThousands(Total)) + u"\r\n" +
                       StatsRow(u"Performed", FormatThousands(Performed)) + u"\r\n" +
                       StatsRow(u"Failed", FormatThousands(Failed)) + u"\r\n" +
                       StatsRow(u"Elapsed time", FormatSeconds(ElapsedSeconds(CurrentCounter), 1) + u" s") +
                       u"\r\n\r\n");
      }
    }
    Kernel = nullptr;
    kernel.reset();
  } catch (const Exception& E) {
    Kernel = nullptr;
    WriteLine(E.Message());
  } catch (...) {
    // Not an error of the run: it passes on once the closing lines are written.
    Kernel = nullptr;
    Finish(AConsole);
    throw;
  }
  Finish(AConsole);
}

void TSelfTestCUI::Finish(TConsole& AConsole) {
  WriteLine(u"Elapsed time: " + FormatSeconds(ElapsedSeconds(CurrentCounter), 3) + u" s");
  WriteLine(u"Press Return to exit.");
  String line;
  AConsole.ReadLine(line);
  Console = nullptr;
}
