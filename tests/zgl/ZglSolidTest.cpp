// Solids and models: the meshes (counts, outward unit normals, winding), the per-context sharing of meshes and its
// invariants, the cylinder's mesh cache, the solid registry, OBJ models and their texts and files.
#include <gtest/gtest.h>

#include <QOpenGLFunctions_3_3_Core>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <numbers>

#include "ObjFile.h"
#include "QBBooleanValues.h"
#include "QBNumberValues.h"
#include "QBStringValues.h"
#include "QBTestSupport.h"
#include "QBVectorValues.h"
#include "SolidMeshes.h"
#include "SolidNames.h"
#include "Solids.h"
#include "ZglError.h"
#include "ZglTestSupport.h"

namespace {

using ZglSolid = ZglSceneObjects;

// A mesh vertex is six floats: the position in elements 0 to 2, the normal in 3 to 5. These two
// split it so that the checks below can use vector arithmetic.
zglv P(const GLfloat6& V) { return {V[0], V[1], V[2]}; }
zglv N(const GLfloat6& V) { return {V[3], V[4], V[5]}; }

// Every triangle: one unit normal on its three vertices, pointing away from the inner point, and the corners
// counter-clockwise about it.
void ExpectFlatOutwardTriangles(const std::vector<GLfloat6>& AMesh, const zglv& AInside) {
  // Asserted before the loop, which reads i + 1 and i + 2 unchecked. A failure here leaves only
  // this helper; the calling test goes on.
  ASSERT_EQ(AMesh.size() % 3, 0u);
  for (std::size_t i = 0; i < AMesh.size(); i += 3) {
    const zglv n = N(AMesh[i]);
    EXPECT_NEAR(n.Norm(), 1, 1e-5) << i;
    EXPECT_TRUE(N(AMesh[i + 1]) == n && N(AMesh[i + 2]) == n) << i;
    const zglv a = P(AMesh[i]), b = P(AMesh[i + 1]), c = P(AMesh[i + 2]);
    // ^ is the cross product and * the dot product. Corners (0,0,0), (1,0,0), (0,1,0) give
    // (0,0,1), which is positive against a normal of +z. A triangle without area gives 0 and fails
    // too.
    EXPECT_GT(((b - a) ^ (c - a)) * n, 0) << "clockwise triangle " << i;
    // AInside has to lie strictly inside the solid: a point in the plane of a face gives 0 and
    // fails.
    EXPECT_GT((a - AInside) * n, 0) << "inward normal " << i;
  }
}

TEST(ZglSolidMesh, PolyhedraAreFlatShadedWithOutwardNormals) {
  const struct {
    const char* Name;
    std::function<std::vector<GLfloat6>()> Mesh;
    // Three vertices per triangle, none shared: the cube has 6 faces × 2 triangles × 3 = 36, the
    // dodecahedron 12 pentagons × 3 × 3 = 108.
    std::size_t Vertices;
    // Distance of every corner from the origin; 0 skips that check, as for the pyramid. The cube's
    // √0.75 is that of corners at ±0.5 on each axis.
    float Circumradius;
  } cases[] = {
      {"cube", CubeMesh, 36, std::sqrt(0.75f)},
      {"tetrahedron", TetrahedronMesh, 12, 1},
      {"octahedron", OctahedronMesh, 24, 1},
      {"dodecahedron", DodecahedronMesh, 108, std::sqrt(3.0f)},
      {"icosahedron", IcosahedronMesh, 60, float(std::sqrt(1 + std::numbers::phi * std::numbers::phi))},
      {"pyramid", PyramidMesh, 18, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    const std::vector<GLfloat6> mesh = c.Mesh();
    EXPECT_EQ(mesh.size(), c.Vertices);
    ExpectFlatOutwardTriangles(mesh, {0, 0, 0});
    if (c.Circumradius > 0) {
      for (const GLfloat6& v : mesh) EXPECT_NEAR(P(v).Norm(), c.Circumradius, 1e-5);
    }
  }
  // The cube's faces come in the order +x, +y, −x, −y, +z, −z.
  const std::vector<GLfloat6> cube = CubeMesh();
  const zglv order[] = {{1, 0, 0}, {0, 1, 0}, {-1, 0, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
  // Six vertices per face, so 6 * f is the first vertex of face f: cube[12] belongs to −x.
  for (int f = 0; f < 6; ++f) EXPECT_TRUE(N(cube[6 * f]) == order[f]) << f;
  // The pyramid's base first, then the side facing +x.
  const std::vector<GLfloat6> pyramid = PyramidMesh();
  // The square base takes two triangles, vertices 0 to 5, so the first side starts at 6.
  EXPECT_TRUE(N(pyramid[0]) == zglv(0, 0, -1) && N(pyramid[5]) == zglv(0, 0, -1));
  // A unit normal along (2, 0, 1) has x = 2/√5 ≈ 0.894: the side rises two units for each unit it
  // leans inwards.
  EXPECT_NEAR(N(pyramid[6]).x, 2 / std::sqrt(5.0f), 1e-6);
}

TEST(ZglSolidMesh, ConeSidesFollowTheRimNormals) {
  const std::vector<GLfloat6> cone = ConeMesh();
  // Two runs of 130: the side starting with the apex, then the base starting with its centre at
  // index 130.
  ASSERT_EQ(cone.size(), 260u);
  // The apex carries a zero normal instead of a unit one, which is why the loop below starts at 1.
  EXPECT_TRUE(P(cone[0]) == zglv(0, 0, 1) && N(cone[0]) == zglv(0, 0, 0));
  for (std::size_t i = 1; i < cone.size(); ++i) {
    EXPECT_NEAR(N(cone[i]).Norm(), 1, 1e-5) << i;
    // The reference point is a quarter of the way up the axis. The origin would not do: it lies in
    // the base, where the product would be 0.
    EXPECT_GT((P(cone[i]) - zglv(0, 0, 0.25f)) * N(cone[i]), 0) << i;
  }
  // The first rim vertex lies towards +x, and its normal (1, 0, 1)/√2 is that of a side falling at
  // 45°.
  EXPECT_NEAR(N(cone[1]).x, 1 / std::sqrt(2.0f), 1e-6);
  EXPECT_NEAR(N(cone[1]).z, 1 / std::sqrt(2.0f), 1e-6);
  EXPECT_TRUE(P(cone[130]) == zglv(0, 0, 0) && N(cone[131]) == zglv(0, 0, -1));
}

TEST(ZglSolidMesh, CylinderCountsForFullSectorTubeAndZeroAngle) {
  const struct {
    double Inner, Angle;
    // One end, the walls, the other end. With n segments (128 for 360°, 64 for 180°) a solid end
    // has n + 2 vertices and a wall 2(n + 1); a hole makes the ends 2(n + 1) and adds a second
    // wall; an open sector adds 8 for its cut faces. The tube of 180° thus has 2·65 = 130 and
    // 2·130 + 8 = 268.
    std::array<int32_t, 3> Counts;
    bool TwoSides;
  } cases[] = {
      {0, 360, {130, 258, 130}, false},
      {0.5, 360, {258, 516, 258}, true},
      {0, 180, {66, 138, 66}, false},
      {0.5, 180, {130, 268, 130}, false},
      // Meshed as 0.1°: one segment.
      {0, 0, {3, 12, 3}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.Inner << " " << c.Angle);
    const TCylinderMesh m = CylinderMesh(c.Inner, c.Angle);
    EXPECT_EQ(m.Counts, c.Counts);
    EXPECT_EQ(m.TwoSides, c.TwoSides);
    // The three runs fill the buffer without gaps, so the start of a run is the sum of the counts
    // before it, as used below.
    EXPECT_EQ(int32_t(m.Vertices.size()), c.Counts[0] + c.Counts[1] + c.Counts[2]);
    for (const GLfloat6& v : m.Vertices) EXPECT_NEAR(N(v).Norm(), 1, 1e-5);
  }
  // The walls of a tube face away from the material: the outer one outwards, the inner one towards the axis.
  const TCylinderMesh tube = CylinderMesh(0.5, 360);
  // 258 skips the first end; the outer wall's 258 vertices follow, then the inner wall's. The 10
  // just picks a vertex within each.
  const GLfloat6& outer = tube.Vertices[258 + 10];
  const GLfloat6& inner = tube.Vertices[258 + 258 + 10];
  EXPECT_GT(P(outer) * N(outer), 0.99f);
  // At radius 0.5 with a normal towards the axis the product is about −0.5; z is left out.
  EXPECT_LT(zglv(inner[0], inner[1], 0) * N(inner), -0.49f);
}

TEST(ZglSolidRegistry, NamesAreCaseSensitiveAndUnknownOnesFail) {
  TDrawable3DClass c;
  ASSERT_TRUE(TSolidModel::TryFromString(u"cube", c));
  EXPECT_EQ(String(c.Name), u"TSolidCube");
  EXPECT_FALSE(TSolidModel::TryFromString(u"Cube", c));
  // FromString raises an error quoting the name, where TryFromString returns false.
  EXPECT_EQ(MessageOf([] { TSolidModel::FromString(u"blob"); }), u"Unknown solid: \"blob\".");
  // The core's table answers the kernel's conversion by class name, in the same order of registration.
  String name;
  ASSERT_TRUE(TrySolidClassName(u"pyramid", name));
  EXPECT_EQ(name, u"TSolidPyramid");
  EXPECT_FALSE(TrySolidClassName(u"Pyramid", name));
  EXPECT_EQ(String(TSolidModel::FromString(u"cylinder").Name), u"TSolidCylinder");
}

TEST_F(ZglSolid, CubesShareOneMeshUntilTheLastIsFreed) {
  auto* a = Add<TSolidCube>();
  auto* b = Add<TSolidCube>();
  ASSERT_TRUE(Frame());
  TZglContext& ctx = *View->Context();
  ASSERT_EQ(ctx.StoredSolids.count(u"TSolidCube"), 1u);
  // The store is keyed by class name and counts one reference per cube using the entry.
  EXPECT_EQ(ctx.StoredSolids.at(u"TSolidCube").RefCnt, 2);
  EXPECT_EQ(ctx.StoredSolids.at(u"TSolidCube").Count, 36);
  // Kept in a local because the checks after both removals still need the buffer's name.
  const uint32_t buffer = a->VertexBuffer();
  ASSERT_NE(buffer, 0u);
  EXPECT_EQ(b->VertexBuffer(), buffer);
  View->RemoveObject(a);
  EXPECT_EQ(ctx.StoredSolids.at(u"TSolidCube").RefCnt, 1);
  EXPECT_TRUE(GL().glIsBuffer(buffer));
  View->RemoveObject(b);
  EXPECT_EQ(ctx.StoredSolids.count(u"TSolidCube"), 0u);
  // Removing the last cube deletes the GL buffer along with the entry.
  EXPECT_FALSE(GL().glIsBuffer(buffer));
}

TEST_F(ZglSolid, ConesShareTheirMeshToo) {
  auto* a = Add<TSolidCone>();
  auto* b = Add<TSolidCone>();
  ASSERT_TRUE(Frame());
  EXPECT_EQ(a->VertexBuffer(), b->VertexBuffer());
  EXPECT_EQ(View->Context()->StoredSolids.at(u"TSolidCone").RefCnt, 2);
  EXPECT_EQ(a->Count(), 128);
}

TEST_F(ZglSolid, ABrokenSharingInvariantIsAnInternalError) {
  auto* a = Add<TSolidCube>();
  ASSERT_TRUE(Frame());
  // The cube was set up with 36 vertices, so the entry no longer agrees with it, and releasing it
  // on removal raises the error.
  View->Context()->StoredSolids.at(u"TSolidCube").Count = 35;
  const String message = MessageOf<EZglError>([&] { View->RemoveObject(a); });
  EXPECT_TRUE(message.starts_with(u"Internal error: ")) << Utf16ToUtf8(message);
  // Drops the altered entry so that the view's teardown does not meet it.
  View->Context()->StoredSolids.clear();
}

TEST_F(ZglSolid, CylindersShareMeshesByHoleAndAngle) {
  auto* a = Add<TSolidCylinder>();
  auto* b = Add<TSolidCylinder>();
  ASSERT_TRUE(Frame());
  const auto& cache = *TSolidCylinder::MeshCache(*View->Context());
  ASSERT_EQ(cache.size(), 1u);
  EXPECT_EQ(cache.begin()->second.RefCnt, 2);
  EXPECT_EQ(a->VertexBuffer(), b->VertexBuffer());
  // Takes effect without another frame: b moves to an entry of its own and a keeps the old one.
  b->SetAngle(180);
  EXPECT_NE(a->VertexBuffer(), b->VertexBuffer());
  EXPECT_EQ(b->Counts(), (std::array<int32_t, 3>{66, 138, 66}));
  EXPECT_EQ((std::array<int32_t, 3>{130, 258, 130}), a->Counts());
  ASSERT_EQ(cache.size(), 2u);
  for (const auto& [key, item] : cache) EXPECT_EQ(item.RefCnt, 1);
  b->SetInnerRadiusFraction(0.5);
  // Angles above 360 are clamped. The cache then holds the full solid for a and the full tube for
  // b; the half tube b used between the two calls is released as well.
  b->SetAngle(400);
  EXPECT_EQ(b->Angle(), 360);
  EXPECT_TRUE(b->TwoSides());
  EXPECT_EQ(b->Counts(), (std::array<int32_t, 3>{258, 516, 258}));
  // The 180° mesh had only b: it is gone.
  EXPECT_EQ(cache.size(), 2u);
  // The property stays 0 although one thin segment is meshed: 2·2 = 4 for each end, 2·4 + 8 = 16
  // for the walls.
  b->SetAngle(0);
  EXPECT_EQ(b->Angle(), 0);
  EXPECT_EQ(b->Counts(), (std::array<int32_t, 3>{4, 16, 4}));
  View->RemoveObject(a);
  View->RemoveObject(b);
  EXPECT_TRUE(cache.empty());
}

TEST_F(ZglSolid, CylinderKeysAndScale) {
  auto* c = Add<TSolidCylinder>();
  c->SetHeight(3);
  c->SetRadius(2);
  // The radius scales x and y, the height z.
  EXPECT_TRUE(c->Scale() == zglv(2, 2, 3));
  // The "angle" key is in radians while Angle() is in degrees, so π reads back as 180, within
  // rounding.
  c->Configure(TStructure()
                   .Add(u"angle", std::make_unique<TQuorbexRealNumber>(std::numbers::pi_v<long double>))
                   .Add(u"innerradius", std::make_unique<TQuorbexRealNumber>(0.25L)));
  EXPECT_NEAR(c->Angle(), 180, 1e-9);
  EXPECT_EQ(c->InnerRadiusFraction(), 0.25);
  EXPECT_EQ(MessageOf([&] {
              c->Configure(TStructure().Add(u"axislengths", std::make_unique<TQuorbexRealVector>(TRealVector({1, 2, 3}))));
            }),
            u"Vector must be two-dimensional.");
}

const char16_t* const Triangle = u"v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n";

TEST_F(ZglSolid, ModelsSplitTheirTextAtEveryLineBreak) {
  // LF, CRLF without a final break, and CR alone. Source() must return the text as given, its
  // breaks unchanged.
  for (const String& text : {String(Triangle), String(u"v 0 0 0\r\nv 1 0 0\r\nv 0 1 0\r\nf 1 2 3"),
                            String(u"v 0 0 0\rv 1 0 0\rv 0 1 0\rf 1 2 3\r")}) {
    TObjModel m(nullptr);
    m.LoadModel(text);
    EXPECT_EQ(m.Mesh().size(), 3u) << Utf16ToUtf8(text);
    EXPECT_EQ(m.Source(), text);
  }
  TObjModel m(nullptr);
  m.LoadModel(std::vector<String>{u"v 0 0 0", u"v 1 0 0", u"v 0 1 0", u"f 1 2 3"});
  // A list of lines is joined with CRLF, with no break after the last.
  EXPECT_EQ(m.Source(), u"v 0 0 0\r\nv 1 0 0\r\nv 0 1 0\r\nf 1 2 3");
  EXPECT_EQ(m.Mesh().size(), 3u);
}

TEST_F(ZglSolid, AModelWithAParseErrorKeepsItsMesh) {
  auto* m = Add<TObjModel>();
  m->LoadModel(Triangle);
  ASSERT_TRUE(Frame());
  ASSERT_EQ(m->VertexCount(), 3);
  int changes = 0;
  m->OnChange = [&](void*) { ++changes; };
  const String bad = u"v 0 0 0\nv 1 0 0\nv 0 1 0\nv 1 1 0\nf 1 0 2\n";
  EXPECT_EQ(MessageOf<EZglObjFileError>([&] { m->LoadModel(bad); }),
            u"Couldn't parse OBJ file at line 5. Invalid vertex index.");
  // A failed load still replaces the source, so the text and the mesh differ until the next good
  // load; the change event is not raised.
  EXPECT_EQ(m->Source(), bad);
  EXPECT_EQ(m->Mesh().size(), 3u);
  EXPECT_EQ(m->VertexCount(), 3);
  EXPECT_EQ(changes, 0);
  m->Configure(TStructure().Add(u"source", std::make_unique<TQuorbexString>(u"v 0 0 0\nv 1 0 0\nv 0 1 0\nv 0 0 1\nf 1 2 3\nf 1 2 4")));
  // Two triangles of three vertices, already counted without a new frame.
  EXPECT_EQ(m->VertexCount(), 6);
  EXPECT_EQ(changes, 1);
}

TEST_F(ZglSolid, ModelFilesAreReadByTheirByteOrderMarkElseAsUtf8) {
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / "zglsolidtest";
  std::filesystem::create_directories(dir);
  const auto write = [&](const char* AName, const std::string& ABytes) {
    // The temporary stream closes at the end of the statement, so the file is complete before it
    // is loaded. Binary mode keeps line breaks from being translated, which would damage the
    // UTF-16 bytes.
    std::ofstream(dir / AName, std::ios::binary) << ABytes;
    return Utf8ToUtf16((dir / AName).string());
  };
  // "# é" then the triangle, as UTF-16 LE with its mark.
  std::string utf16 = "\xFF\xFE";
  // Low byte first: U+00E9 becomes E9 00.
  for (char16_t c : String(u"# \u00E9\n") + Triangle) utf16 += {char(c & 0xFF), char(c >> 8)};
  // Without a mark the bytes are UTF-8 (a NBSP of two bytes separates like a space).
  const std::string utf8 = "v\xC2\xA0" "0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n";
  // The files are written with LF, but the source read back has CRLF.
  const std::pair<String, String> cases[] = {{write("a.obj", utf16), u"# \u00E9\r\nv 0 0 0\r\n"},
                                             {write("b.obj", utf8), u"v\u00A00 0 0\r\nv 1 0 0\r\n"}};
  for (const auto& [file, start] : cases) {
    TObjModel m(nullptr);
    m.LoadModelFromFile(file);
    EXPECT_EQ(m.Mesh().size(), 3u) << Utf16ToUtf8(file);
    EXPECT_TRUE(m.Source().starts_with(start)) << Utf16ToUtf8(m.Source());
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
