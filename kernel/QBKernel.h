// The kernel: one language session with its stores, context, history, buffers, work queue and worker thread.
#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "QBCommandHistory.h"
#include "QBEvent.h"
#include "QBExecutionContext.h"
#include "QBKernelChannel.h"
#include "QBObjectRegistry.h"
#include "QBOutputBuffers.h"
#include "QBPropStores.h"

// The kernel state reported with every state notice.
enum TExecState : uint8_t { esReady, esRunning, esPausing, esPaused, esAborting };
// TExecStateEx (QBKernelChannel.h) is a TExecState, or -1: the work queue changed (notices only).
constexpr TExecStateEx QueueChangedState = -1;
// "Ready", "Running", "Pausing...", "Paused", "Aborting..."; "Unknown" for any other value.
String ExecStateName(int32_t AState);

// One of the kernel's events as evaluation sees it.
class TQBKernelEvent : public TKernelEvent, public TEvent {
 public:
  using TEvent::TEvent;
};

class TQBKernel : private IPropStoreKernel, private TKernelChannelHost {
 public:
  // The kernel version, also what "kernel.version" reads.
  static constexpr TVersion Version{3, 1, 0, 0};
  // The confirmation value every caller of GetVariableRef passes.
  static constexpr uint8_t VariableRefKey = 0xA5;

  using TCmdHistoryItem = ::TCmdHistoryItem;

  // A queued command as EvaluateAsync returns it and WorkQueue lists it.
  struct TWorkQueueItem {
    TQBKernel* Kernel = nullptr;
    TGUID UID;
    TDateTime Enqueued = 0;
    TDateTime Dequeued = 0;  // 0 while queued
    String Cmd;
    // Kernel, a new GUID (the empty one when none can be made), now, the command.
    static TWorkQueueItem Create(TQBKernel* AKernel, const String& ACmd);
    // Five lines "UID: …", "Status: …", "Enqueued: …", "Dequeued: …", "Command: …" joined by CR LF.
    String ToString() const;
  };

  // Receives each finished queued job on the GUI thread; the result is borrowed for the call.
  using TOutputHandler = std::function<void(const TWorkQueueItem& AWorkItem, const TQuorbexObject* AResult)>;

  enum TIdentType : uint8_t { itFunction, itOperator, itVariable, itFcnVariable };
  // A set of TIdentType: bit n for kind n.
  using TIdentTypes = uint8_t;
  static constexpr TIdentTypes IdentTypeBit(TIdentType AType) { return static_cast<TIdentTypes>(1u << AType); }
  static constexpr TIdentTypes AllIdentTypes = 0x0F;

  // One function, operator or variable for the identifier panel and completion.
  struct TIdentInfo {
    TIdentType IdentType = itFunction;
    TQuorbexObjectClass ClassType = nullptr;  // variables: the class of the value
    String TypeName;                          // variables: the value's type name
    String Name;
    TOperator Operator = TOperator::oUnaryPlus;  // operators only
    TIdentAttribs Attributes = 0;                // variables only
    String Preview;                              // for the front end's use

    static TIdentInfo CreateFcn(const String& AName);
    static TIdentInfo CreateOp(TOperator AOperator);
    static TIdentInfo CreateVar(TIdentType AType, const String& AName, TIdentAttribs AAttributes,
                                const String& ATypeName, TQuorbexObjectClass AClass);
    // "%s (%s)": the name and "constant", "function", "operator", "variable" or "user-defined function".
    String FullDescription() const;
  };

  // Whether taking the client lock paused the worker (then releasing it resumes the worker).
  struct TLockInfo {
    bool Paused = false;
  };

  // The worker thread runs when the constructor returns. The creating thread is the kernel's GUI thread.
  TQBKernel();
  // Aborts the running job (its result is not delivered) and waits for the worker before freeing anything.
  ~TQBKernel() override;
  TQBKernel(const TQBKernel&) = delete;
  TQBKernel& operator=(const TQBKernel&) = delete;

  // Writes the banner "Quorbex kernel 3.1.0" and a line break to the console (command 11).
  void Init();

  // Evaluates on the calling thread. The result is borrowed: "ans" or the last error, valid until the next
  // evaluation. nullptr while the kernel is being destroyed. Tokenizer and parser exceptions reach the
  // caller; off the worker the client lock is taken first (EObjStoreLocked "Object store is locked.").
  const TQuorbexObject* Evaluate(const String& AExpr);
  // Queues the text for the worker; while destroying nothing is queued and the item is all zero.
  TWorkQueueItem EvaluateAsync(const String& AExpr);
  // The running job first (when there is one), then the queue in order.
  std::vector<TWorkQueueItem> WorkQueue() const;

