// Binary data: bytes as values, hexadecimal text, files byte for byte, and typed values read from bytes.
#include "QBBinaryDataValues.h"
#include "QBMessages.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "QBFiles.h"
#include "QBFormat.h"
#include "QBNumberValues.h"
#include "QBObjectCompare.h"

// Holds raw bytes as a value and converts between them and other values, hexadecimal text and
// files. Construction from another value copies the bytes its GetBinaryData reports; the numeric
// conversions go the other way, loading the bytes into a fresh number through its SetBinaryData
// and reading the result. Comparison, equality and hashing work on the exact bytes. All of them
// share the one vector FData, whose size is the value's length.
QBO_REGISTER(TQuorbexBinaryData, u"binary data", QBO_VALUE | QBO_ORDERED, u"")

namespace {

const TQuorbexBinaryData& AsBinary(const TQuorbexObject& AObject) {
  return static_cast<const TQuorbexBinaryData&>(AObject);
}

// The binary form of a value; the refusal names the value's type.
std::vector<uint8_t> BinaryFormOf(const TQuorbexObject& AObject) {
  const uint8_t* buf;
  uint64_t len;
  if (!AObject.GetBinaryData(buf, len))
    Raise(TMsg::NotConvertibleToBinary, AObject.GetTypeName());
  // With a length of 0 the pointer is not used at all, so a value may report an empty form with a
  // null buffer. Otherwise the bytes are copied, because buf can point into storage AObject still
  // owns.
  return len ? std::vector<uint8_t>(buf, buf + len) : std::vector<uint8_t>();
}

}  // namespace

TQuorbexBinaryData::TQuorbexBinaryData(const TQuorbexObject& AObject) : FData(BinaryFormOf(AObject)) {}

void TQuorbexBinaryData::SetDataLength(int32_t AValue) {
  if (AValue < 0) Raise(TMsg::NegativeNewLength);
  // Works in both directions: a shorter length cuts the end off, a longer one appends zeros.
  FData.resize(static_cast<size_t>(AValue), 0);
}

TQBObjectPtr TQuorbexBinaryData::GetValue(int32_t Index) const {
  return std::make_unique<TQuorbexRealNumber>(FData[IndexToOffset(Index, DataLength())]);
}

void TQuorbexBinaryData::SetValue(int32_t Index, TQBObjectPtr AValue) {
  const int32_t offset = IndexToOffset(Index, DataLength());
  int32_t byte;
  // The order matters: the nil test guards the calls after it, and byte has a value to compare
  // only once TryToInt32 has succeeded. 0 and 255 pass, -1 and 256 raise, and FData is still
  // unchanged at that point.
  if (!AValue || !AValue->Is<TQuorbexNumber>() || !AValue->TryToInt32(byte) || byte < 0 || byte > 255)
    Raise(TMsg::ByteExpectedObjectTypeGiven, AValue ? AValue->GetTypeName() : String(u"nil"));
  FData[offset] = static_cast<uint8_t>(byte);
}

String TQuorbexBinaryData::ToSpeech() const {
  String s = u"Binary data: ";
  // Each space between the hexadecimal pairs becomes a comma and a space, so the bytes 41 00 are
  // spoken as "Binary data: 41, 00".
  for (char16_t c : GetAsSingleLineText(DefaultFormatOptions)) {
    if (c == u' ')
      s += u", ";
    else
      s += c;
  }
  return s;
}

String TQuorbexBinaryData::GetAsSingleLineText(const TFormatOptions&) const {
  return BytesToHex(FData.data(), DataLength());
}

void TQuorbexBinaryData::SaveToFile(const String& AFileName) const {
  // The string is built from the byte range and not from a C string, so zero bytes do not end it
  // early.
  WriteFileReplacing(AFileName, std::string(FData.begin(), FData.end()));
}

TQBObjectPtr TQuorbexBinaryData::LoadFromFile(const String& AFileName, const TEncoding*, const String&) {
  std::FILE* f = std::fopen(Utf16ToUtf8(AFileName).c_str(), "rb");
  if (!f) Raise(TMsg::CannotOpenFile, AFileName, ErrnoText(errno));
  std::vector<uint8_t> bytes;
  uint8_t block[65536];
  size_t n;
  while ((n = std::fread(block, 1, sizeof block, f)) > 0) bytes.insert(bytes.end(), block, block + n);
  // fread returns 0 at the end of the file and on an error alike; ferror tells them apart. It must
  // be asked before fclose, and errno saved too, since closing may change it.
  const bool failed = std::ferror(f);
  const int err = errno;
  std::fclose(f);
  if (failed) Raise(TMsg::CannotReadFile, AFileName, ErrnoText(err));
  return std::make_unique<TQuorbexBinaryData>(std::move(bytes));
}

