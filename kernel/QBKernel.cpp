// The kernel: construction and destruction, synchronous and queued evaluation, the worker loop, abort, pause
// and the client lock on the object stores.
#include "QBKernel.h"
#include "QBMessages.h"

#include <chrono>
#include <new>

#include "QBAllocator.h"
#include "QBCharClass.h"
#include "QBFcnMgr.h"
#include "QBFormat.h"
#include "QBFpMode.h"
#include "QBFunctionValues.h"
#include "QBKernelCommands.h"
#include "QBParser.h"
#include "QBTokenizer.h"

// Runs commands on the caller's thread (Evaluate) or on one worker thread that drains a queue
// (EvaluateAsync, then Execute, Dequeue and RunJob); both ways end in EvaluateCore. FObjStoreCS
// guards the stores during an evaluation, FWorkQueueCS the queue and the current job. Abort and
// pause are request bits paired with events. A client that needs the stores while a job runs asks
// for a pause, the worker gives up the lock in EnterPausedState, and the client's last unlock
// resumes it. Results and state notices leave through FChannel.
String ExecStateName(int32_t AState) {
  switch (AState) {
    case esReady: return u"Ready";
    case esRunning: return u"Running";
    case esPausing: return u"Pausing...";
    case esPaused: return u"Paused";
    case esAborting: return u"Aborting...";
    default: return u"Unknown";
  }
}

namespace {

// The empty GUID also stands for "no running job" in FCurrentJob.
TGUID NewGUIDOrEmpty() {
  TGUID g;
  if (!CreateGUID(g)) g = TGUID();
  return g;
}

}  // namespace

// --- Work items and identifier records ---

TQBKernel::TWorkQueueItem TQBKernel::TWorkQueueItem::Create(TQBKernel* AKernel, const String& ACmd) {
  TWorkQueueItem item;
  item.Kernel = AKernel;
  item.UID = NewGUIDOrEmpty();
  item.Enqueued = NowDateTime();
  item.Cmd = ACmd;
  return item;
}

String TQBKernel::TWorkQueueItem::ToString() const {
  String status = u"Queued";
  // The status is the kernel's state at the moment of the call, not one stored with the item.
  if (Dequeued != 0) status = Kernel ? ExecStateName(Kernel->State()) : String();
  return u"UID: " + GUIDToString(UID) + u"\r\nStatus: " + status + u"\r\nEnqueued: " + DateTimeToStr(Enqueued) +
         u"\r\nDequeued: " + (Dequeued != 0 ? DateTimeToStr(Dequeued) : String(u"Not yet")) + u"\r\nCommand: " + Cmd;
}

TQBKernel::TIdentInfo TQBKernel::TIdentInfo::CreateFcn(const String& AName) {
  TIdentInfo i;
  i.IdentType = itFunction;
  i.Name = AName;
  return i;
}

TQBKernel::TIdentInfo TQBKernel::TIdentInfo::CreateOp(TOperator AOperator) {
  TIdentInfo i;
  i.IdentType = itOperator;
  i.Operator = AOperator;
  i.Name = String(1, TOperatorHelper::Symbol(AOperator));
  return i;
}

TQBKernel::TIdentInfo TQBKernel::TIdentInfo::CreateVar(TIdentType AType, const String& AName, TIdentAttribs AAttributes,
                                                       const String& ATypeName, TQuorbexObjectClass AClass) {
  TIdentInfo i;
  i.IdentType = AType;
  i.Name = AName;
  i.Attributes = AAttributes;
  i.TypeName = ATypeName;
  i.ClassType = AClass;
  return i;
}

String TQBKernel::TIdentInfo::FullDescription() const {
  String kind;
  // Only a plain variable turns into a constant here; a protected variable that holds a function
  // is still described as a user-defined function.
  if (IdentType == itVariable && (Attributes & IdentAttribBit(iaProtected)))
    kind = u"constant";
  else
    switch (IdentType) {
      case itFunction: kind = u"function"; break;
      case itOperator: kind = u"operator"; break;
      case itVariable: kind = u"variable"; break;
      case itFcnVariable: kind = u"user-defined function"; break;
      default: kind = u"unknown";
    }
  return Format(u"%s (%s)", Name, kind);
}

