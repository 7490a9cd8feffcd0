// The seven text encodings the system reads and writes, their encoding objects and the detection of a file's encoding.
#include "TextEncodings.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <system_error>

#include "QBException.h"
#include "QBFiles.h"
#include "QBFormat.h"
#include "QBTicks.h"

namespace TextEncodingsDetail {
// Converts text between UTF-16 strings and bytes in seven encodings, and judges which encoding a
// file is in. Each encoding is one shared object that lives as a function-local static, so its
// address identifies it. The GetBytes and GetString wrappers size a buffer with a counting method
// and fill it with the matching conversion, so a count must not fall below what the conversion
// writes. Detection feeds the file in blocks to TScan, which strikes out encodings and gathers
// counts, and Verdict chooses from what remains. The tick source is a replaceable pointer that
// serves as the clock for the scan's time limit.
uint64_t (*DetectionTickSource)() = [] { return GetTickCount64(); };
}  // namespace TextEncodingsDetail

namespace {

constexpr char16_t kReplacement = 0xFFFD;

bool IsHighSurrogate(uint32_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLowSurrogate(uint32_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

// Walks UTF-16 text by code point; lone surrogates come out as they are.
template <typename F>
void ForEachCodePoint(const char16_t* chars, size_t count, F&& f) {
  for (size_t i = 0; i < count; ++i) {
    uint32_t c = chars[i];
    // The bound on i + 1 keeps a high surrogate at the very end from reading past the text; it is
    // passed on alone.
    if (IsHighSurrogate(c) && i + 1 < count && IsLowSurrogate(chars[i + 1])) {
      // Each half carries ten bits: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
      c = 0x10000 + ((c - 0xD800) << 10) + (chars[i + 1] - 0xDC00);
      ++i;
    }
    f(c);
  }
}

// Single-byte encodings: what cannot be represented becomes "?", a surrogate pair one "?".
class TSingleByteEncoding : public TEncoding {
 public:
  TSingleByteEncoding() : TEncoding(true, 1) {}

  // Counts code points, not UTF-16 units, because GetBytes writes one byte for a whole surrogate
  // pair.
  size_t GetByteCount(const char16_t* Chars, size_t CharCount) const override {
    size_t n = 0;
    ForEachCodePoint(Chars, CharCount, [&](uint32_t) { ++n; });
    return n;
  }
  size_t GetBytes(const char16_t* Chars, size_t CharCount, uint8_t* Bytes) const override {
    size_t n = 0;
    ForEachCodePoint(Chars, CharCount, [&](uint32_t c) { Bytes[n++] = Encode(c); });
    return n;
  }
  size_t GetCharCount(const uint8_t* Bytes, size_t ByteCount) const override { return ByteCount; }
  size_t GetChars(const uint8_t* Bytes, size_t ByteCount, char16_t* Chars) const override {
    for (size_t i = 0; i < ByteCount; ++i) Chars[i] = Decode(Bytes[i]);
    return ByteCount;
  }
  size_t GetMaxByteCount(size_t CharCount) const override { return CharCount; }
  size_t GetMaxCharCount(size_t ByteCount) const override { return ByteCount; }
  TBytes GetPreamble() const override { return {}; }

 protected:
  virtual uint8_t Encode(uint32_t c) const = 0;
  virtual char16_t Decode(uint8_t b) const = 0;
};

class TASCIIEncoding : public TSingleByteEncoding {
 protected:
  uint8_t Encode(uint32_t c) const override { return c < 0x80 ? static_cast<uint8_t>(c) : '?'; }
  char16_t Decode(uint8_t b) const override { return b < 0x80 ? b : u'?'; }
};

// Windows-1252, the ANSI code page of the system's invariant en-US conventions. Its five unassigned bytes map to the
// C1 controls of the same value, so every byte survives a round trip.
class TANSIEncoding : public TSingleByteEncoding {
 protected:
  static constexpr char16_t kHigh[32] = {
      0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
      0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
      0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

  // Bytes below 0x80 and from 0xA0 up equal their code point. The 32 between are found by
  // searching the table that Decode indexes, so both directions share one source: the entry at
  // index 5 encodes as 0x85.
  uint8_t Encode(uint32_t c) const override {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<uint8_t>(c);
    for (int i = 0; i < 32; ++i) {
      if (kHigh[i] == c) return static_cast<uint8_t>(0x80 + i);
    }
    return '?';
  }
  char16_t Decode(uint8_t b) const override { return b >= 0x80 && b < 0xA0 ? kHigh[b - 0x80] : b; }
};

// UTF-8; broken sequences decode to U+FFFD and lone surrogates encode as U+FFFD.
class TUTF8Encoding : public TEncoding {
 public:
  TUTF8Encoding() : TEncoding(false, 4) {}

  // Runs the full conversion to learn the size, so the count and the bytes that GetBytes writes
  // come from the same routine and agree.
  size_t GetByteCount(const char16_t* Chars, size_t CharCount) const override {
    return Utf16ToUtf8(StringView(Chars, CharCount)).size();
  }
  size_t GetBytes(const char16_t* Chars, size_t CharCount, uint8_t* Bytes) const override {
    std::string s = Utf16ToUtf8(StringView(Chars, CharCount));
    if (!s.empty()) std::memcpy(Bytes, s.data(), s.size());  // an empty result may come with no buffer
    return s.size();
  }
  size_t GetCharCount(const uint8_t* Bytes, size_t ByteCount) const override {
    return Utf8ToUtf16(std::string_view(reinterpret_cast<const char*>(Bytes), ByteCount)).size();
  }
  size_t GetChars(const uint8_t* Bytes, size_t ByteCount, char16_t* Chars) const override {
    String s = Utf8ToUtf16(std::string_view(reinterpret_cast<const char*>(Bytes), ByteCount));
    std::copy(s.begin(), s.end(), Chars);
    return s.size();
  }
  // One unit needs at most three bytes; a surrogate pair needs four for its two units, which stays
  // below the bound of six.
  size_t GetMaxByteCount(size_t CharCount) const override { return 3 * CharCount; }
  size_t GetMaxCharCount(size_t ByteCount) const override { return ByteCount; }
  TBytes GetPreamble() const override { return {0xEF, 0xBB, 0xBF}; }
};

// UTF-16 in either byte order; the units are copied as they are. A last odd byte is ignored.
class TUTF16Encoding : public TEncoding {
 public:
  explicit TUTF16Encoding(bool bigEndian) : TEncoding(false, 4), FBigEndian(bigEndian) {}

  size_t GetByteCount(const char16_t* Chars, size_t CharCount) const override { return 2 * CharCount; }
  // U+20AC is written as AC 20 in little-endian order and as 20 AC in big-endian order. Surrogates
  // get no check here, so lone ones survive a round trip.
  size_t GetBytes(const char16_t* Chars, size_t CharCount, uint8_t* Bytes) const override {
    for (size_t i = 0; i < CharCount; ++i) {
      uint8_t lo = static_cast<uint8_t>(Chars[i]), hi = static_cast<uint8_t>(Chars[i] >> 8);
      Bytes[2 * i] = FBigEndian ? hi : lo;
      Bytes[2 * i + 1] = FBigEndian ? lo : hi;
    }
    return 2 * CharCount;
  }
  size_t GetCharCount(const uint8_t* Bytes, size_t ByteCount) const override { return ByteCount / 2; }
  size_t GetChars(const uint8_t* Bytes, size_t ByteCount, char16_t* Chars) const override {
    size_t n = ByteCount / 2;
    for (size_t i = 0; i < n; ++i) {
      uint8_t a = Bytes[2 * i], b = Bytes[2 * i + 1];
      Chars[i] = static_cast<char16_t>(FBigEndian ? (a << 8) | b : (b << 8) | a);
    }
    return n;
  }
  size_t GetMaxByteCount(size_t CharCount) const override { return 2 * CharCount; }
  size_t GetMaxCharCount(size_t ByteCount) const override { return ByteCount / 2 + 1; }
  TBytes GetPreamble() const override {
    return FBigEndian ? TBytes{0xFE, 0xFF} : TBytes{0xFF, 0xFE};
  }

 private:
  bool FBigEndian;
};

// The two process-wide UTF-32 objects, created on first use so that no static initialisation order matters.
const TEncoding* UTF32LEObject() {
  static const TUTF32LEEncoding e;
  return &e;
}
const TEncoding* UTF32BEObject() {
  static const TUTF32BEEncoding e;
  return &e;
}

}  // namespace

// ---- TEncoding ----

TBytes TEncoding::GetBytes(StringView S) const {
  // Allocates by the count, then cuts the buffer to the number of bytes that the conversion
  // reports as written.
  TBytes bytes(GetByteCount(S.data(), S.size()));
  bytes.resize(GetBytes(S.data(), S.size(), bytes.data()));
  return bytes;
}

String TEncoding::GetString(const uint8_t* Bytes, size_t ByteCount) const {
  String s(GetCharCount(Bytes, ByteCount), u'\0');
  s.resize(GetChars(Bytes, ByteCount, s.data()));
  return s;
}

// The static is built on the first call and the same address comes back afterwards. TextEncodingOf
// relies on this, since it recognises an encoding by comparing pointers.
const TEncoding* TEncoding::ASCII() {
  static const TASCIIEncoding e;
  return &e;
}
const TEncoding* TEncoding::ANSI() {
  static const TANSIEncoding e;
  return &e;
}
const TEncoding* TEncoding::UTF8() {
  static const TUTF8Encoding e;
  return &e;
}
const TEncoding* TEncoding::Unicode() {
  static const TUTF16Encoding e(false);
  return &e;
}
const TEncoding* TEncoding::BigEndianUnicode() {
  static const TUTF16Encoding e(true);
  return &e;
}

// ---- UTF-32 ----

TUTF32LEEncoding::TUTF32LEEncoding() : TEncoding(false, 4) {}

// The bytes are widened before the shift, so that a top byte of 0x80 or more does not shift into
// the sign bit of an int.
uint32_t TUTF32LEEncoding::ReadUnit(const uint8_t* p) const {
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

void TUTF32LEEncoding::WriteUnit(uint32_t unit, uint8_t* p) const {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(unit >> (8 * i));
}

size_t TUTF32LEEncoding::GetByteCount(const char16_t* Chars, size_t CharCount) const {
  size_t units = 0;
  ForEachCodePoint(Chars, CharCount, [&](uint32_t) { ++units; });
  return 4 * units;
}

size_t TUTF32LEEncoding::GetBytes(const char16_t* Chars, size_t CharCount, uint8_t* Bytes) const {
  size_t n = 0;
  ForEachCodePoint(Chars, CharCount, [&](uint32_t c) {
    // Proper pairs have already been joined by the walk, so a surrogate that arrives here is a
    // lone one, and UTF-32 has no valid form for it.
    WriteUnit(IsHighSurrogate(c) || IsLowSurrogate(c) ? kReplacement : c, Bytes + n);
    n += 4;
  });
  return n;
}

size_t TUTF32LEEncoding::GetCharCount(const uint8_t* Bytes, size_t ByteCount) const {
  size_t n = 0;
  // One to three bytes left over at the end are ignored; GetChars uses the same loop bound, so the
  // two agree.
  for (size_t i = 0; i + 4 <= ByteCount; i += 4) {
    uint32_t u = ReadUnit(Bytes + i);
    // Must mirror the branches of GetChars: a unit above 0x10FFFF counts as one character because
    // it is replaced by a single U+FFFD.
    n += u >= 0x10000 && u <= 0x10FFFF ? 2 : 1;
  }
  return n;
}

size_t TUTF32LEEncoding::GetChars(const uint8_t* Bytes, size_t ByteCount, char16_t* Chars) const {
  size_t n = 0;
  for (size_t i = 0; i + 4 <= ByteCount; i += 4) {
    uint32_t u = ReadUnit(Bytes + i);
    if (u >= 0x10000 && u <= 0x10FFFF) {
      // Splits the value into two ten-bit halves: 0x1F600 - 0x10000 = 0xF600, whose upper part
      // 0x3D gives D83D and lower part 0x200 gives DE00.
      u -= 0x10000;
      Chars[n++] = static_cast<char16_t>(0xD800 + (u >> 10));
      Chars[n++] = static_cast<char16_t>(0xDC00 + (u & 0x3FF));
    } else {
      Chars[n++] = u > 0x10FFFF || IsHighSurrogate(u) || IsLowSurrogate(u) ? kReplacement : static_cast<char16_t>(u);
    }
  }
  return n;
}

size_t TUTF32LEEncoding::GetMaxByteCount(size_t CharCount) const { return 4 * CharCount; }

// A unit can give two characters (a surrogate pair).
size_t TUTF32LEEncoding::GetMaxCharCount(size_t ByteCount) const { return 2 * (ByteCount / 4) + 1; }

TBytes TUTF32LEEncoding::GetPreamble() const { return {0xFF, 0xFE, 0x00, 0x00}; }

// The first byte is the most significant: 00 01 F6 00 reads as 0x1F600.
uint32_t TUTF32BEEncoding::ReadUnit(const uint8_t* p) const {
  return uint32_t(p[3]) | uint32_t(p[2]) << 8 | uint32_t(p[1]) << 16 | uint32_t(p[0]) << 24;
}

void TUTF32BEEncoding::WriteUnit(uint32_t unit, uint8_t* p) const {
  for (int i = 0; i < 4; ++i) p[3 - i] = static_cast<uint8_t>(unit >> (8 * i));
}

TBytes TUTF32BEEncoding::GetPreamble() const { return {0x00, 0x00, 0xFE, 0xFF}; }

// ---- Mapping ----

const TEncoding* EncodingOf(TTextEncoding ATextEncoding) {
  // A value cast from outside the enumeration matches no case and ends in the null return.
  switch (ATextEncoding) {
    case TTextEncoding::teASCII: return TEncoding::ASCII();
    case TTextEncoding::teWindows8bitCodepage: return TEncoding::ANSI();
    case TTextEncoding::teUTF8: return TEncoding::UTF8();
    case TTextEncoding::teUTF16LE: return TEncoding::Unicode();
    case TTextEncoding::teUTF16BE: return TEncoding::BigEndianUnicode();
    case TTextEncoding::teUTF32LE: return UTF32LEObject();
    case TTextEncoding::teUTF32BE: return UTF32BEObject();
  }
  return nullptr;
}

TTextEncoding TextEncodingOf(const TEncoding* AEncoding) {
  // Relies on the enumeration being numbered 0 to 6 without gaps. The match is by address, so
  // null, or an encoding object created elsewhere, falls through to Windows-1252.
  for (uint8_t i = 0; i <= 6; ++i) {
    if (AEncoding != nullptr && EncodingOf(static_cast<TTextEncoding>(i)) == AEncoding) {
      return static_cast<TTextEncoding>(i);
    }
  }
  return TTextEncoding::teWindows8bitCodepage;
}

String EncodingDisplayName(TTextEncoding ATextEncoding) {
  switch (ATextEncoding) {
    case TTextEncoding::teASCII: return u"ASCII";
    case TTextEncoding::teWindows8bitCodepage: return u"Windows-1252";
    case TTextEncoding::teUTF8: return u"UTF-8";
    case TTextEncoding::teUTF16LE: return u"UTF-16 LE";
    case TTextEncoding::teUTF16BE: return u"UTF-16 BE";
    case TTextEncoding::teUTF32LE: return u"UTF-32 LE";
    case TTextEncoding::teUTF32BE: return u"UTF-32 BE";
  }
  return String();
}

// ---- Files ----

namespace {


// A file descriptor that is closed on every path.
class TFileHandle {
 public:
  explicit TFileHandle(int fd) : FFd(fd) {}
  ~TFileHandle() {
    if (FFd >= 0) ::close(FFd);
  }
  // Copying is barred because two handles on one descriptor would close it twice.
  TFileHandle(const TFileHandle&) = delete;
  TFileHandle& operator=(const TFileHandle&) = delete;
  int Fd() const { return FFd; }
  int Release() {
    int fd = FFd;
    FFd = -1;
    return fd;
  }

 private:
  int FFd;
};

int OpenForReading(const String& fileName) {
  int fd = ::open(Utf16ToUtf8(fileName).c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) throw EInOutError(Format(u"Cannot open file \"%s\". %s", fileName, ErrnoText(errno)));
  return fd;
}

uint64_t FileSizeOf(int fd) {
  struct stat st;
  if (::fstat(fd, &st) != 0) throw EInOutError(u"Stream read error");
  // Some special files report a size of 0 although they have content. ReadFileBytes still picks
  // that up with its chunk loop, while DetectEncoding treats such a file as empty.
  return st.st_size > 0 ? static_cast<uint64_t>(st.st_size) : 0;
}

// Reads up to count bytes; fewer only at the end of the file.
size_t ReadBytes(int fd, uint8_t* buffer, size_t count) {
  size_t done = 0;
  // A single read may return less than was asked for, or be interrupted by a signal (EINTR), so
  // the loop goes on until the count is met or read returns 0. Callers can therefore take a short
  // result as the end of the file.
  while (done < count) {
    ssize_t r = ::read(fd, buffer + done, count - done);
    if (r < 0) {
      if (errno == EINTR) continue;
      throw EInOutError(u"Stream read error");
    }
    if (r == 0) break;
    done += static_cast<size_t>(r);
  }
  return done;
}

bool StartsWith(const uint8_t* data, size_t size, const TBytes& prefix) {
  return size >= prefix.size() && std::equal(prefix.begin(), prefix.end(), data);
}

}  // namespace

namespace {

TBytes ReadFileBytes(const String& FileName) {
  TFileHandle file(OpenForReading(FileName));
  TBytes bytes(FileSizeOf(file.Fd()));
  // Cuts off the unused tail when the file became shorter after its size was taken.
  bytes.resize(ReadBytes(file.Fd(), bytes.data(), bytes.size()));
  // A file that grew since its size was taken is read to its end.
  uint8_t chunk[65536];
  while (size_t n = ReadBytes(file.Fd(), chunk, sizeof chunk)) bytes.insert(bytes.end(), chunk, chunk + n);
  return bytes;
}

// Looks just for the mark of the given encoding. A UTF-8 mark in a file read as Windows-1252 is
// not skipped and comes out as three characters.
size_t PreambleLength(const TBytes& Bytes, const TEncoding* Encoding) {
  const TBytes preamble = Encoding->GetPreamble();
  return !preamble.empty() && StartsWith(Bytes.data(), Bytes.size(), preamble) ? preamble.size() : 0;
}

}  // namespace

String ReadTextFile(const String& FileName, const TEncoding* Encoding) {
  if (Encoding == nullptr) Encoding = TEncoding::UTF8();
  const TBytes bytes = ReadFileBytes(FileName);
  const size_t skip = PreambleLength(bytes, Encoding);
  return Encoding->GetString(bytes.data() + skip, bytes.size() - skip);
}

// Decodes the file, encodes the text again and compares the result with the file's bytes. A stray
// byte E9 read as UTF-8 becomes U+FFFD, which encodes to three bytes, so the comparison fails and
// the file is read as Windows-1252 instead. Encoding is changed in that case, and the caller must
// write the text back with the changed value to get the same bytes.
String ReadTextFileKeepingBytes(const String& FileName, const TEncoding*& Encoding) {
  if (Encoding == nullptr) Encoding = TEncoding::UTF8();
  const TBytes bytes = ReadFileBytes(FileName);
  const size_t skip = PreambleLength(bytes, Encoding);
  String text = Encoding->GetString(bytes.data() + skip, bytes.size() - skip);
  const TBytes again = Encoding->GetBytes(text);
  if (again.size() == bytes.size() - skip && std::equal(again.begin(), again.end(), bytes.begin() + skip)) return text;
  Encoding = TEncoding::ANSI();
  // Decodes from the first byte, including a mark skipped above, since under Windows-1252 those
  // bytes are ordinary characters that would otherwise be lost.
  return Encoding->GetString(bytes);
}

// Returns false at once for multi-byte encodings and leaves AIndex untouched then.
bool FirstUnstorableChar(StringView Text, const TEncoding* Encoding, size_t& AIndex) {
  if (!Encoding->IsSingleByte()) return false;
  // One byte per character up to the first surrogate, which no single-byte encoding stores; a character the
  // encoding lacks comes back as something else.
  size_t end = 0;
  while (end < Text.size() && !IsHighSurrogate(Text[end]) && !IsLowSurrogate(Text[end])) ++end;
  // The round trip finds the loss: with ASCII, "a€b" comes back as "a?b", so index 1 is reported.
  // A real "?" comes back unchanged and is not mistaken for a loss.
  const String back = Encoding->GetString(Encoding->GetBytes(Text.substr(0, end)));
  for (size_t i = 0; i < end; ++i) {
    if (back[i] != Text[i]) {
      AIndex = i;
      return true;
    }
  }
  // Everything before end survived, so the surrogate at end, if there is one, is the first
  // character that cannot be stored. Without one, end equals the text's length and the result is
  // false.
  AIndex = end;
  return end < Text.size();
}

// The whole content is encoded in memory before the file is touched, so a failure during
// conversion leaves the existing file as it was. Single-byte encodings have an empty preamble, so
// WritePreamble changes nothing for them.
void WriteTextFile(const String& FileName, StringView Text, const TEncoding* Encoding, bool WritePreamble) {
  if (Encoding == nullptr) Encoding = TEncoding::UTF8();
  TBytes bytes = WritePreamble ? Encoding->GetPreamble() : TBytes();
  TBytes body = Encoding->GetBytes(Text);
  bytes.insert(bytes.end(), body.begin(), body.end());

  // The string serves as a byte container; building it from iterators keeps zero bytes, which
  // UTF-16 and UTF-32 text is full of.
  WriteFileReplacing(FileName, std::string(bytes.begin(), bytes.end()));
}

// ---- Detection ----

namespace {

using TE = TTextEncoding;

// Must stay a multiple of 4: then no 16-bit or 32-bit unit straddles two blocks, and block offsets
// stay even as Bytes expects.
constexpr size_t kBlockSize = 1048576;
// Checked between blocks, so a block that has been started is always finished.
constexpr uint64_t kTimeBudgetMs = 1000;

enum class TVote { None, LE, BE };

// The counts and validator states of one scan; the states carry from block to block.
struct TScan {
  // Encodings are only ever removed during a scan. Windows-1252 has no test that removes it, as
  // any byte is valid there, so it remains as the last resort.
  TTextEncodings Possible = TTextEncodings::All();
  // W0 counts zero units; W1 counts the byte pair 0A 0D at an even offset.
  uint64_t W0 = 0, W1 = 0;
  // The suffix names the byte order in which the unit would be that character: bytes 0D 00 add to
  // CRLE, bytes 00 0D to CRBE.
  uint64_t SpaceLE = 0, SpaceBE = 0, CRLE = 0, CRBE = 0, LFLE = 0, LFBE = 0, PrivLE = 0, PrivBE = 0;
  // Zero bytes, those of them at odd file offsets, and bytes of value 0x20.
  uint64_t Z = 0, Zodd = 0, S = 0;
  uint64_t PairsLE = 0, PairsBE = 0;

  // UTF-8: continuation bytes still expected, and the code point of a four-byte sequence.
  int Utf8Pending = 0;
  bool Utf8Four = false;
  uint32_t Utf8CodePoint = 0;
  // UTF-16: a high surrogate waits for its low half, per byte order.
  bool HighLE = false, HighBE = false;

  void Block(const uint8_t* b, size_t len, uint64_t fileOffset);

 private:
  void Units(const uint8_t* b, size_t len);
  void Bytes(const uint8_t* b, size_t len, uint64_t fileOffset);
  bool Utf8Valid(const uint8_t* b, size_t len);
  static bool Utf16Unit(uint32_t u, bool& high, uint64_t& pairs);
};

// Adds one block: the counts are taken whatever is still possible, then the encodings still in
// play are tested. Blocks must arrive in file order without gaps, because a UTF-8 sequence or
// surrogate pair may begin in one block and end in the next.
void TScan::Block(const uint8_t* b, size_t len, uint64_t fileOffset) {
  Units(b, len);
  Bytes(b, len, fileOffset);

  // ASCII has to be settled before UTF-8, whose test below runs only once ASCII is out.
  if (Possible.Contains(TE::teASCII)) {
    for (size_t i = 0; i < len; ++i) {
      if (b[i] > 0x7F) {
        Possible.Exclude(TE::teASCII);
        break;
      }
    }
  }
  // Earlier blocks were pure ASCII, so testing the block that ruled ASCII out from its start loses nothing.
  if (Possible.Contains(TE::teUTF8) && !Possible.Contains(TE::teASCII) && !Utf8Valid(b, len)) {
    Possible.Exclude(TE::teUTF8);
  }

  const bool le16 = Possible.Contains(TE::teUTF16LE), be16 = Possible.Contains(TE::teUTF16BE);
  if (le16 || be16) {
    // Each order is judged on its own and the loop ends early once both have failed.
    bool okLE = le16, okBE = be16;
    for (size_t i = 0; i + 1 < len && (okLE || okBE); i += 2) {
      uint32_t w = b[i] | uint32_t(b[i + 1]) << 8;
      if (okLE) okLE = Utf16Unit(w, HighLE, PairsLE);
      if (okBE) okBE = Utf16Unit(((w & 0xFF) << 8) | (w >> 8), HighBE, PairsBE);
    }
    if (le16 && !okLE) Possible.Exclude(TE::teUTF16LE);
    if (be16 && !okBE) Possible.Exclude(TE::teUTF16BE);
  }

  const bool le32 = Possible.Contains(TE::teUTF32LE), be32 = Possible.Contains(TE::teUTF32BE);
  if (le32 || be32) {
    bool okLE = le32, okBE = be32;
    // The range limit alone rejects most other text: the ASCII bytes "abcd" read as 0x64636261 or
    // 0x61626364, both far above 0x10FFFF.
    for (size_t i = 0; i + 3 < len && (okLE || okBE); i += 4) {
      uint32_t ule = uint32_t(b[i]) | uint32_t(b[i + 1]) << 8 | uint32_t(b[i + 2]) << 16 | uint32_t(b[i + 3]) << 24;
      uint32_t ube = uint32_t(b[i + 3]) | uint32_t(b[i + 2]) << 8 | uint32_t(b[i + 1]) << 16 | uint32_t(b[i]) << 24;
      if (ule > 0x10FFFF) okLE = false;
      if (ube > 0x10FFFF) okBE = false;
    }
    if (le32 && !okLE) Possible.Exclude(TE::teUTF32LE);
    if (be32 && !okBE) Possible.Exclude(TE::teUTF32BE);
  }
}

// The 16-bit units at even offsets, read little-endian, each in the first class that it fits.
void TScan::Units(const uint8_t* b, size_t len) {
  for (size_t i = 0; i + 1 < len; i += 2) {
    const uint32_t w = b[i] | uint32_t(b[i + 1]) << 8;
    const uint32_t swapped = ((w & 0xFF) << 8) | (w >> 8);
    switch (w) {
      case 0x0000: ++W0; break;
      case 0x0D0A: ++W1; break;
      case 0x0020: ++SpaceLE; break;
      case 0x2000: ++SpaceBE; break;
      case 0x000D: ++CRLE; break;
      case 0x0D00: ++CRBE; break;
      case 0x000A: ++LFLE; break;
      case 0x0A00: ++LFBE; break;
      default:
        // Bytes 00 E0 count for little-endian and E0 00 for big-endian. A unit that is private-use
        // in both orders, such as 0xE0E1, counts just for little-endian because that test comes
        // first.
        if (w >= 0xE000 && w <= 0xF8FF) {
          ++PrivLE;
        } else if (swapped >= 0xE000 && swapped <= 0xF8FF) {
          ++PrivBE;
        }
    }
  }
}

void TScan::Bytes(const uint8_t* b, size_t len, uint64_t fileOffset) {
  // Block offsets are even, so a byte's parity in the block is its parity in the file.
  const size_t firstOdd = fileOffset % 2 == 0 ? 1 : 0;
  for (size_t i = 0; i < len; ++i) {
    if (b[i] == 0) {
      ++Z;
      // Parity hints at the byte order: "A" in UTF-16 LE is 41 00, with its zero at an odd offset,
      // while big-endian puts it at an even one.
      if (i % 2 == firstOdd) ++Zodd;
    } else if (b[i] == 0x20) {
      ++S;
    }
  }
}

// A lead byte sets how many continuation bytes must follow, and each one lowers Utf8Pending. Any
// other byte while some are pending, or a continuation byte while none is, makes the text invalid.
bool TScan::Utf8Valid(const uint8_t* b, size_t len) {
  for (size_t i = 0; i < len; ++i) {
    const uint8_t c = b[i];
    if (c <= 0x7F) {
      if (Utf8Pending > 0) return false;
    } else if (c <= 0xBF) {
      if (Utf8Pending == 0) return false;
      --Utf8Pending;
      if (Utf8Four) {
        // Each continuation byte adds six bits: F0 9F 98 80 builds 0, 0x1F, 0x7D8, 0x1F600. F4 90
        // 80 80 ends at 0x110000 and is refused by the limit below.
        Utf8CodePoint = Utf8CodePoint * 64 + (c & 0x3F);
        if (Utf8Pending == 0) {
          Utf8Four = false;
          if (Utf8CodePoint > 0x10FFFF) return false;
        }
      }
    } else {
      if (Utf8Pending > 0) return false;
      if (c <= 0xDF) {
        Utf8Pending = 1;
      } else if (c <= 0xEF) {
        Utf8Pending = 2;
      } else if (c <= 0xF7) {
        Utf8Pending = 3;
        Utf8Four = true;
        Utf8CodePoint = c & 7;
      } else {
        return false;
      }
    }
  }
  // A sequence still open here is no error, since the next block continues it from Utf8Pending.
  return true;
}

// Takes one unit in the byte order under test. A high surrogate must be followed directly by a low
// one; high remembers the wait between calls and blocks, and pairs counts the completed ones.
bool TScan::Utf16Unit(uint32_t u, bool& high, uint64_t& pairs) {
  if (IsHighSurrogate(u)) {
    if (high) return false;
    high = true;
  } else if (IsLowSurrogate(u)) {
    if (!high) return false;
    high = false;
    ++pairs;
  } else if (high) {
    return false;
  }
  return true;
}

// Picks a UTF-16 byte order, from the strongest evidence to the weakest. None comes back just when
// both orders have been ruled out; a full tie goes to little-endian.
TVote ByteOrderVote(const TScan& s) {
  const bool le = s.Possible.Contains(TE::teUTF16LE), be = s.Possible.Contains(TE::teUTF16BE);
  if (le && !be) return TVote::LE;
  if (be && !le) return TVote::BE;
  if (!le && !be) return TVote::None;
  const uint64_t zodd = s.Zodd, zeven = s.Z - s.Zodd;
  // One parity needs more than four zeros and more than twice those of the other: 10 odd against 4
  // even votes little-endian (8 < 10), but 10 against 5 does not and passes on to the line ends.
  if (zodd > 4 && 2 * zeven < zodd) return TVote::LE;
  if (zeven > 4 && 2 * zodd < zeven) return TVote::BE;
  if (s.CRLE != s.CRBE) return s.CRLE > s.CRBE ? TVote::LE : TVote::BE;
  if (s.LFLE != s.LFBE) return s.LFLE > s.LFBE ? TVote::LE : TVote::BE;
  if (s.SpaceLE != s.SpaceBE) return s.SpaceLE > s.SpaceBE ? TVote::LE : TVote::BE;
  // Private-use characters are rare in real text, so the order that would produce them is the less
  // likely one.
  if (s.PrivLE == 0 && s.PrivBE > 0) return TVote::LE;
  if (s.PrivLE > 0 && s.PrivBE == 0) return TVote::BE;
  return TVote::LE;
}

// Unlike ByteOrderVote, this gives None when the evidence is missing or points to an order already
// ruled out, so the caller can fall back to Windows-1252.
TVote PrivateUseVote(const TScan& s) {
  if (s.PrivLE == 0 && s.PrivBE > 0 && s.Possible.Contains(TE::teUTF16LE)) return TVote::LE;
  if (s.PrivLE > 0 && s.PrivBE == 0 && s.Possible.Contains(TE::teUTF16BE)) return TVote::BE;
  return TVote::None;
}

TE Utf16Of(TVote v, TE none) {
  return v == TVote::LE ? TE::teUTF16LE : v == TVote::BE ? TE::teUTF16BE : none;
}

// The ordered verdict rules over a finished scan of n bytes.
bool Verdict(const TScan& s, TTextEncodings magic, uint64_t n, TE& encoding) {
  constexpr TE kFallback = TE::teUTF8;
  const TTextEncodings& p = s.Possible;
  const uint64_t pairs = std::max(s.PairsLE, s.PairsBE);
  // Stores the choice and passes firm on as the function's result. The rules below run in order
  // and the first match wins, so each may rely on the earlier ones having failed; moving one
  // changes the meaning of those after it.
  auto decide = [&](TE e, bool firm) {
    encoding = e;
    return firm;
  };

  if ((p.Bits() & ~TTextEncodings({TE::teWindows8bitCodepage}).Bits()) == 0) {
    return decide(TE::teWindows8bitCodepage, true);
  }
  // Also catches a scan that read no bytes, where both sides are 0.
  if (s.Z == n) return decide(TE::teWindows8bitCodepage, true);
  // A mark counts only if the scan left its encoding possible. UTF-32 LE is tried before UTF-16 LE
  // because its mark FF FE 00 00 begins with the other's FF FE, so both can be in the set.
  for (TE e : {TE::teUTF8, TE::teUTF32LE, TE::teUTF32BE, TE::teUTF16LE, TE::teUTF16BE}) {
    if (magic.Contains(e) && p.Contains(e)) return decide(e, true);
  }
  const bool ascii = p.Contains(TE::teASCII);
  if (p.Contains(TE::teUTF8) && !ascii && s.Z == 0) return decide(TE::teUTF8, true);
  // Pure ASCII bytes are also valid UTF-8, so the text reads the same under the fallback.
  if (ascii && s.Z == 0) return decide(kFallback, true);
  if (ascii) {
    if (s.W0 > 0) {
      if (p.Contains(TE::teUTF32LE)) return decide(TE::teUTF32LE, true);
      if (p.Contains(TE::teUTF32BE)) return decide(TE::teUTF32BE, true);
      // Too many zero units for UTF-16 text, where U+0000 is unusual: with Z = 30, three zero
      // units meet the limit (30 >= 30), while two go on to the byte-order vote.
      if (10 * s.W0 >= s.Z) return decide(kFallback, true);
      return decide(Utf16Of(ByteOrderVote(s), kFallback), true);
    }
    TVote v = ByteOrderVote(s);
    // Zero bytes are present but neither UTF-16 order is left, so this is a guess and the result
    // is false.
    if (v == TVote::None) return decide(TE::teWindows8bitCodepage, false);
    return decide(Utf16Of(v, kFallback), true);
  }
  if (s.Z == 0) {
    // In 8-bit text a blank line between CR LF line ends yields 0A 0D, which lands on an even
    // offset when the first CR is at an odd one.
    if (s.W1 > 0) return decide(TE::teWindows8bitCodepage, true);
    // Frequent 0x20 bytes suggest 8-bit text: in 1200 bytes, more than 100 of them.
    if (s.S > n / 12) return decide(TE::teWindows8bitCodepage, true);
    // UTF-16 that has kept its surrogates in order over more than 4096 bytes, or has many pairs
    // (more than 100 in 1600 bytes), is taken as genuine.
    if (n > 4096 || pairs > n / 16) {
      TVote v = ByteOrderVote(s);
      if (v != TVote::None) return decide(Utf16Of(v, kFallback), true);
    }
    // Short text without pairs leaves just the private-use hint, so whatever is chosen here is
    // reported as not firm.
    if (pairs == 0) return decide(Utf16Of(PrivateUseVote(s), TE::teWindows8bitCodepage), false);
    return decide(Utf16Of(ByteOrderVote(s), TE::teWindows8bitCodepage), true);
  }
  if (s.W0 > 0) {
    if (p.Contains(TE::teUTF32LE)) return decide(TE::teUTF32LE, true);
    if (p.Contains(TE::teUTF32BE)) return decide(TE::teUTF32BE, true);
    return decide(TE::teWindows8bitCodepage, true);
  }
  if (pairs > n / 80) {
    TVote v = ByteOrderVote(s);
    if (v != TVote::None) return decide(Utf16Of(v, kFallback), true);
  }
  // UTF-32 can get here without a zero unit when its characters lie above U+FFFF: 00 F6 01 00
  // splits into 0xF600 and 0x0001.
  if (p.Contains(TE::teUTF32LE)) return decide(TE::teUTF32LE, true);
  if (p.Contains(TE::teUTF32BE)) return decide(TE::teUTF32BE, true);
  return decide(Utf16Of(ByteOrderVote(s), TE::teWindows8bitCodepage), true);
}

}  // namespace

// Returns whether the verdict is firm. Mode 0 trusts the first mark found, other modes scan even
// when a mark is present, and from 2 up the scan has no time limit. The outputs get their defaults
// before the file is opened, so they are set even if opening throws.
bool DetectEncoding(const String& FileName, TTextEncoding& Encoding, TTextEncodings& PossibleEncodings,
                    TTextEncodings& MagicWords, uint8_t Mode) {
  Encoding = TE::teWindows8bitCodepage;
  PossibleEncodings = TTextEncodings::All();
  MagicWords = TTextEncodings();

  TFileHandle file(OpenForReading(FileName));
  const uint64_t n0 = FileSizeOf(file.Fd());
  if (n0 == 0) {
    Encoding = TE::teUTF8;
    return true;
  }

  uint8_t head[4];
  const size_t headLen = ReadBytes(file.Fd(), head, std::min<uint64_t>(4, n0));
  struct TMark {
    TE Encoding;
    TBytes Bytes;
  };
  // The order matters in mode 0, where the first match is final: the UTF-32 LE mark must precede
  // the UTF-16 LE mark that it starts with.
  const TMark marks[] = {{TE::teUTF32LE, {0xFF, 0xFE, 0x00, 0x00}},
                         {TE::teUTF32BE, {0x00, 0x00, 0xFE, 0xFF}},
                         {TE::teUTF8, {0xEF, 0xBB, 0xBF}},
                         {TE::teUTF16LE, {0xFF, 0xFE}},
                         {TE::teUTF16BE, {0xFE, 0xFF}}};
  for (const TMark& m : marks) {
    if (!StartsWith(head, headLen, m.Bytes)) continue;
    MagicWords.Include(m.Encoding);
    if (Mode == 0) {
      Encoding = m.Encoding;
      return true;
    }
  }

  TScan scan;
  // A file must hold whole units: 6 bytes can be UTF-16 but not UTF-32, and 7 bytes can be
  // neither.
  if (n0 % 2 != 0) {
    scan.Possible.Exclude(TE::teUTF16LE);
    scan.Possible.Exclude(TE::teUTF16BE);
  }
  if (n0 % 4 != 0) {
    scan.Possible.Exclude(TE::teUTF32LE);
    scan.Possible.Exclude(TE::teUTF32BE);
  }

  // The bytes read for the marks belong to the scan too, and offsets must start at 0 for the
  // parity counts.
  if (::lseek(file.Fd(), 0, SEEK_SET) != 0) throw EInOutError(u"Stream read error");
  TBytes buffer(static_cast<size_t>(std::min<uint64_t>(kBlockSize, n0)));
  const TTextEncodings onlyAnsi{TE::teWindows8bitCodepage};
  const uint64_t start = TextEncodingsDetail::DetectionTickSource();
  uint64_t pos = 0;
  // Once Windows-1252 alone is left, further blocks cannot change the verdict, as its first rule
  // returns that encoding.
  while (pos < n0 && !(scan.Possible == onlyAnsi)) {
    if (Mode < 2 && TextEncodingsDetail::DetectionTickSource() - start > kTimeBudgetMs) break;
    const size_t want = static_cast<size_t>(std::min<uint64_t>(kBlockSize, n0 - pos));
    const size_t got = ReadBytes(file.Fd(), buffer.data(), want);
    if (got == 0) break;  // the file shrank while it was scanned
    scan.Block(buffer.data(), got, pos);
    pos += got;
  }

  PossibleEncodings = scan.Possible;
  // Passes the bytes actually scanned, not the file's size, because Verdict compares its counts
  // with this number and the scan may have ended early.
  return Verdict(scan, MagicWords, pos, Encoding);
}
