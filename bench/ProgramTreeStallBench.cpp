// A 5 MB program opened in a program window with its tree pane shown, one key typed a second: the longest time the
// window's event loop went unanswered (a 5 ms timer's longest gap), the processor time the GUI thread spent in the
// worst gap and in any one gap, the longest event handled, the slowest key, the checks handled, and the process's
// resident memory before opening, while open and after the window was closed. Over the same seconds a child process
// that only sleeps 5 ms at a time gives the machine's own longest gap: what no program on it can go below. On the X
// display, or offscreen without one. Prints its figures as NAME VALUE lines; with QB_TRACE_EVENTS set, every event
// slower than 20 ms and every gap above 50 ms (with the events it handled) go to stderr with where their time went.
//
//   ProgramTreeStallBench [SECONDS (60)] [MEGABYTES (5)]
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <ctime>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "BackgroundParser.h"
#include "ControlsUnit.h"
#include "ProgramBlocks.h"
#include "ProgramEditorForm.h"
#include "QtMessagePump.h"
#include "TextEditor.h"

namespace {

// Blocks of 100 assignments until the text has AMegabytes of UTF-8.
std::string ProgramText(double AMegabytes) {
  std::string text;
  int64_t k = 0;
  while (text.size() < AMegabytes * 1e6) AppendProgramBlock(text, k);
  return text;
}

double ResidentMb() {
  long pages = 0, resident = 0;
  if (FILE* f = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(f);
  }
  return resident * static_cast<double>(sysconf(_SC_PAGESIZE)) / 1e6;
}

// This thread's processor time: a gap the GUI thread spent running is work of its own, one it spent waiting is
// the scheduler's (or a lock's).
int64_t ThreadCpuUs() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return ts.tv_sec * 1000000LL + ts.tv_nsec / 1000;
}

long ThreadFaults() {
  rusage u{};
  getrusage(RUSAGE_THREAD, &u);
  return u.ru_minflt + u.ru_majflt;
}

// The time this thread was ready to run but waited for a processor (the scheduler's statistics), in µs.
int64_t ThreadRunQueueUs() {
  unsigned long long run = 0, wait = 0;
  if (FILE* f = std::fopen("/proc/thread-self/schedstat", "r")) {
    if (std::fscanf(f, "%llu %llu", &run, &wait) != 2) wait = 0;
    std::fclose(f);
  }
  return static_cast<int64_t>(wait / 1000);
}

int64_t MonotonicMs() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return ts.tv_sec * 1000LL + ts.tv_nsec / 1000000;
}

// The machine's own figure: sleeps 5 ms at a time for ASeconds and prints the longest gap between two wake-ups.
int SleeperMain(int ASeconds) {
  const int64_t start = MonotonicMs();
  int64_t last = start, longest = 0;
  const timespec step{0, 5000000};
  while (last - start < ASeconds * 1000LL) {
    nanosleep(&step, nullptr);
    const int64_t now = MonotonicMs();
    longest = std::max(longest, now - last);
    last = now;
  }
  std::printf("machine_longest_gap_ms %lld\n", static_cast<long long>(longest));
  return 0;
}

