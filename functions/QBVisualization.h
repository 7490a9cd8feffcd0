// The visual payload: what a plotting function hands from the worker to the front end (the drawable's kind, its
// target, its data and the setup procedures run on the GUI thread), the data classes and their converters.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "DoublePoint.h"
#include "QBNumUtils.h"
#include "QBString.h"
#include "XYPlot.h"
#include "ZglRecords.h"
#include "qbpixmap.h"

class TDiagramHost;
class TDrawable;
class TSceneHost;
class TDrawable3D;
class TQuorbexObject;
class TRealVector;

enum class TVisualizationTarget : uint8_t { vt2D, vt3D };

// In this order: the positions are the kinds' numbers.
enum class TVisualKind : uint8_t {
  vkNull,
  vkBarChart,
  vkPieChart,
  vkHistogram,
  vkXYPlot,
  vkRegion,
  vkHeatmap,
  vkVectorField,
  vkPixmap,
  vkText,
  vkLine,
  vkRectangle,
  vkCircle,
  vkPolygon,
  vkXYZPlot,
  vkXYZcsPlot,
  vkSurface,
  vkSpaceCurve,
  vkObject3D,
  vkArrow,
};

// Whether a diagram (kinds 1 to 13 and 19) or a scene (7, 8, 9, 14 to 19) builds a drawable of the kind.
bool TargetAcceptsKind(TVisualizationTarget ATarget, TVisualKind AKind);

// The extent of one data coordinate; (0, 0) for no data.
struct TDataRange {
  double Min = 0, Max = 0;
  double Span() const { return Max - Min; }
  double SpanOrUnit() const { return Max > Min ? Max - Min : 1; }
};

// One bar or pie slice.
struct TCategoryData {
  String Name;
  long double Value = 0;
};

// The base of the data a payload carries; a builder tells the classes apart by a checked cast.
class TVisualData {
 public:
  virtual ~TVisualData() = default;
};

struct TCategoryDataList : TVisualData {
  std::vector<TCategoryData> Items;
};
struct THistogramData : TVisualData {
  std::vector<long double> Numbers;
};
struct TScatterDataR2 : TVisualData {
  std::vector<TQBR2> Points;
};
struct TScatterDataR3 : TVisualData {
  std::vector<TQBR3> Points;
};
// Five values per point: x, y, z, colour number, radius.
struct TScatterDataR3cs : TVisualData {
  std::vector<double> Points;
};
// The arrays of curves, surfaces and 3D vector fields are shared: the drawable holds the same array, counted.
template <class T>
using TSharedArray = std::shared_ptr<std::vector<T>>;
template <class T>
TSharedArray<T> NewSharedArray() {
  return std::make_shared<std::vector<T>>();
}

struct TCurveDataR3 : TVisualData {
  TSharedArray<zglv> Points = NewSharedArray<zglv>();
};
struct TCurveDataR3c : TVisualData {
  TSharedArray<GLr3c3v> Points = NewSharedArray<GLr3c3v>();
};
struct TRegionDataR2 : TVisualData {
  std::vector<TSlice> Slices;
  TCartesianAxis Axis = TCartesianAxis::X;
  bool UnboundedMin = false, UnboundedMax = false;
};
// The pixmap covers x0 … x1, y0 … y1; its first row lies at y1.
struct THeatmapData : TVisualData {
  TQBPixmap Pixmap;
  long double x0 = 0, x1 = 0, y0 = 0, y1 = 0;
};
// Position and vector of each arrow.
struct TVectorFieldDataR2 : TVisualData {
  std::vector<std::pair<TPointD, TPointD>> Vectors;
};
struct TVectorFieldDataR3 : TVisualData {
  TSharedArray<GLr3v3c3v> Vectors = NewSharedArray<GLr3v3c3v>();
  bool Colored = false;
};
struct TLineDataR2 : TVisualData {
  TPointD a, b;
};
// a is the upper-left corner; w extends to the right, h downwards.
struct TRectangleData : TVisualData {
  TPointD a;
  long double w = 0, h = 0;
};
struct TCircleData : TVisualData {
  TPointD a;
  long double r = 0;
};
struct TTextData : TVisualData {
  TPointD Position;
  String Text;
};
struct TPixmapData : TVisualData {
  TRectD Rect;
  TQBPixmap Pixmap;
};
struct TSurfaceData : TVisualData {
  TSharedArray<zglv> Data = NewSharedArray<zglv>();
  TRectDom Domain;
  int32_t Nx = 0, Ny = 0;
};
struct TColoredSurfaceData : TVisualData {
  TSharedArray<GLr3c3v> Data = NewSharedArray<GLr3c3v>();
  TRectDom Domain;
  int32_t Nx = 0, Ny = 0;
};
// ObjectClass names the class the 3D engine's factory builds; Data is the OBJ text of a model, else empty.
struct TObject3DData : TVisualData {
  String ObjectClass;
  String Name;
  String Data;
};
struct TArrowDataR2 : TVisualData {
  TPointD a, v;
};
struct TArrowDataR3 : TVisualData {
  zglv a, v;
};

// Procedures the front end runs on the GUI thread on the new drawable: the view procedure only when the diagram or
// scene was created for this payload, the own procedure on every add, after it. Empty: none.
using TVisSetupProc2D = std::function<void(TDiagramHost&, TDrawable&)>;
using TVisSetupProc3D = std::function<void(TSceneHost&, TDrawable3D&)>;

