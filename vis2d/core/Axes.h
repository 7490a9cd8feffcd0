// The diagram's axes: an axis draws its line at a position of the other coordinate, ticks and number labels at
// regular distances (automatic from the visible span and the room the labels need, or fixed) and a caption; the
// pair holds the horizontal and the vertical axis of a diagram.
#pragma once

#include <memory>
#include <vector>

#include "Drawable.h"

// The side(s) of the axis on which ticks stand: negative is below the x axis and left of the y axis.
enum class TTickSide : uint8_t { tsBoth, tsNegative, tsPositive };

class TAxis : public TDrawable {
 public:
  // Automatic, at 0, visible, black, 2 wide, unlimited, ticks 4 long and 2 wide on both sides, labels every 1.
  TAxis(TDiagramHost* ACtl, TView2D* AView);
  String ClassName() const override { return u"TAxis"; }

  bool Automatic() const { return FAutomatic; }
  void SetAutomatic(bool AValue);
  double Position() const { return FAxisPosition; }
  void SetPosition(double AValue);
  TColor Color() const { return FColor; }
  void SetColor(TColor AValue);
  int32_t Width() const { return FWidth; }
  void SetWidth(int32_t AValue);
  double AxMin() const { return FMin; }
  void SetAxMin(double AValue);
  double AxMax() const { return FMax; }
  void SetAxMax(double AValue);
  double TickDistance() const { return FTickDistance; }
  void SetTickDistance(double AValue);
  int32_t TickLength() const { return FTickLength; }
  void SetTickLength(int32_t AValue);
  int32_t TickWidth() const { return FTickWidth; }
  void SetTickWidth(int32_t AValue);
  TColor TickColor() const { return FTickColor; }
  void SetTickColor(TColor AValue);
  TTickSide TickSide() const { return FTickSide; }
  void SetTickSide(TTickSide AValue);
  bool TicksVisible() const { return FTicksVisible; }
  void SetTicksVisible(bool AValue);
  double NumberDistance() const { return FNumberDistance; }
  void SetNumberDistance(double AValue);
  // Kept, copied and configurable; no label uses them.
  double NumberUnitValue() const { return FNumberUnitValue; }
  void SetNumberUnitValue(double AValue);
  const String& NumberUnitSymbol() const { return FNumberUnitSymbol; }
  void SetNumberUnitSymbol(const String& AValue);
  // A custom numeric pattern of the labels (FormatFloat); empty: the automatic form.
  const String& NumberFormat() const { return FNumberFormat; }
  void SetNumberFormat(const String& AValue);
  // Writing assigns into the owned font, whose change fires the axis's.
  TFont& NumberFont() { return FNumberFont; }
  void SetNumberFont(const TFont& AValue) { FNumberFont.Assign(AValue); }
  bool NumbersVisible() const { return FNumbersVisible; }
  void SetNumbersVisible(bool AValue);
  const String& Text() const { return FText; }
  void SetText(const String& AValue);
  int32_t TextOffset() const { return FTextOffset; }
  void SetTextOffset(int32_t AValue);
  TFont& TextFont() { return FTextFont; }
  void SetTextFont(const TFont& AValue) { FTextFont.Assign(AValue); }
  // The largest extent across the axis of the labels of the latest drawing or export.
  int32_t NumberWidth() const { return FNumberWidth; }

  // Either limit non-zero limits the axis; the two then act together.
  bool Limited() const { return FMin != 0 || FMax != 0; }
  double AxSpan() const { return FMax - FMin; }
  double amin(bool ALim) const override;
  double amax(bool ALim) const override;
  // Line, ticks and labels; the orientations add the caption. Nothing when hidden, when the span is not a positive
  // finite number or the canvas is empty; ticks and labels only below 1000 intervals of their distance.
  void Draw() override;
  // A group of classes "axis" and the name.
  void BeginSVG(TSVGBuilder& ABuilder) override;
  void WriteSVG(TSVGBuilder& ABuilder) override;
  void EndSVG(TSVGBuilder& ABuilder) override;
  // From another axis: everything but the position, the caption, its offset and font (and the rotation of a
  // vertical axis's caption), then one change; other sources are refused.
  void Assign(const TPersistent* Source) override;
  void Configure(const TQuorbexStructure& ASettings) override;

 protected:
  bool FAutomatic = true;
  double FAxisPosition = 0;
  TColor FColor = clBlack;
  int32_t FWidth = 2;
  double FMin = 0, FMax = 0;
  double FTickDistance = 1;
  int32_t FTickLength = 4;
  int32_t FTickWidth = 2;
  TColor FTickColor = clBlack;
  TTickSide FTickSide = TTickSide::tsBoth;
  bool FTicksVisible = true;
  double FNumberDistance = 1;
  double FNumberUnitValue = 0;
  String FNumberUnitSymbol;
  String FNumberFormat;
  TFont FNumberFont;
  bool FNumbersVisible = true;
  String FText;
  int32_t FTextOffset = 10;
  TFont FTextFont;
  int32_t FNumberWidth = 0;