// Times the outermost deliveries of events on the GUI thread; with QB_TRACE_EVENTS set, every one slower than 20 ms
// goes to stderr with its processor time, page faults and receiver.
class TTimingApplication : public QApplication {
 public:
  using QApplication::QApplication;
  bool notify(QObject* AReceiver, QEvent* AEvent) override {
    if (FDepth > 0) return QApplication::notify(AReceiver, AEvent);
    QElapsedTimer t;
    t.start();
    const int64_t cpu = FTrace ? ThreadCpuUs() : 0;
    const long faults = FTrace ? ThreadFaults() : 0;
    const int type = AEvent->type();
    // Named before: the event may delete its receiver.
    const QByteArray receiver =
        FTrace ? QByteArray(AReceiver->metaObject()->className()) + ' ' + AReceiver->objectName().toUtf8() : QByteArray();
    ++FDepth;
    const bool result = QApplication::notify(AReceiver, AEvent);
    --FDepth;
    const double ms = t.nsecsElapsed() / 1e6;
    if (Measuring) LongestEventMs = std::max(LongestEventMs, ms);
    if (FTrace && ms > 20)
      std::fprintf(stderr, "slow_event %.0f ms cpu %.1f ms faults %ld type %d receiver %s\n", ms,
                   (ThreadCpuUs() - cpu) / 1e3, ThreadFaults() - faults, type, receiver.constData());
    // What the current gap of the probe handled: each event of 2 ms or more, as type:ms/cpu ms.
    if (FTrace && ms >= 2) {
      char item[64];
      std::snprintf(item, sizeof item, " %d:%.0f/%.0f", type, ms, (ThreadCpuUs() - cpu) / 1e3);
      GapEvents += item;
    }
    return result;
  }
  bool FTrace = std::getenv("QB_TRACE_EVENTS") != nullptr;
  bool Measuring = false;
  double LongestEventMs = 0;
  std::string GapEvents;

 private:
  int FDepth = 0;
};

