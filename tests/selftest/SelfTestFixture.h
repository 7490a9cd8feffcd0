// A kernel for the tester's tests whose console output is collected, and the probe functions they evaluate.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "QBKernel.h"
#include "SelfTest.h"

// What STIn(x) tests membership in: a one-character string argument, or the name of a symbol argument.
extern String ProbeMembers;

// One text of command 11 as the kernel sent it.
struct TCapturedOutput {
  bool Named;
  String Text;
  String LineClass;
};

class SelfTestFixture : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  std::unique_ptr<TQBKernel> Kernel;
  std::unique_ptr<TSelfTester> Tester;
  std::vector<TCapturedOutput> Output;
};

inline std::string U8(const String& s) {
  return Utf16ToUtf8(s);
}
