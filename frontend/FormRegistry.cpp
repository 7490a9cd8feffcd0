// The form registry over an application-wide event filter: widgets are numbered as they are made (their parent is
// told of them) and stamped when their window is activated; which of them are forms is decided when they are read,
// once their classes are complete.
#include "FormRegistry.h"

#include <QApplication>
#include <QChildEvent>
#include <QPointer>
#include <QWidget>

#include <algorithm>
#include <map>
#include <vector>

#include "FormFader.h"
#include "FrontEndProps.h"

namespace {

class TFormWatcher : public QObject {
 public:
  struct TEntry {
    QPointer<QWidget> Widget;
    uint64_t Made = 0, Activated = 0;
  };

  bool eventFilter(QObject* AWatched, QEvent* AEvent) override {
    switch (AEvent->type()) {
      case QEvent::ChildAdded:
        if (auto* w = qobject_cast<QWidget*>(static_cast<QChildEvent*>(AEvent)->child())) Note(w);
        break;
      case QEvent::WindowActivate:
        if (auto* w = qobject_cast<QWidget*>(AWatched)) Note(w).Activated = ++FClock;
        break;
      case QEvent::Show:
        if (auto* w = qobject_cast<QWidget*>(AWatched); w && w->isWindow()) Note(w);
        break;
      default: break;
    }
    return false;
  }

  TEntry& Note(QWidget* AWidget) {
    auto it = FEntries.find(AWidget);
    if (it == FEntries.end() || !it->second.Widget) {
      it = FEntries.insert_or_assign(AWidget, TEntry{AWidget, ++FClock, 0}).first;
      connect(AWidget, &QObject::destroyed, this, [this, AWidget] { FEntries.erase(AWidget); });
    }
    return it->second;
  }

  std::map<QWidget*, TEntry> FEntries;
  uint64_t FClock = 0;
};

TFormWatcher* GWatcher = nullptr;

}  // namespace

void InitializeFormRegistry() {
  if (GWatcher || !qApp) return;
  GWatcher = new TFormWatcher;
  qApp->installEventFilter(GWatcher);
}

void FinalizeFormRegistry() {
  delete GWatcher;
  GWatcher = nullptr;
}

bool IsForm(const QWidget* AWidget) {
  if (!AWidget || dynamic_cast<const TShadowForm*>(AWidget)) return false;
  const Qt::WindowType type = AWidget->windowType();
  if (AWidget->isWindow()) return type != Qt::Popup && type != Qt::ToolTip && type != Qt::Desktop;
  return WindowTypeName(AWidget) != u"form";
}

QList<QWidget*> RegisteredForms() {
  std::vector<TFormWatcher::TEntry> entries;
  if (GWatcher)
    for (const auto& [w, e] : GWatcher->FEntries)
      if (e.Widget && IsForm(e.Widget)) entries.push_back(e);
  // Windows made before the watcher (the main window of a test) still count.
  for (QWidget* w : QApplication::topLevelWidgets())
    if (IsForm(w) && std::none_of(entries.begin(), entries.end(), [w](const auto& e) { return e.Widget == w; }))
      entries.push_back({w, 0, 0});
  std::stable_sort(entries.begin(), entries.end(), [](const auto& A, const auto& B) {
    if (A.Activated != B.Activated) return A.Activated > B.Activated;
    return A.Made < B.Made;
  });
  QList<QWidget*> forms;
  for (const auto& e : entries) forms.push_back(e.Widget);
  return forms;
}
