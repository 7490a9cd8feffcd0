// The 3D object functions, surface and the 3D drawable builders: the language's calls through the front end's
// target selector into scene controls (payloads, placements, what a bad call leaves), and the builders one by one
// (classes by data, colours, shared arrays, the registry after a failure). Nothing here draws: the controls are
// not shown, and the drawables wait for a set-up that never comes (Visual3DShot draws through the program).
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "Arrow3D.h"
#include "Builders3D.h"
#include "ClientVisuals.h"
#include "Curves.h"
#include "DiagramHost.h"
#include "ObjFile.h"
#include "SceneBuilders.h"
#include "QBFormat.h"
#include "ScatterPlots.h"
#include "Solids.h"
#include "Surfaces.h"
#include "TextRects.h"
#include "VectorField3D.h"
#include "VisCtl3D.h"
#include "functions/KernelSession.h"

namespace {

// Scenes as views of their own; diagrams are not asked for here.
class TSceneFactory : public IVisualControlFactory {
 public:
  // Owning pointers keep each view at a fixed address while the vector grows, so the references
  // handed out below stay valid as more scenes are opened.
  std::vector<std::unique_ptr<TVisCtl3D>> Scenes;
  TDiagramHost& NewPopupDiagram(const String&) override { throw Exception(u"no diagrams"); }
  TDiagramHost& NewNamedDiagram(const String&) override { throw Exception(u"no diagrams"); }
  TDiagramHost& NewTemporaryDiagram() override { throw Exception(u"no diagrams"); }
  // Each request makes a further view, named and temporary ones too, so the length of Scenes
  // counts the scenes asked for. The caption is kept as the window title for the checks.
  TSceneHost& NewPopupScene(const String& ACaption) override {
    Scenes.push_back(std::make_unique<TVisCtl3D>());
    Scenes.back()->setWindowTitle(QString::fromStdU16String(ACaption));
    return *Scenes.back();
  }
  TSceneHost& NewNamedScene(const String& AName) override { return NewPopupScene(AName); }
  TSceneHost& NewTemporaryScene() override { return NewPopupScene(u"temporary"); }
  void RemoveTemporaryControls() override {}
  // The holders' operations are not asked for here.
  void RemoveHolder(TVisCtl&) override {}
  void ShowHolder(TVisCtl&) override {}
  void* SettingsParent() override { return nullptr; }
  void SceneClientSize(TSceneHost&, int32_t&, int32_t&) override {}
  void SaveSceneImage(TSceneHost&, const String&, int32_t, int32_t) override {}
};

// A kernel whose visual commands the front end's selector carries out, with the payloads they brought.
class Visual3D : public ::testing::Test {
 protected:
  // Declared before the selector and the session, so it is destroyed after both: the selector
  // holds a reference to it.
  TSceneFactory Factory;
  TClientVisuals Visuals{Factory};
  TKernelSession S;
  std::vector<std::string> Kinds;
  std::unique_ptr<TVisualData> LastData;

