// The graphics test's key hook and start in the main window.
#include "GrphTest.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QScreen>

#include <memory>

#include "GraphicsTest.h"
#include "MainForm.h"
#include "TextEditor.h"
#include "VisMgrForm.h"

namespace {

// Runs the graphics test inside the application. RunTests installs an application-wide event
// filter, arranges the windows and starts the one TGraphicsTest; from then on the filter passes
// key presses to ApplicationEventsMessage, which forwards F9 to that test. GTest is never reset,
// so it also marks that the test has been started.
std::unique_ptr<TGraphicsTest> GTest;
// Becomes null by itself when the window is destroyed.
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
  AForm.aVisObjMgr->trigger();
  if (VisMgr) {
    const QList<QScreen*> screens = QGuiApplication::screens();
    // A screen missing from the list gives -1, which selects monitor 0.
    const int32_t next = TGraphicsTest::ManagerMonitor(static_cast<int32_t>(screens.indexOf(AForm.screen())),
                                                       static_cast<int32_t>(screens.size()));
    if (next >= 0) {
      VisMgr->setGeometry(screens[next]->availableGeometry());
      VisMgr->showMaximized();
    }
  }
  AForm.teConsole->OnCliInput = nullptr;
  GForm = &AForm;
  // Goes through GForm, not the reference, because the callback can outlive the window.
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