// --- Construction and destruction ---

TQBKernel::TQBKernel() : FGUIThread(std::this_thread::get_id()) {
  TuneAllocatorForLargeValues();
  FStartTime = NowDateTime();
  FSessionID = NewGUIDOrEmpty();
  FCommandHistory.SetSaveResults(false);
  FGlobal = std::make_unique<TQuorbexObjStore>();
  // The stack gets a bare pointer, so FGlobal is made before it and must be freed after it.
  FStoreStack = std::make_unique<TObjStoreStack>(std::vector<TQuorbexObjStore*>{FGlobal.get()});
  FPropStore = std::make_unique<TGlobalPropStore>();
  const IPropStoreKernel* facts = this;
  FPropStore->AddSubstore(std::make_unique<TKernelProperties>(facts), u"kernel");
  FPropStore->AddSubstore(std::make_unique<TSessionProperties>(facts), u"session");
  FContext = std::make_unique<TExecutionContext>(this);
  ::LoadDefVars(*FGlobal);
  FChannel = std::make_unique<TKernelChannel>(*static_cast<TKernelChannelHost*>(this), this);
  FAbortCurrentEvent = std::make_unique<TQBKernelEvent>(true);
  FResumeEvent = std::make_unique<TQBKernelEvent>(true);
  FEnterPauseEvent = std::make_unique<TQBKernelEvent>(false);
  FPauseEvent = std::make_unique<TQBKernelEvent>(true);
  FWorkEvent = std::make_unique<TQBKernelEvent>(false);
  // Started last: Execute uses the events, the channel and the context at once.
  FAsyncExecuter = std::thread([this] { Execute(); });
}

void TQBKernel::StopWorker() {
  if (!FAsyncExecuter.joinable()) return;
  FTerminated = true;
  // The queue is emptied before the abort. A Dequeue that got an item has finished with
  // FWorkQueueCS by then, so its reset of the abort request cannot wipe out the one set next; a
  // later Dequeue finds nothing to run.
  ClearWorkQueue();
  AbortCurrent();
  FWorkEvent->SetEvent();
  // The worker may be sending to the GUI thread (a command, a property read): keep answering until it ends.
  std::atomic<bool> ended{false};
  // join would block this thread, so a helper does it and this one stays free to answer the
  // worker's messages.
  std::thread joiner([&] {
    FAsyncExecuter.join();
    ended = true;
  });
  if (FChannel && FChannel->OnGuiThread())
    FChannel->PumpUntil([&] { return ended.load(); });
  // The helper refers to the local flag, so it must end before this method returns.
  joiner.join();
}

TQBKernel::~TQBKernel() {
  // Set first, so that evaluations, queueing and commands are refused from here on. The channel
  // goes only after the worker, which posts through it, and the stores go last, the stack before
  // the global store it points to.
  FDestroying = true;
  StopWorker();
  if (FChannel) FChannel->DestroyWindow();
  FChannel.reset();
  FContext.reset();
  FPropStore.reset();
  FStoreStack.reset();
  FGlobal.reset();
}

void TQBKernel::Init() {
  const String banner = Format(u"Quorbex kernel %d.%d.%d%s", Version.Major, Version.Minor, Version.Release, u"\r\n");
  // The text travels as a bare pointer inside an integer parameter, so banner has to live until
  // the command is handled.
  Perform(pcOutput, 0, reinterpret_cast<intptr_t>(banner.c_str()), 0, 0);
}

// --- Evaluation ---

// Holds the client lock of a thread other than the worker for one synchronous evaluation.
class TQBKernel::TObjStoreLock {
 public:
  // If the lock is refused, the exception leaves the constructor and the destructor does not run,
  // so nothing is unlocked that was not locked.
  explicit TObjStoreLock(TQBKernel& AKernel) : FKernel(AKernel) { FKernel.LockObjStore(FInfo); }
  // Destructors are noexcept by default: an exception that left this one would end the process.
  ~TObjStoreLock() {
    try {
      FKernel.UnlockObjStore(FInfo);
    } catch (...) {
    }
  }
  TObjStoreLock(const TObjStoreLock&) = delete;
  TObjStoreLock& operator=(const TObjStoreLock&) = delete;

