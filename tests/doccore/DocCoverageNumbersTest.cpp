// The functions of numbers, elementary and special functions, number theory, rounding and the parts of numbers,
// calculus, random numbers and aggregates in the packed documentation: F1 reaches a topic for every name and
// alias, each family's overview lists its functions and is found by a search, every example evaluates.
#include "DocCoverage.h"

namespace {

using QBDocCoverage::TFamily;

const TFamily NumberFamilies[] = {
    {"Numbers and elementary functions", {"functions/QBFcnElementary.cpp"}, "logarithm"},
    {"Number theory", {"functions/QBFcnNumberTheory.cpp"}, "prime"},
    {"Rounding and parts of numbers", {"functions/QBFcnRounding.cpp", "functions/QBFcnNumericParts.cpp"}, "rounding"},
    {"Calculus", {"functions/QBFcnCalculus.cpp"}, "integral"},
    {"Random numbers", {"functions/QBFcnRandom.cpp"}, "random"},
    {"Aggregates", {"functions/QBFcnAggregates.cpp"}, "mean"},
};

class QBDocCoverageNumbers : public ::testing::TestWithParam<TFamily> {};

TEST_P(QBDocCoverageNumbers, EveryNameReachesATopicWhoseExamplesEvaluate) { QBDocCoverage::CheckFamily(GetParam()); }

INSTANTIATE_TEST_SUITE_P(Families, QBDocCoverageNumbers, ::testing::ValuesIn(NumberFamilies));

}  // namespace