  // Abort, pause and resume; any thread.
  void AbortCurrent();
  // The current job when it has this UID, else the queued items with it.
  void AbortJob(const TGUID& AID);
  void AbortAll();
  void Pause();
  void Resume();

  // The client object-store lock of a thread other than the worker: pauses a running job for at most
  // 500 ms, then tries the lock. Re-entrant; each lock needs its own unlock.
  bool TryLockObjStore(TLockInfo& ALockInfo);
  // Raises EObjStoreLocked "Object store is locked." when TryLockObjStore fails.
  void LockObjStore(TLockInfo& ALockInfo);
  // Raises EKernelException "Client hasn't locked the object store." without a client lock.
  void UnlockObjStore(const TLockInfo& ALockInfo);
  // The stored object itself, for a client holding the lock; a wrong key gives nullptr.
  TQuorbexObject* GetVariableRef(const String& AName, uint8_t AKey);
  bool VariableExists(const String& AName);

  // Variables: every store cleared; the predefined constants (re)defined in the global store. Callers hold
  // the object-store lock (a job, or a client lock) or run while no job does.
  void ClearAllVars();
  void LoadDefVars();

  // Command history (0-based).
  void AddHistoryItem(std::unique_ptr<TCmdHistoryItem> AItem);
  void ClearCommandHistory();
  // A copy of the item (taken under the history lock), nullptr outside 0 .. length − 1.
  std::unique_ptr<TCmdHistoryItem> GetCommandHistoryItem(int32_t Index) const;
  int32_t CommandHistoryLength() const;
  bool SaveHistResults() const override;
  void SetSaveHistResults(bool AValue);
  TCommandHistory& CommandHistory() { return FCommandHistory; }

  // Output buffers.
  void BufferAppend(const String& ABufferName, const String& AText);
  void ClearBuffer(const String& ABufferName);
  void RemoveBuffer(const String& ABufferName);
  void ClearAllBuffers();
  String GetBufferText(const String& ABufferName) const;
  std::vector<String> GetBuffers() const;

  // Functions, operators and variables whose lower-cased names contain AText lower-cased, sorted by kind and
  // name; variables are read under the client lock.
  std::vector<TIdentInfo> GetMatchingIdents(TIdentTypes ATypes, const String& AText, bool AHideSystem);

  // The command channel: on the GUI thread the front end's handler, then the kernel's own; elsewhere a send
  // to the GUI thread. False for an unhandled command and while destroying.
  bool Perform(uint32_t ACommand, intptr_t AParam1 = 0, intptr_t AParam2 = 0, intptr_t AParam3 = 0,
               intptr_t AParam4 = 0) override;

  TExecState State() const { return FState; }
  TDateTime StartTime() const override { return FStartTime; }
  TGUID SessionID() const override { return FSessionID; }
  TObjStoreStack* StoreStack() { return FStoreStack.get(); }
  TQuorbexObjStore* GlobalStore() { return FGlobal.get(); }
  bool AsyncRunning() const { return FAsyncRunning; }
  bool Destroying() const { return FDestroying; }
  TPropertyStore* PropStore() { return FPropStore.get(); }
  TPropertyStore* PropertyStore() { return FPropStore.get(); }
  TExecutionContext* Context() { return FContext.get(); }
  TFormatOptions FormatOptions() const;
  void SetFormatOptions(const TFormatOptions& AValue);
  std::thread::id GUIThread() const { return FGUIThread; }
  bool OnGUIThread() const { return std::this_thread::get_id() == FGUIThread; }
  bool OnWorkerThread() const { return std::this_thread::get_id() == FWorkerID; }

  // The documentation examples' mode: file-writing functions refuse (the front end's commands are the
  // command handler's to refuse).
  bool Restricted() const { return FRestricted; }
  void SetRestricted(bool AValue) { FRestricted = AValue; }