 private:
  TQBKernel& FKernel;
  TLockInfo FInfo;
};

const TQuorbexObject* TQBKernel::Evaluate(const String& AExpr) {
  if (FDestroying) return nullptr;
  // RunJob already holds FObjStoreCS on the worker. A second level of the recursive lock would
  // still be held after the single unlock in EnterPausedState, and no client could get in during a
  // pause.
  if (OnWorkerThread()) return EvaluateCore(AExpr);
  TObjStoreLock lock(*this);
  return EvaluateCore(AExpr);
}

const TQuorbexObject* TQBKernel::EvaluateCore(const String& AExpr) {
  // Parsing comes first: a syntax error leaves by exception before the context, the history, "ans"
  // or the last error is touched.
  std::unique_ptr<TQBExpression> expr = ParseExpression(AExpr);
  auto item = std::make_unique<TCmdHistoryItem>(NowDateTime(), AExpr);
  expr->Context = FContext.get();
  FContext->Init();
  const auto start = std::chrono::steady_clock::now();
  // Flags left by parsing the literals or by earlier work are not this line's faults.
  FpClearFlags();
  expr->Evaluate();
  item->EvalTime = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  TQBExprNode* root = expr->GetRoot();
  // The value is taken out of the tree, which is freed when this method returns.
  TQBObjectPtr result = root ? std::move(root->Value) : nullptr;
  if (!result) result = std::make_unique<TQuorbexNullObject>();
  // Cloned now, because the result is handed over to the last error or to "ans" below.
  if (SaveHistResults()) item->Result = result->Clone();
  const TQuorbexObject* held = result.get();
  // A failure becomes the last error and leaves "ans" alone: if "ans" holds 4, it still holds 4
  // after a line that fails. A success replaces "ans" and clears the last error.
  if (result->Is<TQuorbexFailure>()) {
    FContext->SetLastError(std::unique_ptr<TQuorbexFailure>(static_cast<TQuorbexFailure*>(result.release())));
  } else {
    FGlobal->SetVariable(u"ans", std::move(result), u"This is the result of the last computation.", false);
    TQuorbexVariable* ans = nullptr;
    // The store owns the value now, so the pointer to return is read back from the variable.
    held = FGlobal->TryGetVariable(u"ans", ans) && ans ? ans->ObjRef() : nullptr;
    FContext->SetLastError(nullptr);
  }
  AddHistoryItem(std::move(item));
  return held;
}

TQBKernel::TWorkQueueItem TQBKernel::EvaluateAsync(const String& AExpr) {
  if (FDestroying) return TWorkQueueItem();
  TWorkQueueItem item = TWorkQueueItem::Create(this, AExpr);
  {
    std::lock_guard<std::mutex> lock(FWorkQueueCS);
    FWorkQueue.push_back(item);
  }
  // Signalled after the push, so a woken worker finds the item, and outside the lock, so it need
  // not wait for this thread to let go of the queue.
  FWorkEvent->SetEvent();
  NotifyQueueChanged();
  return item;
}

std::vector<TQBKernel::TWorkQueueItem> TQBKernel::WorkQueue() const {
  std::lock_guard<std::mutex> lock(FWorkQueueCS);
  std::vector<TWorkQueueItem> out;
  if (!(FCurrentJob.UID == TGUID())) out.push_back(FCurrentJob);
  out.insert(out.end(), FWorkQueue.begin(), FWorkQueue.end());
  return out;
}

// --- The worker ---

void TQBKernel::Execute() {
  // Set before any job runs: until then OnWorkerThread is false here, and Evaluate would treat the
  // worker as a client.
  FWorkerID = std::this_thread::get_id();
  SetFpMode(TFpMode::fpWorker);
  try {
    while (!FTerminated) {
      TWorkQueueItem item;
      while (!FTerminated && Dequeue(item)) {
        FpClearFlags();
        RunJob(item);
      }
      FState = esReady;
      NotifyStateChanged(esReady, false);
      // A pause requested too late for the last job is dropped here; otherwise it would stop the
      // next one.
      SetRequest(RequestPause, false);
      FEnterPauseEvent->ResetEvent();
      if (FTerminated) break;
      FWorkEvent->WaitFor(-1);
    }
  } catch (...) {
    // The kernel's own faults (a missing lock or event) end the thread; nothing may escape it.
  }
}

