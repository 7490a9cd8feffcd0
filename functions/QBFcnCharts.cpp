// The chart functions (bar, pie, histogram, scatter, line and area charts), each a payload with procedures that fit
// the diagram's view to its data, and graph, which tabulates a function over a grid as a real matrix.
#include <cmath>
#include <memory>

#include "Axes.h"
#include "DiagramHost.h"
#include "Histogram.h"
#include "QBFcnFamilies.h"
#include "QBFcnVisualization.h"
#include "QBFunctionValues.h"
#include "QBMatrixValues.h"
#include "QBValueFactories.h"
#include "QBVectorValues.h"
#include "View2D.h"
#include "XYPlot.h"

namespace {

// The points of a chart as (x, y) records, with the data's coordinate count.
std::vector<TQBR2> Points2D(const std::vector<double>& ACoords) {
  std::vector<TQBR2> points;
  points.reserve(ACoords.size() / 2);
  for (size_t i = 0; i + 1 < ACoords.size(); i += 2) points.emplace_back(ACoords[i], ACoords[i + 1]);
  return points;
}

std::vector<TQBR3> Points3D(const std::vector<double>& ACoords) {
  std::vector<TQBR3> points;
  points.reserve(ACoords.size() / 3);
  for (size_t i = 0; i + 2 < ACoords.size(); i += 3) points.emplace_back(ACoords[i], ACoords[i + 1], ACoords[i + 2]);
  return points;
}

struct TXYRanges {
  TDataRange X, Y;
};

// The items of a bar or pie chart: the arguments, or the elements of one list argument whose elements are
// containers (a single list of a name and a value is one item).
std::vector<const TQuorbexObject*> CategoryItems(const TArgCursor& ACursor) {
  std::vector<const TQuorbexObject*> items;
  const auto* only = ACursor.ArgCount() == 1 ? QBOCast<TQuorbexArray>(ACursor.ArgValue(0)) : nullptr;
  if (only && only->GetElementCount() > 0 && only->GetElement(1)->IsObjectContainer()) {
    for (int32_t i = 1; i <= only->GetElementCount(); ++i) items.push_back(only->GetElement(i));
    return items;
  }
  for (int32_t i = 0; i < ACursor.ArgCount(); ++i) items.push_back(ACursor.ArgValue(i));
  return items;
}

// The numbers of a histogram: the arguments, the elements of one list, or the components of one real vector.
std::vector<long double> HistogramNumbers(const TArgCursor& ACursor) {
  const TQuorbexObject* only = ACursor.ArgCount() == 1 ? ACursor.ArgValue(0) : nullptr;
  if (!only || !only->Is<TQuorbexVector>()) return ACursor.GetRealList();
  TRealVector v;
  ACursor.GetRealVector(v).CheckNoMoreArgs();
  return std::vector<long double>(v.Data(), v.Data() + v.Dimension());
}

// A 2D plot of the points with the 10 % view fit; AStyle styles the new plot (or nothing).
std::unique_ptr<TVisual> XYPlotVisual(const std::vector<double>& ACoords, std::function<void(TXYPlot&)> AStyle) {
  auto ranges = std::make_shared<TXYRanges>();
  auto data = CreateScatterDataR2(Points2D(ACoords), &ranges->X, &ranges->Y);
  TVisSetupProc2D own;
  if (AStyle)
    own = [AStyle](TDiagramHost&, TDrawable& ADrawable) {
      if (auto* plot = dynamic_cast<TXYPlot*>(&ADrawable)) AStyle(*plot);
    };
  return TVisual::Create2D(
      TVisualKind::vkXYPlot, std::move(data),
      [ranges](TDiagramHost& AHost, TDrawable&) { FitViewToData(AHost, ranges->X, ranges->Y); }, std::move(own));
}

}  // namespace

// BarChart(items…): one bar per item, a name and a value each.
class FCN_BarChart : public TQBVisualizationFunction {
  QB_NODE_CLASS(FCN_BarChart, TQBVisualizationFunction)
 protected:
  void SimpleFunction() override {
    struct TBarView {
      TDataRange R;
      double D = 0;
    };
    auto view = std::make_shared<TBarView>();
    int32_t count = 0;
    auto data = CreateCategoryDataList(CategoryItems(ArgCursor()), &count, &view->R);
    view->D = count * 1.25 + 0.5;
    FVisual = TVisual::Create2D(TVisualKind::vkBarChart, std::move(data), [view](TDiagramHost& AHost, TDrawable&) {
      const double d = view->D, lo = view->R.Min, hi = view->R.Max;
      AHost.View().Set(-0.1 * d, 1.1 * d, std::min(-0.1 * hi, 1.1 * lo), 1.1 * hi, false);
      AHost.Axes().X().SetNumbersVisible(false);
      AHost.Axes().X().SetTicksVisible(false);
    });
    TQBVisualizationFunction::SimpleFunction();
  }
};
QB_REGISTER_FUNCTION(FCN_BarChart, FunctionAttribute(u"BarChart"), CategoryAttribute(fcVisualization))

