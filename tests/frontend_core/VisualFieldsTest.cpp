// Heat maps, vector fields and the 2D primitives as the recording front end sees them (payload, drawable, view on
// a headless 400 × 300 diagram), and the payloads' contents and setup procedures caught before any front end.
#include <gtest/gtest.h>

#include <sstream>

#include "Builders2D.h"
#include "DiagramHost.h"
#include "Drawable.h"
#include "GeometricObject3D.h"
#include "Geometry.h"
#include "QBFpMode.h"
#include "QBVisualization.h"
#include "SceneHost.h"
#include "functions/KernelSession.h"
#include "qbeval_record.h"

namespace {

// The worker's floating-point mode, in which a division by zero is an error, as on the kernel's worker.
class VisualFields : public ::testing::Test {
 protected:
  TFpModeScope FpMode{TFpMode::fpWorker};
  std::ostringstream Out;
  TRecordingFrontEnd FrontEnd{Out};
  TKernelSession S;

  void SetUp() override {
    S.Kernel.SetOnCommand([this](uint32_t ACommand, intptr_t AParam1, intptr_t AParam2, intptr_t, intptr_t) {
      return FrontEnd.Command(ACommand, AParam1, AParam2);
    });
  }
  std::string Run(const std::string& AProgram) {
    Out.str("");
    const std::string result = S.Eval(AProgram);
    return Out.str() + result;
  }
};

TEST_F(VisualFields, PayloadsDrawablesAndViews) {
  const struct {
    const char* Program;
    const char* Expected;
  } cases[] = {
      {"class(heatmap((x, y) ↦ x⋅y, ❨0, 1❩, ❨0, 1❩))",
       "fe|visual 2D vkHeatmap pixmap=224×224 x=0..1 y=0..1\nfe|drawable THeatmap\nfe|view -0.1 1.1 -0.1 1.1\n"
       "reference"},
      // 3.33… cells a side round to 3; the pixmap still spans the whole rectangle.
      {"class(heatmap((x, y) ↦ x⋅y, ❨0, 1, 0.3❩, ❨0, 1, 0.3❩))",
       "fe|visual 2D vkHeatmap pixmap=3×3 x=0..1 y=0..1\nfe|drawable THeatmap\nfe|view -0.1 1.1 -0.1 1.1\nreference"},
      {"class(VectorField((x, y) ↦ ❨y, −x❩, ❨0, 1, 0.25❩, ❨0, 1, 0.25❩))",
       "fe|visual 2D vkVectorField n=25\nfe|drawable TVectorField\nfe|view -0.1 1.1 -0.1 1.1\nreference"},
      // The point whose call fails is left out; the others stay.
      {"class(VectorField((x, y) ↦ ❨1/((x − 0.5)^2 + (y − 0.5)^2), 0❩, ❨0, 1, 0.25❩, ❨0, 1, 0.25❩))",
       "fe|visual 2D vkVectorField n=24\nfe|drawable TVectorField\nfe|view -0.1 1.1 -0.1 1.1\nreference"},
      // A zero span with a positive step: one column; a view of zero width is refused, so the view stays.
      {"class(VectorField((x, y) ↦ ❨y, −x❩, ❨0, 0, 1❩, ❨0, 1, 0.25❩))",
       "fe|visual 2D vkVectorField n=5\nfe|drawable TVectorField\nfe|view -10 10 -10 10\nreference"},
      {"VectorField(❨❨0, 0, 0, 1, 0, 0❩, ❨1, 1, 1, 0, 0, 1❩❩)",
       "fe|visual 3D vkVectorField n=2\nfailure: The front-end couldn't handle the visualization request."},
      {"class(rectangle(❨0, 0❩, 2))",
       "fe|visual 2D vkRectangle a=(0,0) w=2 h=2\nfe|drawable TRectangle\nfe|view -10 10 -10 10\nreference"},
      {"class(EmbedPixmap(CreatePixmap(200, 100), ❨0, 0❩))",
       "fe|visual 2D vkPixmap pixmap=200×100 rect=(0,-5,10,0)\nfe|drawable TPixmap\nfe|view -10 10 -10 10\nreference"},
      {"class(polygon(❨❨0, 1❩, ❨2, 1❩❩))",
       "fe|visual 2D vkPolygon n=2\nfe|drawable TPolygon\nfe|view -0.2 2.2 0.9 1.1\nreference"},
      {"class(LineSegment(❨0, 0❩, ❨1, 2❩))",
       "fe|visual 2D vkLine a=(0,0) b=(1,2)\nfe|drawable TLine\nfe|view -10 10 -10 10\nreference"},
      {"class(circle(❨1, 1❩))",
       "fe|visual 2D vkCircle a=(1,1) r=1\nfe|drawable TCircle\nfe|view -10 10 -10 10\nreference"},
      {"class(text(❨1, 2❩, \"s\"))",
       "fe|visual 2D vkText a=(1,2) text=s\nfe|drawable TText\nfe|view -10 10 -10 10\nreference"},
      {"text(❨1, 2, 3❩, \"s\")",
       "fe|visual 3D vkText a=(0,0) text=s\nfailure: The front-end couldn't handle the visualization request."},
      {"EmbedPixmap(CreatePixmap(2, 1), ❨1, 2, 3❩)",
       "fe|visual 3D vkPixmap pixmap=2×1 rect=(0,0,0,0)\nfailure: The front-end couldn't handle the visualization "
       "request."},
  };
  for (const auto& c : cases) EXPECT_EQ(Run(c.Program), c.Expected) << c.Program;
}

// Errors found on the worker send nothing.
TEST_F(VisualFields, RefusedCallsSendNothing) {
  const struct {
    const char* Program;
    const char* Expected;
  } cases[] = {
      {"heatmap((x, y) ↦ x, ❨1, 0❩, ❨0, 1❩)", "failure: Invalid function arguments."},
      {"heatmap((x, y) ↦ x, ❨0, 1, −0.5❩, ❨0, 1❩)", "failure: Invalid function arguments."},
      {"heatmap((x, y) ↦ x, ❨0, 1, 1e−9❩, ❨0, 1, 1e−9❩)", "failure: Too high resolution."},
      {"heatmap((x, y) ↦ 1, ❨0, 1❩, ❨0, 1❩)",
       "failure: MatrixPlot: The smallest and the greatest value in the matrix coincide."},
      {"VectorField((x, y) ↦ ❨x, y❩, ❨0, 0❩, ❨0, 1❩)", "failure: Invalid function arguments."},
      {"text(❨1, 2, 3❩, \"s\", ❨1, 0❩)", "failure: Vector must be three-dimensional."},
      {"EmbedPixmap(CreatePixmap(2, 1), ❨1, 2, 3❩, 1, 1, ❨0, 1❩)", "failure: Vector must be three-dimensional."},
      {"LineSegment(❨0, 0, 0❩, ❨1, 1❩)", "failure: Vector must be two-dimensional."},
  };
  for (const auto& c : cases) EXPECT_EQ(Run(c.Program), c.Expected) << c.Program;
}

// A front end that keeps the last payload's data and procedures and builds nothing.
class VisualFieldPayloads : public ::testing::Test {
 protected:
  TFpModeScope FpMode{TFpMode::fpWorker};
  TKernelSession S;
  std::unique_ptr<TVisual> Caught;

