// The functions of text, lists and sets, structures, dates and times, conversions and display, files and saved
// values in the packed documentation: F1 reaches a topic for every name and alias, each family's overview lists
// its functions and is found by a search, every example evaluates.
#include "DocCoverage.h"

namespace {

using QBDocCoverage::TFamily;

const TFamily DataFamilies[] = {
    {"Strings and characters",
     {"functions/QBFcnStrings.cpp", "functions/QBFcnCharacters.cpp", "functions/QBFcnTextSplitters.cpp"},
     "character"},
    {"Lists and sets",
     {"functions/QBFcnListFunctionals.cpp", "functions/QBFcnContainerPredicates.cpp", "functions/QBFcnSets.cpp",
      "functions/QBFcnSort.cpp"},
     "set"},
    {"Structures", {"functions/QBFcnStructures.cpp"}, "structure"},
    {"Dates and times", {"functions/QBFcnDateTime.cpp", "functions/QBFcnDateTexts.cpp"}, "date"},
    {"Conversions and display",
     {"functions/QBFcnConversions.cpp", "functions/QBFcnDisplay.cpp", "functions/QBFcnObjectDisplay.cpp"},
     "conversion"},
    {"Files and saved values", {"functions/QBFcnFiles.cpp", "functions/QBFcnSaveLoad.cpp"}, "file"},
};

class QBDocCoverageData : public ::testing::TestWithParam<TFamily> {};

TEST_P(QBDocCoverageData, EveryNameReachesATopicWhoseExamplesEvaluate) { QBDocCoverage::CheckFamily(GetParam()); }

INSTANTIATE_TEST_SUITE_P(Families, QBDocCoverageData, ::testing::ValuesIn(DataFamilies));

}  // namespace
