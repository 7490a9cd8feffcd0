// Pixmap geometry functions: mirrors, quarter turns, cyclic and skewed scanline shifts (also by an expression),
// scaling, rotation, shear, linear and custom transforms, rectangles cut out, average colours, crops and canvases.
#include "QBFcnPixmapArgs.h"
#include "QBMessages.h"
#include "QBRealMatrix.h"
#include "QBStructs.h"
#include "QBValueFactories.h"

namespace {

// The direction letter: "h" for rows (the default), "v" for columns.
TArgCursor GetDirection(const TArgCursor& ACursor, bool& AHorizontal) {
  char16_t d;
  const TArgCursor next = ACursor.GetCharOneOfOpt(d, u"hv", u'h');
  AHorizontal = d == u'h';
  return next;
}

}  // namespace

// --- mirrors and quarter turns -----------------------------------------------------------------------------

// flip(p, d = "h"): "h" mirrors left to right, "v" top to bottom.
class FCN_Flip : public TQBPixmapFunction {
  QB_NODE_CLASS(FCN_Flip, TQBPixmapFunction)
 protected:
  void Transform(TQBPixmap& APixmap, const TArgCursor& ARest) override {
    bool horizontal;
    GetDirection(ARest, horizontal).CheckNoMoreArgs();
    if (horizontal)
      APixmap.FlipHorizontally();
    else
      APixmap.FlipVertically();
  }
};
QB_REGISTER_FUNCTION(FCN_Flip, FunctionAttribute(u"flip"), CategoryAttribute(fcPixmaps))

// A pixmap operation without further arguments.
template <void (TQBPixmap::*AOp)()>
class TQBPixmapOpFunction : public TQBPixmapFunction {
 public:
  using TQBPixmapFunction::TQBPixmapFunction;

 protected:
  void Transform(TQBPixmap& APixmap, const TArgCursor& ARest) override {
    ARest.CheckNoMoreArgs();
    (APixmap.*AOp)();
  }
};

#define QB_PIXMAP_OP_FUNCTION(Cls, Op, Name)                                         \
  class Cls : public TQBPixmapOpFunction<&TQBPixmap::Op> {                           \
    QB_NODE_CLASS(Cls, TQBPixmapOpFunction<&TQBPixmap::Op>)                          \
  };                                                                                 \
  QB_REGISTER_FUNCTION(Cls, FunctionAttribute(Name), CategoryAttribute(fcPixmaps))

// A quarter turn counter-clockwise (the old top edge becomes the left edge), clockwise, a half turn.
QB_PIXMAP_OP_FUNCTION(FCN_Rot90P, Rot90P, u"rot90p")
QB_PIXMAP_OP_FUNCTION(FCN_Rot90N, Rot90N, u"rot90n")
QB_PIXMAP_OP_FUNCTION(FCN_Rot180, Rot180, u"rot180")
// The smallest rectangle around everything that is not background.
QB_PIXMAP_OP_FUNCTION(FCN_AutoCrop, AutoCrop, u"AutoCrop")

// --- scanline shifts --------------------------------------------------------------------------------------

// ScanlineRotation(p, n, d = "h"): every row rotated right by n (every column down), cyclically.
class FCN_ScanlineRotation : public TQBPixmapFunction {
  QB_NODE_CLASS(FCN_ScanlineRotation, TQBPixmapFunction)
 protected:
  void Transform(TQBPixmap& APixmap, const TArgCursor& ARest) override {
    int32_t n;
    bool horizontal;
    GetDirection(ARest.GetInt32(n), horizontal).CheckNoMoreArgs();
    if (horizontal)
      APixmap.HorizontalRotation(n);
    else
      APixmap.VerticalRotation(n);
  }
};
QB_REGISTER_FUNCTION(FCN_ScanlineRotation, FunctionAttribute(u"ScanlineRotation"), CategoryAttribute(fcPixmaps))

