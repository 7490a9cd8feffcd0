// The basic structure-type registry with the colour-coordinate kernel types, and StructToRGB.
#include "QBStructTypes.h"

#include "QBFormat.h"
#include "QBNumberValues.h"

// Structure types are kept by name in a map that starts with three colour types, and callers get
// clones, so changing one leaves the stored type alone. StructureTypes() hands out this built-in
// registry unless SetStructureTypeRegistry has put another in its place. StructToRGB picks its
// conversion by the type name the structure carries.
QBO_REGISTER_NO_ATTRIBUTE(TQuorbexKernelStructureType)

String ColorStructTypeName(TColorStructKind AKind) {
  switch (AKind) {
    case TColorStructKind::RGB: return u"RGB";
    case TColorStructKind::HSV: return u"HSV";
    case TColorStructKind::HSL: return u"HSL";
  }
  return String();
}

namespace {

std::unique_ptr<TQuorbexStructureType> KernelType(TColorStructKind AKind, const char16_t* const (&ANames)[3],
                                                  const long double (&ADefaults)[3]) {
  auto type = std::make_unique<TQuorbexKernelStructureType>(ColorStructTypeName(AKind));
  for (int i = 0; i < 3; ++i) type->Add(ANames[i], std::make_unique<TQuorbexRealNumber>(ADefaults[i]));
  return type;
}

[[noreturn]] void RaiseUnknown(const String& AName) {
  throw EStructureException(Format(u"Unknown structure type \"%s\".", AName));
}

}  // namespace

TBasicStructureTypeRegistry::TBasicStructureTypeRegistry() {
  // Created without asking the value-class registry anything, so this may run during start-up.
  FTypes[u"RGB"] = KernelType(TColorStructKind::RGB, {u"red", u"green", u"blue"}, {1.0L, 0.0L, 0.0L});
  // The default is the same red as RGB (1, 0, 0): hue 0 at full saturation and value. HSL needs
  // lightness 0.5 for it, since 1.0 would be white.
  FTypes[u"HSV"] = KernelType(TColorStructKind::HSV, {u"hue", u"saturation", u"value"}, {0.0L, 1.0L, 1.0L});
  FTypes[u"HSL"] = KernelType(TColorStructKind::HSL, {u"hue", u"saturation", u"lightness"}, {0.0L, 1.0L, 0.5L});
}

std::unique_ptr<TQuorbexStructureType> TBasicStructureTypeRegistry::GetStructureType(const String& AName) const {
  const auto it = FTypes.find(AName);
  if (it == FTypes.end()) RaiseUnknown(AName);
  return std::unique_ptr<TQuorbexStructureType>(static_cast<TQuorbexStructureType*>(it->second->Clone().release()));
}

// Stores a clone, so the caller keeps AType. A taken name, including the three colour names,
// throws before the map is touched.
void TBasicStructureTypeRegistry::RegisterStructureType(const TQuorbexStructureType& AType) {
  if (FTypes.count(AType.Name()))
    throw EStructureException(Format(u"There already is a registered structure type named \"%s\".", AType.Name()));
  FTypes[AType.Name()].reset(static_cast<TQuorbexStructureType*>(AType.Clone().release()));
}

void TBasicStructureTypeRegistry::UnregisterStructureType(const String& AName) {
  const auto it = FTypes.find(AName);
  if (it == FTypes.end()) RaiseUnknown(AName);
  // Tested on the stored object's class, not its name, so the colour types stay registered for
  // good.
  if (it->second->Is<TQuorbexKernelStructureType>())
    throw EStructureException(Format(u"Cannot unregister kernel structure type \"%s\".", AName));
  FTypes.erase(it);
}

namespace {
// Null selects the built-in registry. The pointer is not owned, so an installed registry must
// outlive its use here.
TStructureTypeRegistry* InstalledRegistry = nullptr;
}

TStructureTypeRegistry& StructureTypes() {
  if (InstalledRegistry) return *InstalledRegistry;
  static TBasicStructureTypeRegistry basic;
  return basic;
}

void SetStructureTypeRegistry(TStructureTypeRegistry* ARegistry) { InstalledRegistry = ARegistry; }

bool IsColorStruct(const TQuorbexObject& AValue, TColorStructKind AKind) {
  const TQuorbexTypedStructure* s = QBOCast<TQuorbexTypedStructure>(&AValue);
  return s && s->StructureTypeName() == ColorStructTypeName(AKind);
}

// Fields are read by name and narrowed to double. A structure whose type name is none of the three
// throws, even if its fields are called red, green and blue.
TRGB StructToRGB(const TQuorbexStructure& AStructure) {
  const auto real = [&AStructure](const char16_t* AName) {
    return static_cast<double>(AStructure.GetValue(AName)->ToRealNumber());
  };
  if (IsColorStruct(AStructure, TColorStructKind::RGB)) return TRGB(real(u"red"), real(u"green"), real(u"blue"));
  if (IsColorStruct(AStructure, TColorStructKind::HSV))
    return TRGB(THSV(real(u"hue"), real(u"saturation"), real(u"value")));
  if (IsColorStruct(AStructure, TColorStructKind::HSL))
    return TRGB(THSL(real(u"hue"), real(u"saturation"), real(u"lightness")));
  throw Exception(u"Invalid colour coordinates structure.");
}
