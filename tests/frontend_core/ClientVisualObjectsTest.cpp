// Visual objects acted on by GUID over headless diagram and scene hosts: unknown GUIDs, removals of drawables and
// of roots (their holders), the settings-window refusal per engine, the paint bracket on every way out, diagram SVG
// export with the options' sizes, the scene export's checks before its request, descriptions and the list.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "ClientVisualObjects.h"
#include "DiagramHost.h"
#include "Drawable.h"
#include "Drawable3D.h"
#include "Axes.h"
#include "Geometry.h"
#include "View2D.h"
#include "GeometricObject3D.h"
#include "QBException.h"
#include "QBNumberValues.h"
#include "QBStringValues.h"
#include "QBStructValues.h"
#include "QBVisualRec.h"
#include "SceneHost.h"

namespace {

class TFakeHolders : public IVisualHolders {
 public:
  std::vector<TVisCtl*> Removed, Shown;
  struct TImage {
    String File;
    int32_t Width, Height;
  };
  std::vector<TImage> Images;
  void RemoveHolder(TVisCtl& AControl) override { Removed.push_back(&AControl); }
  void ShowHolder(TVisCtl& AControl) override { Shown.push_back(&AControl); }
  void* SettingsParent() override { return nullptr; }
  void SceneClientSize(TSceneHost&, int32_t& AWidth, int32_t& AHeight) override {
    AWidth = 640;
    AHeight = 480;
  }
  void SaveSceneImage(TSceneHost&, const String& AFileName, int32_t AWidth, int32_t AHeight) override {
    Images.push_back({AFileName, AWidth, AHeight});
  }
};

std::unique_ptr<TQuorbexStructure> Options(std::initializer_list<std::pair<const char16_t*, TQBObjectPtr>> AMembers) {
  auto s = std::make_unique<TQuorbexStructure>();
  for (const auto& [name, value] : AMembers) s->Add(name, value->Clone());
  return s;
}
TQBObjectPtr Text(const char16_t* AText) { return std::make_unique<TQuorbexString>(AText); }
TQBObjectPtr Int(int64_t AValue) { return std::make_unique<TQuorbexInteger>(AValue); }

class ManageVisuals : public ::testing::Test {
 protected:
  TFakeHolders Holders;
  TClientVisualObjects Objects{Holders};
  THeadlessDiagramHost Diagram;
  THeadlessSceneHost Scene;
  TDrawable* Rect = nullptr;
  TDrawable3D* Ball = nullptr;
  void SetUp() override {
    auto r = std::make_unique<TRectangle>(&Diagram, &Diagram.View());
    Rect = r.get();
    Diagram.AddObject(std::move(r));
    Ball = Scene.AddObject(std::make_unique<TGeometricObject3D>(&Scene));
  }
};

TEST_F(ManageVisuals, AGuidThatNamesNothingDoesNothing) {
  TGUID gone = Rect->GUID();
  Diagram.RemoveObject(Rect);
  const auto options = Options({{u"title", Text(u"x")}});
  Objects.ClientAdjustVisual(gone, options.get());
  Objects.ClientRemoveVisual(gone);
  Objects.ClientExportVisual(gone, u"/nonexistent/x.svg", *options);
  EXPECT_FALSE(Objects.ClientShowVisual(gone));
  EXPECT_EQ(FindVisObj(gone), nullptr);
  TVisualRec rec;
  rec.ID = gone;
  rec.Name = u"kept";
  EXPECT_FALSE(TClientVisualObjects::ClientGetVisualInfo(rec));
  EXPECT_EQ(rec.Name, u"kept");
  EXPECT_TRUE(Holders.Removed.empty() && Holders.Shown.empty() && Holders.Images.empty());
}

// A drawable leaves its control; a root frees its holder; a settings window refuses removals of its engine only; the
// 3D view's refusals pass on with the paint level restored.
TEST_F(ManageVisuals, RemovalsByEngineAndKind) {
  ++SettingsDialogCount;
  EXPECT_THROW(Objects.ClientRemoveVisual(Rect->GUID()), Exception);
  EXPECT_EQ(Diagram.ObjectCount(), 1);
  Objects.ClientRemoveVisual(Ball->GUID());
  EXPECT_EQ(Scene.Objects().ItemCount(), 0);
  --SettingsDialogCount;
  Ball = Scene.AddObject(std::make_unique<TGeometricObject3D>(&Scene));
  ++OpenSettingsDialogs3D;
  try {
    Objects.ClientRemoveVisual(Ball->GUID());
    ADD_FAILURE();
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), u"Cannot remove a drawable object when a settings dialog is open.");
  }
  Objects.ClientRemoveVisual(Rect->GUID());
  EXPECT_EQ(Diagram.ObjectCount(), 0);
  --OpenSettingsDialogs3D;

  // A diagram's own parts are in no object list: nothing changes.
  const int32_t registered = static_cast<int32_t>(TDrawable::RegisteredCount());
  Objects.ClientRemoveVisual(Diagram.View().GUID());
  EXPECT_EQ(static_cast<int32_t>(TDrawable::RegisteredCount()), registered);

  TDrawable3D* child = Ball->AddChild({u"TGeometricObject3D", [](TSceneHost* h) {
                                         return std::make_unique<TGeometricObject3D>(h);
                                       }});
  Ball->Protected = true;
  for (const auto& [d, message] : {std::pair{child, u"Cannot remove child object."},
                                   std::pair{Ball, u"Cannot remove protected object."}}) {
    try {
      Objects.ClientRemoveVisual(d->GUID());
      ADD_FAILURE();
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message(), message);
    }
    EXPECT_EQ(Scene.BackgroundPaintLevel(), 0);
  }
  Ball->Protected = false;

  Objects.ClientRemoveVisual(Diagram.Diagram().GUID());
  Objects.ClientRemoveVisual(Scene.Scene().GUID());
  EXPECT_EQ(Holders.Removed, (std::vector<TVisCtl*>{&Diagram, &Scene}));
  EXPECT_TRUE(Objects.ClientShowVisual(Diagram.Axes().GUID()));
  EXPECT_TRUE(Objects.ClientShowVisual(child->GUID()));
  EXPECT_EQ(Holders.Shown, (std::vector<TVisCtl*>{&Diagram, &Scene}));
}

