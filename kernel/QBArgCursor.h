// The argument cursor of function bodies: position, arity, generic and typed readers, lists, arrays and points.
#pragma once

#include <bitset>
#include <cstdint>
#include <memory>
#include <type_traits>
#include <vector>

#include "QBArray.h"
#include "QBColorValues.h"
#include "QBDateTime.h"
#include "QBFunctionNode.h"
#include "QBGeometry.h"
#include "QBGuid.h"
#include "QBMatrixValues.h"
#include "QBPixmapValues.h"
#include "QBReferenceValues.h"
#include "QBSetValues.h"
#include "QBSoundValues.h"
#include "QBStructValues.h"
#include "QBTableValues.h"
#include "QBVectorValues.h"

// The predefined structure types, in registration order (declared with the structure registry).
enum class TKernelStructType : uint8_t;

// A set of byte-sized characters.
using TCharSet = std::bitset<256>;

// The registered type name of a value class ("integer", "real number", ...).
String ArgTypeName(TQuorbexObjectClass AClass);
template <class T>
String ArgTypeName() {
  return ArgTypeName(T::StaticClass());
}

// A position among the arguments (the children) of a function node. Readers never change a cursor: each
// returns the next one, so a body reads its arguments in one chain ending with CheckNoMoreArgs. Index may run
// past the end (optional readers that found nothing still advance).
struct TArgCursor {
  TQBFunction* Fcn = nullptr;  // not owned
  int32_t Index = 0;

  // --- position and end -----------------------------------------------------------------------------------
  // All arguments, not the remaining ones.
  int32_t ArgCount() const;
  bool HasMoreArgs() const { return Index < ArgCount(); }
  // The surplus-argument error while an argument is left.
  void CheckNoMoreArgs() const;
  TArgCursor Skip() const { return {Fcn, Index + 1}; }
  // The value of argument AIndex whatever the cursor's position (borrowed); nullptr outside; never raises.
  TQuorbexObject* ArgValue(int32_t AIndex) const;
  // The missing-argument error naming the expected type.
  [[noreturn]] void MissingArgument(const String& ATypeName) const;

  // --- generic readers --------------------------------------------------------------------------------------
  // Borrowed: the argument node keeps owning the value.
  template <class T>
  TArgCursor Get(T*& AValue) const {
    AValue = static_cast<T*>(CheckedValue(T::StaticClass()));
    return Skip();
  }
  // Moved out of the argument node (its Value becomes nullptr) once the class test has passed.
  template <class T>
  TArgCursor Take(std::unique_ptr<T>& AValue) const {
    CheckedValue(T::StaticClass());
    AValue.reset(static_cast<T*>(ReleaseValue().release()));
    return Skip();
  }
  // Moved into AOwner (as a rule the function node's own Value) and also handed out typed.
  template <class T>
  TArgCursor TakeInto(TQBObjectPtr& AOwner, T*& AValue) const {
    CheckedValue(T::StaticClass());
    AOwner = ReleaseValue();
    AValue = static_cast<T*>(AOwner.get());
    return Skip();
  }
  // Whether the argument at the cursor passes the class test; the cursor does not move. An absent argument
  // raises the missing-argument error.
  template <class T>
  bool IsNext(T*& AValue) const {
    TQuorbexObject* v = ValueOrMissing(T::StaticClass());
    AValue = v && v->Is<T>() ? static_cast<T*>(v) : nullptr;
    return AValue != nullptr;
  }
  // Any value (nullptr for an argument without one), moved out of its node.
  TArgCursor TakeObject(TQBObjectPtr& AValue) const;

