// TVisFrm: the top-level window that shows one diagram or scene outside the main window — placed beside the main
// window, white, dimmed while modal dialogs run, with "Set size..." and "Close and discard" in its window menu and in
// the context menu of the control it holds, the
// key "s" for "Set size...", a kept width-to-height ratio, and a close that hides it (Shift held: frees it).
#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>
#include <vector>

class QAction;
class QMenu;

class TVisFrm : public QWidget {
  Q_OBJECT
 public:
  static constexpr int32_t CmdSetSize = 101, CmdCloseAndDiscard = 102;

  // Placed, hidden, with an empty caption and no content; owned by AOwner (the main window).
  explicit TVisFrm(QWidget* AOwner, int32_t ADummy = 0);
  ~TVisFrm() override;

  // The diagram or scene control shown in the window: "Set size..." and "Close and discard" join the end of its
  // context menu, where a user reaches them whatever the window manager does with the window menu's keys. They
  // leave it again when the window goes, even if the control has moved on (docked).
  void Hold(QWidget& AControl);

  double Aspect() const { return FAspect; }
  // 101 "Set size...", 102 "Close and discard"; other commands do nothing.
  void SysCommand(int32_t ACommand);
  QMenu* WindowMenu() const { return FWindowMenu; }

  // Whether Shift is held as a close is handled (the platform's key state; a test's or driver's stand-in).
  static std::function<bool()> ShiftHeld;

 protected:
  void resizeEvent(QResizeEvent* AEvent) override;
  void closeEvent(QCloseEvent* AEvent) override;
  // A new caption reaches the window managers.
  void changeEvent(QEvent* AEvent) override;
  bool eventFilter(QObject* AWatched, QEvent* AEvent) override;

 private:
  double FAspect = 0;
  bool FCorrecting = false;
  QMenu* FWindowMenu = nullptr;
  QPointer<QWidget> FControl;
  // A separator and the two commands, as the control's own menu items.
  std::vector<QAction*> FControlItems;
};