// SkewRotation(p, delta, den = 100, d = "h"): row y rotated right by (y·delta) div den (column x down by
// (x·delta) div den), the division truncating toward zero. A zero denominator fails before any row moves.
class FCN_SkewRotation : public TQBPixmapFunction {
  QB_NODE_CLASS(FCN_SkewRotation, TQBPixmapFunction)
 protected:
  void Transform(TQBPixmap& APixmap, const TArgCursor& ARest) override {
    int32_t delta, den;
    bool horizontal;
    GetDirection(ARest.GetInt32(delta).GetInt32Opt(den, 100), horizontal).CheckNoMoreArgs();
    if (den == 0) throw EDivByZero();
    if (horizontal)
      APixmap.HorizontalSkewRotation(delta, den);
    else
      APixmap.VerticalSkewRotation(delta, den);
  }
};
QB_REGISTER_FUNCTION(FCN_SkewRotation, FunctionAttribute(u"SkewRotation"), CategoryAttribute(fcPixmaps))

// --- expressions per scanline and per pixel -----------------------------------------------------------------

// The functions that bind a symbol (argument 2) in an expression (argument 3) and evaluate that subtree in
// place, once per scanline or pixel; neither argument is evaluated on its own.
class TQBPixmapExpressionFunction : public TQBFunction {
  QB_NODE_CLASS(TQBPixmapExpressionFunction, TQBFunction)
 protected:
  // The symbol's nodes in the expression; argument 2 must be a symbol.
  TQBExprNodeList SymbolNodes() {
    CheckSymbol(1);
    TQBExprNodeList nodes;
    FindSymbolNodes(GetExprChild(2), static_cast<const TQBSymbolExprNode*>(GetExprChild(1))->Symbol, nodes);
    return nodes;
  }
  // The expression's value with AValue bound; a failure it yields is raised. Borrowed until the next call.
  const TQuorbexObject* Sample(const TQBExprNodeList& ANodes, TQBObjectPtr AValue) {
    CheckAbortOrPause();
    PopulateSymbolNodes(ANodes, std::move(AValue));
    TQBExprNode& expression = *GetExprChild(2);
    expression.Evaluate();
    RaiseIfFailure(expression.Value.get());
    return expression.Value.get();
  }
};
QB_DEFINE_NODE_CLASS(TQBPixmapExpressionFunction)

// CustomScanlineRotation(p, s, e, d = "h"): row y rotated right by e with s = y (column x down by e with s = x),
// rows or columns in order from 0; e must give a 32-bit integer.
class FCN_CustomScanlineRotation : public TQBPixmapExpressionFunction {
  QB_NODE_CLASS(FCN_CustomScanlineRotation, TQBPixmapExpressionFunction)
 protected:
  void DoExecute() override {
    const TQBExprNodeList nodes = SymbolNodes();
    if (!EvalChild(0) || !EvalChildren(3)) return;
    TQBPixmap p;
    bool horizontal;
    GetDirection(GetPixmapCopy(ArgCursor(), p).Skip().Skip(), horizontal).CheckNoMoreArgs();
    const auto shift = [&](int32_t AIndex) {
      const TQuorbexObject* v = Sample(nodes, NewInteger(AIndex));
      int32_t n;
      if (!v || !v->TryToInt32(n)) Raise(TMsg::ExpressionNotInteger);
      return n;
    };
    if (horizontal)
      p.CustomHorizontalRotation(shift);
    else
      p.CustomVerticalRotation(shift);
    Value = NewPixmap(p);
  }
};
QB_REGISTER_FUNCTION(FCN_CustomScanlineRotation, FunctionAttribute(u"CustomScanlineRotation"),
                     CategoryAttribute(fcPixmaps), ArgCountAttribute({3, 4}))

