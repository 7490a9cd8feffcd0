// A raster image stretched over a rectangle of the diagram plane, with an optional frame; the heat map is the
// same drawable under its own name. The device form of the image is kept between paints.
#pragma once

#include <memory>

#include "ElementStyle.h"

class TPixmap : public TDrawable {
 public:
  // Behind the axes, a style named "Pixmap" with no border.
  TPixmap(TDiagramHost* ACtl, TView2D* AView);
  ~TPixmap() override;
  String ClassName() const override { return u"TPixmap"; }

  // Copies the image and drops the device copy; fires no change (the caller repaints).
  void SetBitmap(const TBitmap& AValue);
  bool HasBitmap() const { return FBitmap != nullptr; }
  const TRectD& Rect() const { return FRect; }
  // The image's top-left corner lies at (Left, Top), its bottom-right corner at (Right, Bottom).
  void SetRect(const TRectD& AValue);
  // Opacity is the image's; the border colour and width the frame's.
  TElementStyle& Style() const { return *FStyle; }
  TElementStyle* StyleObject() const override { return FStyle.get(); }
  void SetStyle(const TElementStyle& AValue) { FStyle->Assign(&AValue); }

  // The image (its device form made on first use) and the frame; nothing without a bitmap.
  void Draw() override;
  // An image element of the PNG as a data reference, the frame as a rect of class "image-frame".
  void WriteSVG(TSVGBuilder& ABuilder) override;
  void ReleaseDeviceResources() override { FDeviceBitmap.reset(); }
  // The base keys, "pixmap", "x", "y", "width", "height", "position"; then the style's keys.
  void Configure(const TQuorbexStructure& ASettings) override;

 private:
  std::unique_ptr<TBitmap> FBitmap;
  std::unique_ptr<TDeviceBitmap> FDeviceBitmap;
  TRectD FRect;
  std::unique_ptr<TElementStyle> FStyle;
};

class THeatmap : public TPixmap {
 public:
  THeatmap(TDiagramHost* ACtl, TView2D* AView);
  String ClassName() const override { return u"THeatmap"; }
};