  // The readers named after one class: Get<T>.
  TArgCursor GetNumber(TQuorbexNumber*& AValue) const { return Get(AValue); }
  TArgCursor GetVector(TQuorbexVector*& AValue) const { return Get(AValue); }
  TArgCursor GetMatrix(TQuorbexMatrix*& AValue) const { return Get(AValue); }
  TArgCursor GetObject(TQuorbexObject*& AValue) const { return Get(AValue); }
  TArgCursor GetNumericEntity(TQuorbexNumericEntity*& AValue) const { return Get(AValue); }
  TArgCursor GetArray(TQuorbexArray*& AValue) const { return Get(AValue); }
  TArgCursor GetStructure(TQuorbexStructure*& AValue) const { return Get(AValue); }
  TArgCursor GetTypedStructure(TQuorbexTypedStructure*& AValue) const { return Get(AValue); }
  TArgCursor GetStructureType(TQuorbexStructureType*& AValue) const { return Get(AValue); }
  TArgCursor GetSet(TQuorbexSet*& AValue) const { return Get(AValue); }
  TArgCursor GetColorObject(TQuorbexColor*& AValue) const { return Get(AValue); }
  TArgCursor GetFunction(TQuorbexFunctionObject*& AValue) const { return Get(AValue); }
  // The optional forms (name ending in Opt): with no argument left the default, untested, and the cursor still
  // advances; otherwise exactly the reader, errors included. Reader takes the value first, then AExtra.
  template <auto Reader, class V, class... A>
  TArgCursor Optional(V& AValue, const std::type_identity_t<V>& ADefault, const A&... AExtra) const {
    if (HasMoreArgs()) return (this->*Reader)(AValue, AExtra...);
    AValue = ADefault;
    return Skip();
  }
  TArgCursor GetObjectOpt(TQuorbexObject*& AValue, TQuorbexObject* ADefault) const {
    return Optional<&TArgCursor::GetObject>(AValue, ADefault);
  }
  TArgCursor GetFunctionOpt(TQuorbexFunctionObject*& AValue, TQuorbexFunctionObject* ADefault) const {
    return Optional<&TArgCursor::GetFunction>(AValue, ADefault);
  }

  // --- symbols ----------------------------------------------------------------------------------------------
  // The name of a symbol argument, not evaluated; the symbol error otherwise.
  TArgCursor GetSymbolName(String& AName) const;

  // --- integers (the integer rule: integer, rational n/1, integral real, complex with zero imaginary part) -----
  TArgCursor GetInt64(int64_t& AValue) const;
  TArgCursor GetNonNegativeInt64(int64_t& AValue) const;
  TArgCursor GetPositiveInt64(int64_t& AValue) const;
  TArgCursor GetInt32(int32_t& AValue) const;
  TArgCursor GetInt32Opt(int32_t& AValue, int32_t ADefault) const {
    return Optional<&TArgCursor::GetInt32>(AValue, ADefault);
  }
  TArgCursor GetNonNegativeInt32(int32_t& AValue) const;
  TArgCursor GetNonNegativeInt32Opt(int32_t& AValue, int32_t ADefault) const {
    return Optional<&TArgCursor::GetNonNegativeInt32>(AValue, ADefault);
  }
  TArgCursor GetPositiveInt32(int32_t& AValue) const;
  TArgCursor GetPositiveInt32Opt(int32_t& AValue, int32_t ADefault) const {
    return Optional<&TArgCursor::GetPositiveInt32>(AValue, ADefault);
  }

  // --- reals and complex numbers ----------------------------------------------------------------------------
  TArgCursor GetReal(long double& AValue) const;
  TArgCursor GetRealOpt(long double& AValue, long double ADefault) const {
    return Optional<&TArgCursor::GetReal>(AValue, ADefault);
  }
  TArgCursor GetNonNegativeReal(long double& AValue) const;
  TArgCursor GetNonNegativeRealOpt(long double& AValue, long double ADefault) const {
    return Optional<&TArgCursor::GetNonNegativeReal>(AValue, ADefault);
  }
  TArgCursor GetPositiveReal(long double& AValue) const;
  TArgCursor GetPositiveRealOpt(long double& AValue, long double ADefault) const {
    return Optional<&TArgCursor::GetPositiveReal>(AValue, ADefault);
  }
  TArgCursor GetComplex(TQBC& AValue) const;

