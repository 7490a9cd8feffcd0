// The main window's side of the kept settings: its console, size, status bar, kernel and theme.
#pragma once

#include "ClientSettings.h"

// Adapts the main window to the interface through which the client settings are loaded and saved,
// so that side needs no knowledge of the form's widgets. Each setting is a getter for saving and a
// setter for loading, both forwarded to the form, its console or its kernel, or to the current
// theme.
class TQuorbexMainForm;

class TMainFormSettingsTarget : public IClientSettingsTarget {
 public:
  // Keeps a reference and does not own the form, which must outlive this object.
  explicit TMainFormSettingsTarget(TQuorbexMainForm& AForm) : FForm(AForm) {}
  // To be asked before the console and kernel getters, which dereference those objects unchecked.
  bool CanSave() const override;
  int32_t ConsoleZoom() const override;
  void SetConsoleZoom(int32_t AValue) override;
  bool ConsoleOverwrite() const override;
  void SetConsoleOverwrite(bool AValue) override;
  bool MathInputMode() const override;
  void SetMathInputMode(bool AValue) override;
  bool ConsoleHiddenChars() const override;
  void SetConsoleHiddenChars(bool AValue) override;
  bool ConsoleLineHighlight() const override;
  void SetConsoleLineHighlight(bool AValue) override;
  bool ConsoleCaretBeyondEOL() const override;
  void SetConsoleCaretBeyondEOL(bool AValue) override;
  TFormState FormState() const override;
  void SetFormMaximized(bool AValue) override;
  int32_t FormWidth() const override;
  int32_t FormHeight() const override;
  void SetFormWidth(int32_t AValue) override;
  void SetFormHeight(int32_t AValue) override;
  bool StatusBarVisible() const override;
  void SetStatusBarVisible(bool AValue) override;
  bool SaveHistory() const override;
  void SetSaveHistory(bool AValue) override;
  TColor UxColor() const override;
  void SetUxColor(TColor AValue) override;

 private:
  TQuorbexMainForm& FForm;
};
