// The members the real and the complex vector and matrix values share, written once: the list algorithms over
// their entries, and the matrix values' derived matrices, parts, entries and subscripts. Each value class's
// file states them with one line after its own helpers.
#pragma once

#include <type_traits>

#include "QBMatrixValues.h"
#include "QBMessages.h"
#include "QBNumericArrays.h"

namespace QBNumericArrayMembers {

// The value of an entry, a row or diagonal, or a derived matrix, in the scalar of the record.
inline std::unique_ptr<TQuorbexNumber> EntryValue(TQBR x) { return std::make_unique<TQuorbexRealNumber>(x); }
inline std::unique_ptr<TQuorbexNumber> EntryValue(const TQBC& z) {
  return std::make_unique<TQuorbexComplexNumber>(z);
}
inline std::unique_ptr<TQuorbexVector> PartValue(const TRealVector& v) { return NewRealVector(v); }
inline std::unique_ptr<TQuorbexVector> PartValue(const TComplexVector& v) { return NewComplexVector(v); }
inline std::unique_ptr<TQuorbexMatrix> MatrixValue(const TRealMatrix& m) { return NewRealMatrix(m); }
inline std::unique_ptr<TQuorbexMatrix> MatrixValue(const TComplexMatrix& m) { return NewComplexMatrix(m); }

// An entry read from a value; false when the value is no number of that scalar.
inline bool TryEntry(const TQuorbexObject& AValue, TQBR& x) { return AValue.TryToQBR(x); }
inline bool TryEntry(const TQuorbexObject& AValue, TQBC& z) { return AValue.TryToQBC(z); }

// A row, column or diagonal to store, in the record's vector type.
template <class TRecord>
auto PartOf(const TQuorbexObject& AValue) {
  if constexpr (std::is_same_v<TRecord, TRealMatrix>)
    return AValue.AsRealVector();
  else
    return AValue.AsComplexVector();
}

// The minor of a 1-based entry, with the cofactor's sign when ASigned; a complex minor is multiplied by ±1 + 0i.
inline TQBR SignedMinor(TQBR AMinor, bool ANegate) { return ANegate ? -AMinor : AMinor; }
inline TQBC SignedMinor(const TQBC& AMinor, bool ANegate) { return AMinor * TQBC(ANegate ? -1 : 1, 0); }

// A row or column ordinal 1 .. ACount; no negative ordinals.
inline int32_t CheckOrdinal(int32_t AOrdinal, int32_t ACount) {
  if (AOrdinal < 1 || AOrdinal > ACount) RaiseAs<EQuorbexObjectException, TMsg::IndexOutOfBounds>(AOrdinal);
  return AOrdinal - 1;
}

}  // namespace QBNumericArrayMembers

