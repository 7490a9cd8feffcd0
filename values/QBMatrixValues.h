// The matrix values: the common matrix protocol with its linear algebra, real and complex matrices.
#pragma once

#include "QBComplexMatrix.h"
#include "QBRealMatrix.h"
#include "QBVectorValues.h"

// Entries row by row; a point (X, Y) is column X, row Y. The class functions choose real or complex arithmetic.
class TQuorbexMatrix : public TQuorbexNumericArray {
  QBO_CLASS(TQuorbexMatrix, TQuorbexNumericArray)
 public:
  using TMatPtr = std::unique_ptr<TQuorbexMatrix>;
  using TNumPtr = std::unique_ptr<TQuorbexNumber>;
  using TVecPtr = std::unique_ptr<TQuorbexVector>;

  // Row and column of the texts are 0-based; those of Minor, Cofactor, DeletedAbsoluteRowSum 1-based.
  virtual TMatrixSize GetDimension() const = 0;
  // The count is derived from the dimension at each call, so it follows SetDimension without a
  // second field to keep in step. A matrix of 2 rows and 3 columns has 6 values.
  int32_t GetValueCount() const override { return GetDimension().ElementCount(); }
  // The order is turned round here: the dimension is spoken of as rows and columns, while the
  // planar extent puts the columns first because X counts columns. A matrix of 2 rows and 3
  // columns gives {3, 2}. Swapping the two would go unnoticed with square matrices and show up
  // only with the others.
  TSize GetPlanarExtent() const override { return {GetDimension().Cols(), GetDimension().Rows()}; }
  // Every entry becomes 0.
  virtual void SetDimension(const TMatrixSize& Value) = 0;
  // Row comes before column, the opposite of a point. The text of the entry at point (X, Y), once
  // that is 0-based, is asked for as GetEntryText(Y, X, ...).
  virtual String GetEntryText(int32_t Row, int32_t Col, const TFormatOptions& AOptions) const = 0;
  virtual String GetEntryDefaultText(int32_t Row, int32_t Col) const = 0;
  // From here on a result of type TMatPtr, TNumPtr or TVecPtr is a value object that the caller
  // owns. These methods are const, so the matrix they are called on keeps its value and the result
  // has to be picked up from the return value.
  virtual TMatPtr HermitianSquare() const = 0;
  virtual TMatPtr Modulus() const = 0;
  // Returned as a number object and not as a long double, because the determinant of a complex
  // matrix may be non-real. A caller that holds only a TQuorbexMatrix can pass the result on
  // without asking which of the two classes computed it.
  virtual TNumPtr Determinant() const = 0;
  virtual TNumPtr Trace() const = 0;
  // In exact arithmetic rank and nullity add up to the number of columns: a 3×4 matrix of rank 2
  // has nullity 2. A change to how one of them is computed therefore has to be matched in the
  // other.
  virtual int32_t Rank() const = 0;
  virtual int32_t Nullity() const = 0;
  // A condition number is real even when the entries are complex, so a plain long double serves
  // both classes. The choice p goes unchanged to the record's ConditionNumber, and neither class
  // checks it on the way.
  virtual long double ConditionNumber(int32_t p) const = 0;
  virtual bool IsSingular() const = 0;
  // Index 1 means the row that GetEntryText calls row 0, so a loop over 0-based rows has to add 1
  // before it calls this.
  virtual long double DeletedAbsoluteRowSum(int32_t Index) const = 0;
  virtual TMatPtr RowEchelonForm() const = 0;
  virtual TMatPtr ReducedRowEchelonForm() const = 0;
  // The caller supplies the tolerance for this count and the next one. Rank, Nullity and
  // IsSingular take no tolerance, so their answers need not agree with a row count made with an
  // epsilon of the caller's choice.
  virtual int32_t NumZeroRows(long double AEpsilon) const = 0;
  virtual int32_t NumTrailingZeroRows(long double AEpsilon) const = 0;
  virtual TMatPtr GramSchmidt() const = 0;
  virtual TMatPtr ColumnSpaceBasis() const = 0;
  virtual TMatPtr SimilarHessenberg() const = 0;
  // The vector is complex for real matrices too, because a real matrix can have non-real
  // eigenvalues. The matrix with rows (0, -1) and (1, 0) has the eigenvalues i and -i.
  virtual TComplexVector Eigenvalues() const = 0;
  // An assignment list: the vector of eigenvalues, then the matrix of eigenvectors as columns.
  virtual std::unique_ptr<TQuorbexArray> Eigenvectors() const = 0;
  virtual long double SpectralRadius() const = 0;
  // Singular values are real and non-negative for complex matrices as well, so a real vector is
  // enough here, unlike for the eigenvalues.
  virtual TRealVector SingularValues() const = 0;
  virtual TVecPtr Vectorization() const = 0;
  // Minor(1, 1) belongs to the entry whose text is GetEntryText(0, 0, ...). Passing 0-based
  // positions on unchanged would address the wrong row and column, or none at all.
  virtual TNumPtr Minor(int32_t Row, int32_t Col) const = 0;
  virtual TNumPtr Cofactor(int32_t Row, int32_t Col) const = 0;
  virtual TMatPtr CofactorMatrix() const = 0;
  virtual TMatPtr AdjugateMatrix() const = 0;
  virtual TVecPtr MainDiagonal() const = 0;
  virtual TVecPtr Subdiagonal() const = 0;
  virtual TVecPtr Superdiagonal() const = 0;
  virtual TVecPtr Antidiagonal() const = 0;
  // The exponent is signed and nothing in this interface limits it, so zero and negative exponents
  // reach the implementation in each class, which has to deal with them.
  virtual TMatPtr Power(int32_t AExp) const = 0;

