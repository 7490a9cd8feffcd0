// The registry text form of GUIDs and new random GUIDs.
#include "QBGuid.h"

#include <cstring>
#include <random>

#include "QBFormat.h"

String GUIDToString(const TGUID& AGUID) {
  // Written digit by digit: lists of thousands of objects show their GUIDs.
  static constexpr char16_t Digits[] = u"0123456789ABCDEF";
  // 38 is 32 digits, 4 dashes and 2 braces. Everything starts as a dash, so each bare ++pos below
  // leaves one standing.
  String s(38, u'-');
  size_t pos = 0;
  const auto put = [&](uint32_t AValue, int ADigits) {
    for (int i = ADigits - 1; i >= 0; --i) s[pos + static_cast<size_t>(ADigits - 1 - i)] = Digits[(AValue >> (4 * i)) & 15];
    pos += static_cast<size_t>(ADigits);
  };
  s[pos++] = u'{';
  put(AGUID.D1, 8);
  ++pos;
  put(AGUID.D2, 4);
  ++pos;
  put(AGUID.D3, 4);
  ++pos;
  for (int i = 0; i < 8; ++i) {
    // The fourth group is the first two bytes of D4; the dash falls before the last six.
    if (i == 2) ++pos;
    put(AGUID.D4[i], 2);
  }
  s[pos] = u'}';
  return s;
}

// random_device may throw while opening or reading; the handler then empties AGUID again.
bool CreateGUID(TGUID& AGUID) {
  AGUID = TGUID();
  try {
    std::random_device source;
    uint8_t bytes[16];
    for (int i = 0; i < 16; i += 4) {
      const uint32_t r = source();
      std::memcpy(bytes + i, &r, 4);
    }
    std::memcpy(&AGUID.D1, bytes, 4);
    std::memcpy(&AGUID.D2, bytes + 4, 2);
    std::memcpy(&AGUID.D3, bytes + 6, 2);
    std::memcpy(AGUID.D4, bytes + 8, 8);
    // Only the top four bits are replaced: 0xABCD becomes 0x4BCD.
    AGUID.D3 = static_cast<uint16_t>((AGUID.D3 & 0x0FFF) | 0x4000);    // version 4
    // The top two bits become 10, so 0xFF turns into 0xBF.
    AGUID.D4[0] = static_cast<uint8_t>((AGUID.D4[0] & 0x3F) | 0x80);  // RFC 4122 variant
    return true;
  } catch (const std::exception&) {
    AGUID = TGUID();
    return false;
  }
}
