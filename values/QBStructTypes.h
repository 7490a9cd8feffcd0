// The interface of the structure-type registry and the colour conversion of kernel structures; the registry
// with the predefined types is kernel/QBStructs.h.
#pragma once

#include <memory>

#include "QBStructValues.h"
#include "qbcolors.h"

// A structure type predefined by the kernel; it cannot be unregistered.
class TQuorbexKernelStructureType : public TQuorbexStructureType {
  QBO_CLASS(TQuorbexKernelStructureType, TQuorbexStructureType)
 public:
  TQuorbexKernelStructureType() = default;
  explicit TQuorbexKernelStructureType(String AName) : TQuorbexStructureType(std::move(AName)) {}
  explicit TQuorbexKernelStructureType(const TQuorbexObject& AObject) : TQuorbexStructureType(AObject) {}
};

// Named structure types: names are exact (case-sensitive); the registry owns what it holds.
class TStructureTypeRegistry {
 public:
  virtual ~TStructureTypeRegistry() = default;
  // A copy of the registered type; an unknown name raises EStructureException.
  virtual std::unique_ptr<TQuorbexStructureType> GetStructureType(const String& AName) const = 0;
  // Stores a clone under the type's name; a taken name raises.
  virtual void RegisterStructureType(const TQuorbexStructureType& AType) = 0;
  // An unknown name or a kernel type raises.
  virtual void UnregisterStructureType(const String& AName) = 0;
};

// The colour-coordinate types that the object model itself needs; the order of their kernel kinds.
enum class TColorStructKind : uint8_t { RGB, HSV, HSL };
String ColorStructTypeName(TColorStructKind AKind);

// The process's registry: the kernel's (KernelStructureTypes) unless another is installed (not owned;
// nullptr restores the kernel's).
TStructureTypeRegistry& StructureTypes();
void SetStructureTypeRegistry(TStructureTypeRegistry* ARegistry);

// A typed structure of that kernel type (exact type name).
bool IsColorStruct(const TQuorbexObject& AValue, TColorStructKind AKind);
// RGB read directly, HSV and HSL converted; members read as reals. Anything else raises
// Exception "Invalid colour coordinates structure.".
TRGB StructToRGB(const TQuorbexStructure& AStructure);
