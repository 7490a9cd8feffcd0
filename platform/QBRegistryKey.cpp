// The typed key over the registry store.
#include "QBRegistryKey.h"

namespace {
// Binds one key path of a registry store to typed reads and writes. OpenKey records the path,
// which the later calls hand to the store together with the root, and RequireOpen stops them while
// no key is open. Reads fetch the raw value and check it before decoding, while the typed writes
// meet in Write, which sends a value on at once or queues it until EndUpdate.
[[noreturn]] void InvalidDataType(const String& AName) {
  throw ERegistryException(u"Invalid data type for '" + AName + u"'");
}
}  // namespace

TRegistry::TRegistry(TRegistryStore& AStore, TRegRoot ARoot) : FStore(AStore), FRoot(ARoot) {}

bool TRegistry::OpenKey(const String& APath, bool ACanCreate) {
  // Cleared first, so a failed open leaves no key open, not even one opened before.
  FOpen = false;
  if (!FStore.KeyExists(FRoot, APath)) {
    if (!ACanCreate) return false;
    FStore.CreateKey(FRoot, APath);
  }
  FPath = APath;
  FOpen = true;
  return true;
}

void TRegistry::RequireOpen() const {
  if (!FOpen) throw ERegistryException(u"No registry key is open");
}

bool TRegistry::ValueExists(const String& AName) {
  RequireOpen();
  return FStore.ReadValue(FRoot, FPath, AName).has_value();
}

int32_t TRegistry::ReadInteger(const String& AName) {
  RequireOpen();
  const std::optional<TRegValue> v = FStore.ReadValue(FRoot, FPath, AName);
  if (!v || v->Type != TRegValueType::Dword || v->Data.size() != 4) InvalidDataType(AName);
  // The lowest byte comes first: 2C 01 00 00 reads as 0x12C, which is 300.
  return static_cast<int32_t>(static_cast<uint32_t>(v->Data[0]) | (static_cast<uint32_t>(v->Data[1]) << 8) |
                              (static_cast<uint32_t>(v->Data[2]) << 16) | (static_cast<uint32_t>(v->Data[3]) << 24));
}

String TRegistry::ReadString(const String& AName) {
  RequireOpen();
  const std::optional<TRegValue> v = FStore.ReadValue(FRoot, FPath, AName);
  if (!v) InvalidDataType(AName);
  if (v->Data.empty()) return String();
  if (v->Type != TRegValueType::Sz && v->Type != TRegValueType::ExpandSz) InvalidDataType(AName);
  return v->AsString();
}

void TRegistry::WriteInteger(const String& AName, int32_t AValue) {
  Write(AName, TRegValue::FromDword(static_cast<uint32_t>(AValue)));
}

void TRegistry::WriteString(const String& AName, const String& AValue) { Write(AName, TRegValue::FromString(AValue)); }

void TRegistry::Write(const String& AName, TRegValue AValue) {
  RequireOpen();
  if (FUpdating) FPending.emplace_back(AName, std::move(AValue));
  else FStore.WriteValue(FRoot, FPath, AName, AValue);
}

void TRegistry::EndUpdate() {
  FUpdating = false;
  std::vector<std::pair<String, TRegValue>> values;
  values.swap(FPending);
  // An update that collected nothing does not touch the file.
  if (!values.empty()) FStore.WriteValues(FRoot, FPath, values);
}
