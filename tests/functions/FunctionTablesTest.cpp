// The function tables (tests/functions/tables/) through the self-test's row loop: untagged rows must pass; every row
// starts from the predefined constants and the harness's values.
#include "FcnTestSupport.h"
#include "QBFpMode.h"
#include "SelfTest.h"
#include "TableTestSupport.h"

#include <string>

extern const TSuiteSource FunctionTableSources[];
extern const size_t FunctionTableSourcesCount;

namespace {

class TableRunner : public FunctionTest {
 protected:
  void RunInMode(const TSuiteSource& ASource, TFpMode AMode);
};

class FunctionTables : public TableRunner, public ::testing::WithParamInterface<size_t> {};
class FunctionTablesInGuiMode : public TableRunner {};

void TableRunner::RunInMode(const TSuiteSource& source, TFpMode AMode) {
  const TSuiteTable table = ParseSuiteTable(source.Name, source.Text);
  TFpModeScope mode(AMode);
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

// The console's floating-point mode, in which the platform's faults are errors.
TEST_P(FunctionTables, UntaggedRowsPass) { RunInMode(FunctionTableSources[GetParam()], TFpMode::fpWorker); }

// The edges of the 80-bit range hold in the GUI thread's mode as well, where a fault gives ∞ or NaN.
TEST_F(FunctionTablesInGuiMode, NumericEdgesHoldInBothModes) {
  for (size_t k = 0; k < FunctionTableSourcesCount; ++k)
    if (std::string(FunctionTableSources[k].Name).find("numericedges") != std::string::npos)
      return RunInMode(FunctionTableSources[k], TFpMode::fpGui);
  FAIL() << "numericedges.qbt is not among the function tables";
}

INSTANTIATE_TEST_SUITE_P(Tables, FunctionTables, ::testing::Range<size_t>(0, FunctionTableSourcesCount),
                         [](const ::testing::TestParamInfo<size_t>& AInfo) {
                           std::string name;
                           for (const char* c = FunctionTableSources[AInfo.param].Name; *c; ++c)
                             if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
                           return name;
                         });

}  // namespace
