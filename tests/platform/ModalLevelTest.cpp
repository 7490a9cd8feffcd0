// The modal level's notices: one begin and one end for the outermost run, a raising begin leaving the level as it
// was, an unpaired finish announcing nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "QBException.h"
#include "QBModalLevel.h"

namespace {

class ModalLevelTest : public ::testing::Test {
 protected:
  std::vector<std::string> Seen;
  bool RaiseAtBegin = false;
  void SetUp() override {
    SetModalNotices(
        [this] {
          Seen.push_back("begin " + std::to_string(ModalLevel()));
          if (RaiseAtBegin) throw Exception(u"refused");
        },
        [this] { Seen.push_back("end " + std::to_string(ModalLevel())); });
  }
  void TearDown() override { SetModalNotices(nullptr, nullptr); }
};

TEST_F(ModalLevelTest, OnlyTheOutermostRunIsAnnounced) {
  ModalStarted();
  ModalStarted();
  ModalFinished();
  ModalFinished();
  EXPECT_EQ(Seen, (std::vector<std::string>{"begin 1", "end 0"}));
  ModalFinished();  // unpaired
  EXPECT_EQ(ModalLevel(), 0);
  EXPECT_EQ(Seen.size(), 2u);
}

TEST_F(ModalLevelTest, ARaisingBeginLeavesTheLevelAsItWas) {
  RaiseAtBegin = true;
  EXPECT_THROW(ModalStarted(), Exception);
  EXPECT_EQ(ModalLevel(), 0);
  EXPECT_EQ(Seen, (std::vector<std::string>{"begin 1"}));
}

}  // namespace