bool TQBKernel::Dequeue(TWorkQueueItem& AItem) {
  {
    std::lock_guard<std::mutex> lock(FWorkQueueCS);
    // An abort aimed at the previous job must not hit the next. Resetting under the queue lock
    // keeps this in step with ClearWorkQueue, on which StopWorker relies.
    SetRequest(RequestAbort, false);
    FAbortCurrentEvent->ResetEvent();
    if (FWorkQueue.empty()) {
      FCurrentJob = TWorkQueueItem();
      return false;
    }
    AItem = std::move(FWorkQueue.front());
    FWorkQueue.pop_front();
    FCurrentJob = AItem;
    FCurrentJob.Dequeued = NowDateTime();
  }
  NotifyQueueChanged();
  return true;
}

void TQBKernel::ClearCurrentJob() {
  {
    std::lock_guard<std::mutex> lock(FWorkQueueCS);
    FCurrentJob = TWorkQueueItem();
  }
  NotifyQueueChanged();
}

void TQBKernel::ClearWorkQueue() {
  bool removed;
  {
    std::lock_guard<std::mutex> lock(FWorkQueueCS);
    removed = !FWorkQueue.empty();
    FWorkQueue.clear();
  }
  if (removed) NotifyQueueChanged();
}

void TQBKernel::RunJob(const TWorkQueueItem& AItem) {
  FState = esRunning;
  NotifyStateChanged(esRunning, false);
  // What is delivered: a failure made from an exception, or a clone of the result taken under the lock, so
  // that a client evaluating before the delivery cannot free it under the output handler.
  TQBObjectPtr delivered;
  bool error = false;
  {
    // Set before the lock is taken, because TryLockObjStore asks for a pause only while this is
    // true.
    FAsyncRunning = true;
    // Held over the evaluation and the cloning, except during a pause, when EnterPausedState
    // releases the mutex behind this object's back and LeavePausedState takes it again.
    std::unique_lock<std::recursive_timed_mutex> hold(FObjStoreCS);
    try {
      const TQuorbexObject* result = Evaluate(AItem.Cmd);
      error = IsFailure(result);
      if (result) delivered = result->Clone();
    } catch (const Exception& e) {
      // Parser errors end here for a queued command, while a synchronous caller of Evaluate gets
      // the exception itself.
      delivered = FailureFromException(e);
      error = true;
    } catch (const std::bad_alloc&) {
      // What failed to fit is gone by now (the nodes free their partial values on the way out).
      delivered = FailureFromException(EOutOfMemory());
      error = true;
    } catch (const std::exception& e) {
      // Anything outside the kernel's hierarchy must not leave the worker either.
      delivered = std::make_unique<TQuorbexFailure>(Utf8ToUtf16(e.what()));
      error = true;
    } catch (...) {
      delivered = std::make_unique<TQuorbexFailure>(u"Unknown exception.");
      error = true;
    }
    // Done before the delivery, so that AbortJob no longer takes a finished job for the current
    // one.
    ClearCurrentJob();
    FAsyncRunning = false;
  }
  // This notice says "ready" after each job, whereas FState becomes esReady only in Execute, once
  // the queue is empty.
  NotifyStateChanged(esReady, error);
  // The object lock is free by now, so the output handler can evaluate on the GUI thread without
  // meeting this job's lock. Both pointers refer to objects of this call and are only lent.
  if (!FTerminated && FChannel) FChannel->SendJobFinished(&AItem, delivered.get());
}

void TQBKernel::NotifyStateChanged(TExecState AState, bool AError) {
  if (FChannel) FChannel->PostStateChanged(static_cast<TExecStateEx>(AState), AError);
}

void TQBKernel::NotifyQueueChanged() {
  if (FChannel) FChannel->PostQueueChanged();
}

