// The structure-type registry and the 20 kernel types: their templates, lookups and generic constructors.
#include "QBStructs.h"
#include "QBMessages.h"

#include "QBArray.h"
#include "QBColorValues.h"
#include "QBFormat.h"
#include "QBValueFactories.h"

namespace {

// Entry k names the kind whose numeric value is k, so this order is tied to the enumerators. The
// same strings serve as registry keys and are what IsKernelStruct compares with.
const char16_t* const KernelTypeNames[KernelStructTypeCount] = {
    u"Date", u"Time", u"DateTime", u"RGB", u"HSV", u"HSL", u"StructMember", u"Variable", u"VariableMetadata",
    u"RationalNumber", u"MatrixSize", u"NamedColor", u"IntRect", u"IntPoint", u"IntRange", u"ErrorInfo", u"OpData",
    u"VersionData", u"HistoryItem", u"VisualObject"};

TQBObjectPtr Null() { return std::make_unique<TQuorbexNullObject>(); }
TQBObjectPtr Int(int64_t AValue) { return NewInteger(AValue); }
TQBObjectPtr Real(long double AValue) { return NewRealNumber(AValue); }
TQBObjectPtr Str() { return NewString(String()); }
TQBObjectPtr False() { return NewBoolean(false); }

[[noreturn]] void RaiseUnknown(const String& AName) {
  Raise(TMsg::UnknownStructureType, AName);
}

// The cast is unchecked and relies on Clone returning an object of the type's own class; release
// hands the sole ownership to the new pointer.
std::unique_ptr<TQuorbexStructureType> CloneType(const TQuorbexStructureType& AType) {
  return std::unique_ptr<TQuorbexStructureType>(static_cast<TQuorbexStructureType*>(AType.Clone().release()));
}

// The template of one kind: member names with their defaults. Nested defaults are new typed structures of the
// types registered before, from ATypes.
std::unique_ptr<TQuorbexStructureType> MakeKernelType(
    TKernelStructType AKind, const std::array<const TQuorbexStructureType*, KernelStructTypeCount>& ATypes) {
  // Built as the kernel subclass because UnregisterStructureType recognises a protected type by
  // this class, not by its name.
  auto type = std::make_unique<TQuorbexKernelStructureType>(KernelStructTypeName(AKind));
  // The order of the add calls becomes the member order, on which construction from a plain list
  // of values and MatchesTemplate both depend.
  const auto add = [&type](const char16_t* AName, TQBObjectPtr AValue) { type->Add(AName, std::move(AValue)); };
  // The slot read here must already be filled, so a kind may only nest kinds with a smaller
  // number: DateTime (2) uses Date (0) and Time (1), and HistoryItem (18) uses DateTime.
  const auto nested = [&ATypes](TKernelStructType ANested) -> TQBObjectPtr {
    return ATypes[static_cast<size_t>(ANested)]->New();
  };
  switch (AKind) {
    case TKernelStructType::Date:
      for (const char16_t* n : {u"year", u"month", u"day"}) add(n, Int(0));
      break;
    case TKernelStructType::Time:
      for (const char16_t* n : {u"hour", u"minute", u"second", u"millisecond"}) add(n, Int(0));
      break;
    case TKernelStructType::DateTime:
      add(u"date", nested(TKernelStructType::Date));
      add(u"time", nested(TKernelStructType::Time));
      break;
    // The three colour templates default to the same pure red: RGB 1, 0, 0 equals HSV 0, 1, 1 and
    // HSL 0, 1, 0.5.
    case TKernelStructType::RGB:
      add(u"red", Real(1));
      add(u"green", Real(0));
      add(u"blue", Real(0));
      break;
    case TKernelStructType::HSV:
      add(u"hue", Real(0));
      add(u"saturation", Real(1));
      add(u"value", Real(1));
      break;
    case TKernelStructType::HSL:
      add(u"hue", Real(0));
      add(u"saturation", Real(1));
      add(u"lightness", Real(0.5L));
      break;
    case TKernelStructType::StructMember:
      add(u"name", Str());
      add(u"value", Null());
      break;
    // Both kinds share one layout except for the value: Variable gets five members with value in
    // fourth place, VariableMetadata four, so protected is fifth in one and fourth in the other.
    case TKernelStructType::Variable:
    case TKernelStructType::VariableMetadata:
      add(u"name", Str());
      add(u"description", Str());
      add(u"created", nested(TKernelStructType::DateTime));
      if (AKind == TKernelStructType::Variable) add(u"value", Null());
      add(u"protected", False());
      break;
    case TKernelStructType::RationalNumber:
      add(u"numerator", Int(1));
      add(u"denominator", Int(1));
      break;
    case TKernelStructType::MatrixSize:
      add(u"rows", Int(1));
      add(u"cols", Int(1));
      break;
    case TKernelStructType::NamedColor:
      add(u"name", Str());
      add(u"color", NewColorRGB(TRGB(1, 0, 0)));
      break;
    case TKernelStructType::IntRect:
      for (const char16_t* n : {u"left", u"top", u"width", u"height"}) add(n, Int(0));
      break;
    case TKernelStructType::IntPoint:
      add(u"x", Int(0));
      add(u"y", Int(0));
      break;
    case TKernelStructType::IntRange:
      add(u"from", Int(0));
      add(u"to", Int(0));
      add(u"step", Int(1));
      break;
    case TKernelStructType::ErrorInfo:
      add(u"reason", Str());
      add(u"source", Str());
      add(u"stack", NewArray({}));
      break;
    case TKernelStructType::OpData:
      add(u"symbol", Str());
      add(u"kind", Str());
      add(u"precedence", Int(0));
      add(u"associativity", Str());
      add(u"function", Null());
      for (const char16_t* n : {u"ListLeft", u"ListRight", u"collapse"}) add(n, False());
      break;
    case TKernelStructType::VersionData:
      for (const char16_t* n : {u"major", u"minor", u"release", u"build"}) add(n, Int(0));
      break;
    case TKernelStructType::HistoryItem:
      add(u"cmd", Str());
      add(u"time", nested(TKernelStructType::DateTime));
      add(u"EvalTime", Real(0));
      add(u"result", Null());
      break;
    case TKernelStructType::VisualObject:
      for (const char16_t* n : {u"ID", u"name", u"type", u"realm", u"title", u"description"}) add(n, Str());
      break;
  }
  return type;
}

// Compares shape only: the type of a leaf value is not looked at, so a text in place of a number
// still matches.
bool MatchesTemplate(const TQuorbexStructure& AStructure, const TQuorbexStructure& ATemplate) {
  // The loop runs to the template's count, so equal counts also keep every index valid for
  // AStructure.
  if (AStructure.MemberCount() != ATemplate.MemberCount()) return false;
  for (int32_t i = 1; i <= ATemplate.MemberCount(); ++i) {
    const TMemberRef t = ATemplate.Members(i);
    const TMemberRef m = AStructure.Members(i);
    // A typed structure passes this cast too, so the nested default of DateTime's date is
    // descended into. The value opposite it may be a plain structure, but a number there fails the
    // match.
    if (const TQuorbexStructure* nested = QBOCast<TQuorbexStructure>(t.Value)) {
      const TQuorbexStructure* own = QBOCast<TQuorbexStructure>(m.Value);
      if (!own || !MatchesTemplate(*own, *nested)) return false;
    } else if (m.Name != t.Name) {
      return false;
    }
  }
  return true;
}

}  // namespace

