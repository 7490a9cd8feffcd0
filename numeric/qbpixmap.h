// The raster image: the 32-bit pixel and the pixmap record with creation, drawing, cropping and statistics.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "QBBitmap.h"
#include "QBGeometry.h"
#include "QBNumErrors.h"
#include "QBRealVector.h"
#include "qbcolors.h"

class TRealMatrix;  // QBRealMatrix.h
enum TBlendMode : int32_t;  // qbblend.h

// Memory order blue, green, red, alpha: as a little-endian word 0xAARRGGBB.
struct TQBPixel {
  uint8_t Blue = 0;
  uint8_t Green = 0;
  uint8_t Red = 0;
  uint8_t Alpha = 0;

  constexpr TQBPixel() = default;
  constexpr TQBPixel(uint8_t ABlue, uint8_t AGreen, uint8_t ARed, uint8_t AAlpha)
      : Blue(ABlue), Green(AGreen), Red(ARed), Alpha(AAlpha) {}
  // Red, green and blue from the low three bytes, alpha 255; a system colour is not resolved.
  constexpr TQBPixel(TColor AColor)
      : Blue(uint8_t(AColor >> 16)), Green(uint8_t(AColor >> 8)), Red(uint8_t(AColor)), Alpha(255) {}
  // Each channel the low byte of Round(c·255), ties to even, wrapping without clamping; alpha 255.
  TQBPixel(const TRGB& AColor);
  static constexpr TQBPixel FromWord(uint32_t AARRGGBB) {
    return TQBPixel(uint8_t(AARRGGBB), uint8_t(AARRGGBB >> 8), uint8_t(AARRGGBB >> 16), uint8_t(AARRGGBB >> 24));
  }
  constexpr uint32_t Word() const {
    return Blue | (uint32_t(Green) << 8) | (uint32_t(Red) << 16) | (uint32_t(Alpha) << 24);
  }

  // Alpha dropped.
  constexpr operator TColor() const { return Red | (uint32_t(Green) << 8) | (uint32_t(Blue) << 16); }
  TColor ToColor() const { return TColor(*this); }
  // Each channel / 255.
  operator TRGB() const;
  TRGB ToRGB() const { return TRGB(*this); }

  constexpr TQBPixel WithoutAlpha() const { return TQBPixel(Blue, Green, Red, 0); }
  constexpr int32_t Sum() const { return Red + Green + Blue; }
  constexpr uint8_t Average() const { return uint8_t((Red + Green + Blue) / 3); }
  constexpr bool IsGrey() const { return Red == Green && Green == Blue; }
  // Red, green, blue each uniform in 0–254, drawn in that order from the shared generator; alpha 255.
  static TQBPixel GetRandomPixel();

  // Per channel min(a + b, 255); alpha 255.
  friend TQBPixel operator+(TQBPixel APixel1, TQBPixel APixel2);
  // ((R1 − R2)/255, (G1 − G2)/255, (B1 − B2)/255), red first.
  friend TRealVector operator-(TQBPixel APixel1, TQBPixel APixel2);
  // Per channel the low byte of Round(c·AFactor); alpha 255.
  friend TQBPixel operator*(double AFactor, TQBPixel APixel);
  // All four bytes.
  friend constexpr bool operator==(TQBPixel APixel1, TQBPixel APixel2) { return APixel1.Word() == APixel2.Word(); }
};
static_assert(sizeof(TQBPixel) == 4);

// −1, 0 or 1: by hue, saturation and value, then by alpha.
int32_t ComparePixels(TQBPixel APixel1, TQBPixel APixel2);

// The low byte of Round(x) with ties to even; a value beyond the 64-bit range raises EInvalidOp.
uint8_t RoundToLowByte(long double x);

constexpr TQBPixel kWhitePixel = TQBPixel::FromWord(0xFFFFFFFF);
constexpr TQBPixel kBlackPixel = TQBPixel::FromWord(0xFF000000);