// PieChart(items…): one slice per item, in a square view without axes that stays round.
class FCN_PieChart : public TQBVisualizationFunction {
  QB_NODE_CLASS(FCN_PieChart, TQBVisualizationFunction)
 protected:
  void SimpleFunction() override {
    FVisual = TVisual::Create2D(TVisualKind::vkPieChart, CreateCategoryDataList(CategoryItems(ArgCursor())),
                                [](TDiagramHost& AHost, TDrawable&) {
                                  AHost.View().Set(-1.5, 1.5, -1.5, 1.5, false);
                                  AHost.Axes().X().SetVisible(false);
                                  AHost.Axes().Y().SetVisible(false);
                                  AHost.SetAutoNormalize(true);
                                });
    TQBVisualizationFunction::SimpleFunction();
  }
};
QB_REGISTER_FUNCTION(FCN_PieChart, FunctionAttribute(u"PieChart"), CategoryAttribute(fcVisualization))

// histogram(numbers…): the bins over the numbers; a new diagram also gets a bin width of a power of ten.
class FCN_Histogram : public TQBVisualizationFunction {
  QB_NODE_CLASS(FCN_Histogram, TQBVisualizationFunction)
 protected:
  void SimpleFunction() override {
    auto range = std::make_shared<TDataRange>();
    std::vector<long double> numbers = HistogramNumbers(ArgCursor());
    auto data = CreateHistogramData(std::move(numbers), range.get());
    FVisual = TVisual::Create2D(TVisualKind::vkHistogram, std::move(data), [range](TDiagramHost& AHost,
                                                                                   TDrawable& ADrawable) {
      auto* histogram = dynamic_cast<THistogram*>(&ADrawable);
      if (!histogram) return;
      TDataRange& r = *range;
      double s = r.Max - r.Min;
      if (s > 0 && histogram->BinWidth() >= s / 5) histogram->SetBinWidth(std::pow(10.0, std::floor(std::log10(s / 5))));
      const double m = static_cast<double>(histogram->MaxBinValue());
      r.Max += histogram->BinWidth();
      s = r.Max - r.Min;
      const double to = r.Max + 0.1 * s;
      double from = r.Min - 0.1 * s;
      if (r.Max > 0 && from <= -to / 9) {
        // the vertical axis is in view already
      } else if (r.Max > 0 && (to - from) / (to + to / 9) >= 0.75) {
        from = -to / 9;
      } else {
        from = r.Min - 0.2 * s;
        AHost.Axes().Y().SetPosition(r.Min - 0.1 * s);
      }
      AHost.View().Set(from, to, -0.1 * m, 1.1 * m, false);
    });
    TQBVisualizationFunction::SimpleFunction();
  }
};
QB_REGISTER_FUNCTION(FCN_Histogram, FunctionAttribute(u"histogram"), CategoryAttribute(fcVisualization))

// ScatterPlot(points): a 2D plot of (x, y) points, or a 3D scatter plot of (x, y, z) or (x, y, z, colour, radius).
class FCN_ScatterPlot : public TQBVisualizationFunction {
  QB_NODE_CLASS(FCN_ScatterPlot, TQBVisualizationFunction)
 protected:
  void SimpleFunction() override {
    int32_t dim = 0;
    std::vector<double> coords = ArgCursor().GetPointCoords(dim);
    FVisual = PointsVisual(std::move(coords), dim);
    TQBVisualizationFunction::SimpleFunction();
  }

 public:
  // Shared with plot's point form.
  static std::unique_ptr<TVisual> PointsVisual(std::vector<double> ACoords, int32_t ADim) {
    switch (ADim) {
      // Dots of 6 DIPs and their outline, which the canvas scales with the screen: visible at a glance.
      case 2: return XYPlotVisual(ACoords, [](TXYPlot& APlot) { APlot.SetPointSize(6); });
      case 3: return TVisual::Create3D(TVisualKind::vkXYZPlot, CreateScatterDataR3(Points3D(ACoords)));
      case 5: return TVisual::Create3D(TVisualKind::vkXYZcsPlot, CreateScatterDataR3cs(std::move(ACoords)));
      default: Raise(TMsg::PlotDataForm);
    }
  }
};
QB_REGISTER_FUNCTION(FCN_ScatterPlot, FunctionAttribute(u"ScatterPlot"), CategoryAttribute(fcVisualization))

std::unique_ptr<TVisual> PointListVisual(std::vector<double> ACoords, int32_t ADim) {
  return FCN_ScatterPlot::PointsVisual(std::move(ACoords), ADim);
}

