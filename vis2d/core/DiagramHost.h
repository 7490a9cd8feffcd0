// The diagram control as its drawables see it: window facts, the cached view bounds and the coordinate
// conversions, canvas and font, navigation, repaint coalescing, timers and clock. It owns the view, the
// diagram root and the drawable list. The GUI library's control derives from it; THeadlessDiagramHost
// serves tests and drivers.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "Canvas2D.h"
#include "DoublePoint.h"
#include "ManualClock.h"
#include "QBTimer.h"
#include "SVGExportOptions.h"
#include "VisCtl.h"

class TAxes;
class TDiagram;
class TDrawable;
class TDrawableList;
class TGridLineFamilies;
class TView2D;
struct TViewBox;

// The mouse buttons, keys and modifiers the control's input handling tells apart.
enum class TDiagramButton : uint8_t { Left, Right, Middle };
enum class TDiagramKey : uint8_t { Left, Up, Right, Down, Escape };
struct TDiagramShift {
  bool Shift = false;
  bool Ctrl = false;
};

class TDiagramHost : public TVisCtl {
 public:
  TDiagramHost();
  ~TDiagramHost() override;
  TDiagramHost(const TDiagramHost&) = delete;
  TDiagramHost& operator=(const TDiagramHost&) = delete;

  // --- Window facts (pixels) and services of the window system ---
  virtual int32_t Width() const = 0;
  virtual int32_t Height() const = 0;
  virtual int32_t ClientWidth() const { return Width(); }
  virtual int32_t ClientHeight() const { return Height(); }
  virtual int32_t PixelsPerInch() const = 0;
  // The drawing surface; nullptr while there is none.
  virtual TCanvas2D* Canvas() = 0;
  // A new disabled timer of the GUI thread.
  virtual std::unique_ptr<TTimer> CreateTimer() = 0;
  // A steady clock in milliseconds.
  virtual uint64_t NowMs() const = 0;
  // Moves the mouse cursor to a position given in client pixels.
  virtual void MoveCursor(TPoint AClientPos) = 0;
  // Repaints the whole control soon.
  virtual void Invalidate() = 0;

  TFont& Font() { return FFont; }
  TColor Color() const { return FColor; }
  void SetColor(TColor AValue);

  // --- Owned objects ---
  TView2D& View() const { return *FView; }
  TDiagram& Diagram() const { return *FDiagram; }
  TDrawableList& ObjectMgr() const { return *FObjs; }
  TGridLineFamilies& GridLines() const { return *FGridLines; }
  TAxes& Axes() const { return *FAxes; }
  // The list takes the drawable over; nullptr is ignored.
  void AddObject(std::unique_ptr<TDrawable> AObject);
  // Frees the drawable when the list holds it.
  void RemoveObject(TDrawable* AObject);
  void ClearDiagram();
  // nullptr without a list.
  TDrawable* GetObject(int32_t AIndex) const;
  int32_t ObjectCount() const;

  // --- Repainting ---
  // Deferred to the 50 ms timer while background painting is active, else at once.
  void LowPriorityInvalidate();
  void BeginBackgroundPaint() { ++FBackgroundPaintLevel; }
  void EndBackgroundPaint() { --FBackgroundPaintLevel; }
  // Clears with Color, then the drawables behind the axes, the grid lines, the axes, the drawables in front, in list
  // order, then the zoom rectangle in the highlight colour at half opacity.
  void Paint();

  // --- Navigation and commands ---
  bool AutoNormalize() const { return FAutoNormalize; }
  // Switching it on normalises at once.
  void SetAutoNormalize(bool AValue);
  // The view moved by (DX, DY) without axis snapping.
  void Translate(double DX, double DY);
  // The view about its centre with both half spans times Factor; ignored beyond the half-span limits
  // 1e-12 (zooming in) and 1e37 (zooming out).
  void Zoom(double Factor);
  // The same about a point of diagram space, which stays where it is on the canvas.
  void ZoomAbout(double Factor, TPointD AFixed);
  void ZoomIn() { Zoom(0.9); }
  void ZoomOut() { Zoom(1.1); }
  // Widens one range by A percent of its span on each side (negative A narrows it).
  void ZoomX(double A);
  void ZoomY(double A);
  // 10 settings, 11 centre at origin, 12/13 normalise x/y, 14 toggle auto-normalize, 15 save as SVG,
  // 16 copy as bitmap; other numbers do nothing.
  void ExecCommand(int32_t ACommand);

  // --- Mouse and keys (client pixels) ---
  // Left remembers the position for a drag; Ctrl+Left or Middle starts a zoom rectangle.
  void MouseDown(TDiagramButton AButton, TDiagramShift AShift, TPoint APos);
  // A left drag pans (or moves the zoom rectangle's corner); a held middle button moves the corner.
  void MouseMove(bool ALeftDown, bool AMiddleDown, TPoint APos);
  // Ends a drag; a zoom rectangle animates the view to the rectangle it spans.
  void MouseUp(TPoint APos);
  // Up zooms in, down zooms out, about the point under the pointer.
  void MouseWheel(bool AUp, TPoint APos);
  // The clicked point glides to the centre, and the cursor with it.
  void DoubleClick(TPoint APos);
  // Arrows pan (Ctrl: finer) or with Shift zoom one range; Esc cancels a zoom rectangle.
  void KeyDown(TDiagramKey AKey, TDiagramShift AShift);
  // Ctrl+C copies as bitmap, Ctrl+S asks to save as SVG; other characters do nothing.
  void CtrlCharacter(char16_t AChar);
  bool ZoomRectActive() const { return FZoomRect; }
  // The zoom rectangle in pixels, Left ≤ Right and Top ≤ Bottom.
  TRect ZoomRect() const;

