// The process's structure-type registry, the colour-coordinate kinds and StructToRGB.
#include "QBStructTypes.h"
#include "QBMessages.h"

#include "QBFormat.h"
#include "QBNumberValues.h"
#include "QBStructs.h"

// Gives access to the registry of structure types in force and converts colour-coordinate
// structures to RGB. StructToRGB tries the three kinds in turn through IsColorStruct, which
// compares a typed structure's type name with the one from ColorStructTypeName.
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
TStructureTypeRegistry* InstalledRegistry = nullptr;
}

// The choice is made anew at each call, so a reference kept across SetStructureTypeRegistry still
// means the former registry.
TStructureTypeRegistry& StructureTypes() {
  if (InstalledRegistry) return *InstalledRegistry;
  return KernelStructureTypes();
}

void SetStructureTypeRegistry(TStructureTypeRegistry* ARegistry) { InstalledRegistry = ARegistry; }

bool IsColorStruct(const TQuorbexObject& AValue, TColorStructKind AKind) {
  const TQuorbexTypedStructure* s = QBOCast<TQuorbexTypedStructure>(&AValue);
  return s && s->StructureTypeName() == ColorStructTypeName(AKind);
}

TRGB StructToRGB(const TQuorbexStructure& AStructure) {
  // GetValue raises when the structure lacks the component, even if its type name matches.
  const auto real = [&AStructure](const char16_t* AName) {
    return static_cast<double>(AStructure.GetValue(AName)->ToRealNumber());
  };
  if (IsColorStruct(AStructure, TColorStructKind::RGB)) return TRGB(real(u"red"), real(u"green"), real(u"blue"));
  if (IsColorStruct(AStructure, TColorStructKind::HSV))
    return TRGB(THSV(real(u"hue"), real(u"saturation"), real(u"value")));
  if (IsColorStruct(AStructure, TColorStructKind::HSL))
    return TRGB(THSL(real(u"hue"), real(u"saturation"), real(u"lightness")));
  Raise(TMsg::InvalidColourCoordinatesStructure);
}
