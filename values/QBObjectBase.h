// The value base class TQuorbexObject with the value protocol and its defaults, and the null value.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include "QBComparer.h"
#include "QBComplex.h"
#include "QBComplexMatrix.h"
#include "QBGeometry.h"
#include "QBKernelDefs.h"
#include "QBNumFormat.h"
#include "QBNumUtils.h"
#include "QBObjectRegistry.h"
#include "QBRational.h"
#include "QBRealVector.h"
#include "QBRealMatrix.h"
#include "QBSubscript.h"
#include "QBTable.h"
#include "QBValuePool.h"
#include "qbcolors.h"
#include "qbpixmap.h"

class TQuorbexObject;
class TQuorbexArray;
class TQBTable;
class TQuorbexBinaryData;
class TQuorbexVector;
class TQuorbexMatrix;
class TQuorbexSet;

// A value has exactly one owner; containers own their elements (see docs/ARCHITECTURE.md).
using TQBObjectPtr = std::unique_ptr<TQuorbexObject>;

// Callbacks of the list algorithms: their arguments are borrowed, their results owned by the caller.
using TQBOPredicate = std::function<bool(const TQuorbexObject&)>;
using TQBOFunction = std::function<TQBObjectPtr(const TQuorbexObject&)>;
using TQBOAccumulator = std::function<TQBObjectPtr(const TQuorbexObject&, const TQuorbexObject&)>;

// Ordinals give the order of the classes in every cross-type sort.
enum class TSortClass : uint8_t {
  SORTCLASS_NULL, SORTCLASS_BOOLEAN, SORTCLASS_NUMBER, SORTCLASS_TEXT, SORTCLASS_VECTOR, SORTCLASS_MATRIX,
  SORTCLASS_TABLE, SORTCLASS_COLOR, SORTCLASS_PIXMAP, SORTCLASS_SOUND, SORTCLASS_ARRAY, SORTCLASS_SET,
  SORTCLASS_STRUCTURE, SORTCLASS_BINARYDATA, SORTCLASS_SUCCESS, SORTCLASS_CONTROL
};

[[noreturn]] void RaiseNoCopyConstructorFor(TQuorbexObjectClass AClass);

template <class T>
TQuorbexObject* QBOCopyCreate(const TQuorbexObject& AObject) {
  if constexpr (std::is_constructible_v<T, const TQuorbexObject&>)
    return new T(AObject);
  else
    RaiseNoCopyConstructorFor(T::StaticClass());
}

template <class T>
constexpr auto QBOPlainCreator() -> TQuorbexObject* (*)() {
  if constexpr (std::is_default_constructible_v<T>)
    return []() -> TQuorbexObject* { return new T(); };
  else
    return nullptr;
}

// Inside the body of every value class: its class reference. StaticClass answers from the record's address once
// the record is built (one load, inlined), since class tests run on every operation; only the first call goes
// through the initialisation of the record itself.
#define QBO_CLASS(Cls, Base)                                                                 \
 public:                                                                                     \
  using TInherited = Base;                                                                   \
  static TQuorbexObjectClass StaticClass() {                                                 \
    const TQuorbexObjectClass record = QBOClassRecord_.load(std::memory_order_acquire);      \
    return record ? record : MakeStaticClass();                                              \
  }                                                                                          \
  static TQuorbexObjectClass MakeStaticClass();                                              \
  TQuorbexObjectClass QBOClassType() const override { return StaticClass(); }                \
  static inline std::atomic<TQuorbexObjectClass> QBOClassRecord_{nullptr};

#define QBO_DEFINE_CLASS_(Cls, ParentClass)                                                              \
  TQuorbexObjectClass Cls::MakeStaticClass() {                                                           \
    static const TQuorbexObjectClassInfo Info{u"" #Cls, ParentClass, &QBOCopyCreate<Cls>, QBOPlainCreator<Cls>(), \
                                              QBOClassLoader<Cls>()};                                    \
    QBOClassRecord_.store(&Info, std::memory_order_release);                                             \
    return &Info;                                                                                        \
  }

// The registration statement next to a class's definition: type name, container flags, extensions.
#define QBO_REGISTER(Cls, TypeName, Flags, Exts)                          \
  QBO_DEFINE_CLASS_(Cls, Cls::TInherited::StaticClass())                  \
  static const QuorbexObjectAttribute QBOAttribute_##Cls(TypeName, Flags, Exts); \
  static const TQuorbexObjectRegistration QBORegistration_##Cls(Cls::StaticClass(), &QBOAttribute_##Cls);

