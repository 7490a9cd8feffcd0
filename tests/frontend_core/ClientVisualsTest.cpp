// The diagram target selector and the hand-over of payloads, over headless diagram hosts: the numbering of unnamed
// windows, the view procedure on new controls only, kinds a diagram does not accept, and a setup procedure that
// raises.
#include <gtest/gtest.h>

#include "ClientVisuals.h"
#include "DiagramHost.h"
#include "Drawable.h"
#include "Drawable3D.h"
#include "QBException.h"
#include "QBKernelChannel.h"
#include "QBReferenceValues.h"
#include "QBVisualization.h"
#include "SceneBuilders.h"
#include "SceneHost.h"
#include "GeometricObject3D.h"

namespace {

// Named controls as the real ones register: in the constructor, out in the destructor. Each end is logged.
template <class THostBase, class TRegistry, TRegistry* (*Registry)()>
class TFakeNamed : public THostBase {
 public:
  TFakeNamed(const String& AName, std::vector<String>& AFreed) : Name(AName), Freed(AFreed) {
    if (TRegistry* registry = Registry()) registry->Add(Name, *this);
  }
  ~TFakeNamed() override {
    Freed.push_back(Name);
    if (TRegistry* registry = Registry()) registry->Remove(Name, *this);
  }
  String Name;
  std::vector<String>& Freed;
};
using TFakeNamedDiagram = TFakeNamed<THeadlessDiagramHost, TDiagramRegistry, ManagedDiagrams>;
using TFakeNamedScene = TFakeNamed<THeadlessSceneHost, TSceneRegistry, ManagedScenes>;

class TFakeWindows : public IVisualControlFactory {
 public:
  std::vector<std::unique_ptr<THeadlessDiagramHost>> Hosts;  // the pop-up windows' controls
  std::vector<std::unique_ptr<THeadlessSceneHost>> SceneHosts;
  std::vector<String> Captions;                               // of both kinds, in order
  std::vector<std::unique_ptr<THeadlessDiagramHost>> Temporaries;  // the panel's
  std::vector<std::unique_ptr<THeadlessSceneHost>> TemporaryScenes;
  std::vector<String> NamedFreed;
  int Removals = 0;
  bool Scenes = true;
  bool ScenesAvailable() const override { return Scenes; }
  TDiagramHost& NewPopupDiagram(const String& ACaption) override {
    Captions.push_back(ACaption);
    Hosts.push_back(std::make_unique<THeadlessDiagramHost>());
    return *Hosts.back();
  }
  TDiagramHost& NewNamedDiagram(const String& AName) override { return *new TFakeNamedDiagram(AName, NamedFreed); }
  TDiagramHost& NewTemporaryDiagram() override {
    Temporaries.push_back(std::make_unique<THeadlessDiagramHost>());
    return *Temporaries.back();
  }
  TSceneHost& NewPopupScene(const String& ACaption) override {
    Captions.push_back(ACaption);
    SceneHosts.push_back(std::make_unique<THeadlessSceneHost>());
    return *SceneHosts.back();
  }
  TSceneHost& NewNamedScene(const String& AName) override { return *new TFakeNamedScene(AName, NamedFreed); }
  TSceneHost& NewTemporaryScene() override {
    TemporaryScenes.push_back(std::make_unique<THeadlessSceneHost>());
    return *TemporaryScenes.back();
  }
  void RemoveTemporaryControls() override {
    ++Removals;
    Temporaries.clear();
    TemporaryScenes.clear();
  }
  void RemoveHolder(TVisCtl&) override {}
  void ShowHolder(TVisCtl&) override {}
  void* SettingsParent() override { return nullptr; }
  void SceneClientSize(TSceneHost&, int32_t&, int32_t&) override {}
  void SaveSceneImage(TSceneHost&, const String&, int32_t, int32_t) override {}
};

std::unique_ptr<TVisual> Rectangle(TVisSetupProc2D AView = nullptr, TVisSetupProc2D AOwn = nullptr) {
  auto data = std::make_unique<TRectangleData>();
  data->a = TPointD(1, 4);
  data->w = 2;
  data->h = 3;
  return TVisual::Create2D(TVisualKind::vkRectangle, std::move(data), std::move(AView), std::move(AOwn));
}

// A scene payload; its kind builds a plain geometric object while the fixture has a builder installed for it.
std::unique_ptr<TVisual> SceneObject(TVisSetupProc3D AView = nullptr, TVisSetupProc3D AOwn = nullptr) {
  return TVisual::Create3D(TVisualKind::vkObject3D, std::make_unique<TRectangleData>(), std::move(AView),
                           std::move(AOwn));
}

class ClientVisualsTest : public ::testing::Test {
 protected:
  TFakeWindows Windows;
  TClientVisuals Visuals{Windows};
  void SetUp() override {
    CreateVisualRegistries();
    SetSceneBuilder(TVisualKind::vkObject3D,
                    [](TSceneHost& AHost, const TVisual&) { return std::make_unique<TGeometricObject3D>(&AHost); });
  }
  void TearDown() override {
    SetSceneBuilder(TVisualKind::vkObject3D, nullptr);
    SweepVisualRegistries();
  }
};

TEST_F(ClientVisualsTest, EachUnnamedVisualOpensTheNextNumberedWindow) {
  EXPECT_TRUE(Visuals.State().PopupTarget);
  int views = 0, owns = 0;
  const auto view = [&](TDiagramHost&, TDrawable&) { ++views; };
  const auto own = [&](TDiagramHost&, TDrawable&) { ++owns; };
  // diagram() asks for the target's reference: an empty window of its own.
  const TQBObjectPtr target = Visuals.TargetDiagramReference(false);
  ASSERT_TRUE(QBOCast<TQuorbexReference>(target.get()));
  TQBObjectPtr ref;
  EXPECT_TRUE(Visuals.VisualCommand(pcAddVisual, reinterpret_cast<intptr_t>(Rectangle(view, own).get()),
                                    reinterpret_cast<intptr_t>(&ref), 0));
  ASSERT_EQ(Windows.Captions, (std::vector<String>{u"Unnamed diagram 1", u"Unnamed diagram 2"}));
  EXPECT_EQ(Windows.Hosts[0]->ObjectCount(), 0);
  ASSERT_EQ(Windows.Hosts[1]->ObjectCount(), 1);
  EXPECT_EQ(views, 1);
  EXPECT_EQ(owns, 1);
  const auto* reference = QBOCast<TQuorbexReference>(ref.get());
  ASSERT_TRUE(reference);
  EXPECT_EQ(reference->GUID(), Windows.Hosts[1]->GetObject(0)->GUID());
  EXPECT_EQ(Visuals.State().UnnamedDiagramCount, 2u);
  // Without a place for the reference the drawable is still added.
  Visuals.ClientAddVisual(*Rectangle(), nullptr);
  EXPECT_EQ(Windows.Hosts[2]->ObjectCount(), 1);
  EXPECT_EQ(Windows.Captions.back(), u"Unnamed diagram 3");
}

// A kind no diagram accepts leaves its new window empty and stores nothing; the command then fails for the sender.
TEST_F(ClientVisualsTest, AKindTheDiagramRefusesOpensAnEmptyWindow) {
  const auto surface = TVisual::Create2D(TVisualKind::vkSurface, std::make_unique<TRectangleData>());
  TQBObjectPtr ref;
  Visuals.ClientAddVisual(*surface, &ref);
  EXPECT_EQ(ref, nullptr);
  ASSERT_EQ(Windows.Hosts.size(), 1u);
  EXPECT_EQ(Windows.Hosts[0]->ObjectCount(), 0);
}

// The function fails, so its drawable goes, and the paint bracket is closed again (repaints come at once).
TEST_F(ClientVisualsTest, ASetupProcedureThatRaisesTakesItsDrawableWithIt) {
  const auto raise = [](TDiagramHost&, TDrawable&) { throw Exception(u"setup failed"); };
  for (bool inView : {true, false}) {
    TQBObjectPtr ref;
    const auto visual = inView ? Rectangle(raise) : Rectangle(nullptr, raise);
    EXPECT_THROW(Visuals.ClientAddVisual(*visual, &ref), Exception);
    EXPECT_EQ(ref, nullptr);
    THeadlessDiagramHost& host = *Windows.Hosts.back();
    EXPECT_EQ(host.ObjectCount(), 0);
    const int before = host.InvalidateCount;
    host.LowPriorityInvalidate();
    EXPECT_EQ(host.InvalidateCount, before + 1);
  }
}

// Scenes number their windows on their own; a scene's view procedure runs on a new control only, and the paint
// bracket closes on every way out.
TEST_F(ClientVisualsTest, ScenesGoToTheirOwnNumberedWindows) {
  Visuals.TargetDiagramReference(false);
  Visuals.ClientAddVisual(*Rectangle(), nullptr);
  int views = 0;
  TQBObjectPtr ref;
  Visuals.ClientAddVisual(*SceneObject([&](TSceneHost&, TDrawable3D&) { ++views; }), &ref);
  EXPECT_EQ(Windows.Captions, (std::vector<String>{u"Unnamed diagram 1", u"Unnamed diagram 2", u"Unnamed scene 1"}));
  ASSERT_EQ(Windows.SceneHosts.size(), 1u);
  THeadlessSceneHost& scene = *Windows.SceneHosts[0];
  ASSERT_EQ(scene.Objects().ItemCount(), 1);
  const auto* reference = QBOCast<TQuorbexReference>(ref.get());
  ASSERT_TRUE(reference);
  EXPECT_EQ(reference->GUID(), scene.Objects().GetItem(0)->GUID());
  EXPECT_EQ(views, 1);
  EXPECT_EQ(scene.BackgroundPaintLevel(), 0);
  // scene() asks for the target's reference: the scene root of another new window.
  const TQBObjectPtr root = Visuals.TargetSceneReference(false);
  ASSERT_TRUE(QBOCast<TQuorbexReference>(root.get()));
  EXPECT_EQ(QBOCast<TQuorbexReference>(root.get())->GUID(), Windows.SceneHosts[1]->Scene().GUID());
  EXPECT_EQ(Visuals.State().UnnamedSceneCount, 2u);
  EXPECT_EQ(Visuals.State().UnnamedDiagramCount, 2u);

  // A kind no scene builder takes opens its window and adds nothing; one that raises in its own procedure goes.
  TQBObjectPtr none;
  Visuals.ClientAddVisual(*TVisual::Create3D(TVisualKind::vkBarChart, std::make_unique<TRectangleData>()), &none);
  EXPECT_EQ(none, nullptr);
  EXPECT_EQ(Windows.SceneHosts.back()->Objects().ItemCount(), 0);
  const auto raise = [](TSceneHost&, TDrawable3D&) { throw Exception(u"setup failed"); };
  EXPECT_THROW(Visuals.ClientAddVisual(*SceneObject(nullptr, raise), &none), Exception);
  EXPECT_EQ(none, nullptr);
  EXPECT_EQ(Windows.SceneHosts.back()->Objects().ItemCount(), 0);
  EXPECT_EQ(Windows.SceneHosts.back()->BackgroundPaintLevel(), 0);
}

// In panel mode each unnamed visual replaces the temporary control, and an unnamed scene the temporary diagram too.
TEST_F(ClientVisualsTest, InPanelModeEachUnnamedVisualReplacesTheTemporaryControl) {
  Visuals.State().PopupTarget = false;
  Visuals.ClientAddVisual(*Rectangle(), nullptr);
  Visuals.ClientAddVisual(*Rectangle(), nullptr);
  EXPECT_EQ(Windows.Removals, 2);
  ASSERT_EQ(Windows.Temporaries.size(), 1u);
  EXPECT_EQ(Windows.Temporaries[0]->ObjectCount(), 1);
  Visuals.ClientAddVisual(*SceneObject(), nullptr);
  EXPECT_EQ(Windows.Removals, 3);
  EXPECT_TRUE(Windows.Temporaries.empty());
  ASSERT_EQ(Windows.TemporaryScenes.size(), 1u);
  EXPECT_EQ(Windows.TemporaryScenes[0]->Objects().ItemCount(), 1);
  EXPECT_TRUE(Windows.Hosts.empty());
  EXPECT_TRUE(Windows.SceneHosts.empty());
  EXPECT_EQ(Visuals.State().UnnamedDiagramCount, 0u);
  EXPECT_EQ(Visuals.State().UnnamedSceneCount, 0u);
  // Where scene controls cannot exist, a scene is refused before anything is removed.
  Windows.Scenes = false;
  try {
    Visuals.ClientAddVisual(*SceneObject(), nullptr);
    FAIL();
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), u"No visualization control.");
  }
  EXPECT_EQ(Windows.Removals, 3);
  EXPECT_EQ(Windows.TemporaryScenes.size(), 1u);
}

