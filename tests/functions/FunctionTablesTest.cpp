// The function tables (tests/functions/tables/) through the self-test's row loop: untagged rows must pass; every row
// starts from the predefined constants and the harness's values.
#include "FcnTestSupport.h"
#include "QBFpMode.h"
#include "SelfTest.h"
#include "TableTestSupport.h"

extern const TSuiteSource FunctionTableSources[];
extern const size_t FunctionTableSourcesCount;

namespace {

class FunctionTables : public FunctionTest, public ::testing::WithParamInterface<size_t> {};

TEST_P(FunctionTables, UntaggedRowsPass) {
  const TSuiteSource& source = FunctionTableSources[GetParam()];
  const TSuiteTable table = ParseSuiteTable(source.Name, source.Text);
  // The console's floating-point mode, in which the platform's faults are errors.
  TFpModeScope worker(TFpMode::fpWorker);
  TSelfTester tester(&Kernel);
  // Beside many other test processes, a timed row fails only when it is far off its bound.
  tester.TimeBoundScale = 25;
  // Each row on the predefined constants and the harness's values alone.
  tester.OnRowStart = [this] {
    Kernel.ClearAllVars();
    Kernel.LoadDefVars();
    SetValues();
  };
  tester.RunTests([&](TSelfTester& T) { T.RunTable(table); });
  ASSERT_EQ(tester.Outcomes().size(), table.Rows.size());
  ReportTableOutcomes(tester);
}

INSTANTIATE_TEST_SUITE_P(Tables, FunctionTables, ::testing::Range<size_t>(0, FunctionTableSourcesCount),
                         [](const ::testing::TestParamInfo<size_t>& AInfo) {
                           std::string name;
                           for (const char* c = FunctionTableSources[AInfo.param].Name; *c; ++c)
                             if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
                           return name;
                         });

}  // namespace
