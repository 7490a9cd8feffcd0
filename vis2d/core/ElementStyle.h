// What filled drawables share: the element style (fill, border, displacement), one labelled value with its own
// style, and the owned list of such values.
#pragma once

#include <memory>
#include <vector>

#include "Drawable.h"
#include "SVGTag.h"

// Which fields the style's settings frame enables; drawing ignores it.
enum class TElementStylePart : uint8_t { espColor, espOpacity, espBorderColor, espBorderWidth, espDisplacement };
using TElementStyleParts = uint8_t;
constexpr TElementStyleParts ElementStylePart(TElementStylePart APart) { return 1u << static_cast<uint8_t>(APart); }

class TElementStyle : public TDrawable {
 public:
  // Navy, opaque, a black border 1 pixel wide, no displacement.
  TElementStyle(TDiagramHost* ACtl, TView2D* AView);
  String ClassName() const override { return u"TElementStyle"; }

  TColor Color() const { return FColor; }
  void SetColor(TColor AValue);
  uint8_t Opacity() const { return FOpacity; }
  void SetOpacity(uint8_t AValue);
  double OpacityFraction() const { return FOpacity / 255.0; }
  // Clamped to [0, 1], then × 255 rounded.
  void SetOpacityFraction(double AValue);
  TColor BorderColor() const { return FBorderColor; }
  void SetBorderColor(TColor AValue);
  int32_t BorderWidth() const { return FBorderWidth; }
  void SetBorderWidth(int32_t AValue);
  // A pie slice's outward shift as a fraction of the radius.
  double Displacement() const { return FDisplacement; }
  void SetDisplacement(double AValue);
  TElementStyleParts Parts() const { return FParts; }
  void SetParts(TElementStyleParts AValue) { FParts = AValue; }

  // Brush of the fill colour and opacity, pen of the border.
  void ApplyTo(TCanvas2D& ACanvas) const;
  // fill, fill-opacity, stroke and stroke-width.
  TTag WithAttributes(TTag ATag) const;

  // From another style: everything but the parts, then one change; other sources are refused.
  void Assign(const TPersistent* Source) override;
  // "linecolor", "linewidth", "fillcolor", "fillopacity", "displacement".
  void Configure(const TQuorbexStructure& ASettings) override;

 private:
  TColor FColor = clNavy;
  uint8_t FOpacity = 255;
  TColor FBorderColor = clBlack;
  int32_t FBorderWidth = 1;
  double FDisplacement = 0;
  TElementStyleParts FParts = ElementStylePart(TElementStylePart::espColor) |
                              ElementStylePart(TElementStylePart::espOpacity) |
                              ElementStylePart(TElementStylePart::espBorderColor) |
                              ElementStylePart(TElementStylePart::espBorderWidth);
};

// One labelled value with its own style, whose change fires the element's.
class TCategoryElement : public TDrawable {
 public:
  TCategoryElement(TDiagramHost* ACtl, TView2D* AView);
  ~TCategoryElement() override;
  String ClassName() const override { return u"TCategoryElement"; }

  const String& Label() const { return FLabel; }
  void SetLabel(const String& AValue);
  double Value() const { return FValue; }
  void SetValue(double AValue);
  TElementStyle& Style() const { return *FStyle; }
  TElementStyle* StyleObject() const override { return FStyle.get(); }
  // Assigns into the owned style.
  void SetStyle(const TElementStyle& AValue) { FStyle->Assign(&AValue); }

  // From another element: label, value and style, then one change; other sources are refused.
  void Assign(const TPersistent* Source) override;
  // "label" (any value, its text) and "value"; then the whole structure configures the style.
  void Configure(const TQuorbexStructure& ASettings) override;

 private:
  String FLabel;
  double FValue = 0;
  std::unique_ptr<TElementStyle> FStyle;
};

// The owned list of category elements.
class TCategoryElements {
 public:
  int32_t Count() const { return static_cast<int32_t>(FItems.size()); }
  TCategoryElement& Item(int32_t AIndex) const { return *FItems.at(static_cast<size_t>(AIndex)); }
  TCategoryElement& Add(std::unique_ptr<TCategoryElement> AElement);
  void Clear() { FItems.clear(); }

  // The largest value, starting from 0.
  double MaxValue() const;
  double Sum() const;
  // Each value over the sum; all 0 when the sum is exactly 0.
  std::vector<double> RelativeValues() const;

 private:
  std::vector<std::unique_ptr<TCategoryElement>> FItems;
};
