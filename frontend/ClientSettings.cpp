// The front end's settings in the registry.
#include "ClientSettings.h"

#include "QBRegistry.h"

namespace {
const String SettingsKey = u"Software\\Kestrane\\Quorbex";
}

void SaveClientSettings(TRegistryStore& AStore, TClientSettings ASettings, const TClientSettingsSource& ASource) {
  if (ASettings & csUxColor)
    AStore.WriteValue(TRegRoot::CurrentUser, SettingsKey, u"UxColor", TRegValue::FromDword(ASource.UxColor));
}

std::optional<TColor> StoredUxColor(TRegistryStore& AStore) {
  const std::optional<TRegValue> v = AStore.ReadValue(TRegRoot::CurrentUser, SettingsKey, u"UxColor");
  if (!v || v->Type != TRegValueType::Dword || v->Data.size() != 4) return std::nullopt;
  // An RGB colour; the high byte carries nothing a theme can use.
  return static_cast<TColor>(v->Data[0] | (v->Data[1] << 8) | (v->Data[2] << 16));
}
