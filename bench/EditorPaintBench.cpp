// The editor control's frame and typing costs: a 1920 × 1080 window of coloured program text painted at once, and
// characters typed one by one with their repaint.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QKeyEvent>

#include <cstdlib>

#include "EditorControlUnit.h"
#include "Quorbex3FormattingProcessor.h"
#include "TextEditor.h"

namespace {
String ProgramText() {
  String text;
  for (int i = 0; i < 120; ++i)
    text += u"f" + Utf8ToUtf16(std::to_string(i)) +
            u"(x, y) ≔ if(x > 2.5e−3, sqrt(x^2 + y^2) ⋅ sin(π/4), \"text\" + ToString(y)); // a comment "
            u"over the rest of the line, wide enough for a 1920 pixel window\r\n";
  return text;
}

struct TBenchEditor {
  TTextEditor Editor;
  TQuorbex3FormattingProcessor Processor;
  explicit TBenchEditor(bool AColoured = true) {
    Editor.SetBorderType(btNone);
    Editor.resize(1920, 1080);
    Editor.show();
    Editor.TextFile()->SetPlainText(ProgramText());
    if (AColoured) Editor.SetFormattingProcessor(&Processor);
    Editor.TextFile()->CaretPos().SetPoint(0, 0, false);
    QApplication::processEvents();
  }
};

void BM_PaintFullWindow(benchmark::State& state) {
  TBenchEditor b;
  for (auto _ : state) b.Editor.viewport()->repaint();
}
BENCHMARK(BM_PaintFullWindow)->Unit(benchmark::kMillisecond);

// The syntax colouring reports the edited line, and the lines after it only while their state at the start
// changes, so a typed character repaints about as much with it as without; the ratio of the two is the figure.
void TypeCharacters(benchmark::State& state, bool AColoured) {
  TBenchEditor b(AColoured);
  b.Editor.activateWindow();
  b.Editor.setFocus();
  QApplication::processEvents();
  int typed = 0;
  for (auto _ : state) {
    const QString c(QChar(u'a' + typed++ % 26));
    QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, c);
    QApplication::sendEvent(&b.Editor, &press);
    QApplication::processEvents();  // the repaint of the typed cell
  }
}
void BM_TypeCharacterColoured(benchmark::State& state) { TypeCharacters(state, true); }
BENCHMARK(BM_TypeCharacterColoured)->Iterations(1000)->Unit(benchmark::kMicrosecond);
void BM_TypeCharacterPlain(benchmark::State& state) { TypeCharacters(state, false); }
BENCHMARK(BM_TypeCharacterPlain)->Iterations(1000)->Unit(benchmark::kMicrosecond);
}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication app(argc, argv);
  InitializeEditorControlUnit();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  FinalizeEditorControlUnit();
  return 0;
}
