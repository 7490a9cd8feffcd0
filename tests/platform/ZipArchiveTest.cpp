// ZIP archives: entries read back, and sizes from outside the program checked before they size anything.
#include <gtest/gtest.h>

#include <cstring>

#include "QBTestSupport.h"
#include "QBZipArchive.h"

namespace {

// An archive of one deflated entry "e" whose declared sizes (local header and central directory) are replaced
// where given.
std::string Archive(const std::string& AContent, int64_t ASize = -1, int64_t ACompressedSize = -1) {
  TZipWriter w;
  w.Add("e", AContent);
  std::string zip = w.Finish();
  auto patch = [&](const char* ASignature, size_t ACompOffset) {
    const size_t at = zip.find(std::string(ASignature, 4));
    if (at == std::string::npos) return;
    auto put = [&](size_t AOffset, int64_t AValue) {
      const uint32_t v = static_cast<uint32_t>(AValue);
      for (int i = 0; i < 4; ++i) zip[at + AOffset + i] = static_cast<char>(v >> (8 * i));
    };
    if (ACompressedSize >= 0) put(ACompOffset, ACompressedSize);
    if (ASize >= 0) put(ACompOffset + 4, ASize);
  };
  patch("PK\x03\x04", 18);
  patch("PK\x01\x02", 20);
  return zip;
}

std::string ReadError(const std::string& AArchive) {
  return MessageText<EZipError>([&] { TZipReader::OpenBytes(AArchive)->ReadEntry(0); });
}

TEST(ZipArchive, EntriesReadBack) {
  const std::string content(100000, 'a');
  EXPECT_EQ(TZipReader::OpenBytes(Archive(content))->ReadEntry(0), content);
  EXPECT_EQ(TZipReader::OpenBytes(Archive(""))->ReadEntry(0), "");
}

TEST(ZipArchive, DeclaredSizesAreCheckedBeforeReading) {
  const std::string content(100000, 'a');
  // Beyond the cap, or more than deflate can make of the compressed bytes: refused before any allocation.
  EXPECT_EQ(ReadError(Archive(content, int64_t(1) << 31)), "ZIP archive error: entry too large");
  EXPECT_EQ(ReadError(Archive(content, 100 << 20)), "ZIP archive error: entry size impossible for its compressed size");
  // Data that runs past its declared size, or ends before it, is not taken for the entry.
  for (int64_t size : {int64_t(10), int64_t(200000)}) {
    SCOPED_TRACE(size);
    EXPECT_NE(ReadError(Archive(content, size)).find("ZIP archive error: "), std::string::npos);
  }
  // A compressed size beyond the archive's bytes.
  EXPECT_NE(ReadError(Archive(content, -1, 0x7FFFFFFF)).find("ZIP archive error: "), std::string::npos);
}

}  // namespace