  // --- records behind values (copies) -----------------------------------------------------------------------
  TArgCursor GetRealVector(TRealVector& AValue) const;
  TArgCursor GetRealVectorOpt(TRealVector& AValue, const TRealVector& ADefault) const {
    return Optional<&TArgCursor::GetRealVector>(AValue, ADefault);
  }
  TArgCursor GetRealMatrix(TRealMatrix& AValue) const;
  TArgCursor GetPixmap(TQBPixmap& AValue) const;
  TArgCursor GetSound(TQBSound& AValue) const;
  TArgCursor GetBoolean(bool& AValue) const;
  TArgCursor GetBooleanOpt(bool& AValue, bool ADefault) const {
    return Optional<&TArgCursor::GetBoolean>(AValue, ADefault);
  }
  TArgCursor GetString(String& AValue) const;
  TArgCursor GetStringOpt(String& AValue, const String& ADefault) const {
    return Optional<&TArgCursor::GetString>(AValue, ADefault);
  }
  TArgCursor GetReferenceID(TGUID& AValue) const;

  // --- string and character options -------------------------------------------------------------------------
  // Exact (case-sensitive) match against the allowed strings.
  TArgCursor GetStringOneOf(String& AValue, const std::vector<String>& AAllowed) const;
  TArgCursor GetStringOneOfOpt(String& AValue, const std::vector<String>& AAllowed, const String& ADefault) const {
    return Optional<&TArgCursor::GetStringOneOf>(AValue, ADefault, AAllowed);
  }
  // A string of exactly one UTF-16 code unit.
  TArgCursor GetChar(char16_t& AValue) const;
  TArgCursor GetCharOpt(char16_t& AValue, char16_t ADefault) const {
    return Optional<&TArgCursor::GetChar>(AValue, ADefault);
  }
  // AAllowed lists the allowed characters.
  TArgCursor GetCharOneOf(char16_t& AValue, const String& AAllowed) const;
  TArgCursor GetCharOneOfOpt(char16_t& AValue, const String& AAllowed, char16_t ADefault) const {
    return Optional<&TArgCursor::GetCharOneOf>(AValue, ADefault, AAllowed);
  }
  // The set of a string's characters, all of them at most 127.
  TArgCursor GetASCIICharSet(TCharSet& AValue) const;
  TArgCursor GetCharSetWithin(TCharSet& AValue, const TCharSet& AAllowed) const;
  TArgCursor GetCharSetWithinOpt(TCharSet& AValue, const TCharSet& AAllowed, const TCharSet& ADefault) const {
    return Optional<&TArgCursor::GetCharSetWithin>(AValue, ADefault, AAllowed);
  }

  // --- colours and dates ------------------------------------------------------------------------------------
  // A colour value, a colour code (integer) or a colour name or code (string).
  TArgCursor GetColor(TRGB& AValue) const;
  TArgCursor GetColorOpt(TRGB& AValue, const TRGB& ADefault) const {
    return Optional<&TArgCursor::GetColor>(AValue, ADefault);
  }
  // A number, a Date structure, or a DateTime structure cut to its day.
  TArgCursor GetDate(TDateTime& AValue) const;
  // A number, a Time structure, or a DateTime structure cut to its time of day.
  TArgCursor GetTime(TDateTime& AValue) const;
  // A number, a DateTime structure or a Date structure.
  TArgCursor GetDateTime(TDateTime& AValue) const;
  TArgCursor GetDateTimeOpt(TDateTime& AValue, TDateTime ADefault) const {
    return Optional<&TArgCursor::GetDateTime>(AValue, ADefault);
  }

  // --- kernel structures ------------------------------------------------------------------------------------
  // A typed structure of that kernel type (borrowed).
  TArgCursor GetKernelStruct(TKernelStructType AType, TQuorbexTypedStructure*& AValue) const;
  // The same, moved out of its node.
  TArgCursor TakeKernelStruct(TKernelStructType AType, std::unique_ptr<TQuorbexTypedStructure>& AValue) const;
  // The single structure argument taken whole, or a new structure built from StructMember arguments.
  std::unique_ptr<TQuorbexStructure> GetMemberStruct() const;