// --- The registry ---

TKernelStructureTypeRegistry::TKernelStructureTypeRegistry() {
  // Ascending order matters: each pass hands over the partly filled FKernelTypes, from which later
  // kinds take their nested defaults.
  for (int32_t k = 0; k < KernelStructTypeCount; ++k) {
    std::unique_ptr<TQuorbexStructureType> type = MakeKernelType(static_cast<TKernelStructType>(k), FKernelTypes);
    // A borrowed pointer; it outlives the move below because only ownership moves, not the object,
    // and kernel entries are refused by UnregisterStructureType.
    FKernelTypes[k] = type.get();
    // Reading the name beside std::move is sound: the pointer is emptied only by the assignment
    // itself, after the key has been looked up.
    FTypes[type->Name()] = std::move(type);
  }
}

// The caller gets its own copy, so changing it leaves the registered type as it was.
std::unique_ptr<TQuorbexStructureType> TKernelStructureTypeRegistry::GetStructureType(const String& AName) const {
  std::lock_guard<std::mutex> lock(FLock);
  const auto it = FTypes.find(AName);
  if (it == FTypes.end()) RaiseUnknown(AName);
  // Cloned while the lock is held, since another thread could otherwise erase the entry during the
  // copy.
  return CloneType(*it->second);
}