  void SetUp() override {
    S.Kernel.SetOnCommand([this](uint32_t ACommand, intptr_t AParam1, intptr_t AParam2, intptr_t AParam3,
                                 intptr_t) -> TCmdRes {
      // Commands other than adding a visual go back to the kernel as not handled, and leave Kinds
      // and LastData untouched.
      if (ACommand != pcAddVisual) return TCmdRes::Unhandled();
      auto* visual = reinterpret_cast<TVisual*>(AParam1);
      // Noted before the selector runs, so an entry means that a command was sent, whatever the
      // front end then makes of it.
      Kinds.push_back(std::to_string(int(visual->Kind)));
      // The selector must run before the payload is moved out below, or it would find the visual
      // without its data.
      const bool handled = Visuals.VisualCommand(ACommand, AParam1, AParam2, AParam3);
      // Kept for the checks: the payload is the sender's and goes after the command.
      LastData = std::move(visual->Data);
      return handled;
    });
  }
  // Needs at least one scene: back() on an empty vector is undefined, so a test calls this only
  // after an Eval that opened one.
  TVisCtl3D& Scene() { return *Factory.Scenes.back(); }
  // The newest top-level object of the last scene.
  template <class T>
  T* Newest() {
    // Goes backwards and skips objects with a parent, such as an arrow's parts. The cast is tried
    // on the first top-level object only: if that has another class the result is null, and older
    // objects are not searched.
    for (int32_t i = Scene().ObjectCount() - 1; i >= 0; --i)
      if (!Scene().GetObject(i)->Parent()) return dynamic_cast<T*>(Scene().GetObject(i));
    return nullptr;
  }
};

TEST_F(Visual3D, PlacedObjectsArriveRedAndPlaced) {
  // A failed program evaluates to a text beginning with "failure". rfind with position 0 looks at
  // the start only, so npos means that the call succeeded.
  ASSERT_EQ(S.Eval("sphere(❨1, 2, 3❩, 0.5)").rfind("failure", 0), std::string::npos);
  ASSERT_EQ(Factory.Scenes.size(), 1u);
  EXPECT_EQ(Scene().windowTitle().toStdString(), "Unnamed scene 1");
  auto* sphere = Newest<TSphere>();
  ASSERT_NE(sphere, nullptr);
  EXPECT_TRUE(sphere->Position() == zglv(1, 2, 3));
  EXPECT_EQ(sphere->Radius(), 0.5f);
  EXPECT_EQ(sphere->Color(), TColor(255));

  S.Eval("ellipsoid()");
  auto* e = Newest<TEllipsoid>();
  ASSERT_NE(e, nullptr);
  // Called without arguments, the ellipsoid takes the half-axes 1, 2 and 3 as its scale, so the
  // three directions can be told apart.
  EXPECT_TRUE(e->Scale() == zglv(1, 2, 3));
  S.Eval("cylinder(❨0, 0, 1❩, ❨2, 2, 3❩, ❨1, 0, 0❩, 90)");
  auto* c = Newest<TCylinder>();
  ASSERT_NE(c, nullptr);
  EXPECT_TRUE(c->Position() == zglv(0, 0, 1) && c->Scale() == zglv(2, 2, 3) && c->Direction() == zglv(1, 0, 0));
  EXPECT_EQ(c->Rotation(), 90);
  S.Eval("solid(\"pyramid\", ❨1, 0, 0❩)");
  auto* p = Newest<TSolidPyramid>();
  ASSERT_NE(p, nullptr);
  EXPECT_TRUE(p->Position() == zglv(1, 0, 0));
  S.Eval("InfinitePlane(❨0, 0, 1❩, ❨0, 1, 0❩)");
  auto* plane = Newest<TInfinitePlane>();
  ASSERT_NE(plane, nullptr);
  EXPECT_TRUE(plane->Direction() == zglv(0, 1, 0));
  // Five calls gave five scenes: none of them added its object to a scene that was already there.
  EXPECT_EQ(Factory.Scenes.size(), 5u);
}

TEST_F(Visual3D, CoordinateAxesTakeTheirBasisAsManualMatrix) {
  S.Eval("CoordinateAxes(❨1, 1, 1❩, ❨2, 0, 0❩, ❨0, 1, 0❩, ❨0, 0, 1❩)");
  TGeometricObject3D* axes = nullptr;
  // The scene has coordinate axes of its own with the same class name, so the search must leave
  // out Scene().Axes() to find the object that the call added.
  for (int32_t i = 0; i < Scene().ObjectCount(); ++i)
    if (Scene().GetObject(i)->ClassName() == u"TAxes" && Scene().GetObject(i) != Scene().Axes())
      axes = dynamic_cast<TGeometricObject3D*>(Scene().GetObject(i));
  ASSERT_NE(axes, nullptr);
  EXPECT_TRUE(axes->UseManualMatrix());
  // The first argument is the origin and the other three are the images of the unit vectors. Here
  // they only stretch x by 2, so the point (1, 0, 0) goes to (2, 0, 0) and then, moved by the
  // origin, to (3, 1, 1).
  const zglm4 expected = TranslationMatrix({1, 1, 1}) * ScaleMatrix(2, 1, 1);
  EXPECT_TRUE(axes->ManualMatrix() == expected);
  EXPECT_TRUE(axes->ObjectMatrix() == expected);
}

TEST_F(Visual3D, BadVectorsAndModelsSendNothing) {
  // Too few components, too many in a later argument, a vertex line with a single coordinate, and
  // a radius on the excluded border of the positive numbers.
  const struct {
    const char* Program;
    const char* Failure;
  } cases[] = {
      {"ellipsoid(❨0, 0❩)", "failure: Vector must be three-dimensional."},
      {"CoordinateAxes(❨0, 0, 0❩, ❨1, 0, 0, 0❩)", "failure: Vector must be three-dimensional."},
      {"model(\"v 1\")", "failure: Couldn't parse OBJ file at line 1. Vector is of too small dimension."},
      {"sphere(❨0, 0, 0❩, 0)", "failure: A positive real number was expected as argument 2, but \"0\" was given."},
  };
  for (const auto& c : cases) EXPECT_EQ(S.Eval(c.Program), c.Failure) << c.Program;
  // No kind was noted, so each call failed in the kernel before any command went out; the front
  // end had nothing to undo.
  EXPECT_TRUE(Kinds.empty());
  EXPECT_TRUE(Factory.Scenes.empty());
}

TEST_F(Visual3D, CurvesArrowsAndModels) {
  S.Eval("curve(❨❨0, 0, 0❩, ❨1, 1, 1❩❩)");
  auto* curve = Newest<TCurve3D>();
  ASSERT_NE(curve, nullptr);
  ASSERT_TRUE(curve->Data());
  EXPECT_EQ(curve->Data()->size(), 2u);
  // The drawable holds the payload's own array.
  EXPECT_EQ(curve->Data().get(), static_cast<TCurveDataR3*>(LastData.get())->Points.get());
  // A fourth component is the point's colour, 255 for the first and 255⋅65536 = 16711680 for the
  // second, and it makes the drawable a coloured curve instead of a plain one.
  S.Eval("curve(❨❨0, 0, 0, 255❩, ❨1, 1, 1, 255⋅65536❩❩)");
  ASSERT_NE(Newest<TColoredCurve3D>(), nullptr);
  ASSERT_EQ(S.Eval("arrow(❨0, 0, 0❩, \"TO\", ❨1, 1, 1❩)").rfind("failure", 0), std::string::npos);
  auto* arrow = Newest<TArrow>();
  ASSERT_NE(arrow, nullptr);
  EXPECT_TRUE(arrow->Vector() == zglv(1, 1, 1));
  // Head and line are drawables with a colour each, so the arrow's red has to reach both.
  EXPECT_EQ(arrow->Head()->Color(), TColor(255));
  EXPECT_EQ(arrow->Line()->Color(), TColor(255));
}

// A text at a point of space is a label to read and faces the viewer; given a direction of its own it lies in space.
TEST_F(Visual3D, TextsWithoutADirectionFaceTheViewer) {
  ASSERT_EQ(S.Eval("text(❨1, 2, 3❩, \"label\")").rfind("failure", 0), std::string::npos);
  auto* label = Newest<TTextRect>();
  ASSERT_NE(label, nullptr);
  EXPECT_TRUE(label->FaceScreen());
  EXPECT_TRUE(label->Position() == zglv(1, 2, 3));
  S.Eval("text(❨0, 0, 0❩, \"flat\", ❨1, 0, 0❩)");
  auto* flat = Newest<TTextRect>();
  ASSERT_NE(flat, nullptr);
  EXPECT_FALSE(flat->FaceScreen());
}

TEST_F(Visual3D, SurfacesSampleTheirGridInRoleOrder) {
  ASSERT_EQ(S.Eval("surface(y = x + z, ❨0, 1❩, ❨0, 2, 1❩)").rfind("failure", 0), std::string::npos);
  // Points into LastData, which the next visual command replaces; it has to be fetched again after
  // each Eval that draws.
  const auto* data = dynamic_cast<const TSurfaceData*>(LastData.get());
  ASSERT_NE(data, nullptr);
  // z is the first variable (u, varying fastest), x the second (v): points (v, u + v, u).
  EXPECT_EQ(data->Nx, 257);
  // The range from 0 to 2 in steps of 1 gives the points 0, 1 and 2; the range without a step gets
  // 257 points, that is 256 intervals.
  EXPECT_EQ(data->Ny, 3);
  ASSERT_EQ(data->Data->size(), 257u * 3);
  for (const auto& [i, j] : {std::pair(0, 0), std::pair(256, 0), std::pair(10, 2)}) {
    const float u = float(i) / 256, v = float(j);
    // Rows of 257 points follow one another. For (10, 2) the index is 2 · 257 + 10 = 524, with u =
    // 10/256 = 0.0390625 and v = 2, so the point is (2, 2.0390625, 0.0390625).
    const zglv p = (*data->Data)[size_t(j) * 257 + size_t(i)];
    EXPECT_FLOAT_EQ(p.x, v);
    EXPECT_FLOAT_EQ(p.y, u + v);
    EXPECT_FLOAT_EQ(p.z, u);
  }
  auto* s = Newest<TCustomSurface>();
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->Data().get(), data->Data.get());
  EXPECT_EQ(s->Color(), TColor(255));
  // The domain names the range of u first and that of v second, the same order as the grid.
  EXPECT_TRUE(s->Domain() == TRectDom::Create(0, 1, 0, 2));