// The list algorithms of a vector or matrix value Cls over its Count entries FValue.Data(); ACols is the row
// length by which a matrix reports positions as [row, column] (0 for a vector).
#define QB_NUMERIC_ARRAY_ALGORITHMS(Cls, ACount, ACols)                                                          \
  TQBObjectPtr Cls::IndexOfValue(const TQuorbexObject& AObj) const {                                             \
    return QBNumericArrays::IndexOfValue(FValue.Data(), ACount, ACols, &AObj, true, 0);                          \
  }                                                                                                              \
  TQBObjectPtr Cls::IndexOfValueEps(const TQuorbexObject& AObj, long double AEpsilon) const {                    \
    return QBNumericArrays::IndexOfValue(FValue.Data(), ACount, ACols, &AObj, false, AEpsilon);                  \
  }                                                                                                              \
  std::unique_ptr<TQuorbexArray> Cls::IndicesOfValue(const TQuorbexObject& AObj) const {                         \
    return QBNumericArrays::IndicesOfValue(FValue.Data(), ACount, ACols, &AObj, true, 0);                        \
  }                                                                                                              \
  std::unique_ptr<TQuorbexArray> Cls::IndicesOfValueEps(const TQuorbexObject& AObj, long double AEpsilon) const { \
    return QBNumericArrays::IndicesOfValue(FValue.Data(), ACount, ACols, &AObj, false, AEpsilon);                \
  }                                                                                                              \
  std::unique_ptr<TQuorbexArray> Cls::IndicesOf(const TQBOPredicate& APredicate) const {                         \
    return QBNumericArrays::IndicesOf(FValue.Data(), ACount, ACols, APredicate);                                 \
  }                                                                                                              \
  int32_t Cls::Count(const TQBOPredicate& APredicate) const {                                                    \
    return QBNumericArrays::Count(FValue.Data(), ACount, APredicate);                                            \
  }                                                                                                              \
  bool Cls::ForAll(const TQBOPredicate& APredicate) const {                                                      \
    return QBNumericArrays::ForAll(FValue.Data(), ACount, APredicate);                                           \
  }                                                                                                              \
  bool Cls::Exists(const TQBOPredicate& APredicate) const {                                                      \
    return QBNumericArrays::Exists(FValue.Data(), ACount, APredicate);                                           \
  }                                                                                                              \
  void Cls::Apply(const TQBOFunction& AFunction, const TQBOPredicate& ACondition, int32_t ALevel) {              \
    QBNumericArrays::Apply(FValue.Data(), ACount, AFunction, ACondition, ALevel);                                \
  }                                                                                                              \
  void Cls::Replace(const TQBOPredicate& APredicate, const TQuorbexObject& ANewValue, int32_t ALevel) {          \
    QBNumericArrays::Replace(FValue.Data(), ACount, APredicate, ANewValue, ALevel);                              \
  }                                                                                                              \
  TQBObjectPtr Cls::Accumulate(const TQuorbexObject& AInitialValue, const TQBOAccumulator& AFunction) const {    \
    return QBNumericArrays::Accumulate(FValue.Data(), ACount, AInitialValue, AFunction);                         \
  }                                                                                                              \
  std::unique_ptr<TQuorbexArray> Cls::AccumulateStepsList(const TQuorbexObject& AInitialValue,                   \
                                                          const TQBOAccumulator& AFunction) const {              \
    return QBNumericArrays::AccumulateStepsList(FValue.Data(), ACount, AInitialValue, AFunction);                \
  }                                                                                                              \
  std::unique_ptr<TQuorbexArray> Cls::Frequencies() const {                                                      \
    return QBNumericArrays::Frequencies(FValue.Data(), ACount);                                                  \
  }                                                                                                              \
  std::unique_ptr<TQuorbexArray> Cls::FrequenciesEps(long double Epsilon) const {                                \
    return QBNumericArrays::FrequenciesEps(FValue.Data(), ACount, Epsilon);                                      \
  }