using TGetPixelFcn = std::function<TQBPixel(int32_t x, int32_t y)>;
using TIndexColorFunction = std::function<TColor(int32_t AIndex)>;

enum TEdgeDetectionDirection : int32_t { eddHorizontal, eddVertical };
// Set of TEdgeDetectionDirection, bit n for ordinal n.
using TEdgeDetectionDirections = uint8_t;
constexpr TEdgeDetectionDirections EdgeDirections(std::initializer_list<TEdgeDetectionDirection> ADirections) {
  TEdgeDetectionDirections s = 0;
  for (TEdgeDetectionDirection d : ADirections) s = TEdgeDetectionDirections(s | (1u << d));
  return s;
}

enum TPredefinedKernel : int32_t {
  pkIdentity3, pkBoxBlur3, pkBoxBlur5, pkGaussianBlur3, pkGaussianBlur5, pkUnsharpMasking5, pkSharpen3,
  pkEdgeDetect3_1, pkEdgeDetect3_2, pkEdgeDetect3_3, pkEdgeDetect3_4, pkEdgeDetect3_5, pkSobel3_1, pkSobel3_2,
  pkEmboss3
};
// The display names, by ordinal.
extern const char16_t* const PredefinedKernelNames[15];

struct TRGBAdjustmentParameter {
  double Constant = 0, RedFactor = 0, GreenFactor = 0, BlueFactor = 0;
  bool Overflow = false;
};
struct TRGBAdjustmentParameters {
  TRGBAdjustmentParameter ComponentParts[3];
  TRGBAdjustmentParameter& RedParams() { return ComponentParts[0]; }
  TRGBAdjustmentParameter& GreenParams() { return ComponentParts[1]; }
  TRGBAdjustmentParameter& BlueParams() { return ComponentParts[2]; }
  void Init();  // the identity
};
struct THSVAdjustmentParameter {
  double Constant = 0, HueFactor = 0, SaturationFactor = 0, ValueFactor = 0;
  bool Overflow = false;
};
struct THSVAdjustmentParameters {
  THSVAdjustmentParameter ComponentParts[3];
  THSVAdjustmentParameter& HueParams() { return ComponentParts[0]; }
  THSVAdjustmentParameter& SaturationParams() { return ComponentParts[1]; }
  THSVAdjustmentParameter& ValueParams() { return ComponentParts[2]; }
  void Init();  // the identity
};
enum TRGBChannelType : int32_t { rgbRed, rgbGreen, rgbBlue };
enum THSVChannelType : int32_t { hsvHue, hsvSaturation, hsvValue };
enum THSLChannelType : int32_t { hslHue, hslSaturation, hslLightness };
using TPixmapColorFcn = std::function<TColor(int32_t x, int32_t y)>;

enum TImageFormat : int32_t { ifFromExtension, ifBitmap, ifPNG, ifJPG };

// Width, height, background, a row-major pixel array shared between plain copies, and a pen position.
// Copying the record shares the pixels; Clone and Create(APixmap) make an independent array.
class TQBPixmap {
 public:
  TQBPixmap() = default;  // 0 × 0, as after Free
  TQBPixmap(int32_t AWidth, int32_t AHeight, TQBPixel AColor, TQBPixel ABackgroundColor);
  TQBPixmap(int32_t AWidth, int32_t AHeight, TQBPixel AColor);
  TQBPixmap(int32_t AWidth, int32_t AHeight);
  // From a 32-bit platform bitmap (AssignFromBitmap).
  explicit TQBPixmap(const TBitmap* ABitmap);
  TQBPixmap(const TBitmap& ABitmap);
  static TQBPixmap CreateUninitialized(int32_t AWidth, int32_t AHeight);
  static TQBPixmap Create(const TQBPixmap& APixmap);
  TQBPixmap Clone() const;