  S.Eval("surface(z = x⋅y, ❨0, 1, 0.25❩, ❨0, 2❩)");
  data = dynamic_cast<const TSurfaceData*>(LastData.get());
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(data->Nx, 5);
  EXPECT_EQ(data->Ny, 257);
  // Holes where the value is no real number.
  S.Eval("surface(z = sqrt(x), ❨−1, 1❩, ❨0, 1❩)");
  data = dynamic_cast<const TSurfaceData*>(LastData.get());
  ASSERT_NE(data, nullptr);
  // x runs along the first row from −1 at index 0 to 1 at index 256, so the row starts with the
  // root of −1, kept as NaN, and ends with 1.
  EXPECT_TRUE(std::isnan((*data->Data)[0].z));
  EXPECT_FLOAT_EQ((*data->Data)[256].z, 1);
  // Four components everywhere: a coloured surface.
  S.Eval("surface([0, 1] × [0, 1, 2] @ ((u, v) ↦ ❨u, v, u⋅v, 255❩))");
  const auto* coloured = dynamic_cast<const TColoredSurfaceData*>(LastData.get());
  ASSERT_NE(coloured, nullptr);
  EXPECT_EQ(coloured->Nx, 257);
  EXPECT_EQ(coloured->Ny, 2);
  // The colour number 255 arrives with its low byte, scaled to 1, in the third component.
  EXPECT_TRUE((*coloured->Data)[0].c == zglv(0, 0, 1));
  ASSERT_NE(Newest<TCustomColoredSurface>(), nullptr);
}

