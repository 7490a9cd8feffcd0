// The 3D object functions: the placed objects (stock surfaces, solids, OBJ models, coordinate axes), each a payload
// of its class with an own setup procedure that places the new drawable; curve through points in 2D or 3D; arrow.
// The vectors are checked on the worker, so a bad call sends nothing and leaves nothing in the scene.
#include <memory>

#include "DiagramHost.h"
#include "QBFcnFamilies.h"
#include "GeometricObject3D.h"
#include "ObjFile.h"
#include "QBCharClass.h"
#include "QBFcnVisualization.h"
#include "QBRealVector.h"
#include "View2D.h"
#include "XYPlot.h"
#include "ZglMatrices.h"

namespace {

// A vector of the language as the 3D layer's single-precision vector; any other length than 3 raises "Vector must
// be three-dimensional.".
zglv Vector3(const TRealVector& AValue) {
  if (AValue.Dimension() != 3) Raise(TMsg::VectorNotThreeDimensional);
  return zglv(static_cast<float>(AValue[0]), static_cast<float>(AValue[1]), static_cast<float>(AValue[2]));
}

TRealVector Vec(long double AX, long double AY, long double AZ) { return TRealVector({AX, AY, AZ}); }

// What the placed objects read: position, scale, direction and rotation (degrees), checked and converted.
struct TPlacement {
  zglv Position, Scale{1, 1, 1}, Direction{0, 0, 1};
  float Rotation = 0;
};

TVisSetupProc3D PlaceProc(const TPlacement& APlacement) {
  return [APlacement](TSceneHost&, TDrawable3D& ADrawable) {
    auto* g = dynamic_cast<TGeometricObject3D*>(&ADrawable);
    if (!g) return;
    g->SetPosition(APlacement.Position);
    g->SetScale(APlacement.Scale);
    g->SetDirection(APlacement.Direction);
    g->SetRotation(APlacement.Rotation);
  };
}

// Position, scale, direction and rotation from the cursor, with the defaults given.
TArgCursor ReadPlacement(TArgCursor ACursor, TPlacement& APlacement, const TRealVector& ADefaultScale) {
  TRealVector position, scale, direction;
  long double rotation = 0;
  ACursor = ACursor.GetRealVectorOpt(position, Vec(0, 0, 0))
                .GetRealVectorOpt(scale, ADefaultScale)
                .GetRealVectorOpt(direction, Vec(0, 0, 1))
                .GetRealOpt(rotation, 0);
  APlacement.Position = Vector3(position);
  APlacement.Scale = Vector3(scale);
  APlacement.Direction = Vector3(direction);
  APlacement.Rotation = static_cast<float>(rotation);
  return ACursor;
}

}  // namespace

// The stock surfaces placed by position, scale, direction and rotation: ellipsoid, cylinder, cone, plane, disk3D.
class TPlacedObjectFunction : public TQBVisualizationFunction {
 public:
  using TQBVisualizationFunction::TQBVisualizationFunction;

 protected:
  virtual const char16_t* ObjectClass() const = 0;
  virtual TRealVector DefaultScale() const { return Vec(1, 1, 1); }
  void SimpleFunction() override {
    TPlacement placement;
    ReadPlacement(ArgCursor(), placement, DefaultScale()).CheckNoMoreArgs();
    FVisual = TVisual::Create3D(TVisualKind::vkObject3D, CreateObject3DData(ObjectClass(), String(), String()),
                                nullptr, PlaceProc(placement));
    TQBVisualizationFunction::SimpleFunction();
  }
};

#define QB_PLACED_OBJECT(CLASS, NAME, OBJECTCLASS)                                 \
  class CLASS : public TPlacedObjectFunction {                                     \
    QB_NODE_CLASS(CLASS, TPlacedObjectFunction)                                    \
   protected:                                                                      \
    const char16_t* ObjectClass() const override { return OBJECTCLASS; }           \
  };                                                                               \
  QB_REGISTER_FUNCTION(CLASS, FunctionAttribute(NAME), CategoryAttribute(fcVisualization))
QB_PLACED_OBJECT(FCN_Cylinder, u"cylinder", u"TCylinder")
QB_PLACED_OBJECT(FCN_Cone, u"cone", u"TCone")
QB_PLACED_OBJECT(FCN_Plane, u"plane", u"TPlane")
QB_PLACED_OBJECT(FCN_Disk3D, u"disk3D", u"TDisk")
#undef QB_PLACED_OBJECT

// ellipsoid([position], [axis lengths (1, 2, 3)], [direction], [rotation]).
class FCN_Ellipsoid : public TPlacedObjectFunction {
  QB_NODE_CLASS(FCN_Ellipsoid, TPlacedObjectFunction)
 protected:
  const char16_t* ObjectClass() const override { return u"TEllipsoid"; }
  TRealVector DefaultScale() const override { return Vec(1, 2, 3); }
};
QB_REGISTER_FUNCTION(FCN_Ellipsoid, FunctionAttribute(u"ellipsoid"), CategoryAttribute(fcVisualization))

