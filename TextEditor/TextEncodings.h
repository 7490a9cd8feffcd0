// The seven text encodings the system reads and writes, their encoding objects and the detection of a file's encoding.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "QBString.h"

enum class TTextEncoding : uint8_t {
  teASCII = 0,                // 7-bit ASCII
  teWindows8bitCodepage = 1,  // the ANSI code page (Windows-1252)
  teUTF8 = 2,
  teUTF16LE = 3,
  teUTF16BE = 4,
  teUTF32LE = 5,
  teUTF32BE = 6,
};

// A set of encodings in one byte: bit n stands for ordinal n.
class TTextEncodings {
 public:
  constexpr TTextEncodings() = default;
  constexpr TTextEncodings(std::initializer_list<TTextEncoding> members) {
    for (TTextEncoding e : members) Include(e);
  }
  static constexpr TTextEncodings FromBits(uint8_t bits) {
    TTextEncodings s;
    s.FBits = bits & 0x7F;
    return s;
  }
  static constexpr TTextEncodings All() { return FromBits(0x7F); }

  constexpr uint8_t Bits() const { return FBits; }
  constexpr bool Contains(TTextEncoding e) const { return (FBits >> static_cast<unsigned>(e)) & 1; }
  constexpr void Include(TTextEncoding e) { FBits |= static_cast<uint8_t>(1u << static_cast<unsigned>(e)); }
  constexpr void Exclude(TTextEncoding e) { FBits &= static_cast<uint8_t>(~(1u << static_cast<unsigned>(e))); }
  constexpr bool Empty() const { return FBits == 0; }
  friend constexpr bool operator==(TTextEncodings a, TTextEncodings b) { return a.FBits == b.FBits; }

 private:
  uint8_t FBits = 0;
};

enum class TLineBreakType : uint8_t { lbtCRLF, lbtCR, lbtLF };

using TBytes = std::vector<uint8_t>;

// An encoding object: converts between UTF-16 text and the bytes of one encoding. The shared objects hold no
// mutable state and may be used from any thread; callers never free them.
class TEncoding {
 public:
  virtual ~TEncoding() = default;
  TEncoding(const TEncoding&) = delete;
  TEncoding& operator=(const TEncoding&) = delete;

  bool IsSingleByte() const { return FIsSingleByte; }
  int32_t MaxCharSize() const { return FMaxCharSize; }

  // Exact byte count of the characters, and the bytes themselves (the buffer holds GetByteCount bytes).
  virtual size_t GetByteCount(const char16_t* Chars, size_t CharCount) const = 0;
  virtual size_t GetBytes(const char16_t* Chars, size_t CharCount, uint8_t* Bytes) const = 0;
  // Exact character count of the bytes, and the characters themselves (the buffer holds GetCharCount chars).
  virtual size_t GetCharCount(const uint8_t* Bytes, size_t ByteCount) const = 0;
  virtual size_t GetChars(const uint8_t* Bytes, size_t ByteCount, char16_t* Chars) const = 0;
  // Upper bounds for buffers.
  virtual size_t GetMaxByteCount(size_t CharCount) const = 0;
  virtual size_t GetMaxCharCount(size_t ByteCount) const = 0;
  // The byte-order mark written at the start of a file; empty when the encoding has none.
  virtual TBytes GetPreamble() const = 0;

  TBytes GetBytes(StringView S) const;
  String GetString(const uint8_t* Bytes, size_t ByteCount) const;
  String GetString(const TBytes& Bytes) const { return GetString(Bytes.data(), Bytes.size()); }

  // The shared standard objects: 7-bit ASCII, the ANSI code page (Windows-1252), UTF-8 and UTF-16 in both orders.
  static const TEncoding* ASCII();
  static const TEncoding* ANSI();
  static const TEncoding* UTF8();
  static const TEncoding* Unicode();
  static const TEncoding* BigEndianUnicode();

 protected:
  TEncoding(bool isSingleByte, int32_t maxCharSize) : FIsSingleByte(isSingleByte), FMaxCharSize(maxCharSize) {}

 private:
  bool FIsSingleByte;
  int32_t FMaxCharSize;
};

// UTF-32, least significant byte first. Surrogate pairs become one unit holding the code point, and a unit above
// U+FFFF becomes a surrogate pair; lone surrogates and units that are no code point become U+FFFD. Trailing bytes
// that do not fill a unit are ignored.
class TUTF32LEEncoding : public TEncoding {
 public:
  TUTF32LEEncoding();
  using TEncoding::GetBytes;