// The window's event loop for AMs, sleeping while nothing comes as a user's would. (Calling processEvents with a
// time limit in a loop instead returns at once when nothing waits: a GUI thread always ready to run, which the
// scheduler treats as the processor hog it is.)
void RunEventLoop(int64_t AMs) {
  QEventLoop loop;
  QTimer::singleShot(std::max<int64_t>(AMs, 0), Qt::PreciseTimer, &loop, &QEventLoop::quit);
  loop.exec();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::string(argv[1]) == "--sleeper") return SleeperMain(std::atoi(argv[2]));
  if (!std::getenv("DISPLAY")) setenv("QT_QPA_PLATFORM", "offscreen", 0);
  const int seconds = argc > 1 ? std::atoi(argv[1]) : 60;
  const double megabytes = argc > 2 ? std::atof(argv[2]) : 5;
  TTimingApplication app(argc, argv);
  InitializeControlsUnit();
  InstallQtMessagePump();
  {
    char dir[] = "/tmp/qbtreebench-XXXXXX";
    if (!mkdtemp(dir)) return 1;
    const std::string file = std::string(dir) + "/big.prg";
    const std::string text = ProgramText(megabytes);
    std::ofstream(file, std::ios::binary) << text;
    std::fprintf(stdout, "program_mb %.1f\n", text.size() / 1e6);
    RunEventLoop(200);
    const double rssBefore = ResidentMb();

    QWidget owner;
    QPointer<TProgramEditor> editor = new TProgramEditor(&owner, nullptr, Utf8ToUtf16(file));
    int32_t handled = 0, parsed = 0;
    QElapsedTimer since;
    since.start();
    QEventLoop waitForTree;
    editor->OnParseResult = [&](uint32_t ACode) {
      if (app.FTrace) std::fprintf(stderr, "outcome %u at %.1f s\n", ACode, since.elapsed() / 1e3);
      ++handled;
      parsed += ACode == pcParsed;
      if (ACode == pcParsed) waitForTree.quit();
    };
    editor->show();
    editor->aShowASTExecute();
    QElapsedTimer first;
    first.start();
    QTimer::singleShot(600000, &waitForTree, &QEventLoop::quit);
    if (parsed == 0) waitForTree.exec();
    if (parsed == 0) {
      std::fprintf(stderr, "no tree after 10 minutes: %s\n", Utf16ToUtf8(editor->StatusText()).c_str());
      return 1;
    }
    std::fprintf(stdout, "first_tree_s %.1f\ntree_lines %d\n", first.elapsed() / 1e3, editor->teAST->LineCount());
    QTest::keyClick(editor->teProgram, Qt::Key_End, Qt::ControlModifier);
    RunEventLoop(1000);

    // The event loop's answer: a 5 ms timer whose longest gap is the longest time nothing was handled.
    QElapsedTimer clock;
    clock.start();
    int64_t last = clock.elapsed(), longest = 0, lastCpu = ThreadCpuUs(), longestCpu = 0, busiestCpu = 0;
    long lastFaults = ThreadFaults(), longestFaults = 0;
    int64_t lastWait = ThreadRunQueueUs();
    std::vector<int64_t> gaps;
    QTimer probe;
    probe.setTimerType(Qt::PreciseTimer);
    QObject::connect(&probe, &QTimer::timeout, [&] {
      const int64_t now = clock.elapsed();
      const int64_t cpu = ThreadCpuUs();
      const long faults = ThreadFaults();
      gaps.push_back(now - last);
      if (now - last > longest) {
        longest = now - last;
        longestCpu = cpu - lastCpu;
        longestFaults = faults - lastFaults;
      }
      busiestCpu = std::max(busiestCpu, cpu - lastCpu);
      const int64_t wait = app.FTrace ? ThreadRunQueueUs() : 0;
      if (app.FTrace && now - last > 50)
        std::fprintf(stderr, "gap %lld ms at %.1f s: gui cpu %.1f ms, waiting for a processor %.1f ms, faults %ld\n",
                     static_cast<long long>(now - last), now / 1e3, (cpu - lastCpu) / 1e3, (wait - lastWait) / 1e3,
                     faults - lastFaults);
      if (app.FTrace && now - last > 50) std::fprintf(stderr, "  events of the gap:%s\n", app.GapEvents.c_str());
      app.GapEvents.clear();
      lastWait = wait;
      last = now;
      lastCpu = cpu;
      lastFaults = faults;
    });
    probe.start(5);
    // The sleeper shares the bench's processors (it inherits their affinity) over the typing's seconds.
    const std::string sleeperSeconds = std::to_string(seconds);
    char* sleeperArgs[] = {argv[0], const_cast<char*>("--sleeper"), const_cast<char*>(sleeperSeconds.c_str()), nullptr};
    pid_t sleeper = 0;
    std::fflush(stdout);  // the figures so far come before the sleeper's
    if (posix_spawn(&sleeper, "/proc/self/exe", nullptr, nullptr, sleeperArgs, environ) != 0) sleeper = 0;
    app.Measuring = true;
    double slowestKey = 0;
    const int32_t handledBefore = handled;
    for (int key = 0; key < seconds; ++key) {
      QElapsedTimer k;
      k.start();
      QTest::keyClick(editor->teProgram, Qt::Key_A);
      slowestKey = std::max(slowestKey, k.nsecsElapsed() / 1e6);
      RunEventLoop((key + 1) * 1000 - clock.elapsed());
    }
    // The last key's check comes in too.
    RunEventLoop(3000);
    probe.stop();
    app.Measuring = false;
    std::fflush(stdout);
    if (sleeper > 0) waitpid(sleeper, nullptr, 0);
    std::sort(gaps.begin(), gaps.end());
    std::fprintf(stdout, "keys %d\nchecks_handled %d\nlongest_stall_ms %lld\nlongest_stall_gui_cpu_ms %.1f\n"
                 "longest_stall_faults %ld\nbusiest_gap_gui_cpu_ms %.1f\nlongest_event_ms %.1f\np99_gap_ms %lld\n"
                 "slowest_key_ms %.1f\n",
                 seconds, handled - handledBefore, static_cast<long long>(longest), longestCpu / 1e3, longestFaults,
                 busiestCpu / 1e3, app.LongestEventMs,
                 static_cast<long long>(gaps.empty() ? 0 : gaps[gaps.size() * 99 / 100]), slowestKey);
    const double rssOpen = ResidentMb();
    editor->teProgram->TextFile()->FileModified = false;  // closed without the save question
    editor->close();
    while (editor) {
      QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
      QApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    RunEventLoop(500);
    std::fprintf(stdout, "rss_before_mb %.0f\nrss_open_mb %.0f\nrss_closed_mb %.0f\n", rssBefore, rssOpen, ResidentMb());
    std::remove(file.c_str());
    rmdir(dir);
  }
  RemoveQtMessagePump();
  FinalizeControlsUnit();
  return 0;
}
