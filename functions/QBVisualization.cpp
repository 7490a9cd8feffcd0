// The visual payload, its data classes and the converters that measure the data's extent.
#include "QBVisualization.h"

#include <cmath>

#include "QBMessages.h"
#include "DiagramHost.h"
#include "QBRealVector.h"
#include "QBResources.h"
#include "SolidNames.h"
#include "View2D.h"

namespace {

// Widens a range over the values; the first value sets it. Extended precision throughout, doubles at the end.
class TRangeBuilder {
 public:
  // The first value sets both ends, so no sentinel start is needed; a later value can pass at most
  // one end, which is why the tests exclude each other. A NaN after the first value compares false
  // both ways and changes nothing.
  void Add(long double AValue) {
    if (FEmpty) {
      FMin = FMax = AValue;
      FEmpty = false;
    } else if (AValue < FMin) {
      FMin = AValue;
    } else if (AValue > FMax) {
      FMax = AValue;
    }
  }
  // A null target is accepted, which lets the converters pass their optional range pointers
  // straight through. The rounding to double happens here once, after all comparisons.
  void StoreIn(TDataRange* ARange) const {
    if (!ARange) return;
    ARange->Min = FEmpty ? 0 : static_cast<double>(FMin);
    ARange->Max = FEmpty ? 0 : static_cast<double>(FMax);
  }

 private:
  bool FEmpty = true;
  long double FMin = 0, FMax = 0;
};

// ACoord(p, n) returns coordinate n of a point, with 0, 1, 2 for x, y, z. It is not called for an
// axis whose range pointer is null, so a two-dimensional caller can pass nullptr for AZ and a
// function that knows just two axes. The points (1, 5) and (3, 2) give x from 1 to 3 and y from 2
// to 5.
template <class TPoint, class TCoord>
void MeasureAxes(const std::vector<TPoint>& APoints, TCoord ACoord, TDataRange* AX, TDataRange* AY, TDataRange* AZ) {
  TRangeBuilder x, y, z;
  for (const TPoint& p : APoints) {
    if (AX) x.Add(ACoord(p, 0));
    if (AY) y.Add(ACoord(p, 1));
    if (AZ) z.Add(ACoord(p, 2));
  }
  x.StoreIn(AX);
  y.StoreIn(AY);
  z.StoreIn(AZ);
}

// Narrows to the single precision of the vertex arrays. The ranges are measured on the unnarrowed
// points, so this loss does not reach them.
zglv Single(const TQBR3& P) {
  return zglv(static_cast<float>(P.X), static_cast<float>(P.Y), static_cast<float>(P.Z));
}

}  // namespace

// The tests work on the enumerators' positions, so inserting or moving a kind shifts these ranges.
// Vector field, pixmap and text (7 to 9) and the arrow (19) pass for both targets; vkNull (0)
// passes for neither.
bool TargetAcceptsKind(TVisualizationTarget ATarget, TVisualKind AKind) {
  const int k = static_cast<int>(AKind);
  if (ATarget == TVisualizationTarget::vt2D) return (k >= 1 && k <= 13) || AKind == TVisualKind::vkArrow;
  return k == 7 || k == 8 || k == 9 || (k >= 14 && k <= 19);
}

// Takes ownership of the data and fills the 2D procedures alone; the 3D pair stays empty. Kind and
// data are stored as given: whether the data has the class the kind needs is tested when
// VisualDataAs reads it.
std::unique_ptr<TVisual> TVisual::Create2D(TVisualKind AKind, std::unique_ptr<TVisualData> AData,
                                           TVisSetupProc2D AViewSetupProc, TVisSetupProc2D AOwnSetupProc) {
  auto v = std::make_unique<TVisual>();
  v->Target = TVisualizationTarget::vt2D;
  v->Kind = AKind;
  v->Data = std::move(AData);
  v->ViewSetupProc2D = std::move(AViewSetupProc);
  v->OwnSetupProc2D = std::move(AOwnSetupProc);
  return v;
}