  // --- lists: separate arguments or one array; each consumes all remaining arguments -------------------------
  std::vector<TQuorbexObject*> GetObjectList() const;
  std::vector<int64_t> GetInt64List() const;
  std::vector<long double> GetRealList() const;
  std::vector<TQBC> GetComplexList() const;
  std::vector<TRealVector> GetRealVectorList() const;
  std::vector<TComplexVector> GetComplexVectorList() const;
  std::vector<String> GetStringList() const;
  std::vector<TRealMatrix> GetRealMatrixList() const;
  std::vector<TComplexMatrix> GetComplexMatrixList() const;

  // --- single array arguments -------------------------------------------------------------------------------
  // Every element passes the class test for AClass (borrowed array).
  TArgCursor GetArrayOf(TQuorbexObjectClass AClass, TQuorbexArray*& AValue) const;
  TArgCursor GetArrayOfOpt(TQuorbexObjectClass AClass, TQuorbexArray*& AValue, TQuorbexArray* ADefault) const {
    return Optional<&TArgCursor::GetArrayOfInto>(AValue, ADefault, AClass);
  }
  TArgCursor GetStringArray(std::vector<String>& AValue) const;
  TArgCursor GetSoundArray(std::vector<TQBSound>& AValue) const;
  // A number, an IntRange structure, or an array of them.
  TArgCursor GetRanges(std::vector<TRange>& AValue) const;
  // A container of two-component integral vectors, each component a 32-bit integer.
  TArgCursor GetIntPointList(std::vector<TPoint>& AValue) const;

  // --- points; each consumes all remaining arguments ---------------------------------------------------------
  // ADim in: the required dimension (0 = from the data); out: the data's dimension. D values per point.
  std::vector<double> GetPointCoords(int32_t& ADim) const;
  std::vector<TQBR2> GetPoints2D() const;

 private:
  // GetArrayOf with the value first, for Optional.
  TArgCursor GetArrayOfInto(TQuorbexArray*& AValue, TQuorbexObjectClass AClass) const {
    return GetArrayOf(AClass, AValue);
  }
  // The argument's value after the missing-argument and class tests for AClass.
  TQuorbexObject* CheckedValue(TQuorbexObjectClass AClass) const;
  // The argument's value (maybe nullptr); an absent argument raises the missing-argument error naming AClass.
  TQuorbexObject* ValueOrMissing(TQuorbexObjectClass AClass) const;
  TQBObjectPtr ReleaseValue() const;
};

// EInvArgs: a point list of the wrong shape.
[[noreturn]] void RaiseInvalidPointList();

// The same objects typed as T when every element passes the class test for T (nil fails); else False and B empty.
template <class T>
bool TryCastArray(const std::vector<TQuorbexObject*>& A, std::vector<T*>& B) {
  B.clear();
  for (TQuorbexObject* o : A)
    if (!o || !o->Is<T>()) return false;
  B.reserve(A.size());
  for (TQuorbexObject* o : A) B.push_back(static_cast<T*>(o));
  return true;
}

// --- typed members of TQBFunction declared in QBFunctionNode.h ------------------------------------------------

template <class T>
void TQBFunction::CheckArg(int32_t AIndex) const {
  CheckArg(AIndex, T::StaticClass());
}

template <class T>
void TQBFunction::Extract(int32_t AIndex, T*& AValue) const {
  AValue = static_cast<T*>(ExtractChecked(AIndex, T::StaticClass()));
}

template <class T>
bool TQBFunction::ExtractRef(int32_t AIndex, T*& AValue) {
  TQuorbexObject* v = nullptr;
  bool ok = ExtractRef(AIndex, T::StaticClass(), v);
  AValue = static_cast<T*>(v);
  return ok;
}

template <class T>
T* TQBFunction::GetLValueRef(int32_t AIndex) {
  return static_cast<T*>(GetLValueRef(AIndex, T::StaticClass()));
}
