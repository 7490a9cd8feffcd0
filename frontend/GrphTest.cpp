// The graphics test's key hook and start in the main window.
#include "GrphTest.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>

#include <memory>

#include "GraphicsTest.h"
#include "MainForm.h"
#include "TextEditor.h"

namespace {

std::unique_ptr<TGraphicsTest> GTest;
QPointer<TQuorbexMainForm> GForm;

// Sees every key-down before the window it is meant for.
class TKeyHook : public QObject {
 protected:
  bool eventFilter(QObject*, QEvent* AEvent) override {
    return AEvent->type() == QEvent::KeyPress && TGrphTest::ApplicationEventsMessage(*static_cast<QKeyEvent*>(AEvent));
  }
};

}  // namespace

void TGrphTest::RunTests(TQuorbexMainForm& AForm) {
  if (GTest || !AForm.JobKernel()) return;
  auto* hook = new TKeyHook;
  hook->setParent(qApp);
  qApp->installEventFilter(hook);
  AForm.showMaximized();
  // The visualization object manager is not part of the window yet: nothing to show on a second monitor.
  AForm.teConsole->OnCliInput = nullptr;
  GForm = &AForm;
  GTest = std::make_unique<TGraphicsTest>(*AForm.JobKernel(), [] {
    if (GForm) GForm->close();
  });
  GTest->Start();
}

bool TGrphTest::ApplicationEventsMessage(const QKeyEvent& AKey) {
  if (!GTest || !GForm || AKey.key() != Qt::Key_F9 || (AKey.modifiers() & Qt::AltModifier)) return false;
  GTest->KeyF9(AKey.modifiers() & Qt::ControlModifier);
  return true;
}

TGraphicsTest* TGrphTest::Current() { return GTest.get(); }