std::unique_ptr<TVisual> TVisual::Create3D(TVisualKind AKind, std::unique_ptr<TVisualData> AData,
                                           TVisSetupProc3D AViewSetupProc, TVisSetupProc3D AOwnSetupProc) {
  auto v = std::make_unique<TVisual>();
  v->Target = TVisualizationTarget::vt3D;
  v->Kind = AKind;
  v->Data = std::move(AData);
  v->ViewSetupProc3D = std::move(AViewSetupProc);
  v->OwnSetupProc3D = std::move(AOwnSetupProc);
  return v;
}

// Defined here so that the VisualDataAs template needs just a declaration and the header does not
// have to include the message definitions.
void RaiseInvalidClassTypecast() { Raise(TMsg::InvalidClassTypecast); }
void RaiseInvalidCategoryData() { Raise(TMsg::InvalidCategoryData); }

// The items ("a", 3) and ("b", 5) give two records, the count 2 and the range 3 to 5. The count is
// stored before the items are tested, the range after the last one, so an invalid item leaves
// ARange untouched.
std::unique_ptr<TCategoryDataList> CreateCategoryDataList(const std::vector<const TQuorbexObject*>& AItems,
                                                          int32_t* ACount, TDataRange* ARange) {
  if (ACount) *ACount = static_cast<int32_t>(AItems.size());
  auto list = std::make_unique<TCategoryDataList>();
  TRangeBuilder range;
  for (const TQuorbexObject* item : AItems) {
    // The order matters: the null test protects the calls, and the element count is asked of
    // containers alone.
    if (!item || !item->IsObjectContainer() || item->GetElementCount() != 2) RaiseInvalidCategoryData();
    // Elements are numbered from 1: the name comes first, then the value.
    const TQuorbexObject* name = item->GetElement(1);
    const TQuorbexObject* value = item->GetElement(2);
    TCategoryData record;
    try {
      record.Value = value->ToRealNumber();
    } catch (const Exception&) {
      // A failed conversion is reported as invalid category data, so the caller sees one error for
      // every malformed item.
      RaiseInvalidCategoryData();
    }
    record.Name = name ? name->ToString() : String();
    range.Add(record.Value);
    list->Items.push_back(std::move(record));
  }
  range.StoreIn(ARange);
  return list;
}

std::unique_ptr<THistogramData> CreateHistogramData(std::vector<long double> ANumbers, TDataRange* ARange) {
  TRangeBuilder range;
  for (long double n : ANumbers) range.Add(n);
  // The range has to be complete before the numbers are moved into the data object below, which
  // leaves ANumbers without its contents.
  range.StoreIn(ARange);
  auto data = std::make_unique<THistogramData>();
  data->Numbers = std::move(ANumbers);
  return data;
}

std::unique_ptr<TScatterDataR2> CreateScatterDataR2(std::vector<TQBR2> APoints, TDataRange* AX, TDataRange* AY) {
  // Measured before the move. With nullptr for z the function is asked for axes 0 and 1 only, so
  // its second branch always means y.
  MeasureAxes(APoints, [](const TQBR2& P, int A) { return A == 0 ? P.X : P.Y; }, AX, AY, nullptr);
  auto data = std::make_unique<TScatterDataR2>();
  data->Points = std::move(APoints);
  return data;
}

std::unique_ptr<TScatterDataR3> CreateScatterDataR3(std::vector<TQBR3> APoints, TDataRange* AX, TDataRange* AY,
                                                    TDataRange* AZ) {
  MeasureAxes(APoints, [](const TQBR3& P, int A) { return P.Elems[A]; }, AX, AY, AZ);
  auto data = std::make_unique<TScatterDataR3>();
  data->Points = std::move(APoints);
  return data;
}

// The points are taken by reference, not by value as for the scatter data, because the curve keeps
// a converted single-precision array and could not take over the caller's storage.
std::unique_ptr<TCurveDataR3> CreateCurveDataR3(const std::vector<TQBR3>& APoints, TDataRange* AX, TDataRange* AY,
                                                TDataRange* AZ) {
  MeasureAxes(APoints, [](const TQBR3& P, int A) { return P.Elems[A]; }, AX, AY, AZ);
  auto data = std::make_unique<TCurveDataR3>();
  data->Points->reserve(APoints.size());
  for (const TQBR3& p : APoints) data->Points->push_back(Single(p));
  return data;
}

