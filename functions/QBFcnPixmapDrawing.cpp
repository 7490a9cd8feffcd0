// Pixmap drawing and generation: flood fill, lines, polylines and polygons, disks and squares (single or for a
// list of points) on a copy of the pixmap argument; vertical colour gradients, Voronoi diagrams and images
// computed per pixel from an expression in the coordinates.
#include "QBFcnCommon.h"
#include "QBFcnPixmapArgs.h"
#include "QBValueFactories.h"

#define QB_PIXMAP_DRAWING(Cls, ADraw, Name)                                          \
  class Cls : public TQBPixmapFunction {                                             \
    QB_NODE_CLASS(Cls, TQBPixmapFunction)                                            \
   protected:                                                                        \
    void Transform(TQBPixmap& APixmap, const TArgCursor& ARest) override {           \
      ADraw(APixmap, ARest);                                                         \
    }                                                                                \
  };                                                                                 \
  QB_REGISTER_FUNCTION(Cls, FunctionAttribute(Name), CategoryAttribute(fcPixmaps))

namespace {

// x and y as 32-bit integers.
TArgCursor GetPointArgs(const TArgCursor& ACursor, TPoint& APoint) {
  return ACursor.GetInt32(APoint.X).GetInt32(APoint.Y);
}

void FloodFill(TQBPixmap& P, const TArgCursor& ARest) {
  TPoint at;
  TQBPixel c;
  GetPixelColor(ARest.GetNonNegativeInt32(at.X).GetNonNegativeInt32(at.Y), c).CheckNoMoreArgs();
  P.FloodFill(at, c.ToColor());
}

void DrawLine(TQBPixmap& P, const TArgCursor& ARest) {
  TPoint from, to;
  TQBPixel c;
  GetPixelColor(GetPointArgs(GetPointArgs(ARest, from), to), c).CheckNoMoreArgs();
  P.DrawLine(from, to, c.ToColor());
}

// A line from each point to the next; with AClosed also from the last back to the first, so that a single point
// sets its pixel.
void DrawPath(TQBPixmap& P, const TArgCursor& ARest, bool AClosed) {
  std::vector<TPoint> points;
  TQBPixel c;
  GetPixelColor(ARest.GetIntPointList(points), c).CheckNoMoreArgs();
  for (size_t k = 1; k < points.size(); ++k) P.DrawLine(points[k - 1], points[k], c.ToColor());
  if (AClosed && !points.empty()) P.DrawLine(points.back(), points.front(), c.ToColor());
}

void DrawLines(TQBPixmap& P, const TArgCursor& ARest) { DrawPath(P, ARest, false); }
void DrawPolygon(TQBPixmap& P, const TArgCursor& ARest) { DrawPath(P, ARest, true); }

// The colour (black) and the size (ADefaultSize) after the position arguments.
TArgCursor GetColorAndSizeOpt(const TArgCursor& ACursor, TQBPixel& AColor, int32_t& ASize, int32_t ADefaultSize) {
  return GetPixelColorOpt(ACursor, AColor, kBlackPixel).GetInt32Opt(ASize, ADefaultSize);
}

void DrawDisk(TQBPixmap& P, const TArgCursor& ARest) {
  TPoint at;
  TQBPixel c;
  int32_t radius;
  GetColorAndSizeOpt(GetPointArgs(ARest, at), c, radius, 4).CheckNoMoreArgs();
  P.DrawDisk(at, c, radius);
}

void DrawDisks(TQBPixmap& P, const TArgCursor& ARest) {
  std::vector<TPoint> points;
  TQBPixel c;
  int32_t radius;
  GetColorAndSizeOpt(ARest.GetIntPointList(points), c, radius, 4).CheckNoMoreArgs();
  P.DrawDisks(points, c, radius);
}

void DrawSquare(TQBPixmap& P, const TArgCursor& ARest) {
  TPoint at;
  TQBPixel c;
  int32_t side;
  GetColorAndSizeOpt(GetPointArgs(ARest, at), c, side, 4).CheckNoMoreArgs();
  P.DrawSquare(at, c, side);
}

void DrawSquares(TQBPixmap& P, const TArgCursor& ARest) {
  std::vector<TPoint> points;
  TQBPixel c;
  int32_t side;
  GetColorAndSizeOpt(ARest.GetIntPointList(points), c, side, 4).CheckNoMoreArgs();
  P.DrawSquares(points, c, side);
}

}  // namespace

