// Pumps message-only windows of the GUI thread from Qt's event loop.
#include "QtMessagePump.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <mutex>
#include <set>

#include "QBMessageWindow.h"

namespace {
std::mutex GLock;
// Guarded by GLock, as the wake hook may look a window up from another thread.
std::set<TMessageWindow*> GWindows;

bool Registered(TMessageWindow* AWindow) {
  std::lock_guard<std::mutex> g(GLock);
  return GWindows.count(AWindow) > 0;
}

void Pump(TMessageWindow* AWindow) {
  // The lock is already released here, so a message handler may register or unregister windows
  // without a deadlock.
  if (Registered(AWindow)) AWindow->ProcessMessages();
}
}  // namespace

void InstallQtMessagePump() {
  TMessageWindow::SetWakeHook([](TMessageWindow& AWindow) {
    TMessageWindow* w = &AWindow;
    if (!Registered(w) || !QCoreApplication::instance()) return;
    // The call runs later in the application object's thread, where Pump looks the pointer up
    // again, as the window may be unregistered by then.
    QMetaObject::invokeMethod(QCoreApplication::instance(), [w] { Pump(w); }, Qt::QueuedConnection);
  });
}

void RemoveQtMessagePump() { TMessageWindow::SetWakeHook(nullptr); }

void RegisterPumpedWindow(TMessageWindow* AWindow) {
  std::lock_guard<std::mutex> g(GLock);
  GWindows.insert(AWindow);
}

void UnregisterPumpedWindow(TMessageWindow* AWindow) {
  std::lock_guard<std::mutex> g(GLock);
  GWindows.erase(AWindow);
}