  int32_t Width() const { return FWidth; }
  int32_t Height() const { return FHeight; }
  TQBPixel BackgroundColor() const { return FBackgroundColor; }
  void SetBackgroundColor(TQBPixel AColor) { FBackgroundColor = AColor; }
  TPoint PenPos() const { return FPenPos; }
  void SetPenPos(TPoint APoint) { FPenPos = APoint; }
  // Row-major from the top row; null for 0 × 0.
  TQBPixel* Data() const { return FPixels ? FPixels->data() : nullptr; }
  std::size_t PixelCount() const { return std::size_t(FWidth) * std::size_t(FHeight); }
  // No bounds check: callers clip first.
  TQBPixel& Pixel(int32_t x, int32_t y) const { return (*FPixels)[std::size_t(x) + std::size_t(y) * FWidth]; }
  TQBPixel* Row(int32_t y) const { return Data() + std::size_t(y) * FWidth; }

  // Same size and byte-identical pixels; background and pen are not compared.
  friend bool operator==(const TQBPixmap& APixmap1, const TQBPixmap& APixmap2);
  static bool SameSize(const std::vector<TQBPixmap>& APixmaps);

  void SetSize(int32_t AWidth, int32_t AHeight);
  bool PixelExists(TPoint APoint) const { return PixelExists(APoint.X, APoint.Y); }
  bool PixelExists(int32_t X, int32_t Y) const { return X >= 0 && X < FWidth && Y >= 0 && Y < FHeight; }
  void Free();

  void Fill(TQBPixel AColor);
  void Clear() { Fill(FBackgroundColor); }
  void FillRect(const TRect& ARect, TQBPixel AColor);
  // Plain copy of all four bytes of the overlap.
  void Draw(const TQBPixmap& APixmap, int32_t X, int32_t Y);
  // Blended compositing (qbblend.cpp).
  void Draw(const TQBPixmap& APixmap, int32_t X, int32_t Y, double AOpacity, TBlendMode ABlendMode);
  void AlphaDraw(const TQBPixmap& APixmap, int32_t X, int32_t Y);
  void AlphaDraw(const TQBPixmap& APixmap, int32_t X, int32_t Y, double AOpacity, TBlendMode ABlendMode);

  // Drawing primitives, clipped to the image.
  void DrawLine(TPoint AFrom, TPoint ATo, TColor AColor);
  void DrawLine(TPoint ATo, TColor AColor) { DrawLine(FPenPos, ATo, AColor); }
  void RealtimePenDraw(TPoint APoint, TColor AColor);
  void DrawDisk(TPoint APoint, TQBPixel AColor, int32_t ARadius);
  void DrawDisk(TPoint APoint) { DrawDisk(APoint, kBlackPixel, 2); }
  void DrawDisks(const std::vector<TPoint>& APoints, TQBPixel AColor, int32_t ARadius);
  void DrawDisks(const std::vector<TPoint>& APoints) { DrawDisks(APoints, kBlackPixel, 2); }
  void DrawSquare(TPoint APoint, TQBPixel AColor, int32_t ASide);
  void DrawSquare(TPoint APoint) { DrawSquare(APoint, kBlackPixel, 4); }
  void DrawSquares(const std::vector<TPoint>& APoints, TQBPixel AColor, int32_t ASide);
  void DrawSquares(const std::vector<TPoint>& APoints) { DrawSquares(APoints, kBlackPixel, 4); }
  void FloodFill(TPoint APoint, TColor AColor);
  // Null uses random colours.
  void ComponentHighlight(const TIndexColorFunction& AIndexColorFcn = nullptr);

  // Cutting, cropping and borders.
  TQBPixmap GetRect(const TRect& ARect) const;
  void CropTo(const TRect& ARect);
  TRect GetAutoCropRect() const;
  void AutoCrop() { CropTo(GetAutoCropRect()); }
  TQBPixmap CloneWithBorder(int32_t ABorderWidthX, int32_t ABorderWidthY, TColor ABorderColor) const;
  TQBPixmap CloneWithBorder(int32_t ABorderWidth, TColor ABorderColor) const {
    return CloneWithBorder(ABorderWidth, ABorderWidth, ABorderColor);
  }
  TQBPixmap CloneWithBorderExtension(int32_t ABorderWidthX, int32_t ABorderWidthY) const;
  TQBPixmap CloneWithBorderExtension(int32_t ABorderWidth) const {
    return CloneWithBorderExtension(ABorderWidth, ABorderWidth);
  }
  void ExpandCanvas(int32_t AByX, int32_t AByY);
  void ExpandCanvas(int32_t ABy) { ExpandCanvas(ABy, ABy); }
  void AddBorder(int32_t ABorderWidthX, int32_t ABorderWidthY, TColor ABorderColor);
  void AddBorder(int32_t ABorderWidth, TColor ABorderColor) { AddBorder(ABorderWidth, ABorderWidth, ABorderColor); }

