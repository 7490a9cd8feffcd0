// The 3D arrow and the 3D vector field in a shown view: the arrow's layout of head and shaft, the hidden short
// arrow, change events, colours and references; the field's arrow mesh, element map, scaling and what its uniforms
// leave alone.
#include <gtest/gtest.h>

#include <cmath>

#include "Arrow3D.h"
#include "QBBooleanValues.h"
#include "QBNumberValues.h"
#include "QBStringValues.h"
#include "QBTestSupport.h"
#include "QBVectorValues.h"
#include "SolidMeshes.h"
#include "Solids.h"
#include "VectorField3D.h"
#include "ZglTestSupport.h"

namespace {

using ZglArrow = ZglSceneObjects;
using ZglVectorField = ZglSceneObjects;

TEST_F(ZglArrow, HeadAndShaftAreLaidOutAlongTheVector) {
  auto* a = Add<TArrow>();
  EXPECT_TRUE(a->Vector() == zglv(0, 0, 0));
  ASSERT_EQ(a->ChildCount(), 2);
  EXPECT_EQ(a->Head()->Name(), u"Head");
  EXPECT_EQ(a->Line()->Name(), u"Line");
  a->SetVector({0, 0, 2});
  ASSERT_TRUE(Frame());
  // The head's base at 1.8 and its apex at 2; the shaft from 0 to 1.8.
  EXPECT_TRUE(a->Head()->Position() == zglv(0, 0, 2 - 0.2f));
  EXPECT_FLOAT_EQ(a->Head()->Height(), 0.2f);
  EXPECT_FLOAT_EQ(a->Head()->Radius(), 0.1f);
  EXPECT_TRUE(a->Line()->Position() == zglv(0, 0, 0));
  EXPECT_FLOAT_EQ(a->Line()->Height(), 1.8f);
  // The shaft is the line width thick, or thicker where the screen needs it to show.
  EXPECT_GE(a->Line()->Radius(), 0.02f);
  EXPECT_FLOAT_EQ(a->LineWidth(), 0.02f);
  EXPECT_TRUE(a->Head()->Visible() && a->Line()->Visible());
  // Along another direction, the tip lands on the vector.
  a->SetVector({3, 0, 4});
  const zglm4& om = a->Head()->ObjectMatrix();
  const zglv apex(om.m(0, 2) + om.m(0, 3), om.m(1, 2) + om.m(1, 3), om.m(2, 2) + om.m(2, 3));
  EXPECT_NEAR(apex.x, 3, 1e-5);
  EXPECT_NEAR(apex.z, 4, 1e-5);
}

// Below a tenth of the head size an arrow is hidden; a short one keeps a head of a fifth of its length, so that the
// head never reaches back behind the tail.
TEST_F(ZglArrow, ShortArrowsHideOrKeepAShortHead) {
  auto* a = Add<TArrow>();
  ASSERT_TRUE(Frame());
  a->SetVector({0, 0, 0.019f});
  EXPECT_FALSE(a->Head()->Visible() || a->Line()->Visible());
  a->SetVector({0, 0, 0.1f});
  EXPECT_TRUE(a->Head()->Visible() && a->Line()->Visible());
  EXPECT_NEAR(a->Head()->Height(), 0.02f, 1e-6);
  EXPECT_NEAR(a->Line()->Height(), 0.08f, 1e-6);
  EXPECT_NEAR(a->Head()->Position().z, 0.08f, 1e-6);
}

TEST_F(ZglArrow, ChangesColourLineWidthAndReference) {
  auto* a = Add<TArrow>();
  a->SetVector({1, 0, 0});
  int changes = 0;
  a->OnChange = [&](void*) { ++changes; };
  a->SetVector({1, 0, 0});
  a->SetHeadSize(0.2f);
  a->SetAspect(0.5f);
  EXPECT_EQ(changes, 0);
  a->SetColor(0x0000FF);
  EXPECT_EQ(a->Head()->Color(), TColor(0x0000FF));
  EXPECT_EQ(a->Line()->Color(), TColor(0x0000FF));
  a->Line()->SetColor(0x00FF00);
  EXPECT_EQ(a->Color(), TColor(0x00FF00));
  a->Configure(TStructure().Add(u"linewidth", std::make_unique<TQuorbexRealNumber>(0.3L)));
  EXPECT_FLOAT_EQ(a->Line()->Radius(), 0.3f);
  EXPECT_FLOAT_EQ(a->LineWidth(), 0.3f);
  const auto ref = a->CreateReference();
  EXPECT_EQ(ref->GUID(), a->GUID());
  ASSERT_EQ(ref->Subrefs().count(u"head"), 1u);
  ASSERT_EQ(ref->Subrefs().count(u"line"), 1u);
  EXPECT_EQ(ref->Subrefs().at(u"head")->GUID(), a->Head()->GUID());
  EXPECT_EQ(ref->Subrefs().at(u"line")->GUID(), a->Line()->GUID());
  EXPECT_EQ(MessageOf([&] {
              a->Configure(TStructure().Add(u"vector", std::make_unique<TQuorbexRealVector>(TRealVector({1, 2}))));
            }),
            u"Vector must be three-dimensional.");
  a->Configure(TStructure()
                   .Add(u"vector", std::make_unique<TQuorbexRealVector>(TRealVector({0, 0, 3})))
                   .Add(u"headsize", std::make_unique<TQuorbexRealNumber>(0.5L))
                   .Add(u"headaspect", std::make_unique<TQuorbexRealNumber>(0.25L)));
  EXPECT_TRUE(a->Vector() == zglv(0, 0, 3));
  EXPECT_FLOAT_EQ(a->HeadSize(), 0.5f);
  EXPECT_FLOAT_EQ(a->Aspect(), 0.25f);
  // Removing the arrow takes its children with it.
  const int32_t before = View->ObjectCount();
  View->RemoveObject(a);
  EXPECT_EQ(View->ObjectCount(), before - 3);
}

TEST(ZglVectorFieldMesh, ArrowMeshAndElementMap) {
  const std::vector<GLfloat6> mesh = VectorFieldArrowMesh();
  ASSERT_EQ(mesh.size(), 480u);
  float zmin = 1, zmax = -1;
  for (const GLfloat6& v : mesh) {
    zmin = std::min(zmin, v[2]);
    zmax = std::max(zmax, v[2]);
    EXPECT_NEAR(zglv(v[3], v[4], v[5]).Norm(), 1, 1e-5);
  }
  EXPECT_EQ(zmin, -0.5f);
  EXPECT_EQ(zmax, 0.5f);

  long double n = 0;
  // Along −z: a point reflection times 3.
  auto m = VectorFieldElementMap({0, 0, -3}, n);
  EXPECT_EQ(n, 3);
  EXPECT_TRUE(m[0] == zglv(-3, 0, 0) && m[1] == zglv(0, -3, 0) && m[2] == zglv(0, 0, -3));
  m = VectorFieldElementMap({0, 0, 0}, n);
  EXPECT_TRUE(m[0] == zglv() && m[1] == zglv() && m[2] == zglv());
  // Otherwise |v| times a rotation taking z onto v.
  const zglv v(1, 2, -2);
  m = VectorFieldElementMap(v, n);
  EXPECT_NEAR(double(n), 3, 1e-12);
  EXPECT_TRUE(m[2] == v);
  EXPECT_NEAR(m[0].Norm(), 3, 1e-5);
  EXPECT_NEAR(m[1].Norm(), 3, 1e-5);
  EXPECT_NEAR(m[0] * m[1], 0, 1e-5);
  EXPECT_NEAR(m[0] * v, 0, 1e-5);
  // Right-handed: c1 × c2 along c3.
  EXPECT_GT((m[0] ^ m[1]) * v, 0);
}

TEST_F(ZglVectorField, TheLongestArrowIsSizeLong) {
  auto* f = Add<zgl::TVectorField>();
  EXPECT_EQ(f->Color(), TColor(255));
  auto data = std::make_shared<zgl::TVectorField::TElements>();
  data->push_back({{0, 0, 0}, {0, 0, 4}, {1, 0, 0}});
  data->push_back({{4, 0, 0}, {0, 0, 2}, {0, 0, 1}});
  f->SetData(data);
  ASSERT_TRUE(Frame());
  EXPECT_EQ(f->MaxNorm(), 4);
  // The mesh is 1 long: the arrows 4 · 0.25 and 2 · 0.25.
  EXPECT_EQ(f->SizeFactor(), 0.25f);
  EXPECT_EQ(f->Data(), data);
  const int32_t uploads = f->Uploads();
  int changes = 0;
  f->OnChange = [&](void*) { ++changes; };
  f->SetSize(2);
  f->SetAnchorPoint(0);
  f->SetAnchorPoint(0);
  EXPECT_EQ(changes, 2);
  EXPECT_EQ(f->Uploads(), uploads);
  EXPECT_EQ(f->SizeFactor(), 0.5f);
  f->SetData(data);
  EXPECT_EQ(f->Uploads(), uploads);
  f->SetData(std::make_shared<zgl::TVectorField::TElements>(1, GLr3v3c3v{}));
  EXPECT_EQ(f->Uploads(), uploads + 1);
  // Zero vectors only: the size itself.
  EXPECT_EQ(f->MaxNorm(), 0);
  EXPECT_EQ(f->SizeFactor(), 2);
  f->SetPerVertexColors(true);
  EXPECT_TRUE(f->ColorNotApplicable());
}

TEST_F(ZglVectorField, FieldsShareTheArrowMesh) {
  auto* a = Add<zgl::TVectorField>();
  auto* b = Add<zgl::TVectorField>();
  ASSERT_TRUE(Frame());
  EXPECT_EQ(View->Context()->StockSurfaces.count(zgl::TVectorField::ArrowMeshIndex), 1u);
  View->RemoveObject(a);
  View->RemoveObject(b);
  EXPECT_EQ(View->Context()->StockSurfaces.count(zgl::TVectorField::ArrowMeshIndex), 1u);
  a = Add<zgl::TVectorField>();
  a->Configure(TStructure()
                   .Add(u"size", std::make_unique<TQuorbexRealNumber>(3.0L))
                   .Add(u"pervertexcolors", std::make_unique<TQuorbexBoolean>(true))
                   .Add(u"anchorpoint", std::make_unique<TQuorbexRealNumber>(1.0L)));
  EXPECT_EQ(a->Size(), 3);
  EXPECT_TRUE(a->PerVertexColors());
  EXPECT_EQ(a->AnchorPoint(), 1);
}

}  // namespace