// A class without attribute: registered under its class name, no flags, no extensions.
#define QBO_REGISTER_NO_ATTRIBUTE(Cls)                   \
  QBO_DEFINE_CLASS_(Cls, Cls::TInherited::StaticClass()) \
  static const TQuorbexObjectRegistration QBORegistration_##Cls(Cls::StaticClass(), nullptr);

class TQuorbexNumericEntity; class TQuorbexNumber; class TQuorbexStructure; struct TExecutionContextRefObject;

class TQuorbexObject {
 public:
  static TQuorbexObjectClass StaticClass() {
    const TQuorbexObjectClass record = QBOClassRecord_.load(std::memory_order_acquire);
    return record ? record : MakeStaticClass();
  }
  static TQuorbexObjectClass MakeStaticClass();
  static inline std::atomic<TQuorbexObjectClass> QBOClassRecord_{nullptr};
  virtual TQuorbexObjectClass QBOClassType() const { return StaticClass(); }

  TQuorbexObject() = default;
  TQuorbexObject(const TQuorbexObject&) = delete;
  TQuorbexObject& operator=(const TQuorbexObject&) = delete;
  virtual ~TQuorbexObject() = default;
  // Values are made and freed on every evaluation step: the small ones come from per-thread free lists.
  static void* operator new(std::size_t ASize) { return PoolAllocateInline(ASize); }
  static void operator delete(void* ABlock, std::size_t ASize) noexcept { PoolFreeInline(ABlock, ASize); }

  // Index checks shared by every indexed access: 1-based, negative from the end, 0 out of bounds.
  static int32_t IndexToOffset(int32_t Index, int32_t Count);
  static int32_t IndexToPositive(int32_t Index, int32_t Count);
  // 0-based (column, row); the error names the row first.
  static TPoint PointToOffset(TPoint APoint, TSize AExtent);

  // --- The value protocol ---
  virtual String GetTypeName() const;
  // Borrowed: the container keeps it.
  virtual TQuorbexObject* GetElement(int32_t Index) const;
  virtual int32_t GetElementCount() const;
  virtual void SetElement(int32_t Index, TQBObjectPtr AValue);
  virtual int32_t GetCapacity() const { return -1; }
  virtual void SetCapacity(int32_t) {}
  virtual TQBObjectPtr GetValue(int32_t Index) const;
  virtual int32_t GetValueCount() const { return GetElementCount(); }
  virtual void SetValue(int32_t Index, TQBObjectPtr AValue) { SetElement(Index, std::move(AValue)); }
  virtual TSize GetPlanarExtent() const { return {1, 1}; }
  virtual void SetPlanarExtent(TSize AExtent);
  virtual TQBObjectPtr GetValueFromPoint(TPoint APoint) const;
  virtual void SetValueFromPoint(TPoint APoint, TQBObjectPtr AValue);
  virtual void AddNumbersToArray(TQuorbexArray& AList, int32_t ADepth) const;
  virtual bool GetIsComplex() const;
  virtual int32_t GetMaxLen() const;
  virtual void SetMaxLen(int32_t AValue);
  virtual uint64_t GetMemorySize() const { return 0; }

  virtual String ToInputString() const;
  virtual String ToPreviewString() const;
  virtual String ToSpeech() const { return ToString(); }
  virtual String GetAsSingleLineText(const TFormatOptions& AOptions) const { return String(); }
  virtual String GetAsMultilineText(const TFormatOptions& AOptions) const { return GetAsSingleLineText(AOptions); }
  virtual String ExplainedOutput(const TFormatOptions& AOptions) const { return GetAsMultilineText(AOptions); }
  virtual void Invoke() {}

  virtual bool TryGetSubscriptedRef(const TSubscript& ASubscript, TQuorbexObject*& AValue);
  virtual bool TryGetSubscriptedValue(const TSubscript& ASubscript, TQBObjectPtr& AValue) const;
  virtual void SetSubscript(const TSubscript& ASubscript, TQBObjectPtr AValue);

  virtual TQBObjectPtr UnaryMinus() const;

