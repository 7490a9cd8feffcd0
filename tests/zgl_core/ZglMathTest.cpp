// The 3D layer's vectors and matrices: conversions and their errors, NaN equality, the matrix constructors against
// their defining properties, the inverse, the matrix text under a decimal-comma locale, and the diagnostic log.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <clocale>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>

#include "QBRealVector.h"
#include "QBTestSupport.h"
#include "ZglLog.h"
#include "ZglMatrices.h"
#include "ZglNumText.h"
#include "ZglRecords.h"

namespace {

// Checks the vector and matrix types by hand-worked values and by what a matrix does to chosen
// points, then the number readers and the log. Comparisons are exact where the float result is
// exact and use a tolerance where trigonometry or division rounds. The locale and the environment
// belong to the whole process, so the tests that change them put them back. The log tests also
// depend on their order, because the switched-on state outlives a test.
constexpr float Nan = std::numeric_limits<float>::quiet_NaN();

// Compares each component on its own, so a failure names the axis. A NaN on either side fails,
// since it lies within no tolerance.
void ExpectNear(const zglv& A, const zglv& B, float ATol = 1e-6f) {
  EXPECT_NEAR(A.x, B.x, ATol);
  EXPECT_NEAR(A.y, B.y, ATol);
  EXPECT_NEAR(A.z, B.z, ATol);
}

// The point after the projection's perspective division.
zglv Projected(const zglm4& M, const zglv& P) {
  // Under a perspective matrix w becomes -z, so the point must not have z = 0, or the division
  // gives non-finite values.
  const zglv4 c = M * zglv4(P.x, P.y, P.z, 1);
  return {c.x / c.w, c.y / c.w, c.z / c.w};
}

TEST(ZglMathVectors, ConversionsFromRealVectorsAndColours) {
  EXPECT_EQ(zglv(TRealVector{1, 2.5L, -3}), zglv(1, 2.5f, -3));
  // Rounded to single, not truncated.
  EXPECT_EQ(zglv(TRealVector{0.1L, 0, 0}).x, 0.1f);
  for (const TRealVector& v : {TRealVector{1, 2}, TRealVector{1, 2, 3, 4}, TRealVector()})
    EXPECT_EQ(MessageText([&] { zglv a = v; (void)a; }), "Vector must be three-dimensional.");
  EXPECT_EQ(zglv2(TRealVector{1, 2}), zglv2(1, 2));
  for (const TRealVector& v : {TRealVector{1}, TRealVector{1, 2, 3}})
    EXPECT_EQ(MessageText([&] { zglv2 a = v; (void)a; }), "Vector must be two-dimensional.");
  // Red in the low byte; the value as stored, so a system-colour code is read as bytes too.
  EXPECT_EQ(zglv::FromColor(0x0000FF), zglv(1, 0, 0));
  // The bytes from low to high are 00, 80 and FF, giving red 0, green 128/255 and blue 1.
  EXPECT_EQ(zglv::FromColor(0xFF8000), zglv(0, 128 / 255.0f, 1));
  // Only the low three bytes count: 05 is the red part and the 80 on top is dropped.
  ExpectNear(zglv::FromColor(0x80000005), zglv(5 / 255.0f, 0, 0));
}

TEST(ZglMathVectors, ArithmeticNaNAndTheZeroVector) {
  const zglv a(1, 2, 3), b(4, 5, 6);
  // Between vectors * is the dot product, 4 + 10 + 18 = 32, and ^ below is the cross product,
  // whose x is 2 · 6 - 3 · 5 = -3.
  EXPECT_EQ(a * b, 32.0f);
  EXPECT_EQ(a ^ b, zglv(-3, 6, -3));
  EXPECT_EQ(zglv(1, 0, 0) ^ zglv(0, 1, 0), zglv(0, 0, 1));
  EXPECT_EQ(2.0f * a - b / 2.0f, zglv(0, 1.5f, 3));
  EXPECT_EQ(zglv(3, 4, 0).Norm(), 5.0f);
  EXPECT_EQ(a.xy(), zglv2(1, 2));
  // Normalizing divides by the length without a check, so the zero vector gives 0/0 in each
  // component and raises no error.
  const zglv n = zglv::Zero().Normalized();
  EXPECT_TRUE(std::isnan(n.x) && std::isnan(n.y) && std::isnan(n.z));
  const zglv withNan(1, Nan, 3);
  EXPECT_FALSE(withNan == withNan);
  EXPECT_TRUE(withNan != withNan);
  EXPECT_FALSE(zglv4(0, 0, 0, Nan) == zglv4(0, 0, 0, Nan));
  EXPECT_EQ(zglv4(1, 2, 2, 4).Norm(), 5.0f);
  EXPECT_EQ(zglv2(3, 4).Normalized(), zglv2(0.6f, 0.8f));
  EXPECT_FALSE(TRectDom::Create(0, Nan, 0, 1) == TRectDom::Create(0, Nan, 0, 1));
  EXPECT_TRUE(TInterval::Create(0, 1) == TInterval::Create(0, 1));
}

TEST(ZglMathMatrices, ProductsActOnColumnVectorsRightFirst) {
  const zglm4 t = TranslationMatrix(1, 2, 3), s = ScaleMatrix(2, 2, 2);
  // Scale first, then translate.
  const zglv4 p = t * s * zglv4(1, 1, 1, 1);
  EXPECT_EQ(p, zglv4(3, 4, 5, 1));
  EXPECT_EQ(TranslationMatrix(zglv(1, 2, 3)), t);
  // The translation sits in the last column, and m takes the row first, so transposing moves the 1
  // from (0, 3) to (3, 0).
  EXPECT_EQ(t.Transpose().m(3, 0), 1.0f);
  // The elements are given row by row. The 10 in place of 9 keeps the matrix invertible, with
  // determinant -3; with 9 it would be 0.
  const zglm a = zglm::Create(1, 2, 3, 4, 5, 6, 7, 8, 10);
  EXPECT_EQ(zglm::CreateFromColumns({1, 4, 7}, {2, 5, 8}, {3, 6, 10}), a);
  EXPECT_EQ(MakeMatrix3ColumnMajor(1, 4, 7, 2, 5, 8, 3, 6, 10), a);
  EXPECT_EQ(a * zglv(1, 0, 0), zglv(1, 4, 7));
  EXPECT_EQ(zglm(zglm4(a)), a);
  EXPECT_EQ(zglm4(a).m(3, 3), 1.0f);
  EXPECT_EQ(zglm4(a).m(0, 3), 0.0f);
  const zglm prod = a * a.Inverse();
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) EXPECT_NEAR(prod.m(i, j), i == j ? 1 : 0, 1e-5) << i << "," << j;
  // A singular matrix: the determinant is 0 and every element of the inverse non-finite.
  const zglm singular = zglm::Create(1, 2, 3, 2, 4, 6, 0, 0, 1).Inverse();
  // Tested for not being finite rather than for infinity, because a zero cofactor over the zero
  // determinant gives NaN and the others give infinity.
  for (float e : singular.elem) EXPECT_FALSE(std::isfinite(e));
}

