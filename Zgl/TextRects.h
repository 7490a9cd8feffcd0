// Flat rectangles that carry a picture: an image on the unit square of the local yz-plane with a colour that can
// be made transparent, and a line of text rendered once into a coverage texture, lying in space or facing the
// screen.
#pragma once

#include <QImage>

#include <memory>

#include "Canvas2D.h"
#include "DrawableConverters.h"
#include "GeometricObject3D.h"
#include "QBBitmap.h"
#include "View3D.h"


// Bitmap rows (top-down, packed B, G, R) as GL rows: bottom row first, packed R, G, B, so that texture row 0 is
// the picture's bottom row.
std::vector<uint8_t> BitmapToGLRows(const TBitmap& ABitmap);

class TImageRect : public TGeometricObject3D {
 public:
  explicit TImageRect(TSceneHost* ACtl);
  String ClassName() const override { return u"TImageRect"; }
  const TBitmap& Bitmap() const { return FBitmap; }
  // Copies the picture and rebuilds the texture.
  void SetBitmap(const TBitmap& AValue);
  TColor TransparentColor() const { return FTransparentColor; }
  void SetTransparentColor(TColor AValue);
  TColor OpaqueColor() const { return FOpaqueColor; }
  void SetOpaqueColor(TColor AValue);
  TTransparentColorMode TransparentColorMode() const { return FTransparentColorMode; }
  void SetTransparentColorMode(TTransparentColorMode AValue);
  // How often a picture went to the GL (tests).
  int32_t UploadCount() const { return FUploadCount; }

  void Draw(double AGlobalTime) override;
  void Setup() override;
  void DataChanged() override;
  void FreeGLResources() override;
  void ResetGLHandles() override;
  // The base keys, then "bitmap", "transparentcolor", "opaquecolor", "transparencymode".
  void Configure(const TQuorbexStructure& ASettings) override;

 private:
  uint32_t FTexture = 0, FVertexData = 0, FVAO = 0;
  TBitmap FBitmap;
  TColor FTransparentColor = 0;
  TColor FOpaqueColor = 0;
  TTransparentColorMode FTransparentColorMode = TTransparentColorMode::tcmOff;
  int32_t FUploadCount = 0;
};

// The picture of a text as the texture gets it: white on black, one byte per pixel.
struct TTextPicture {
  QImage Image;
  int32_t FontHeight = 0;
  double Aspect = 0;
};
// The font height a text picture starts from: 1.5·H for up to 4 characters, H up to 12, H div 2 beyond, times the
// factor, within [100, 2500].
int32_t TextPictureFontHeight(std::size_t ALength, int32_t AScreenHeight, double ATextResFactor);
// The text at a pixel height chosen by the screen height and the text's length, bounded by the texture limit
// (0: 4096) and a pixel budget, then clipped to the limit.
TTextPicture BuildTextPicture(const String& AText, const TFont& AFont, int32_t AScreenHeight, double ATextResFactor,
                              int32_t AMaxTextureSize);

// The smallest font size, in points, a text that faces the screen is drawn with: smaller ones cannot be read.
constexpr int32_t MinReadablePoints = 10;
// The em in device pixels of a text facing the screen: its font size (at least MinReadablePoints) at the screen's
// pixels per inch.
int32_t ScreenTextEmPixels(int32_t AFontPoints, double APixelsPerInch);
// The text at exactly that em, for drawing pixel for pixel.
TTextPicture BuildScreenTextPicture(const String& AText, const TFont& AFont, int32_t AEmPixels);

class TTextRect : public TGeometricObject3D {
 public:
  explicit TTextRect(TSceneHost* ACtl);
  String ClassName() const override { return u"TTextRect"; }
  const String& Text() const { return FText; }
  void SetText(const String& AValue);
  const TFont& Font() const { return FFont; }
  void SetFont(const TFont& AValue) { FFont.Assign(AValue); }
  TFont& EditFont() { return FFont; }
  double Aspect() const { return FAspect; }
  double TextResFactor() const { return FTextResFactor; }
  void SetTextResFactor(double AValue);
  bool HighQuality() const { return FHighQuality; }
  void SetHighQuality(bool AValue);
  double Opacity() const { return FOpacity; }
  // Clamped to [0, 1].
  void SetOpacity(double AValue);
  TAnchorPoint AnchorPoint() const { return FAnchorPoint; }
  void SetAnchorPoint(TAnchorPoint AValue);
  const zglv2& Displacement() const { return FDisplacement; }
  void SetDisplacement(const zglv2& AValue);
  bool FaceScreen() const { return FFaceScreen; }
  void SetFaceScreen(bool AValue);
  // The font height and texture size of the last build (drivers and tests).
  int32_t FontHeight() const { return FFontHeight; }
  int32_t TextureWidth() const { return FTextureWidth; }
  int32_t TextureHeight() const { return FTextureHeight; }

  void Draw(double AGlobalTime) override;
  void Setup() override;
  void DataChanged() override;
  void FreeGLResources() override;
  void ResetGLHandles() override;
  // The base keys, then the text, font, anchor, opacity, quality, facing and displacement keys.
  void Configure(const TQuorbexStructure& ASettings) override;

 private:
  uint32_t FTexture = 0, FVertexData = 0, FVAO = 0;
  String FText;
  TFont FFont;
  double FAspect = 0;
  double FTextResFactor = 1.0;
  bool FHighQuality = true;
  double FOpacity = 1.0;
  TAnchorPoint FAnchorPoint = TAnchorPoint::apTopLeft;
  zglv2 FDisplacement{0, 0};
  bool FFaceScreen = false;
  int32_t FFontHeight = 0, FTextureWidth = 0, FTextureHeight = 0;
};
