// The console's input road on the main window's side: the entered line to the kernel, the class of new prompt
// lines, and the typed characters it takes over (symbol keys with Ctrl+Shift, math input mode, Tab completion).
#pragma once

#include <functional>

#include "FrontEndPorts.h"
#include "TypingAids.h"

class TConsoleInput {
 public:
  // The identifier search of Tab completion: the filter in, the chosen identifier out (empty: cancelled).
  using TIdentifierSearch = TTypingAids::TIdentifierSearch;

  explicit TConsoleInput(IConsole& AConsole) : FConsole(AConsole) {}

  // The kernel; none: lines go nowhere and the typed characters are still taken over.
  void SetKernel(IJobKernel* AKernel) { FKernel = AKernel; }
  IJobKernel* Kernel() const { return FKernel; }
  // On by default, until the settings say otherwise.
  bool MathInputMode = true;
  TIdentifierSearch SearchIdentifier;

  // Enter on the input line. A blank line repeats the newest history entry; with an empty history it is refused
  // (NewPrompt false: no job, no history entry, no new prompt). Any other line goes to the kernel untrimmed.
  void CliInput(String& AInput, bool& NewPrompt);
  // The class of every new prompt line: "Prompt".
  static void GetPromptClass(String& AClassName);
  // A typed character before the console acts on it (the typing aids); AKey may change or become 0 (consumed).
  // ACtrlShift: both Ctrl and Shift are held.
  void KeyPress(char16_t& AKey, bool ACtrlShift) {
    TTypingAids::KeyPress(FConsole, AKey, ACtrlShift, MathInputMode, SearchIdentifier);
  }

 private:
  IConsole& FConsole;
  IJobKernel* FKernel = nullptr;
};

// The text blank for the console's purposes: nothing but characters up to U+0020.
bool IsBlankInput(const String& AInput);
