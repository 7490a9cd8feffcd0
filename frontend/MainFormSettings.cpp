// The settings applied to and read from the main window's parts.
#include "MainFormSettings.h"

#include <algorithm>

#include "MainForm.h"
#include "TextEditor.h"
#include "Zux.h"

namespace {
// What the console's zoom can take, in percent.
constexpr int32_t MinConsoleZoom = 10, MaxConsoleZoom = 500;
}  // namespace

// Settings pass between the window and IClientSettingsTarget here: getters read the live console,
// kernel, window and theme, and setters write straight back to them, so no copy of a value is
// kept. CanSave is true just when both the console and the kernel exist. The console and kernel
// accessors below use their pointers without a check, so they need those objects to be there.
bool TMainFormSettingsTarget::CanSave() const { return FForm.Console() && FForm.Kernel(); }
int32_t TMainFormSettingsTarget::ConsoleZoom() const { return FForm.Console()->Zoom(); }
// A stored value outside the range is pulled to the nearer end: 5 becomes 10 and 900 becomes 500.
void TMainFormSettingsTarget::SetConsoleZoom(int32_t AValue) {
  FForm.Console()->SetZoom(std::clamp(AValue, MinConsoleZoom, MaxConsoleZoom));
}
bool TMainFormSettingsTarget::ConsoleOverwrite() const { return FForm.Console()->Overwrite(); }
void TMainFormSettingsTarget::SetConsoleOverwrite(bool AValue) { FForm.Console()->SetOverwrite(AValue); }
bool TMainFormSettingsTarget::MathInputMode() const { return FForm.MathInputMode(); }
// The form's setter also calls DelaySaveSettings(csMathIM), so applying the value asks for a
// delayed save as well.
void TMainFormSettingsTarget::SetMathInputMode(bool AValue) { FForm.SetMathInputMode(AValue); }
bool TMainFormSettingsTarget::ConsoleHiddenChars() const { return FForm.Console()->ShowHiddenCharacters(); }
void TMainFormSettingsTarget::SetConsoleHiddenChars(bool AValue) { FForm.Console()->SetShowHiddenCharacters(AValue); }
bool TMainFormSettingsTarget::ConsoleLineHighlight() const { return FForm.Console()->LineHighlight(); }
void TMainFormSettingsTarget::SetConsoleLineHighlight(bool AValue) { FForm.Console()->SetLineHighlight(AValue); }
bool TMainFormSettingsTarget::ConsoleCaretBeyondEOL() const { return FForm.Console()->CaretAfterEOL(); }
void TMainFormSettingsTarget::SetConsoleCaretBeyondEOL(bool AValue) { FForm.Console()->SetCaretAfterEOL(AValue); }

TFormState TMainFormSettingsTarget::FormState() const {
  const Qt::WindowStates s = FForm.windowState();
  // Tested first because Qt can set both flags at once: a minimized window that was maximized
  // reports Minimized.
  if (s & Qt::WindowMinimized) return TFormState::Minimized;
  return s & Qt::WindowMaximized ? TFormState::Maximized : TFormState::Normal;
}
void TMainFormSettingsTarget::SetFormMaximized(bool AValue) {
  // Changes the one flag and keeps the others, so a minimized window stays minimized.
  FForm.setWindowState(AValue ? (FForm.windowState() | Qt::WindowMaximized) : (FForm.windowState() & ~Qt::WindowMaximized));
}
// The size of the normal window: while maximized that is the one it comes back to.
int32_t TMainFormSettingsTarget::FormWidth() const { return FForm.width(); }
int32_t TMainFormSettingsTarget::FormHeight() const { return FForm.height(); }
// The window's own limits bound a stored size (its minimum, the largest size the window system takes).
void TMainFormSettingsTarget::SetFormWidth(int32_t AValue) { FForm.resize(std::max(AValue, 0), FForm.height()); }
// Each of the two size setters passes the current other dimension, so they can be called in either
// order; a negative value becomes 0.
void TMainFormSettingsTarget::SetFormHeight(int32_t AValue) { FForm.resize(FForm.width(), std::max(AValue, 0)); }

// Asks whether the bar would show if the form did, so a form that is still hidden does not make it
// read as false.
bool TMainFormSettingsTarget::StatusBarVisible() const { return FForm.ConsoleStatusBar->isVisibleTo(&FForm); }
void TMainFormSettingsTarget::SetStatusBarVisible(bool AValue) { FForm.ConsoleStatusBar->setVisible(AValue); }
bool TMainFormSettingsTarget::SaveHistory() const { return FForm.Kernel()->SaveHistResults(); }
void TMainFormSettingsTarget::SetSaveHistory(bool AValue) { FForm.Kernel()->SetSaveHistResults(AValue); }
TColor TMainFormSettingsTarget::UxColor() const { return TUx::CurrentTheme().ActiveCaptionColor; }
// Builds a whole theme from the one colour and makes it the current one.
void TMainFormSettingsTarget::SetUxColor(TColor AValue) { TUx::ThemeUpdate(TUxTheme(AValue)); }