  virtual void RemoveFirst(int32_t N);
  virtual bool AddElement(TQBObjectPtr AElement);
  virtual void TrimExcess() {}
  virtual TQBObjectPtr Random() const;
  // By the indices that the ranges cover against the columns and rows of PlanarExtent.
  virtual TQBObjectPtr Part2d(const std::vector<TRange>& ARangesX, const std::vector<TRange>& ARangesY) const;
  virtual TQBObjectPtr Part2d(const std::vector<int32_t>& AIndicesX, const std::vector<int32_t>& AIndicesY) const;

  // Aggregates (QBObjectAggregates.cpp).
  virtual std::unique_ptr<TQuorbexNumericEntity> N_sum() const;
  virtual std::unique_ptr<TQuorbexNumericEntity> N_product() const;
  virtual std::unique_ptr<TQuorbexNumericEntity> N_ArithmeticMean() const;
  virtual std::unique_ptr<TQuorbexNumber> N_GeometricMean() const;
  virtual std::unique_ptr<TQuorbexNumber> N_HarmonicMean() const;
  virtual std::unique_ptr<TQuorbexNumber> N_max() const;
  virtual std::unique_ptr<TQuorbexNumber> N_min() const;
  // Container algorithms (QBObjectAlgorithms.cpp). A found position is an integer, a found point a (row, column)
  // list, nothing found the null value. Empty predicates and conditions hold for every element.
  virtual TQBObjectPtr IndexOfValue(const TQuorbexObject& AObj) const;
  virtual TQBObjectPtr IndexOfValueEps(const TQuorbexObject& AObj, long double AEpsilon) const;
  virtual std::unique_ptr<TQuorbexArray> IndicesOfValue(const TQuorbexObject& AObj) const;
  virtual std::unique_ptr<TQuorbexArray> IndicesOfValueEps(const TQuorbexObject& AObj, long double AEpsilon) const;
  virtual std::unique_ptr<TQuorbexArray> IndicesOf(const TQBOPredicate& APredicate) const;
  virtual int32_t Count(const TQBOPredicate& APredicate) const;
  virtual bool ForAll(const TQBOPredicate& APredicate) const;
  virtual bool Exists(const TQBOPredicate& APredicate) const;
  virtual bool ExistsUnique(const TQBOPredicate& APredicate) const;
  virtual TQBObjectPtr Filter(const TQBOPredicate& APredicate) const;
  virtual std::unique_ptr<TQuorbexArray> PickRecursive(const TQBOPredicate& APredicate) const;
  virtual void Apply(const TQBOFunction& AFunction, const TQBOPredicate& ACondition, int32_t ALevel);
  // ANewValue stays the caller's: each replaced element gets a clone.
  virtual void Replace(const TQBOPredicate& APredicate, const TQuorbexObject& ANewValue, int32_t ALevel);
  virtual TQBObjectPtr Accumulate(const TQuorbexObject& AInitialValue, const TQBOAccumulator& AFunction) const;
  virtual std::unique_ptr<TQuorbexArray> AccumulateStepsList(const TQuorbexObject& AInitialValue,
                                                             const TQBOAccumulator& AFunction) const;
  virtual TQBObjectPtr AccumulateSteps(const TQuorbexObject& AInitialValue, const TQBOAccumulator& AFunction) const;
  virtual TQBObjectPtr First(int32_t N) const;
  virtual TQBObjectPtr Last(int32_t N) const;
  virtual TQBObjectPtr Part(int32_t A, int32_t B) const;
  virtual TQBObjectPtr Part(int32_t A) const;
  virtual TQBObjectPtr Part(const std::vector<TRange>& ARanges) const;
  virtual TQBObjectPtr Part(const std::vector<int32_t>& AIndices) const;
  virtual TQBObjectPtr WithSpecificValues(const TQuorbexArray& AValues) const;
  bool Contains(const TQuorbexObject& AObj) const;
  bool ContainsEps(const TQuorbexObject& AObj, long double AEpsilon) const;
  int32_t CountValue(const TQuorbexObject& AObj) const;
  int32_t CountValueEps(const TQuorbexObject& AObj, long double AEpsilon) const;
  std::unique_ptr<TQuorbexArray> Pick(const TQBOPredicate& APredicate, int32_t ALevel) const;
  void Replace(const TQuorbexObject& AOldValue, const TQuorbexObject& ANewValue, int32_t ALevel);
  void Replace(const TQuorbexObject& ANewValue, int32_t ALevel);
  void RemoveIf(const TQBOPredicate& APredicate, int32_t ALevel);
  void RemoveAll(const TQuorbexObject& AOldValue, int32_t ALevel);
  void Remove(const std::vector<TRange>& ARanges);
  bool ElementsAre(TQuorbexObjectClass AQBOMetaclass) const;
  bool HasElementOfClass(TQuorbexObjectClass AQBOMetaclass) const;
  // Files, clipboard and binary form (QBObjectFiles.cpp). The base writes ToString as UTF-8, never in place.
  virtual void SaveToFile(const String& AFileName) const;
  virtual void SaveToFile(const String& AFileName, const TQuorbexStructure* AOptions,
                          TExecutionContextRefObject* AContext) const;
  // Asks the save dialog for a name (the class's first extension as the one file type); a cancel does nothing.
  virtual void SaveToFile(void* ADlgOwner, const String& ADefFileName) const;
  // On TQuorbexObject: by the file's extension. A class's own loader is a static LoadFromFile of this signature.
  static TQBObjectPtr LoadFromFile(const String& AFileName, const TEncoding* AEncoding, const String& AParams);
  // LoadFromFile called on AClass: its own loader, else the file's text (AEncoding, UTF-8 when null) as a string
  // value handed to the class's copy constructor.
  static TQBObjectPtr LoadFromFileAs(TQuorbexObjectClass AClass, const String& AFileName,
                                     const TEncoding* AEncoding = nullptr, const String& AParams = String());
  virtual void CopyToClipboard() const;