// sphere([centre], [radius]).
class FCN_Sphere : public TQBVisualizationFunction {
  QB_NODE_CLASS(FCN_Sphere, TQBVisualizationFunction)
 protected:
  void SimpleFunction() override {
    TRealVector centre;
    long double radius = 1;
    ArgCursor().GetRealVectorOpt(centre, Vec(0, 0, 0)).GetPositiveRealOpt(radius, 1).CheckNoMoreArgs();
    const zglv position = Vector3(centre);
    const float r = static_cast<float>(radius);
    FVisual = TVisual::Create3D(TVisualKind::vkObject3D, CreateObject3DData(u"TSphere", String(), String()), nullptr,
                                [position, r](TSceneHost&, TDrawable3D& ADrawable) {
                                  if (auto* g = dynamic_cast<TGeometricObject3D*>(&ADrawable)) g->SetPosition(position);
                                  if (auto* s = dynamic_cast<IRadius3D*>(&ADrawable)) s->SetRadius(r);
                                });
    TQBVisualizationFunction::SimpleFunction();
  }
};
QB_REGISTER_FUNCTION(FCN_Sphere, FunctionAttribute(u"sphere"), CategoryAttribute(fcVisualization))

// InfinitePlane([point], [normal]).
class FCN_InfinatePlane : public TQBVisualizationFunction {
  QB_NODE_CLASS(FCN_InfinatePlane, TQBVisualizationFunction)
 protected:
  void SimpleFunction() override {
    TRealVector point, normal;
    ArgCursor().GetRealVectorOpt(point, Vec(0, 0, 0)).GetRealVectorOpt(normal, Vec(0, 0, 1)).CheckNoMoreArgs();
    const zglv p = Vector3(point), n = Vector3(normal);
    FVisual = TVisual::Create3D(TVisualKind::vkObject3D, CreateObject3DData(u"TInfinitePlane", String(), String()),
                                nullptr, [p, n](TSceneHost&, TDrawable3D& ADrawable) {
                                  auto* g = dynamic_cast<TGeometricObject3D*>(&ADrawable);
                                  if (!g) return;
                                  g->SetPosition(p);
                                  g->SetDirection(n);
                                });
    TQBVisualizationFunction::SimpleFunction();
  }
};
QB_REGISTER_FUNCTION(FCN_InfinatePlane, FunctionAttribute(u"InfinitePlane"), CategoryAttribute(fcVisualization))

// solid(name, [position], [scale], [direction], [rotation]): a built-in solid, else a model of the resource library.
class FCN_Solid : public TQBVisualizationFunction {
  QB_NODE_CLASS(FCN_Solid, TQBVisualizationFunction)
 protected:
  void SimpleFunction() override {
    String name;
    TPlacement placement;
    ReadPlacement(ArgCursor().GetString(name), placement, Vec(1, 1, 1)).CheckNoMoreArgs();
    FVisual = TVisual::Create3D(TVisualKind::vkObject3D, CreateModelData(name), nullptr, PlaceProc(placement));
    TQBVisualizationFunction::SimpleFunction();
  }
};
QB_REGISTER_FUNCTION(FCN_Solid, FunctionAttribute(u"solid"), CategoryAttribute(fcVisualization))

// model(OBJ text, [position], [scale], [direction], [rotation]). The text is parsed here first, so a bad model
// fails before anything is sent.
class FCN_Model : public TQBVisualizationFunction {
  QB_NODE_CLASS(FCN_Model, TQBVisualizationFunction)
 protected:
  void SimpleFunction() override {
    String text;
    TPlacement placement;
    ReadPlacement(ArgCursor().GetString(text), placement, Vec(1, 1, 1)).CheckNoMoreArgs();
    std::vector<GLfloat6> mesh;
    LoadObjFile(SplitObjLines(text), mesh);
    FVisual = TVisual::Create3D(TVisualKind::vkObject3D, CreateObject3DData(u"TObjModel", String(), text), nullptr,
                                PlaceProc(placement));
    TQBVisualizationFunction::SimpleFunction();
  }
};
QB_REGISTER_FUNCTION(FCN_Model, FunctionAttribute(u"model"), CategoryAttribute(fcVisualization))

