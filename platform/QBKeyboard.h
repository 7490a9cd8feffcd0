// The keyboard's lock-key state as the core sees it; the front end installs the real source.
#pragma once

#include <cstdint>

constexpr int32_t VK_CAPITAL = 0x14;
constexpr int32_t VK_NUMLOCK = 0x90;
constexpr int32_t VK_SCROLL = 0x91;

// Whether the key is toggled on (Caps, Num or Scroll Lock), by its virtual-key code.
using TKeyToggledSource = bool (*)(int32_t AVirtualKey);
// Null restores the headless source, for which no key is toggled.
void SetKeyToggledSource(TKeyToggledSource ASource);
bool KeyToggled(int32_t AVirtualKey);
