// libFuzzer target: text read as numbers, complex numbers and colours by the readers that turn the text of string
// values into values. A number that reads must read again from its own text. Built with clang when configured with
// -DQB_FUZZ=ON.
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "QBComplex.h"
#include "QBFormat.h"
#include "QBStringConversions.h"
#include "fuzzsupport.h"
#include "qbcolors.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AData, size_t ASize) {
  const String text = FuzzTextFromBytes(AData, ASize);
  const String clean = CleanNumberText(text);
  (void)TrimControls(text);
  int64_t i64 = 0;
  if (TryTextToInt64(clean, i64)) {
    int64_t again = 0;
    if (!TryTextToInt64(Utf8ToUtf16(std::to_string(i64)), again) || again != i64) std::abort();
  }
  int32_t i32 = 0;
  (void)TryTextToInt32(clean, i32);
  long double x = 0;
  if (TryTextToReal(clean, x) && !std::isfinite(x)) std::abort();  // an overflow must fail, not give ∞
  TQBC z;
  (void)TryParseComplex(text, z);
  (void)TryParseComplex(text, z, true);
  TColor c;
  (void)TryStrToColor(text, c);
  return 0;
}
