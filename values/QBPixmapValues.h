// The pixmap value: a raster image seen as a planar container of colours, loaded and saved by extension.
#pragma once

#include <memory>

#include "QBObjectBase.h"
#include "qbpixmap.h"

class TQuorbexPixmap : public TQuorbexObject {
  QBO_CLASS(TQuorbexPixmap, TQuorbexObject)
 public:
  // The 0×0 image.
  TQuorbexPixmap() = default;
  // A deep copy of a pixmap value's image; any other value raises the no-copy-constructor error.
  explicit TQuorbexPixmap(const TQuorbexObject& AObject);
  // CreateWithValue: adopts AValue, sharing its pixel array.
  explicit TQuorbexPixmap(const TQBPixmap& AValue) : FValue(AValue) {}
  static std::unique_ptr<TQuorbexPixmap> CreateWithValue(const TQBPixmap& AValue);

  const TQBPixmap& Value() const { return FValue; }
  TQBPixmap& Value() { return FValue; }

  // Values are the pixels in row-major order, each a new colour value.
  TQBObjectPtr GetValue(int32_t Index) const override;
  int32_t GetValueCount() const override;
  // AValue must be a colour; it is freed in every case.
  void SetValue(int32_t Index, TQBObjectPtr AValue) override;
  TSize GetPlanarExtent() const override { return {FValue.Width(), FValue.Height()}; }
  // Keeps the content where the old and the new image overlap.
  void SetPlanarExtent(TSize AExtent) override;
  // X is the column and Y the row, both 1-based.
  TQBObjectPtr GetValueFromPoint(TPoint APoint) const override;
  void SetValueFromPoint(TPoint APoint, TQBObjectPtr AValue) override;
  // A pixmap holds no numbers.
  void AddNumbersToArray(TQuorbexArray&, int32_t) const override {}
  uint64_t GetMemorySize() const override;
  String GetAsSingleLineText(const TFormatOptions&) const override { return ToString(); }

  using TQuorbexObject::SaveToFile;
  // BMP, PNG or JPEG by the file's extension.
  void SaveToFile(const String& AFileName) const override;
  void SaveToFile(void* ADlgOwner, const String& ADefFileName) const override;
  // Any image the image loader reads, as a 32-bit image; encoding and parameters play no part.
  static TQBObjectPtr LoadFromFile(const String& AFileName, const TEncoding* AEncoding = nullptr,
                                   const String& AParams = String());
  void CopyToClipboard() const override;

  // The pixels pass to callbacks as one scratch colour, which the callbacks borrow.
  int32_t Count(const TQBOPredicate& APredicate) const override;
  bool ForAll(const TQBOPredicate& APredicate) const override;
  bool Exists(const TQBOPredicate& APredicate) const override;
  void Apply(const TQBOFunction& AFunction, const TQBOPredicate& ACondition, int32_t ALevel) override;
  void Replace(const TQBOPredicate& APredicate, const TQuorbexObject& ANewValue, int32_t ALevel) override;
  using TQuorbexObject::Replace;
  TQBObjectPtr Accumulate(const TQuorbexObject& AInitialValue, const TQBOAccumulator& AFunction) const override;
  std::unique_ptr<TQuorbexArray> AccumulateStepsList(const TQuorbexObject& AInitialValue,
                                                     const TQBOAccumulator& AFunction) const override;

  TSortClass SortClass() const override { return TSortClass::SORTCLASS_PIXMAP; }
  // By height, then width, then the pixels in row-major order.
  int32_t SortClassCompare(const TQuorbexObject& Left, const TQuorbexObject& Right) const override;
  // Same size and identical pixels, alpha included; AEpsilon plays no part.
  bool SortClassSameObject(const TQuorbexObject& Left, const TQuorbexObject& Right,
                           long double AEpsilon) const override;
  int32_t SortClassGetHashCode() const override;
  void Shuffle() override { FValue.ShufflePixels(); }
  void Reverse() override { FValue.ReversePixels(); }
  // Pairs [colour, count], one per distinct pixel word, in the order of first occurrence.
  std::unique_ptr<TQuorbexArray> Frequencies() const override;
  // A new pixmap of this size whose pixels are the elements' pixels in row-major order.
  TQBObjectPtr WithSpecificValues(const TQuorbexArray& AValues) const override;
  // Height × Width entries R + 256·G + 65536·B; alpha dropped.
  TRealMatrix ToRealMatrix() const override;
  // The pixel array itself, 4 bytes a pixel (blue, green, red, alpha); the size is not part of it.
  bool GetBinaryData(const uint8_t*& Buf, uint64_t& Len) const override;
  bool Equals(const TQuorbexObject* Obj) const override;
  String ToString() const override;

 private:
  // Row-major offset of a 1-based point inside the image, else the point error.
  size_t PointOffset(TPoint APoint) const;
  void SetPixel(size_t AOffset, TQBObjectPtr AValue);

  TQBPixmap FValue;
};

// A new pixmap value adopting AValue (its pixels shared).
std::unique_ptr<TQuorbexPixmap> NewPixmap(const TQBPixmap& AValue);
