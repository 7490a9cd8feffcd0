// heatmap and VectorField: a user function sampled over a rectangular grid, shown as a coloured matrix stretched
// over the rectangle or as one arrow per sample (in a diagram for two variables, in a scene for three).
#include <cmath>
#include <cstdint>
#include <memory>

#include "QBArgErrors.h"
#include "QBFcnMatrixColouring.h"
#include "QBFcnMgr.h"
#include "QBFcnVisualization.h"
#include "QBFunctionValues.h"
#include "QBKernelDefs.h"
#include "QBMatrixValues.h"
#include "QBValueFactories.h"

namespace {

// Cells per axis of a heat map without steps: Round(5·√2000).
constexpr long double HeatmapCells = 224;
// Intervals per axis of a vector field without steps.
constexpr long double VectorFieldIntervals = 20;
// A step at most this small counts as none.
constexpr long double StepZero = 1e-16L;
// The arrows of a 3D field without colours of their own.
const zglv DefaultArrowColor(0.5f, 0.0f, 0.75f);

// One axis of the grid: a, b and the step, given or the span divided into ADivisions.
struct TGridAxis {
  long double A = 0, B = 0, Step = 0;
  long double Span() const { return B - A; }
  bool Finite() const { return std::isfinite(A) && std::isfinite(B) && std::isfinite(Step); }
  bool StepPositive() const { return Step > StepZero; }
};

TGridAxis ReadAxis(const TRealVector& AVector, long double ADivisions) {
  const int32_t n = AVector.Dimension();
  if (n != 2 && n != 3) RaiseInvalidFcnArgs();
  TGridAxis axis{AVector[0], AVector[1], 0};
  axis.Step = n == 3 ? AVector[2] : axis.Span() / ADivisions;
  return axis;
}

TVisSetupProc2D ViewOfRectangle(const TGridAxis& AX, const TGridAxis& AY) {
  const TDataRange x{static_cast<double>(AX.A), static_cast<double>(AX.B)};
  const TDataRange y{static_cast<double>(AY.A), static_cast<double>(AY.B)};
  return [x, y](TDiagramHost& AHost, TDrawable&) { FitViewToData(AHost, x, y); };
}

// Two reals handed over to a call.
TQBObjectPtr Call(TQuorbexFunctionObject& AFunction, TExecutionContextRef& AContext, long double x, long double y) {
  std::vector<TQBObjectPtr> args;
  args.reserve(2);
  args.push_back(NewRealNumber(x));
  args.push_back(NewRealNumber(y));
  return AFunction.Execute(&AContext, std::move(args));
}

TQBObjectPtr Call(TQuorbexFunctionObject& AFunction, TExecutionContextRef& AContext, long double x, long double y,
                  long double z) {
  std::vector<TQBObjectPtr> args;
  args.reserve(3);
  args.push_back(NewRealNumber(x));
  args.push_back(NewRealNumber(y));
  args.push_back(NewRealNumber(z));
  return AFunction.Execute(&AContext, std::move(args));
}

zglv Single(long double x, long double y, long double z) {
  return zglv(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z));
}

}  // namespace

