// The vector values: the numeric array base, the common vector protocol, real and complex vectors.
#pragma once

#include <memory>
#include <vector>

#include "QBArray.h"
#include "QBComplexVector.h"
#include "QBNumberValues.h"
#include "QBRealVector.h"

// The common base of vectors and matrices: the length limit of their texts.
class TQuorbexNumericArray : public TQuorbexNumericEntity {
  // The limit kept here concerns display only. It changes neither the number of components nor the
  // arithmetic, and a derived class applies it by asking ShownLength when it builds a text.
  QBO_CLASS(TQuorbexNumericArray, TQuorbexNumericEntity)
 public:
  // Gives the stored setting, not the limit in force: 0 or less means that this value has none of
  // its own. Code that cuts a text needs ShownLength, which also looks at the options.
  int32_t GetMaxLen() const override { return FMaxLen; }
  // No range is enforced, as every number has a meaning: a positive one is this value's own limit,
  // while 0 or a negative one hands the choice back to the options. Setting 0 therefore removes a
  // limit set before.
  void SetMaxLen(int32_t AValue) override { FMaxLen = AValue; }

 protected:
  // Protected, because this class only serves as a base; a program creates the concrete vectors
  // and matrices.
  TQuorbexNumericArray() = default;
  // FMaxLen when positive, else the options' vector limit.
  int32_t ShownLength(const TFormatOptions& AOptions) const;

 private:
  // Starts at 0, so a new value follows the options. Results of the vector operators are built
  // from bare records and start at 0 again: a limit set on an operand does not pass to the sum. A
  // vector's ToString and ToSpeech do not read it and give every component.
  int32_t FMaxLen = 0;
};

// The texts, the equality and the order that vectors and matrices each give in their own shape.
#define QB_NUMERIC_ARRAY_PROTOCOL                                                                          \
  void SetPlanarExtent(TSize AExtent) override;                                                            \
  String GetAsSingleLineText(const TFormatOptions& AOptions) const override;                               \
  String GetAsMultilineText(const TFormatOptions& AOptions) const override;                                \
  String ToString() const override;                                                                        \
  String ToSpeech() const override;                                                                        \
  bool Equals(const TQuorbexObject* Obj) const override;                                                   \
  int32_t SortClassCompare(const TQuorbexObject& Left, const TQuorbexObject& Right) const override;        \
  bool SortClassSameObject(const TQuorbexObject& Left, const TQuorbexObject& Right,                        \
                           long double AEpsilon) const override;                                           \
  /* A new value of this shape holding the list's numbers, complex when this value or the list is. */      \
  TQBObjectPtr WithSpecificValues(const TQuorbexArray& AValues) const override;

// The operators of the language that vectors and matrices both have, on operands of class Cls (borrowed).
#define QB_NUMERIC_ARRAY_OPERATORS(TPtr, Cls)                                                              \
  static TPtr Add(const Cls& Left, const Cls& Right);                                                      \
  static TPtr Subtract(const Cls& Left, const Cls& Right);                                                 \
  static TPtr Add(const Cls& Left, const TQuorbexNumber& Right);                                           \
  static TPtr Subtract(const Cls& Left, const TQuorbexNumber& Right);                                      \
  static TPtr Multiply(const Cls& Left, const TQuorbexNumber& Right);                                      \
  static TPtr Divide(const Cls& Left, const TQuorbexNumber& Right);

// The record of a vector or matrix value class Cls: the constructors (from any value that converts, leaving
// format code and MaxLen behind, and from a record, whose storage the value then shares), the record, and the
// buffer of its binary form.
#define QB_NUMERIC_ARRAY_RECORD(Cls, TRecord)                                                              \
 public:                                                                                                   \
  Cls() = default;                                                                                         \
  explicit Cls(const TQuorbexObject& AObject);                                                             \
  explicit Cls(const TRecord& AValue) : FValue(AValue) {}                                                  \
  static std::unique_ptr<Cls> CreateWithValue(const TRecord& AValue);                                      \
  const TRecord& Value() const { return FValue; }                                                          \
                                                                                                           \
 private:                                                                                                  \
  TRecord FValue;                                                                                          \
  mutable std::vector<uint8_t> FBinary;                                                                    \
                                                                                                           \
 public:

