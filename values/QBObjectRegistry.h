// The value-class registry: metaclass records, the class attribute and the lookups by class and extension.
#pragma once

#include <cstdint>
#include <vector>

#include "QBClassLineage.h"
#include "QBString.h"

class TQuorbexObject;
class TEncoding;

// The class reference of a value class: one static record per class, compared by address.
struct TQuorbexObjectClassInfo {
  const char16_t* ClassName;
  const TQuorbexObjectClassInfo* Parent;
  // The class's copy constructor Create(AObject); raises when the class has none.
  TQuorbexObject* (*CopyCreate)(const TQuorbexObject& AObject);
  // The parameterless constructor; nullptr for an abstract class.
  TQuorbexObject* (*PlainCreate)();
  // The class's own LoadFromFile; nullptr when it inherits the base's text loader.
  TQuorbexObject* (*LoadFromFile)(const String& AFileName, const TEncoding* AEncoding, const String& AParams) = nullptr;
  TClassLineage<TQuorbexObjectClassInfo> Lineage = TClassLineage<TQuorbexObjectClassInfo>::Of(this);

  bool InheritsFrom(const TQuorbexObjectClassInfo* AClass) const {
    return TClassLineage<TQuorbexObjectClassInfo>::Inherits(this, AClass);
  }
};
using TQuorbexObjectClass = const TQuorbexObjectClassInfo*;

enum TQuorbexObjectClassFlag : uint8_t {
  qboObjectContainer, qboValueContainer, qboOrderedContainer, qboPlanarContainer, qboComplex
};
// Bit n for the flag of ordinal n.
using TQuorbexObjectClassFlags = uint8_t;
constexpr TQuorbexObjectClassFlags QBOFlag(TQuorbexObjectClassFlag f) { return static_cast<uint8_t>(1u << f); }
constexpr TQuorbexObjectClassFlags QBO_OBJECT = QBOFlag(qboObjectContainer);
constexpr TQuorbexObjectClassFlags QBO_VALUE = QBOFlag(qboValueContainer);
constexpr TQuorbexObjectClassFlags QBO_ORDERED = QBOFlag(qboOrderedContainer);
constexpr TQuorbexObjectClassFlags QBO_PLANAR = QBOFlag(qboPlanarContainer);
constexpr TQuorbexObjectClassFlags QBO_COMPLEX = QBOFlag(qboComplex);

struct TQuorbexObjectClassData {
  String ClassTypeName;
  TQuorbexObjectClassFlags ClassFlags = 0;
  std::vector<String> ExportExts;

  TQuorbexObjectClassData() = default;
  // AExportExts is comma-separated; each piece is trimmed of characters up to U+0020; "" gives no extension.
  TQuorbexObjectClassData(String AClassTypeName, TQuorbexObjectClassFlags AClassFlags, StringView AExportExts);
};

// The class attribute: the registration statement of a class builds one.
struct QuorbexObjectAttribute {
  TQuorbexObjectClassData Data;
  QuorbexObjectAttribute(String AClassTypeName, TQuorbexObjectClassFlags AClassFlags, StringView AExportExts)
      : Data(std::move(AClassTypeName), AClassFlags, AExportExts) {}
};

// Adds a class to the list the registry is built from; run by the registration statements at start-up.
struct TQuorbexObjectRegistration {
  TQuorbexObjectRegistration(TQuorbexObjectClass AClass, const QuorbexObjectAttribute* AAttribute);
};

// The registry record of a class; an unregistered class raises EKernelException (key not found).
const TQuorbexObjectClassData& QBOClassData(TQuorbexObjectClass AClass);
// The classes in the registry's enumeration order (the order of registration).
const std::vector<TQuorbexObjectClass>& QBORegisteredClasses();
// The class whose extensions hold the file name's extension (leading dots removed, case-insensitive);
// raises EQuorbexObjectException "Unknown file extension: "%s".".
TQuorbexObjectClass QBOClassByFileName(StringView AFileName);
// Leading dots removed, as the lookup by extension sees it.
String QBOFileExtension(StringView AFileName);
