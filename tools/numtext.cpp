// Prints the number text of each argument under the three presets (a debugging driver).
#include <cstdio>
#include <string>

#include "QBFormat.h"
#include "QBNumFormat.h"

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    long double x;
    if (!TryCStrToReal(argv[i], x)) {
      std::printf("%s: not a number\n", argv[i]);
      continue;
    }
    std::printf("%s\tscreen: %s\tinput: %s\tplain: %s\n", argv[i], Utf16ToUtf8(RealToStr(DefaultFormatOptions, x)).c_str(),
                Utf16ToUtf8(RealToStr(InputFormatOptions, x)).c_str(), Utf16ToUtf8(RealToStr(PlainFormatOptions, x)).c_str());
  }
  return 0;
}
