// The execution context: last error under its lock, recursion depth, format options; the rest goes to the kernel.
#include "QBExecutionContext.h"
#include "QBMessages.h"

#include "QBFormat.h"
#include "QBKernel.h"

// Gives the evaluator its view of one kernel: most calls are forwarded straight to it, while the
// last failure and the format options are held here, each behind its own mutex. Both are handed
// out as copies, so a reader never keeps a reference into state that another thread may replace.
// Waits go through WaitForEvents, which turns the interface's events into the kernel's own type.
// The captions of a message box are handled separately and need no context.
String TMsgBoxInfo::DisplayCaption(int32_t Index) const {
  if (Index < 0 || Index >= static_cast<int32_t>(Buttons.size())) return String();
  const String& caption = Buttons[static_cast<size_t>(Index)];
  // From the end: every "&" goes, and of a pair "&&" one stays.
  String out;
  for (size_t i = caption.size(); i-- > 0;) {
    if (caption[i] != u'&') {
      out += caption[i];
      continue;
    }
    // Ampersands pair up from the right: "&&&File" keeps the pair next to the F as one "&" and
    // drops the mark left over in front, giving "&File". The extra step of i skips the other half
    // of the pair, which would otherwise count as a mark of its own.
    if (i > 0 && caption[i - 1] == u'&') {
      out += u'&';
      --i;
    }
  }
  // The characters were gathered last to first: "E&xit" stands here as "tixE" and has to be turned
  // round.
  return String(out.rbegin(), out.rend());
}

std::vector<String> TMsgBoxInfo::DisplayCaptions() const {
  std::vector<String> out;
  out.reserve(Buttons.size());
  for (size_t i = 0; i < Buttons.size(); ++i) out.push_back(DisplayCaption(static_cast<int32_t>(i)));
  return out;
}

namespace {

// Called from the initialiser list, so a null kernel raises before the constructor body
// dereferences it.
TQBKernel* RequireKernel(TQBKernel* AKernel) {
  if (!AKernel) Raise(TMsg::ContextWithoutKernel);
  return AKernel;
}

}  // namespace

TExecutionContext::TExecutionContext(TQBKernel* AKernel)
    : Kernel(RequireKernel(AKernel)), FFormatOptions(DefaultFormatOptions) {
  SetDirectCounters(&FRecursionDepth, Kernel->Requests());
}

TExecutionContext::~TExecutionContext() = default;

std::unique_ptr<TQuorbexFailure> TExecutionContext::_LastError() const {
  std::lock_guard<std::mutex> lock(FLastErrorCS);
  if (!FLastError) return nullptr;
  // Cloned while the lock is held; otherwise SetLastError on another thread could free the failure
  // halfway through the copy.
  TQBObjectPtr copy = FLastError->Clone();
  return std::unique_ptr<TQuorbexFailure>(static_cast<TQuorbexFailure*>(copy.release()));
}

void TExecutionContext::SetLastError(std::unique_ptr<TQuorbexFailure> AFailure) {
  // Declared outside the locked block so that the old failure is destroyed after the mutex is
  // released.
  std::unique_ptr<TQuorbexFailure> previous;
  {
    std::lock_guard<std::mutex> lock(FLastErrorCS);
    previous = std::move(FLastError);
    FLastError = std::move(AFailure);
  }
}

// Success comes back as the language's null object, not as a null pointer.
TQBObjectPtr TExecutionContext::GetLastError() {
  if (auto copy = _LastError()) return copy;
  return std::make_unique<TQuorbexNullObject>();
}

bool TExecutionContext::Perform(int32_t ACommand, intptr_t AParam1, intptr_t AParam2, intptr_t AParam3,
                                intptr_t AParam4) {
  return Kernel->Perform(static_cast<uint32_t>(ACommand), AParam1, AParam2, AParam3, AParam4);
}

bool TExecutionContext::Restricted() { return Kernel->Restricted(); }

// Abort and pause concern the queued job only: a synchronous evaluation on another thread never sees them.
bool TExecutionContext::AbortCurrent() { return Kernel->OnWorkerThread() && Kernel->AbortRequested(); }
bool TExecutionContext::EnterPause() { return Kernel->OnWorkerThread() && Kernel->EnterPauseRequested(); }
void TExecutionContext::SetEnterPause(bool AValue) { Kernel->SetEnterPause(AValue); }

