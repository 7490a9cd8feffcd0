// surface: a surface sampled on a grid and added to the scene, either z = f(x, y) (any permutation of the three
// names) read from the unevaluated equation and evaluated in place per grid point, or [a, b] × [c, d] @ F with a
// function value of two parameters giving a point (and a colour).
#include <cmath>
#include <memory>

#include "QBAllocator.h"
#include "QBCompiledLoops.h"
#include "QBFcnFamilies.h"
#include "QBFcnMgr.h"
#include "QBFcnVisualization.h"
#include "QBFunctionValues.h"
#include "QBValueFactories.h"
#include "QBVectorValues.h"

namespace {

constexpr int32_t DefaultPoints = 257;
// Caps each direction separately, so the largest grid holds 8192 · 8192 = 67,108,864 points.
constexpr int32_t MaxPoints = 8192;

// One grid direction: the bounds and the point count, with the step that reaches both ends.
struct TGridAxis {
  // With Step left at 0, CountPoints uses the default count; an axis nobody changes then runs from
  // -10 to 10 in steps of 20 / 256 = 0.078125.
  long double Min = -10, Max = 10, Step = 0;
  int32_t N = DefaultPoints;
  long double At(int32_t AIndex) const { return Min + AIndex * Step; }
};

// The point count of a step (0: the default count) and the step that makes the grid meet both ends.
void CountPoints(TGridAxis& AAxis, bool AFirst) {
  if (AAxis.Step != 0) {
    // The requested step is an upper bound on the spacing: from 0 to 1 with step 0.3, ceil(3.33) +
    // 1 = 5 points, and the step stored below shrinks to 0.25.
    const long double n = std::ceil((AAxis.Max - AAxis.Min) / AAxis.Step) + 1;
    // The negated test also refuses a NaN count, and it runs before the cast to int32_t, which is
    // undefined for values out of range. A step pointing away from Max gives at most one point and
    // is refused here too.
    if (!(n >= 2 && n <= MaxPoints)) Raise(AFirst ? TMsg::SurfaceResolutionFirst : TMsg::SurfaceResolutionSecond);
    AAxis.N = static_cast<int32_t>(n);
  } else {
    AAxis.N = DefaultPoints;
  }
  // N is at least 2 on both branches, so the divisor is never zero.
  AAxis.Step = (AAxis.Max - AAxis.Min) / (AAxis.N - 1);
}

// A range vector: empty (the defaults), (min, max) or (min, max, step), min below max.
TGridAxis AxisOfRange(const TRealVector& ARange, bool AFirst) {
  TGridAxis axis;
  const int32_t n = ARange.Dimension();
  if (n != 0) {
    // Written as a negated less-than so that a NaN bound is refused along with equal or reversed
    // ones.
    if ((n != 2 && n != 3) || !(ARange[0] < ARange[1]))
      Raise(AFirst ? TMsg::SurfaceDomainFirst : TMsg::SurfaceDomainSecond);
    axis.Min = ARange[0];
    axis.Max = ARange[1];
    if (n == 3) axis.Step = ARange[2];
  }
  CountPoints(axis, AFirst);
  return axis;
}

// The colour number red·65536 + green·256 + blue of 8-bit channels rounded half to even.
long double ColorNumber(const TRGB& AColor) {
  // For example red 1, green 0.5, blue 0 gives 255 · 65536 + 128 · 256 = 16744448, as 127.5 rounds
  // to the even 128.
  const auto channel = [](double c) { return std::nearbyint(255 * c); };
  return channel(AColor.Red) * 65536 + channel(AColor.Green) * 256 + channel(AColor.Blue);
}

// An absent or non-real value becomes NaN instead of an error, so a function undefined at some
// points still fills every grid position.
long double RealOrNaN(const TQuorbexObject* AValue) {
  long double r = 0;
  if (AValue && AValue->TryToQBR(r)) return r;
  return NAN;
}

// Compares the node's exact class and answers false for null, which lets callers pass a child that
// may not exist.
bool IsClass(const TQBExprNode* ANode, const char16_t* AClassName) {
  return ANode && ANode->ExprNodeClassType() == KernelFunctionClass(AClassName);
}

}  // namespace

