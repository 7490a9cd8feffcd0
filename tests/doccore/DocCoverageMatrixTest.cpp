// The functions of vectors, matrices and linear algebra in the packed documentation: F1 reaches a topic for every
// name and alias, each family's overview lists its functions and is found by a search, every example evaluates.
#include "DocCoverage.h"

namespace {

using QBDocCoverage::TFamily;

const TFamily MatrixFamilies[] = {
    {"Vectors and matrices",
     {"functions/QBFcnVectorConstructors.cpp", "functions/QBFcnMatrixSpecial.cpp", "functions/QBFcnMatrixParts.cpp"},
     "matrix"},
    {"Linear algebra",
     {"functions/QBFcnMatrixDecomp.cpp", "functions/QBFcnMatrixForms.cpp", "functions/QBFcnMatrixPredicates.cpp"},
     "eigenvalue"},
};

class QBDocCoverageMatrix : public ::testing::TestWithParam<TFamily> {};

TEST_P(QBDocCoverageMatrix, EveryNameReachesATopicWhoseExamplesEvaluate) { QBDocCoverage::CheckFamily(GetParam()); }

INSTANTIATE_TEST_SUITE_P(Families, QBDocCoverageMatrix, ::testing::ValuesIn(MatrixFamilies));

// The words a user searches linear algebra by lead to the functions' own topics, not only to the overview.
TEST(QBDocCoverageMatrixSearch, SearchWordsFindTheFunctionTopics) {
  TQBDoc::SetDocFolder(QBDocCoverage::StarterFolder());
  const struct {
    const char16_t* Word;
    const char16_t* Topic;
  } cases[] = {{u"eigenvalue", u"eigenvalues"}, {u"determinant", u"determinant"}, {u"solve", u"SysSolve"}};
  for (const auto& c : cases) {
    const std::vector<String> found = TQBDoc::FullTextSearch(c.Word, {ssoIgnoreCase});
    EXPECT_NE(std::find(found.begin(), found.end(), c.Topic), found.end())
        << "searching for \"" << Utf16ToUtf8(c.Word) << "\" does not find " << Utf16ToUtf8(c.Topic);
  }
}

}  // namespace
