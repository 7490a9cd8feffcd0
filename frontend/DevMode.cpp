// Developer mode, read from the user's registry store.
#include "DevMode.h"

#include "QBRegistryKey.h"

bool IsDevMode() { return IsDevMode(TRegistryStore::Default()); }

bool IsDevMode(TRegistryStore& AStore) {
  // Never created: the system only reads the flag.
  TRegistry reg(AStore, TRegRoot::CurrentUser);
  if (!reg.OpenKey(u"\\Software\\Kestrane", false)) return false;
  return reg.ValueExists(u"DevMode") && reg.ReadInteger(u"DevMode") != 0;
}