// Chooses between two samplers by the class of the unevaluated first argument. Both walk the grid
// row by row, the second parameter v outside and the first parameter u inside, so point (i, j)
// lands at index j · N + i, with N the first axis's count. The equation form writes u and v into
// the symbol nodes of the expression and evaluates it again; the interval form calls a function
// value. Each path ends in Send, reached only once the whole grid is sampled, so a failure at any
// point adds nothing to the scene.
class FCN_Surface : public TQBFunction {
  QB_NODE_CLASS(FCN_Surface, TQBFunction)
 protected:
  void DoExecute() override {
    if (ChildCount() >= 1 && IsClass(GetExprChild(0), u"FCN_Apply"))
      Parametric(*GetExprChild(0));
    else
      Explicit();
  }

 private:
  void Send(std::unique_ptr<TVisualData> AData) {
    Value = HandOverVisual(GetContext(), TVisual::Create3D(TVisualKind::vkSurface, std::move(AData)));
  }

  // The first range belongs to the name that cyclically follows the one on the left, the second to
  // the one after that: z = f(x, y) takes x then y, but y = f(z, x) takes z then x.
  void Explicit() {
    TQBExprNode* equation = ChildCount() >= 1 ? GetExprChild(0) : nullptr;
    static const std::vector<String> names{u"x", u"y", u"z"};
    if (!IsClass(equation, u"FCN_Equals") || equation->ChildCount() != 2 ||
        !IsSymbolNamedOneOf(equation->GetExprChild(0), names))
      Raise(TMsg::SurfaceExplicitForm);
    TQBExprNode* rhs = equation->GetExprChild(1);
    TQBExprNode* colour = nullptr;
    TRealVector range1, range2;
    switch (ChildCount()) {
      case 1:
        break;
      case 3:
        if (!EvalChildren(1)) return;
        ArgCursor().Skip().GetRealVector(range1).GetRealVector(range2).CheckNoMoreArgs();
        break;
      case 4:
        // The colour expression stays unevaluated here, as it depends on the coordinates and has a
        // value only at a grid point.
        if (!EvalChild(1) || !EvalChild(2)) return;
        ArgCursor().Skip().GetRealVector(range1).GetRealVector(range2).Skip().CheckNoMoreArgs();
        colour = GetExprChild(3);
        break;
      default:
        // Ranges that would be silently ignored: a call with one range, or with more than a colour after them.
        Raise(TMsg::InvalidFcnArgs);
    }
    const TGridAxis first = AxisOfRange(range1, true), second = AxisOfRange(range2, false);
    // R, iu and iv are positions in names and also coordinate slots of a point, so they always
    // form a permutation of 0, 1, 2.
    const int R = IsSymbolNamed(equation->GetExprChild(0), u"x") ? 0 : IsSymbolNamed(equation->GetExprChild(0), u"y") ? 1 : 2;
    const String& output = names[R];
    const int iu = (R + 1) % 3, iv = (R + 2) % 3;
    TQBExprNodeList uNodes, vNodes, outNodes;
    FindSymbolNodes(rhs, names[iu], uNodes);
    FindSymbolNodes(rhs, names[iv], vNodes);
    // The colour's nodes join the same lists as the equation's, so one populate per coordinate
    // serves both expressions; the colour may also use the computed coordinate, kept in outNodes.
    if (colour) {
      FindSymbolNodes(colour, names[iu], uNodes);
      FindSymbolNodes(colour, names[iv], vNodes);
      FindSymbolNodes(colour, output, outNodes);
    }
    if (!colour) {
      SampleGrid(*rhs, uNodes, vNodes, first, second, R);
      return;
    }
    const size_t total = static_cast<size_t>(first.N) * static_cast<size_t>(second.N);
    std::vector<TQBR4> coloured;
    coloured.reserve(total);
    for (int32_t j = 0; j < second.N; ++j) {
      CheckAbortOrPause();
      const long double v = second.At(j);
      PopulateSymbolNodes(vNodes, NewRealNumber(v));
      for (int32_t i = 0; i < first.N; ++i) {
        const long double u = first.At(i);
        PopulateSymbolNodes(uNodes, NewRealNumber(u));
        rhs->Evaluate();
        RaiseIfFailure(rhs->Value.get());
        const long double w = RealOrNaN(rhs->Value.get());
        long double p[3];
        p[R] = w;
        p[iu] = u;
        p[iv] = v;
        if (!outNodes.empty()) PopulateSymbolNodes(outNodes, NewRealNumber(w));
        long double c = 0;
        // A point without a real value keeps colour 0 and its colour is never evaluated, but it is
        // still appended, since the data must hold first.N · second.N points.
        if (!std::isnan(w)) {
          colour->Evaluate();
          RaiseIfFailure(colour->Value.get());
          if (!colour->Value) Raise(TMsg::InvalidFcnArgs);
          c = ColorNumber(colour->Value->ToColor());
        }
        coloured.emplace_back(p[0], p[1], p[2], c);
      }
    }
    const double u0 = double(first.Min), u1 = double(first.Max), v0 = double(second.Min), v1 = double(second.Max);
    Send(CreateColoredSurfaceData(coloured, first.N, second.N, u0, u1, v0, v1));
  }

