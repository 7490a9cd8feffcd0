// The Qt implementations of the platform's GUI interfaces: clipboard, timer, save dialog, beep and lock keys.
#pragma once

#include <QTimer>

#include <functional>

#include "QBTimer.h"

// A GUI timer on QTimer; OnTimer runs on the GUI thread at every interval while enabled.
class TQtTimer : public TTimer {
 public:
  explicit TQtTimer(int32_t AIntervalMs, std::function<void()> AOnTimer = nullptr);
  bool Enabled() const override { return FTimer.isActive(); }
  void SetEnabled(bool AValue) override;
  int32_t Interval() const { return FTimer.interval(); }
  void SetInterval(int32_t AIntervalMs) { FTimer.setInterval(AIntervalMs); }
  std::function<void()> OnTimer;

 private:
  QTimer FTimer;
};

// Installs the Qt clipboards (formats and Unicode text), the file-save dialog, the beep and, on X11, the lock-key
// source; a QApplication must exist. RemoveQtPlatformServices puts the headless ones back.
void InstallQtPlatformServices();
void RemoveQtPlatformServices();