  // Equality, order and hash (the sort class is a constant of the class).
  virtual TSortClass SortClass() const { return TSortClass::SORTCLASS_NULL; }
  // Called on Left's class once the sort classes are equal; Right may be of another class.
  virtual int32_t SortClassCompare(const TQuorbexObject& Left, const TQuorbexObject& Right) const { return 0; }
  virtual bool SortClassSameObject(const TQuorbexObject& Left, const TQuorbexObject& Right,
                                   long double AEpsilon) const {
    return false;
  }
  virtual int32_t SortClassGetHashCode() const { return 0; }
  virtual bool Equals(const TQuorbexObject* Obj) const { return false; }
  // HashIntegers(sort class, SortClassGetHashCode); never overridden.
  int32_t GetHashCode() const;
  // The plain text form; the base gives the type name.
  virtual String ToString() const { return GetTypeName(); }

  virtual void Sort();
  virtual void Sort(const IComparer<const TQuorbexObject*>& AComparer);
  virtual void Sort(const IComparer<long double>& AComparer);
  virtual void Sort(const IComparer<TQBC>& AComparer);
  virtual void SafeSort(const IComparer<const TQuorbexObject*>& AComparer);
  virtual void Shuffle();
  virtual void Reverse();
  virtual TQBObjectPtr RemoveDuplicates() const;
  virtual TQBObjectPtr RemoveDuplicatesEps(long double Epsilon) const;
  virtual TQBObjectPtr RemoveAdjacentDuplicates() const;
  virtual TQBObjectPtr RemoveAdjacentDuplicatesEps(long double Epsilon) const;
  virtual std::unique_ptr<TQuorbexArray> Frequencies() const;
  virtual std::unique_ptr<TQuorbexArray> FrequenciesEps(long double Epsilon) const;
  virtual std::unique_ptr<TQuorbexArray> CollapseSequences() const;
  virtual std::unique_ptr<TQuorbexArray> CollapseSequencesEps(long double Epsilon) const;
  virtual TQBObjectPtr RotLeft(int32_t N) const;
  virtual TQBObjectPtr RotRight(int32_t N) const;
  virtual void Append(TQBObjectPtr AElement);
  virtual void ExtendWith(TQBObjectPtr AElement);
  virtual void Insert(int32_t AIndex, TQBObjectPtr AElement);
  virtual void Remove(const std::vector<int32_t>& AIndices);
  virtual void Truncate(int32_t ANewLength);
  virtual void Swap(int32_t Index1, int32_t Index2);

