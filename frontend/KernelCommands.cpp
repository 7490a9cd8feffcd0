// The front end's side of the kernel's command channel.
#include "KernelCommands.h"

String CommandText(intptr_t AParam) {
  return AParam ? String(reinterpret_cast<const char16_t*>(AParam)) : String();
}

TCmdRes TKernelCommands::Execute(uint32_t ACommand, intptr_t AParam1, intptr_t AParam2, intptr_t AParam3,
                                 intptr_t AParam4) {
  switch (ACommand) {
    case pcOutput:
      // Output to a named buffer belongs to the text-buffer windows.
      if (AParam1) return TCmdRes::Unhandled();
      FConsole.CliWrite(CommandText(AParam2), CommandText(AParam3));
      return true;
    default: return TCmdRes::Unhandled();
  }
}