// The builders on one view.
class Build3D : public ::testing::Test {
 protected:
  std::unique_ptr<TVisCtl3D> View;
  void SetUp() override {
    View = std::make_unique<TVisCtl3D>();
  }
  template <class D>
  static std::unique_ptr<TVisual> Payload(TVisualKind AKind, std::unique_ptr<D> AData) {
    return TVisual::Create3D(AKind, std::move(AData));
  }
};

TEST_F(Build3D, TheDataClassDecidesTheScatterPlot) {
  auto cs = std::make_unique<TScatterDataR3cs>();
  cs->Points = {0, 0, 0, 255, 1};
  auto built = Build3DDrawable(*View, *Payload(TVisualKind::vkXYZPlot, std::move(cs)));
  ASSERT_NE(built, nullptr);
  EXPECT_EQ(built->ClassName(), u"TAdvScatterPlot");
  auto plain = std::make_unique<TScatterDataR3>();
  plain->Points = {TQBR3(1, 2, 3)};
  // The kinds are crossed on purpose: the plain data comes under the other kind and still gives
  // the simple plot, so the data class alone decides.
  built = Build3DDrawable(*View, *Payload(TVisualKind::vkXYZcsPlot, std::move(plain)));
  ASSERT_NE(built, nullptr);
  EXPECT_EQ(built->ClassName(), u"TSimpleScatterPlot");
  ASSERT_EQ(static_cast<TSimpleScatterPlot*>(built.get())->Data()->size(), 1u);
  const int32_t before = TDrawable3D::RegisteredCount();
  // Data of a foreign class gives null here, not an exception as for the kinds in the next test,
  // and registers no drawable.
  EXPECT_EQ(Build3DDrawable(*View, *Payload(TVisualKind::vkXYZPlot, std::make_unique<TTextData>())), nullptr);
  EXPECT_EQ(TDrawable3D::RegisteredCount(), before);
}