QB_PIXMAP_DRAWING(FCN_FloodFill, FloodFill, u"FloodFill")
QB_PIXMAP_DRAWING(FCN_DrawLine, DrawLine, u"DrawLine")
QB_PIXMAP_DRAWING(FCN_DrawLines, DrawLines, u"DrawLines")
QB_PIXMAP_DRAWING(FCN_DrawPolygon, DrawPolygon, u"DrawPolygon")
QB_PIXMAP_DRAWING(FCN_DrawDisk, DrawDisk, u"DrawDisk")
QB_PIXMAP_DRAWING(FCN_DrawDisks, DrawDisks, u"DrawDisks")
QB_PIXMAP_DRAWING(FCN_DrawSquare, DrawSquare, u"DrawSquare")
QB_PIXMAP_DRAWING(FCN_DrawSquares, DrawSquares, u"DrawSquares")

// --- generated pixmaps ---------------------------------------------------------------------------------------

// Rows from the top colour to the bottom colour; a single row is the top colour.
class FCN_CreateGradient : public TQBSimpleFunction {
  QB_NODE_CLASS(FCN_CreateGradient, TQBSimpleFunction)
 protected:
  void SimpleFunction() override {
    int32_t w, h;
    TQBPixel top, bottom;
    GetPixelColor(GetPixelColor(ArgCursor().GetPositiveInt32(w).GetPositiveInt32(h), top), bottom).CheckNoMoreArgs();
    Value = NewPixmap(TQBPixmap::CreateGradient(w, h, top.ToColor(), bottom.ToColor()));
  }
};
QB_REGISTER_FUNCTION(FCN_CreateGradient, FunctionAttribute(u"ColorGradient"), CategoryAttribute(fcPixmaps))

// Each pixel takes the colour of the nearest site (the earlier one on a tie); no sites give a white image.
class FCN_Voronoi : public TQBSimpleFunction {
  QB_NODE_CLASS(FCN_Voronoi, TQBSimpleFunction)
 protected:
  void SimpleFunction() override {
    int32_t w, h;
    std::vector<TPoint> sites;
    TQuorbexArray* colors;
    ArgCursor().GetPositiveInt32(w).GetPositiveInt32(h).GetIntPointList(sites).GetArray(colors).CheckNoMoreArgs();
    std::vector<TQBPixel> pixels;
    pixels.reserve(static_cast<size_t>(colors->GetElementCount()));
    for (int32_t k = 1; k <= colors->GetElementCount(); ++k) pixels.push_back(TQBPixel(colors->GetElement(k)->ToColor()));
    CheckPixmapSize(w, h);
    Value = NewPixmap(TQBPixmap::Voronoi(w, h, sites, pixels));
  }
};
QB_REGISTER_FUNCTION(FCN_Voronoi, FunctionAttribute(u"voronoi"), CategoryAttribute(fcPixmaps))

// ComputePixmap(w, h, x, y, expression): the expression is never evaluated as an argument; its symbol nodes named
// x and y are bound to the 0-based column and row and the same subtree is evaluated in place for every pixel, row
// by row, its value's pixel the pixel.
class FCN_ComputePixmap : public TQBFunction {
  QB_NODE_CLASS(FCN_ComputePixmap, TQBFunction)
 protected:
  void DoExecute() override {
    if (!EvalChild(0) || !EvalChild(1)) return;
    CheckSymbol(2);
    CheckSymbol(3);
    int32_t w, h;
    ArgCursor().GetPositiveInt32(w).GetPositiveInt32(h);
    CheckPixmapSize(w, h);
    TQBExprNode& expression = *GetExprChild(4);
    TQBExprNodeList xNodes, yNodes;
    FindSymbolNodes(&expression, static_cast<const TQBSymbolExprNode*>(GetExprChild(2))->Symbol, xNodes);
    FindSymbolNodes(&expression, static_cast<const TQBSymbolExprNode*>(GetExprChild(3))->Symbol, yNodes);
    TQBPixmap image = TQBPixmap::CreateUninitialized(w, h);
    for (int32_t y = 0; y < h; ++y) {
      PopulateSymbolNodes(yNodes, NewInteger(y));
      TQBPixel* row = image.Row(y);
      for (int32_t x = 0; x < w; ++x) {
        PopulateSymbolNodes(xNodes, NewInteger(x));
        expression.Evaluate();
        RaiseIfFailure(expression.Value.get());
        if (!expression.Value) RaiseInternalError();
        row[x] = expression.Value->ToPixel();
      }
    }
    Value = NewPixmap(image);
  }
};
QB_REGISTER_FUNCTION(FCN_ComputePixmap, FunctionAttribute(u"ComputePixmap"), CategoryAttribute(fcPixmaps),
                     ArgCountAttribute(5))
