// What the value classes need of the kernel: the command channel, its object wrapper and function values.
#pragma once

#include <cstdint>

#include "QBObjectBase.h"

// The kernel's command channel; the kernel provides the implementation.
class TExecutionContextRef {
 public:
  virtual ~TExecutionContextRef() = default;
  // Runs a numbered command on the GUI thread; True when it was handled successfully.
  virtual bool Perform(int32_t ACommand, intptr_t AParam1, intptr_t AParam2, intptr_t AParam3, intptr_t AParam4) = 0;
};

// The context passed where an untyped object is expected (the save operation's context argument).
struct TExecutionContextRefObject {
  TExecutionContextRef* Context = nullptr;
};

// Base of function values; the kernel derives its built-in and user-defined function values from it.
class TQuorbexFunctionObject : public TQuorbexObject {
  QBO_CLASS(TQuorbexFunctionObject, TQuorbexObject)
 protected:
  TQuorbexFunctionObject() = default;
};
