// The scene graph on a recording host: the GUID registry, the base keys, the draw order (programs grouped, the
// transparent objects far to near), stencil identifiers of a hit-test pass, hidden parents, removals, and the
// scene's keys.
#include <gtest/gtest.h>

#include <algorithm>

#include "QBArray.h"
#include "QBFailures.h"
#include "QBTestSupport.h"
#include "SceneHost.h"
#include "View3D.h"
#include "ZglSceneTestSupport.h"

namespace {

// A list of strings, as the language gives "effects".
TQBObjectPtr ParseList(std::initializer_list<const char16_t*> ATexts) {
  // Each element is a move-only pointer, which an initializer list could only copy, so the strings
  // are pushed one by one and the whole vector is then moved into the array.
  std::vector<TQBObjectPtr> v;
  for (const char16_t* t : ATexts) v.push_back(std::make_unique<TQuorbexString>(t));
  return NewArray(std::move(v));
}

// Draws one frame at time 0 and returns just the draw and depth-write entries of the host's call
// list, in order. Clearing the list first drops whatever set-up or an earlier frame recorded.
// Stencil entries are filtered out, so a test of those has to read the call list itself.
std::vector<std::string> DrawCalls(THeadlessSceneHost& AHost) {
  AHost.Calls.clear();
  AHost.Objects().Draw(0);
  std::vector<std::string> draws;
  for (const std::string& c : AHost.Calls)
    if (c.starts_with("Draw ") || c.starts_with("DepthWrites")) draws.push_back(c);
  return draws;
}

TEST(ZglSceneRegistry, AFreedDrawableIsNotFound) {
  THeadlessSceneHost host;
  TProbe* p = AddProbe(host, u"a", u"uclight");
  const TGUID guid = p->GUID();
  TDrawable3D* found = nullptr;
  ASSERT_TRUE(TDrawable3D::TryGetDrawableByGUID(guid, found));
  EXPECT_EQ(found, p);
  EXPECT_TRUE(p->Verify());
  // This copy of the shared pointer keeps the counter alive after the removal has destroyed the
  // probe. From then on p dangles, and only guid and freed may be used.
  auto freed = p->Freed;
  host.Context = true;
  host.RemoveObject(p);
  EXPECT_FALSE(TDrawable3D::TryGetDrawableByGUID(guid, found));
  // Its GL resources were freed while it was whole.
  EXPECT_EQ(*freed, 1);
  EXPECT_EQ(host.Objects().ItemCount(), 0);
}

TEST(ZglSceneKeys, BaseKeysAndAConversionErrorThatKeepsWhatCameBefore) {
  THeadlessSceneHost host;
  TProbe* p = AddProbe(host, u"a", u"uclight");
  int changes = 0;
  // Counts change notifications: setting the title raises none, setting the visibility raises one.
  p->OnChange = [&](void*) { ++changes; };
  p->Configure(Settings().Add(u"title", std::make_unique<TQuorbexString>(u"T")));
  EXPECT_EQ(p->Title(), u"T");
  EXPECT_EQ(changes, 0);
  p->Configure(Settings().Add(u"visible", std::make_unique<TQuorbexBoolean>(false)));
  EXPECT_FALSE(p->Visible());
  EXPECT_EQ(changes, 1);
  // The line width is applied before 3.5 fails to convert for the window width, and the exception
  // does not roll it back, so 3 is still there afterwards.
  EXPECT_EQ(MessageText([&] { p->Configure(Settings().Real(u"linewidth", 3).Real(u"windowwidth", 3.5L)); }),
            "Object cannot be represented as a 32-bit integer.");
  EXPECT_EQ(p->LineWidth(), 3.0f);
  // A key that the object does not know is passed over without an error, and the known key beside
  // it still takes effect.
  p->Configure(Settings().Real(u"animationspeed", 2).Add(u"unknown", std::make_unique<TQuorbexString>(u"x")));
  EXPECT_EQ(p->AnimationSpeed(), 2);
}

TEST(ZglSceneDrawOrder, OpaqueByProgramThenTransparentFarToNear) {
  THeadlessSceneHost host;
  // The camera on the +x side of both transparent objects.
  host.Camera().SetCameraPosition({10, 0, 0});
  // With the camera at x = 10, the object at 5 is 5 away and the one at −5 is 15 away. The far one
  // must come first although it was added later, since blending needs what lies behind to be drawn
  // already.
  AddProbe(host, u"z near", u"zimage", {5, 0, 0});
  AddProbe(host, u"lit 1", u"uclight");
  AddProbe(host, u"z far", u"ztext", {-5, 0, 0});
  AddProbe(host, u"plain", u"default");
  AddProbe(host, u"lit 2", u"uclight");
  // The two lit probes come out side by side although the plain one was added between them, and
  // keep the order in which they were added. Depth writes are off just for the transparent pair
  // and on again at the end of the frame.
  EXPECT_EQ(DrawCalls(host), (std::vector<std::string>{"DepthWrites 1", "Draw plain", "Draw lit 1", "Draw lit 2",
                                                       "DepthWrites 0", "Draw z far", "Draw z near",
                                                       "DepthWrites 1"}));
  // Crossing over to the other side swaps the transparent pair at the next frame.
  host.Camera().SetCameraPosition({-10, 0, 0});
  // From x = −10 the distances are reversed: 15 to the object at 5, and 5 to the one at −5.
  const auto after = DrawCalls(host);
  EXPECT_LT(std::find(after.begin(), after.end(), "Draw z near"), std::find(after.begin(), after.end(), "Draw z far"));
}

TEST(ZglSceneDrawOrder, StencilIdentifiersStopAt255AndHiddenParentsHideTheirChildren) {
  THeadlessSceneHost host;
  std::vector<TProbe*> probes;
  // The probes may share one name because the test compares stencil numbers and positions in the
  // draw order, not names.
  for (int i = 0; i < 300; ++i) probes.push_back(AddProbe(host, u"p", u"uclight"));
  host.Stencil = true;
  host.Calls.clear();
  host.Objects().Draw(0);
  std::vector<int> refs;
  for (const std::string& c : host.Calls)
    if (c.starts_with("Stencil ")) refs.push_back(std::stoi(c.substr(8)));
  ASSERT_EQ(refs.size(), 300u);
  EXPECT_EQ(refs[0], 1);
  EXPECT_EQ(refs[253], 254);
  // The object at index i gets i + 1 up to 254 at index 253. Indices 254 to 299, 46 objects, all
  // share 255.
  for (std::size_t i = 254; i < 300; ++i) EXPECT_EQ(refs[i], 255) << i;
  const std::vector<TDrawable3D*>& order = host.Objects().DrawOrder();
  // A shared identifier resolves to the first object that received it, here the one at index 254,
  // so a hit on any later object reports that one.
  EXPECT_EQ(host.Objects().ObjectOfStencil(255), order[254]);
  EXPECT_EQ(host.Objects().ObjectOfStencil(1), order[0]);

  // A child of a hidden parent is not displayed: no draw, no identifier.
  THeadlessSceneHost small;
  TProbe* parent = AddProbe(small, u"parent", u"uclight");
  TDrawable3D* child = parent->AddChild({u"TGeometricObject3D", [](TSceneHost* h) {
                                           return std::make_unique<TProbe>(h, u"uclight");
                                         }});
  child->SetName(u"child");
  parent->SetVisible(false);
  small.Stencil = true;
  // A frame with nothing to display still turns depth writes on, but never off, as there is no
  // transparent part.
  EXPECT_EQ(DrawCalls(small), (std::vector<std::string>{"DepthWrites 1"}));
  EXPECT_EQ(small.Objects().ObjectOfStencil(1), nullptr);
}

TEST(ZglSceneRemoval, ChildrenGoWithTheirParentAndProtectedObjectsStay) {
  THeadlessSceneHost host;
  TProbe* parent = AddProbe(host, u"parent", u"uclight");
  const TDrawable3DClass probe{u"TProbe", [](TSceneHost* h) { return std::make_unique<TProbe>(h, u"uclight"); }};
  TDrawable3D* a = parent->AddChild(probe);
  TDrawable3D* b = parent->AddChild(probe);
  a->ParentTag = 1;
  b->ParentTag = 2;
  a->AddChild(probe);
  // The count covers all levels: the parent, a, b and the child of a.
  EXPECT_EQ(host.Objects().ItemCount(), 4);
  // Deletes by tag: neither a nor b carries 0, so both stay. Tag 1 then takes a together with its
  // own child, which brings the count from 4 to 2 and moves b to index 0.
  parent->DeleteChildren(0);
  EXPECT_EQ(parent->ChildCount(), 2);
  parent->DeleteChildren(1);
  EXPECT_EQ(parent->ChildCount(), 1);
  EXPECT_EQ(host.Objects().ItemCount(), 2);
  EXPECT_EQ(parent->GetChild(0), b);
  EXPECT_THROW(parent->GetChild(1), EArgumentOutOfRangeException);
  // A child cannot be removed through the host; it goes by way of its parent.
  EXPECT_EQ(MessageText([&] { host.RemoveObject(b); }), "Cannot remove child object.");
  parent->Protected = true;
  EXPECT_EQ(MessageText([&] { host.RemoveObject(parent); }), "Cannot remove protected object.");
  parent->Protected = false;
  // A protected descendant stops the removal; what went before it stays removed.
  TDrawable3D* guarded = b->AddChild(probe);
  guarded->Protected = true;
  EXPECT_EQ(MessageText([&] { host.RemoveObject(parent); }), "Cannot remove protected object.");
  guarded->Protected = false;
  // The parent outlived the refused attempt, so it can be removed now that nothing below it is
  // protected.
  host.RemoveObject(parent);
  EXPECT_EQ(host.Objects().ItemCount(), 0);
  // ClearScene keeps the protected top-level objects.
  AddProbe(host, u"kept", u"uclight")->Protected = true;
  AddProbe(host, u"gone", u"uclight");
  host.ClearScene();
  ASSERT_EQ(host.Objects().ItemCount(), 1);
  EXPECT_EQ(host.Objects().GetItem(0)->Name(), u"kept");
  // Unprotecting the survivor lets the second clearing empty the scene, so that x below starts at
  // index 0.
  host.Objects().GetItem(0)->Protected = false;
  host.ClearScene();
  // Moving at the ends is out of range.
  TProbe* x = AddProbe(host, u"x", u"uclight");
  AddProbe(host, u"y", u"uclight");
  EXPECT_THROW(host.Objects().MoveUp(x), EArgumentOutOfRangeException);
  host.Objects().MoveDown(x);
  EXPECT_EQ(host.Objects().GetItem(1), x);
}

TEST(ZglSceneKeys, TheScenesEffectsLightAndAntiAliasing) {
  THeadlessSceneHost host;
  host.Scene().Configure(Settings()
                             .Real(u"antialiasing", 260)
                             .Vector(u"lightpos", TRealVector{1, 2, 3})
                             .Add(u"effects", ParseList({u"edge DETECTION", u"Blur"})));
  // 260 comes out as 4, which is what remains when only the low eight bits are kept: 260 − 256 =
  // 4.
  EXPECT_EQ(host.SampleCount(), 4);
  EXPECT_EQ(host.LightPos(), zglv(1, 2, 3));
  // Effect names match whatever their case, and an unknown name raises an error. An empty list
  // switches all effects off.
  EXPECT_TRUE(host.Effects().Has(TPPE::ppEdgeDetect));
  EXPECT_TRUE(host.Effects().Has(TPPE::ppBlur));
  EXPECT_FALSE(host.Effects().Has(TPPE::ppGreyscale));
  EXPECT_EQ(MessageText([&] { host.Scene().Configure(Settings().Add(u"effects", ParseList({u"Sepia"}))); }),
            "Unknown effect: \"Sepia\".");
  host.Scene().Configure(Settings().Add(u"effects", ParseList({})));
  EXPECT_EQ(host.Effects(), TPPEs());
  const auto ref = host.Scene().CreateReference();
  EXPECT_EQ(ref->Subrefs().count(u"view"), 1u);
  EXPECT_EQ(ref->Subrefs().count(u"objects"), 1u);
  // Without a settings service the base says there is nothing to configure.
  HeadlessDrawable3DMessages().clear();
  // The message list is reached through a free function, not through this host, so it is emptied
  // before the call whose message is checked.
  host.Scene().ShowOptionsForm(nullptr);
  EXPECT_EQ(HeadlessDrawable3DMessages(), std::vector<String>{u"This object has no configurable properties."});
}

}  // namespace
