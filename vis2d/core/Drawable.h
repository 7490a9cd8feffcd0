// The base of every 2D diagram object (drawing and SVG protocol, coordinates along the object's own axis,
// configuration from a structure value, kernel references), the process-wide GUID registry, and the
// diagram root object.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "DiagramHost.h"
#include "DoublePoint.h"
#include "DrawableBase.h"
#include "LineEndMarkers.h"
#include "QBReferenceValues.h"
#include "QBStructValues.h"
#include "VisCtl.h"

class TElementStyle;
class TSVGBuilder;
struct TViewBox;
enum class TVerticalAlignment : uint8_t;

// The number of drawable settings windows shown modally right now (GUI thread only).
extern int32_t SettingsDialogCount;

class TDrawable : public TDrawableBase<TDiagramHost> {
 public:
  // Registered under a new GUID while it lives.
  TDrawable(TDiagramHost* ACtl, TView2D* AView);
  String ClassName() const override { return u"TDrawable"; }

  bool BehindAxes() const { return FBehindAxes; }
  bool VertFlag() const { return FVertFlag; }
  TView2D* View() const { return FView; }
  // The owned fill-and-border style of the drawables that have one, for the style frame.
  virtual TElementStyle* StyleObject() const { return nullptr; }

  // --- The protocol (empty or neutral in the base) ---
  virtual void Draw() {}
  virtual void BeginSVG(TSVGBuilder& ABuilder) {}
  virtual void EndSVG(TSVGBuilder& ABuilder) {}
  virtual void WriteSVG(TSVGBuilder& ABuilder) {}
  virtual void ReleaseDeviceResources() {}
  // The primary coordinate range: the view's (ALim false) or narrowed by the object's limits.
  virtual double amin(bool ALim) const { return 0; }
  virtual double amax(bool ALim) const { return 0; }
  // The diagram point at primary coordinate A and secondary coordinate B.
  virtual TPointD AxP(double A, double B) const { return {A, B}; }
  // Canvas points of the object's line at A, offset D across and D2 along it.
  virtual TPointD AxisScrPoint(double A, int32_t D, int32_t D2) const { return {}; }
  virtual TPointD FirstScrPoint(double A, int32_t D, int32_t D2) const { return {}; }
  virtual TPointD LastScrPoint(double A, int32_t D, int32_t D2) const { return {}; }
  virtual TPointD AxisSvgPoint(const TViewBox& AViewBox, double A, double D, double D2) const { return {}; }
  // A text size's extent along and across the primary direction.
  virtual int32_t SizePrimary(TSize S) const { return 0; }
  virtual int32_t SizeSecondary(TSize S) const { return 0; }
  // The common keys and "autonormalize"; a subclass calls this first and then reads its own keys.
  virtual void Configure(const TQuorbexStructure& ASettings);
  // A reference holding the GUID; composites add their children's references.
  virtual std::unique_ptr<TQuorbexReference> CreateReference() const;

  // The settings frame, counted in SettingsDialogCount while it is shown, or the message
  // "This object has no configurable properties.".
  void ShowOptionsForm(void* AParent) override;
  static String Realm() { return u"ℝ²"; }
  String GetRealm() const override { return Realm(); }

  double aspan(bool ALim) const { return amax(ALim) - amin(ALim); }
  // The control's canvas point of AxP (A, B).
  TPointD AxPScr(double A, double B) const;
  // BeginSVG, WriteSVG, EndSVG.
  void ExportSVG(TSVGBuilder& ABuilder);

  // False when the GUID is not registered (the object was freed) or the registry is gone.
  static bool TryGetDrawableByGUID(const TGUID& AGUID, TDrawable*& ADrawable);
  // The number of registered drawables (0 when the registry is gone).
  static size_t RegisteredCount();
  // The GUIDs of every registered drawable, in the registry's order (none when the registry is gone).
  static std::vector<TGUID> RegisteredGUIDs();
  // Every registered drawable with its GUID, in the registry's order; the visit must not create or free drawables.
  static void ForEachRegistered(const std::function<void(const TGUID&, TDrawable&)>& AVisit);
  // The unit vector at an angle.
  static TPointD DirectionVector(double AAngle);

 protected:
  TView2D* FView;
  bool FVertFlag = false;
  bool FBehindAxes = false;

  // Changed in the shape of a notify handler, for fonts and child objects.
  void ChildChanged(void* Sender) { Changed(); }
  // The control's canvas, or nullptr.
  TCanvas2D* Canvas() const;

  // --- Text in SVG: viewers disagree on dominant-baseline, so every text element carries its baseline and its font.
  // AFont, or the control's font where the drawable has none of its own.
  const TFont& SvgFont(const TFont* AFont) const;
  // The baseline's y of a text in AFont (as SvgFont) whose line has its top, bottom or centre at AY, measured on the
  // control's canvas (from the font's size without one).
  double SvgBaselineY(double AY, TVerticalAlignment AAlign, const TFont* AFont) const;
  // Whether a label's box fits inside ABounds (the control, or the SVG's view box): a box that sticks out along x
  // (AAlongX) or y is moved inside by at most half its size there; false when it still does not fit or lies outside
  // across, and the label is left out rather than cut into another number.
  static bool FitLabel(TRectD& ABox, const TRectD& ABounds, bool AAlongX);

  // --- Drawing helpers on the control's canvas (canvas coordinates) ---
  // With the current pen, when both points convert to integers.
  void DrawLine(TPointD P1, TPointD P2);
  // The text's top-left corner at (X, Y) rounded ties to even, when both lie in the 32-bit range.
  void TextOutAt(const String& AText, double X, double Y);
  // Rotated by −AAngle (radians) about its top-left corner; the transform is reset afterwards in any case.
  void DrawRotatedRectangle(const TRectD& ARect, double AAngle);
  // The marker figure scaled by (ASizeX, ASizeY), rotated by AAngle·180/π − 90 degrees and moved to the
  // canvas position of the diagram point; filled with the brush for filled closed kinds, else outlined.
  void DrawLineEndMarker(TLineEndMarker AKind, bool AFilled, TPointD APoint, double ASizeX, double ASizeY,
                         double AAngle);
};

// The root object of one diagram: draws nothing; its reference names the diagram's parts.
class TDiagram : public TDrawable {
 public:
  TDiagram(TDiagramHost* ACtl, TView2D* AView);
  String ClassName() const override { return u"TDiagram"; }
  // "axes", "grids", "view" and "objects".
  std::unique_ptr<TQuorbexReference> CreateReference() const override;
};