namespace {

// The points of a flat array of AStride values per point, for the ranges of their first three values.
void MeasureFlat(const std::vector<double>& AValues, size_t AStride, TDataRange* AX, TDataRange* AY, TDataRange* AZ) {
  TRangeBuilder r[3];
  TDataRange* out[3] = {AX, AY, AZ};
  // Adding the stride before comparing leaves out an incomplete last point and avoids an unsigned
  // underflow on short arrays: 7 values with stride 4 give the point at 0, and 4 + 4 > 7 ends the
  // loop. The stride must be at least 3, as three values are read from each point.
  for (size_t i = 0; i + AStride <= AValues.size(); i += AStride)
    for (int a = 0; a < 3; ++a)
      if (out[a]) r[a].Add(AValues[i + static_cast<size_t>(a)]);
  for (int a = 0; a < 3; ++a) r[a].StoreIn(out[a]);
}

}  // namespace

std::unique_ptr<TScatterDataR3cs> CreateScatterDataR3cs(std::vector<double> AValues, TDataRange* AX, TDataRange* AY,
                                                        TDataRange* AZ) {
  MeasureFlat(AValues, 5, AX, AY, AZ);
  auto data = std::make_unique<TScatterDataR3cs>();
  // The flat array is kept as it came, with colour number and radius still in place; only the
  // ranges skip them.
  data->Points = std::move(AValues);
  return data;
}

std::unique_ptr<TCurveDataR3c> CreateCurveDataR3c(const std::vector<double>& AValues, TDataRange* AX, TDataRange* AY,
                                                  TDataRange* AZ) {
  MeasureFlat(AValues, 4, AX, AY, AZ);
  auto data = std::make_unique<TCurveDataR3c>();
  data->Points->reserve(AValues.size() / 4);
  // The same bound as in MeasureFlat with stride 4, so ranges and stored points cover the same
  // data. The values 1, 2, 3, 255 become the point (1, 2, 3) in pure blue.
  for (size_t i = 0; i + 4 <= AValues.size(); i += 4)
    data->Points->push_back({zglv(static_cast<float>(AValues[i]), static_cast<float>(AValues[i + 1]),
                                 static_cast<float>(AValues[i + 2])),
                            ColorNumberToRGB(AValues[i + 3])});
  return data;
}

std::unique_ptr<TRegionDataR2> CreateRegionDataR2(std::vector<TSlice> ASlices, bool AUnboundedMin,
                                                  bool AUnboundedMax, TDataRange* ATRange, TDataRange* ABoundRange) {
  TRangeBuilder t, bounds;
  for (const TSlice& s : ASlices) {
    t.Add(s.t);
    // An unbounded side does not count towards the extent. Slices with a, b of -1, 2 and 0, 5 give
    // the bounds -1 to 5, or 2 to 5 when unbounded below. Unbounded on both sides, nothing is
    // added and the range is (0, 0).
    if (!AUnboundedMin) bounds.Add(s.a);
    if (!AUnboundedMax) bounds.Add(s.b);
  }
  t.StoreIn(ATRange);
  bounds.StoreIn(ABoundRange);
  auto data = std::make_unique<TRegionDataR2>();
  data->Slices = std::move(ASlices);
  return data;
}

// The grid sizes and the order of the points are taken over as given, so the caller must supply
// them matching each other.
std::unique_ptr<TSurfaceData> CreateSurfaceData(const std::vector<TQBR3>& APoints, int32_t ANx, int32_t ANy,
                                                double AUMin, double AUMax, double AVMin, double AVMax) {
  auto data = std::make_unique<TSurfaceData>();
  data->Data->reserve(APoints.size());
  for (const TQBR3& p : APoints) data->Data->push_back(Single(p));
  data->Domain = TRectDom::Create(AUMin, AUMax, AVMin, AVMax);
  data->Nx = ANx;
  data->Ny = ANy;
  return data;
}

std::unique_ptr<TColoredSurfaceData> CreateColoredSurfaceData(const std::vector<TQBR4>& APoints, int32_t ANx,
                                                              int32_t ANy, double AUMin, double AUMax, double AVMin,
                                                              double AVMax) {
  auto data = std::make_unique<TColoredSurfaceData>();
  data->Data->reserve(APoints.size());
  for (const TQBR4& p : APoints)
    data->Data->push_back({zglv(static_cast<float>(p.X), static_cast<float>(p.Y), static_cast<float>(p.Z)),
                          ColorNumberToRGB(static_cast<double>(p.W))});
  data->Domain = TRectDom::Create(AUMin, AUMax, AVMin, AVMax);
  data->Nx = ANx;
  data->Ny = ANy;
  return data;
}

