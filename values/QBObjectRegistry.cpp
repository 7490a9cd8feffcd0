// The value-class registry, filled by the registration statements of the classes during start-up.
#include "QBObjectRegistry.h"
#include "QBMessages.h"

#include <array>
#include <cstdint>
#include <unordered_map>

#include "QBCharClass.h"
#include "QBFormat.h"
#include "QBKernelDefs.h"

namespace {

// Written only by the registration statements (static initialisation, one thread); read-only afterwards.
struct TRegistry {
  std::unordered_map<TQuorbexObjectClass, TQuorbexObjectClassData> Data;
  std::vector<TQuorbexObjectClass> Order;
};

TRegistry& Registry() {
  static TRegistry r;
  return r;
}

}  // namespace

TQuorbexObjectClassData::TQuorbexObjectClassData(String AClassTypeName, TQuorbexObjectClassFlags AClassFlags,
                                                 StringView AExportExts)
    : ClassTypeName(std::move(AClassTypeName)), ClassFlags(AClassFlags) {
  if (AExportExts.empty()) return;
  size_t start = 0;
  for (;;) {
    const size_t comma = AExportExts.find(u',', start);
    StringView piece = AExportExts.substr(start, comma == StringView::npos ? StringView::npos : comma - start);
    while (!piece.empty() && piece.front() <= 32) piece.remove_prefix(1);
    while (!piece.empty() && piece.back() <= 32) piece.remove_suffix(1);
    ExportExts.emplace_back(piece);
    if (comma == StringView::npos) break;
    start = comma + 1;
  }
}

TQuorbexObjectRegistration::TQuorbexObjectRegistration(TQuorbexObjectClass AClass,
                                                       const QuorbexObjectAttribute* AAttribute) {
  TRegistry& r = Registry();
  const bool added =
      r.Data.emplace(AClass, AAttribute ? AAttribute->Data : TQuorbexObjectClassData(AClass->ClassName, 0, u""))
          .second;
  if (added) r.Order.push_back(AClass);
}

const TQuorbexObjectClassData& QBOClassData(TQuorbexObjectClass AClass) {
  // The few classes a loop's arithmetic asks about (whether a value is complex, a container) are asked again at
  // every operation: the last found for each of a few places, kept per thread, answer without hashing. The map
  // is read-only once registered, so its entries stay where they are.
  struct TKnown {
    TQuorbexObjectClass Class = nullptr;
    const TQuorbexObjectClassData* Data = nullptr;
  };
  thread_local std::array<TKnown, 8> known;
  TKnown& place = known[(reinterpret_cast<std::uintptr_t>(AClass) * 0x9E3779B97F4A7C15u) >> 61];
  if (place.Class == AClass && AClass) return *place.Data;
  const TRegistry& r = Registry();
  const auto it = r.Data.find(AClass);
  if (it == r.Data.end()) Raise(TMsg::ClassNotRegistered, AClass->ClassName);
  place = {AClass, &it->second};
  return it->second;
}

const std::vector<TQuorbexObjectClass>& QBORegisteredClasses() { return Registry().Order; }

String QBOFileExtension(StringView AFileName) {
  // The extension follows the last dot of the last path component.
  const size_t slash = AFileName.find_last_of(u'/');
  const StringView name = slash == StringView::npos ? AFileName : AFileName.substr(slash + 1);
  const size_t dot = name.find_last_of(u'.');
  if (dot == StringView::npos) return String();
  return String(name.substr(dot + 1));
}

TQuorbexObjectClass QBOClassByFileName(StringView AFileName) {
  const String ext = QBOFileExtension(AFileName);
  const String key = TextToLower(ext);
  const TRegistry& r = Registry();
  for (TQuorbexObjectClass c : r.Order)
    for (const String& e : r.Data.at(c).ExportExts)
      if (!key.empty() && TextToLower(e) == key) return c;
  Raise(TMsg::UnknownFileExtension, ext);
}