// A taken name raises instead of being replaced, and that includes kernel names such as Date. The
// copy is made before locking, which keeps the lock short.
void TKernelStructureTypeRegistry::RegisterStructureType(const TQuorbexStructureType& AType) {
  std::unique_ptr<TQuorbexStructureType> copy = CloneType(AType);
  std::lock_guard<std::mutex> lock(FLock);
  // Test and insertion share one lock, so two threads registering the same name cannot both pass.
  if (FTypes.count(AType.Name()))
    Raise(TMsg::AlreadyRegisteredStructureTypeNamed, AType.Name());
  FTypes[AType.Name()] = std::move(copy);
}

void TKernelStructureTypeRegistry::UnregisterStructureType(const String& AName) {
  std::lock_guard<std::mutex> lock(FLock);
  const auto it = FTypes.find(AName);
  if (it == FTypes.end()) RaiseUnknown(AName);
  // Erasing a kernel type would leave its pointer in FKernelTypes dangling.
  if (it->second->Is<TQuorbexKernelStructureType>())
    Raise(TMsg::UnregisterKernelStructureType, AName);
  FTypes.erase(it);
}

// Built on the first call, with initialisation guarded by the language against concurrent callers.
// The constructor must not come back here, as re-entry during initialisation is undefined;
// templates therefore take nested types from ATypes.
TKernelStructureTypeRegistry& KernelStructureTypes() {
  static TKernelStructureTypeRegistry registry;
  return registry;
}

// --- Kernel types ---

String KernelStructTypeName(TKernelStructType AKind) { return KernelTypeNames[static_cast<size_t>(AKind)]; }

std::unique_ptr<TQuorbexStructureType> GetKernelStructType(TKernelStructType AKind) {
  return CloneType(KernelStructureTypes().KernelType(AKind));
}

// Decided by the type name the value carries, without looking at members: a plain structure with
// year, month and day is no Date here, though ValidateKernelStruct accepts it.
bool IsKernelStruct(TKernelStructType AKind, const TQuorbexObject* AValue) {
  const TQuorbexTypedStructure* s = QBOCast<TQuorbexTypedStructure>(AValue);
  return s && s->StructureTypeName() == KernelTypeNames[static_cast<size_t>(AKind)];
}

// An empty list of kinds gives False.
bool IsKernelStructOfTypes(const TQuorbexObject* AValue, std::initializer_list<TKernelStructType> AKinds) {
  for (TKernelStructType k : AKinds)
    if (IsKernelStruct(k, AValue)) return true;
  return false;
}

// Members not named in AMembers keep the template's defaults; the referenced values pass to the
// new structure, so the caller must not free them.
std::unique_ptr<TQuorbexTypedStructure> NewKernelStruct(TKernelStructType AKind,
                                                        const std::vector<TMemberRef>& AMembers) {
  return KernelStructureTypes().KernelType(AKind).New(AMembers);
}

// Values fill the members from the first on and the rest keep their defaults: 3 and 9 for an
// IntRange give from 3, to 9, step 1.
std::unique_ptr<TQuorbexTypedStructure> NewKernelStructFromValues(TKernelStructType AKind,
                                                                  std::vector<TQBObjectPtr> AValues) {
  return KernelStructureTypes().KernelType(AKind).New(std::move(AValues));
}

bool ValidateKernelStruct(TKernelStructType AKind, const TQuorbexStructure& AStructure) {
  return MatchesTemplate(AStructure, KernelStructureTypes().KernelType(AKind));
}