// heatmap(f, xr, yr [, colouring [, symmetric]]): f at the centres of the grid's cells, one pixel per cell.
class FCN_Heatmap : public TQBVisualizationFunction {
  QB_NODE_CLASS(FCN_Heatmap, TQBVisualizationFunction)
 protected:
  void SimpleFunction() override {
    TQuorbexFunctionObject* f = nullptr;
    TRealVector xr, yr;
    TMatrixColouring colouring;
    bool symmetric = false;
    colouring.Read(ArgCursor().GetFunction(f).GetRealVector(xr).GetRealVector(yr))
        .GetBooleanOpt(symmetric, false)
        .CheckNoMoreArgs();
    const TGridAxis x = ReadAxis(xr, HeatmapCells), y = ReadAxis(yr, HeatmapCells);
    // A negative step would sample outside the rectangle: steps must be positive.
    if (!x.Finite() || !y.Finite() || !(x.Span() > 0) || !(y.Span() > 0) || !x.StepPositive() || !y.StepPositive())
      RaiseInvalidFcnArgs();
    const long double nx = std::max(x.Span() / x.Step, 1.0L), ny = std::max(y.Span() / y.Step, 1.0L);
    if (nx > MaxPlannedSamples || ny > MaxPlannedSamples || nx * ny > MaxPlannedSamples)
      Raise(TMsg::TooHighResolution);
    const auto columns = static_cast<int32_t>(std::nearbyint(nx)), rows = static_cast<int32_t>(std::nearbyint(ny));

    TRealMatrix m(TMatrixSize(rows, columns), 0);
    TExecutionContextRef& ctx = GetContext();
    TQBR* entry = m.Data();
    for (int32_t i = 0; i < rows; ++i) {
      const long double yi = y.B - y.Step * (i + 0.5L);
      for (int32_t j = 0; j < columns; ++j) {
        CheckAbortOrPause();
        const TQBObjectPtr value = Call(*f, ctx, x.A + x.Step * (j + 0.5L), yi);
        if (!value) Raise(TMsg::NotARealNumber);
        *entry++ = value->ToQBR();
      }
    }
    auto data = std::make_unique<THeatmapData>();
    data->Pixmap = colouring.Paint(m, columns, rows, symmetric ? 2 : 1, ctx);
    data->x0 = x.A;
    data->x1 = x.B;
    data->y0 = y.A;
    data->y1 = y.B;
    FVisual = TVisual::Create2D(TVisualKind::vkHeatmap, std::move(data), ViewOfRectangle(x, y));
    TQBVisualizationFunction::SimpleFunction();
  }
};
QB_REGISTER_FUNCTION(FCN_Heatmap, FunctionAttribute(u"heatmap"), CategoryAttribute(fcVisualization))

// VectorField(data) with 6 or 7 values per arrow, or VectorField(F, xr, yr [, zr]): F at the grid's corners.
class FCN_VectorField : public TQBVisualizationFunction {
  QB_NODE_CLASS(FCN_VectorField, TQBVisualizationFunction)
 protected:
  void SimpleFunction() override {
    const TQuorbexObject* first = ArgCursor().ArgValue(0);
    if (first && first->Is<TQuorbexFunctionObject>())
      SampleFunction();
    else
      ReadData();
    TQBVisualizationFunction::SimpleFunction();
  }

 private:
  void ReadData() {
    int32_t dim = 0;
    const std::vector<double> values = ArgCursor().GetPointCoords(dim);
    if (dim != 6 && dim != 7) Raise(TMsg::VectorFieldDataForm);
    auto data = std::make_unique<TVectorFieldDataR3>();
    data->Colored = dim == 7;
    const auto stride = static_cast<size_t>(dim);
    data->Vectors.reserve(values.size() / stride);
    for (size_t i = 0; i + stride <= values.size(); i += stride) {
      const double* p = &values[i];
      data->Vectors.push_back({Single(p[0], p[1], p[2]), Single(p[3], p[4], p[5]),
                               dim == 7 ? ColorNumberToRGB(p[6]) : DefaultArrowColor});
    }
    FVisual = TVisual::Create3D(TVisualKind::vkVectorField, std::move(data));
  }

  // A call that raised skips its point, unless the evaluation is being aborted: then the field ends at once and
  // nothing is sent.
  void SkipPoint(const Exception& AError) {
    if (dynamic_cast<const EManualAbort*>(&AError)) throw;
    CheckAbortOrPause();
  }

