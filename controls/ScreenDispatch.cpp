// The screen dispatcher's dictionary and its one connection to the application's focus-window signal.
#include "ScreenDispatch.h"

#include <QGuiApplication>
#include <QWindow>

#include <map>
#include <memory>

namespace {
std::unique_ptr<std::map<String, std::function<void()>>> GProcs;
QMetaObject::Connection GConnection;
}  // namespace

void TScreenDispatcher::Initialize() {
  if (!GProcs) GProcs = std::make_unique<std::map<String, std::function<void()>>>();
}

void TScreenDispatcher::Finalize() { GProcs.reset(); }

void TScreenDispatcher::RegisterFormChangeProc(const String& AIdentifier, std::function<void()> AProc) {
  if (GProcs) (*GProcs)[AIdentifier] = std::move(AProc);
  if (!qApp) return;
  QObject::disconnect(GConnection);
  GConnection = QObject::connect(qApp, &QGuiApplication::focusWindowChanged, qApp, [] { ActiveFormChanged(); });
}

void TScreenDispatcher::RemoveFormChangeProc(const String& AIdentifier) {
  if (GProcs) GProcs->erase(AIdentifier);
}

void TScreenDispatcher::ActiveFormChanged() {
  if (!GProcs) return;
  // A copy: a procedure may register or remove entries.
  const auto procs = *GProcs;
  for (const auto& [id, proc] : procs)
    if (proc) proc();
}
