// System colours: a built-in light palette, replaceable by the front end's provider.
#include "QBSysColors.h"

#include <atomic>

namespace {

// BGR packed like every TColor: 0xBBGGRR.
constexpr TColor kDefaultPalette[] = {
    0xC8C8C8,  // scroll bar
    0x000000,  // desktop background
    0xD1B499,  // active caption
    0xDBCDBF,  // inactive caption
    0xF0F0F0,  // menu
    0xFFFFFF,  // window
    0x646464,  // window frame
    0x000000,  // menu text
    0x000000,  // window text
    0x000000,  // caption text
    0xB4B4B4,  // active border
    0xFCF7F4,  // inactive border
    0xABABAB,  // application workspace
    0xD77800,  // highlight
    0xFFFFFF,  // highlight text
    0xF0F0F0,  // button face
    0xA0A0A0,  // button shadow
    0x6D6D6D,  // grey text
    0x000000,  // button text
    0x000000,  // inactive caption text
    0xFFFFFF,  // button highlight
    0x696969,  // 3D dark shadow
    0xE3E3E3,  // 3D light
    0x000000,  // tooltip text
    0xE1FFFF,  // tooltip background
    0x000000,  // (unused index)
    0xCC6600,  // hot-tracked item
    0xEAD1B9,  // active caption gradient
    0xF2E4D7,  // inactive caption gradient
    0xFF9933,  // menu highlight
    0xF0F0F0,  // menu bar
};

std::atomic<TSysColorProvider> gProvider{nullptr};

}  // namespace

TColor GetSysColor(int32_t AIndex) noexcept {
  if (const TSysColorProvider p = gProvider.load(std::memory_order_acquire)) return p(AIndex) & 0xFFFFFFu;
  if (AIndex < 0 || AIndex >= static_cast<int32_t>(sizeof kDefaultPalette / sizeof kDefaultPalette[0])) return 0;
  return kDefaultPalette[AIndex];
}

TColor ColorToRGB(TColor AColor) noexcept {
  if ((AColor & kSysColorFlag) == kSysColorFlag) return GetSysColor(static_cast<int32_t>(AColor & 0xFFu));
  return AColor;
}

void SetSysColorProvider(TSysColorProvider AProvider) noexcept {
  gProvider.store(AProvider, std::memory_order_release);
}