  // Conversions.
  virtual int64_t ToInteger() const;
  virtual TRationalNumber ToRationalNumber() const;
  virtual long double ToRealNumber() const;
  virtual TQBC ToComplexNumber() const;
  // A new number: a number's clone, a single element's number, else a complex or a real.
  virtual TQBObjectPtr ToNumber() const;
  virtual TRealVector ToRealVector() const;
  virtual TRealMatrix ToRealMatrix() const;
  virtual TRealVector AsRealVector() const { return ToRealVector(); }
  virtual TRealMatrix AsRealMatrix() const { return ToRealMatrix(); }
  virtual TComplexVector ToComplexVector() const;
  virtual TComplexMatrix ToComplexMatrix() const;
  virtual TComplexVector AsComplexVector() const { return ToComplexVector(); }
  virtual TComplexMatrix AsComplexMatrix() const { return ToComplexMatrix(); }
  // New values: complex when IsComplex, else real; the As forms go through the As conversions.
  virtual std::unique_ptr<TQuorbexVector> ToVector() const;
  virtual std::unique_ptr<TQuorbexMatrix> ToMatrix() const;
  std::unique_ptr<TQuorbexVector> AsVector() const;
  std::unique_ptr<TQuorbexMatrix> AsMatrix() const;
  virtual char16_t ToCharacter() const;
  virtual bool ToBoolean() const;
  virtual std::unique_ptr<TQuorbexArray> ToList() const;
  virtual TQBTable ToTable() const;
  virtual std::unique_ptr<TQuorbexSet> ToSet() const;
  virtual bool TryToQBI(int64_t& AValue) const;
  virtual bool TryToRat(TRationalNumber& AValue) const;
  virtual bool TryToInt32(int32_t& AValue) const;
  virtual bool TryToInt64(int64_t& AValue) const;
  virtual bool TryToQBR(long double& AValue) const;
  virtual bool TryToQBC(TQBC& AValue) const;
  // The value's bytes; Buf borrowed from the value. The base has none.
  virtual bool GetBinaryData(const uint8_t*& Buf, uint64_t& Len) const;
  virtual void SetBinaryData(const uint8_t* Buf, uint64_t Len);
  virtual TRGB ToColor() const;
  virtual TQBPixel ToPixel() const;
  virtual std::unique_ptr<TQuorbexBinaryData> ToBinaryObject() const;

  // --- Non-virtual members ---
  // A new object made by the copy constructor of the object's own class.
  TQBObjectPtr Clone() const;
  TQBObjectPtr GetSubscriptedValue(const TSubscript& ASubscript) const;
  TQuorbexObject* GetSubscriptedRef(const TSubscript& ASubscript);
  TQBObjectPtr Row(int32_t AIndex) const;
  TQBObjectPtr Column(int32_t AIndex) const;
  std::unique_ptr<TQuorbexArray> Rows() const;
  std::unique_ptr<TQuorbexArray> Columns() const;
  std::unique_ptr<TQuorbexArray> GetNumbers() const;
  bool IsQBI() const;
  bool IsRat() const;
  bool IsInt32() const;
  bool IsInt64() const;
  bool IsQBR() const;
  bool IsQBC() const;
  int64_t ToQBI() const;
  int64_t ToInt64() const;
  int32_t ToInt32() const;
  TRationalNumber ToRat() const;
  long double ToQBR() const;
  TQBC ToQBC() const;
  void SetBinaryData(const std::vector<uint8_t>& AData);
  [[noreturn]] void RaiseNoCopyConstructor(const TQuorbexObject& AObject) const;

  // Class members: registry lookups of the object's class.
  const TQuorbexObjectClassData& ClassData() const { return QBOClassData(QBOClassType()); }
  TQuorbexObjectClassFlags ClassFlags() const { return ClassData().ClassFlags; }
  String ClassTypeName() const { return ClassData().ClassTypeName; }
  bool IsObjectContainer() const { return ClassFlags() & QBO_OBJECT; }
  bool IsValueContainer() const { return ClassFlags() & QBO_VALUE; }
  bool IsOrderedContainer() const { return ClassFlags() & QBO_ORDERED; }
  bool IsPlanarContainer() const { return ClassFlags() & QBO_PLANAR; }
  bool IsPlanarValueContainer() const { return IsValueContainer() && IsPlanarContainer(); }
  bool IsContainer() const { return ClassFlags() & (QBO_OBJECT | QBO_VALUE); }
  bool InheritsFrom(TQuorbexObjectClass AClass) const { return QBOClassType()->InheritsFrom(AClass); }
  template <class T>
  bool Is() const {
    return InheritsFrom(T::StaticClass());
  }

