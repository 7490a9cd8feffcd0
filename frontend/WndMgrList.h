// The live window managers ("Windows" windows) in the order they registered, and the broadcast of every window
// report to each of them. The list owns none of them; after shutdown every operation does nothing.
#pragma once

#include <functional>

class QWidget;

// What a window manager does with the reports; the "Windows" window implements it.
class IWndMgr {
 public:
  virtual ~IWndMgr() = default;
  // A window was created, destroyed or given a new caption.
  virtual void FormAdded(QWidget* AForm) = 0;
  virtual void FormDestroyed(QWidget* AForm) = 0;
  virtual void CaptionChanged(QWidget* AForm) = 0;
  // The active window changed.
  virtual void ActiveFormChanged() = 0;
  // Any window may ask for the lists to be made anew.
  virtual void FormListChanged() = 0;
};

namespace WndMgrList {

// At start-up, before the first window; at shutdown, after the windows (the managers are neither freed nor told).
void Create();
void Free();
bool Exists();
// A manager appends itself right after its window exists and removes itself first when it is destroyed.
void Add(IWndMgr& AManager);
void Remove(IWndMgr& AManager);
int Count();
// Every manager from the first to the last; the count is read again before each step, so a manager that a report
// removes or adds does not derail the walk.
void Broadcast(const std::function<void(IWndMgr&)>& AReport);

// The class-level reports.
void FormAdded(QWidget* AForm);
void FormDestroyed(QWidget* AForm);
void CaptionChanged(QWidget* AForm);
void ActiveFormChanged();
void FormListChanged();

}  // namespace WndMgrList