  size_t GetByteCount(const char16_t* Chars, size_t CharCount) const override;
  size_t GetBytes(const char16_t* Chars, size_t CharCount, uint8_t* Bytes) const override;
  size_t GetCharCount(const uint8_t* Bytes, size_t ByteCount) const override;
  size_t GetChars(const uint8_t* Bytes, size_t ByteCount, char16_t* Chars) const override;
  size_t GetMaxByteCount(size_t CharCount) const override;
  size_t GetMaxCharCount(size_t ByteCount) const override;
  TBytes GetPreamble() const override;

 protected:
  // The byte order of the units; the big-endian class changes only this and the preamble.
  virtual uint32_t ReadUnit(const uint8_t* p) const;
  virtual void WriteUnit(uint32_t unit, uint8_t* p) const;
};

// UTF-32, most significant byte first: the same units with their four bytes reversed.
class TUTF32BEEncoding : public TUTF32LEEncoding {
 public:
  TBytes GetPreamble() const override;

 protected:
  uint32_t ReadUnit(const uint8_t* p) const override;
  void WriteUnit(uint32_t unit, uint8_t* p) const override;
};

// The shared encoding object of an encoding; null for an ordinal outside 0..6.
const TEncoding* EncodingOf(TTextEncoding ATextEncoding);
// The inverse of EncodingOf by identity; any other object gives teWindows8bitCodepage.
TTextEncoding TextEncodingOf(const TEncoding* AEncoding);
// The name users know an encoding by: "ASCII", "Windows-1252", "UTF-8", "UTF-16 LE" …
String EncodingDisplayName(TTextEncoding ATextEncoding);

// What a text document keeps about its file.
struct TTextFileFormatInfo {
  TTextEncoding TextEncoding = TTextEncoding::teASCII;
  bool MagicWord = false;  // the file has, or is to be written with, a byte-order mark
  TLineBreakType LineBreakType = TLineBreakType::lbtCRLF;

  void SetEncoding(TTextEncoding ATextEncoding) { TextEncoding = ATextEncoding; }
  void SetMagicWord(bool AMagicWord) { MagicWord = AMagicWord; }
  void SetLineBreakType(TLineBreakType ALineBreakType) { LineBreakType = ALineBreakType; }
  // MagicWord := whether the encoding's mark is among the marks that detection found.
  void SetHasMagicWord(TTextEncodings MagicWords) { MagicWord = MagicWords.Contains(TextEncoding); }
  const TEncoding* GetVCLEncoding() const { return EncodingOf(TextEncoding); }

  friend bool operator==(const TTextFileFormatInfo&, const TTextFileFormatInfo&) = default;
};

// Detects the encoding of a file from its bytes. Mode 0: a byte-order mark decides at once; 1: scan even when a mark
// is present, for about one second at most; 2: scan the whole file. Returns true for a firm verdict and false for a
// guess. A file that cannot be opened or read raises EInOutError.
bool DetectEncoding(const String& FileName, TTextEncoding& Encoding, TTextEncodings& PossibleEncodings,
                    TTextEncodings& MagicWords, uint8_t Mode);

// The whole file decoded with the encoding (UTF-8 when null); the encoding's byte-order mark is skipped when the
// file starts with it. Raises EInOutError when the file cannot be opened or read.
String ReadTextFile(const String& FileName, const TEncoding* Encoding);
// The whole file decoded with the encoding (UTF-8 when null) when every byte survives decoding and encoding
// again; otherwise, so that a later save changes no byte the user did not edit, the whole file byte for byte in
// the ANSI code page (every byte has a character there), and Encoding is set to that object. The encoding's
// byte-order mark is skipped only in the first case.
String ReadTextFileKeepingBytes(const String& FileName, const TEncoding*& Encoding);
// Whether the text holds a character that the single-byte encoding cannot store (it would be written as "?"), and
// the index of the first one; false for the multi-byte encodings.
bool FirstUnstorableChar(StringView Text, const TEncoding* Encoding, size_t& AIndex);
// Writes the text (with the encoding's byte-order mark when WritePreamble) to a temporary file in the same folder
// and renames it over the target, so a failed write leaves the old file intact. Raises EInOutError.
void WriteTextFile(const String& FileName, StringView Text, const TEncoding* Encoding, bool WritePreamble);

namespace TextEncodingsDetail {
// The millisecond clock of the detection's time budget; tests replace it.
extern uint64_t (*DetectionTickSource)();
}  // namespace TextEncodingsDetail