// --- The callback window's host side ---

bool TQBKernel::DeliverJobResult(const void* AWorkItem, const TQuorbexObject* AResult) {
  if (FDestroying || !FOutputHandler || !AWorkItem) return false;
  FOutputHandler(*static_cast<const TWorkQueueItem*>(AWorkItem), AResult);
  return true;
}

TQBObjectPtr TQBKernel::GetPropertyValue(const String& APath) { return FPropStore->GetValue(APath); }

bool TQBKernel::QueueChanged(TExecStateEx AState, bool AError) {
  if (!FOnQueueChanged) return false;
  FOnQueueChanged(this, AState, AError);
  return true;
}

bool TQBKernel::Perform(uint32_t ACommand, intptr_t AParam1, intptr_t AParam2, intptr_t AParam3, intptr_t AParam4) {
  if (FDestroying || !FChannel) return false;
  return FChannel->Perform(ACommand, AParam1, AParam2, AParam3, AParam4);
}

TQBObjectPtr TQBKernel::ReadProperty(const String& AKey) {
  // The root store is read on the GUI thread alone; other threads ask through the channel and get
  // nullptr while the kernel is being destroyed.
  if (OnGUIThread()) return FPropStore->GetValue(AKey);
  if (FDestroying || !FChannel) return nullptr;
  return FChannel->SendPropertyRead(AKey);
}

TFormatOptions TQBKernel::FormatOptions() const { return FContext->FormatOptions(); }
void TQBKernel::SetFormatOptions(const TFormatOptions& AValue) { FContext->SetFormatOptions(AValue); }

// --- Abort and pause ---

void TQBKernel::AbortCurrent() {
  // The bit is for the evaluator, which polls Requests(); the event is for code that waits instead
  // of polling.
  SetRequest(RequestAbort, true);
  FAbortCurrentEvent->SetEvent();
  FState = esAborting;
  NotifyStateChanged(esAborting, false);
}

void TQBKernel::AbortJob(const TGUID& AID) {
  bool current = false, removed = false;
  {
    std::lock_guard<std::mutex> lock(FWorkQueueCS);
    if (!(FCurrentJob.UID == TGUID()) && FCurrentJob.UID == AID) {
      current = true;
    } else {
      // Rebuilt without the matching items and swapped in only if it is shorter. With three items
      // queued and the UID of one of them, 2 < 3, so the queue changes and a notice follows; an
      // unknown UID keeps 3 of 3 and nothing happens.
      std::deque<TWorkQueueItem> kept;
      for (const TWorkQueueItem& i : FWorkQueue)
        if (!(i.UID == AID)) kept.push_back(i);
      removed = kept.size() < FWorkQueue.size();
      if (removed) FWorkQueue.swap(kept);
    }
  }
  if (current) AbortCurrent();
  if (removed) NotifyQueueChanged();
}

void TQBKernel::AbortAll() {
  // Emptied first, or the worker could go on to the next item as soon as the running one stopped.
  ClearWorkQueue();
  AbortCurrent();
}

void TQBKernel::Pause() {
  FState = esPausing;
  // Posted before the worker can see the request, so its "paused" notice always comes after this one.
  NotifyStateChanged(esPausing, false);
  // Reset before the request becomes visible, so a signal left by an earlier Resume cannot end the
  // new pause at once.
  FResumeEvent->ResetEvent();
  SetRequest(RequestPause, true);
  FEnterPauseEvent->SetEvent();
}

void TQBKernel::Resume() {
  const TExecState s = FState;
  // Without a pause asked for or entered there is nothing to undo, and an idle or aborting kernel
  // must not be reported as running.
  if (s != esPausing && s != esPaused) return;
  FState = esRunning;
  FEnterPauseEvent->ResetEvent();
  // Withdrawn before the signal, so that the woken worker does not find the old request and pause
  // again.
  SetRequest(RequestPause, false);
  FResumeEvent->SetEvent();
  NotifyStateChanged(esRunning, false);
}

