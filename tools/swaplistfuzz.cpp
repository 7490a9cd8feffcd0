// libFuzzer target: bytes read as the replacement-code list file (UTF-8). Every line gives one item, and no
// item holds a line break or a code with a space. Built with clang when configured with -DQB_FUZZ=ON.
#include <cstdint>
#include <cstdlib>

#include "Swaplist.h"
#include "TextEncodings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AData, size_t ASize) {
  const String text = TEncoding::UTF8()->GetString(AData, ASize);
  const TSwaplistItems items = ParseSwaplist(text);
  size_t lines = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
    if (text[i] == u'\r' || text[i] == u'\n') ++lines;
  }
  if (!text.empty() && text.back() != u'\r' && text.back() != u'\n') ++lines;
  if (items.size() != lines) std::abort();
  for (const TSwaplistItem& item : items) {
    if (item.Token.find_first_of(u"\r\n ") != String::npos) std::abort();
    if (item.ReplacedValue.find_first_of(u"\r\n") != String::npos) std::abort();
  }
  return 0;
}
