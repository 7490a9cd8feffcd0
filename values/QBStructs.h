// The process's structure-type registry with the 20 predefined kernel types, their builders and converters.
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "QBDateTime.h"
#include "QBGeometry.h"
#include "QBGuid.h"
#include "QBKernelDefs.h"
#include "QBRational.h"
#include "QBStructTypes.h"
#include "QBSysColors.h"
#include "qbcolors.h"

struct TMatrixSize;

// The predefined types in registration order; also the index of the registry's table of them.
enum class TKernelStructType : uint8_t {
  Date, Time, DateTime, RGB, HSV, HSL, StructMember, Variable, VariableMetadata, RationalNumber, MatrixSize,
  NamedColor, IntRect, IntPoint, IntRange, ErrorInfo, OpData, VersionData, HistoryItem, VisualObject
};
constexpr int32_t KernelStructTypeCount = 20;

// Types by exact name, owned: the 20 kernel types (which cannot be unregistered) and those programs register.
// Programs of several kernels may register at once, so the dictionary is guarded; the kernel types never change.
class TKernelStructureTypeRegistry : public TStructureTypeRegistry {
 public:
  TKernelStructureTypeRegistry();
  std::unique_ptr<TQuorbexStructureType> GetStructureType(const String& AName) const override;
  void RegisterStructureType(const TQuorbexStructureType& AType) override;
  void UnregisterStructureType(const String& AName) override;
  // The registered template itself (borrowed; lives as long as the registry).
  const TQuorbexStructureType& KernelType(TKernelStructType AKind) const {
    return *FKernelTypes[static_cast<size_t>(AKind)];
  }

 private:
  mutable std::mutex FLock;
  std::map<String, std::unique_ptr<TQuorbexStructureType>> FTypes;
  std::array<const TQuorbexStructureType*, KernelStructTypeCount> FKernelTypes{};
};

// The process's registry, built on first use: the string and Boolean defaults of its types cannot be made
// while static initialisation is still registering the value classes.
TKernelStructureTypeRegistry& KernelStructureTypes();

// --- Kernel types ---

String KernelStructTypeName(TKernelStructType AKind);
// A copy of the type.
std::unique_ptr<TQuorbexStructureType> GetKernelStructType(TKernelStructType AKind);
// A typed structure whose type name is the kind's name exactly.
bool IsKernelStruct(TKernelStructType AKind, const TQuorbexObject* AValue);
inline bool IsKernelStructOfType(const TQuorbexObject* AValue, TKernelStructType AKind) {
  return IsKernelStruct(AKind, AValue);
}
bool IsKernelStructOfTypes(const TQuorbexObject* AValue, std::initializer_list<TKernelStructType> AKinds);
// A typed structure of the kind from (name, value) pairs, taking the values over.
std::unique_ptr<TQuorbexTypedStructure> NewKernelStruct(TKernelStructType AKind,
                                                        const std::vector<TMemberRef>& AMembers);
// From values in member order, taken over.
std::unique_ptr<TQuorbexTypedStructure> NewKernelStructFromValues(TKernelStructType AKind,
                                                                  std::vector<TQBObjectPtr> AValues);
// The type's member count and, position by position, its member names; a member whose template value is a
// structure is compared recursively instead of by name.
bool ValidateKernelStruct(TKernelStructType AKind, const TQuorbexStructure& AStructure);

// --- Builders: each a new typed structure of its type ---

// The month is shown with the month display style.
std::unique_ptr<TQuorbexTypedStructure> NewDateStruct(TDateTime AValue);
std::unique_ptr<TQuorbexTypedStructure> NewDateStruct(int64_t AYear, int64_t AMonth, int64_t ADay);
std::unique_ptr<TQuorbexTypedStructure> NewTimeStruct(TDateTime AValue);
std::unique_ptr<TQuorbexTypedStructure> NewTimeStruct(int64_t AHour, int64_t AMinute, int64_t ASecond,
                                                      int64_t AMilliSecond);