  // --- SVG ---
  // The diagram as an SVG document with the view's bounds, the grid lines, the axes and every drawable in painting
  // order. Its size: the options' when both sides are given, the client size in "px" when neither is, else the
  // given side and the other in the client area's aspect ratio; "Client area has no aspect ratio." when that is
  // needed and the client area is empty.
  String AsSVG(const TSVGExportOptions& AOptions = TSVGExportOptions());
  // AsSVG in UTF-8 with a byte-order mark, replacing the file only once it is written completely.
  void SaveAsSVG(const String& AFileName, const TSVGExportOptions& AOptions);
  // The namespace of the "qbd" elements and attributes.
  static constexpr const char16_t* DiagramNamespace = u"urn:quorbex:diagram:2d";

  // --- The view's bounds as last reported by the view ---
  double xmin() const { return FXMin; }
  double xmax() const { return FXMax; }
  double ymin() const { return FYMin; }
  double ymax() const { return FYMax; }

  // --- Coordinate conversions (cached bounds; W, H the size of CanvasRect) ---
  // The outer size in DIPs: Width·96 div PPI, Height·96 div PPI.
  TRect CanvasRect() const;
  // (0, 0) when W or H is 0.
  TPointD CanvasToSpace(TPointD ACanvasCoords) const;
  // (0, 0) when a span is not positive.
  TPointD SpaceToCanvas(TPointD ASpaceCoords, int32_t DX = 0, int32_t DY = 0) const;
  TPointD SpaceToCanvas(TPointD ASpaceCoords, double DX, double DY) const;
  TPointD SpaceToCanvas(double X, double Y, int32_t DX = 0, int32_t DY = 0) const;
  // With AFlipped, Top and Bottom of the result are exchanged (a lower-left/upper-right space rectangle
  // becomes a canvas rectangle with Top above Bottom).
  TRectD SpaceToCanvas(const TRectD& ASpaceCoords, bool AFlipped) const;
  // False when a canvas coordinate lies outside the single-precision range.
  bool TrySpaceToD2d1(TPointD ASpaceCoords, TPointF& AD2d1Point) const;
  // In SVG user units of the view box; (0, 0) when the view box or a span is not positive.
  TPointD SpaceToSvg(const TViewBox& AViewBox, TPointD APoint, int32_t DX = 0, int32_t DY = 0) const;
  TPointD PixelsToDips(TPoint APoint) const;
  TRectD PixelsToDips(const TRect& ARect) const;
  // Rounded ties to even; coordinates beyond the 32-bit range saturate.
  TPoint DipsToPixels(TPointD APoint) const;
  TRect DipsToPixels(const TRectD& ARect) const;

 protected:
  // Derived constructors call this last (the view and timers need the derived class's services), and
  // derived destructors call DestroyDiagramObjects first.
  void CreateDiagramObjects();
  void DestroyDiagramObjects();
  // After the window changed size: repaint, and renormalise when AutoNormalize is on.
  void Resized();
  virtual void SaveAsSVGDialog() {}
  virtual void CopyToClipboard() {}

 private:
  std::unique_ptr<TView2D> FView;
  std::unique_ptr<TGridLineFamilies> FGridLines;
  std::unique_ptr<TAxes> FAxes;
  std::unique_ptr<TDiagram> FDiagram;
  std::unique_ptr<TDrawableList> FObjs;
  std::unique_ptr<TTimer> FInvalidationTimer;
  double FXMin = -10, FXMax = 10, FYMin = -10, FYMax = 10;
  TFont FFont;
  TColor FColor = clWindow;
  bool FAutoNormalize = false;
  int32_t FBackgroundPaintLevel = 0;
  // (-1, -1) while no left drag is in progress.
  TPoint FPrevMousePos{-1, -1};
  TPoint FZoomCorner, FZoomCorner2;
  bool FZoomRect = false;

  void ViewChanged(void* Sender);
  void ObjectChanged(void* Sender);
};

// A host without a window: the caller sets size and PPI, the clock moves only on Advance, timers tick
// then, painting goes to a recording canvas, cursor moves and repaints are counted.
class THeadlessDiagramHost : public TDiagramHost {
 public:
  THeadlessDiagramHost(int32_t AWidth = 400, int32_t AHeight = 300, int32_t APixelsPerInch = 96);
  ~THeadlessDiagramHost() override;

  int32_t Width() const override { return FWidth; }
  int32_t Height() const override { return FHeight; }
  int32_t PixelsPerInch() const override { return FPPI; }
  TCanvas2D* Canvas() override { return &FCanvas; }
  std::unique_ptr<TTimer> CreateTimer() override { return FClock.CreateTimer(); }
  uint64_t NowMs() const override { return FClock.Now(); }
  void MoveCursor(TPoint AClientPos) override;
  void Invalidate() override { ++InvalidateCount; }

  // A new size runs the resize handling.
  void SetSize(int32_t AWidth, int32_t AHeight);
  void SetPixelsPerInch(int32_t AValue) { FPPI = AValue; }
  // Moves the clock forward; every enabled timer ticks each time its interval has passed, in time order.
  void Advance(uint64_t AMs) { FClock.Advance(AMs); }

  TRecordingCanvas2D& RecordingCanvas() { return FCanvas; }
  int32_t InvalidateCount = 0;
  std::vector<TPoint> CursorMoves;
  // Commands 15 and 16 as they arrived.
  std::vector<int32_t> GuiCommands;

 protected:
  void SaveAsSVGDialog() override { GuiCommands.push_back(15); }
  void CopyToClipboard() override { GuiCommands.push_back(16); }

 private:
  int32_t FWidth, FHeight, FPPI;
  TManualClock FClock;
  TRecordingCanvas2D FCanvas;
};
