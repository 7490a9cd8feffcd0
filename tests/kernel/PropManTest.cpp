// Property stores: dotted paths, leaves that take the whole rest of the key, and the path errors.
#include <gtest/gtest.h>

#include "QBKernelDefs.h"
#include "QBNumberValues.h"
#include "QBPropMan.h"
#include "QBTestSupport.h"

namespace {

// Answers every name with its length, so a test sees which part of the key reached it.
class TEchoStore : public TSingleProcPropertyStore {
 public:
  using TSingleProcPropertyStore::TSingleProcPropertyStore;
  TQBObjectPtr GetProperty(const String& AName) const override {
    return std::make_unique<TQuorbexInteger>(static_cast<int64_t>(AName.size()));
  }
};

std::unique_ptr<TPropertyStore> MakeTree(int& AReads) {
  auto root = std::make_unique<TPropertyStore>(u"global");
  auto os = std::make_unique<TMultiProcPropertyStore>(u"os");
  os->Add(u"CPUCount", [&AReads] {
    ++AReads;
    return std::make_unique<TQuorbexInteger>(8);
  });
  os->AddSubstore(std::make_unique<TEchoStore>(u"unnamed"), u"registry");
  root->AddSubstore(std::move(os));
  return root;
}

}  // namespace

TEST(PropertyStores, PathsReachGettersAndLeaves) {
  int reads = 0;
  auto root = MakeTree(reads);
  EXPECT_EQ(root->GetValue(u"os.CPUCount")->ToString(), u"8");
  auto a = root->GetValue(u"os.CPUCount");
  EXPECT_EQ(reads, 2);  // every read calls the getter again and gives a new value
  EXPECT_NE(a.get(), nullptr);
  // Everything after the leaf's name, full stops included, is one property name.
  EXPECT_EQ(root->GetValue(u"os.registry.HKEY_CURRENT_USER\\a.b.c")->ToString(), u"23");
  EXPECT_FALSE(root->Leaf());
}

TEST(PropertyStores, PathErrorsAndDuplicates) {
  int reads = 0;
  auto root = MakeTree(reads);
  struct Case {
    const char16_t* Key;
    const char* Message;
  } cases[] = {
      {u"os", "There is no property named \"os\" in store \"global\"."},
      {u"os.UserName", "There is no property named \"UserName\" in store \"os\"."},
      {u"os.cpucount", "There is no property named \"cpucount\" in store \"os\"."},
      {u"kernel.version", "There is no substore named \"kernel\" in store \"global\"."},
      {u"os.colors.WINDOW", "There is no substore named \"colors\" in store \"os\"."},
  };
  for (const Case& c : cases) EXPECT_EQ(MessageText<EPropStoreException>([&] { root->GetValue(c.Key); }), c.Message);
  EXPECT_EQ(MessageText<EListError>([&] { root->AddSubstore(std::make_unique<TPropertyStore>(u"os")); }),
            "Duplicates not allowed");
  TMultiProcPropertyStore s(u"s");
  s.Add(u"x", [] { return std::make_unique<TQuorbexInteger>(1); });
  EXPECT_EQ(MessageText<EListError>([&] { s.Add(u"x", [] { return std::make_unique<TQuorbexInteger>(2); }); }),
            "Duplicates not allowed");
}
