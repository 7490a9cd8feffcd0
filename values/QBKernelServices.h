// What nodes, the library and the value classes see of the kernel: the execution context, its object wrapper and
// function values.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "QBMessages.h"
#include "QBDateTime.h"
#include "QBGuid.h"
#include "QBObjStore.h"
#include "QBObjectBase.h"

class TPropertyStore;
struct TCmdHistoryItem;

// What the interface's defaults below need of the language above the object model: the function registry, the
// operator table and the property stores. The kernel sets them when it starts; without them a context has no
// functions, no operators and no properties.
struct TExecutionContextHooks {
  std::vector<String> (*FunctionNames)() = nullptr;
  TQBObjectPtr (*OperatorList)() = nullptr;
  TQBObjectPtr (*PropertyValue)(TPropertyStore& AStore, const String& AKey) = nullptr;
};
TExecutionContextHooks& ExecutionContextHooks();

// One of the kernel's thread events as evaluation hands it back to the kernel; the kernel implements it.
class TKernelEvent {
 public:
  virtual ~TKernelEvent() = default;
};

// The kernel's command channel and what expression nodes need of the kernel; the kernel provides the
// implementation.
// What a symbol node remembers of its last lookup: the variable found (or none) in which stack, valid while
// the store generation stays the same.
struct TVariableLookupCache {
  uint64_t Generation = 0;
  const TObjStoreStack* Stack = nullptr;
  TQuorbexVariable* Variable = nullptr;
};

class TExecutionContextRef {
 public:
  virtual ~TExecutionContextRef() = default;
  // Runs a numbered command on the GUI thread; True when it was handled successfully.
  virtual bool Perform(int32_t ACommand, intptr_t AParam1, intptr_t AParam2, intptr_t AParam3, intptr_t AParam4) = 0;

  // What expression nodes ask of the kernel. The defaults describe a context without abort, pause or events
  // (a small context of tests and tools); the kernel overrides them all.
  // The stored object of the innermost visible variable of that name (borrowed), or False; the default
  // looks through StoreStack() and answers False without one.
  virtual bool TryGetVariable(const String& AName, const TQuorbexObject*& AValue);
  // The same for a node that looks up one name again and again: through StoreStack() it answers from
  // ACache while no store has changed; a context without a stack asks TryGetVariable.
  bool TryGetVariable(const String& AName, TVariableLookupCache& ACache, const TQuorbexObject*& AValue);
  // The nesting of function-node evaluations.
  virtual void EnterFcn() { ++FRecursionDepth; }
  virtual void LeaveFcn() { --FRecursionDepth; }
  virtual int32_t RecursionDepth() { return FRecursionDepth; }
  // The depth counter and request word of a context that keeps them in plain memory, so that a function
  // node counts and polls without virtual calls; both nullptr in a context that answers through the calls
  // above and Requests below.
  std::atomic<int32_t>* DirectDepth() const { return FDirectDepth; }
  const std::atomic<uint8_t>* DirectRequests() const { return FDirectRequests; }
  // True in a kernel of documentation examples: functions that write, delete or create files refuse.
  virtual bool Restricted() { return false; }
  // The kernel's abort and pause-request flags.
  virtual bool AbortCurrent() { return false; }
  virtual bool EnterPause() { return false; }
  // A word that is zero while neither an abort nor a pause is requested, so a poll reads one flag; nullptr
  // makes every poll ask AbortCurrent and EnterPause.
  virtual const std::atomic<uint8_t>* Requests() { return nullptr; }
  // nullptr when the kernel has no such event.
  virtual TKernelEvent* AbortCurrentEvent() { return nullptr; }
  virtual TKernelEvent* ResumeEvent() { return nullptr; }
  virtual void NotifyPause() {}
  virtual void NotifyResume() {}
  // Waits without time-out until one of the two events is signalled: 0 for the first, 1 for the second;
  // a failed wait raises.
  virtual int32_t WaitForEither(TKernelEvent* AFirst, TKernelEvent* ASecond) {
    Raise(TMsg::NoEventsToWaitFor);
  }
  // Waits until one of the events is signalled (an automatic-reset event is then reset): its index; -1
  // after ATimeoutMs milliseconds (a negative time-out waits for ever). Null entries are never signalled.
  virtual int32_t WaitForEvents(const std::vector<TKernelEvent*>& AEvents, int32_t ATimeoutMs) {
    Raise(TMsg::NoEventsToWaitFor);
  }

  // Raises EExpressionException "No context defined." for a missing context.
  static void Validate(const TExecutionContextRef* AContext);