  // Statistics and generators.
  TRGB AverageColor(const TRect& ARect) const;
  TRGB AverageColor() const { return AverageColor(TRect{0, 0, FWidth, FHeight}); }
  TRGB AverageColorF(const TRect& ARect) const;
  TRGB AverageColorF() const { return AverageColorF(TRect{0, 0, FWidth, FHeight}); }
  // Keyed by the colour with alpha ignored.
  std::unordered_map<TColor, int32_t> CreateColorFreqDict() const;
  int32_t ColorCount() const;
  bool OnlyBackground() const;
  bool IsGreyscale() const;
  static TQBPixmap Generate(int32_t AWidth, int32_t AHeight, const TGetPixelFcn& AFcn);
  static TQBPixmap CreateGradient(int32_t AWidth, int32_t AHeight, TColor AFromColor, TColor AToColor);

  // Geometry (qbpixmapgeometry.cpp): all in place; size-changing ones keep background and pen.
  void FlipHorizontally();
  void FlipVertically();
  void Rot90P();
  void Rot90N();
  void Rot180();
  void HorizontalRotation(int32_t AAmount);
  void VerticalRotation(int32_t AAmount);
  void CustomHorizontalRotation(const std::function<int32_t(int32_t)>& AFunction);
  void CustomVerticalRotation(const std::function<int32_t(int32_t)>& AFunction);
  void HorizontalSkewRotation(int32_t ADelta, int32_t ADenominator);
  void VerticalSkewRotation(int32_t ADelta, int32_t ADenominator);
  void RandomHorizontalRotation(int32_t AAmount);
  void RandomVerticalRotation(int32_t AAmount);
  void RippleH(int32_t AAmplitude, int32_t AWavelength);
  void RippleV(int32_t AAmplitude, int32_t AWavelength);
  void Stretch(double AXFactor, double AYFactor);
  void Scale(double AFactor) { Stretch(AFactor, AFactor); }
  void Rotate(double AAngle);
  void Shear(double AAngle);
  void LinearTransform(const TRealMatrix& AMatrix);
  void LinearTransform(long double A, long double B, long double C, long double D);
  void CustomTransform(const std::function<TRealVector(const TRealVector&)>& AFunc);
  void Tiles(int32_t ANumRows, int32_t ANumCols, int32_t APadding, bool AShuffle);

  // Filters and generators (qbpixmapfilters.cpp): opaque results, background and pen kept.
  void Convolve(const TRealMatrix& AKernel);
  static TRealMatrix GetPredefinedKernel(TPredefinedKernel AKernel);
  void EdgeDetect(TEdgeDetectionDirections ADirections);
  void Emboss(TEdgeDetectionDirections ADirections);
  void MotionBlurH(int32_t AAmount);
  void MotionBlurV(int32_t AAmount);
  void BoxBlur(int32_t AAmount);
  void GaussianBlur(int32_t AAmount, int32_t AIterations);
  void Wind(double AProbability, int32_t ADistance, double AFading);
  void Pixelate(int32_t APixelWidth, int32_t APixelHeight);
  void Pixelate(int32_t APixelSize) { Pixelate(APixelSize, APixelSize); }
  static TQBPixmap PerlinNoise(int32_t AWidth, int32_t AHeight);
  static TQBPixmap Voronoi(int32_t AWidth, int32_t AHeight, const std::vector<TPoint>& ASites,
                           const std::vector<TQBPixel>& AColors, const std::function<double(TPoint, TPoint)>& AMetric);
  static TQBPixmap Voronoi(int32_t AWidth, int32_t AHeight, const std::vector<TPoint>& ASites,
                           const std::vector<TQBPixel>& AColors);

