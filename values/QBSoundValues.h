// The sound value: a PCM sound that plays when invoked, loads and saves as WAVE, and orders and hashes itself.
#pragma once

#include <memory>

#include "QBObjectBase.h"
#include "qbsounds.h"

class TQuorbexSound : public TQuorbexObject {
  QBO_CLASS(TQuorbexSound, TQuorbexObject)
 public:
  // No data, no format.
  TQuorbexSound() = default;
  // A deep copy of a sound value's record; any other value raises the no-copy-constructor error.
  explicit TQuorbexSound(const TQuorbexObject& AObject);
  // CreateWithValue: adopts AValue, sharing its data.
  explicit TQuorbexSound(const TQBSound& AValue) : FValue(AValue) {}
  static std::unique_ptr<TQuorbexSound> CreateWithValue(const TQBSound& AValue);

  const TQBSound& Value() const { return FValue; }
  TQBSound& Value() { return FValue; }
  // Sample frames per sample frequency; 0 without data or frequency.
  double Duration() const { return FValue.Duration(); }

  uint64_t GetMemorySize() const override { return static_cast<uint64_t>(FValue.DataSize()); }
  String GetAsSingleLineText(const TFormatOptions&) const override { return ToString(); }
  // Plays the sound from its beginning.
  void Invoke() override;
  using TQuorbexObject::SaveToFile;
  // A RIFF WAVE file, the header kind chosen by the sound's format.
  void SaveToFile(const String& AFileName) const override;
  // Encoding and parameters play no part.
  static TQBObjectPtr LoadFromFile(const String& AFileName, const TEncoding* AEncoding = nullptr,
                                   const String& AParams = String());
  void CopyToClipboard() const override;

  TSortClass SortClass() const override { return TSortClass::SORTCLASS_SOUND; }
  // By duration, then the number of data bytes, then the bytes; the format counts only through the duration.
  int32_t SortClassCompare(const TQuorbexObject& Left, const TQuorbexObject& Right) const override;
  bool SortClassSameObject(const TQuorbexObject& Left, const TQuorbexObject& Right,
                           long double AEpsilon) const override;
  int32_t SortClassGetHashCode() const override;
  void Reverse() override { FValue = FValue.Reverse(); }
  // One component per data byte, 0 .. 255: the raw bytes, not decoded samples.
  TRealVector ToRealVector() const override;
  // The sample bytes alone.
  bool GetBinaryData(const uint8_t*& Buf, uint64_t& Len) const override;
  // Same format (frequency, bits, channels, mask) and byte-identical data.
  bool Equals(const TQuorbexObject* Obj) const override;
  String ToString() const override;

 private:
  TQBSound FValue;
};

// A new sound value adopting AValue (its data shared).
std::unique_ptr<TQuorbexSound> NewSound(const TQBSound& AValue);
