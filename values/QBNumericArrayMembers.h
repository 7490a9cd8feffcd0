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
// Overload resolution on the scalar picks the value class, so the macros can write the same
// EntryValue call for Determinant, Trace, Cofactor, GetValue and the sums and means of a vector in
// either arithmetic. The declared result is the base TQuorbexNumber in both overloads, which keeps
// the signatures of the macro members identical. The caller becomes the sole owner of a new object
// at each call.
inline std::unique_ptr<TQuorbexNumber> EntryValue(const TQBC& z) {
  // The imaginary part is not looked at: an entry 3 + 0i comes back as a complex number object,
  // not as a real one. The kind of a result thus depends on the record alone and not on the
  // numbers in it, so code that reads entries of a complex matrix can count on one class.
  return std::make_unique<TQuorbexComplexNumber>(z);
}
// Rows, columns, the four diagonals and Vectorization of a real matrix become values here.
// TryGetSubscriptedValue takes the row and column straight through this function, while its
// diagonal cases call MainDiagonal and its siblings, so a diagonal reads the same by subscript as
// by method. Subscript kinds outside those six go to TQuorbexMatrix, whose answer is returned as
// it is.
inline std::unique_ptr<TQuorbexVector> PartValue(const TRealVector& v) { return NewRealVector(v); }
// Chosen when the record's GetRow, GetCol or diagonal getter returns a TComplexVector. A further
// record type would need its own overload here as well as in EntryValue, MatrixValue and TryEntry,
// since the matrix macro calls all four without naming the type.
inline std::unique_ptr<TQuorbexVector> PartValue(const TComplexVector& v) { return NewComplexVector(v); }
// Each derived real matrix is wrapped here after the record has computed it, so FValue itself is
// left as it was by these const members. AdjugateMatrix transposes the cofactor matrix first: for
// the rows [1, 2] and [3, 4] the cofactors are [4, -3] and [-2, 1], and the adjugate is [4, -2]
// and [-3, 1].
inline std::unique_ptr<TQuorbexMatrix> MatrixValue(const TRealMatrix& m) { return NewRealMatrix(m); }
// Besides the matrix members, Transpose of a vector value ends here, with the one-row matrix that
// RowMatrix builds. Part2d does too, and there the order of the arguments matters: AIndicesY holds
// the rows and is passed to Submatrix first, AIndicesX holds the columns and comes second, each
// shifted by -1 from 1-based to 0-based.
inline std::unique_ptr<TQuorbexMatrix> MatrixValue(const TComplexMatrix& m) { return NewComplexMatrix(m); }

// An entry read from a value; false when the value is no number of that scalar.
inline bool TryEntry(const TQuorbexObject& AValue, TQBR& x) { return AValue.TryToQBR(x); }
// The out parameter may be used only after a true result, because the setters declare their
// TScalar without a starting value. They test for a null pointer before they dereference it for
// this call, and they write to FValue only after it succeeds, so a rejected value leaves the old
// entry in place. In the matrix setters this rests on RaiseEntryType never returning. The matrix
// SetValue also asks for a TQuorbexNumber first; SetValueFromPoint relies on this conversion
// alone.
inline bool TryEntry(const TQuorbexObject& AValue, TQBC& z) { return AValue.TryToQBC(z); }

// A row, column or diagonal to store, in the record's vector type.
template <class TRecord>
auto PartOf(const TQuorbexObject& AValue) {
  // The test must be if constexpr: the two branches return different vector types, and a function
  // with a deduced return type can't have both unless one is discarded at compile time. TRecord is
  // the matrix record, and whatever isn't TRealMatrix takes the complex branch. SetSubscript wraps
  // the call in a lambda so that the conversion runs just in the row, column and diagonal cases;
  // in the default case AValue is moved on to TQuorbexMatrix unconverted.
  if constexpr (std::is_same_v<TRecord, TRealMatrix>)
    return AValue.AsRealVector();
  else
    return AValue.AsComplexVector();
}

// The minor of a 1-based entry, with the cofactor's sign when ASigned; a complex minor is multiplied by ±1 + 0i.
inline TQBR SignedMinor(TQBR AMinor, bool ANegate) { return ANegate ? -AMinor : AMinor; }
// Cofactor passes ANegate as (Row + Col) % 2 != 0. For row 1, column 2 the sum is 3, so a minor of
// 6 + 2i is multiplied by -1 + 0i and gives -6 - 2i; for row 2, column 2 the sum is 4 and the
// factor is 1 + 0i. The 1-based ordinals can be used for the parity as they are, because taking 1
// from both changes the sum by 2.
inline TQBC SignedMinor(const TQBC& AMinor, bool ANegate) { return AMinor * TQBC(ANegate ? -1 : 1, 0); }

