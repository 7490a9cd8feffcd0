// UTF-8/UTF-16 conversion at the edges of the system.
#include <gtest/gtest.h>

#include "QBString.h"

TEST(StringConversion, RoundTripsAllPlanes) {
  const String s = u"a€𝄞\u00E9∑";
  EXPECT_EQ(Utf8ToUtf16(Utf16ToUtf8(s)), s);
  EXPECT_EQ(Utf16ToUtf8(u"𝄞"), "\xF0\x9D\x84\x9E");
}

TEST(StringConversion, InvalidInputBecomesReplacementCharacter) {
  struct Case {
    std::string utf8;
    String expected;
  } cases[] = {
      {"a\xFF" "b", u"a\uFFFDb"},            // stray byte
      {"\xE2\x82", u"\uFFFD"},               // truncated sequence
      {"\xC0\x80", u"\uFFFD"},               // overlong NUL
      {"\xED\xA0\x80", u"\uFFFD"},           // encoded surrogate
      {"\xE2\x82" "x", u"\uFFFDx"},          // broken sequence keeps the next character
  };
  for (const auto& c : cases) EXPECT_EQ(Utf8ToUtf16(c.utf8), c.expected) << c.utf8;
  EXPECT_EQ(Utf16ToUtf8(String(1, char16_t(0xD800))), "\xEF\xBF\xBD");
}
