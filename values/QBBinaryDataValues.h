// The binary-data value: raw bytes, the meeting point of every value's binary form.
#pragma once

#include <memory>
#include <vector>

#include "QBObjectBase.h"

class TQuorbexBinaryData : public TQuorbexObject {
  QBO_CLASS(TQuorbexBinaryData, TQuorbexObject)
 public:
  TQuorbexBinaryData() = default;
  // A copy of AObject's binary form; a value without one raises.
  explicit TQuorbexBinaryData(const TQuorbexObject& AObject);
  // CreateWithValue: a copy of the bytes.
  explicit TQuorbexBinaryData(std::vector<uint8_t> ABytes) : FData(std::move(ABytes)) {}

  const uint8_t* Data() const { return FData.data(); }
  int32_t DataLength() const { return static_cast<int32_t>(FData.size()); }
  // New bytes are zero; a negative length raises EArrayException.
  void SetDataLength(int32_t AValue);
  const std::vector<uint8_t>& Bytes() const { return FData; }

  // Each byte as a real number 0..255.
  TQBObjectPtr GetValue(int32_t Index) const override;
  int32_t GetValueCount() const override { return DataLength(); }
  // AValue must be a number whose TryToInt32 gives 0..255.
  void SetValue(int32_t Index, TQBObjectPtr AValue) override;
  uint64_t GetMemorySize() const override { return FData.size(); }
  String ToSpeech() const override;
  // "41 00 42 00"; nothing is cut.
  String GetAsSingleLineText(const TFormatOptions& AOptions) const override;
  String GetAsMultilineText(const TFormatOptions& AOptions) const override { return GetAsSingleLineText(AOptions); }
  // Exactly the bytes, replacing the file through a temporary file beside it.
  using TQuorbexObject::SaveToFile;
  void SaveToFile(const String& AFileName) const override;
  // Every byte of the file; encoding and parameters play no part.
  static TQBObjectPtr LoadFromFile(const String& AFileName, const TEncoding* AEncoding = nullptr,
                                   const String& AParams = String());
  TSortClass SortClass() const override { return TSortClass::SORTCLASS_BINARYDATA; }
  // Shorter first, then the first differing byte (unsigned).
  int32_t SortClassCompare(const TQuorbexObject& Left, const TQuorbexObject& Right) const override;
  bool SortClassSameObject(const TQuorbexObject& Left, const TQuorbexObject& Right,
                           long double AEpsilon) const override;
  int32_t SortClassGetHashCode() const override;
  void Truncate(int32_t ANewLength) override;
  // The bytes read through the binary form of the target class; a wrong length raises its error.
  int64_t ToInteger() const override;
  TRationalNumber ToRationalNumber() const override;
  long double ToRealNumber() const override;
  TQBC ToComplexNumber() const override;
  // True when a byte is not zero, as the boolean's binary form reads bytes.
  bool ToBoolean() const override;
  // Exactly 8 bytes: the little-endian 64-bit integer.
  bool TryToQBI(int64_t& AValue) const override;
  bool GetBinaryData(const uint8_t*& Buf, uint64_t& Len) const override;
  void SetBinaryData(const uint8_t* Buf, uint64_t Len) override;
  using TQuorbexObject::SetBinaryData;
  bool Equals(const TQuorbexObject* Obj) const override;
  // The bytes decoded as UTF-16 little-endian, an odd last byte dropped, as the string's binary form reads them.
  String ToString() const override;

 private:
  std::vector<uint8_t> FData;
};

// A fresh value of class T loaded with the bytes through its SetBinaryData; freed when that raises.
template <class T>
std::unique_ptr<T> BinaryDataToValue(const TQuorbexBinaryData& AData) {
  auto value = std::make_unique<T>();
  value->SetBinaryData(AData.DataLength() ? AData.Data() : nullptr, static_cast<uint64_t>(AData.DataLength()));
  return value;
}
