// The OBJ reader: line splitting and white space, faces and their fans, indices from both ends, face and given
// normals, the substitution lines, every error with its line, and faces beyond 31 vertices.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>

#include "ObjFile.h"
#include "QBTestSupport.h"
#include "QBTestPaths.h"

namespace {

std::vector<GLfloat6> Load(StringView AText) {
  std::vector<GLfloat6> v;
  LoadObjFile(SplitObjLines(AText), v);
  return v;
}

std::string ErrorOf(StringView AText) {
  return MessageText<EZglObjFileError>([&] { Load(AText); });
}

zglv PositionOf(const GLfloat6& A) { return {A[0], A[1], A[2]}; }
zglv NormalOf(const GLfloat6& A) { return {A[3], A[4], A[5]}; }

constexpr const char16_t* Square = u"v 0 0 0\nv 1 0 0\nv 0 1 0\nv 1 1 0\n";

TEST(ZglObjLines, SplitAtEveryLineBreakAndTokensAtEveryKindOfSpace) {
  const auto lines = SplitObjLines(u"a\r\nb\nc\rd\r\n\ne");
  EXPECT_EQ(lines, (std::vector<StringView>{u"a", u"b", u"c", u"d", u"", u"e"}));
  EXPECT_TRUE(SplitObjLines(u"").empty());
  std::vector<StringView> tokens;
  TokenizeObjLine(u"v\t1\u00A02\u30003\u20284\u2029 5\u0085\u200A6\u202F\u205F7\u16808", tokens);
  EXPECT_EQ(tokens, (std::vector<StringView>{u"v", u"1", u"2", u"3", u"4", u"5", u"6", u"7", u"8"}));
  // A zero-width space is no space.
  TokenizeObjLine(u"1\u200B2", tokens);
  EXPECT_EQ(tokens.size(), 1u);
}

TEST(ZglObjFaces, FansIndicesAndNormals) {
  EXPECT_TRUE(Load(u"# only\n\n   \nv 1 2 3\nvt 0 0\ng group\nV 1 2 3\nF 1 1 1\n").empty());

  const auto quad = Load(String(Square) + u"f 1 2 4 3\n");
  ASSERT_EQ(quad.size(), 6u);
  // (1, 2, 4) and (1, 4, 3), the same flat normal of unit length.
  const std::vector<zglv> expected{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 0, 0}, {1, 1, 0}, {0, 1, 0}};
  for (std::size_t i = 0; i < 6; ++i) {
    EXPECT_EQ(PositionOf(quad[i]), expected[i]) << i;
    EXPECT_EQ(NormalOf(quad[i]), zglv(0, 0, 1)) << i;
  }
  // Counted from the end of the list as it stands at the face: −1 is the last position read.
  const auto back = Load(u"v 9 9 9\nv 0 0 0\nv 2 0 0\nv 0 2 0\nf -3 -2 -1\nv 5 5 5\n");
  EXPECT_EQ(PositionOf(back[0]), zglv(0, 0, 0));
  EXPECT_EQ(PositionOf(back[2]), zglv(0, 2, 0));
  EXPECT_EQ(NormalOf(back[0]), zglv(0, 0, 1));
  // Collinear points: the zero normal, not NaN.
  EXPECT_EQ(NormalOf(Load(u"v 0 0 0\nv 1 1 1\nv 2 2 2\nf 1 2 3")[0]), zglv(0, 0, 0));

  // Given normals are normalized unless tiny; a vertex without one gives the face normal to that vertex only.
  const auto given = Load(String(Square) + u"vn 0 0 2\nvn 0 0 0\nvn 3 0 4\nf 1//1 2/7/2 3/1/-1\nf 1//3 2 3\n");
  ASSERT_EQ(given.size(), 6u);
  EXPECT_EQ(NormalOf(given[0]), zglv(0, 0, 1));
  EXPECT_EQ(NormalOf(given[1]), zglv(0, 0, 0));
  EXPECT_EQ(NormalOf(given[2]), zglv(0.6f, 0, 0.8f));
  EXPECT_EQ(NormalOf(given[3]), zglv(0.6f, 0, 0.8f));
  EXPECT_EQ(NormalOf(given[4]), zglv(0, 0, 1));
}

TEST(ZglObjFaces, AFaceKeepsEveryVertex) {
  // 40 vertices on a circle: the fan of 38 triangles, none dropped after the 31st vertex.
  String text;
  String face = u"f";
  for (int i = 0; i < 40; ++i) {
    const double a = 2 * 3.14159265358979 * i / 40;
    text += Utf8ToUtf16("v " + std::to_string(std::cos(a)) + " " + std::to_string(std::sin(a)) + " 0\n");
    face += Utf8ToUtf16(" " + std::to_string(i + 1));
  }
  const auto v = Load(text + face);
  ASSERT_EQ(v.size(), 38u * 3);
  EXPECT_NEAR(PositionOf(v.back()).x, std::cos(2 * 3.14159265358979 * 39 / 40), 1e-6);
  for (const GLfloat6& p : v) EXPECT_NEAR(NormalOf(p).z, 1, 1e-6);
}

