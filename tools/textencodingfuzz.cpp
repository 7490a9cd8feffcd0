// libFuzzer target: bytes decoded by every text encoding, and read as a text file through the encoding detection.
// Each decoder must fill exactly the character count it announced. Built with clang when configured with
// -DQB_FUZZ=ON.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "QBException.h"
#include "TextEncodings.h"
#include "fuzzsupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AData, size_t ASize) {
  for (int e = 0; e <= 6; ++e) {
    const TEncoding* enc = EncodingOf(static_cast<TTextEncoding>(e));
    if (!enc) continue;
    const size_t n = enc->GetCharCount(AData, ASize);
    if (n > enc->GetMaxCharCount(ASize)) std::abort();
    std::vector<char16_t> chars(n + 1);
    if (enc->GetChars(AData, ASize, chars.data()) != n) std::abort();
    (void)enc->GetBytes(StringView(chars.data(), n));
  }
  const std::string file = WriteFuzzFile("textencodingfuzz", ".txt", {reinterpret_cast<const char*>(AData), ASize});
  if (file.empty()) return 0;
  const String name = Utf8ToUtf16(file);
  try {
    for (uint8_t mode = 0; mode <= 2; ++mode) {
      TTextEncoding encoding;
      TTextEncodings possible, marks;
      DetectEncoding(name, encoding, possible, marks, mode);
      (void)ReadTextFile(name, EncodingOf(encoding));
    }
  } catch (const Exception&) {
  }
  return 0;
}
