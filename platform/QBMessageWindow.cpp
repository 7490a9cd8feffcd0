// Message-only windows built on a locked queue per window.
#include "QBMessageWindow.h"

#include <chrono>

namespace {
thread_local bool GInSendMessage = false;

// Marks whether the procedure running now serves a message sent from another thread, restoring the outer
// state afterwards (procedures nest through pumps and sends of their own).
struct TInSendScope {
  // Initialised before the constructor body runs, so it holds the outer state and not the new one.
  bool Saved = GInSendMessage;
  explicit TInSendScope(bool ACrossThread) { GInSendMessage = ACrossThread; }
  ~TInSendScope() { GInSendMessage = Saved; }
};

std::mutex GWakeLock;
std::function<void(TMessageWindow&)> GWakeHook;

void Wake(TMessageWindow& AWindow) {
  // The hook is copied under the lock and called outside it, so a hook may itself call SetWakeHook
  // without deadlock.
  std::function<void(TMessageWindow&)> hook;
  {
    std::lock_guard<std::mutex> g(GWakeLock);
    hook = GWakeHook;
  }
  if (hook) hook(AWindow);
}
}  // namespace

// The answer slot of one cross-thread send. The waiting sender and the queue entry share
// ownership, so it outlives whichever lets go first.
struct TMessageWindow::TSent {
  std::mutex Lock;
  std::condition_variable Done;
  bool Finished = false;
  intptr_t Result = 0;
};

TMessageWindow::TMessageWindow(String AClassName, String AName, TWindowProc AProc)
    : FClassName(std::move(AClassName)), FName(std::move(AName)), FProc(std::move(AProc)),
      FOwner(std::this_thread::get_id()) {}

// Messages still queued are dropped without running the procedure; their senders wake with the
// initial Result, 0.
TMessageWindow::~TMessageWindow() {
  std::deque<TEntry> rest;
  {
    std::lock_guard<std::mutex> g(FLock);
    FDestroyed = true;
    rest.swap(FQueue);
  }
  // Release senders still waiting for an answer.
  for (auto& e : rest)
    if (e.Sent) {
      std::lock_guard<std::mutex> g(e.Sent->Lock);
      e.Sent->Finished = true;
      e.Sent->Done.notify_all();
    }
}

void TMessageWindow::SetWakeHook(std::function<void(TMessageWindow&)> AHook) {
  std::lock_guard<std::mutex> g(GWakeLock);
  GWakeHook = std::move(AHook);
}

void TMessageWindow::PostMessage(uint32_t AMsg, uintptr_t AWParam, intptr_t ALParam) {
  {
    std::lock_guard<std::mutex> g(FLock);
    if (FDestroyed) return;
    FQueue.push_back({{AMsg, AWParam, ALParam}, nullptr});
  }
  FArrived.notify_all();
  Wake(*this);
}

intptr_t TMessageWindow::SendMessage(uint32_t AMsg, uintptr_t AWParam, intptr_t ALParam) {
  // The owner must not queue and wait, because only it could answer. The direct call therefore
  // overtakes messages already queued.
  if (std::this_thread::get_id() == FOwner) {
    TInSendScope scope(false);
    return Dispatch({AMsg, AWParam, ALParam});
  }
  auto sent = std::make_shared<TSent>();
  {
    std::lock_guard<std::mutex> g(FLock);
    if (FDestroyed) return 0;
    FQueue.push_back({{AMsg, AWParam, ALParam}, sent});
  }
  FArrived.notify_all();
  Wake(*this);
  std::unique_lock<std::mutex> g(sent->Lock);
  // The predicate covers an answer given before the wait begins as well as spurious wake-ups.
  sent->Done.wait(g, [&] { return sent->Finished; });
  return sent->Result;
}

bool TMessageWindow::PeekMessage(uint32_t AMsg, TMessage* AMessage, bool ARemove) {
  std::lock_guard<std::mutex> g(FLock);
  for (auto it = FQueue.begin(); it != FQueue.end(); ++it) {
    if (AMsg != 0 && it->Message.Msg != AMsg) continue;
    if (AMessage) *AMessage = it->Message;
    // A sent message is never removed by a peek: its sender waits for the procedure's answer.
    if (ARemove && !it->Sent) FQueue.erase(it);
    return true;
  }
  return false;
}

int TMessageWindow::ProcessMessages() {
  if (std::this_thread::get_id() != FOwner) return 0;
  int handled = 0;
  for (;;) {
    // One entry is taken per turn and FLock is released before the procedure runs, so the
    // procedure may post, peek or pump again. What it posts is handled in this same call: one
    // message that posts a second gives a result of 2.
    TEntry e;
    {
      std::lock_guard<std::mutex> g(FLock);
      if (FQueue.empty()) break;
      e = std::move(FQueue.front());
      FQueue.pop_front();
    }
    ++handled;
    if (!e.Sent) {
      TInSendScope scope(false);
      Dispatch(e.Message);
      continue;
    }
    intptr_t result = 0;
    try {
      TInSendScope scope(true);
      result = Dispatch(e.Message);
    } catch (...) {
      // A throwing procedure must still release its sender, who gets 0. The exception then leaves
      // the pump, and later messages stay queued for the next call.
      std::lock_guard<std::mutex> g(e.Sent->Lock);
      e.Sent->Finished = true;
      e.Sent->Done.notify_all();
      throw;
    }
    std::lock_guard<std::mutex> g(e.Sent->Lock);
    e.Sent->Result = result;
    e.Sent->Finished = true;
    e.Sent->Done.notify_all();
  }
  return handled;
}

bool TMessageWindow::WaitForMessage(uint32_t ATimeoutMs) {
  std::unique_lock<std::mutex> g(FLock);
  // Only reports that the queue is not empty; nothing is taken from it, so the owner still has to
  // pump.
  return FArrived.wait_for(g, std::chrono::milliseconds(ATimeoutMs), [&] { return !FQueue.empty(); });
}

// A window without a procedure answers every message with 0.
intptr_t TMessageWindow::Dispatch(const TMessage& AMessage) { return FProc ? FProc(*this, AMessage) : 0; }

bool TMessageWindow::InSendMessage() { return GInSendMessage; }
