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

namespace {

// A named control as the real one registers: in its constructor, out in its destructor.
class TFakeNamed : public THeadlessDiagramHost {
 public:
  TFakeNamed(const String& AName, int& AFreed) : Name(AName), Freed(AFreed) {
    if (TDiagramRegistry* registry = ManagedDiagrams()) registry->Add(Name, *this);
  }
  ~TFakeNamed() override {
    ++Freed;
    if (TDiagramRegistry* registry = ManagedDiagrams()) registry->Remove(Name, *this);
  }
  String Name;
  int& Freed;
};

class TFakeWindows : public IVisualControlFactory {
 public:
  std::vector<std::unique_ptr<THeadlessDiagramHost>> Hosts;  // the pop-up windows' controls
  std::vector<String> Captions;
  std::vector<std::unique_ptr<THeadlessDiagramHost>> Temporaries;  // the panel's
  int Removals = 0, NamedFreed = 0;
  TDiagramHost& NewPopupDiagram(const String& ACaption) override {
    Captions.push_back(ACaption);
    Hosts.push_back(std::make_unique<THeadlessDiagramHost>());
    return *Hosts.back();
  }
  TDiagramHost& NewNamedDiagram(const String& AName) override { return *new TFakeNamed(AName, NamedFreed); }
  TDiagramHost& NewTemporaryDiagram() override {
    Temporaries.push_back(std::make_unique<THeadlessDiagramHost>());
    return *Temporaries.back();
  }
  void RemoveTemporaryControls() override {
    ++Removals;
    Temporaries.clear();
  }
};

std::unique_ptr<TVisual> Rectangle(TVisSetupProc2D AView = nullptr, TVisSetupProc2D AOwn = nullptr) {
  auto data = std::make_unique<TRectangleData>();
  data->a = TPointD(1, 4);
  data->w = 2;
  data->h = 3;
  return TVisual::Create2D(TVisualKind::vkRectangle, std::move(data), std::move(AView), std::move(AOwn));
}

class ClientVisualsTest : public ::testing::Test {
 protected:
  TFakeWindows Windows;
  TClientVisuals Visuals{Windows};
  void SetUp() override { CreateManagedDiagrams(); }
  void TearDown() override { SweepManagedDiagrams(); }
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

TEST_F(ClientVisualsTest, ScenePayloadsHaveNoControl) {
  const auto scene = TVisual::Create3D(TVisualKind::vkSurface, std::make_unique<TRectangleData>());
  try {
    Visuals.ClientAddVisual(*scene, nullptr);
    FAIL();
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), u"No visualization control.");
  }
  EXPECT_TRUE(Windows.Hosts.empty());
}

TEST_F(ClientVisualsTest, InPanelModeEachUnnamedVisualReplacesTheTemporaryControl) {
  Visuals.State().PopupTarget = false;
  Visuals.ClientAddVisual(*Rectangle(), nullptr);
  Visuals.ClientAddVisual(*Rectangle(), nullptr);
  EXPECT_EQ(Windows.Removals, 2);
  ASSERT_EQ(Windows.Temporaries.size(), 1u);
  EXPECT_EQ(Windows.Temporaries[0]->ObjectCount(), 1);
  EXPECT_TRUE(Windows.Hosts.empty());
  EXPECT_EQ(Visuals.State().UnnamedDiagramCount, 0u);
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
    for (const String name : {u"", u"B"}) {
      Visuals.State().DiagramName = name;
      try {
        Visuals.ClientAddVisual(*Rectangle(), nullptr);
        ADD_FAILURE() << "added";
      } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), u"Cannot remove a drawable object when a settings dialog is open.");
      }
    }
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
  // diagram("a") then a plot: the control exists before the plot, whose view procedure therefore does not run.
  Visuals.State().DiagramName = u"a";
  Visuals.TargetDiagramReference(false);
  Visuals.ClientAddVisual(*Rectangle(view), nullptr);
  EXPECT_EQ(views, 1);
  EXPECT_EQ(ManagedDiagrams()->Count(), 2u);
  EXPECT_NE(ManagedDiagrams()->Find(u"a"), a);
  EXPECT_TRUE(Windows.Hosts.empty());
}

// A taken name is refused; the refused control's end leaves the first one registered. The sweep frees every
// control once, the registry goes, and a control freed later leaves the null registry alone.
TEST_F(ClientVisualsTest, TheRegistryRefusesDuplicatesAndTheSweepFreesEachControlOnce) {
  int freed = 0;
  auto* first = new TFakeNamed(u"x", freed);
  try {
    THeadlessDiagramHost other;
    ManagedDiagrams()->Add(u"x", other);
    FAIL();
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), u"Duplicates not allowed");
  }
  ManagedDiagrams()->Remove(u"x", THeadlessDiagramHost());
  EXPECT_EQ(ManagedDiagrams()->Find(u"x"), first);
  new TFakeNamed(u"y", freed);
  new TFakeNamed(u"z", freed);
  SweepManagedDiagrams();
  EXPECT_EQ(freed, 3);
  EXPECT_EQ(ManagedDiagrams(), nullptr);
  { TFakeNamed late(u"late", freed); }
}

}  // namespace