// transformation(p, s, e): each target pixel takes the source pixel at e with s = its centred coordinates
// (x right, y up from the pixel at (w div 2, h div 2)), rounded; positions outside give the background.
class FCN_ApplyTransformation : public TQBPixmapExpressionFunction {
  QB_NODE_CLASS(FCN_ApplyTransformation, TQBPixmapExpressionFunction)
 protected:
  void DoExecute() override {
    const TQBExprNodeList nodes = SymbolNodes();
    if (!EvalChild(0)) return;
    TQBPixmap p;
    GetPixmapCopy(ArgCursor(), p).Skip().Skip().CheckNoMoreArgs();
    p.CustomTransform([&](const TRealVector& ATarget) {
      const TQuorbexObject* v = Sample(nodes, NewRealVector(ATarget));
      if (!v || !v->Is<TQuorbexVector>()) Raise(TMsg::PixmapTransformResult);
      return v->AsRealVector();
    });
    Value = NewPixmap(p);
  }
};
QB_REGISTER_FUNCTION(FCN_ApplyTransformation, FunctionAttribute(u"transformation"), CategoryAttribute(fcPixmaps),
                     ArgCountAttribute(3))

// --- resampling ---------------------------------------------------------------------------------------------

// scale(p, f) and stretch(p, fx, fy = fx): nearest-neighbour resampling to round(f·w) × round(f·h).
class FCN_Scale : public TQBPixmapFunction {
  QB_NODE_CLASS(FCN_Scale, TQBPixmapFunction)
 protected:
  void Transform(TQBPixmap& APixmap, const TArgCursor& ARest) override {
    long double f;
    ARest.GetReal(f).CheckNoMoreArgs();
    APixmap.Stretch(double(f), double(f));
  }
};
QB_REGISTER_FUNCTION(FCN_Scale, FunctionAttribute(u"scale"), CategoryAttribute(fcPixmaps))

class FCN_Stretch : public TQBPixmapFunction {
  QB_NODE_CLASS(FCN_Stretch, TQBPixmapFunction)
 protected:
  void Transform(TQBPixmap& APixmap, const TArgCursor& ARest) override {
    long double fx, fy;
    const TArgCursor rest = ARest.GetReal(fx);
    rest.GetRealOpt(fy, fx).CheckNoMoreArgs();
    APixmap.Stretch(double(fx), double(fy));
  }
};
QB_REGISTER_FUNCTION(FCN_Stretch, FunctionAttribute(u"stretch"), CategoryAttribute(fcPixmaps))

// rotate(p, a): counter-clockwise by a radians on a canvas just large enough; shear(p, a): horizontal shear.
class FCN_Rotate : public TQBPixmapFunction {
  QB_NODE_CLASS(FCN_Rotate, TQBPixmapFunction)
 protected:
  void Transform(TQBPixmap& APixmap, const TArgCursor& ARest) override {
    long double a;
    ARest.GetReal(a).CheckNoMoreArgs();
    APixmap.Rotate(double(a));
  }
};
QB_REGISTER_FUNCTION(FCN_Rotate, FunctionAttribute(u"rotate"), CategoryAttribute(fcPixmaps))

class FCN_Shear : public TQBPixmapFunction {
  QB_NODE_CLASS(FCN_Shear, TQBPixmapFunction)
 protected:
  void Transform(TQBPixmap& APixmap, const TArgCursor& ARest) override {
    long double a;
    ARest.GetReal(a).CheckNoMoreArgs();
    APixmap.Shear(double(a));
  }
};
QB_REGISTER_FUNCTION(FCN_Shear, FunctionAttribute(u"shear"), CategoryAttribute(fcPixmaps))

// LinearTransformation(p, M): M a real invertible 2×2 matrix acting on centred coordinates; the size is kept.
class FCN_ApplyLinearTransformation : public TQBPixmapFunction {
  QB_NODE_CLASS(FCN_ApplyLinearTransformation, TQBPixmapFunction)
 protected:
  void Transform(TQBPixmap& APixmap, const TArgCursor& ARest) override {
    TRealMatrix m;
    ARest.GetRealMatrix(m).CheckNoMoreArgs();
    APixmap.LinearTransform(m);
  }
};
QB_REGISTER_FUNCTION(FCN_ApplyLinearTransformation, FunctionAttribute(u"LinearTransformation"),
                     CategoryAttribute(fcPixmaps))