// The members of matrix value Cls (record TRecord, entries TScalar) that read the same in either arithmetic. The
// file provides RaiseEntryType(const TQuorbexObject*) for an entry of the wrong kind.
#define QB_MATRIX_VALUE_SHARED_MEMBERS(Cls, TRecord, TScalar)                                                    \
  TNumPtr Cls::Determinant() const { return QBNumericArrayMembers::EntryValue(FValue.Determinant()); }           \
  TNumPtr Cls::Trace() const { return QBNumericArrayMembers::EntryValue(FValue.Trace()); }                       \
  int32_t Cls::Rank() const { return FValue.Rank(); }                                                            \
  int32_t Cls::Nullity() const { return FValue.Nullity(); }                                                      \
  long double Cls::DeletedAbsoluteRowSum(int32_t Index) const {                                                  \
    return FValue.DeletedAbsoluteRowSum(QBNumericArrayMembers::CheckOrdinal(Index, FValue.Rows()));              \
  }                                                                                                              \
  TMatPtr Cls::RowEchelonForm() const { return QBNumericArrayMembers::MatrixValue(FValue.RowEchelonForm()); }    \
  TMatPtr Cls::ReducedRowEchelonForm() const {                                                                   \
    return QBNumericArrayMembers::MatrixValue(FValue.ReducedRowEchelonForm());                                   \
  }                                                                                                              \
  TMatPtr Cls::GramSchmidt() const { return QBNumericArrayMembers::MatrixValue(FValue.GramSchmidt()); }          \
  TMatPtr Cls::ColumnSpaceBasis() const { return QBNumericArrayMembers::MatrixValue(FValue.ColumnSpaceBasis()); } \
  TMatPtr Cls::SimilarHessenberg() const {                                                                       \
    return QBNumericArrayMembers::MatrixValue(FValue.SimilarHessenberg());                                       \
  }                                                                                                              \
  TVecPtr Cls::Vectorization() const { return QBNumericArrayMembers::PartValue(FValue.Vectorization()); }        \
  TNumPtr Cls::Minor(int32_t Row, int32_t Col) const {                                                           \
    return QBNumericArrayMembers::EntryValue(FValue.Submatrix(Row - 1, Col - 1, false).Determinant());           \
  }                                                                                                              \
  TNumPtr Cls::Cofactor(int32_t Row, int32_t Col) const {                                                        \
    const TScalar m = FValue.Submatrix(Row - 1, Col - 1, false).Determinant();                                   \
    return QBNumericArrayMembers::EntryValue(QBNumericArrayMembers::SignedMinor(m, (Row + Col) % 2 != 0));       \
  }                                                                                                              \
  TMatPtr Cls::CofactorMatrix() const { return QBNumericArrayMembers::MatrixValue(FValue.CofactorMatrix()); }    \
  TMatPtr Cls::AdjugateMatrix() const {                                                                          \
    return QBNumericArrayMembers::MatrixValue(FValue.CofactorMatrix().Transpose());                              \
  }                                                                                                              \
  TVecPtr Cls::MainDiagonal() const { return QBNumericArrayMembers::PartValue(FValue.GetMainDiagonal()); }       \
  TVecPtr Cls::Subdiagonal() const { return QBNumericArrayMembers::PartValue(FValue.GetSubdiagonal()); }         \
  TVecPtr Cls::Superdiagonal() const { return QBNumericArrayMembers::PartValue(FValue.GetSuperdiagonal()); }     \
  TVecPtr Cls::Antidiagonal() const { return QBNumericArrayMembers::PartValue(FValue.GetAntidiagonal()); }       \
  TMatPtr Cls::Power(int32_t AExp) const { return QBNumericArrayMembers::MatrixValue(MatrixPower(FValue, AExp)); } \
  TQBObjectPtr Cls::GetValue(int32_t Index) const {                                                              \
    return QBNumericArrayMembers::EntryValue(FValue.Data()[IndexToOffset(Index, FValue.ElementCount())]);        \
  }                                                                                                              \
  void Cls::SetValue(int32_t Index, TQBObjectPtr AValue) {                                                       \
    const int32_t i = IndexToOffset(Index, FValue.ElementCount());                                               \
    TScalar x;                                                                                                   \
    if (!AValue || !AValue->Is<TQuorbexNumber>() || !QBNumericArrayMembers::TryEntry(*AValue, x))                \
      RaiseEntryType(AValue.get());                                                                              \
    FValue.Data()[i] = x;                                                                                        \
  }                                                                                                              \
  TQBObjectPtr Cls::GetValueFromPoint(TPoint APoint) const {                                                     \
    const TPoint p = PointToOffset(APoint, FValue.Size());                                                       \
    return QBNumericArrayMembers::EntryValue(FValue(p.Y, p.X));                                                  \
  }                                                                                                              \
  void Cls::SetValueFromPoint(TPoint APoint, TQBObjectPtr AValue) {                                              \
    const TPoint p = PointToOffset(APoint, FValue.Size());                                                       \
    TScalar x;                                                                                                   \
    if (!AValue || !QBNumericArrayMembers::TryEntry(*AValue, x)) RaiseEntryType(AValue.get());                   \
    FValue(p.Y, p.X) = x;                                                                                        \
  }                                                                                                              \
  void Cls::AddNumbersToArray(TQuorbexArray& AList, int32_t) const {                                             \
    for (int32_t i = 0; i < FValue.ElementCount(); ++i)                                                          \
      AList.Add(QBNumericArrayMembers::EntryValue(FValue.Data()[i]));                                            \
  }                                                                                                              \
  /* Ten bytes a real, twenty a complex entry. */                                                                \
  uint64_t Cls::GetMemorySize() const {                                                                          \
    return (std::is_same_v<TScalar, TQBC> ? 20 : 10) * static_cast<uint64_t>(FValue.ElementCount());             \
  }                                                                                                              \
  bool Cls::TryGetSubscriptedValue(const TSubscript& s, TQBObjectPtr& AValue) const {                            \
    using QBNumericArrayMembers::CheckOrdinal;                                                                   \
    using QBNumericArrayMembers::PartValue;                                                                      \
    switch (s.Kind) {                                                                                            \
      case TSubscriptKind::skRowIndex: AValue = PartValue(FValue.GetRow(CheckOrdinal(s.Ordinal, FValue.Rows()))); break; \
      case TSubscriptKind::skColIndex: AValue = PartValue(FValue.GetCol(CheckOrdinal(s.Ordinal, FValue.Cols()))); break; \
      case TSubscriptKind::skMainDiagonal: AValue = MainDiagonal(); break;                                       \
      case TSubscriptKind::skSuperdiagonal: AValue = Superdiagonal(); break;                                     \
      case TSubscriptKind::skSubdiagonal: AValue = Subdiagonal(); break;                                         \
      case TSubscriptKind::skAntidiagonal: AValue = Antidiagonal(); break;                                       \
      default: return TQuorbexMatrix::TryGetSubscriptedValue(s, AValue);                                         \
    }                                                                                                            \
    return true;                                                                                                 \
  }                                                                                                              \
  void Cls::SetSubscript(const TSubscript& s, TQBObjectPtr AValue) {                                             \
    using QBNumericArrayMembers::CheckOrdinal;                                                                   \
    const auto part = [&AValue] { return QBNumericArrayMembers::PartOf<TRecord>(*AValue); };                     \
    switch (s.Kind) {                                                                                            \
      case TSubscriptKind::skRowIndex: FValue.SetRow(CheckOrdinal(s.Ordinal, FValue.Rows()), part()); return;    \
      case TSubscriptKind::skColIndex: FValue.SetCol(CheckOrdinal(s.Ordinal, FValue.Cols()), part()); return;    \
      case TSubscriptKind::skMainDiagonal: FValue.SetMainDiagonal(part()); return;                               \
      case TSubscriptKind::skSuperdiagonal: FValue.SetSuperdiagonal(part()); return;                             \
      case TSubscriptKind::skSubdiagonal: FValue.SetSubdiagonal(part()); return;                                 \
      case TSubscriptKind::skAntidiagonal: FValue.SetAntidiagonal(part()); return;                               \
      default: TQuorbexMatrix::SetSubscript(s, std::move(AValue));                                               \
    }                                                                                                            \
  }                                                                                                              \
  TQBObjectPtr Cls::UnaryMinus() const { return QBNumericArrayMembers::MatrixValue(-FValue); }                   \
  TQBObjectPtr Cls::Part2d(const std::vector<int32_t>& AIndicesX, const std::vector<int32_t>& AIndicesY) const { \
    return QBNumericArrayMembers::MatrixValue(                                                                   \
        FValue.Submatrix(OffsetIntArray(AIndicesY, -1), OffsetIntArray(AIndicesX, -1)));                         \
  }                                                                                                              \
  QB_NUMERIC_ARRAY_ALGORITHMS(Cls, FValue.ElementCount(), FValue.Cols())