// The payload; its owner frees it, and the data with it, once the hand-over has returned.
class TVisual {
 public:
  static std::unique_ptr<TVisual> Create2D(TVisualKind AKind, std::unique_ptr<TVisualData> AData,
                                           TVisSetupProc2D AViewSetupProc = nullptr,
                                           TVisSetupProc2D AOwnSetupProc = nullptr);
  static std::unique_ptr<TVisual> Create3D(TVisualKind AKind, std::unique_ptr<TVisualData> AData,
                                           TVisSetupProc3D AViewSetupProc = nullptr,
                                           TVisSetupProc3D AOwnSetupProc = nullptr);

  TVisualizationTarget Target = TVisualizationTarget::vt2D;
  TVisualKind Kind = TVisualKind::vkNull;
  std::unique_ptr<TVisualData> Data;
  TVisSetupProc2D ViewSetupProc2D, OwnSetupProc2D;
  TVisSetupProc3D ViewSetupProc3D, OwnSetupProc3D;
};

[[noreturn]] void RaiseInvalidClassTypecast();

// The payload's data as the class its kind requires; any other class raises "Invalid class typecast".
template <class T>
T& VisualDataAs(const TVisual& AVisual) {
  T* data = dynamic_cast<T*>(AVisual.Data.get());
  if (!data) RaiseInvalidClassTypecast();
  return *data;
}

// "Invalid category data list."
[[noreturn]] void RaiseInvalidCategoryData();

// The converters. Each returns a new data object; a range pointer that is nullptr is not computed.
// Items are containers of exactly two elements: a name (any value, its text) and a value that converts to a real.
std::unique_ptr<TCategoryDataList> CreateCategoryDataList(const std::vector<const TQuorbexObject*>& AItems,
                                                          int32_t* ACount = nullptr, TDataRange* ARange = nullptr);
std::unique_ptr<THistogramData> CreateHistogramData(std::vector<long double> ANumbers, TDataRange* ARange = nullptr);
std::unique_ptr<TScatterDataR2> CreateScatterDataR2(std::vector<TQBR2> APoints, TDataRange* AX = nullptr,
                                                    TDataRange* AY = nullptr);
std::unique_ptr<TScatterDataR3> CreateScatterDataR3(std::vector<TQBR3> APoints, TDataRange* AX = nullptr,
                                                    TDataRange* AY = nullptr, TDataRange* AZ = nullptr);
std::unique_ptr<TCurveDataR3> CreateCurveDataR3(const std::vector<TQBR3>& APoints, TDataRange* AX = nullptr,
                                                TDataRange* AY = nullptr, TDataRange* AZ = nullptr);
// Five values per point; the ranges over the first three of each.
std::unique_ptr<TScatterDataR3cs> CreateScatterDataR3cs(std::vector<double> AValues, TDataRange* AX = nullptr,
                                                        TDataRange* AY = nullptr, TDataRange* AZ = nullptr);
// Four values per point (x, y, z, colour number); a trailing incomplete point is left out.
std::unique_ptr<TCurveDataR3c> CreateCurveDataR3c(const std::vector<double>& AValues, TDataRange* AX = nullptr,
                                                  TDataRange* AY = nullptr, TDataRange* AZ = nullptr);
// The t range over every slice; the bound range over the a values unless unbounded below and the b values unless
// unbounded above. Axis and the flags are the caller's to set on the result.
std::unique_ptr<TRegionDataR2> CreateRegionDataR2(std::vector<TSlice> ASlices, bool AUnboundedMin,
                                                  bool AUnboundedMax, TDataRange* ATRange = nullptr,
                                                  TDataRange* ABoundRange = nullptr);
std::unique_ptr<TSurfaceData> CreateSurfaceData(const std::vector<TQBR3>& APoints, int32_t ANx, int32_t ANy,
                                                double AUMin, double AUMax, double AVMin, double AVMax);
std::unique_ptr<TColoredSurfaceData> CreateColoredSurfaceData(const std::vector<TQBR4>& APoints, int32_t ANx,
                                                              int32_t ANy, double AUMin, double AUMax, double AVMin,
                                                              double AVMax);
std::unique_ptr<TObject3DData> CreateObject3DData(const String& AObjectClass, const String& AName,
                                                  const String& AData);
// A built-in solid by name (no resource lookup), else a model of the resource library: "Resource "%s" not found.",
// or "Resource "%s" is not a 3D model.".
std::unique_ptr<TObject3DData> CreateModelData(const String& AName);
// "Vector must be two-dimensional." / "Vector must be three-dimensional." for vectors of another size.
std::unique_ptr<TArrowDataR2> CreateArrowDataR2(const TRealVector& AStart, const TRealVector& AVector);
std::unique_ptr<TArrowDataR3> CreateArrowDataR3(const TRealVector& AStart, const TRealVector& AVector);

// The view fit of the charts and plots: each range widened by a tenth of its span on both sides, with the view's
// axis preference (a zero span leaves the view as it is).
void FitViewToData(TDiagramHost& AHost, const TDataRange& AX, const TDataRange& AY);

// The most samples a sampling function plans before it starts ("Too high resolution." beyond).
constexpr long double MaxPlannedSamples = 1e8L;
// Raises "Too high resolution." when a sweep from A to B by the positive AStep would take more than the limit.
void CheckPlannedSamples(long double A, long double B, long double AStep);

// A colour number red·2^16 + green·2^8 + blue as a single-precision colour (each byte ÷ 255).
zglv ColorNumberToRGB(double AValue);
