// The library classes that the kernel names: which of them the library has not built yet.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "QBFcnMgr.h"
#include "QBString.h"

namespace {

// Each piece of the library takes its classes off this table as it builds them; the table must shrink to
// nothing.
const std::set<std::string> StillStandIns = {};

}  // namespace

TEST(StandIns, OnlyTheListedClassesAreStillStandIns) {
  std::set<std::string> standIns;
  for (TTreeNodeClass c : StandInFunctionClasses()) standIns.insert(Utf16ToUtf8(c->ClassName));
  EXPECT_EQ(standIns, StillStandIns);
}