TEST_F(Build3D, FailuresLeaveTheRegistryAsItWas) {
  const int32_t before = TDrawable3D::RegisteredCount(), objects = View->ObjectCount();
  auto model = std::make_unique<TObject3DData>();
  model->ObjectClass = u"TObjModel";
  // The face names vertices 1 to 3 but only one is defined, so reading the model fails.
  model->Data = u"v 0 0 0\nf 1 2 3";
  EXPECT_THROW(Build3DDrawable(*View, *Payload(TVisualKind::vkObject3D, std::move(model))), EZglObjFileError);
  const struct {
    TVisualKind Kind;
    const char* Message;
  } cases[] = {
      {TVisualKind::vkArrow, "Invalid class typecast"},
      {TVisualKind::vkPixmap, "Invalid class typecast"},
      {TVisualKind::vkText, "Invalid class typecast"},
      {TVisualKind::vkVectorField, "Invalid class typecast"},
      {TVisualKind::vkObject3D, "Invalid class typecast"},
      {TVisualKind::vkSurface, "Unknown surface data class."},
      {TVisualKind::vkSpaceCurve, "Unknown space curve data class."},
  };
  for (const auto& c : cases) {
    try {
      // Circle data fits none of the listed kinds. The message tells a failed cast from a builder
      // that found no class for the data.
      Build3DDrawable(*View, *Payload(c.Kind, std::make_unique<TCircleData>()));
      ADD_FAILURE() << int(c.Kind);
    } catch (const Exception& e) {
      EXPECT_EQ(Utf16ToUtf8(e.Message()), c.Message) << int(c.Kind);
    }
  }
  // Compared after all eight failures, so a drawable left behind by any one of them would show in
  // the count.
  EXPECT_EQ(TDrawable3D::RegisteredCount(), before);
  EXPECT_EQ(View->ObjectCount(), objects);
}

TEST_F(Build3D, ObjectsVectorFieldsAndArrows) {
  auto object = std::make_unique<TObject3DData>();
  object->ObjectClass = u"TObjModel";
  auto built = Build3DDrawable(*View, *Payload(TVisualKind::vkObject3D, std::move(object)));
  EXPECT_EQ(built->Name(), u"Solid model");
  // A model without text is an empty mesh, not a parse error, and without a name it gets the
  // default one.
  EXPECT_TRUE(static_cast<TObjModel*>(built.get())->Mesh().empty());
  object = std::make_unique<TObject3DData>();
  object->ObjectClass = u"TSolidCube";
  object->Name = u"box";
  built = Build3DDrawable(*View, *Payload(TVisualKind::vkObject3D, std::move(object)));
  EXPECT_EQ(built->Name(), u"box");
  EXPECT_EQ(static_cast<TSolidCube*>(built.get())->Color(), TColor(255));

  for (const bool colored : {false, true}) {
    auto field = std::make_unique<TVectorFieldDataR3>();
    field->Vectors->push_back({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    field->Colored = colored;
    // A second reference to the array, taken before the field is moved away, keeps its address
    // comparable afterwards.
    const auto shared = field->Vectors;
    built = Build3DDrawable(*View, *Payload(TVisualKind::vkVectorField, std::move(field)));
    auto* f = static_cast<zgl::TVectorField*>(built.get());
    EXPECT_EQ(f->Data().get(), shared.get());
    EXPECT_EQ(f->PerVertexColors(), colored);
    EXPECT_EQ(f->ColorNotApplicable(), colored);
    EXPECT_EQ(f->Color(), TColor(255));
  }
  auto arrow = std::make_unique<TArrowDataR3>();
  arrow->a = {1, 2, 3};
  arrow->v = {0, 0, 2};
  built = Build3DDrawable(*View, *Payload(TVisualKind::vkArrow, std::move(arrow)));
  auto* a = static_cast<TArrow*>(built.get());
  EXPECT_TRUE(a->Position() == zglv(1, 2, 3) && a->Vector() == zglv(0, 0, 2));
  EXPECT_EQ(a->Head()->Color(), TColor(255));
  // The arrow's children are the view's; they go with it when the view removes it.
  View->AddObject(std::move(built));
  // Counted once the arrow is in the view, so the children are included. Removing it takes away
  // three objects: the arrow, its head and its line.
  const int32_t count = View->ObjectCount();
  View->RemoveObject(a);
  EXPECT_EQ(View->ObjectCount(), count - 3);
}

}  // namespace