 protected:
  // Refusals of the base class, with the type name filled in.
  [[noreturn]] void RaiseNoContainer() const;
  [[noreturn]] void RaiseNotPlanar() const;
  [[noreturn]] void RaiseObjectError(StringView AFormat) const;
};

// The registry's loader slot: set only for a class that declares its own static LoadFromFile.
template <class T>
TQuorbexObject* (*QBOClassLoader())(const String&, const TEncoding*, const String&) {
  if constexpr (std::is_same_v<decltype(&T::LoadFromFile), decltype(&TQuorbexObject::LoadFromFile)>)
    if (&T::LoadFromFile == &TQuorbexObject::LoadFromFile) return nullptr;
  return [](const String& AFileName, const TEncoding* AEncoding, const String& AParams) -> TQuorbexObject* {
    return TQBObjectPtr(T::LoadFromFile(AFileName, AEncoding, AParams)).release();
  };
}

// Also for classes defined elsewhere: an instance of a class that derives from T.
template <class T>
T* QBOCast(TQuorbexObject* AObject) {
  return AObject && AObject->Is<T>() ? static_cast<T*>(AObject) : nullptr;
}
template <class T>
const T* QBOCast(const TQuorbexObject* AObject) {
  return AObject && AObject->Is<T>() ? static_cast<const T*>(AObject) : nullptr;
}

// The null value: the result of operations that have nothing to return.
class TQuorbexNullObject : public TQuorbexObject {
  QBO_CLASS(TQuorbexNullObject, TQuorbexObject)
 public:
  TQuorbexNullObject() = default;
  explicit TQuorbexNullObject(const TQuorbexObject&) {}
  bool Equals(const TQuorbexObject* Obj) const override;
  bool SortClassSameObject(const TQuorbexObject&, const TQuorbexObject&, long double) const override { return true; }
  bool ToBoolean() const override { return false; }
  String ToString() const override { return String(); }
  String GetAsSingleLineText(const TFormatOptions&) const override { return String(); }
  String ToInputString() const override { return u"0;"; }
};

// The vector or matrix class, real or complex.
TQuorbexObjectClass NumericArrayClass(bool AIsMatrix, bool AIsComplex);

// The common ancestors of the number values; the number classes give them their behaviour.
// The names of the norms, in this order (long and short names in QBNumberValues.h).
enum TNormType : uint8_t {
  ntEuclidean, ntFrobenius, ntPNorm, ntMaxNorm, ntSumNorm, ntKNorm, ntMaxColSum, ntMaxRowSum, ntSpectral
};
// A parameterless callback a long norm computation may call between steps.
using TObjProc = std::function<void()>;

// Holds numbers: a per-value format code laid over the caller's options, and the numeric operations.
class TQuorbexNumericEntity : public TQuorbexObject {
  QBO_CLASS(TQuorbexNumericEntity, TQuorbexObject)
 public:
  // The whole word, unchecked; the fields below read and write their bits.
  uint64_t GetFormatCode() const { return FFormatCode; }
  void SetFormatCode(uint64_t AValue) { FFormatCode = AValue; }
  int32_t GetNumDigits() const { return static_cast<int32_t>(FFormatCode & 0x7FFF); }
  void SetNumDigits(int32_t AValue);
  bool GetNumDigitsOverride() const { return Bit(15); }
  void SetNumDigitsOverride(bool AValue) { SetBit(15, AValue); }
  int32_t GetNumberBase() const { return static_cast<int32_t>((FFormatCode >> 16) & 0x3F); }
  void SetNumberBase(int32_t AValue);
  bool GetPrettyExp() const { return Bit(22); }
  void SetPrettyExp(bool AValue) { SetBit(22, AValue); }
  bool GetPrettyExpOverride() const { return Bit(23); }
  void SetPrettyExpOverride(bool AValue) { SetBit(23, AValue); }
  TFormatStyle GetStyle() const { return static_cast<TFormatStyle>((FFormatCode >> 24) & 0xFF); }
  void SetStyle(TFormatStyle AValue) { SetField(24, 0xFF, AValue); }
  int32_t GetDigitGrouping() const { return static_cast<int32_t>((FFormatCode >> 32) & 0x7F); }
  void SetDigitGrouping(int32_t AValue);
  bool GetDigitGroupingOverride() const { return Bit(39); }
  void SetDigitGroupingOverride(bool AValue) { SetBit(39, AValue); }
  TNumberFormat GetNumberFormat() const { return static_cast<TNumberFormat>((FFormatCode >> 40) & 0x3); }
  void SetNumberFormat(TNumberFormat AValue) { SetField(40, 0x3, AValue <= nfExponent ? AValue : nfDefault); }
  bool GetNumberFormatOverride() const { return Bit(42); }
  void SetNumberFormatOverride(bool AValue) { SetBit(42, AValue); }
  int32_t GetMinLength() const { return static_cast<int32_t>((FFormatCode >> 48) & 0xFF); }
  void SetMinLength(int32_t AValue);