  // Colour operations (qbpixmapcolorops.cpp): opaque results unless stated, size kept.
  void FixHue(double AHue);
  void ToMonochromatic(double AHue);
  void ShiftHue(double AAmount);
  void ToGreyscale();
  void Invert();
  void InvertValue();
  void InvertLightness();
  void RGBAdjustments(const TRGBAdjustmentParameters& ARGBAdjustments);
  void HSVAdjustments(const THSVAdjustmentParameters& AHSVAdjustments);
  void Binarize(double AThreshold);
  void FadeToColor(TColor AColor, double AFraction);
  void QuickFadeToBlack();
  void QuickFadeToWhite();
  void EveryOtherToColor(TColor AColor, int32_t N);
  void EveryOtherToColor(const TPixmapColorFcn& AColorFcn, int32_t N);
  void RandomToColor(TColor AColor, long double AProb);
  void RandomToColor(const TPixmapColorFcn& AColorFcn, long double AProb);
  void Noise(double AProbability, TColor AColor);
  void DistortColor(int32_t ARedDistance, int32_t AGreenDistance, int32_t ABlueDistance);
  void DistortColor(int32_t ADistance) { DistortColor(ADistance, ADistance, ADistance); }
  void DistortMetric(int32_t ARadiusX, int32_t ARadiusY);
  void DistortMetric(int32_t ARadius) { DistortMetric(ARadius, ARadius); }
  void ShufflePixels();
  void ReversePixels();
  TQBPixmap ExtractRGBChannel(TRGBChannelType AChannel) const;
  TQBPixmap ExtractHSVChannel(THSVChannelType AChannel) const;
  TQBPixmap ExtractHSLChannel(THSLChannelType AChannel) const;
  static TQBPixmap RGBCombine(const TQBPixmap& ARed, const TQBPixmap& AGreen, const TQBPixmap& ABlue);
  static TQBPixmap HSVCombine(const TQBPixmap& AHue, const TQBPixmap& ASaturation, const TQBPixmap& AValue);

  // Platform bitmaps, files and the clipboard (qbpixmapfiles.cpp).
  void AssignToBitmap(TBitmap* ABitmap) const;
  std::unique_ptr<TBitmap> CreateGDIBitmap() const;
  void AssignFromBitmap(const TBitmap* ABitmap);
  void DrawTo(ICanvas& ACanvas, int32_t X, int32_t Y) const;
  void CopyToClipboard() const;
  void SaveToFile(const String& AFileName, TImageFormat AFormat) const;
  void SaveToFile(void* ADlgOwner, const String& ADefFileName) const;

 private:
  // Installs a new array of the given size (detaching from earlier copies); the size is checked.
  void Reallocate(int32_t AWidth, int32_t AHeight, bool AZero);
  // Size, background and pixels of APixmap replace ours; the background colour and pen stay.
  void TakeContent(const TQBPixmap& APixmap);
  // The rectangle clipped to the image.
  TRect Clip(const TRect& ARect) const;

  int32_t FWidth = 0;
  int32_t FHeight = 0;
  TQBPixel FBackgroundColor = kWhitePixel;
  std::shared_ptr<std::vector<TQBPixel>> FPixels;
  TPoint FPenPos;
};

// The most pixels one pixmap holds (1 GiB of pixel data): a larger size is refused before anything is allocated,
// so that a huge size fails with a message rather than with the allocator.
constexpr int64_t kMaxPixmapPixels = int64_t(1) << 28;

// Raises "Cannot create empty pixmap." for a width or height below 1 and "Pixmap size out of range." for a
// side beyond 32 bits or more than kMaxPixmapPixels pixels.
void CheckPixmapSize(int64_t AWidth, int64_t AHeight);
