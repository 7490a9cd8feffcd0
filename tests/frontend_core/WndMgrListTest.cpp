// The list of window managers over fakes: reports reach every manager in order, a manager that a report removes or
// adds does not derail the walk, and nothing happens before the list exists or after it is freed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "WndMgrList.h"

namespace {

class TFakeWndMgr : public IWndMgr {
 public:
  TFakeWndMgr(std::vector<std::string>& ALog, std::string AName) : Log(ALog), Name(std::move(AName)) {}
  void FormAdded(QWidget*) override { Report("added"); }
  void FormDestroyed(QWidget*) override { Report("destroyed"); }
  void CaptionChanged(QWidget*) override { Report("caption"); }
  void ActiveFormChanged() override { Report("active"); }
  void FormListChanged() override { Report("list"); }
  std::function<void()> OnReport;

 private:
  std::vector<std::string>& Log;
  std::string Name;
  void Report(const char* AWhat) {
    Log.push_back(Name + " " + AWhat);
    if (OnReport) OnReport();
  }
};

class WndMgrListTest : public ::testing::Test {
 protected:
  std::vector<std::string> Log;
  TFakeWndMgr A{Log, "A"}, B{Log, "B"}, C{Log, "C"};
  void SetUp() override { WndMgrList::Create(); }
  void TearDown() override { WndMgrList::Free(); }
};

TEST_F(WndMgrListTest, EveryReportReachesEachManagerInOrder) {
  WndMgrList::Add(A);
  WndMgrList::Add(B);
  WndMgrList::FormAdded(nullptr);
  WndMgrList::CaptionChanged(nullptr);
  WndMgrList::Remove(A);
  WndMgrList::Remove(A);  // not there: nothing
  WndMgrList::FormDestroyed(nullptr);
  WndMgrList::ActiveFormChanged();
  WndMgrList::FormListChanged();
  EXPECT_EQ(Log, (std::vector<std::string>{"A added", "B added", "A caption", "B caption", "B destroyed",
                                           "B active", "B list"}));
}

// The count is read again before each step: a manager removed by a report before its turn is skipped, and one added
// is reached in the same walk.
TEST_F(WndMgrListTest, TheWalkFollowsChangesMadeByAReport) {
  WndMgrList::Add(A);
  WndMgrList::Add(B);
  A.OnReport = [&] {
    WndMgrList::Remove(B);
    WndMgrList::Add(C);
    A.OnReport = nullptr;
  };
  WndMgrList::ActiveFormChanged();
  EXPECT_EQ(Log, (std::vector<std::string>{"A active", "C active"}));
  EXPECT_EQ(WndMgrList::Count(), 2);
}

// After shutdown the managers' destructors and the reports find no list and do nothing.
TEST_F(WndMgrListTest, NothingHappensWithoutTheList) {
  WndMgrList::Add(A);
  WndMgrList::Free();
  WndMgrList::Add(B);
  WndMgrList::Remove(A);
  WndMgrList::FormAdded(nullptr);
  EXPECT_TRUE(Log.empty());
  EXPECT_FALSE(WndMgrList::Exists());
  EXPECT_EQ(WndMgrList::Count(), 0);
}

}  // namespace
