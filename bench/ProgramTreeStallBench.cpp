// A 5 MB program opened in a program window with its tree pane shown, one key typed a second: the longest time the
// window's event loop went unanswered (a 5 ms timer's longest gap), the slowest key, the checks handled, and the
// process's resident memory before opening, while open and after the window was closed. On the X display, or
// offscreen without one. Prints its figures as NAME VALUE lines.
//
//   ProgramTreeStallBench [SECONDS (60)] [MEGABYTES (5)]
#include <QApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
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

void Pump(int AMs) {
  QElapsedTimer t;
  t.start();
  while (t.elapsed() < AMs) QApplication::processEvents(QEventLoop::AllEvents, 5);
}

}  // namespace

int main(int argc, char** argv) {
  if (!std::getenv("DISPLAY")) setenv("QT_QPA_PLATFORM", "offscreen", 0);
  const int seconds = argc > 1 ? std::atoi(argv[1]) : 60;
  const double megabytes = argc > 2 ? std::atof(argv[2]) : 5;
  QApplication app(argc, argv);
  InitializeControlsUnit();
  InstallQtMessagePump();
  {
    char dir[] = "/tmp/qbtreebench-XXXXXX";
    if (!mkdtemp(dir)) return 1;
    const std::string file = std::string(dir) + "/big.prg";
    const std::string text = ProgramText(megabytes);
    std::ofstream(file, std::ios::binary) << text;
    std::fprintf(stdout, "program_mb %.1f\n", text.size() / 1e6);
    Pump(200);
    const double rssBefore = ResidentMb();

    QWidget owner;
    QPointer<TProgramEditor> editor = new TProgramEditor(&owner, nullptr, Utf8ToUtf16(file));
    int32_t handled = 0, parsed = 0;
    editor->OnParseResult = [&](uint32_t ACode) {
      ++handled;
      parsed += ACode == pcParsed;
    };
    editor->show();
    editor->aShowASTExecute();
    QElapsedTimer first;
    first.start();
    while (parsed == 0 && first.elapsed() < 600000) QApplication::processEvents(QEventLoop::AllEvents, 5);
    if (parsed == 0) {
      std::fprintf(stderr, "no tree after 10 minutes: %s\n", Utf16ToUtf8(editor->StatusText()).c_str());
      return 1;
    }
    std::fprintf(stdout, "first_tree_s %.1f\ntree_lines %d\n", first.elapsed() / 1e3, editor->teAST->LineCount());
    QTest::keyClick(editor->teProgram, Qt::Key_End, Qt::ControlModifier);
    Pump(1000);

    // The event loop's answer: a 5 ms timer whose longest gap is the longest time nothing was handled.
    QElapsedTimer clock;
    clock.start();
    int64_t last = clock.elapsed(), longest = 0;
    std::vector<int64_t> gaps;
    QTimer probe;
    probe.setTimerType(Qt::PreciseTimer);
    QObject::connect(&probe, &QTimer::timeout, [&] {
      const int64_t now = clock.elapsed();
      gaps.push_back(now - last);
      longest = std::max(longest, now - last);
      last = now;
    });
    probe.start(5);
    double slowestKey = 0;
    const int32_t handledBefore = handled;
    for (int key = 0; key < seconds; ++key) {
      QElapsedTimer k;
      k.start();
      QTest::keyClick(editor->teProgram, Qt::Key_A);
      slowestKey = std::max(slowestKey, k.nsecsElapsed() / 1e6);
      while (clock.elapsed() < (key + 1) * 1000) QApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    // The last key's check comes in too.
    Pump(3000);
    probe.stop();
    std::sort(gaps.begin(), gaps.end());
    std::fprintf(stdout, "keys %d\nchecks_handled %d\nlongest_stall_ms %lld\np99_gap_ms %lld\nslowest_key_ms %.1f\n",
                 seconds, handled - handledBefore, static_cast<long long>(longest),
                 static_cast<long long>(gaps.empty() ? 0 : gaps[gaps.size() * 99 / 100]), slowestKey);
    const double rssOpen = ResidentMb();
    editor->teProgram->TextFile()->FileModified = false;  // closed without the save question
    editor->close();
    while (editor) {
      QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
      QApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    Pump(500);
    std::fprintf(stdout, "rss_before_mb %.0f\nrss_open_mb %.0f\nrss_closed_mb %.0f\n", rssBefore, rssOpen, ResidentMb());
    std::remove(file.c_str());
    rmdir(dir);
  }
  RemoveQtMessagePump();
  FinalizeControlsUnit();
  return 0;
}
