// Binary data values: bytes as values, hexadecimal text, typed values read from bytes, order, hash and files.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <fstream>
#include <sstream>

#include "QBBinaryDataValues.h"
#include "QBNumErrors.h"
#include "QBObjects.h"
#include "QBTestSupport.h"
#include "TestValues.h"

namespace {

using TBytes = std::vector<uint8_t>;
// Moves the bytes into the value, so a braced list such as Bin({1, 2}) becomes a temporary on
// which a test can call one method and drop it.
TQuorbexBinaryData Bin(TBytes b) { return TQuorbexBinaryData(std::move(b)); }

TEST(BinaryData, HexadecimalTextAndSpeech) {
  // Two UTF-16 units, low byte first: 41 00 is "A" and 42 00 is "B". The hexadecimal and spoken
  // forms list the raw bytes in stored order instead.
  const TQuorbexBinaryData ab = Bin({0x41, 0x00, 0x42, 0x00});
  EXPECT_EQ(U8(ab.GetAsSingleLineText(DefaultFormatOptions)), "41 00 42 00");
  EXPECT_EQ(U8(ab.GetAsMultilineText(DefaultFormatOptions)), "41 00 42 00");
  EXPECT_EQ(U8(ab.ToSpeech()), "Binary data: 41, 00, 42, 00");
  EXPECT_EQ(U8(ab.ToString()), "AB");  // read as UTF-16 little-endian
  EXPECT_EQ(U8(Bin({0x41, 0x00, 0x42}).ToString()), "A");  // the odd last byte is dropped
  EXPECT_EQ(U8(Bin({0xAB, 0xFF}).GetAsSingleLineText(DefaultFormatOptions)), "AB FF");

  const TQuorbexBinaryData empty;
  EXPECT_EQ(U8(empty.GetAsSingleLineText(DefaultFormatOptions)), "");
  EXPECT_EQ(U8(empty.ToSpeech()), "Binary data: ");
  EXPECT_EQ(U8(empty.GetTypeName()), "binary data");
  EXPECT_TRUE(empty.IsValueContainer() && empty.IsOrderedContainer() && !empty.IsObjectContainer());
}

TEST(BinaryData, FromTheBinaryFormOfAnyValue) {
  // 258 is 1 * 256 + 2, so the eight-byte integer starts with 02, then 01, then six zeros. A
  // change of width or byte order would show here.
  const TQuorbexBinaryData i{TQuorbexInteger(258)};
  EXPECT_EQ(U8(i.GetAsSingleLineText(DefaultFormatOptions)), "02 01 00 00 00 00 00 00");
  // Ten bytes are the x87 extended format without padding: eight mantissa bytes, low first, whose
  // top bit (the 80) is the explicit leading 1, then the word 3FFF, the exponent bias that stands
  // for 2^0.
  EXPECT_EQ(TQuorbexRealNumber(1).ToBinaryObject()->DataLength(), 10);
  EXPECT_EQ(U8(TQuorbexRealNumber(1).ToBinaryObject()->GetAsSingleLineText(DefaultFormatOptions)),
            "00 00 00 00 00 00 00 80 FF 3F");
  EXPECT_TRUE(Bin({1, 2}).ToBinaryObject()->Equals(std::make_unique<TQuorbexBinaryData>(TBytes{1, 2}).get()));
  // A value whose byte view is available but empty gives empty data.
  EXPECT_EQ(TQuorbexBinaryData().ToBinaryObject()->DataLength(), 0);

  // The method and the converting constructor refuse a value without a byte form with the same
  // text, which names the source's type.
  EXPECT_OBJ_ERROR(List(Num(1))->ToBinaryObject(), "An object of type \"array\" cannot be converted to a binary object.");
  EXPECT_OBJ_ERROR(TQuorbexBinaryData{TQuorbexNullObject()},
                   "An object of type \"null\" cannot be converted to a binary object.");
}

// Each typed conversion accepts exactly its class's byte count and names the class otherwise.
TEST(BinaryData, TypedValuesFromBytes) {
  EXPECT_EQ(Bin(TBytes(8, 0)).ToInteger(), 0);
  // Eight FF bytes are -1 in two's complement, so the result is signed.
  EXPECT_EQ(Bin({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}).ToInteger(), -1);
  int64_t q;
  EXPECT_TRUE(Bin(TBytes(8, 0)).TryToQBI(q));
  EXPECT_EQ(q, 0);
  // A wrong length makes the Try form return false, where ToInteger below throws. q is not read
  // after the failure, so nothing is promised about its content.
  EXPECT_FALSE(Bin(TBytes(7, 0)).TryToQBI(q));

  // Sixteen bytes hold the numerator at offset 0 and the denominator at offset 8, low byte first.
  // 6/4 comes back reduced to 3/2.
  TBytes rat(16, 0);
  rat[0] = 6;
  rat[8] = 4;
  const TRationalNumber r = Bin(rat).ToRationalNumber();
  EXPECT_EQ(r.Numerator, 3);
  EXPECT_EQ(r.Denominator, 2);
  // 1/0 has the right length, so it is the value that is refused, and with a math exception
  // instead of the object error used for a bad length.
  rat[0] = 1;
  rat[8] = 0;
  EXPECT_EQ(MessageText<EMathException>([&] { Bin(rat).ToRationalNumber(); }), "Rational number with zero denominator.");

  // -2.5 and 1.5 are exact in binary, so the round trip through bytes can be compared without a
  // tolerance.
  const TQuorbexBinaryData real{TQuorbexRealNumber(-2.5L)};
  EXPECT_EQ(real.ToRealNumber(), -2.5L);
  const TQuorbexBinaryData complex{TQuorbexComplexNumber(TQBC(1.5L, -4))};
  EXPECT_EQ(complex.ToComplexNumber().Re, 1.5L);
  EXPECT_EQ(complex.ToComplexNumber().Im, -4);

  const TQuorbexBinaryData seven = Bin(TBytes(7, 0));
  EXPECT_OBJ_ERROR(seven.ToInteger(), "Invalid binary data for object of type \"integer\".");
  EXPECT_OBJ_ERROR(seven.ToRationalNumber(), "Invalid binary data for object of type \"rational number\".");
  EXPECT_OBJ_ERROR(seven.ToRealNumber(), "Invalid binary data for object of type \"real number\".");
  EXPECT_OBJ_ERROR(seven.ToComplexNumber(), "Invalid binary data for object of type \"complex number\".");
  EXPECT_OBJ_ERROR(TQuorbexBinaryData().ToInteger(), "Invalid binary data for object of type \"integer\".");

  // Truth has no length rule: empty data is false, and one nonzero byte anywhere makes it true.
  // The last two cases put that byte last, so testing only the first byte would fail.
  EXPECT_FALSE(TQuorbexBinaryData().ToBoolean());
  EXPECT_FALSE(Bin({0}).ToBoolean());
  EXPECT_TRUE(Bin({0, 1}).ToBoolean());
  EXPECT_TRUE(Bin({0, 0, 2}).ToBoolean());
}

TEST(BinaryData, BytesAsValues) {
  TQuorbexBinaryData b = Bin({10, 20, 30, 40});
  EXPECT_EQ(b.GetValueCount(), 4);
  // A byte is handed out as a real number object, not an integer. Indexes run from 1, and negative
  // ones count from the end, so -1 is the fourth byte here.
  const TQBObjectPtr first = b.GetValue(1);
  EXPECT_TRUE(first->Is<TQuorbexRealNumber>());
  EXPECT_EQ(first->ToRealNumber(), 10);
  EXPECT_EQ(b.GetValue(-1)->ToRealNumber(), 40);
  EXPECT_OBJ_ERROR(b.GetValue(5), "Index 5 out of bounds.");
  EXPECT_OBJ_ERROR(b.GetValue(0), "Index 0 out of bounds.");

  // Integers and reals are both accepted if they are whole and lie in 0 to 255; 255 is the upper
  // limit.
  b.SetValue(-1, std::make_unique<TQuorbexInteger>(255));
  b.SetValue(1, std::make_unique<TQuorbexRealNumber>(7));
  EXPECT_EQ(b.Bytes(), (TBytes{7, 20, 30, 255}));
  const char* byteError =
      "A byte was expected, but an object of type \"%s\" given, when setting a byte in stream of bytes.";
  // Puts the type name into the shared message, so the expected texts differ only in the class of
  // the refused value.
  const auto expected = [&](const char* type) { return U8(Format(Utf8ToUtf16(byteError), Utf8ToUtf16(type))); };
  // 256 and -1 lie just outside the byte range, 1.5 is not whole and null is no number.
  EXPECT_OBJ_ERROR(b.SetValue(1, std::make_unique<TQuorbexInteger>(256)), expected("integer"));
  EXPECT_OBJ_ERROR(b.SetValue(1, std::make_unique<TQuorbexInteger>(-1)), expected("integer"));
  EXPECT_OBJ_ERROR(b.SetValue(1, std::make_unique<TQuorbexRealNumber>(1.5)), expected("real number"));
  EXPECT_OBJ_ERROR(b.SetValue(1, std::make_unique<TQuorbexNullObject>()), expected("null"));
  EXPECT_OBJ_ERROR(b.SetValue(9, std::make_unique<TQuorbexInteger>(1)), "Index 9 out of bounds.");
  // The refused stores above must leave the bytes as they were.
  EXPECT_EQ(b.Bytes(), (TBytes{7, 20, 30, 255}));

  // Truncate only shortens: 10 leaves the four bytes alone. SetDataLength below also lengthens,
  // and fills the new bytes with zeros.
  b.Truncate(10);
  EXPECT_EQ(b.DataLength(), 4);
  b.Truncate(2);
  EXPECT_EQ(b.Bytes(), (TBytes{7, 20}));
  EXPECT_EQ(MessageText<EArrayException>([&] { b.Truncate(-1); }), "New length must be non-negative.");
  b.SetDataLength(4);
  EXPECT_EQ(b.Bytes(), (TBytes{7, 20, 0, 0}));
  EXPECT_EQ(b.GetMemorySize(), 4u);

  // The source lies inside the buffer being replaced, so the two bytes from offset 1 must be taken
  // over before that buffer is freed or overwritten.
  b.SetBinaryData(b.Data() + 1, 2);  // from its own bytes
  EXPECT_EQ(b.Bytes(), (TBytes{20, 0}));
  b.SetBinaryData(std::vector<uint8_t>{});
  EXPECT_EQ(b.DataLength(), 0);
}

TEST(BinaryData, OrderEqualityAndHash) {
  // The first differing byte decides, so 00 FF comes before 01 00; read as little-endian numbers
  // they would sort the other way round. The single FF checks that length counts before content.
  const TQuorbexBinaryData a = Bin({0x00, 0xFF}), b = Bin({0x01, 0x00}), one = Bin({0xFF}), a2 = Bin({0x00, 0xFF});
  EXPECT_LT(CompareObjects(&a, &b), 0);
  EXPECT_GT(CompareObjects(&b, &a), 0);
  EXPECT_LT(CompareObjects(&one, &a), 0);  // shorter first
  EXPECT_EQ(CompareObjects(&a, &a2), 0);
  EXPECT_TRUE(a.Equals(&a2));
  EXPECT_FALSE(a.Equals(&b));
  EXPECT_FALSE(a.Equals(&one));
  EXPECT_TRUE(SameObjects(&a, &a2, 0));
  EXPECT_FALSE(SameObjects(&a, &b, 0));
  EXPECT_EQ(a.GetHashCode(), a2.GetHashCode());
  EXPECT_EQ(a.SortClassGetHashCode(), HashBytes(a.Data(), 2));
  EXPECT_EQ(TQuorbexBinaryData().SortClassGetHashCode(), 0);
  const TQuorbexInteger n(1);
  EXPECT_GT(CompareObjects(&a, &n), 0);
}

TEST(BinaryData, FilesHoldExactlyTheBytes) {
  // The process id keeps test runs going on at the same time from sharing a file.
  const std::string path = ::testing::TempDir() + "qb-binary-" + std::to_string(getpid()) + ".bin";
  // 0D 0A would change under newline translation, and a zero byte would end a C string, so either
  // mistake would alter what is read back.
  const TQuorbexBinaryData b = Bin({0x00, 0x0D, 0x0A, 0xFF, 0x00});
  b.SaveToFile(Utf8ToUtf16(path));
  std::ifstream in(path, std::ios::binary);
  std::stringstream raw;
  raw << in.rdbuf();
  // The length 5 is needed: without it the leading zero would end the literal and give an empty
  // string.
  EXPECT_EQ(raw.str(), std::string("\0\r\n\xFF\0", 5));
  EXPECT_TRUE(TQuorbexBinaryData::LoadFromFile(Utf8ToUtf16(path))->Equals(&b));
  // Cleans up and also sets the stage for the next check, which needs a path that no longer
  // exists.
  std::remove(path.c_str());
  EXPECT_EQ(MessageText<EInOutError>([&] { TQuorbexBinaryData::LoadFromFile(Utf8ToUtf16(path)); }),
            "Cannot open file \"" + path + "\". No such file or directory");
}

}  // namespace
