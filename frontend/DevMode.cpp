// Developer mode from the registry.
#include "DevMode.h"

#include "QBRegistryKey.h"

bool IsDevMode() {
  TRegistry reg;
  if (!reg.OpenKey(u"Software\\Kestrane", false) || !reg.ValueExists(u"DevMode")) return false;
  try {
    return reg.ReadInteger(u"DevMode") != 0;
  } catch (const ERegistryException&) {
    return false;
  }
}