void TQBKernel::EnterPausedState() {
  FState = esPaused;
  FAsyncRunning = false;
  // One unlock is enough only while the worker holds the mutex exactly once. It must come before
  // FPauseEvent is set, because a client woken by that event tries the lock straight away and does
  // not wait for it.
  FObjStoreCS.unlock();
  FPauseEvent->SetEvent();
  NotifyStateChanged(esPaused, false);
}

void TQBKernel::LeavePausedState() {
  FPauseEvent->ResetEvent();
  // Blocks until the clients have released the lock. The worker must own it again before it goes
  // on, both to touch the stores and because RunJob's lock object will unlock it at the end.
  FObjStoreCS.lock();
  FAsyncRunning = true;
  FState = esRunning;
  NotifyStateChanged(esRunning, false);
}

// --- The client lock ---

bool TQBKernel::TryLockObjStore(TLockInfo& ALockInfo) {
  ALockInfo.Paused = false;
  // The worker itself already holds the lock: it never waits for its own pause.
  if (!OnWorkerThread() && FAsyncRunning && FState != esPaused) {
    Pause();
    // A worker that does not reach a pause within 500 ms has the request withdrawn. The lock is
    // tried all the same, since the job may have ended in the meantime.
    if (FPauseEvent->WaitFor(500))
      ALockInfo.Paused = true;
    else
      Resume();
  }
  if (!FObjStoreCS.try_lock()) {
    if (ALockInfo.Paused) Resume();  // never leave the worker paused for a lock we did not get
    ALockInfo.Paused = false;
    return false;
  }
  ++FClientObjStoreLock;
  return true;
}

void TQBKernel::LockObjStore(TLockInfo& ALockInfo) {
  if (!TryLockObjStore(ALockInfo)) Raise(TMsg::ObjectStoreLocked);
}

void TQBKernel::UnlockObjStore(const TLockInfo& ALockInfo) {
  if (FClientObjStoreLock <= 0) Raise(TMsg::ClientHasNotLockedStore);
  const int32_t left = --FClientObjStoreLock;
  FObjStoreCS.unlock();
  // Only the last release resumes, and only with the record of the lock that made the pause, so
  // nested locks are released in reverse order. The outer lock has Paused true, the inner one
  // false: the inner unlock leaves 1 and does nothing, the outer leaves 0 and resumes the worker.
  if (left == 0 && ALockInfo.Paused) Resume();
}

TQuorbexObject* TQBKernel::GetVariableRef(const String& AName, uint8_t AKey) {
  if (AKey != VariableRefKey || !FStoreStack) return nullptr;
  // The pointer leads into the store itself, so it is good only while the lock is held; afterwards
  // a job may replace or free the value.
  if (FClientObjStoreLock <= 0) Raise(TMsg::ClientHasNotLockedStore);
  TQuorbexObject* value = nullptr;
  FStoreStack->GetObjRef(AName, value);
  return value;
}

bool TQBKernel::VariableExists(const String& AName) {
  if (!FStoreStack) Raise(TMsg::NoStoreStack);
  TObjStoreLock lock(*this);
  TQuorbexVariable* v = nullptr;
  return FStoreStack->TryGetVariable(AName, v) != nullptr;
}

// --- Variables, history, buffers ---

void TQBKernel::ClearAllVars() { ::ClearAllVars(*FStoreStack); }
void TQBKernel::LoadDefVars() { ::LoadDefVars(*FGlobal); }

void TQBKernel::AddHistoryItem(std::unique_ptr<TCmdHistoryItem> AItem) { FCommandHistory.Add(std::move(AItem)); }
void TQBKernel::ClearCommandHistory() { FCommandHistory.Clear(); }
std::unique_ptr<TCmdHistoryItem> TQBKernel::GetCommandHistoryItem(int32_t Index) const {
  return FCommandHistory.GetItem(Index);
}
int32_t TQBKernel::CommandHistoryLength() const { return FCommandHistory.Length(); }
bool TQBKernel::SaveHistResults() const { return FCommandHistory.SaveResults(); }
void TQBKernel::SetSaveHistResults(bool AValue) { FCommandHistory.SetSaveResults(AValue); }

