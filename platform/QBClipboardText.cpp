// Unicode text on the clipboard, in the block layout the system's text format uses.
#include "QBClipboardText.h"

#include "QBClipboard.h"

void SetClipboardText(StringView AText) {
  std::vector<uint8_t> block;
  block.reserve((AText.size() + 1) * 2);
  for (char16_t c : AText) {
    // Low byte first whatever the machine's byte order: u'A' becomes 0x41, 0x00.
    block.push_back(static_cast<uint8_t>(c & 0xFF));
    block.push_back(static_cast<uint8_t>(c >> 8));
  }
  block.push_back(0);
  block.push_back(0);
  Clipboard().SetData(CF_UNICODETEXT, std::move(block));
}

bool GetClipboardText(String& AText) {
  std::vector<uint8_t> block;
  if (!Clipboard().GetData(CF_UNICODETEXT, block)) return false;
  AText.clear();
  // The bound skips an odd last byte, and a block without a zero unit is read to its end.
  for (size_t i = 0; i + 1 < block.size(); i += 2) {
    const char16_t c = static_cast<char16_t>(block[i] | (block[i + 1] << 8));
    if (c == 0) break;
    AText.push_back(c);
  }
  return true;
}
