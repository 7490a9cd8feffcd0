// The application's hint, fed by the status tips Qt sends up from controls and menus.
#include "ApplicationEvents.h"

#include <QApplication>
#include <QPointer>
#include <QStatusTipEvent>

#include <algorithm>
#include <vector>

#include "QBModalLevel.h"

namespace {

QString GHint;
std::vector<TApplicationEvents*> GComponents;

// A tip travels from the widget up through its parents; each step shows it again, which changes nothing.
class TStatusTipWatch : public QObject {
 protected:
  bool eventFilter(QObject* AWatched, QEvent* AEvent) override {
    if (AEvent->type() == QEvent::StatusTip) TApplicationEvents::SetHint(static_cast<QStatusTipEvent*>(AEvent)->tip());
    return QObject::eventFilter(AWatched, AEvent);
  }
};

void EnsureWatch() {
  static QPointer<TStatusTipWatch> watch;
  if (watch || !qApp) return;
  watch = new TStatusTipWatch;
  watch->setParent(qApp);
  qApp->installEventFilter(watch);
}

bool Alive(TApplicationEvents* AComponent) {
  return std::find(GComponents.begin(), GComponents.end(), AComponent) != GComponents.end();
}

// A handler may free components (closing a window): work on a copy, asking for each whether it still lives.
void Dispatch(std::function<void(TApplicationEvents&)> TApplicationEvents::*AEvent) {
  const std::vector<TApplicationEvents*> components(GComponents.rbegin(), GComponents.rend());
  for (TApplicationEvents* c : components)
    if (Alive(c) && c->*AEvent) (c->*AEvent)(*c);
}

}  // namespace

TApplicationEvents::TApplicationEvents(QObject* AOwner) : QObject(AOwner) {
  EnsureWatch();
  if (GComponents.empty())
    SetModalNotices([] { Dispatch(&TApplicationEvents::OnModalBegin); },
                    [] { Dispatch(&TApplicationEvents::OnModalEnd); });
  GComponents.push_back(this);
}

TApplicationEvents::~TApplicationEvents() {
  GComponents.erase(std::remove(GComponents.begin(), GComponents.end(), this), GComponents.end());
}

QString TApplicationEvents::Hint() { return GHint; }

void TApplicationEvents::SetHint(const QString& AHint) {
  if (AHint == GHint) return;
  GHint = AHint;
  const std::vector<TApplicationEvents*> components = GComponents;
  for (TApplicationEvents* c : components)
    if (Alive(c) && c->OnHint) c->OnHint(*c);
}