// The members both vector and both matrix classes implement in their own arithmetic. The ones marked
// (algorithms) are protocol operations of the container algorithms of the base class.
#define QB_NUMERIC_ARRAY_CLASS_MEMBERS(Cls, TRecord)                                                                \
  QB_NUMERIC_ARRAY_RECORD(Cls, TRecord)                                                                             \
  uint64_t GetMemorySize() const override;                                                                          \
  bool GetBinaryData(const uint8_t*& Buf, uint64_t& Len) const override;                                            \
  int32_t SortClassGetHashCode() const override;                                                                    \
  TQBObjectPtr GetValue(int32_t Index) const override;                                                              \
  void SetValue(int32_t Index, TQBObjectPtr AValue) override;                                                       \
  TQBObjectPtr GetValueFromPoint(TPoint APoint) const override;                                                     \
  void SetValueFromPoint(TPoint APoint, TQBObjectPtr AValue) override;                                              \
  void AddNumbersToArray(TQuorbexArray& AList, int32_t ADepth) const override;                                      \
  TQBObjectPtr UnaryMinus() const override;                                                                         \
  TQBObjectPtr RealPart() const override;                                                                           \
  TQBObjectPtr ImaginaryPart() const override;                                                                      \
  TQBObjectPtr Abs() const override;                                                                                \
  TQBObjectPtr Square() const override;                                                                             \
  long double Norm(TNormType AType, int32_t AParam, const TObjProc& AYieldProc) const override;                     \
  TQBObjectPtr NormSquared() const override;                                                                        \
  TRealVector ToRealVector() const override;                                                                        \
  TComplexVector ToComplexVector() const override;                                                                  \
  TRealMatrix ToRealMatrix() const override;                                                                        \
  TComplexMatrix ToComplexMatrix() const override;                                                                  \
  TQBObjectPtr ScaledBy(long double AFactor) const override;                                                        \
  TQBObjectPtr Transpose() const override;                                                                          \
  TQBObjectPtr ConjugateTranspose() const override;                                                                 \
  std::unique_ptr<TQuorbexArray> Frequencies() const override;                                                      \
  std::unique_ptr<TQuorbexArray> FrequenciesEps(long double Epsilon) const override;                                \
  void Sort(const IComparer<const TQuorbexObject*>& AComparer) override;                                            \
  void Sort(const IComparer<long double>& AComparer) override;                                                      \
  void Sort(const IComparer<TQBC>& AComparer) override;                                                             \
  void SafeSort(const IComparer<const TQuorbexObject*>& AComparer) override;                                        \
  /* (algorithms) */                                                                                                \
  TQBObjectPtr IndexOfValue(const TQuorbexObject& AObj) const override;                                             \
  TQBObjectPtr IndexOfValueEps(const TQuorbexObject& AObj, long double AEpsilon) const override;                    \
  std::unique_ptr<TQuorbexArray> IndicesOfValue(const TQuorbexObject& AObj) const override;                         \
  std::unique_ptr<TQuorbexArray> IndicesOfValueEps(const TQuorbexObject& AObj, long double AEpsilon) const override; \
  std::unique_ptr<TQuorbexArray> IndicesOf(const TQBOPredicate& APredicate) const override;                         \
  int32_t Count(const TQBOPredicate& APredicate) const override;                                                    \
  bool Exists(const TQBOPredicate& APredicate) const override;                                                      \
  bool ForAll(const TQBOPredicate& APredicate) const override;                                                      \
  TQBObjectPtr Accumulate(const TQuorbexObject& AInitialValue, const TQBOAccumulator& AFunction) const override;    \
  std::unique_ptr<TQuorbexArray> AccumulateStepsList(const TQuorbexObject& AInitialValue,                           \
                                                     const TQBOAccumulator& AFunction) const override;              \
  void Apply(const TQBOFunction& AFunction, const TQBOPredicate& ACondition, int32_t ALevel) override;              \
  void Replace(const TQBOPredicate& APredicate, const TQuorbexObject& ANewValue, int32_t ALevel) override;          \
  /* (aggregates) */                                                                                                \
  std::unique_ptr<TQuorbexNumericEntity> N_sum() const override;                                                    \
  std::unique_ptr<TQuorbexNumericEntity> N_product() const override;                                                \
  std::unique_ptr<TQuorbexNumber> N_GeometricMean() const override;                                                 \
  std::unique_ptr<TQuorbexNumber> N_HarmonicMean() const override;

// One column of components; the class functions choose real or complex arithmetic by their operands.
class TQuorbexVector : public TQuorbexNumericArray {
  // The texts, comparisons and operators are written once for both kinds of vector. They reach the
  // components through GetDimension, GetComponentText, AsRealVector and AsComplexVector, so a
  // concrete class supplies the storage and its own arithmetic. An operation that differs only in
  // the number type can join them as a class function that picks its branch by GetIsComplex, while
  // one that needs the record itself belongs in the class members macro below.
  QBO_CLASS(TQuorbexVector, TQuorbexNumericArray)
 public:
  using TVecPtr = std::unique_ptr<TQuorbexVector>;