TEST(ZglMathMatrices, RotationAndItsZeroTolerance) {
  ExpectNear(zglm(RotationMatrix(zglv(0, 0, 1), 90)) * zglv(1, 0, 0), zglv(0, 1, 0));
  // The axis is normalized by the vector overload only.
  ExpectNear(zglm(RotationMatrix(zglv(0, 0, 5), 90)) * zglv(1, 0, 0), zglv(0, 1, 0));
  // This overload uses the components as given, so an axis of length 5 yields a different matrix.
  EXPECT_NE(RotationMatrix(90, 0, 0, 5), RotationMatrix(90, 0, 0, 1));
  // Right-handed: 90° about x takes y to z.
  ExpectNear(zglm(RotationMatrix(zglv(1, 0, 0), 90)) * zglv(0, 1, 0), zglv(0, 0, 1));
  // A zero axis cannot be normalized, but a rotation this close to zero is the identity whatever
  // the axis, so no NaN gets in.
  EXPECT_EQ(RotationMatrix(zglv(0, 0, 0), 0), zglm4::Identity());
  EXPECT_EQ(RotationMatrix(zglv(0, 0, 0), 1e-4f), zglm4::Identity());
}

TEST(ZglMathMatrices, ViewAndProjection) {
  // From (0, 0, 5) with y up the camera's axes coincide with the scene's, which leaves only the
  // shift by -5.
  EXPECT_EQ(LookAtMatrix(0, 0, 5, 0, 0, 0, 0, 1, 0), TranslationMatrix(0, 0, -5));
  // The eye looks down its −z: the target lands in front of it.
  const zglv4 target = LookAtMatrix({3, 4, 5}, {1, 1, 1}, {0, 0, 1}) * zglv4(1, 1, 1, 1);
  EXPECT_NEAR(target.x, 0, 1e-5);
  EXPECT_NEAR(target.y, 0, 1e-5);
  // The target is (2, 3, 4) away from the eye, and 4 + 9 + 16 = 29.
  EXPECT_NEAR(target.z, -std::sqrt(29.0f), 1e-5);
  // Up parallel to the view: non-finite entries for the caller to avoid.
  const zglm4 pole = LookAtMatrix(0, 0, 5, 0, 0, 0, 0, 0, 1);
  EXPECT_FALSE(std::isfinite(pole.m(0, 0)));

  const zglm4 p = PerspectiveMatrix(90, 1, 1, 100);
  EXPECT_NEAR(p.m(0, 0), 1, 1e-6);
  EXPECT_NEAR(p.m(1, 1), 1, 1e-6);
  // This entry puts -z into w, which the division then uses to make distant things smaller.
  EXPECT_EQ(p.m(3, 2), -1.0f);
  // The near plane comes out at depth -1 and the far plane at 1.
  EXPECT_NEAR(Projected(p, {0, 0, -1}).z, -1, 1e-6);
  EXPECT_NEAR(Projected(p, {0, 0, -100}).z, 1, 1e-5);
  EXPECT_NEAR(PerspectiveMatrix(90, 2, 1, 100).m(0, 0), 0.5, 1e-6);

  const zglm4 o = OrthographicMatrix(-2, 2, -1, 1, 1, 10);
  // Near and far are distances along -z, so near = 1 is the plane z = -1. Opposite corners of the
  // view box land on opposite corners of the cube.
  ExpectNear(Projected(o, {2, 1, -1}), zglv(1, 1, -1));
  ExpectNear(Projected(o, {-2, -1, -10}), zglv(-1, -1, 1));
}