// A row or column ordinal 1 .. ACount; no negative ordinals.
inline int32_t CheckOrdinal(int32_t AOrdinal, int32_t ACount) {
  // The test comes before the subtraction and the error carries the ordinal as the caller gave it,
  // in 1-based form. With three rows, 1 to 3 pass while 0, 4 and -1 raise. With ACount 0 there is
  // no ordinal that passes, so an empty matrix has no row or column to read or store. The row
  // subscripts and DeletedAbsoluteRowSum pass FValue.Rows() as the limit, the column subscripts
  // FValue.Cols(); mixing these up would go unnoticed on square matrices.
  if (AOrdinal < 1 || AOrdinal > ACount) RaiseAs<EQuorbexObjectException, TMsg::IndexOutOfBounds>(AOrdinal);
  // The record's rows and columns count from 0, so ordinal 1 becomes 0 and ordinal ACount becomes
  // ACount - 1. The shift must happen exactly once on each path: Minor and Cofactor subtract 1
  // themselves, Part2d uses OffsetIntArray, and GetValue and SetValue go through IndexToOffset. In
  // SetSubscript this function runs as an argument of SetRow or SetCol, hence before either
  // starts, so a bad ordinal raises with the matrix unchanged.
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

namespace QBNumericArrayMembers {

// The binary form and the sort hash of a run of entries, in the scalar of the record.
inline void PackEntries(const TQBR* A, size_t n, std::vector<uint8_t>& ABuf) { QBNumericArrays::PackReals(A, n, ABuf); }
// GetBinaryData of a vector value passes its member FBinary as ABuf and then hands out FBinary's
// address and size. The bytes therefore belong to the vector value, and the pointer holds only
// until FBinary changes again, which the next GetBinaryData call may cause. As Len is the size of
// the whole buffer, the packing functions must leave nothing in it but the bytes of this run.
inline void PackEntries(const TQBC* A, size_t n, std::vector<uint8_t>& ABuf) {
  // The count n is in complex entries, not in real and imaginary parts: a vector of three
  // components passes 3, since the macro gives FValue.Dimension() for either scalar.
  QBNumericArrays::PackComplexes(A, n, ABuf);
}
// SortClassGetHashCode reaches this overload when FValue.Data() points to reals. The hash is
// computed from the entries on each call and not kept, so no setter has to reset anything after a
// change.
inline int32_t HashEntries(const TQBR* A, size_t n) { return QBNumericArrays::HashReals(A, n); }
// Real and complex runs are hashed by different functions, so the vector (1, 2) and the vector (1
// + 0i, 2 + 0i) can't be assumed to share a hash. Code that wants to treat them as equal has to
// convert one to the other's scalar before it compares hashes.
inline int32_t HashEntries(const TQBC* A, size_t n) { return QBNumericArrays::HashComplexes(A, n); }

// The text of one entry.
inline String EntryText(TQBR x, const TFormatOptions& AOptions) { return RealToStr(AOptions, x); }
// The options are used as they arrive, so any format code must be applied beforehand:
// GetComponentText passes ApplyFormatCode(AOptions), GetComponentDefaultText passes
// DefaultFormatOptions. Both take their Index straight to FValue[Index], which makes it 0-based,
// whereas GetValue takes a 1-based Index and converts it with IndexToOffset.
inline String EntryText(const TQBC& z, const TFormatOptions& AOptions) { return ComplexToStr(z, false, AOptions); }

// The norms of a vector value other than the Euclidean one, through its record; AOther computes the rest.
template <class TRecord, class F>
long double VectorNorm(const TRecord& v, TNormType AType, int32_t AParam, F AOther) {
  // AOther is a callable without arguments whose result converts to long double. It is called in
  // the default case only, so whatever it computes or raises costs nothing for the norms handled
  // here. The template needs no test of the scalar, as both records offer the same norm methods
  // and a norm is real in either arithmetic.
  switch (AType) {
    // AParam is the exponent p and is whole by its type. By the usual definition, (3, 4) gives 3 +
    // 4 = 7 for p = 1 and the cube root of 27 + 64 = 91, about 4.5, for p = 3.
    case ntPNorm: return v.pNorm(AParam);
    // A vector counts as a matrix with one column, the same view that ColumnRow takes. Each row
    // then holds a single entry, its absolute row sum is that entry's absolute value, and the
    // largest row sum is the max norm. For (3, -4) the row sums are 3 and 4, so both cases give 4.
    case ntMaxNorm:
    case ntMaxRowSum: return v.MaxNorm();
    // With one column, the largest absolute column sum is the sum over that column, which is the
    // sum norm: (3, -4) gives 3 + 4 = 7 in both cases.
    case ntSumNorm:
    case ntMaxColSum: return v.SumNorm();
    // AParam serves as k here and as p in the first case, and the remaining cases ignore it. It is
    // passed on as received, so a change to its meaning for one norm must not be made by adjusting
    // it before the switch.
    case ntKNorm: return v.kNorm(AParam);
    // The Euclidean norm and each norm type without a case above end up here. A value added to
    // TNormType compiles without a change to this switch and goes to AOther, so the callable must
    // either compute it or raise an error for it.
    default: return AOther();
  }
}

// The error of a value that is no entry of the record's scalar (x only selects the scalar).
[[noreturn]] inline void RaiseEntryExpected(TQBR, const TQuorbexObject* AValue) {
  // SetValueFromPoint comes here both for a null pointer and for a value of the wrong kind, so
  // AValue has to be tested before its type name is asked for; null is reported by the text
  // "null". The scalar parameter has no name because its type alone selects the message, and its
  // value must not be used: the setter passes the variable that the failed conversion was meant to
  // fill.
  Raise(TMsg::RealEntryExpected, AValue ? AValue->GetTypeName() : String(u"null"));
}
// Marked noreturn because the setter goes straight on to FValue[i] = x after its test. That store
// is correct only if control can't come back from here, so a version that logged and returned
// would write an unset entry into the vector.
[[noreturn]] inline void RaiseEntryExpected(const TQBC&, const TQuorbexObject* AValue) {
  // The complex overload differs from the real one in its message only. The setter picks it by
  // passing its TQBC variable, so the macro needs no test of its own to name the expected kind of
  // entry.
  Raise(TMsg::ComplexEntryExpected, AValue ? AValue->GetTypeName() : String(u"null"));
}

// The vector as one row of a matrix of its own (the empty vector as the 0×0 matrix).
template <class TRecord>
auto RowMatrix(const TRecord& v) {
  using TMatrix = std::conditional_t<std::is_same_v<TRecord, TRealVector>, TRealMatrix, TComplexMatrix>;
  // A vector with three components becomes a 1×3 matrix, its components in the same order, as a
  // single row needs no rearranging. The row count depends on IsEmpty because the empty vector
  // would otherwise give 1×0 instead of 0×0. Rows times columns must equal the number of
  // components, which holds in both cases: 1·3 = 3 and 0·0 = 0. Transpose uses this for complex
  // vectors as well, and the components go in as they are, so there is no conjugation.
  return TMatrix(TMatrixSize::Unvalidated(v.IsEmpty() ? 0 : 1, v.Dimension()),
                 std::make_shared<typename TMatrix::TStorage>(v.Components()));
}

// A vector is one column: X must be 1 and Y a row 1 .. n (no negative rows).
inline int32_t ColumnRow(TPoint APoint, int32_t n) {
  // X is the column and Y the row, and the error names them in the order row, column. For n = 3
  // the point X = 1, Y = 3 passes, while X = 2 or Y = 0 raises. For the empty vector n is 0 and
  // each Y is either below 1 or above 0, so no point passes. SetValueFromPoint calls this before
  // it looks at the value, which means that a bad position is reported even when the value is
  // wrong too.
  if (APoint.X != 1 || APoint.Y < 1 || APoint.Y > n) Raise(TMsg::IndexPairOutOfBounds, APoint.Y, APoint.X);
  // Y = 3 becomes offset 2, ready for FValue[i], and no caller may shift it again. Other vector
  // members do their own conversion: Part and Remove take 1 from each index of a copied list and
  // leave the caller's list alone, and Swap uses IndexToOffset for both indices. Last works with
  // offsets from the start, with an inclusive end: of five components, N = 2 gives Subvector(3,
  // 4), and an N above 5 is cut to 5 and gives Subvector(0, 4).
  return APoint.Y - 1;
}

}  // namespace QBNumericArrayMembers

// The members of vector value Cls (record TRecord, components TScalar) that read the same in either arithmetic.
#define QB_VECTOR_VALUE_SHARED_MEMBERS(Cls, TRecord, TScalar)                                                    \
  std::unique_ptr<Cls> Cls::CreateWithValue(const TRecord& AValue) { return std::make_unique<Cls>(AValue); }     \
  void Cls::SetDimension(int32_t Value) {                                                                        \
    if (Value < 0) Raise(TMsg::CreateVectorNegativeDimension);                                                   \
    TComponentArray<TScalar> c(FValue.Components());                                                             \
    c.resize(static_cast<size_t>(Value), TScalar());                                                             \
    FValue = TRecord(std::move(c));                                                                              \
  }                                                                                                              \
  String Cls::GetComponentText(int32_t Index, const TFormatOptions& AOptions) const {                           \
    return QBNumericArrayMembers::EntryText(FValue[Index], ApplyFormatCode(AOptions));                           \
  }                                                                                                              \
  String Cls::GetComponentDefaultText(int32_t Index) const {                                                     \
    return QBNumericArrayMembers::EntryText(FValue[Index], DefaultFormatOptions);                                \
  }                                                                                                              \
  TQuorbexVector::TVecPtr Cls::Normalized() const { return std::make_unique<Cls>(FValue.Normalized()); }         \
  bool Cls::GetBinaryData(const uint8_t*& Buf, uint64_t& Len) const {                                            \
    QBNumericArrayMembers::PackEntries(FValue.Data(), FValue.Dimension(), FBinary);                              \
    Buf = FBinary.data();                                                                                        \
    Len = FBinary.size();                                                                                        \
    return true;                                                                                                 \
  }                                                                                                              \
  int32_t Cls::SortClassGetHashCode() const {                                                                    \
    return QBNumericArrayMembers::HashEntries(FValue.Data(), FValue.Dimension());                                \
  }                                                                                                              \
  TQBObjectPtr Cls::GetValue(int32_t Index) const {                                                              \
    return QBNumericArrayMembers::EntryValue(FValue[IndexToOffset(Index, FValue.Dimension())]);                  \
  }                                                                                                              \
  TQBObjectPtr Cls::GetValueFromPoint(TPoint APoint) const {                                                     \
    return QBNumericArrayMembers::EntryValue(FValue[QBNumericArrayMembers::ColumnRow(APoint, FValue.Dimension())]); \
  }                                                                                                              \
  void Cls::SetValueFromPoint(TPoint APoint, TQBObjectPtr AValue) {                                              \
    const int32_t i = QBNumericArrayMembers::ColumnRow(APoint, FValue.Dimension());                              \
    TScalar x;                                                                                                   \
    if (!AValue || !QBNumericArrayMembers::TryEntry(*AValue, x))                                                 \
      QBNumericArrayMembers::RaiseEntryExpected(x, AValue.get());                                                \
    FValue[i] = x;                                                                                               \
  }                                                                                                              \
  TQBObjectPtr Cls::Transpose() const {                                                                          \
    return QBNumericArrayMembers::MatrixValue(QBNumericArrayMembers::RowMatrix(FValue));                         \
  }                                                                                                              \
  void Cls::AddNumbersToArray(TQuorbexArray& AList, int32_t) const {                                             \
    for (int32_t i = 0; i < FValue.Dimension(); ++i) AList.Add(QBNumericArrayMembers::EntryValue(FValue[i]));   \
  }                                                                                                              \
  TQBObjectPtr Cls::UnaryMinus() const { return std::make_unique<Cls>(-FValue); }                                \
  bool Cls::IsZero(double Eps) const { return FValue.IsZeroVector(Eps); }                                        \
  void Cls::Defuzz(double Eps) { FValue.Defuzz(Eps); }                                                           \
  std::unique_ptr<TQuorbexNumericEntity> Cls::N_sum() const { return QBNumericArrayMembers::EntryValue(sum(FValue)); } \
  std::unique_ptr<TQuorbexNumericEntity> Cls::N_product() const {                                                \
    return QBNumericArrayMembers::EntryValue(product(FValue));                                                   \
  }                                                                                                              \
  std::unique_ptr<TQuorbexNumber> Cls::N_GeometricMean() const {                                                 \
    return QBNumericArrayMembers::EntryValue(GeometricMean(FValue));                                             \
  }                                                                                                              \
  std::unique_ptr<TQuorbexNumber> Cls::N_HarmonicMean() const {                                                  \
    return QBNumericArrayMembers::EntryValue(HarmonicMean(FValue));                                              \
  }                                                                                                              \
  /* List algorithms */                                                                                          \
  TQBObjectPtr Cls::First(int32_t N) const {                                                                     \
    if (N < 1) return std::make_unique<Cls>(TRecord());                                                          \
    return std::make_unique<Cls>(FValue.Subvector(0, std::min(N, FValue.Dimension()) - 1));                      \
  }                                                                                                              \
  TQBObjectPtr Cls::Last(int32_t N) const {                                                                      \
    if (N < 1) return std::make_unique<Cls>(TRecord());                                                          \
    const int32_t n = FValue.Dimension();                                                                        \
    return std::make_unique<Cls>(FValue.Subvector(n - std::min(N, n), n - 1));                                   \
  }                                                                                                              \
  TQBObjectPtr Cls::Part(int32_t A, int32_t B) const { return std::make_unique<Cls>(FValue.Subvector(A - 1, B - 1)); } \
  TQBObjectPtr Cls::Part(int32_t A) const { return Part(A, FValue.Dimension()); }                                \
  TQBObjectPtr Cls::Part(const std::vector<int32_t>& AIndices) const {                                           \
    std::vector<int32_t> zero(AIndices);                                                                         \
    for (int32_t& i : zero) --i;                                                                                 \
    return std::make_unique<Cls>(FValue.Subvector(zero));                                                        \
  }                                                                                                              \
  TQBObjectPtr Cls::Part(const std::vector<TRange>& ARanges) const {                                             \
    return Part(ExpandIndexRanges(ARanges, FValue.Dimension()));                                                 \
  }                                                                                                              \
  TQBObjectPtr Cls::RotLeft(int32_t N) const { return std::make_unique<Cls>(FValue << N); }                      \
  TQBObjectPtr Cls::RotRight(int32_t N) const { return std::make_unique<Cls>(FValue >> N); }                     \
  TQBObjectPtr Cls::RemoveDuplicates() const { return std::make_unique<Cls>(FValue.Unique()); }                  \
  TQBObjectPtr Cls::RemoveDuplicatesEps(long double Epsilon) const {                                             \
    return std::make_unique<Cls>(FValue.UniqueEps(Epsilon));                                                     \
  }                                                                                                              \
  TQBObjectPtr Cls::RemoveAdjacentDuplicates() const { return std::make_unique<Cls>(FValue.UniqueAdj()); }       \
  TQBObjectPtr Cls::RemoveAdjacentDuplicatesEps(long double Epsilon) const {                                     \
    return std::make_unique<Cls>(FValue.UniqueAdjEps(Epsilon));                                                  \
  }                                                                                                              \
  TQBObjectPtr Cls::Filter(const TQBOPredicate& APredicate) const {                                              \
    TScratch<TScalar> s;                                                                                         \
    return std::make_unique<Cls>(FValue.Filter([&](const TScalar& x) { return APredicate(s(x)); }));             \
  }                                                                                                              \
  std::unique_ptr<TQuorbexArray> Cls::CollapseSequences() const {                                                \
    return QBNumericArrays::CollapseSequences(FValue.Data(), FValue.Dimension(), true, 0);                       \
  }                                                                                                              \
  std::unique_ptr<TQuorbexArray> Cls::CollapseSequencesEps(long double Epsilon) const {                          \
    return QBNumericArrays::CollapseSequences(FValue.Data(), FValue.Dimension(), false, Epsilon);                \
  }                                                                                                              \
  void Cls::Remove(const std::vector<int32_t>& AIndices) {                                                       \
    std::vector<int32_t> zero(AIndices);                                                                         \
    for (int32_t& i : zero) --i;                                                                                 \
    FValue.Remove(zero);                                                                                         \
  }                                                                                                              \
  void Cls::RemoveFirst(int32_t N) { FValue.RemoveFirst(N); }                                                    \
  void Cls::Truncate(int32_t ANewLength) {                                                                       \
    if (ANewLength < 0) Raise(TMsg::NegativeNewLength);                                                          \
    if (ANewLength < FValue.Dimension()) SetDimension(ANewLength);                                               \
  }                                                                                                              \
  void Cls::Swap(int32_t Index1, int32_t Index2) {                                                               \
    const int32_t i = IndexToOffset(Index1, FValue.Dimension()), j = IndexToOffset(Index2, FValue.Dimension());  \
    if (i != j) FValue.Swap(i, j);                                                                               \
  }                                                                                                              \
  void Cls::Shuffle() { FValue.Shuffle(); }                                                                      \
  void Cls::Reverse() { FValue.Reverse(); }                                                                      \
  void Cls::Sort(const IComparer<const TQuorbexObject*>& AComparer) {                                            \
    TObjectOrder<TScalar> order(AComparer);                                                                      \
    FValue.Sort([&](const TScalar& a, const TScalar& b) { return order(a, b); });                                \
  }                                                                                                              \
  void Cls::SafeSort(const IComparer<const TQuorbexObject*>& AComparer) {                                        \
    TObjectOrder<TScalar> order(AComparer);                                                                      \
    FValue.SafeSort([&](const TScalar& a, const TScalar& b) { return order(a, b); });                            \
  }                                                                                                              \
  QB_NUMERIC_ARRAY_ALGORITHMS(Cls, FValue.Dimension(), 0)