// An open settings window of either kind stops whatever would free drawables, and changes nothing; pop-up windows
// and existing named controls still take visuals.
TEST_F(ClientVisualsTest, AnOpenSettingsWindowKeepsThePanelAsItIs) {
  Visuals.State().PopupTarget = false;
  Visuals.ClientAddVisual(*Rectangle(), nullptr);
  Visuals.State().DiagramName = u"A";
  Visuals.ClientAddVisual(*Rectangle(), nullptr);
  Visuals.State().DiagramName = u"";
  Visuals.ClientAddVisual(*Rectangle(), nullptr);
  for (int32_t* count : {&SettingsDialogCount, &OpenSettingsDialogs3D}) {
    ++*count;
    const int removals = Windows.Removals;
    for (const bool scene : {false, true})
      for (const String name : {u"", u"B"}) {
        (scene ? Visuals.State().SceneName : Visuals.State().DiagramName) = name;
        try {
          Visuals.ClientAddVisual(scene ? *SceneObject() : *Rectangle(), nullptr);
          ADD_FAILURE() << "added";
        } catch (const Exception& e) {
          EXPECT_EQ(e.Message(), u"Cannot remove a drawable object when a settings dialog is open.");
        }
        (scene ? Visuals.State().SceneName : Visuals.State().DiagramName) = u"";
      }
    EXPECT_THROW(Visuals.TargetSceneReference(true), Exception);
    Visuals.State().DiagramName = u"A";
    const int32_t inA = ManagedDiagrams()->Find(u"A")->ObjectCount();
    EXPECT_THROW(Visuals.TargetDiagramReference(true), Exception);
    EXPECT_EQ(ManagedDiagrams()->Find(u"A")->ObjectCount(), inA);
    Visuals.ClientAddVisual(*Rectangle(), nullptr);
    Visuals.State().DiagramName = u"";
    Visuals.State().PopupTarget = true;
    Visuals.ClientAddVisual(*Rectangle(), nullptr);
    Visuals.State().PopupTarget = false;
    --*count;
    EXPECT_EQ(Windows.Removals, removals);
    ASSERT_EQ(Windows.Temporaries.size(), 1u);
    EXPECT_EQ(Windows.Temporaries[0]->ObjectCount(), 1);
    EXPECT_EQ(ManagedDiagrams()->Find(u"B"), nullptr);
    EXPECT_EQ(ManagedScenes()->Find(u"B"), nullptr);
    EXPECT_TRUE(Windows.TemporaryScenes.empty());
  }
  EXPECT_EQ(ManagedDiagrams()->Find(u"A")->ObjectCount(), 3);
  EXPECT_EQ(Windows.Hosts.size(), 2u);
}

