// The geometric primitives drawn into the current diagram: line segments, rectangles, circles, disks, polygons,
// texts and embedded pixmaps; a text or a pixmap at a point of space goes into the current scene instead.
#include <memory>

#include "DiagramHost.h"
#include "GeometricObject3D.h"
#include "Geometry.h"
#include "QBArgCursor.h"
#include "QBArgErrors.h"
#include "QBBooleanValues.h"
#include "QBFcnMgr.h"
#include "QBFcnVisualization.h"
#include "QBMessages.h"
#include "QBPixmapValues.h"

namespace {

// The fill of a new circle or disk: 0 shows only the outline.
TVisSetupProc2D FillOpacity(uint8_t AOpacity) {
  return [AOpacity](TDiagramHost&, TDrawable& ADrawable) {
    auto* geometry = dynamic_cast<TGeometry*>(&ADrawable);
    if (!geometry) RaiseInvalidClassTypecast();
    geometry->Style().SetOpacity(AOpacity);
  };
}

zglv Single(const TRealVector& AVector) {
  return zglv(static_cast<float>(AVector[0]), static_cast<float>(AVector[1]), static_cast<float>(AVector[2]));
}

// The placement of a text or an image rectangle in space. The direction is checked here, on the worker: a wrong
// one found by the procedure would leave the object in the scene and the call failed. A text facing the screen is
// read at a screen size of its own wherever it stands.
TVisSetupProc3D PlaceInSpace(const TRealVector& APosition, const TRealVector& ADirection, long double AAngle,
                             const zglv* AScale, bool AFaceScreen = false) {
  if (ADirection.Dimension() != 3) Raise(TMsg::VectorNotThreeDimensional);
  const zglv position = Single(APosition), direction = Single(ADirection);
  const auto angle = static_cast<float>(AAngle);
  const bool scaled = AScale != nullptr;
  const zglv scale = scaled ? *AScale : zglv(1, 1, 1);
  return [=](TSceneHost&, TDrawable3D& ADrawable) {
    auto* object = dynamic_cast<TGeometricObject3D*>(&ADrawable);
    if (!object) RaiseInvalidClassTypecast();
    object->SetPosition(position);
    if (scaled) object->SetScale(scale);
    object->SetDirection(direction);
    object->SetRotation(angle);
    if (AFaceScreen) {
      TQuorbexStructure facing;
      facing.Add(u"facescreen", std::make_unique<TQuorbexBoolean>(true));
      object->Configure(facing);
    }
  };
}

const TRealVector UpDirection{0, 0, 1};

}  // namespace

// LineSegment(a, b)
class FCN_LineSegment : public TQBVisualizationFunction {
  QB_NODE_CLASS(FCN_LineSegment, TQBVisualizationFunction)
 protected:
  void SimpleFunction() override {
    TRealVector a, b;
    ArgCursor().GetRealVector(a).GetRealVector(b).CheckNoMoreArgs();
    auto data = std::make_unique<TLineDataR2>();
    data->a = TPointD(a);
    data->b = TPointD(b);
    FVisual = TVisual::Create2D(TVisualKind::vkLine, std::move(data));
    TQBVisualizationFunction::SimpleFunction();
  }
};
QB_REGISTER_FUNCTION(FCN_LineSegment, FunctionAttribute(u"LineSegment"), CategoryAttribute(fcVisualization))

// rectangle(p, w [, h]): p is the upper-left corner; h defaults to w (a square); no sign check.
class FCN_Rectangle : public TQBVisualizationFunction {
  QB_NODE_CLASS(FCN_Rectangle, TQBVisualizationFunction)
 protected:
  void SimpleFunction() override {
    TRealVector p;
    long double w = 0, h = 0;
    const TArgCursor next = ArgCursor().GetRealVector(p).GetReal(w);
    next.GetRealOpt(h, w).CheckNoMoreArgs();
    auto data = std::make_unique<TRectangleData>();
    data->a = TPointD(p);
    data->w = w;
    data->h = h;
    FVisual = TVisual::Create2D(TVisualKind::vkRectangle, std::move(data));
    TQBVisualizationFunction::SimpleFunction();
  }
};
QB_REGISTER_FUNCTION(FCN_Rectangle, FunctionAttribute(u"rectangle"), CategoryAttribute(fcVisualization))

namespace {

// circle(c [, r]) and disk(c [, r]): the same payload, an outline or an opaque fill.
std::unique_ptr<TVisual> CircleVisual(const TArgCursor& ACursor, uint8_t AFillOpacity) {
  TRealVector c;
  long double r = 1;
  ACursor.GetRealVector(c).GetPositiveRealOpt(r, 1).CheckNoMoreArgs();
  auto data = std::make_unique<TCircleData>();
  data->a = TPointD(c);
  data->r = r;
  return TVisual::Create2D(TVisualKind::vkCircle, std::move(data), nullptr, FillOpacity(AFillOpacity));
}

}  // namespace

class FCN_Circle : public TQBVisualizationFunction {
  QB_NODE_CLASS(FCN_Circle, TQBVisualizationFunction)
 protected:
  void SimpleFunction() override {
    FVisual = CircleVisual(ArgCursor(), 0);
    TQBVisualizationFunction::SimpleFunction();
  }
};
QB_REGISTER_FUNCTION(FCN_Circle, FunctionAttribute(u"circle"), CategoryAttribute(fcVisualization))