  void SetUp() override {
    S.Kernel.SetOnCommand([this](uint32_t ACommand, intptr_t AParam1, intptr_t, intptr_t, intptr_t) -> TCmdRes {
      if (ACommand != pcAddVisual) return TCmdRes::Unhandled();
      auto& sent = *reinterpret_cast<TVisual*>(AParam1);
      Caught = std::make_unique<TVisual>();
      Caught->Target = sent.Target;
      Caught->Kind = sent.Kind;
      Caught->Data = std::move(sent.Data);
      Caught->OwnSetupProc2D = sent.OwnSetupProc2D;
      Caught->OwnSetupProc3D = sent.OwnSetupProc3D;
      return false;
    });
  }
  template <class T>
  const T& Data(const std::string& AProgram) {
    Caught.reset();
    S.Eval(AProgram);
    if (!Caught) throw std::runtime_error("nothing sent: " + AProgram);
    return VisualDataAs<T>(*Caught);
  }
};

TEST_F(VisualFieldPayloads, TheHeatmapsFirstRowIsTheTopAndItsCellsAreCentred) {
  // Over two cells a side the samples are 0.25 and 0.75: y = 0.75 is the first row, red at the maximum.
  const TQBPixmap& byY = Data<THeatmapData>("heatmap((x, y) ↦ y, ❨0, 1, 0.5❩, ❨0, 1, 0.5❩)").Pixmap;
  ASSERT_EQ(byY.Width(), 2);
  EXPECT_EQ(byY.Pixel(0, 0), TQBPixel(0, 0, 255, 255));
  EXPECT_EQ(byY.Pixel(1, 1), TQBPixel(0, 0, 0, 255));
  // The first sample of the default grid is the centre of the top-left cell, (1/448, 1 − 1/448).
  S.Eval("n ≔ 0; heatmap((x, y) ↦ (if(n = 0, (X ≔ x; Y ≔ y)); n ≔ n + 1; x + y), ❨0, 1❩, ❨0, 1❩)");
  EXPECT_EQ(S.Eval("❨X, Y, n❩ = ❨1/448, 1 − 1/448, 224^2❩"), "true");
  // Symmetric colouring with two colours: 0 is the middle of the scale.
  const TQBPixmap& sym = Data<THeatmapData>("heatmap((x, y) ↦ x − 0.25, ❨0, 1, 0.5❩, ❨0, 1❩, '(\"black\", "
                                            "\"white\"), true)")
                             .Pixmap;
  EXPECT_EQ(sym.Pixel(0, 0), TQBPixel(128, 128, 128, 255));
  EXPECT_EQ(sym.Pixel(1, 0), TQBPixel(255, 255, 255, 255));
}

TEST_F(VisualFieldPayloads, VectorFieldsRunXMajorAndColourTheirArrows) {
  const auto& plane = Data<TVectorFieldDataR2>("VectorField((x, y) ↦ ❨y, −x❩, ❨0, 1, 0.25❩, ❨0, 1, 0.25❩)");
  ASSERT_EQ(plane.Vectors.size(), 25u);
  EXPECT_EQ(plane.Vectors[1].first, TPointD(0, 0.25));
  EXPECT_EQ(plane.Vectors[5].first, TPointD(0.25, 0));
  EXPECT_EQ(plane.Vectors[5].second, TPointD(0, -0.25));

  // A colour from the fourth component on makes the field coloured; arrows before it keep the default purple.
  const auto& space = Data<TVectorFieldDataR3>(
      "VectorField((x, y, z) ↦ if(x + y + z = 0, ❨1, 0, 0❩, ❨0, 0, 1, 65280❩), ❨0, 1, 0.5❩, ❨0, 1, 0.5❩, ❨0, 1, 0.5❩)");
  ASSERT_EQ(space.Vectors.size(), 27u);
  EXPECT_TRUE(space.Colored);
  EXPECT_EQ(space.Vectors[0].c, zglv(0.5f, 0, 0.75f));
  EXPECT_EQ(space.Vectors[1].r, zglv(0, 0, 0.5f));
  EXPECT_EQ(space.Vectors[1].c, zglv(0, 1, 0));
  // In space any failing call is skipped.
  EXPECT_EQ(Data<TVectorFieldDataR3>("VectorField((x, y, z) ↦ ❨1/x, 0, 0❩, ❨0, 1❩, ❨0, 1❩, ❨0, 1❩)").Vectors.size(),
            21u * 21u * 20u);

  const auto& data = Data<TVectorFieldDataR3>("VectorField(❨❨0, 0, 0, 1, 0, 0, 255❩❩)");
  EXPECT_TRUE(data.Colored);
  EXPECT_EQ(data.Vectors[0].v, zglv(1, 0, 0));
  EXPECT_EQ(data.Vectors[0].c, zglv(0, 0, 1));
  EXPECT_EQ(Data<TVectorFieldDataR3>("VectorField(❨❨0, 0, 0, 1, 0, 0❩❩)").Vectors[0].c, zglv(0.5f, 0, 0.75f));
}

TEST_F(VisualFieldPayloads, CirclesShowTheOutlineAndDisksTheFill) {
  THeadlessDiagramHost host(400, 300, 96);
  for (const auto& [program, opacity] : {std::pair{"circle(❨0, 0❩)", 0}, std::pair{"disk(❨0, 0❩, 2)", 255}}) {
    const TCircleData& data = Data<TCircleData>(program);
    EXPECT_EQ(data.r, program[0] == 'c' ? 1 : 2);
    const std::unique_ptr<TDrawable> drawable = Build2DDrawable(host, *Caught);
    ASSERT_TRUE(Caught->OwnSetupProc2D);
    Caught->OwnSetupProc2D(host, *drawable);
    EXPECT_EQ(dynamic_cast<TGeometry&>(*drawable).Style().Opacity(), opacity) << program;
  }
}

// The own procedure places the text or the image rectangle; the pixmap's is scaled to w × h first.
TEST_F(VisualFieldPayloads, TextsAndPixmapsInSpaceArePlacedByTheirProcedure) {
  THeadlessSceneHost scene;
  Data<TTextData>("text(❨1, 2, 3❩, \"s\", ❨0, 1, 0❩, 30)");
  TGeometricObject3D text(&scene);
  Caught->OwnSetupProc3D(scene, text);
  EXPECT_EQ(text.Position(), zglv(1, 2, 3));
  EXPECT_EQ(text.Direction(), zglv(0, 1, 0));
  EXPECT_EQ(text.Rotation(), 30);
  EXPECT_EQ(text.Scale(), zglv(1, 1, 1));

  // Without a height the picture keeps its aspect ratio: 4 wide, 2 high.
  EXPECT_EQ(Data<TPixmapData>("EmbedPixmap(CreatePixmap(200, 100), ❨0, 0, 1❩, 4)").Pixmap.Width(), 200);
  TGeometricObject3D image(&scene);
  Caught->OwnSetupProc3D(scene, image);
  EXPECT_EQ(image.Position(), zglv(0, 0, 1));
  EXPECT_EQ(image.Scale(), zglv(1, 4, 2));
  EXPECT_EQ(image.Direction(), zglv(0, 0, 1));
}

}  // namespace