  void SampleFunction() {
    TQuorbexFunctionObject* f = nullptr;
    TRealVector xr, yr, zr;
    TArgCursor next = ArgCursor().GetFunction(f).GetRealVector(xr).GetRealVector(yr);
    const bool space = next.HasMoreArgs();
    if (space) next = next.GetRealVector(zr);
    next.CheckNoMoreArgs();
    const TGridAxis x = ReadAxis(xr, VectorFieldIntervals), y = ReadAxis(yr, VectorFieldIntervals);
    const TGridAxis z = space ? ReadAxis(zr, VectorFieldIntervals) : TGridAxis{0, 0, 1};
    for (const TGridAxis* a : {&x, &y, &z})
      if (!a->Finite() || !(a->Span() >= 0) || !a->StepPositive()) RaiseInvalidFcnArgs();
    // Counts up to the limit are exact integers, and so is the product of two of them.
    uint64_t counts[3];
    uint64_t total = 1;
    const TGridAxis* axes[3] = {&x, &y, &z};
    for (int k = 0; k < 3; ++k) {
      const long double n = std::floor(axes[k]->Span() / axes[k]->Step) + 1;
      if (n > MaxPlannedSamples) Raise(TMsg::TooHighResolution);
      counts[k] = static_cast<uint64_t>(n);
      total *= counts[k];
      if (static_cast<long double>(total) > MaxPlannedSamples) Raise(TMsg::TooHighResolution);
    }
    if (space)
      SampleSpace(*f, x, y, z, counts);
    else
      SamplePlane(*f, x, y, counts);
  }

  void SamplePlane(TQuorbexFunctionObject& F, const TGridAxis& X, const TGridAxis& Y, const uint64_t* ACounts) {
    auto data = std::make_unique<TVectorFieldDataR2>();
    TExecutionContextRef& ctx = GetContext();
    for (uint64_t i = 0; i < ACounts[0]; ++i) {
      const long double x = X.A + static_cast<long double>(i) * X.Step;
      for (uint64_t j = 0; j < ACounts[1]; ++j) {
        CheckAbortOrPause();
        const long double y = Y.A + static_cast<long double>(j) * Y.Step;
        TQBObjectPtr value;
        try {
          value = Call(F, ctx, x, y);
        } catch (const ERuntimeException& e) {
          SkipPoint(e);
          continue;
        }
        if (!value) RaiseInvalidFcnArgs();
        const TRealVector v = value->AsRealVector();
        if (v.Dimension() != 2) RaiseInvalidFcnArgs();
        data->Vectors.emplace_back(TPointD(static_cast<double>(x), static_cast<double>(y)),
                                   TPointD(static_cast<double>(v[0]), static_cast<double>(v[1])));
      }
    }
    FVisual = TVisual::Create2D(TVisualKind::vkVectorField, std::move(data), ViewOfRectangle(X, Y));
  }

  void SampleSpace(TQuorbexFunctionObject& F, const TGridAxis& X, const TGridAxis& Y, const TGridAxis& Z,
                   const uint64_t* ACounts) {
    auto data = std::make_unique<TVectorFieldDataR3>();
    TExecutionContextRef& ctx = GetContext();
    for (uint64_t i = 0; i < ACounts[0]; ++i) {
      const long double x = X.A + static_cast<long double>(i) * X.Step;
      for (uint64_t j = 0; j < ACounts[1]; ++j) {
        const long double y = Y.A + static_cast<long double>(j) * Y.Step;
        for (uint64_t k = 0; k < ACounts[2]; ++k) {
          CheckAbortOrPause();
          const long double z = Z.A + static_cast<long double>(k) * Z.Step;
          TQBObjectPtr value;
          try {
            value = Call(F, ctx, x, y, z);
          } catch (const Exception& e) {
            SkipPoint(e);
            continue;
          }
          if (!value) RaiseInvalidFcnArgs();
          const TRealVector v = value->AsRealVector();
          const int32_t n = v.Dimension();
          if (n != 3 && n != 4) RaiseInvalidFcnArgs();
          if (n == 4) data->Colored = true;
          data->Vectors.push_back({Single(x, y, z), Single(v[0], v[1], v[2]),
                                   n == 4 ? ColorNumberToRGB(static_cast<double>(v[3])) : DefaultArrowColor});
        }
      }
    }
    FVisual = TVisual::Create3D(TVisualKind::vkVectorField, std::move(data));
  }
};
QB_REGISTER_FUNCTION(FCN_VectorField, FunctionAttribute(u"VectorField"), CategoryAttribute(fcVisualization))
