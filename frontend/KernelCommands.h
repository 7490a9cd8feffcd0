// The front end's side of the kernel's command channel: the numbered commands it serves on the GUI thread. The
// kernel offers every command here first and serves those left unhandled itself.
#pragma once

#include <cstdint>

#include "FrontEndPorts.h"
#include "QBKernelChannel.h"

class TKernelCommands {
 public:
  explicit TKernelCommands(IConsole& AConsole) : FConsole(AConsole) {}
  virtual ~TKernelCommands() = default;

  // One command with its four pointer-sized parameters (all the sender's). Console output (11) without a buffer
  // name writes the text (parameter 2) with its line class (parameter 3; none: no class) to the console.
  virtual TCmdRes Execute(uint32_t ACommand, intptr_t AParam1, intptr_t AParam2, intptr_t AParam3, intptr_t AParam4);

 protected:
  IConsole& FConsole;
};

// A command's text parameter: a zero-terminated UTF-16 text; nil reads as empty.
String CommandText(intptr_t AParam);
