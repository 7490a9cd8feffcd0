// The in-memory clipboard and the beep hook.
#include "QBClipboard.h"

#include <atomic>
#include <map>
#include <mutex>

namespace {
class THeadlessClipboard final : public IClipboard {
 public:
  void SetData(uint32_t AFormat, std::vector<uint8_t> ABlock) override {
    std::lock_guard<std::mutex> g(FLock);
    // Clearing first keeps at most one format: once text is set, an earlier bitmap is no longer
    // found.
    FBlocks.clear();
    FBlocks[AFormat] = std::move(ABlock);
  }
  bool GetData(uint32_t AFormat, std::vector<uint8_t>& ABlock) const override {
    std::lock_guard<std::mutex> g(FLock);
    auto it = FBlocks.find(AFormat);
    if (it == FBlocks.end()) return false;
    ABlock = it->second;
    return true;
  }

 private:
  mutable std::mutex FLock;
  std::map<uint32_t, std::vector<uint8_t>> FBlocks;
};

std::mutex GLock;
std::unique_ptr<IClipboard> GClipboard;
std::atomic<TBeepHook> GBeep{nullptr};
std::atomic<uint32_t> GBeeps{0};
}  // namespace

IClipboard& Clipboard() {
  std::lock_guard<std::mutex> g(GLock);
  // Made on first use, and again, empty, after a null pointer was installed.
  if (!GClipboard) GClipboard = std::make_unique<THeadlessClipboard>();
  return *GClipboard;
}

void SetClipboard(std::unique_ptr<IClipboard> AClipboard) {
  std::lock_guard<std::mutex> g(GLock);
  // This destroys the previous clipboard, so a reference from an earlier Clipboard() call must not
  // be used afterwards.
  GClipboard = std::move(AClipboard);
}

void SetBeepHook(TBeepHook AHook) { GBeep = AHook; }

void MessageBeep(uint32_t AType) {
  // Loaded once, so that the test and the call see the same hook even if another thread replaces
  // it in between.
  if (TBeepHook h = GBeep.load()) h(AType);
  else ++GBeeps;
}

uint32_t HeadlessBeepCount() { return GBeeps; }