std::unique_ptr<TObject3DData> CreateObject3DData(const String& AObjectClass, const String& AName,
                                                  const String& AData) {
  auto data = std::make_unique<TObject3DData>();
  data->ObjectClass = AObjectClass;
  data->Name = AName;
  data->Data = AData;
  return data;
}

std::unique_ptr<TObject3DData> CreateModelData(const String& AName) {
  String solidClass;
  // Solids are tried first, so a built-in name wins over a resource of the same name. A solid
  // needs no name or model text.
  if (TrySolidClassName(AName, solidClass)) return CreateObject3DData(solidClass, String(), String());
  TResInfo info;
  FindResInfo(AName, info);
  // The kind is tested before the text is loaded, so a resource of another kind is never unpacked
  // as a model.
  if (info.ResKind != TResKind::rkModel) Raise(TMsg::ResourceNotAModel, info.ResName);
  return CreateObject3DData(u"TObjModel", info.ResName, LoadResZippedText(info.ResName));
}

std::unique_ptr<TArrowDataR2> CreateArrowDataR2(const TRealVector& AStart, const TRealVector& AVector) {
  // Both sizes are tested before an element is read, as the indices 0 and 1 below rely on them.
  if (AStart.Dimension() != 2 || AVector.Dimension() != 2) Raise(TMsg::VectorNotTwoDimensional);
  auto data = std::make_unique<TArrowDataR2>();
  data->a = TPointD(static_cast<double>(AStart[0]), static_cast<double>(AStart[1]));
  data->v = TPointD(static_cast<double>(AVector[0]), static_cast<double>(AVector[1]));
  return data;
}

std::unique_ptr<TArrowDataR3> CreateArrowDataR3(const TRealVector& AStart, const TRealVector& AVector) {
  if (AStart.Dimension() != 3 || AVector.Dimension() != 3) Raise(TMsg::VectorNotThreeDimensional);
  auto data = std::make_unique<TArrowDataR3>();
  data->a = zglv(static_cast<float>(AStart[0]), static_cast<float>(AStart[1]), static_cast<float>(AStart[2]));
  data->v = zglv(static_cast<float>(AVector[0]), static_cast<float>(AVector[1]), static_cast<float>(AVector[2]));
  return data;
}

// 16744448 is 255·65536 + 128·256 + 0 and gives (1, 0.502, 0). Bits above the lowest 24 are masked
// away.
zglv ColorNumberToRGB(double AValue) {
  // Out of range (or NaN) as black, rather than the undefined conversion.
  const double r = std::nearbyint(AValue);
  const uint32_t n = r >= 0 && r <= 4294967295.0 ? static_cast<uint32_t>(r) : 0;
  return zglv(static_cast<float>((n >> 16) & 0xFF) / 255.0f, static_cast<float>((n >> 8) & 0xFF) / 255.0f,
              static_cast<float>(n & 0xFF) / 255.0f);
}

void FitViewToData(TDiagramHost& AHost, const TDataRange& AX, const TDataRange& AY) {
  const double sx = AX.Max - AX.Min, sy = AY.Max - AY.Min;
  // An x range of 0 to 10 is shown from -1 to 11.
  AHost.View().Set(AX.Min - 0.1 * sx, AX.Max + 0.1 * sx, AY.Min - 0.1 * sy, AY.Max + 0.1 * sy, true);
}

void CheckPlannedSamples(long double A, long double B, long double AStep) {
  // The negated comparisons also catch NaN. A sweep that is empty, reversed or without a positive
  // step returns without an error here.
  if (!(AStep > 0) || !(B >= A)) return;
  // The added 1 counts the starting point: 0 to 1 by 0.25 takes 5 samples. The count stays in
  // extended precision, so a huge one cannot overflow an integer.
  if ((B - A) / AStep + 1 > MaxPlannedSamples) Raise(TMsg::TooHighResolution);
}
