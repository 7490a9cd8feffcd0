// The program window's syntax check on a 10,000-line program: the time from the timer's tick to the handled outcome
// beside the same check run directly on this thread, and the keystroke-to-repaint time while a check runs beside
// the same with the check off. Prints its figures as NAME VALUE lines.
#include <QApplication>
#include <QEventLoop>
#include <QElapsedTimer>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "BackgroundParser.h"
#include "ControlsUnit.h"
#include "ProgramBlocks.h"
#include "ProgramEditorForm.h"
#include "QtMessagePump.h"
#include "TextEditor.h"

namespace {

// 100 blocks of 100 assignments.
String ProgramText() {
  std::string text;
  int64_t k = 0;
  for (int32_t block = 0; block < 100; ++block) AppendProgramBlock(text, k);
  return Utf8ToUtf16(text);
}

double Median(std::vector<double> AValues) {
  std::sort(AValues.begin(), AValues.end());
  return AValues[AValues.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication app(argc, argv);
  InitializeControlsUnit();
  InstallQtMessagePump();
  int code = 0;
  {
    const String text = ProgramText();
    String outcome;
    if (CheckSyntax(text, outcome) != pcParsed) {
      std::fprintf(stderr, "the program does not parse: %s\n", Utf16ToUtf8(outcome).c_str());
      return 1;
    }
    std::fprintf(stdout, "tree_text_mb %.1f\n", outcome.size() * 2 / 1e6);

    QWidget owner;
    TProgramEditor editor(&owner, nullptr, String());
    editor.teProgram->SetPlainText(text);
    editor.show();
    int32_t handled = 0;
    editor.OnParseResult = [&](uint32_t) { ++handled; };
    // Every check asked for has been handled and none is due: the thread waits.
    auto settle = [&] {
      while (editor.ReparseScheduled() || editor.BackgroundParser()->Passes() != handled)
        QApplication::processEvents(QEventLoop::AllEvents, 1);
    };
    settle();

    // Timer tick to outcome handled, beside the check on this thread.
    std::vector<double> result, direct;
    for (int run = 0; run < 7; ++run) {
      settle();
      QElapsedTimer t;
      // The event loop sleeps until the outcome arrives, as the window's does.
      QEventLoop wait;
      editor.OnParseResult = [&](uint32_t) {
        ++handled;
        wait.quit();
      };
      t.start();
      editor.RequestReparse();
      wait.exec();
      result.push_back(t.nsecsElapsed() / 1e6);
      editor.OnParseResult = [&](uint32_t) { ++handled; };
      t.restart();
      CheckSyntax(text, outcome);
      direct.push_back(t.nsecsElapsed() / 1e6);
    }
    const double resultMs = Median(result), directMs = Median(direct);
    std::fprintf(stdout, "result_ms %.1f\ndirect_ms %.1f\nresult_ratio %.3f\n", resultMs, directMs, resultMs / directMs);

    // Keystrokes at the end of the program, 20 ms apart, each handled and repainted before the time is taken.
    QWidget* viewport = editor.teProgram->viewport();
    QTest::keyClick(editor.teProgram, Qt::Key_End, Qt::ControlModifier);
    auto burst = [&](bool ACheck, std::vector<double>& ATimes) {
      if (ACheck) editor.RequestReparse();
      for (int key = 0; key < 50; ++key) {
        QElapsedTimer t;
        t.start();
        QTest::keyClick(editor.teProgram, Qt::Key_A);
        QApplication::processEvents();
        viewport->repaint();
        ATimes.push_back(t.nsecsElapsed() / 1e6);
        while (t.elapsed() < 20) QApplication::processEvents(QEventLoop::AllEvents, 1);
      }
      settle();
    };
    std::vector<double> on, off;
    for (int b = 0; b < 4; ++b) burst(true, on);
    // The check off: typing schedules no check.
    const TNotifyEvent change = editor.teProgram->OnChange;
    editor.teProgram->OnChange = nullptr;
    for (int b = 0; b < 4; ++b) burst(false, off);
    editor.teProgram->OnChange = change;
    const double onMs = Median(on), offMs = Median(off);
    std::fprintf(stdout, "typing_on_ms %.2f\ntyping_off_ms %.2f\ntyping_ratio %.3f\n", onMs, offMs, onMs / offMs);
  }
  RemoveQtMessagePump();
  FinalizeControlsUnit();
  return code;
}
