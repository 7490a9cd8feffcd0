// The console's input road on the main window's side: lines to the kernel and the characters it takes over.
#include "ConsoleInput.h"

#include "JobOutput.h"

bool IsBlankInput(const String& AInput) {
  for (char16_t c : AInput)
    if (c > u' ') return false;
  return true;
}

void TConsoleInput::CliInput(String& AInput, bool& NewPrompt) {
  if (!FKernel) return;
  if (IsBlankInput(AInput)) {
    if (FConsole.CliHistoryCount() == 0) {
      NewPrompt = false;
      return;
    }
    AInput = FConsole.GetCliHistory(FConsole.CliHistoryCount() - 1);
  }
  // The job's result comes back through the kernel's output handler.
  FKernel->EvaluateAsync(AInput);
}

void TConsoleInput::GetPromptClass(String& AClassName) { AClassName = PromptClass; }