  // AOptions with this value's overrides laid over its number options.
  TFormatOptions ApplyFormatCode(const TFormatOptions& AOptions) const;

  // Numeric operations; the base versions refuse, naming the value's type. Results are owned by the caller.
  virtual TQBObjectPtr RealPart() const;
  virtual TQBObjectPtr ImaginaryPart() const;
  virtual TQBObjectPtr Abs() const;
  virtual TQBObjectPtr Square() const;
  virtual long double Norm(TNormType AType, int32_t AParam, const TObjProc& AYieldProc) const;
  virtual TQBObjectPtr NormSquared() const;
  virtual TQBObjectPtr Inverse() const;
  virtual TQBObjectPtr Transpose() const;
  virtual TQBObjectPtr ConjugateTranspose() const;
  virtual TQBObjectPtr ScaledBy(long double AFactor) const;
  virtual bool IsPositive(double Eps) const;
  virtual bool IsNonNegative(double Eps) const;
  virtual bool IsNegative(double Eps) const;
  virtual bool IsNonPositive(double Eps) const;
  virtual bool IsZero(double Eps) const;
  virtual bool IsNonZero(double Eps) const;
  virtual void Defuzz(double Eps) {}

 protected:
  TQuorbexNumericEntity() = default;
  // The copy constructors of the number classes keep the display options of a numeric source.
  explicit TQuorbexNumericEntity(const TQuorbexObject& AObject);
  [[noreturn]] void RaiseNoSign() const;

 private:
  uint64_t FFormatCode = 0;
  bool Bit(int ABit) const { return (FFormatCode >> ABit) & 1; }
  void SetBit(int ABit, bool AValue) { SetField(ABit, 1, AValue ? 1 : 0); }
  void SetField(int AShift, uint64_t AMask, uint64_t AValue) {
    FFormatCode = (FFormatCode & ~(AMask << AShift)) | ((AValue & AMask) << AShift);
  }
};

class TQuorbexInteger;
class TQuorbexRationalNumber;
class TQuorbexRealNumber;
class TQuorbexComplexNumber;
struct TSimpleDomainDescription;
using TRealFunction = long double (*)(long double);
using TComplexFunction = TQBC (*)(const TQBC&);

// The four number classes; arithmetic picks its method by the classes of both operands.
class TQuorbexNumber : public TQuorbexNumericEntity {
  QBO_CLASS(TQuorbexNumber, TQuorbexNumericEntity)
 public:
  // Left op Right: Right's *Rev method calls Left's method for Right's class.
  static std::unique_ptr<TQuorbexNumber> Add(const TQuorbexNumber& Left, const TQuorbexNumber& Right);
  static std::unique_ptr<TQuorbexNumber> Subtract(const TQuorbexNumber& Left, const TQuorbexNumber& Right);
  static std::unique_ptr<TQuorbexNumber> Multiply(const TQuorbexNumber& Left, const TQuorbexNumber& Right);
  static std::unique_ptr<TQuorbexNumber> Divide(const TQuorbexNumber& Left, const TQuorbexNumber& Right);
  static std::unique_ptr<TQuorbexNumber> Power(const TQuorbexNumber& Left, const TQuorbexNumber& Right);
  // A NaN operand makes all four false.
  static bool LessThan(const TQuorbexNumber& Left, const TQuorbexNumber& Right);
  static bool LessThanOrEqualTo(const TQuorbexNumber& Left, const TQuorbexNumber& Right);
  static bool GreaterThan(const TQuorbexNumber& Left, const TQuorbexNumber& Right);
  static bool GreaterThanOrEqualTo(const TQuorbexNumber& Left, const TQuorbexNumber& Right);