TEST(ZglMathMatrices, TextIsInvariantUnderADecimalCommaLocale) {
  const char* old = std::setlocale(LC_ALL, nullptr);
  // Copied at once, because the next setlocale call may overwrite the text the pointer refers to.
  const std::string saved = old ? old : "C";
  ASSERT_NE(std::setlocale(LC_ALL, "de_DE.UTF-8"), nullptr) << "the de_DE.UTF-8 locale is missing";
  EXPECT_EQ(Utf16ToUtf8(zglm::Identity().ToString()), "1.0000 0.0000 0.0000\r\n0.0000 1.0000 0.0000\r\n0.0000 0.0000 1.0000");
  // Values that round to zero lose their minus sign, 1.23456 rounds up to 1.2346, and 1e10
  // switches to exponent form.
  EXPECT_EQ(Utf16ToUtf8(zglm::Create(-0.0f, -0.00004f, 2.5f, 1.23456f, -7, 1e10f, 0, 0, 0).ToString()),
            "0.0000 0.0000 2.5000\r\n1.2346 -7.0000 1.000000000E+10\r\n0.0000 0.0000 0.0000");
  std::setlocale(LC_ALL, saved.c_str());
}

TEST(ZglMathNumberText, ReadersTakeTheInvariantFormOnly) {
  struct TCase {
    const char16_t* Text;
    bool Ok;
    float Value;
  };
  // The whole text must be a number with at least one digit, with a point as separator and ASCII
  // digits only; an exponent mark needs digits after it.
  for (const TCase& c : {TCase{u"1.5", true, 1.5f}, {u"-.5", true, -0.5f}, {u"+2.", true, 2}, {u"1e3", true, 1000},
                         {u"2E-1", true, 0.2f}, {u"1,5", false, 0}, {u"", false, 0}, {u".", false, 0},
                         {u"inf", false, 0}, {u"0x10", false, 0}, {u"1e", false, 0}, {u"+-1", false, 0},
                         {u"１", false, 0}}) {
    float v = 0;
    EXPECT_EQ(TryZglTextToFloat(c.Text, v), c.Ok) << Utf16ToUtf8(c.Text);
    if (c.Ok) {
      EXPECT_EQ(v, c.Value) << Utf16ToUtf8(c.Text);
    }
  }
  float big = 0;
  // Only the form decides here: a number too large for a float is still accepted and becomes
  // infinity. The integer reader below refuses what is out of range.
  ASSERT_TRUE(TryZglTextToFloat(u"1e400", big));
  EXPECT_TRUE(std::isinf(big));
  EXPECT_EQ(MessageText([] { ZglTextToFloat(u"1,5"); }), "'1,5' is not a valid floating point value");

  int32_t i = 0;
  EXPECT_TRUE(TryZglTextToInt(u"-2147483648", i));
  EXPECT_EQ(i, INT32_MIN);
  // The range is judged by value, not by the number of digits, so leading zeros do no harm.
  EXPECT_TRUE(TryZglTextToInt(u"+0000000000000000000000000000000000042", i));
  EXPECT_EQ(i, 42);
  for (const char16_t* bad : {u"2147483648", u"-2147483649", u"99999999999999999999999", u"1.0", u"-", u""})
    EXPECT_FALSE(TryZglTextToInt(bad, i)) << Utf16ToUtf8(bad);
  // This is 2^32 + 1, which would pass as 1 if the upper bits were simply cut off.
  EXPECT_EQ(MessageText([] { ZglTextToInt(u"4294967297"); }), "'4294967297' is not a valid integer value");
}

