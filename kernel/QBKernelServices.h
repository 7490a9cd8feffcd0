// What the value classes need of the kernel: the command channel, its object wrapper and function values.
#pragma once

#include <cstdint>
#include <vector>

#include "QBObjectBase.h"

// One of the kernel's thread events as evaluation hands it back to the kernel; the kernel implements it.
class TKernelEvent {
 public:
  virtual ~TKernelEvent() = default;
};

// The kernel's command channel and what expression nodes need of the kernel; the kernel provides the
// implementation.
class TExecutionContextRef {
 public:
  virtual ~TExecutionContextRef() = default;
  // Runs a numbered command on the GUI thread; True when it was handled successfully.
  virtual bool Perform(int32_t ACommand, intptr_t AParam1, intptr_t AParam2, intptr_t AParam3, intptr_t AParam4) = 0;

  // What expression nodes ask of the kernel. The defaults describe a context without variables, abort, pause
  // or events (a small context of tests and tools); the kernel overrides them all.
  // The stored object of the innermost visible variable of that name (borrowed), or False.
  virtual bool TryGetVariable(const String& AName, const TQuorbexObject*& AValue) { return false; }
  // The nesting of function-node evaluations.
  virtual void EnterFcn() { ++FRecursionDepth; }
  virtual void LeaveFcn() { --FRecursionDepth; }
  virtual int32_t RecursionDepth() { return FRecursionDepth; }
  // The kernel's abort and pause-request flags.
  virtual bool AbortCurrent() { return false; }
  virtual bool EnterPause() { return false; }
  // nullptr when the kernel has no such event.
  virtual TKernelEvent* AbortCurrentEvent() { return nullptr; }
  virtual TKernelEvent* ResumeEvent() { return nullptr; }
  virtual void NotifyPause() {}
  virtual void NotifyResume() {}
  // Waits without time-out until one of the two events is signalled: 0 for the first, 1 for the second;
  // a failed wait raises.
  virtual int32_t WaitForEither(TKernelEvent* AFirst, TKernelEvent* ASecond) {
    throw EInvalidOperation(u"The context has no events to wait for.");
  }

 private:
  int32_t FRecursionDepth = 0;
};

// The context passed where an untyped object is expected (the save operation's context argument).
struct TExecutionContextRefObject {
  TExecutionContextRef* Context = nullptr;
};

class TQBExprNode;

// Base of function values; the kernel derives its built-in and user-defined function values from it.
class TQuorbexFunctionObject : public TQuorbexObject {
  QBO_CLASS(TQuorbexFunctionObject, TQuorbexObject)
 public:
  // Calls the function with the values held by the children of AArgNode (moved out of them); nullptr for
  // no arguments. The result is the caller's; a failure of the callee raises ERuntimeException.
  virtual TQBObjectPtr Execute(TExecutionContextRef* AContext, TQBExprNode* AArgNode) = 0;
  // With argument values handed over to the call.
  virtual TQBObjectPtr Execute(TExecutionContextRef* AContext, std::vector<TQBObjectPtr> AValues) = 0;
  // With borrowed argument values, which the call clones.
  virtual TQBObjectPtr Execute(TExecutionContextRef* AContext, const std::vector<const TQuorbexObject*>& AValues) = 0;
  String GetAsSingleLineText(const TFormatOptions&) const override { return ToString(); }

 protected:
  TQuorbexFunctionObject() = default;
};