class FCN_Disk : public TQBVisualizationFunction {
  QB_NODE_CLASS(FCN_Disk, TQBVisualizationFunction)
 protected:
  void SimpleFunction() override {
    FVisual = CircleVisual(ArgCursor(), 255);
    TQBVisualizationFunction::SimpleFunction();
  }
};
QB_REGISTER_FUNCTION(FCN_Disk, FunctionAttribute(u"disk"), CategoryAttribute(fcVisualization))

// polygon(points): the vertices, in a new diagram with a tenth of each span as margin (a zero span counts as 1).
class FCN_Polygon : public TQBVisualizationFunction {
  QB_NODE_CLASS(FCN_Polygon, TQBVisualizationFunction)
 protected:
  void SimpleFunction() override {
    TDataRange x, y;
    auto data = CreateScatterDataR2(ArgCursor().GetPoints2D(), &x, &y);
    FVisual = TVisual::Create2D(TVisualKind::vkPolygon, std::move(data), [x, y](TDiagramHost& AHost, TDrawable&) {
      const double sx = x.SpanOrUnit(), sy = y.SpanOrUnit();
      AHost.View().Set(x.Min - 0.1 * sx, x.Max + 0.1 * sx, y.Min - 0.1 * sy, y.Max + 0.1 * sy, true);
    });
    TQBVisualizationFunction::SimpleFunction();
  }
};
QB_REGISTER_FUNCTION(FCN_Polygon, FunctionAttribute(u"polygon"), CategoryAttribute(fcVisualization))

// text(p, s [, d [, angle]]): at a point of the diagram, or of the scene facing d and turned by angle (degrees).
class FCN_Text : public TQBVisualizationFunction {
  QB_NODE_CLASS(FCN_Text, TQBVisualizationFunction)
 protected:
  void SimpleFunction() override {
    TRealVector p, d;
    String s;
    long double angle = 0;
    ArgCursor().GetRealVector(p).GetString(s).GetRealVectorOpt(d, UpDirection).GetRealOpt(angle, 0).CheckNoMoreArgs();
    const int32_t n = p.Dimension();
    if (n != 2 && n != 3) RaiseInvalidFcnArgs();
    auto data = std::make_unique<TTextData>();
    data->Text = s;
    if (n == 2) {
      data->Position = TPointD(p);
      FVisual = TVisual::Create2D(TVisualKind::vkText, std::move(data));
    } else {
      // Without a direction of its own the text is a label to read: it faces the viewer.
      const bool facing = d == UpDirection && angle == 0;
      FVisual = TVisual::Create3D(TVisualKind::vkText, std::move(data), nullptr,
                                  PlaceInSpace(p, d, angle, nullptr, facing));
    }
    TQBVisualizationFunction::SimpleFunction();
  }
};
QB_REGISTER_FUNCTION(FCN_Text, FunctionAttribute(u"text"), CategoryAttribute(fcVisualization))

// EmbedPixmap(P, p [, w [, h [, d [, angle]]]]): the picture w wide from p rightwards and h high from p downwards
// (h = 0 keeps the picture's aspect ratio); at a point of space an image rectangle scaled to w × h.
class FCN_EmbedPixmap : public TQBVisualizationFunction {
  QB_NODE_CLASS(FCN_EmbedPixmap, TQBVisualizationFunction)
 protected:
  void SimpleFunction() override {
    TQBPixmap pixmap;
    TRealVector p, d;
    long double w = 10, h = 0, angle = 0;
    ArgCursor()
        .GetPixmap(pixmap)
        .GetRealVector(p)
        .GetPositiveRealOpt(w, 10)
        .GetNonNegativeRealOpt(h, 0)
        .GetRealVectorOpt(d, UpDirection)
        .GetRealOpt(angle, 0)
        .CheckNoMoreArgs();
    const int32_t n = p.Dimension();
    if ((n != 2 && n != 3) || pixmap.Width() == 0) RaiseInvalidFcnArgs();
    if (h == 0) h = w * pixmap.Height() / pixmap.Width();
    auto data = std::make_unique<TPixmapData>();
    data->Pixmap = std::move(pixmap);
    if (n == 2) {
      const long double x = p[0], y = p[1];
      data->Rect = TRectD(static_cast<double>(x), static_cast<double>(y - h), static_cast<double>(x + w),
                          static_cast<double>(y));
      FVisual = TVisual::Create2D(TVisualKind::vkPixmap, std::move(data));
    } else {
      const zglv scale(1, static_cast<float>(w), static_cast<float>(h));
      FVisual = TVisual::Create3D(TVisualKind::vkPixmap, std::move(data), nullptr, PlaceInSpace(p, d, angle, &scale));
    }
    TQBVisualizationFunction::SimpleFunction();
  }
};
QB_REGISTER_FUNCTION(FCN_EmbedPixmap, FunctionAttribute(u"EmbedPixmap"),
                     CategoryAttribute(fcVisualization, fcPixmaps))