  // Variables. The defaults work on StoreStack() and raise EKernelException "No store stack." without one;
  // nothing here takes the object-store lock: callers run inside a job or hold the client lock.
  // The innermost visible variable of that name (borrowed), or False.
  virtual bool TryGetVariable(const String& AName, TQuorbexVariable*& AVariable);
  // A clone of the variable's value; EUnknownIdentifier "Unknown identifier "%s"." when undefined.
  virtual void GetValue(const String& AName, TQBObjectPtr& AValue);
  // A clone of the object at an assignment-target path.
  virtual void GetValue(const TLValueData& ALValueData, TQBObjectPtr& AValue);
  // The stored object itself (borrowed).
  virtual void GetObjRef(const String& AName, TQuorbexObject*& AValue);
  // The stored object at a path and the store that holds its root.
  virtual TStoreStackRes GetObjRef(const TLValueData& ALValueData, TQuorbexObject*& AValue);
  // Assignment; the store takes the value, also when it refuses.
  virtual void SaveVariable(const String& AName, TQBObjectPtr AValue);
  // The same for a node that stores under one name again and again: while ACache (as TryGetVariable above
  // keeps it) still names the variable, the value goes there without a search.
  void SaveVariable(const String& AName, TVariableLookupCache& ACache, TQBObjectPtr AValue);
  virtual void SaveVariable(const TLValueData& ALValueData, TQBObjectPtr AValue);
  // Removes the innermost variable of that name; False when there is none.
  virtual bool TryRemoveVariable(const String& AName);
  // The names of all visible variables.
  virtual std::vector<String> GetVariableList();
  // (Re)defines the predefined constants in the global store.
  virtual void LoadDefVars();

  // The last failure: a copy, or a new null value when there is none; the caller owns it.
  virtual TQBObjectPtr GetLastError() { return std::make_unique<TQuorbexNullObject>(); }
  // A property by dotted path (os.UserName); a new value the caller owns. Off the GUI thread a store error
  // comes back as a failure value, and nullptr when the kernel cannot answer.
  virtual TQBObjectPtr GetPropVal(const String& AKey);
  // The sorted names of all built-in functions.
  virtual std::vector<String> GetFunctionList();
  // One OpData structure per operator, in enumeration order (a list value).
  virtual TQBObjectPtr GetOperatorList();
  virtual TDateTime StartTime() { return 0; }
  virtual TGUID SessionID() { return TGUID(); }

  // Output buffers.
  virtual void BufferAppend(const String& ABufferName, const String& AText);
  virtual void ClearBuffer(const String& ABufferName);
  virtual void RemoveBuffer(const String& ABufferName);
  virtual String GetBufferText(const String& ABufferName);
  virtual std::vector<String> GetBuffers() { return {}; }
  virtual void ClearAllBuffers() {}

  // Command history with the language's indices: 1 .. n, or -n .. -1 from the newest; anything else raises
  // EKernelException "Index %d out of bounds.".
  virtual int32_t HistLength() { return 0; }
  // A copy with a clone of the result (HistItem) or without it; the caller owns it.
  virtual std::unique_ptr<TCmdHistoryItem> HistItem(int32_t AIndex);
  virtual std::unique_ptr<TCmdHistoryItem> HistItemNoObj(int32_t AIndex);
  virtual void ClearHistory() {}
  // Frees the stored result of that item; the item stays.
  virtual void ClearHistoryRes(int32_t AIndex);
  // Whether new history items keep a clone of their result.
  virtual void SaveHistory(bool AState) {}

  // The automatic-reset event that a pause request signals; nullptr when the kernel has none.
  virtual TKernelEvent* EnterPauseEvent() { return nullptr; }

  // The session's output format options: a copy / replaced by a copy.
  virtual TFormatOptions FormatOptions() { return DefaultFormatOptions; }
  virtual void SetFormatOptions(const TFormatOptions& AValue) {}
  // Only their number options: what the text of a number without a display code of its own reads.
  virtual TFormatOptions::TNumberOptions NumberFormatOptions() { return FormatOptions().Numbers; }

  // The kernel's scope stack and root property store; nullptr in a context without a kernel.
  virtual TObjStoreStack* StoreStack() { return nullptr; }
  virtual TPropertyStore* PropertyStore() { return nullptr; }

 protected:
  // Set once by a context whose EnterFcn, LeaveFcn, RecursionDepth and Requests only read and write these.
  void SetDirectCounters(std::atomic<int32_t>* ADepth, const std::atomic<uint8_t>* ARequests) {
    FDirectDepth = ADepth;
    FDirectRequests = ARequests;
  }

 private:
  int32_t FRecursionDepth = 0;
  std::atomic<int32_t>* FDirectDepth = nullptr;
  const std::atomic<uint8_t>* FDirectRequests = nullptr;

  TObjStoreStack& RequireStoreStack();
};

// The context passed where an untyped object is expected (the save operation's context argument).
struct TExecutionContextRefObject {
  TExecutionContextRef* Context = nullptr;
  TExecutionContextRefObject() = default;
  explicit TExecutionContextRefObject(TExecutionContextRef* ARef) : Context(ARef) {}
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
