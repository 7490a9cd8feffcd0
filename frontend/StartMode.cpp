// The program entry's choice of mode from the first command-line parameter.
#include "StartMode.h"

#include "QBCharClass.h"

// Picks the program's mode in two steps: FirstParameter finds the first argument with text left
// after unquoting, and StartModeOf compares it in lower case.
String FirstParameter(int argc, const char* const* argv) {
  for (int i = 1; i < argc; ++i) {
    if (!argv[i]) continue;
    String p = Utf8ToUtf16(argv[i]);
    std::erase(p, u'"');
    if (!p.empty()) return p;
  }
  return String();
}

TStartMode StartModeOf(const String& AFirstParameter) {
  if (AFirstParameter.empty()) return smWindowed;
  // The whole parameter must match, so "/SelfTest" counts but "/selftest2" gives smWindowed.
  const String p = TextToLower(AFirstParameter);
  if (p == u"/selftest") return smSelfTest;
  if (p == u"/grphtest") return smGraphicsTest;
  return p == u"/makeht" ? smMakeHypertext : smWindowed;
}