// The first visual under a name makes the control (replacing the temporary one) and sets up its view; later ones
// go into the same control and keep the view. Names differ by letter case.
TEST_F(ClientVisualsTest, VisualsUnderANameShareOneControl) {
  int views = 0;
  const auto view = [&](TDiagramHost&, TDrawable&) { ++views; };
  Visuals.State().DiagramName = u"A";
  Visuals.ClientAddVisual(*Rectangle(view), nullptr);
  Visuals.ClientAddVisual(*Rectangle(view), nullptr);
  EXPECT_EQ(views, 1);
  EXPECT_EQ(Windows.Removals, 1);
  TDiagramHost* a = ManagedDiagrams()->Find(u"A");
  ASSERT_TRUE(a);
  EXPECT_EQ(a->ObjectCount(), 2);
  // diagram("a") then a plot: the control exists before the plot but is empty, so the plot's view procedure
  // runs as in a new control; the next visual keeps the view.
  Visuals.State().DiagramName = u"a";
  Visuals.TargetDiagramReference(false);
  Visuals.ClientAddVisual(*Rectangle(view), nullptr);
  EXPECT_EQ(views, 2);
  Visuals.ClientAddVisual(*Rectangle(view), nullptr);
  EXPECT_EQ(views, 2);
  EXPECT_EQ(ManagedDiagrams()->Count(), 2u);
  EXPECT_NE(ManagedDiagrams()->Find(u"a"), a);
  EXPECT_TRUE(Windows.Hosts.empty());
}