std::unique_ptr<TQuorbexTypedStructure> NewDateTimeStruct(TDateTime AValue);
std::unique_ptr<TQuorbexTypedStructure> NewDateTimeStruct(int64_t AYear, int64_t AMonth, int64_t ADay, int64_t AHour,
                                                          int64_t AMinute, int64_t ASecond, int64_t AMilliSecond);
std::unique_ptr<TQuorbexTypedStructure> NewRGBStruct(const TRGB& AValue);
std::unique_ptr<TQuorbexTypedStructure> NewHSVStruct(const THSV& AValue);
std::unique_ptr<TQuorbexTypedStructure> NewHSLStruct(const THSL& AValue);
// The name as a string; the member's value itself is taken over.
std::unique_ptr<TQuorbexTypedStructure> NewStructMemberStruct(const TMemberRef& AMember);
// The value is cloned (none gives the null value).
std::unique_ptr<TQuorbexTypedStructure> NewVariableStruct(const String& AName, const String& ADescription,
                                                          const TQuorbexObject* AValue, bool AProtected,
                                                          TDateTime ALastAssignment);
std::unique_ptr<TQuorbexTypedStructure> NewVariableMetadataStruct(const String& AName, const String& ADescription,
                                                                  bool AProtected, TDateTime ALastAssignment);
std::unique_ptr<TQuorbexTypedStructure> NewRationalNumberStruct(const TRationalNumber& AValue);
std::unique_ptr<TQuorbexTypedStructure> NewMatrixSizeStruct(const TMatrixSize& ASize);
std::unique_ptr<TQuorbexTypedStructure> NewMatrixSizeStruct(int32_t ARows, int32_t ACols);
// The colour becomes an opaque colour value.
std::unique_ptr<TQuorbexTypedStructure> NewNamedColorStruct(const String& AName, TColor AColor);
std::unique_ptr<TQuorbexTypedStructure> NewIntRectStruct(int32_t ALeft, int32_t ATop, int32_t AWidth,
                                                         int32_t AHeight);
// Width = right − left, height = bottom − top.
std::unique_ptr<TQuorbexTypedStructure> NewIntRectStruct(const TRect& ARect);
std::unique_ptr<TQuorbexTypedStructure> NewIntPointStruct(int32_t AX, int32_t AY);
std::unique_ptr<TQuorbexTypedStructure> NewIntRangeStruct(int32_t AFrom, int32_t ATo, int32_t AStep);
std::unique_ptr<TQuorbexTypedStructure> NewVersionDataStruct(uint32_t AMajor, uint32_t AMinor, uint32_t ARelease,
                                                             uint32_t ABuild);
// The record's numbers read as unsigned 32-bit numbers.
std::unique_ptr<TQuorbexTypedStructure> NewVersionDataStruct(const TVersion& AVersion);
// Takes the result over (none gives the null value); it is freed when building fails.
std::unique_ptr<TQuorbexTypedStructure> NewHistoryItemStruct(const String& ACommand, TQBObjectPtr AResult,
                                                             long double AEvalSeconds, TDateTime AStartTime);
// The GUID in registry form with braces.
std::unique_ptr<TQuorbexTypedStructure> NewVisualObjectStruct(const TGUID& AGUID, const String& AName,
                                                              const String& AType, const String& ADescription,
                                                              const String& ATitle, const String& ARealm);

// --- Converters ---

// A RationalNumber structure ("Invalid rational number structure."); both numbers as they are, unreduced.
TRationalNumber StructToRationalNumber(const TQuorbexObject& AValue);
// A DateTime, Date (midnight) or Time (on day 0) structure, else Exception "Invalid datetime structure.";
// an impossible date or time raises the encoders' errors.
TDateTime StructToDateTime(const TQuorbexObject& AValue);
// Converts, then frees the structure in every case.
TDateTime StructToDateTimeFree(TQBObjectPtr AValue);
// An IntRange structure ("Invalid integer range structure."); 32-bit members, step 1 when there is none.
void StructToIntRange(const TQuorbexObject& AValue, int32_t& AFrom, int32_t& ATo, int32_t& AStep);

// The x87 control word as a plain structure: the word in base 16, a comment, then the six exception masks.
std::unique_ptr<TQuorbexStructure> NewFPUControlWordStruct(uint16_t AControlWord);
