// The start menu of a bottom-bar button: a popup menu that opens upwards from the button's top-left corner, draws
// the button pressed while it is open, and stays closed when the click that closed it lands on the button.
#pragma once

#include <QMenu>

#include <cstdint>
#include <functional>

#include "UxPanel.h"

// The marker in a menu's Tag that makes Popup open it as a start menu.
constexpr int32_t StartMenuTag = 17926;

// The reopen rule on its own: a mouse-down on the button within 100 ms of the menu's closing belongs to the click
// that closed it, and the click that follows must not open the menu again. Times are tick counts in milliseconds.
class TStartMenuState {
 public:
  uint64_t StartMenuCloseTime = 0;  // 0: no closing pending
  bool StartMenuToRemainClosed = false;

  void MenuClosed(uint64_t ANow) { StartMenuCloseTime = ANow; }
  void MouseDown(uint64_t ANow) {
    // Unsigned: a stored time later than now counts as not recent.
    StartMenuToRemainClosed = StartMenuCloseTime != 0 && ANow - StartMenuCloseTime < 100;
    StartMenuCloseTime = 0;
  }
  void MouseUp() { StartMenuToRemainClosed = false; }
  // The click: true when it opens the menu; a click the flag holds back clears it.
  bool ClickOpens() {
    if (!StartMenuToRemainClosed) return true;
    StartMenuToRemainClosed = false;
    return false;
  }
};

enum TPopupAlignment : int32_t { paLeft, paRight, paCenter };

class TPopupMenu : public QMenu {
 public:
  explicit TPopupMenu(QWidget* AParent = nullptr);
  ~TPopupMenu() override;

  int32_t Tag = 0;
  bool AutoPopup = true;
  TPopupAlignment Alignment = paLeft;
  // The button of a start menu; the menu does not own it.
  TUxButton* PopupComponent() const { return FPopupComponent; }
  // Milliseconds of a monotonic clock; tests set their own.
  std::function<uint64_t()> TickClock;
  const TStartMenuState& StartState() const { return FState; }

  // Makes the menu the start menu of AButton: no right-click popup, the marker, the button's click and mouse
  // handlers replaced by the menu's.
  void SetStartButton(TUxButton* AButton);
  // Opens the menu at the screen point X, Y and returns when it has closed. A start menu's bottom edge lies at Y;
  // any other menu opens as Qt's menus do, its top at the point.
  virtual void Popup(int32_t X, int32_t Y);

  void StartButtonClick(QObject* ASender);
  void StartButtonMouseDown();
  void StartButtonMouseUp();

 private:
  TUxButton* FPopupComponent = nullptr;
  TStartMenuState FState;
  uint64_t Now() const;
};
