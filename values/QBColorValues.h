// The colour value: an RGB colour with an opacity, its text forms, order, hash and pixel conversions.
#pragma once

#include <memory>

#include "QBObjectBase.h"

class TQuorbexColor : public TQuorbexObject {
  QBO_CLASS(TQuorbexColor, TQuorbexObject)
 public:
  // The binary form: the four doubles in this order, 32 bytes.
  struct TColorData {
    TRGB Value;
    double Alpha = 1;
  };
  static_assert(sizeof(TColorData) == 32);

  // Black, opaque.
  TQuorbexColor() = default;
  // A colour's components and alpha; any other value's ToColor, opaque.
  explicit TQuorbexColor(const TQuorbexObject& AObject);
  // The CreateWithValue forms: HSL and HSV converted, RGB as given, a TColor with system colours resolved.
  TQuorbexColor(const THSL& AValue, double AAlpha);
  TQuorbexColor(const THSV& AValue, double AAlpha);
  TQuorbexColor(const TRGB& AValue, double AAlpha);
  TQuorbexColor(TColor AValue, double AAlpha);

  const TRGB& Value() const { return FData.Value; }
  double Alpha() const { return FData.Alpha; }
  // R + 256·G + 65536·B of the components times 255, rounded with ties to even.
  TColor WindowsColor() const { return TColor(FData.Value); }
  TQBPixel AsPixel() const { return ToPixel(); }
  // The bytes divided by 255; the alpha byte is the top 8 bits of the pixel word.
  void SetAsPixel(TQBPixel AValue);

  uint64_t GetMemorySize() const override { return sizeof(TColorData); }
  String ToInputString() const override;
  String ToSpeech() const override;
  String GetAsSingleLineText(const TFormatOptions& AOptions) const override;
  String ExplainedOutput(const TFormatOptions& AOptions) const override;
  // 0xRRGGBB of the byte form.
  bool TryToQBI(int64_t& AValue) const override;
  bool TryToInt32(int32_t& AValue) const override;
  bool GetBinaryData(const uint8_t*& Buf, uint64_t& Len) const override;
  void SetBinaryData(const uint8_t* Buf, uint64_t Len) override;
  using TQuorbexObject::SetBinaryData;
  TRGB ToColor() const override { return FData.Value; }
  TQBPixel ToPixel() const override;
  TSortClass SortClass() const override { return TSortClass::SORTCLASS_COLOR; }
  int32_t SortClassCompare(const TQuorbexObject& Left, const TQuorbexObject& Right) const override;
  // Same byte form and alpha byte.
  bool SortClassSameObject(const TQuorbexObject& Left, const TQuorbexObject& Right,
                           long double AEpsilon) const override;
  int32_t SortClassGetHashCode() const override;
  // Exactly equal components and alpha, so that equal colours always hash alike.
  bool Equals(const TQuorbexObject* Obj) const override;
  String ToString() const override;

 private:
  TColorData FData;
};

// Opaque colours; a pixel word 0xAARRGGBB keeps its alpha.
std::unique_ptr<TQuorbexColor> NewColorRGB(const TRGB& AValue);
std::unique_ptr<TQuorbexColor> NewColorHSV(const THSV& AValue);
std::unique_ptr<TQuorbexColor> NewColorFromTColor(TColor AValue);
std::unique_ptr<TQuorbexColor> NewColorFromPixel(uint32_t AValue);