// A taken name is refused; the refused control's end leaves the first one registered. The sweeps free every
// control once, scenes first, the registries go, and a control freed later leaves the null registry alone.
TEST_F(ClientVisualsTest, TheRegistriesRefuseDuplicatesAndTheSweepFreesEachControlOnce) {
  std::vector<String> freed;
  auto* first = new TFakeNamedDiagram(u"x", freed);
  try {
    THeadlessDiagramHost other;
    ManagedDiagrams()->Add(u"x", other);
    FAIL();
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), u"Duplicates not allowed");
  }
  ManagedDiagrams()->Remove(u"x", THeadlessDiagramHost());
  EXPECT_EQ(ManagedDiagrams()->Find(u"x"), first);
  auto* s = new TFakeNamedScene(u"s", freed);
  EXPECT_THROW(TFakeNamedScene(u"s", freed), Exception);
  EXPECT_EQ(ManagedScenes()->Find(u"s"), s);
  freed.clear();
  new TFakeNamedDiagram(u"y", freed);
  new TFakeNamedDiagram(u"z", freed);
  new TFakeNamedScene(u"t", freed);
  SweepVisualRegistries();
  EXPECT_EQ(freed, (std::vector<String>{u"s", u"t", u"x", u"y", u"z"}));
  EXPECT_EQ(ManagedDiagrams(), nullptr);
  EXPECT_EQ(ManagedScenes(), nullptr);
  { TFakeNamedDiagram late(u"late", freed); }
  { TFakeNamedScene late(u"late", freed); }
}

}  // namespace
