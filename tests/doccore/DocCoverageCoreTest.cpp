// The language's own functions in the packed documentation: F1 reaches a topic for every name and alias, each
// family's overview lists its functions and is found by a search, every example evaluates; the guides too.
#include "DocCoverage.h"

namespace {

using QBDocCoverage::TFamily;

const TFamily CoreFamilies[] = {
    {"Arithmetic", {"functions/QBFcnArithmetic.cpp"}, "arithmetic"},
    {"Assignment and failures", {"functions/QBFcnAssign.cpp"}, "assignment"},
    {"Control flow", {"functions/QBFcnControl.cpp"}, "loop"},
    {"Logic and comparison", {"functions/QBFcnLogic.cpp", "functions/QBFcnCompare.cpp"}, "comparison"},
    {"Functions as values", {"functions/QBFcnFunctionValues.cpp"}, "iterate"},
    {"The session", {"functions/QBFcnSession.cpp", "functions/QBFcnSymbols.cpp"}, "history"},
    {"System and diagnostics",
     {"functions/QBFcnSystem.cpp", "functions/QBFcnDiagnostics.cpp", "kernel/QBFcnKernelClasses.cpp"},
     "diagnostics"},
    {"Sizes and parts", {"functions/QBFcnSizes.cpp", "functions/QBFcnParts.cpp", "functions/QBFcnIntervals.cpp"},
     "length"},
    {"Types", {"functions/QBFcnTypeQueries.cpp", "functions/QBFcnTypeTests.cpp"}, "type"},
    {"Utilities", {"functions/QBFcnSmallUtilities.cpp", "functions/QBFcnUtilities.cpp"}, "utilities"},
};

class QBDocCoverageCore : public ::testing::TestWithParam<TFamily> {};

TEST_P(QBDocCoverageCore, EveryNameReachesATopicWhoseExamplesEvaluate) { QBDocCoverage::CheckFamily(GetParam()); }

INSTANTIATE_TEST_SUITE_P(Families, QBDocCoverageCore, ::testing::ValuesIn(CoreFamilies));

// The guides a newcomer walks through: each exists, is linked from the home topic, and its examples evaluate; the
// quick start guide is found by a search for the plot it shows.
TEST(QBDocCoverageGuides, GuidesAreLinkedFromHomeAndTheirExamplesEvaluate) {
  TQBDoc::SetDocFolder(QBDocCoverage::StarterFolder());
  const std::set<String> home = QBDocCoverage::LinkTargets(QBDocCoverage::TopicLines(u"Quorbex"));
  for (const char16_t* guide : {u"Quick start guide", u"The language", u"Kinds of numbers", u"Brackets and collections",
                                u"Operators and precedence", u"Assignment", u"Defining functions",
                                u"Structures and members", u"Failures", u"The console", u"Program editor",
                                u"Table editor", u"Diagrams and scenes", u"Documentation browser"}) {
    ASSERT_TRUE(QBDocCoverage::F1ReachesTopic(guide)) << Utf16ToUtf8(guide) << " has no topic";
    for (const std::string& fault : QBDocCoverage::ExampleFaults(guide)) ADD_FAILURE() << fault;
  }
  for (const char16_t* entry : {u"Quick start guide", u"The language", u"The console", u"Documentation browser"})
    EXPECT_TRUE(home.contains(entry)) << "the home topic does not link " << Utf16ToUtf8(entry);
  const std::vector<String> found = TQBDoc::FullTextSearch(u"plot", {ssoIgnoreCase});
  EXPECT_NE(std::find(found.begin(), found.end(), u"Quick start guide"), found.end()) << "a search for plot";
}

// The fixture's failures are those of the documentation: an example that fails unannounced (shown or hidden), and an
// announced failure whose reason differs from the one shown, are reported; a Run button's code is not run.
TEST(QBDocCoverageGuides, ExampleFaultsReportsUnannouncedAndMisquotedFailures) {
  char pattern[] = "/tmp/qbdoc-coverage-XXXXXX";
  const std::string dir = mkdtemp(pattern);
  TQBDoc::SetDocFolder(Utf8ToUtf16(dir));
  TQBDoc::WriteTopic(u"t",
                     u">>>\r\nx \u2254 2\r\n>>\r\n>>>\r\nx + 1\r\n>>\r\n>>>\r\nerror(\"boom\")\r\n>>\r\n"
                     u">>\r\nerror(\"bang\")\r\n>>\r\n!bang\r\n>>\r\nerror(\"bang\")\r\n>>\r\n!bong\r\n"
                     u">>\r\nx + 1\r\n>>\r\n!x\r\n>>!\r\nerror(\"run\")\r\n>>\r\n>>@\r\nerror(\"hidden\")\r\n>>\r\n",
                     {}, TQBDoc::TopicFileName(u"t", false));
  const std::vector<std::string> faults = QBDocCoverage::ExampleFaults(u"t");
  ASSERT_EQ(faults.size(), 4u) << ::testing::PrintToString(faults);
  EXPECT_EQ(faults[0], "t: error(\"boom\") fails: boom");
  EXPECT_EQ(faults[1], "t: error(\"bang\") fails with \"bang\", the topic says \"bong\"");
  EXPECT_EQ(faults[2], "t: x + 1 does not fail");
  EXPECT_EQ(faults[3], "t: error(\"hidden\") fails: hidden");
  std::filesystem::remove_all(dir);
}

}  // namespace
