// The front end's settings in the registry.
#include "ClientSettings.h"

#include "QBKernelDefs.h"
#include "QBRegistryKey.h"
#include "QBTimer.h"

// Loading and saving both open this path; if it changes, values stored under the old one are no
// longer read.
const String ClientSettingsKey = u"\\Software\\Kestrane\\Quorbex\\";

// Only references are kept, so the target and the store must outlive the keeper.
TClientSettingsKeeper::TClientSettingsKeeper(IClientSettingsTarget& ATarget, TRegistryStore& AStore)
    : FTarget(ATarget), FStore(AStore) {}

void TClientSettingsKeeper::SetTimer(TTimer* ATimer) {
  FTimer = ATimer;
  // The timer is borrowed and its handler captures this, so it must not tick once the keeper is
  // gone.
  if (FTimer) FTimer->OnTimer = [this](TTimer*) { DelaySaveSettingsTimerTimer(); };
}

void TClientSettingsKeeper::LoadSettings(TClientSettings ASettings) {
  TRegistry reg(FStore);
  // The key is opened without being created. When it is missing, nothing is applied and FFirstRun
  // stays as it was.
  if (!reg.OpenKey(ClientSettingsKey, false)) return;
  // A setting is applied only if it was both requested and stored; otherwise the target keeps its
  // current value.
  auto has = [&](TClientSetting ASetting, const char16_t* AName) { return (ASettings & ASetting) && reg.ValueExists(AName); };
  if (has(csConsoleZoom, u"ConsoleZoom")) FTarget.SetConsoleZoom(reg.ReadInteger(u"ConsoleZoom"));
  if (has(csConsoleOverwrite, u"ConsoleOverwrite")) FTarget.SetConsoleOverwrite(reg.ReadBool(u"ConsoleOverwrite"));
  if (has(csMathIM, u"MathInputMode")) FTarget.SetMathInputMode(reg.ReadBool(u"MathInputMode"));
  if (has(csConsoleHiddenChars, u"ConsoleHiddenChars"))
    FTarget.SetConsoleHiddenChars(reg.ReadBool(u"ConsoleHiddenChars"));
  if (has(csConsoleLineHighlight, u"ConsoleLineHighlight"))
    FTarget.SetConsoleLineHighlight(reg.ReadBool(u"ConsoleLineHighlight"));
  if (has(csConsoleCaretBeyondEOL, u"ConsoleCaretBeyondEOL"))
    FTarget.SetConsoleCaretBeyondEOL(reg.ReadBool(u"ConsoleCaretBeyondEOL"));
  // The size is always saved but restored only where "SaveFormSize" has been set by other means.
  if (!reg.ValueExists(u"SaveFormSize") || !reg.ReadBool(u"SaveFormSize")) ASettings &= ~csFormSize;
  if (ASettings & csFormSize) {
    // A minimized window ignores the stored maximized flag, but the size below is still applied to
    // it.
    if (reg.ValueExists(u"FormMaximized") && FTarget.FormState() != TFormState::Minimized)
      FTarget.SetFormMaximized(reg.ReadBool(u"FormMaximized"));
    if (reg.ValueExists(u"FormWidth") && reg.ValueExists(u"FormHeight")) {
      // Both numbers are read before either is set, so a height of the wrong type raises before
      // the width has changed.
      const int32_t width = reg.ReadInteger(u"FormWidth");
      const int32_t height = reg.ReadInteger(u"FormHeight");
      FTarget.SetFormWidth(width);
      FTarget.SetFormHeight(height);
    }
  }
  if (has(csStatusBarVisible, u"StatusBarVisible")) FTarget.SetStatusBarVisible(reg.ReadBool(u"StatusBarVisible"));
  if (has(csSaveHistory, u"SaveHistory")) FTarget.SetSaveHistory(reg.ReadBool(u"SaveHistory"));
  if (has(csUxColor, u"UxColor")) FTarget.SetUxColor(static_cast<TColor>(reg.ReadInteger(u"UxColor")));
  // Only the presence of the value counts, not its content. Saving csFirstRun is what makes later
  // loads report false.
  if (ASettings & csFirstRun) FFirstRun = !reg.ValueExists(u"NotFirstRun");
}

void TClientSettingsKeeper::SaveSettings(TClientSettings ASettings) {
  if (!FTarget.CanSave()) return;
  TRegistry reg(FStore);
  // A key that cannot be opened or created: nothing is written and nothing reported.
  try {
    if (!reg.OpenKey(ClientSettingsKey, true)) return;
  } catch (const Exception&) {
    return;
  }
  // The writes up to EndUpdate form one rewrite of the store, so a new setting's write belongs
  // between the two calls.
  reg.BeginUpdate();
  if (ASettings & csConsoleZoom) reg.WriteInteger(u"ConsoleZoom", FTarget.ConsoleZoom());
  if (ASettings & csConsoleOverwrite) reg.WriteBool(u"ConsoleOverwrite", FTarget.ConsoleOverwrite());
  if (ASettings & csMathIM) reg.WriteBool(u"MathInputMode", FTarget.MathInputMode());
  if (ASettings & csConsoleHiddenChars) reg.WriteBool(u"ConsoleHiddenChars", FTarget.ConsoleHiddenChars());
  if (ASettings & csConsoleLineHighlight) reg.WriteBool(u"ConsoleLineHighlight", FTarget.ConsoleLineHighlight());
  if (ASettings & csConsoleCaretBeyondEOL) reg.WriteBool(u"ConsoleCaretBeyondEOL", FTarget.ConsoleCaretBeyondEOL());
  if (ASettings & csFormSize) {
    // The state is read once, so the maximized flag and the decision to store the size agree. A
    // minimized window is stored as not maximized.
    const TFormState state = FTarget.FormState();
    reg.WriteBool(u"FormMaximized", state == TFormState::Maximized);
    // The last normal size survives maximizing and minimizing.
    if (state == TFormState::Normal) {
      reg.WriteInteger(u"FormWidth", FTarget.FormWidth());
      reg.WriteInteger(u"FormHeight", FTarget.FormHeight());
    }
  }
  if (ASettings & csStatusBarVisible) reg.WriteBool(u"StatusBarVisible", FTarget.StatusBarVisible());
  if (ASettings & csSaveHistory) reg.WriteBool(u"SaveHistory", FTarget.SaveHistory());
  if (ASettings & csUxColor) reg.WriteInteger(u"UxColor", static_cast<int32_t>(FTarget.UxColor()));
  if (ASettings & csFirstRun) reg.WriteString(u"NotFirstRun", String());
  reg.EndUpdate();
}

void TClientSettingsKeeper::DelaySaveSettings(TClientSettings ASettings) {
  // Marks accumulate: csConsoleZoom (1) followed by csUxColor (512) leaves 513 pending, and one
  // tick writes both. The values are read from the target at the tick, so a burst of changes
  // stores just the last one.
  FDelaySaveSettings |= ASettings;
  RestartTimer(FTimer);
}

void TClientSettingsKeeper::DelaySaveSettingsTimerTimer() {
  // Stopped before the save, so a write that raises is not repeated by the timer on its own; the
  // pending bits wait for the next DelaySaveSettings or a direct call.
  if (FTimer) FTimer->SetEnabled(false);
  SaveSettings(FDelaySaveSettings);
  FDelaySaveSettings = 0;
}
