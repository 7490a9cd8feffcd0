// The registry text form of GUIDs: every field in its place, upper-case digits with their leading zeros.
#include <gtest/gtest.h>

#include "QBGuid.h"

TEST(Guid, RegistryText) {
  const TGUID zero;
  EXPECT_EQ(GUIDToString(zero), u"{00000000-0000-0000-0000-000000000000}");
  const TGUID g{0x0123ABCD, 0x00EF, 0xA005, {0x01, 0xF0, 0x0A, 0xB0, 0x0C, 0xD0, 0x0E, 0xFF}};
  EXPECT_EQ(GUIDToString(g), u"{0123ABCD-00EF-A005-01F0-0AB00CD00EFF}");
  TGUID made;
  ASSERT_TRUE(CreateGUID(made));
  const String text = GUIDToString(made);
  ASSERT_EQ(text.size(), 38u);
  for (size_t i : {9u, 14u, 19u, 24u}) EXPECT_EQ(text[i], u'-') << i;
}