// LineChart(points), also LinePlot, and AreaChart(points): (x, y) points joined by lines or filled below.
class FCN_LineChart : public TQBVisualizationFunction {
  QB_NODE_CLASS(FCN_LineChart, TQBVisualizationFunction)
 protected:
  void SimpleFunction() override {
    int32_t dim = 2;
    FVisual = XYPlotVisual(ArgCursor().GetPointCoords(dim), [](TXYPlot& APlot) {
      APlot.SetPoints(false);
      APlot.SetPointSize(6);
      APlot.SetLines(true);
    });
    TQBVisualizationFunction::SimpleFunction();
  }
};
QB_REGISTER_FUNCTION(FCN_LineChart, FunctionAttribute(u"LineChart", u"LinePlot"), CategoryAttribute(fcVisualization))

class FCN_AreaChart : public TQBVisualizationFunction {
  QB_NODE_CLASS(FCN_AreaChart, TQBVisualizationFunction)
 protected:
  void SimpleFunction() override {
    int32_t dim = 2;
    FVisual = XYPlotVisual(ArgCursor().GetPointCoords(dim), [](TXYPlot& APlot) {
      APlot.SetPoints(false);
      APlot.SetPointSize(6);
      APlot.SetArea(true);
    });
    TQBVisualizationFunction::SimpleFunction();
  }
};
QB_REGISTER_FUNCTION(FCN_AreaChart, FunctionAttribute(u"AreaChart"), CategoryAttribute(fcVisualization))

// graph(f, a, b [, step]) or graph(f, range…): f over the grid, one row (x1, …, xn, f(x)) per point whose value is
// real, the last variable fastest.
class FCN_Graph : public TQBSimpleFunction {
  QB_NODE_CLASS(FCN_Graph, TQBSimpleFunction)
 protected:
  void SimpleFunction() override {
    struct TRange {
      long double A, B, Step;
    };
    TQuorbexFunctionObject* f = nullptr;
    TArgCursor next = ArgCursor().GetFunction(f);
    std::vector<TRange> ranges;
    const TQuorbexObject* second = next.ArgValue(1);
    if (second && second->Is<TQuorbexVector>()) {
      const std::vector<TRealVector> vectors = next.GetRealVectorList();
      const long double n = vectors.size() == 1 ? 2000 : 100;
      for (const TRealVector& v : vectors) {
        if (v.Dimension() == 2) ranges.push_back({v[0], v[1], (v[1] - v[0]) / n});
        else if (v.Dimension() == 3) ranges.push_back({v[0], v[1], v[2]});
        else RaiseInvalidFcnArgs();
      }
    } else {
      long double a = 0, b = 0, step = 0;
      next.GetReal(a).GetReal(b).GetPositiveRealOpt(step, 0).CheckNoMoreArgs();
      ranges.push_back({a, b, step > 0 ? step : (b - a) / 2000});
    }
    long double planned = 1;
    for (const TRange& r : ranges)
      if (r.Step > 0 && r.B >= r.A) planned *= std::floor((r.B - r.A) / r.Step) + 1;
    if (planned > MaxPlannedSamples) Raise(TMsg::TooHighResolution);

    const size_t n = ranges.size();
    std::vector<long double> x(n);
    for (size_t i = 0; i < n; ++i) x[i] = ranges[i].A;
    std::vector<long double> table;
    TExecutionContextRef& ctx = GetContext();
    for (;;) {
      CheckAbortOrPause();
      std::vector<TQBObjectPtr> args;
      for (long double xi : x) args.push_back(NewRealNumber(xi));
      const TQBObjectPtr y = f->Execute(&ctx, std::move(args));
      long double value = 0;
      bool real = false;
      try {
        value = y ? y->ToRealNumber() : 0;
        real = y != nullptr;
      } catch (const Exception&) {
        // a value that is no real number leaves the point out
      }
      if (real) {
        table.insert(table.end(), x.begin(), x.end());
        table.push_back(value);
      }
      // The odometer: the last variable fastest.
      size_t k = n;
      for (; k-- > 0;) {
        const TRange& r = ranges[k];
        if (x[k] + r.Step <= r.B) {
          if (!(r.Step > 0)) RaiseInvalidFcnArgs();
          x[k] += r.Step;
          break;
        }
        x[k] = r.A;
      }
      if (k == static_cast<size_t>(-1)) break;
    }
    Value = NewRealMatrix(table.empty() ? TRealMatrix() : TRealMatrix(table, static_cast<int32_t>(n + 1)));
  }
};
QB_REGISTER_FUNCTION(FCN_Graph, FunctionAttribute(u"graph"), CategoryAttribute(fcVisualization, fcMath))
