// The suite's tables on a fresh kernel: untagged rows must pass, tagged rows are reported as waiting (or as passing,
// so that their tag goes), and every row gives alone what it gives in its table. Rows run in worker mode, as on the
// runner's thread, so floating-point faults fail.
#include "QBFpMode.h"
#include "SelfTestFixture.h"
#include "SuiteChapters.h"
#include "TableTestSupport.h"

namespace {

// The tests run beside many other test processes: a timed row fails here only when it is far off its bound. A
// sanitizer build runs several times slower still.
#if defined(__SANITIZE_ADDRESS__)
#define QB_SLOW_BUILD 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QB_SLOW_BUILD 1
#endif
#endif
#ifdef QB_SLOW_BUILD
constexpr double kSharedMachineTimeScale = 100;
#else
constexpr double kSharedMachineTimeScale = 25;
#endif

class SuiteTablesTest : public SelfTestFixture, public ::testing::WithParamInterface<size_t> {};

TEST_P(SuiteTablesTest, UntaggedRowsPass) {
  const TSuiteTable& table = SuiteTables()[GetParam()];
  TFpModeScope worker(TFpMode::fpWorker);
  Tester->TimeBoundScale = kSharedMachineTimeScale;
  Tester->RunTests([&](TSelfTester& T) { T.RunTable(table); });
  ASSERT_EQ(Tester->Outcomes().size(), table.Rows.size());
  ReportTableOutcomes(*Tester);
}

// A row that passed or failed only because of the rows before it would change here.
TEST_P(SuiteTablesTest, EveryRowGivesAloneWhatItGivesInItsTable) {
  const TSuiteTable& table = SuiteTables()[GetParam()];
  TFpModeScope worker(TFpMode::fpWorker);
  Tester->TimeBoundScale = kSharedMachineTimeScale;
  Tester->RunTests([&](TSelfTester& T) { T.RunTable(table); });
  const std::vector<TSuiteRowOutcome> inTable = Tester->Outcomes();
  for (size_t k = 0; k < table.Rows.size(); ++k) {
    TSuiteTable one{table.Name, {table.Rows[k]}};
    TSelfTester alone(Kernel.get());
    alone.TimeBoundScale = kSharedMachineTimeScale;
    alone.RunTests([&](TSelfTester& T) { T.RunTable(one); });
    EXPECT_EQ(alone.Outcomes().at(0).Passed, inTable.at(k).Passed) << TablePlace(inTable[k]);
  }
}

INSTANTIATE_TEST_SUITE_P(Tables, SuiteTablesTest, ::testing::Range<size_t>(0, SuiteTables().size()),
                         // "17-numberformat.qbt" is "ch17_numberformat", so that "ctest -R ch17" picks the
                         // chapter's tables (the preamble is ch00).
                         [](const ::testing::TestParamInfo<size_t>& AInfo) {
                           const TSuiteTable& table = SuiteTables()[AInfo.param];
                           std::string name = "ch" + table.Name.substr(0, 2) + "_";
                           const std::string rest = table.Name.substr(3, table.Name.rfind('.') - 3);
                           for (char c : rest)
                             if (std::isalnum(static_cast<unsigned char>(c))) name += c;
                           return name;
                         });

TEST(SuiteChapters, EveryTableBelongsToAChapterAndTheTitlesAreTwenty) {
  EXPECT_EQ(SuiteChapterTitles().size(), 20u);
  EXPECT_EQ(U8(SuiteChapterTitles()[11]), "Control flow");
  for (const TSuiteTable& table : SuiteTables()) EXPECT_NO_THROW(SuiteChapterOf(table)) << table.Name;
}

}  // namespace