  // WithSpecificValues fills the matrix row by row.
  QB_NUMERIC_ARRAY_PROTOCOL
  TSortClass SortClass() const override { return TSortClass::SORTCLASS_MATRIX; }

  // The matrix operators of the language; operands are borrowed.
  QB_NUMERIC_ARRAY_OPERATORS(TMatPtr, TQuorbexMatrix)
  static TMatPtr Multiply(const TQuorbexMatrix& Left, const TQuorbexMatrix& Right);
  // The vector taken as a column.
  static TVecPtr Multiply(const TQuorbexMatrix& Left, const TQuorbexVector& Right);

 protected:
  // Protected because a bare TQuorbexMatrix has no entries and leaves its protocol pure virtual.
  // Only a derived class, which brings the record, can run this constructor.
  TQuorbexMatrix() = default;
};

// What both matrix classes implement in their own arithmetic, beside the shared members.
#define QB_MATRIX_CLASS_MEMBERS(Cls, TRecord)                                                        \
  QB_NUMERIC_ARRAY_CLASS_MEMBERS(Cls, TRecord)                                                       \
  TMatrixSize GetDimension() const override { return FValue.Size(); }                                \
  void SetDimension(const TMatrixSize& Value) override;                                              \
  String GetEntryText(int32_t Row, int32_t Col, const TFormatOptions& AOptions) const override;      \
  String GetEntryDefaultText(int32_t Row, int32_t Col) const override;                               \
  TMatPtr HermitianSquare() const override;                                                          \
  TMatPtr Modulus() const override;                                                                  \
  TNumPtr Determinant() const override;                                                              \
  TNumPtr Trace() const override;                                                                    \
  int32_t Rank() const override;                                                                     \
  int32_t Nullity() const override;                                                                  \
  long double ConditionNumber(int32_t p) const override { return FValue.ConditionNumber(p); }        \
  bool IsSingular() const override { return FValue.IsSingular(); }                                   \
  long double DeletedAbsoluteRowSum(int32_t Index) const override;                                   \
  TMatPtr RowEchelonForm() const override;                                                           \
  TMatPtr ReducedRowEchelonForm() const override;                                                    \
  int32_t NumZeroRows(long double AEpsilon) const override { return FValue.NumZeroRows(AEpsilon); }  \
  int32_t NumTrailingZeroRows(long double AEpsilon) const override {                                 \
    return FValue.NumTrailingZeroRows(AEpsilon);                                                     \
  }                                                                                                  \
  TMatPtr GramSchmidt() const override;                                                              \
  TMatPtr ColumnSpaceBasis() const override;                                                         \
  TMatPtr SimilarHessenberg() const override;                                                        \
  TComplexVector Eigenvalues() const override { return FValue.eigenvalues(); }                       \
  std::unique_ptr<TQuorbexArray> Eigenvectors() const override;                                      \
  long double SpectralRadius() const override { return FValue.SpectralRadius(); }                    \
  TRealVector SingularValues() const override { return FValue.SingularValues(); }                    \
  TVecPtr Vectorization() const override;                                                            \
  TNumPtr Minor(int32_t Row, int32_t Col) const override;                                            \
  TNumPtr Cofactor(int32_t Row, int32_t Col) const override;                                         \
  TMatPtr CofactorMatrix() const override;                                                           \
  TMatPtr AdjugateMatrix() const override;                                                           \
  TVecPtr MainDiagonal() const override;                                                             \
  TVecPtr Subdiagonal() const override;                                                              \
  TVecPtr Superdiagonal() const override;                                                            \
  TVecPtr Antidiagonal() const override;                                                             \
  TMatPtr Power(int32_t AExp) const override;                                                        \
  bool TryGetSubscriptedValue(const TSubscript& ASubscript, TQBObjectPtr& AValue) const override;    \
  void SetSubscript(const TSubscript& ASubscript, TQBObjectPtr AValue) override;                     \
  using TQuorbexObject::Part2d;                                                                      \
  TQBObjectPtr Part2d(const std::vector<int32_t>& AIndicesX, const std::vector<int32_t>& AIndicesY)  \
      const override;                                                                                \
  void Shuffle() override { FValue.Shuffle(); }                                                      \
  void Reverse() override { FValue.Reverse(); }                                                      \
  TQBObjectPtr Inverse() const override;                                                             \
  bool IsZero(double Eps) const override { return FValue.IsZeroMatrix(Eps); }                        \
  bool IsNonZero(double Eps) const override { return !FValue.IsZeroMatrix(Eps); }                    \
  void Defuzz(double Eps) override { FValue.Defuzz(Eps); }