  // AOutput = f(u, v) without a colour, the grid's points written straight into the payload's single-precision
  // array. Each row's v is a constant of the expression's compiled form, so the form is compiled anew per row; the
  // tree answers the row's first point and every point the compiled form cannot.
  void SampleGrid(TQBExprNode& ARhs, const TQBExprNodeList& AUNodes, const TQBExprNodeList& AVNodes,
                  const TGridAxis& AFirst, const TGridAxis& ASecond, int AOutput) {
    auto data = std::make_unique<TSurfaceData>();
    std::vector<zglv>& out = *data->Data;
    // Reserving the exact size first gives the large-page advice a real buffer to act on and keeps
    // the later appends from moving it.
    out.reserve(static_cast<size_t>(AFirst.N) * static_cast<size_t>(ASecond.N));
    AdviseLargePages(out.data(), out.capacity() * sizeof(zglv));
    const int iu = (AOutput + 1) % 3, iv = (AOutput + 2) % 3;
    const auto put = [&](long double u, long double v, long double w) {
      long double p[3];
      p[AOutput] = w;
      p[iu] = u;
      p[iv] = v;
      out.emplace_back(static_cast<float>(p[0]), static_cast<float>(p[1]), static_cast<float>(p[2]));
    };
    for (int32_t j = 0; j < ASecond.N; ++j) {
      CheckAbortOrPause();
      const long double v = ASecond.At(j);
      PopulateSymbolNodes(AVNodes, NewRealNumber(v));
      TCompiledLoopBody compiled(*this, ARhs, AUNodes);
      compiled.KeepValues();
      for (int32_t i = 0; i < AFirst.N; ++i) {
        if (i > 0) {
          // Run takes step by reference as the index to start from; at remembers the index last
          // handed to the compiled form, so the result callback can recover its u.
          int64_t step = i, at = i;
          const bool done = compiled.Run(
              step, AFirst.N - 1,
              [&](int64_t AIndex, TLoopNumber& AValue) {
                at = AIndex;
                AValue.SetReal(AFirst.At(static_cast<int32_t>(AIndex)));
                return true;
              },
              [&](const TLoopNumber& AValue) {
                put(AFirst.At(static_cast<int32_t>(at)), v,
                    AValue.IsReal ? AValue.Real : static_cast<long double>(AValue.Integer));
              });
          if (done) break;
          // When Run stops early, step is the point left to the tree. If it stops at 40, the tree
          // answers 40 below and the loop's increment restarts the compiled form at 41, so each
          // point is written once and in order.
          i = static_cast<int32_t>(step);
        }
        const long double u = AFirst.At(i);
        PopulateSymbolNodes(AUNodes, NewRealNumber(u));
        ARhs.Evaluate();
        RaiseIfFailure(ARhs.Value.get());
        put(u, v, RealOrNaN(ARhs.Value.get()));
      }
    }
    data->Domain = TRectDom::Create(double(AFirst.Min), double(AFirst.Max), double(ASecond.Min), double(ASecond.Max));
    data->Nx = AFirst.N;
    data->Ny = ASecond.N;
    Send(std::move(data));
  }

