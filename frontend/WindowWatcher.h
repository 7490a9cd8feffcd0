// The window managers' notices: a front-end window's watcher reports its creation and destruction, and a window
// whose caption changes reports that itself. Window managers register to hear them.
#pragma once

#include <QObject>

#include <vector>

class QWidget;

// What a window manager hears.
class IWindowListener {
 public:
  virtual ~IWindowListener() = default;
  virtual void FormAdded(QWidget* AForm) = 0;
  virtual void FormDestroyed(QWidget* AForm) = 0;
  virtual void CaptionChanged(QWidget* AForm) = 0;
};

// The class-level reports, handed to every registered manager.
class TWndMgr {
 public:
  TWndMgr() = delete;
  static void Register(IWindowListener* AListener);
  static void Unregister(IWindowListener* AListener);
  static void FormAdded(QWidget* AForm);
  static void FormDestroyed(QWidget* AForm);
  static void CaptionChanged(QWidget* AForm);
};

// Owned by a window, which it reports as added now and as destroyed when it dies with the window.
class TWindowWatcher : public QObject {
 public:
  // Exception "Owner must be a form." unless AOwner is a window (null included).
  explicit TWindowWatcher(QWidget* AOwner);
  ~TWindowWatcher() override;
  QWidget* Form() const { return FForm; }

 private:
  QWidget* FForm;
};
