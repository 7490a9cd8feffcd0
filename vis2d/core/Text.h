// One line of text at a point of the diagram plane, in a box fitted to the text plus a padding or given in
// pixels or diagram units; an anchor names the box's point that lies at the position. The box can be drawn
// with the shape's style, and the text can zoom with the view.
#pragma once

#include "DrawableConverters.h"
#include "Geometry.h"

class TText : public TGeometry {
 public:
  TText(TDiagramHost* ACtl, TView2D* AView);
  String ClassName() const override { return u"TText"; }

  const String& Text() const { return FText; }
  void SetText(const String& AValue);
  TFont& Font() { return FFont; }
  const TFont& Font() const { return FFont; }
  // Copies into the owned font.
  void SetFont(const TFont& AValue) { FFont.Assign(AValue); }
  bool Boxed() const { return FBoxed; }
  void SetBoxed(bool AValue);
  // Diagram units.
  TPointD Position() const { return FPosition; }
  void SetPosition(TPointD AValue);
  // The explicit box, used with UseRect: pixels, or diagram units with ZoomRect.
  double Width() const { return FWidth; }
  void SetWidth(double AValue);
  double Height() const { return FHeight; }
  void SetHeight(double AValue);
  bool UseRect() const { return FUseRect; }
  void SetUseRect(bool AValue);
  TAnchorPoint AnchorPoint() const { return FAnchorPoint; }
  void SetAnchorPoint(TAnchorPoint AValue);
  // The text scaled with the view on the canvas: its font size when the view spans 10 units.
  bool ZoomText() const { return FZoomText; }
  void SetZoomText(bool AValue);
  bool ZoomRect() const { return FZoomRect; }
  void SetZoomRect(bool AValue);
  TAlignment Align() const { return FAlign; }
  void SetAlign(TAlignment AValue);
  TVerticalAlignment VertAlign() const { return FVertAlign; }
  void SetVertAlign(TVerticalAlignment AValue);
  // Pixels around the fitted text.
  int32_t Padding() const { return FPadding; }
  void SetPadding(int32_t AValue);
  // The two alignments as one anchor: the column from Align, the row from VertAlign.
  TAnchorPoint TextAnchorPoint() const;
  void SetTextAnchorPoint(TAnchorPoint AValue);

  // The anchored box on the canvas with the text's extent; false when it leaves the 32-bit range or an explicit
  // size is negative or too large. Sets the canvas font.
  bool CanvasBox(TCanvas2D& ACanvas, TRect& ABox, TSize& AExtent) const;

  // The box when Boxed, then the text; the zoom transform is reset afterwards in any case.
  void Draw() override;
  // The frame rect when Boxed and a text element; zooming the text plays no part.
  void WriteSVG(TSVGBuilder& ABuilder) override;
  // The geometry's keys, the text, font, box, anchor and alignment keys.
  void Configure(const TQuorbexStructure& ASettings) override;

 private:
  String FText = u"Text";
  TFont FFont;
  bool FBoxed = false;
  TPointD FPosition;
  double FWidth = 0;
  double FHeight = 0;
  bool FUseRect = false;
  TAnchorPoint FAnchorPoint = TAnchorPoint::apTopLeft;
  bool FZoomText = false;
  bool FZoomRect = false;
  TAlignment FAlign = TAlignment::taCenter;
  TVerticalAlignment FVertAlign = TVerticalAlignment::taVerticalCenter;
  int32_t FPadding = 4;

  // The explicit box's size in pixels.
  TPointD ExplicitSize() const { return FZoomRect ? PixelExtent(FWidth, FHeight) : TPointD(FWidth, FHeight); }
  // Adds or removes one font style.
  void SetFontStyle(TFontStyle AStyle, bool AOn);
};
