// The live window managers and the broadcast of window reports.
#include "WndMgrList.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// Holds pointers to the live managers and calls each report on them in order of joining. The list
// exists from Create to Free; outside that span Add, Remove and the reports do nothing and Count
// gives 0.
std::unique_ptr<std::vector<IWndMgr*>> GList;

}  // namespace

namespace WndMgrList {

void Create() { GList = std::make_unique<std::vector<IWndMgr*>>(); }
void Free() { GList.reset(); }
bool Exists() { return GList != nullptr; }

void Add(IWndMgr& AManager) {
  if (GList) GList->push_back(&AManager);
}

void Remove(IWndMgr& AManager) {
  if (!GList) return;
  const auto it = std::find(GList->begin(), GList->end(), &AManager);
  // Erasing in place keeps the others in order.
  if (it != GList->end()) GList->erase(it);
}

int Count() { return GList ? static_cast<int>(GList->size()) : 0; }

void Broadcast(const std::function<void(IWndMgr&)>& AReport) {
  // An index stays usable when push_back moves the storage, as an iterator would not; GList is
  // tested each round in case a report frees it.
  for (size_t i = 0; GList && i < GList->size(); ++i) AReport(*(*GList)[i]);
}

void FormAdded(QWidget* AForm) {
  Broadcast([AForm](IWndMgr& AManager) { AManager.FormAdded(AForm); });
}
void FormDestroyed(QWidget* AForm) {
  Broadcast([AForm](IWndMgr& AManager) { AManager.FormDestroyed(AForm); });
}
void CaptionChanged(QWidget* AForm) {
  Broadcast([AForm](IWndMgr& AManager) { AManager.CaptionChanged(AForm); });
}
void ActiveFormChanged() {
  Broadcast([](IWndMgr& AManager) { AManager.ActiveFormChanged(); });
}
void FormListChanged() {
  Broadcast([](IWndMgr& AManager) { AManager.FormListChanged(); });
}

}  // namespace WndMgrList