// Turns a missing event into an exception, so a pointer that comes back can be used;
// EnterPauseEvent below passes on whatever the kernel returns.
TKernelEvent* TExecutionContext::AbortCurrentEvent() {
  TKernelEvent* e = Kernel->AbortCurrentEvent();
  if (!e) Raise(TMsg::NoTerminationEvent);
  return e;
}

TKernelEvent* TExecutionContext::ResumeEvent() {
  TKernelEvent* e = Kernel->ResumeEvent();
  if (!e) Raise(TMsg::NoResumeEvent);
  return e;
}

TKernelEvent* TExecutionContext::EnterPauseEvent() { return Kernel->EnterPauseEvent(); }
const std::atomic<uint8_t>* TExecutionContext::Requests() { return Kernel->Requests(); }
void TExecutionContext::NotifyPause() { Kernel->EnterPausedState(); }
void TExecutionContext::NotifyResume() { Kernel->LeavePausedState(); }

// The order of the events matters: TQBExprNode::DoPause passes the resume event first and reads
// result 0 as that one.
int32_t TExecutionContext::WaitForEither(TKernelEvent* AFirst, TKernelEvent* ASecond) {
  return WaitForEvents({AFirst, ASecond}, -1);
}

int32_t TExecutionContext::WaitForEvents(const std::vector<TKernelEvent*>& AEvents, int32_t ATimeoutMs) {
  std::vector<TEvent*> events;
  events.reserve(AEvents.size());
  // Each event gets an entry, even when the cast yields nullptr, so positions in both lists stay
  // the same.
  for (TKernelEvent* e : AEvents) events.push_back(dynamic_cast<TQBKernelEvent*>(e));
  return TEvent::WaitForAny(events, ATimeoutMs);
}

void TExecutionContext::LoadDefVars() { Kernel->LoadDefVars(); }
TQBObjectPtr TExecutionContext::GetPropVal(const String& AKey) { return Kernel->ReadProperty(AKey); }
TDateTime TExecutionContext::StartTime() { return Kernel->StartTime(); }
TGUID TExecutionContext::SessionID() { return Kernel->SessionID(); }

void TExecutionContext::BufferAppend(const String& ABufferName, const String& AText) {
  Kernel->BufferAppend(ABufferName, AText);
}
void TExecutionContext::ClearBuffer(const String& ABufferName) { Kernel->ClearBuffer(ABufferName); }
void TExecutionContext::RemoveBuffer(const String& ABufferName) { Kernel->RemoveBuffer(ABufferName); }
String TExecutionContext::GetBufferText(const String& ABufferName) { return Kernel->GetBufferText(ABufferName); }
std::vector<String> TExecutionContext::GetBuffers() { return Kernel->GetBuffers(); }
void TExecutionContext::ClearAllBuffers() { Kernel->ClearAllBuffers(); }

int32_t TExecutionContext::HistLength() { return Kernel->CommandHistoryLength(); }
std::unique_ptr<TCmdHistoryItem> TExecutionContext::HistItem(int32_t AIndex) {
  return Kernel->CommandHistory().HistItem(AIndex, true);
}
std::unique_ptr<TCmdHistoryItem> TExecutionContext::HistItemNoObj(int32_t AIndex) {
  return Kernel->CommandHistory().HistItem(AIndex, false);
}
void TExecutionContext::ClearHistory() { Kernel->ClearCommandHistory(); }
void TExecutionContext::ClearHistoryRes(int32_t AIndex) { Kernel->CommandHistory().ClearResult(AIndex); }
void TExecutionContext::SaveHistory(bool AState) { Kernel->SetSaveHistResults(AState); }

// Returned by value, since the lock ends with the call: through a reference a reader could see
// SetFormatOptions half done.
TFormatOptions TExecutionContext::FormatOptions() {
  std::lock_guard<std::mutex> lock(FFormatCS);
  return FFormatOptions;
}

TFormatOptions::TNumberOptions TExecutionContext::NumberFormatOptions() {
  std::lock_guard<std::mutex> lock(FFormatCS);
  return FFormatOptions.Numbers;
}

void TExecutionContext::SetFormatOptions(const TFormatOptions& AValue) {
  std::lock_guard<std::mutex> lock(FFormatCS);
  FFormatOptions = AValue;
}

TObjStoreStack* TExecutionContext::StoreStack() { return Kernel->StoreStack(); }
TPropertyStore* TExecutionContext::PropertyStore() { return Kernel->PropertyStore(); }