// --- rectangles, averages, crops and canvases ---------------------------------------------------------------

// GetRect(p, x, y, w, h): the part of p inside the rectangle, with p's background colour.
class FCN_GetRect : public TQBPixmapFunction {
  QB_NODE_CLASS(FCN_GetRect, TQBPixmapFunction)
 protected:
  void Transform(TQBPixmap& APixmap, const TArgCursor& ARest) override {
    TRect r;
    GetRectArgs(ARest, r).CheckNoMoreArgs();
    TQBPixmap part = APixmap.GetRect(r);
    part.SetBackgroundColor(APixmap.BackgroundColor());
    APixmap = part;
  }
};
QB_REGISTER_FUNCTION(FCN_GetRect, FunctionAttribute(u"GetRect"), CategoryAttribute(fcPixmaps))

// AverageColor(p [, x, y, w, h]): red, green and blue averaged over the rectangle (clipped), alpha ignored; an
// empty average is the invalid operation 0/0.
class FCN_AverageColor : public TQBSimpleFunction {
  QB_NODE_CLASS(FCN_AverageColor, TQBSimpleFunction)
 protected:
  void SimpleFunction() override {
    TQBPixmap p;
    TRect r;
    const TArgCursor rest = ArgCursor().GetPixmap(p);
    if (rest.HasMoreArgs())
      GetRectArgs(rest, r).CheckNoMoreArgs();
    else
      r = TRect{0, 0, p.Width(), p.Height()};
    if (r.Left >= p.Width() || r.Top >= p.Height() || r.Right <= r.Left || r.Bottom <= r.Top) throw EInvalidOp();
    Value = NewColorRGB(p.AverageColor(r));
  }
};
QB_REGISTER_FUNCTION(FCN_AverageColor, FunctionAttribute(u"AverageColor"), CategoryAttribute(fcPixmaps),
                     ArgCountAttribute({1, 5}))

// AutoCropRect(p): an IntRect of the smallest rectangle around everything that is not background; all zero for
// a pixmap of background only.
class FCN_GetAutoCropRect : public TQBSimpleFunction {
  QB_NODE_CLASS(FCN_GetAutoCropRect, TQBSimpleFunction)
 protected:
  void SimpleFunction() override {
    TQBPixmap p;
    ArgCursor().GetPixmap(p).CheckNoMoreArgs();
    Value = NewIntRectStruct(p.GetAutoCropRect());
  }
};
QB_REGISTER_FUNCTION(FCN_GetAutoCropRect, FunctionAttribute(u"AutoCropRect"), CategoryAttribute(fcPixmaps))

// ExpandCanvas(p, bx, by = bx): bx columns on each side and by rows above and below, in the background colour.
class FCN_ExpandCanvas : public TQBPixmapFunction {
  QB_NODE_CLASS(FCN_ExpandCanvas, TQBPixmapFunction)
 protected:
  void Transform(TQBPixmap& APixmap, const TArgCursor& ARest) override {
    int32_t bx, by;
    ARest.GetNonNegativeInt32(bx).GetNonNegativeInt32Opt(by, bx).CheckNoMoreArgs();
    APixmap.ExpandCanvas(bx, by);
  }
};
QB_REGISTER_FUNCTION(FCN_ExpandCanvas, FunctionAttribute(u"ExpandCanvas"), CategoryAttribute(fcPixmaps))

// IsOnlyBackground(p): every pixel equals the background colour in all four bytes.
class FCN_OnlyBackground : public TQBSimpleFunction {
  QB_NODE_CLASS(FCN_OnlyBackground, TQBSimpleFunction)
 protected:
  void SimpleFunction() override {
    TQBPixmap p;
    ArgCursor().GetPixmap(p).CheckNoMoreArgs();
    Value = NewBoolean(p.OnlyBackground());
  }
};
QB_REGISTER_FUNCTION(FCN_OnlyBackground, FunctionAttribute(u"IsOnlyBackground"), CategoryAttribute(fcPixmaps))