  // The number of components, which may be 0; the shared texts and loops allow for an empty
  // vector. Both concrete classes read it from their record, so it cannot drift from the
  // components actually held.
  virtual int32_t GetDimension() const = 0;
  // Values and components are the same thing in a vector, so the valid positions for GetValue and
  // SetValue run from 1 to this count. Concat relies on it: it sizes its result by GetDimension
  // but copies by GetValueCount, and the two must agree for the result to be filled exactly.
  int32_t GetValueCount() const override { return GetDimension(); }
  // Columns come first, then rows: a vector of four components is {1, 4}. SetPlanarExtent reads
  // the pair in the same order and refuses a width other than 1, so an extent taken from one
  // vector can be given to another.
  TSize GetPlanarExtent() const override { return {1, GetDimension()}; }
  // Kept components stay, new ones are 0; negative raises.
  virtual void SetDimension(int32_t Value) = 0;
  // 0-based Index; the format code laid over AOptions.
  virtual String GetComponentText(int32_t Index, const TFormatOptions& AOptions) const = 0;
  // Takes no options, unlike GetComponentText. The one-line, vertical, plain and spoken texts all
  // use GetComponentText, so a change to this method alone does not alter them.
  virtual String GetComponentDefaultText(int32_t Index) const = 0;
  // Returns a new value owned by the caller and, being const, leaves this vector as it is. It is
  // pure here because each class computes it in its own arithmetic, and the base pointer lets
  // callers use it without knowing which class they hold.
  virtual TVecPtr Normalized() const = 0;
  // A separate operation rather than a flag on Normalized, so the caller states at the call which
  // treatment it wants. A new concrete vector class has to implement both.
  virtual TVecPtr NormalizedIfNonzero() const = 0;

  // These overrides are defined once, in QBVectorValues.cpp, and serve both the real and the
  // complex vector. The matrices take the same list, so a line added to the macro declares the
  // member for them too and needs a definition for each shape.
  QB_NUMERIC_ARRAY_PROTOCOL
  TSortClass SortClass() const override { return TSortClass::SORTCLASS_VECTOR; }

  // The vector operators of the language; operands are borrowed.
  QB_NUMERIC_ARRAY_OPERATORS(TVecPtr, TQuorbexVector)
  // Complex: the right operand conjugated.
  static std::unique_ptr<TQuorbexNumber> InnerProduct(const TQuorbexVector& Left, const TQuorbexVector& Right);
  // The order of the operands matters: (1, 0, 0) with (0, 1, 0) gives (0, 0, 1), and swapped it
  // gives (0, 0, -1). The result is complex as soon as one operand is, and operands of any
  // dimension are passed on to the record function without a test here.
  static TVecPtr CrossProduct(const TQuorbexVector& Left, const TQuorbexVector& Right);
  // Always a real number value.
  static std::unique_ptr<TQuorbexNumber> Angle(const TQuorbexVector& Left, const TQuorbexVector& Right);
  // The vectors are borrowed and only read, so the same one may appear more than once in the list.
  // Each pointer is dereferenced, so none may be null. An empty list gives a real vector of
  // dimension 0, and a single argument gives a copy of its components in a new value.
  static TVecPtr Concat(const std::vector<const TQuorbexVector*>& Args);

 protected:
  // For the concrete classes only; the pure members above already prevent a vector that is neither
  // real nor complex.
  TQuorbexVector() = default;
};

// The operations both vector classes implement in their own arithmetic, beside the shared ones.
#define QB_VECTOR_CLASS_MEMBERS(Cls, TRecord)                                                                 \
  QB_NUMERIC_ARRAY_CLASS_MEMBERS(Cls, TRecord)                                                                \
  int32_t GetDimension() const override { return FValue.Dimension(); }                                       \
  void SetDimension(int32_t Value) override;                                                                  \
  String GetComponentText(int32_t Index, const TFormatOptions& AOptions) const override;                     \
  String GetComponentDefaultText(int32_t Index) const override;                                               \
  TVecPtr Normalized() const override;                                                                        \
  TVecPtr NormalizedIfNonzero() const override;                                                               \
  bool IsZero(double Eps) const override;                                                                     \
  bool IsNonZero(double Eps) const override { return !IsZero(Eps); }                                          \
  void Defuzz(double Eps) override;                                                                           \
  TQBObjectPtr RotLeft(int32_t N) const override;                                                             \
  TQBObjectPtr RotRight(int32_t N) const override;                                                            \
  TQBObjectPtr RemoveDuplicates() const override;                                                             \
  TQBObjectPtr RemoveDuplicatesEps(long double Epsilon) const override;                                       \
  TQBObjectPtr RemoveAdjacentDuplicates() const override;                                                     \
  TQBObjectPtr RemoveAdjacentDuplicatesEps(long double Epsilon) const override;                               \
  std::unique_ptr<TQuorbexArray> CollapseSequences() const override;                                          \
  std::unique_ptr<TQuorbexArray> CollapseSequencesEps(long double Epsilon) const override;                    \
  void Append(TQBObjectPtr AElement) override;                                                                \
  void ExtendWith(TQBObjectPtr AElement) override;                                                            \
  void Insert(int32_t AIndex, TQBObjectPtr AElement) override;                                                \
  using TQuorbexObject::Remove;                                                                               \
  void Remove(const std::vector<int32_t>& AIndices) override;                                                 \
  void RemoveFirst(int32_t N) override;                                                                       \
  void Truncate(int32_t ANewLength) override;                                                                 \
  void Swap(int32_t Index1, int32_t Index2) override;                                                         \
  void Shuffle() override;                                                                                    \
  void Reverse() override;                                                                                    \
  /* (algorithms) */                                                                                          \
  TQBObjectPtr First(int32_t N) const override;                                                               \
  TQBObjectPtr Last(int32_t N) const override;                                                                \
  TQBObjectPtr Part(int32_t A, int32_t B) const override;                                                     \
  TQBObjectPtr Part(int32_t A) const override;                                                                \
  TQBObjectPtr Part(const std::vector<int32_t>& AIndices) const override;                                     \
  TQBObjectPtr Part(const std::vector<TRange>& ARanges) const override;                                       \
  TQBObjectPtr Filter(const TQBOPredicate& APredicate) const override;