TEST(ZglObjDefinitions, SubstituteWholeTokensEverywhere) {
  EXPECT_EQ(PositionOf(Load(u"def s 0.5\nv s s s\nf 1 1 1")[0]), zglv(0.5f, 0.5f, 0.5f));
  // The keyword is a token like any other.
  EXPECT_EQ(Load(u"def vertex v\nvertex 1 0 0\nv 0 1 0\nv 0 0 1\nf 1 2 3").size(), 3u);
  // The second definition's name is substituted first: it defines 1 as 2, which every later "1" then reads, an
  // index as much as a coordinate.
  EXPECT_EQ(PositionOf(Load(u"def a 1\ndef a 2\nv 1 a 0\nf -1 -1 -1")[0]), zglv(2, 1, 0));
  EXPECT_EQ(ErrorOf(u"def a 1\ndef a 2\nv 0 0 0\nf 1 1 1"), "Couldn't parse OBJ file at line 4. Argument out of range");
  // An empty definition substitutes an empty token, which is no number.
  EXPECT_EQ(ErrorOf(u"def e\nv e 0 0"), "Couldn't parse OBJ file at line 2. '' is not a valid floating point value");
}

TEST(ZglObjErrors, TheLineAndTheUnderlyingMessage) {
  struct TCase {
    const char16_t* Text;
    const char* Message;
  };
  const TCase cases[] = {
      {u"v 1 2", "Couldn't parse OBJ file at line 1. Vector is of too small dimension."},
      {u"vn 1 2", "Couldn't parse OBJ file at line 1. Vector is of too small dimension."},
      {u"v 0 0 0\nf 1 1", "Couldn't parse OBJ file at line 2. Vector is of too small dimension."},
      // One token, not three.
      {u"def p 1 2 3\nv p", "Couldn't parse OBJ file at line 2. Vector is of too small dimension."},
      {u"v 0 0 0\nv 1 0 0\nv 0 1 0\n\nf 1 0 2", "Couldn't parse OBJ file at line 5. Invalid vertex index."},
      {u"v 0 0 0\nf 1 1 2", "Couldn't parse OBJ file at line 2. Argument out of range"},
      {u"v 0 0 0\nf 1 1 -2", "Couldn't parse OBJ file at line 2. Argument out of range"},
      {u"v 0 0 0\nf 1//1 1 1", "Couldn't parse OBJ file at line 2. Argument out of range"},
      {u"v 1,5 0 0", "Couldn't parse OBJ file at line 1. '1,5' is not a valid floating point value"},
      {u"v 0 0 0\nf 1 1 x", "Couldn't parse OBJ file at line 2. 'x' is not a valid integer value"},
      {u"v 0 0 0\nf 1 1 4294967297", "Couldn't parse OBJ file at line 2. '4294967297' is not a valid integer value"},
      // A read part that is empty: "1/" and "1//" fail, "1//1" does not.
      {u"v 0 0 0\nf 1/ 1 1", "Couldn't parse OBJ file at line 2. '' is not a valid integer value"},
      {u"v 0 0 0\nf 1// 1 1", "Couldn't parse OBJ file at line 2. '' is not a valid integer value"},
      {u"v 0 0 0\nf /1 1 1", "Couldn't parse OBJ file at line 2. '' is not a valid integer value"},
      {u"def a b\ndef b c\ndef a d", "Couldn't parse OBJ file at line 3. Duplicates not allowed"},
  };
  for (const TCase& c : cases) EXPECT_EQ(ErrorOf(c.Text), c.Message) << Utf16ToUtf8(c.Text);

  // Nothing of a failed parse reaches the output.
  std::vector<GLfloat6> kept{{1, 2, 3, 4, 5, 6}};
  EXPECT_THROW(LoadObjFile(SplitObjLines(String(Square) + u"f 1 2 3\nf 1 2 9"), kept), EZglObjFileError);
  EXPECT_EQ(kept.size(), 1u);
}

TEST(ZglObjFaces, TheResourceLibrarysTetrahedron) {
  std::ifstream in(std::string(QBSourcePath(QB_ZGL_TEST_MODELS)) + "/tetrahedron.obj", std::ios::binary);
  ASSERT_TRUE(in);
  std::stringstream s;
  s << in.rdbuf();
  const auto v = Load(Utf8ToUtf16(s.str()));
  ASSERT_EQ(v.size(), 12u);
  // Every face normal points away from the centre.
  for (std::size_t i = 0; i < v.size(); ++i) {
    EXPECT_NEAR(NormalOf(v[i]).Norm(), 1, 1e-6);
    EXPECT_GT(PositionOf(v[i]) * NormalOf(v[i]), 0) << i;
  }
}

}  // namespace
