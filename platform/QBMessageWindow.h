// Message-only windows: queues that any thread posts or sends to and the owning thread pumps.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include "QBString.h"

struct TMessage {
  uint32_t Msg = 0;
  uintptr_t WParam = 0;
  intptr_t LParam = 0;
};

// One message-only window. It belongs to the thread that created it: only that thread runs its
// procedure, from ProcessMessages (the headless pump) or from the front end's loop, which the wake
// hook tells that messages are waiting.
class TMessageWindow {
 public:
  using TWindowProc = std::function<intptr_t(TMessageWindow& AWindow, const TMessage& AMessage)>;

  TMessageWindow(String AClassName, String AName, TWindowProc AProc);
  ~TMessageWindow();
  TMessageWindow(const TMessageWindow&) = delete;
  TMessageWindow& operator=(const TMessageWindow&) = delete;

  const String& ClassName() const { return FClassName; }
  const String& Name() const { return FName; }
  std::thread::id OwnerThread() const { return FOwner; }

  // Queues the message and returns at once; callable from any thread.
  void PostMessage(uint32_t AMsg, uintptr_t AWParam = 0, intptr_t ALParam = 0);
  // On the owning thread the procedure runs at once; from another thread the message is queued and
  // the caller waits until the owner has handled it. After the window is gone the result is 0.
  intptr_t SendMessage(uint32_t AMsg, uintptr_t AWParam = 0, intptr_t ALParam = 0);
  // Looks for a waiting message (AMsg 0: any); removes it only with ARemove.
  bool PeekMessage(uint32_t AMsg, TMessage* AMessage = nullptr, bool ARemove = false);
  // Handles every waiting message on the owning thread; returns how many were handled. Calls from
  // other threads handle nothing.
  int ProcessMessages();
  // Waits up to ATimeoutMs for a message to arrive (true when one is waiting).
  bool WaitForMessage(uint32_t ATimeoutMs);
  // Runs the procedure directly (for the owner's own dispatch).
  intptr_t Dispatch(const TMessage& AMessage);
  // True while the calling thread runs a procedure for a message sent from another thread.
  static bool InSendMessage();

  // Called (on the posting thread) whenever a message is queued for some window, so that the front
  // end can schedule a pump on the owning thread. Empty in headless use.
  static void SetWakeHook(std::function<void(TMessageWindow&)> AHook);

 private:
  struct TSent;
  struct TEntry {
    TMessage Message;
    std::shared_ptr<TSent> Sent;  // set for a message sent from another thread
  };

  String FClassName, FName;
  TWindowProc FProc;
  std::thread::id FOwner;
  std::mutex FLock;
  std::condition_variable FArrived;
  std::deque<TEntry> FQueue;
  bool FDestroyed = false;
};