  // The view's range along the axis.
  virtual double RangeMin() const = 0;
  virtual double RangeMax() const = 0;
  // 1 for the vertical axis, whose labels stand left of it.
  virtual int32_t LabelAcross() const = 0;
  // The caption, after the labels have set the number width.
  virtual void DrawCaption(TCanvas2D& ACanvas) = 0;
  virtual void WriteCaptionSVG(TSVGBuilder& ABuilder) = 0;
  // The centre of the caption along the axis: the middle of the limits, else of the view.
  double CaptionCentre() const;

  void SetReal(double& AField, double AValue);
  template <class T>
  void SetField(T& AField, const T& AValue) {
    if (AField == AValue) return;
    AField = AValue;
    Changed();
  }

 private:
  // The labels as the canvas measures them, shared by drawing and export.
  struct TLabel {
    double S;
    String Text;
    TSize Extent;
  };
  // Visible, positive finite spans, a canvas that is not empty.
  bool Drawable() const;
  // The tick and label distances before the room test.
  void Distances(double& ATick, double& ANumber) const;
  // The labels' values and texts with the canvas font set to the number font; empty when they are not drawn.
  // Updates the number width.
  std::vector<TLabel> Labels(TCanvas2D& ACanvas, double ANumber);
  String LabelText(double S, int32_t ADecimals, bool AExponentForm) const;
  // The multiples of the distance from trunc(lo/distance)·distance up to hi, at most 1000; none for a distance
  // that is not a positive finite number or that fits 1000 times or more into the span.
  std::vector<double> Steps(double ADistance) const;
  // The tick's extent on the negative and on the positive side.
  void TickExtents(int32_t& AInner, int32_t& AOuter) const;
};

class THorizontalAxis : public TAxis {
 public:
  using TAxis::TAxis;
  String ClassName() const override { return u"THorizontalAxis"; }
  TPointD AxP(double A, double B) const override { return {A, B}; }
  TPointD AxisScrPoint(double A, int32_t D, int32_t D2) const override;
  TPointD AxisSvgPoint(const TViewBox& AViewBox, double A, double D, double D2) const override;
  TPointD FirstScrPoint(double A, int32_t D, int32_t D2) const override;
  TPointD LastScrPoint(double A, int32_t D, int32_t D2) const override;
  int32_t SizePrimary(TSize S) const override { return S.cx; }
  int32_t SizeSecondary(TSize S) const override { return S.cy; }

 protected:
  double RangeMin() const override;
  double RangeMax() const override;
  int32_t LabelAcross() const override { return 0; }
  void DrawCaption(TCanvas2D& ACanvas) override;
  void WriteCaptionSVG(TSVGBuilder& ABuilder) override;
};

class TVerticalAxis : public TAxis {
 public:
  TVerticalAxis(TDiagramHost* ACtl, TView2D* AView);
  String ClassName() const override { return u"TVerticalAxis"; }
  // The caption reads upwards.
  bool RotateAxisText() const { return FRotateAxisText; }
  void SetRotateAxisText(bool AValue);
  TPointD AxP(double A, double B) const override { return {B, A}; }
  TPointD AxisScrPoint(double A, int32_t D, int32_t D2) const override;
  TPointD AxisSvgPoint(const TViewBox& AViewBox, double A, double D, double D2) const override;
  TPointD FirstScrPoint(double A, int32_t D, int32_t D2) const override;
  TPointD LastScrPoint(double A, int32_t D, int32_t D2) const override;
  int32_t SizePrimary(TSize S) const override { return S.cy; }
  int32_t SizeSecondary(TSize S) const override { return S.cx; }
  void Configure(const TQuorbexStructure& ASettings) override;

 protected:
  bool FRotateAxisText = false;
  double RangeMin() const override;
  double RangeMax() const override;
  int32_t LabelAcross() const override { return 1; }
  void DrawCaption(TCanvas2D& ACanvas) override;
  void WriteCaptionSVG(TSVGBuilder& ABuilder) override;
};

// The x and y axes of a diagram; each axis's change fires the pair's.
class TAxes : public TDrawable {
 public:
  TAxes(TDiagramHost* ACtl, TView2D* AView);
  ~TAxes() override;
  String ClassName() const override { return u"TAxes"; }

  THorizontalAxis& X() const { return *FX; }
  TVerticalAxis& Y() const { return *FY; }
  // Assign into the owned axis.
  void SetX(const TAxis& AValue) { FX->Assign(&AValue); }
  void SetY(const TAxis& AValue) { FY->Assign(&AValue); }

  // X, then Y.
  void Draw() override;
  void WriteSVG(TSVGBuilder& ABuilder) override;
  // From another pair axis by axis; from one axis into both; other sources are refused.
  void Assign(const TPersistent* Source) override;
  // "x", "y".
  std::unique_ptr<TQuorbexReference> CreateReference() const override;

 private:
  std::unique_ptr<THorizontalAxis> FX;
  std::unique_ptr<TVerticalAxis> FY;
};
