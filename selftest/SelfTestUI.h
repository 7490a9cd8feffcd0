// The console runner of the self-test: a live statistics block, chapter lines and failure reports in a console.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>

#include "QBConsole.h"
#include "QBString.h"

class TSelfTester;
struct TCmdRes;

// Makes each console write sequence of the runner's two threads atomic; created before the program's entry runs
// and freed when it ends.
extern std::recursive_mutex* ConsoleLock;

// The first command-line argument that starts the self-test: "/selftest" in any letter case, nothing more.
bool IsSelfTestArgument(StringView AArgument);

class TSelfTestCUI {
 public:
  // Redraws the statistics block every 100 ms until terminated.
  class TProgressUpdater {
   public:
    TProgressUpdater() = default;  // created suspended
    ~TProgressUpdater();           // terminates and waits
    void Start();
    void Terminate();
    void WaitFor();

   private:
    std::thread FThread;
    std::mutex FMutex;
    std::condition_variable FWake;
    bool FTerminated = false;
    void Execute();
  };

  // The whole run on the program's terminal: kernel, statistics, the suite, elapsed time, waiting for Return.
  static void RunSelfTest();
  // The same on a given console with a given suite; AStderrToOutput shows what the process writes to standard
  // error during the suite at the output position (for a console on the terminal standard error also reaches).
  static void RunSelfTest(TConsole& AConsole, const std::function<void(TSelfTester&)>& ASuite,
                          bool AStderrToOutput = false);
  // One text at the output position, followed by an empty row.
  static void OutputText(const String& AText);
  // The command handler installed on the runner's kernel: output without buffer name is shown, output to a named
  // buffer is dropped; every other command is left to the kernel.
  static TCmdRes KernelCommand(uint32_t ACommand, intptr_t AParam1, intptr_t AParam2, intptr_t AParam3,
                               intptr_t AParam4);
  static void DrawStats();
  // The rows of the statistics block as DrawStats writes them (the label rows, the empty row and the bar).
  static String StatsRow(const String& ALabel, const String& AValue);
  static String ProgressBar(int32_t APerformed, int32_t ATotal);
  static String FormatSeconds(double ASeconds, int32_t ADecimals);

 private:
  class TStderrToOutput;
  static void ChapterHandler(int32_t AChapterNumber, const String& AChapterName);
  static void ProgressHandler(int32_t ATotal, int32_t APerformed, int32_t ASucceeded, int32_t AFailed);
  static void WriteLine(const String& AText);
  // The closing lines and the wait for Return.
  static void Finish(TConsole& AConsole);
};