  // Set before Init, on the GUI thread.
  void SetOnCommand(TCommandHandler AHandler) { FCommandHandler = std::move(AHandler); }
  void SetOnOutput(TOutputHandler AHandler) { FOutputHandler = std::move(AHandler); }
  void SetOnQueueChanged(TQueueChangedEvent AHandler) { FOnQueueChanged = std::move(AHandler); }
  const TCommandHandler& OnCommand() const { return FCommandHandler; }
  const TOutputHandler& OnOutput() const { return FOutputHandler; }
  const TQueueChangedEvent& OnQueueChanged() const { return FOnQueueChanged; }
  // The callback window, pumped by the GUI thread (or the front end's loop through the wake hook).
  TMessageWindow* CallbackWindow() const { return FChannel ? FChannel->Window() : nullptr; }
  TKernelChannel* Channel() const { return FChannel.get(); }

  // The events, for the execution context.
  TQBKernelEvent* AbortCurrentEvent() { return FAbortCurrentEvent.get(); }
  TQBKernelEvent* ResumeEvent() { return FResumeEvent.get(); }
  TQBKernelEvent* EnterPauseEvent() { return FEnterPauseEvent.get(); }
  TQBKernelEvent* PauseEvent() { return FPauseEvent.get(); }
  bool AbortRequested() const { return FRequests.load() & RequestAbort; }
  bool EnterPauseRequested() const { return FRequests.load() & RequestPause; }
  void SetEnterPause(bool AValue) { SetRequest(RequestPause, AValue); }
  // Non-zero while an abort or a pause is requested: the one word the evaluator polls.
  const std::atomic<uint8_t>* Requests() const { return &FRequests; }
  // Reached through the context's NotifyPause / NotifyResume on the worker.
  void EnterPausedState();
  void LeavePausedState();
  // A property read on the GUI thread: GetValue of the root store, through the window from elsewhere.
  TQBObjectPtr ReadProperty(const String& AKey);

 private:
  class TObjStoreLock;
  struct TJobResult;

  TDateTime FStartTime = 0;
  TGUID FSessionID;
  std::thread::id FGUIThread;
  std::recursive_timed_mutex FObjStoreCS;
  TCommandHistory FCommandHistory;
  TOutputBuffers FBuffers;
  std::unique_ptr<TQuorbexObjStore> FGlobal;
  std::unique_ptr<TObjStoreStack> FStoreStack;
  std::unique_ptr<TPropertyStore> FPropStore;
  std::unique_ptr<TExecutionContext> FContext;
  TCommandHandler FCommandHandler;
  TOutputHandler FOutputHandler;
  TQueueChangedEvent FOnQueueChanged;
  std::unique_ptr<TKernelChannel> FChannel;

  std::unique_ptr<TQBKernelEvent> FAbortCurrentEvent, FResumeEvent, FEnterPauseEvent, FPauseEvent, FWorkEvent;
  mutable std::mutex FWorkQueueCS;
  std::deque<TWorkQueueItem> FWorkQueue;
  TWorkQueueItem FCurrentJob;
  std::thread FAsyncExecuter;
  std::atomic<std::thread::id> FWorkerID;
  std::atomic<bool> FTerminated{false};

  std::atomic<int32_t> FClientObjStoreLock{0};
  std::atomic<TExecState> FState{esReady};
  std::atomic<bool> FAsyncRunning{false};
  std::atomic<bool> FRestricted{false};
  std::atomic<bool> FDestroying{false};
  static constexpr uint8_t RequestAbort = 1, RequestPause = 2;
  std::atomic<uint8_t> FRequests{0};
  void SetRequest(uint8_t ABit, bool AValue) {
    if (AValue)
      FRequests.fetch_or(ABit);
    else
      FRequests.fetch_and(static_cast<uint8_t>(~ABit));
  }

  void Execute();  // the worker loop
  bool Dequeue(TWorkQueueItem& AItem);
  void RunJob(const TWorkQueueItem& AItem);
  void ClearCurrentJob();
  void ClearWorkQueue();
  // The worker's side of RunJob: the result object to deliver and whether it is an error.
  const TQuorbexObject* EvaluateCore(const String& AExpr);
  void NotifyStateChanged(TExecState AState, bool AError);
  void NotifyQueueChanged();
  void StopWorker();

  // The callback window's host side, on the GUI thread.
  bool IsDestroying() const override { return FDestroying; }
  bool DeliverJobResult(const void* AWorkItem, const TQuorbexObject* AResult) override;
  TQBObjectPtr GetPropertyValue(const String& APath) override;
  bool QueueChanged(TExecStateEx AState, bool AError) override;
  const TCommandHandler& CommandHandler() const override { return FCommandHandler; }
  TCmdRes KernelCommand(uint32_t ACommand, intptr_t AParam1, intptr_t AParam2, intptr_t AParam3,
                        intptr_t AParam4) override;
};
