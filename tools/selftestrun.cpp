// Driver of the self-test's console runner: runs it as the program does when started with "/selftest".
#include <cstdio>

#include "QBString.h"
#include "SelfTestUI.h"

int main(int argc, char** argv) {
  // With an argument it must be the self-test switch, in any letter case.
  if (argc > 1 && !IsSelfTestArgument(Utf8ToUtf16(argv[1]))) {
    std::fprintf(stderr, "usage: selftestrun [/selftest]\n");
    return 2;
  }
  TSelfTestCUI::RunSelfTest();
  return 0;
}