// The real matrix keeps its entries in the record FValue and hands much of the shared protocol
// straight to it. IsNonZero is the plain negation of IsZeroMatrix with the same Eps, so it speaks
// of the matrix as a whole and does not say that every entry differs from zero. The using
// declaration for Part2d in the shared members is needed because the override would otherwise hide
// the base's other overloads. Sorting, the sign tests, N_max and N_min stand here and not in the
// shared members, since they need an order of the entries.
class TQuorbexRealMatrix : public TQuorbexMatrix {
  QBO_CLASS(TQuorbexRealMatrix, TQuorbexMatrix)
  QB_MATRIX_CLASS_MEMBERS(TQuorbexRealMatrix, TRealMatrix)
  void Sort() override { FValue.Sort(TStandardOrderQBRComparer()); }
  // The four sign tests are each declared separately because none is simply the negation of
  // another. A matrix with the entries 1 and -1 is neither non-negative nor non-positive, so "not
  // negative" must not be read as "non-negative".
  bool IsPositive(double Eps) const override;
  bool IsNonNegative(double Eps) const override;
  bool IsNegative(double Eps) const override;
  bool IsNonPositive(double Eps) const override;
  // Views sharing the entries.
  TRealVector AsRealVector() const override { return TRealVector(FValue.Storage()); }
  // Returning by value copies the record, not the entries. Code that means to alter the result and
  // leave this matrix alone has to make its own copy of the entries first.
  TRealMatrix AsRealMatrix() const override { return FValue; }
  // (aggregates)
  std::unique_ptr<TQuorbexNumber> N_max() const override;
  std::unique_ptr<TQuorbexNumber> N_min() const override;
};

// The complex matrix mirrors the real one over a TComplexMatrix record and takes the same shared
// members. It declares no sign tests, no N_max or N_min and no real views of its own, so for those
// calls the behaviour of its base classes applies. A member added to the shared macro has to be
// implemented for both classes, while one that needs an order belongs in the real class alone.
class TQuorbexComplexMatrix : public TQuorbexMatrix {
  QBO_CLASS(TQuorbexComplexMatrix, TQuorbexMatrix)
  QB_MATRIX_CLASS_MEMBERS(TQuorbexComplexMatrix, TComplexMatrix)
  TComplexVector AsComplexVector() const override { return TComplexVector(FValue.Storage()); }
  // The record is copied and the entries are shared, as with AsRealMatrix in the real class. Take
  // a separate copy of the entries before changing them for another purpose.
  TComplexMatrix AsComplexMatrix() const override { return FValue; }
  // No standard order of complex numbers: the base refuses.
  using TQuorbexObject::Sort;
};

// The matrix factories: the value adopts the record given.
std::unique_ptr<TQuorbexRealMatrix> NewRealMatrix(const TRealMatrix& AValue);
// Both factories return a pointer to the concrete class, which the caller owns. It converts
// implicitly to TMatPtr when returned or moved, so a method declared with TMatPtr can return a
// factory's result directly.
std::unique_ptr<TQuorbexComplexMatrix> NewComplexMatrix(const TComplexMatrix& AValue);
