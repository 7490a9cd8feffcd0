// The settings the front end keeps between runs in the user's registry, "Software\Kestrane\Quorbex".
#pragma once

#include <cstdint>
#include <optional>

#include "QBSysColors.h"

class TRegistryStore;

enum TClientSetting : uint32_t { csUxColor = 1u << 0 };
// A set of TClientSetting bits.
using TClientSettings = uint32_t;

// What the settings are written from.
struct TClientSettingsSource {
  TColor UxColor = 0;  // the theme's active caption colour
};

// Writes the settings of the set ("UxColor": an integer).
void SaveClientSettings(TRegistryStore& AStore, TClientSettings ASettings, const TClientSettingsSource& ASource);
// The stored interface colour, if there is one.
std::optional<TColor> StoredUxColor(TRegistryStore& AStore);
