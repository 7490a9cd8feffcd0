// The window managers' notices.
#include "WindowWatcher.h"

#include <QWidget>

#include <algorithm>

#include "QBException.h"

namespace {
// Passes notices of windows added, destroyed or renamed to the registered listeners in order of
// registration. A watcher sends the first from its constructor and the second from its destructor.
std::vector<IWindowListener*>& Listeners() {
  static std::vector<IWindowListener*> list;
  return list;
}

QWidget* CheckedForm(QWidget* AOwner) {
  if (!AOwner || !AOwner->isWindow()) throw Exception(u"Owner must be a form.");
  return AOwner;
}
}  // namespace

void TWndMgr::Register(IWindowListener* AListener) { Listeners().push_back(AListener); }

void TWndMgr::Unregister(IWindowListener* AListener) {
  auto& l = Listeners();
  l.erase(std::remove(l.begin(), l.end(), AListener), l.end());
}

// A copy: a listener may unregister while it hears.
void TWndMgr::FormAdded(QWidget* AForm) {
  for (IWindowListener* l : std::vector(Listeners())) l->FormAdded(AForm);
}

void TWndMgr::FormDestroyed(QWidget* AForm) {
  for (IWindowListener* l : std::vector(Listeners())) l->FormDestroyed(AForm);
}

void TWndMgr::CaptionChanged(QWidget* AForm) {
  for (IWindowListener* l : std::vector(Listeners())) l->CaptionChanged(AForm);
}

// The owner is checked while the base is initialized, so a bad one throws before any notice goes
// out.
TWindowWatcher::TWindowWatcher(QWidget* AOwner) : QObject(CheckedForm(AOwner)), FForm(AOwner) {
  TWndMgr::FormAdded(FForm);
}

// When the form deletes the watcher as its child, its derived parts are already gone.
TWindowWatcher::~TWindowWatcher() { TWndMgr::FormDestroyed(FForm); }
