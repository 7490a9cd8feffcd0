// The settings the front end keeps between runs in the user's registry, "Software\Kestrane\Quorbex": what each one
// stands for, loading them, writing them at once or batched by a restartable one-second timer.
#pragma once

#include <cstdint>

#include "QBSysColors.h"
#include "QBString.h"

class TRegistryStore;
class TTimer;

// The bit number is the ordinal.
enum TClientSetting : uint32_t {
  csConsoleZoom = 1u << 0,
  csConsoleOverwrite = 1u << 1,
  csMathIM = 1u << 2,
  csConsoleHiddenChars = 1u << 3,
  csConsoleLineHighlight = 1u << 4,
  csConsoleCaretBeyondEOL = 1u << 5,
  csFormSize = 1u << 6,
  csStatusBarVisible = 1u << 7,
  csSaveHistory = 1u << 8,
  csUxColor = 1u << 9,
  csFirstRun = 1u << 10,
};
// A set of TClientSetting bits.
using TClientSettings = uint32_t;
constexpr TClientSettings AllClientSettings = 0x7FF;

extern const String ClientSettingsKey;  // "\Software\Kestrane\Quorbex\"

enum class TFormState : uint8_t { Normal, Minimized, Maximized };

// What the settings stand for in the running program: the console, the main window, the kernel and the theme.
class IClientSettingsTarget {
 public:
  virtual ~IClientSettingsTarget() = default;
  // False before the console and the kernel exist and after they are gone: nothing is written then.
  virtual bool CanSave() const = 0;
  virtual int32_t ConsoleZoom() const = 0;
  virtual void SetConsoleZoom(int32_t AValue) = 0;
  virtual bool ConsoleOverwrite() const = 0;
  virtual void SetConsoleOverwrite(bool AValue) = 0;
  virtual bool MathInputMode() const = 0;
  virtual void SetMathInputMode(bool AValue) = 0;
  virtual bool ConsoleHiddenChars() const = 0;
  virtual void SetConsoleHiddenChars(bool AValue) = 0;
  virtual bool ConsoleLineHighlight() const = 0;
  virtual void SetConsoleLineHighlight(bool AValue) = 0;
  virtual bool ConsoleCaretBeyondEOL() const = 0;
  virtual void SetConsoleCaretBeyondEOL(bool AValue) = 0;
  virtual TFormState FormState() const = 0;
  virtual void SetFormMaximized(bool AValue) = 0;
  virtual int32_t FormWidth() const = 0;
  virtual int32_t FormHeight() const = 0;
  virtual void SetFormWidth(int32_t AValue) = 0;
  virtual void SetFormHeight(int32_t AValue) = 0;
  virtual bool StatusBarVisible() const = 0;
  virtual void SetStatusBarVisible(bool AValue) = 0;
  virtual bool SaveHistory() const = 0;
  virtual void SetSaveHistory(bool AValue) = 0;
  virtual TColor UxColor() const = 0;
  // A new theme from the colour.
  virtual void SetUxColor(TColor AValue) = 0;
};

class TClientSettingsKeeper {
 public:
  TClientSettingsKeeper(IClientSettingsTarget& ATarget, TRegistryStore& AStore);

  // The settings saver's timer (interval 1000 ms, its tick the flush); until it is given, marked settings stay
  // pending.
  void SetTimer(TTimer* ATimer);
  // Applies the requested settings that are stored. A value of the wrong type raises the registry's data-type
  // error; what was applied before it stays.
  void LoadSettings(TClientSettings ASettings);
  // Writes the requested settings at once, in one rewrite of the store. A failed write raises.
  void SaveSettings(TClientSettings ASettings);
  // Marks the settings pending and restarts the timer's full interval.
  void DelaySaveSettings(TClientSettings ASettings);
  // The tick: stops the timer, writes the pending set and only then clears it (a failed write keeps it).
  void DelaySaveSettingsTimerTimer();
  TClientSettings Pending() const { return FDelaySaveSettings; }
  // Set by loading: the key exists and holds no "NotFirstRun".
  bool FirstRun() const { return FFirstRun; }

 private:
  IClientSettingsTarget& FTarget;
  TRegistryStore& FStore;
  TTimer* FTimer = nullptr;
  TClientSettings FDelaySaveSettings = 0;
  bool FFirstRun = false;
};