// CoordinateAxes([o], [u], [v], [w]): axes through o along u, v and w (neither orthogonal nor unit vectors needed).
class FCN_CoordinateAxes : public TQBVisualizationFunction {
  QB_NODE_CLASS(FCN_CoordinateAxes, TQBVisualizationFunction)
 protected:
  void SimpleFunction() override {
    TRealVector o, u, v, w;
    ArgCursor()
        .GetRealVectorOpt(o, Vec(0, 0, 0))
        .GetRealVectorOpt(u, Vec(1, 0, 0))
        .GetRealVectorOpt(v, Vec(0, 1, 0))
        .GetRealVectorOpt(w, Vec(0, 0, 1))
        .CheckNoMoreArgs();
    const zglm4 matrix = TranslationMatrix(Vector3(o)) * zglm4(zglm::CreateFromColumns(Vector3(u), Vector3(v), Vector3(w)));
    FVisual = TVisual::Create3D(TVisualKind::vkObject3D, CreateObject3DData(u"TAxes", String(), String()), nullptr,
                                [matrix](TSceneHost&, TDrawable3D& ADrawable) {
                                  auto* g = dynamic_cast<TGeometricObject3D*>(&ADrawable);
                                  if (!g) return;
                                  g->SetManualMatrix(matrix);
                                  g->SetUseManualMatrix(true);
                                });
    TQBVisualizationFunction::SimpleFunction();
  }
};
QB_REGISTER_FUNCTION(FCN_CoordinateAxes, FunctionAttribute(u"CoordinateAxes"), CategoryAttribute(fcVisualization))

// curve(points): a polyline without markers in a diagram for (x, y) points, a space curve for (x, y, z) points,
// a coloured one for (x, y, z, colour).
class FCN_Curve : public TQBVisualizationFunction {
  QB_NODE_CLASS(FCN_Curve, TQBVisualizationFunction)
 protected:
  void SimpleFunction() override {
    int32_t dim = 0;
    const std::vector<double> coords = ArgCursor().GetPointCoords(dim);
    if (dim == 2) {
      struct TRanges {
        TDataRange X, Y;
      };
      auto ranges = std::make_shared<TRanges>();
      std::vector<TQBR2> points;
      points.reserve(coords.size() / 2);
      for (size_t i = 0; i + 1 < coords.size(); i += 2) points.emplace_back(coords[i], coords[i + 1]);
      auto data = CreateScatterDataR2(std::move(points), &ranges->X, &ranges->Y);
      FVisual = TVisual::Create2D(
          TVisualKind::vkXYPlot, std::move(data),
          [ranges](TDiagramHost& AHost, TDrawable&) {
            // The span as it is, also when it is zero.
            const TDataRange& x = ranges->X;
            const TDataRange& y = ranges->Y;
            AHost.View().Set(x.Min - 0.1 * x.Span(), x.Max + 0.1 * x.Span(), y.Min - 0.1 * y.Span(),
                             y.Max + 0.1 * y.Span(), true);
          },
          [](TDiagramHost&, TDrawable& ADrawable) {
            auto* plot = dynamic_cast<TXYPlot*>(&ADrawable);
            if (!plot) return;
            plot->SetPoints(false);
            plot->SetPointSize(6);
            plot->SetLines(true);
          });
    } else if (dim == 3) {
      std::vector<TQBR3> points;
      points.reserve(coords.size() / 3);
      for (size_t i = 0; i + 2 < coords.size(); i += 3) points.emplace_back(coords[i], coords[i + 1], coords[i + 2]);
      FVisual = TVisual::Create3D(TVisualKind::vkSpaceCurve, CreateCurveDataR3(points));
    } else if (dim == 4) {
      FVisual = TVisual::Create3D(TVisualKind::vkSpaceCurve, CreateCurveDataR3c(coords));
    } else {
      Raise(TMsg::CurveDataForm);
    }
    TQBVisualizationFunction::SimpleFunction();
  }
};
QB_REGISTER_FUNCTION(FCN_Curve, FunctionAttribute(u"curve"), CategoryAttribute(fcVisualization))

// arrow(v), arrow(a, v) or arrow(a, "to", b): in a diagram for two-dimensional points, in a scene for three.
class FCN_Arrow : public TQBVisualizationFunction {
  QB_NODE_CLASS(FCN_Arrow, TQBVisualizationFunction)
 protected:
  void SimpleFunction() override {
    TRealVector a, v;
    switch (ArgCursor().ArgCount()) {
      case 1:
        ArgCursor().GetRealVector(v);
        a = TRealVector(v.Dimension(), 0);
        break;
      case 2:
        ArgCursor().GetRealVector(a).GetRealVector(v);
        // The tip must exist: a and v of one dimension.
        (void)(a + v);
        break;
      case 3: {
        TRealVector b;
        String word;
        ArgCursor().GetRealVector(a).GetString(word).GetRealVector(b);
        if (TextToLower(word) != u"to") Raise(TMsg::InvalidFcnArgs);
        v = b - a;
        break;
      }
      default:
        Raise(TMsg::InvalidFcnArgs);
    }
    if (a.Dimension() == 2)
      FVisual = TVisual::Create2D(TVisualKind::vkArrow, CreateArrowDataR2(a, v));
    else if (a.Dimension() == 3)
      FVisual = TVisual::Create3D(TVisualKind::vkArrow, CreateArrowDataR3(a, v));
    else
      Raise(TMsg::InvalidFcnArgs);
    TQBVisualizationFunction::SimpleFunction();
  }
};
QB_REGISTER_FUNCTION(FCN_Arrow, FunctionAttribute(u"arrow"), CategoryAttribute(fcVisualization))
