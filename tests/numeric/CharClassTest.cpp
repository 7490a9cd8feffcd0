// The white-space test answers ASCII without the character tables: it must agree with their categories there.
#include <gtest/gtest.h>

#include "QBCharClass.h"

namespace {

TEST(CharClass, AsciiWhiteSpaceIsTheControlsTabToReturnAndTheSeparators) {
  for (char32_t c = 0; c < 0x80; ++c)
    EXPECT_EQ(IsWhiteSpaceChr(c), (c >= 0x09 && c <= 0x0D) || IsSeparatorChr(c)) << "U+" << std::hex << uint32_t(c);
  // Beyond ASCII the tables decide: the next line, no-break and narrow no-break spaces, the line separator.
  for (const char32_t c : {char32_t(0x85), char32_t(0xA0), char32_t(0x202F), char32_t(0x2028), char32_t(0x3000)})
    EXPECT_TRUE(IsWhiteSpaceChr(c)) << "U+" << std::hex << uint32_t(c);
  EXPECT_FALSE(IsWhiteSpaceChr(0x200B));
}

}  // namespace
