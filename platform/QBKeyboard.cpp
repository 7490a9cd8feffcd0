// The installed lock-key source, or none.
#include "QBKeyboard.h"

#include <atomic>

namespace {
std::atomic<TKeyToggledSource> GSource{nullptr};
}  // namespace

void SetKeyToggledSource(TKeyToggledSource ASource) { GSource = ASource; }

bool KeyToggled(int32_t AVirtualKey) {
  const TKeyToggledSource S = GSource.load();
  return S ? S(AVirtualKey) : false;
}