  // Nothing has been evaluated on entry, so the shape of the tree is checked first and the needed
  // nodes are evaluated by hand. Unlike a range vector, an interval may run downwards: [1, 0] with
  // step -0.5 gives the points 1, 0.5, 0.
  void Parametric(TQBExprNode& AApply) {
    TQBExprNode* cross = AApply.ChildCount() == 2 ? AApply.GetExprChild(0) : nullptr;
    if (!IsClass(cross, u"FCN_Cross") || cross->ChildCount() != 2) Raise(TMsg::SurfaceParametricForm);
    TQBExprNode* intervals[2] = {cross->GetExprChild(0), cross->GetExprChild(1)};
    for (TQBExprNode* n : intervals)
      if (!IsClass(n, u"FCN_ClosedInterval") || n->ChildCount() < 2 || n->ChildCount() > 3)
        Raise(TMsg::SurfaceParametricForm);
    TQBExprNode* bounds[5] = {intervals[0]->GetExprChild(0), intervals[0]->GetExprChild(1),
                              intervals[1]->GetExprChild(0), intervals[1]->GetExprChild(1), AApply.GetExprChild(1)};
    for (TQBExprNode* n : bounds) n->Evaluate();
    for (TQBExprNode* n : bounds) RaiseIfFailure(n->Value.get());
    const auto real = [](TQBExprNode* ANode) {
      if (!ANode->Value) Raise(TMsg::InvalidFcnArgs);
      return ANode->Value->ToQBR();
    };
    TGridAxis axes[2];
    axes[0].Min = real(bounds[0]);
    axes[0].Max = real(bounds[1]);
    axes[1].Min = real(bounds[2]);
    axes[1].Max = real(bounds[3]);
    // Borrowed from the node's Value, which keeps owning the function while the grid is sampled.
    auto* f = QBOCast<TQuorbexFunctionObject>(bounds[4]->Value.get());
    if (!f) Raise(TMsg::InvalidClassTypecast);
    for (int k = 0; k < 2; ++k) {
      axes[k].Step = 0;
      if (intervals[k]->ChildCount() == 3) {
        TQBExprNode* step = intervals[k]->GetExprChild(2);
        step->Evaluate();
        RaiseIfFailure(step->Value.get());
        axes[k].Step = real(step);
      }
    }
    CountPoints(axes[0], true);
    CountPoints(axes[1], false);
    std::vector<TQBR3> points;
    std::vector<TQBR4> coloured;
    for (int32_t j = 0; j < axes[1].N; ++j) {
      CheckAbortOrPause();
      const long double v = axes[1].At(j);
      for (int32_t i = 0; i < axes[0].N; ++i) {
        const long double u = axes[0].At(i);
        std::vector<TQBObjectPtr> args;
        args.push_back(NewRealNumber(u));
        args.push_back(NewRealNumber(v));
        const TQBObjectPtr result = f->Execute(&GetContext(), std::move(args));
        RaiseIfFailure(result.get());
        // Checked before the conversion, so a result that is no vector gets the surface's own
        // message.
        if (!QBOCast<TQuorbexVector>(result.get())) Raise(TMsg::SurfaceFunctionResult);
        const TRealVector p = result->ToRealVector();
        if (p.Dimension() == 3)
          points.emplace_back(p[0], p[1], p[2]);
        else if (p.Dimension() == 4)
          coloured.emplace_back(p[0], p[1], p[2], p[3]);
        else
          Raise(TMsg::SurfaceFunctionResult);
        // Tested after every point, so at most one of the two lists is ever filled; whether
        // coloured is empty then decides the kind of surface below.
        if (!points.empty() && !coloured.empty()) Raise(TMsg::SurfaceMixedResults);
      }
    }
    const double a = double(axes[0].Min), b = double(axes[0].Max), c = double(axes[1].Min), d = double(axes[1].Max);
    if (coloured.empty())
      Send(CreateSurfaceData(points, axes[0].N, axes[1].N, a, b, c, d));
    else
      Send(CreateColoredSurfaceData(coloured, axes[0].N, axes[1].N, a, b, c, d));
  }
};
QB_REGISTER_FUNCTION(FCN_Surface, FunctionAttribute(u"surface", u"surf"), CategoryAttribute(fcVisualization))
