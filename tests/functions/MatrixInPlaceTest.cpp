// The matrix functions read a stored matrix where it is stored, so a variable is never copied; the planar
// functions serve tables too.
#include "FcnTestSupport.h"
#include "QBTableValues.h"

namespace {

// A real matrix value that counts the copies made of it.
class TCountingMatrix : public TQuorbexRealMatrix {
  QBO_CLASS(TCountingMatrix, TQuorbexRealMatrix)
 public:
  // One counter shared by all instances, so it has to be reset before a measurement; EvalCounting
  // does that.
  static inline int32_t Copies = 0;
  TCountingMatrix() = default;
  explicit TCountingMatrix(const TRealMatrix& AValue) : TQuorbexRealMatrix(AValue) {}
  // Only construction from another object counts. Building the value from a TRealMatrix, as SetUp
  // does, leaves the counter alone.
  explicit TCountingMatrix(const TQuorbexObject& AObject) : TQuorbexRealMatrix(AObject) { ++Copies; }
};
QBO_REGISTER_NO_ATTRIBUTE(TCountingMatrix)

class MatrixInPlace : public FunctionTest {
 protected:
  void SetUp() override {
    FunctionTest::SetUp();
    // Symmetric, tridiagonal and strictly diagonally dominant with a positive diagonal, hence
    // positive definite, so Cholesky applies. Its determinant is 2⋅(3⋅4 − 1⋅1) − 1⋅(1⋅4 − 1⋅0) =
    // 18.
    SetVar(u"A", std::make_unique<TCountingMatrix>(TRealMatrix{{2, 1, 0}, {1, 3, 1}, {0, 1, 4}}));
  }
  // The result text of AText and the number of copies of A its evaluation made.
  std::pair<std::string, int32_t> EvalCounting(const char* AText) {
    TCountingMatrix::Copies = 0;
    std::string result = Eval(AText);
    return {result, TCountingMatrix::Copies};
  }
};

TEST_F(MatrixInPlace, AnEvaluatedVariableIsCopied) {
  // The contrast that shows the counter works: a function that evaluates its argument gets a copy.
  EXPECT_EQ(EvalCounting("norm(A, \"max\")"), std::make_pair(std::string("real number: 4"), 1));
  // A row operation works on a copy of its own and leaves the variable as it was.
  EXPECT_EQ(EvalCounting("RowSwap(A, 1, 3)").second, 1);
  // Had RowSwap worked on the variable itself, this row would read (0, 1, 4).
  EXPECT_EQ(Eval("row(A, 1)"), "real vector: (2, 1, 0)");
}

// The cases share one A, so the Replace functions must leave it intact: det(A) = 18 and tr(A) = 9
// come after them. Row 3 has its first nonzero entry in column 2 and no row is zero, hence 2 + 0
// for PivotPos and ZeroRowCount. With full rank, the projection onto the column space changes no
// vector.
TEST_F(MatrixInPlace, PartsPredicatesAndInvariantsReadTheStoredMatrix) {
  const TTextCase cases[] = {
      {"row(A, 2)", "real vector: (1, 3, 1)"},
      {"col(A, 3)", "real vector: (0, 1, 4)"},
      {"#rows(A) + #cols(A)", "integer: 6"},
      {"MainDiagonal(A)", "real vector: (2, 3, 4)"},
      {"superdiagonal(A)", "real vector: (1, 1)"},
      {"antidiagonal(A)", "real vector: (0, 3, 0)"},
      {"IsSquare(A) ∧ ¬IsRow(A) ∧ ¬IsCol(A)", "boolean: true"},
      {"ReplaceRow(A, 1, ❨0, 0, 0❩)[1, 1]", "real number: 0"},
      {"ReplaceDiagonal(A, ❨0, 0, 0❩)[2, 2]", "real number: 0"},
      {"IsSymmetric(A) ∧ IsTridiagonal(A) ∧ IsPositiveDefinite(A, 1E-10)", "boolean: true"},
      {"NilpotencyIndex(A)", "integer: -1"},
      {"IsPositive(A) ∨ IsZero(A)", "boolean: false"},
      {"PivotPos(A, 3) + ZeroRowCount(A)", "integer: 2"},
      {"IsStrictlyDiagonallyDominant(A)", "boolean: true"},
      {"det(A)", "real number: 18"},
      {"tr(A)", "real number: 9"},
      {"rank(A)", "integer: 3"},
      {"DeletedAbsoluteRowSum(A, 2)", "real number: 2"},
      {"ToUpperTriangular(A)[3, 2]", "real number: 0"},
      {"commute(A, ❨❨1, 0, 0❩, ❨0, 1, 0❩, ❨0, 0, 1❩❩)", "boolean: true"},
      {"ColumnSpaceProjection(A, ❨0, 0, 1❩)[3]", "real number: 1"},
  };
  for (const TTextCase& c : cases) {
    const auto [result, copies] = EvalCounting(c.Text);
    EXPECT_EQ(result, c.Expected) << c.Text;
    // Checked per case, so that a copy is reported with the expression that made it.
    EXPECT_EQ(copies, 0) << c.Text;
  }
}

// The numbers follow from A: the minor at (1, 1) is 3⋅4 − 1⋅1 = 11, which over the determinant 18
// is the inverse's first entry, and adding the cofactor −4 at (1, 2) gives 7. The right-hand side
// ❨3, 5, 5❩ holds the row sums, so the solution is all ones. The largest row sum, 5, bounds the
// spectral radius.
TEST_F(MatrixInPlace, DecompositionsEigenvaluesAndSolversReadTheStoredMatrix) {
  const TTextCase cases[] = {
      {"length(LU(A))", "integer: 3"},
      {"inv(A)[1, 1]⋅18", "real number: 11"},
      {"length(QR(A)) + length(Hessenberg(A)) + length(eigenvectors(A))", "integer: 6"},
      {"IsUpperTriangular(Cholesky(A))", "boolean: true"},
      {"dim(eigenvalues(A)) + dim(SingularValues(A))", "integer: 6"},
      {"SpectralRadius(A) < 6", "boolean: true"},
      {"minor(A, 1, 1) + cofactor(A, 1, 2)", "real number: 7"},
      {"#cols(lessen(A)) + #rows(SubmatrixByRemoval(A, 1, 1))", "integer: 4"},
      {"SysSolve(A, ❨3, 5, 5❩)", "real vector: (1, 1, 1)"},
      {"IsEigenvector(A, ❨1, 0, 0❩)", "boolean: false"},
      {"dim(vec(A))", "integer: 9"},
  };
  for (const TTextCase& c : cases) {
    const auto [result, copies] = EvalCounting(c.Text);
    EXPECT_EQ(result, c.Expected) << c.Text;
    EXPECT_EQ(copies, 0) << c.Text;
  }
}

TEST_F(MatrixInPlace, AssigningAPartChangesTheStoredMatrixWithoutACopy) {
  // Only the copy count is looked at here; the two reads below show that both assignments took
  // effect.
  EXPECT_EQ(EvalCounting("row(A, 2) ≔ ❨7, 8, 9❩; MainDiagonal(A) ≔ ❨5, 5, 5❩; 0").second, 0);
  // The diagonal is assigned after the row, so it overwrites the 8 in the middle with 5.
  EXPECT_EQ(Eval("row(A, 2)"), "real vector: (7, 5, 9)");
  EXPECT_EQ(Eval("row(A, 1)"), "real vector: (5, 1, 0)");
}

TEST_F(MatrixInPlace, AProtectedMatrixIsReadButNotAssigned) {
  // Stored directly because SetVar passes false for the flag that is true here, the one that
  // protects the variable. Reading row 1 after the refused assignments shows that B kept its
  // values.
  Kernel.GlobalStore()->ForceSetVariable(u"B", NewRealMatrix(TRealMatrix{{1, 2}, {3, 4}}), String(), true, false);
  Expect({{"row(B, 1) ≔ ❨0, 0❩", "failure: Cannot modify or delete protected variable \"B\"."},
          {"MainDiagonal(B) ≔ ❨0, 0❩", "failure: Cannot modify or delete protected variable \"B\"."},
          {"row(B, 1)", "real vector: (1, 2)"},
          {"IsIdentity(B)", "boolean: false"}});
}

TEST_F(MatrixInPlace, ThePlanarFunctionsServeTables) {
  TQBTable table;
  table.SetSize(2, 2);
  SetVar(u"Tb", NewTable(table));
  // The width comes first: 3 columns by 1 row, which is why IsRow holds and IsCol does not. Tb
  // must still be 2 by 2 after this resize for IsSquare(Tb) to be true.
  table.SetSize(3, 1);
  SetVar(u"Tr", NewTable(table));
  Expect({{"IsSquare(Tb)", "boolean: true"},
          {"IsSquare(Tr) ∨ IsCol(Tr)", "boolean: false"},
          {"IsRow(Tr)", "boolean: true"}});
}

}  // namespace