// Settings apply to the drawable found; a member that cannot be converted passes on with the paint level restored.
TEST_F(ManageVisuals, AdjustingAndDescribing) {
  Objects.ClientAdjustVisual(Rect->GUID(), Options({{u"title", Text(u"T1")}, {u"description", Text(u"D1")}}).get());
  TVisualRec rec;
  rec.ID = Rect->GUID();
  ASSERT_TRUE(TClientVisualObjects::ClientGetVisualInfo(rec));
  EXPECT_EQ(rec.Title, u"T1");
  EXPECT_EQ(rec.Description, u"D1");
  EXPECT_EQ(rec.ClassName, u"TRectangle");
  EXPECT_EQ(rec.Realm, u"ℝ²");
  rec.ID = Ball->GUID();
  ASSERT_TRUE(TClientVisualObjects::ClientGetVisualInfo(rec));
  EXPECT_EQ(rec.Realm, u"ℝ³");
  EXPECT_THROW(Objects.ClientAdjustVisual(Ball->GUID(), Options({{u"visible", Text(u"perhaps")}}).get()),
               Exception);
  EXPECT_EQ(Scene.BackgroundPaintLevel(), 0);

  // The list keeps what it held in front and takes every drawable of both engines.
  std::vector<TGUID> list(3, TGUID{});
  TClientVisualObjects::ClientListVisuals(list);
  ASSERT_GT(list.size(), 5u);
  EXPECT_EQ(list[0], TGUID{});
  EXPECT_EQ(list[2], TGUID{});
  EXPECT_NE(std::find(list.begin(), list.end(), Rect->GUID()), list.end());
  EXPECT_NE(std::find(list.begin(), list.end(), Scene.Scene().GUID()), list.end());
}

std::string FileText(const std::string& APath) {
  std::ifstream in(APath, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// A plot's GUID exports the whole diagram; the sizes' texts and their errors, and no file after a failure.
TEST_F(ManageVisuals, DiagramsExportAsSVG) {
  char pattern[] = "/tmp/qbexportXXXXXX";
  ASSERT_TRUE(mkdtemp(pattern));
  const std::string dir = pattern;
  const std::string file = dir + "/d.svg";
  const String name = Utf8ToUtf16(file);
  Objects.ClientExportVisual(Rect->GUID(), name, *Options({{u"width", Text(u"10CM")}, {u"Width", Text(u"x")}}));
  const std::string svg = FileText(file);
  ASSERT_EQ(svg.substr(0, 3), "\xEF\xBB\xBF");
  EXPECT_NE(svg.find("width=\"10cm\""), std::string::npos) << svg.substr(0, 400);
  const struct {
    std::unique_ptr<TQuorbexStructure> Options;
    const char16_t* Message;
  } failures[] = {{Options({{u"width", Text(u"10cm")}, {u"height", Text(u"5in")}}), u"Width and height units do not match."},
                  {Options({{u"width", Int(-5)}}), u"Width must not be negative."}};
  for (const auto& f : failures) {
    const std::string other = dir + "/e.svg";
    try {
      Objects.ClientExportVisual(Diagram.Diagram().GUID(), Utf8ToUtf16(other), *f.Options);
      ADD_FAILURE();
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message(), f.Message);
    }
    EXPECT_FALSE(std::filesystem::exists(other));
  }
  // No file name: the diagram's own save dialog, the options unread.
  Objects.ClientExportVisual(Rect->GUID(), u"", *Options({{u"width", Text(u"nonsense")}}));
  EXPECT_EQ(Diagram.GuiCommands, std::vector<int32_t>{15});
  std::filesystem::remove_all(dir);
}

// A scene's request is checked before it is recorded; the client size fills in what the options leave out.
TEST_F(ManageVisuals, SceneExportsAreCheckedBeforeTheirRequest) {
  Objects.ClientExportVisual(Ball->GUID(), u"a.PNG", *Options({{u"width", Int(320)}}));
  Objects.ClientExportVisual(Scene.Scene().GUID(), u"", TQuorbexStructure());
  ASSERT_EQ(Holders.Images.size(), 2u);
  EXPECT_EQ(Holders.Images[0].Width, 320);
  EXPECT_EQ(Holders.Images[0].Height, 480);
  EXPECT_EQ(Holders.Images[1].Width, 640);
  const struct {
    const char16_t* File;
    std::unique_ptr<TQuorbexStructure> Options;
    const char16_t* Message;
  } failures[] = {
      {u"a.png", Options({{u"width", Int(int64_t(1) << 40)}}), u"Object cannot be represented as a 32-bit integer."},
      {u"a.png", Options({{u"height", Int(0)}}), u"Invalid image size 640×0."},
      {u"a.gif", Options({}), u"Unsupported file extension: \"gif\"."},
      {u"dir.png/a", Options({}), u"Unsupported file extension: \"\"."}};
  for (const auto& f : failures) {
    try {
      Objects.ClientExportVisual(Ball->GUID(), f.File, *f.Options);
      ADD_FAILURE() << Utf16ToUtf8(f.Message);
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message(), f.Message);
    }
  }
  EXPECT_EQ(Holders.Images.size(), 2u);
}

}  // namespace