void TQBKernel::BufferAppend(const String& ABufferName, const String& AText) { FBuffers.Append(ABufferName, AText); }
void TQBKernel::ClearBuffer(const String& ABufferName) { FBuffers.Clear(ABufferName); }
void TQBKernel::RemoveBuffer(const String& ABufferName) { FBuffers.Remove(ABufferName); }
void TQBKernel::ClearAllBuffers() { FBuffers.ClearAll(); }
TCmdRes TQBKernel::KernelCommand(uint32_t ACommand, intptr_t AParam1, intptr_t AParam2, intptr_t, intptr_t) {
  return RunKernelCommand(ACommand, AParam1, AParam2);
}

String TQBKernel::GetBufferText(const String& ABufferName) const { return FBuffers.GetText(ABufferName); }
std::vector<String> TQBKernel::GetBuffers() const { return FBuffers.GetNames(); }

// --- Identifier lists ---

namespace {

// Only A-Z fold to a-z.
int CompareNamesAsciiCase(const String& A, const String& B) {
  const size_t n = std::min(A.size(), B.size());
  for (size_t i = 0; i < n; ++i) {
    char16_t a = A[i], b = B[i];
    if (a >= u'A' && a <= u'Z') a = static_cast<char16_t>(a + 32);
    if (b >= u'A' && b <= u'Z') b = static_cast<char16_t>(b + 32);
    if (a != b) return a < b ? -1 : 1;
  }
  return A.size() < B.size() ? -1 : (A.size() > B.size() ? 1 : 0);
}

}  // namespace

std::vector<TQBKernel::TIdentInfo> TQBKernel::GetMatchingIdents(TIdentTypes ATypes, const String& AText,
                                                               bool AHideSystem) {
  const String text = TextToLower(AText);
  std::vector<TIdentInfo> candidates;
  if (ATypes & IdentTypeBit(itFunction))
    for (const String& name : SortedFunctionNames()) candidates.push_back(TIdentInfo::CreateFcn(name));
  if (ATypes & IdentTypeBit(itOperator))
    for (int32_t i = 0; i < OperatorCount; ++i) candidates.push_back(TIdentInfo::CreateOp(static_cast<TOperator>(i)));
  // Either bit starts the scan, because only the value tells a plain variable from a function; the
  // filter below drops the kind that was not asked for.
  if ((ATypes & (IdentTypeBit(itVariable) | IdentTypeBit(itFcnVariable))) && FStoreStack) {
    // Released at the end of this block. The candidates hold copies of the names and type names,
    // so filtering and sorting need no lock.
    TObjStoreLock lock(*this);
    for (const String& name : FStoreStack->GetVariableList()) {
      TQuorbexVariable* v = nullptr;
      if (!FStoreStack->TryGetVariable(name, v) || !v) continue;
      const TQuorbexObject* value = v->ObjRef();
      // A variable without a value counts as a plain variable, with an empty type name and no
      // class.
      const TIdentType kind = value && value->Is<TQuorbexFunctionObject>() ? itFcnVariable : itVariable;
      candidates.push_back(TIdentInfo::CreateVar(kind, name, v->Attributes(), value ? value->GetTypeName() : String(),
                                                 value ? value->QBOClassType() : nullptr));
    }
  }
  std::vector<TIdentInfo> out;
  for (TIdentInfo& c : candidates) {
    if (!(ATypes & IdentTypeBit(c.IdentType))) continue;
    // Matches anywhere in the name: "IN" finds "sin" and "Ints". An empty text lets every name
    // through.
    if (!text.empty() && TextToLower(c.Name).find(text) == String::npos) continue;
    // Functions and operators keep Attributes at 0, so this hides variables only.
    if (AHideSystem && (c.Attributes & IdentAttribBit(iaSystem))) continue;
    out.push_back(std::move(c));
  }
  // Kinds follow the order of TIdentType. Names that differ only in ASCII case compare equal, and
  // the stable sort keeps them in the order they were collected.
  std::stable_sort(out.begin(), out.end(), [](const TIdentInfo& A, const TIdentInfo& B) {
    if (A.IdentType != B.IdentType) return A.IdentType < B.IdentType;
    return CompareNamesAsciiCase(A.Name, B.Name) < 0;
  });
  return out;
}