// The log's target folder is $XDG_RUNTIME_DIR: standard error is no terminal under ctest.
class ZglMathDebugLog : public ::testing::Test {
 protected:
  // Stays empty if SetUp stops before the folder is made, and TearDown, which runs even then,
  // restores and deletes nothing in that case.
  std::filesystem::path Folder;
  std::string SavedRuntime;
  // Keeps a variable that was not set apart from one set to an empty text, so that TearDown can
  // unset it again.
  bool HadRuntime = false;

  void SetUp() override {
    if (isatty(STDERR_FILENO)) GTEST_SKIP() << "standard error is a terminal: the log writes there";
    // A writable array, because mkdtemp replaces the X characters in place.
    char pattern[] = "/tmp/zgllogXXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    Folder = pattern;
    if (const char* r = std::getenv("XDG_RUNTIME_DIR")) HadRuntime = true, SavedRuntime = r;
    setenv("XDG_RUNTIME_DIR", Folder.c_str(), 1);
  }
  void TearDown() override {
    if (!Folder.empty()) {
      if (HadRuntime)
        setenv("XDG_RUNTIME_DIR", SavedRuntime.c_str(), 1);
      else
        unsetenv("XDG_RUNTIME_DIR");
      std::filesystem::remove_all(Folder);
    }
  }
  std::string LogText() const {
    std::ifstream in(Folder / "zgl.log");
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
};

// Runs before the test below, which leaves the log on.
TEST_F(ZglMathDebugLog, AFolderThatCannotBeOpenedLeavesItOff) {
  std::ofstream(Folder / "file") << "a file, no folder";
  // The runtime folder now names a plain file, so no log can be created beneath it.
  setenv("XDG_RUNTIME_DIR", (Folder / "file").c_str(), 1);
  EXPECT_FALSE(DebugLogEnabled());
  EXPECT_FALSE(EnableDebugConsole());
  EXPECT_FALSE(DebugLogEnabled());
}

TEST_F(ZglMathDebugLog, AWriteErrorTurnsItOffAndEnablingReopensIt) {
  const auto log = Folder / "zgl.log";
  // A log on /dev/full: it opens, and its first write fails.
  std::filesystem::create_symlink("/dev/full", log);
  DebugLog(u"while off");
  ASSERT_TRUE(EnableDebugConsole());
  EXPECT_TRUE(EnableDebugConsole());
  DebugLog(u"lost");
  EXPECT_FALSE(DebugLogEnabled());

  // Opened again, for appending.
  std::filesystem::remove(log);
  // With the link removed this makes an ordinary file; through the link the text would have gone
  // to /dev/full.
  std::ofstream(log) << "earlier\n";
  ASSERT_TRUE(EnableDebugConsole());
  DebugLog(u"TSolidModel.FreeGLResources: TryContextCurrent returned false");
  DebugLogFmt(u"%s: %d", u"count", 3);
  // An argument that does not fit its format neither throws, nor writes a line, nor switches the
  // log off.
  DebugLogFmt(u"%d", u"not a number");
  EXPECT_TRUE(DebugLogEnabled());
  // The earlier text is still there, and neither the message sent while the log was off nor the
  // one whose write failed turns up later.
  EXPECT_EQ(LogText(), "earlier\nTSolidModel.FreeGLResources: TryContextCurrent returned false\ncount: 3\n");
}

}  // namespace