  // Classes outside the four number kinds inherit refusals of these.
  virtual std::unique_ptr<TQuorbexNumber> Conjugate() const;
  virtual std::unique_ptr<TQuorbexNumber> Argument() const;
  virtual std::unique_ptr<TQuorbexNumber> ComputeFunction(const TSimpleDomainDescription& ARealDomain,
                                                          TRealFunction ARealFcn, TComplexFunction AComplexFcn) const;
  virtual std::unique_ptr<TQuorbexNumber> ComputeFunction(TRealFunction ARealFcn, TComplexFunction AComplexFcn) const;
  virtual void Increase(int64_t AAmount);
  virtual std::unique_ptr<TQuorbexNumber> AsMemberOfSimplestField() const;

  void AddNumbersToArray(TQuorbexArray& AList, int32_t ADepth) const override;
  TQBObjectPtr ToNumber() const override { return Clone(); }
  int32_t GetMaxLen() const override { return GetNumDigits(); }
  void SetMaxLen(int32_t AValue) override;
  TSortClass SortClass() const override { return TSortClass::SORTCLASS_NUMBER; }
  int32_t SortClassCompare(const TQuorbexObject& Left, const TQuorbexObject& Right) const override;
  bool SortClassSameObject(const TQuorbexObject& Left, const TQuorbexObject& Right,
                           long double AEpsilon) const override;
  int32_t SortClassGetHashCode() const override;
  TRGB ToColor() const override;
  bool Equals(const TQuorbexObject* Obj) const override;

  using TNumPtr = std::unique_ptr<TQuorbexNumber>;
  // The dispatch grid: Self op R, and the Rev forms L op Self.
  virtual TNumPtr AddReal(const TQuorbexRealNumber& R) const;
  virtual TNumPtr AddComplex(const TQuorbexComplexNumber& R) const;
  virtual TNumPtr AddInteger(const TQuorbexInteger& R) const;
  virtual TNumPtr AddRational(const TQuorbexRationalNumber& R) const;
  virtual TNumPtr AddRev(const TQuorbexNumber& L) const;
  virtual TNumPtr SubtractReal(const TQuorbexRealNumber& R) const;
  virtual TNumPtr SubtractComplex(const TQuorbexComplexNumber& R) const;
  virtual TNumPtr SubtractInteger(const TQuorbexInteger& R) const;
  virtual TNumPtr SubtractRational(const TQuorbexRationalNumber& R) const;
  virtual TNumPtr SubtractRev(const TQuorbexNumber& L) const;
  virtual TNumPtr MultiplyReal(const TQuorbexRealNumber& R) const;
  virtual TNumPtr MultiplyComplex(const TQuorbexComplexNumber& R) const;
  virtual TNumPtr MultiplyInteger(const TQuorbexInteger& R) const;
  virtual TNumPtr MultiplyRational(const TQuorbexRationalNumber& R) const;
  virtual TNumPtr MultiplyRev(const TQuorbexNumber& L) const;
  virtual TNumPtr DivideReal(const TQuorbexRealNumber& R) const;
  virtual TNumPtr DivideComplex(const TQuorbexComplexNumber& R) const;
  virtual TNumPtr DivideInteger(const TQuorbexInteger& R) const;
  virtual TNumPtr DivideRational(const TQuorbexRationalNumber& R) const;
  virtual TNumPtr DivideRev(const TQuorbexNumber& L) const;
  virtual TNumPtr PowerReal(const TQuorbexRealNumber& R) const;
  virtual TNumPtr PowerComplex(const TQuorbexComplexNumber& R) const;
  virtual TNumPtr PowerInteger(const TQuorbexInteger& R) const;
  virtual TNumPtr PowerRational(const TQuorbexRationalNumber& R) const;
  virtual TNumPtr PowerRev(const TQuorbexNumber& L) const;

 protected:
  TQuorbexNumber() = default;
  [[noreturn]] void RaiseNumberOperation(const char16_t* AOperation) const;
  explicit TQuorbexNumber(const TQuorbexObject& AObject) : TQuorbexNumericEntity(AObject) {}
};