int32_t TQuorbexBinaryData::SortClassCompare(const TQuorbexObject& Left, const TQuorbexObject& Right) const {
  const std::vector<uint8_t>& a = AsBinary(Left).FData;
  const std::vector<uint8_t>& b = AsBinary(Right).FData;
  // Length decides before content, so the single byte FF sorts before 00 00.
  if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
  // An empty vector may have a null data pointer, which memcmp must not be given. The bytes are
  // equally many here, so one size serves both.
  const int c = a.empty() ? 0 : std::memcmp(a.data(), b.data(), a.size());
  return c < 0 ? -1 : c > 0 ? 1 : 0;
}

bool TQuorbexBinaryData::SortClassSameObject(const TQuorbexObject& Left, const TQuorbexObject& Right,
                                             long double) const {
  return AsBinary(Left).FData == AsBinary(Right).FData;
}

// Equal bytes give equal hashes, in step with SortClassSameObject, which ignores its epsilon.
int32_t TQuorbexBinaryData::SortClassGetHashCode() const { return FData.empty() ? 0 : HashBytes(FData.data(), FData.size()); }

// Only ever shortens: a length at or above the current one changes nothing, while SetDataLength
// would pad with zeros.
void TQuorbexBinaryData::Truncate(int32_t ANewLength) {
  if (ANewLength < 0) Raise(TMsg::NegativeNewLength);
  if (static_cast<size_t>(ANewLength) < FData.size()) FData.resize(static_cast<size_t>(ANewLength));
}

int64_t TQuorbexBinaryData::ToInteger() const { return BinaryDataToValue<TQuorbexInteger>(*this)->Value(); }
TRationalNumber TQuorbexBinaryData::ToRationalNumber() const {
  return BinaryDataToValue<TQuorbexRationalNumber>(*this)->Value();
}
long double TQuorbexBinaryData::ToRealNumber() const { return BinaryDataToValue<TQuorbexRealNumber>(*this)->Value(); }
TQBC TQuorbexBinaryData::ToComplexNumber() const { return BinaryDataToValue<TQuorbexComplexNumber>(*this)->Value(); }

bool TQuorbexBinaryData::ToBoolean() const {
  for (uint8_t b : FData)
    if (b != 0) return true;
  return false;
}

bool TQuorbexBinaryData::TryToQBI(int64_t& AValue) const {
  // AValue is left untouched when the length is not exactly 8; shorter data is not padded.
  if (FData.size() != sizeof AValue) return false;
  std::memcpy(&AValue, FData.data(), sizeof AValue);
  return true;
}

// Lends a pointer into FData without copying; it stays valid only until the bytes are resized or
// replaced.
bool TQuorbexBinaryData::GetBinaryData(const uint8_t*& Buf, uint64_t& Len) const {
  Buf = FData.data();
  Len = FData.size();
  return true;
}

void TQuorbexBinaryData::SetBinaryData(const uint8_t* Buf, uint64_t Len) {
  std::vector<uint8_t> bytes(Buf, Buf + Len);  // Buf may point into FData itself
  FData.swap(bytes);
}

bool TQuorbexBinaryData::Equals(const TQuorbexObject* Obj) const {
  const auto* b = QBOCast<TQuorbexBinaryData>(Obj);
  return b && b->FData == FData;
}

String TQuorbexBinaryData::ToString() const {
  String s(FData.size() / 2, u'\0');
  // The low byte comes first: 41 00 42 has a size of 3, so one character is made, 0x0041 or "A",
  // and the last byte is ignored.
  for (size_t i = 0; i < s.size(); ++i) s[i] = static_cast<char16_t>(FData[2 * i] | (FData[2 * i + 1] << 8));
  return s;
}

std::unique_ptr<TQuorbexBinaryData> TQuorbexObject::ToBinaryObject() const {
  return std::make_unique<TQuorbexBinaryData>(*this);
}
