// A one-buffer pool refilled by a helper thread that writes every page of the next buffer once.
#include "TouchedBuffers.h"

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace {

constexpr size_t kPooledFrom = 1048576;

class TTouchedBufferPool {
 public:
  ~TTouchedBufferPool() {
    {
      std::lock_guard<std::mutex> g(FLock);
      FStop = true;
    }
    FWake.notify_all();
    if (FThread.joinable()) FThread.join();
  }

  String Take(size_t AChars) {
    String s;
    {
      std::lock_guard<std::mutex> g(FLock);
      if (FSpare.capacity() >= AChars) s.swap(FSpare);
      // The next version of a growing document is a little longer.
      FWant = std::max(FWant, AChars + AChars / 8);
      if (!FThread.joinable()) FThread = std::thread([this] { Run(); });
    }
    FWake.notify_one();
    s.clear();
    return s;
  }

  void Release() {
    String old;
    std::lock_guard<std::mutex> g(FLock);
    old.swap(FSpare);
    FWant = 0;
  }

 private:
  std::mutex FLock;
  std::condition_variable FWake;
  String FSpare;
  size_t FWant = 0;
  bool FStop = false;
  std::thread FThread;

  void Run() {
    std::unique_lock<std::mutex> l(FLock);
    for (;;) {
      FWake.wait(l, [this] { return FStop || (FWant > 0 && FSpare.capacity() < FWant); });
      if (FStop) return;
      const size_t want = FWant;
      l.unlock();
      String ready(want, u'\0');  // every page written once
      ready.clear();
      l.lock();
      if (FWant > 0 && FSpare.capacity() < ready.capacity()) FSpare.swap(ready);
      // What is left in ready (a smaller or unwanted buffer) is freed outside the lock.
      l.unlock();
      ready = String();
      l.lock();
    }
  }
};

TTouchedBufferPool& Pool() {
  static TTouchedBufferPool pool;
  return pool;
}

}  // namespace

String TakeTouchedBuffer(size_t AChars) {
  if (AChars < kPooledFrom) {
    String s;
    s.reserve(AChars);
    return s;
  }
  return Pool().Take(AChars);
}

void ReleaseTouchedBuffers() { Pool().Release(); }