// Components are real numbers held in one TRealVector. Beyond the shared members this class adds
// what needs an order of the numbers: the sign tests, sorting without a comparer, the largest and
// the smallest value. AsComplexVector is not overridden here, so when a real vector meets a
// complex operand its widening comes from a base class.
class TQuorbexRealVector : public TQuorbexVector {
  // The members macro that follows starts with public:, makes the record and the binary buffer
  // private, and ends with public: again. That is why no access label is needed before the members
  // below it; moving them above the macro could change their access. The buffer is mutable because
  // GetBinaryData, which hands out a pointer to bytes, is const.
  QBO_CLASS(TQuorbexRealVector, TQuorbexVector)
  QB_VECTOR_CLASS_MEMBERS(TQuorbexRealVector, TRealVector)
  bool IsPositive(double Eps) const override { return FValue.IsPositive(Eps); }
  // Each of the sign tests is put to the record on its own, none being derived by negating
  // another. This differs from IsNonZero in the shared members, which is exactly the opposite of
  // IsZero. Eps is passed on unchanged.
  bool IsNonNegative(double Eps) const override { return FValue.IsNonNegative(Eps); }
  bool IsNegative(double Eps) const override { return FValue.IsNegative(Eps); }
  bool IsNonPositive(double Eps) const override { return FValue.IsNonPositive(Eps); }
  // Shares the components.
  TRealVector AsRealVector() const override { return FValue; }
  // A 2-vector (a, b) is a + bi; other dimensions go to the single-value rule.
  TQBC ToComplexNumber() const override;
  // Sorts the components in place, in the record's own order. The overloads that take a comparer
  // come from the members macro, and being declared in the same class they stay visible beside
  // this one.
  void Sort() override { FValue.Sort(); }
  // (aggregates)
  std::unique_ptr<TQuorbexNumber> N_max() const override;
  // Like N_max, this needs numbers that can be ordered, so the complex vector does not declare it.
  // The number is returned as a new value that the caller owns, not as a reference into the
  // vector.
  std::unique_ptr<TQuorbexNumber> N_min() const override;
};

// Components are complex numbers held in one TComplexVector, and the class stays complex even when
// every imaginary part is 0. AsRealVector is not overridden: the shared comparisons and operators
// ask for real records only once neither operand reports itself complex. The sign tests and the
// largest and smallest value are absent too, as they need an order.
class TQuorbexComplexVector : public TQuorbexVector {
  // The macro below declares Sort overloads that take a comparer, and in C++ these hide every Sort
  // of the base classes, including the one without arguments. The using declaration at the end of
  // the class brings that one back, so a plain Sort call still compiles and reaches the base. The
  // overloads declared here keep precedence over base ones with the same parameters.
  QBO_CLASS(TQuorbexComplexVector, TQuorbexVector)
  QB_VECTOR_CLASS_MEMBERS(TQuorbexComplexVector, TComplexVector)
  TComplexVector AsComplexVector() const override { return FValue; }
  // No standard order of complex numbers: the base refuses.
  using TQuorbexObject::Sort;
};

// The vector factories: the value holds the record given.
std::unique_ptr<TQuorbexRealVector> NewRealVector(const TRealVector& AValue);
// The kind follows the record type, so a record whose imaginary parts are all 0 still becomes a
// complex vector. Both factories return the concrete class rather than TVecPtr, which lets the
// caller read Value() without a cast; the pointer still converts to the base one where a plain
// vector is wanted.
std::unique_ptr<TQuorbexComplexVector> NewComplexVector(const TComplexVector& AValue);
