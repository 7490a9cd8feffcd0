// The GLSL programs rendered into a framebuffer and read back: the post-processing pass's copy and greyscale, the
// infinite plane's fading, the lit programs' sums of terms, the scatter markers' fixed light, and the image
// rectangle's transparent colour.
#include <gtest/gtest.h>

#include <random>

#include "ZglTestSupport.h"

namespace {

using ZglGlslRender = ZglGLTest;

TEST_F(ZglGlslRender, TexWithoutFlagsCopiesExactlyAndGreyscaleWeighsTheChannels) {
  std::mt19937 random(7);
  std::vector<TPixel> image(16);
  for (TPixel& p : image)
    for (uint8_t& c : p) c = static_cast<uint8_t>(random());
  const GLuint texture = Texture(4, 4, image);
  Programs->UseProgram(u"tex");
  TManagedProgram& tex = Programs->GetProgram(u"tex");
  EXPECT_EQ(Draw(4, 4, Square2(), 2, true, [] {}), image);

  const GLuint red = Texture(1, 1, {{255, 0, 0, 255}});
  const auto grey = Draw(1, 1, Square2(), 2, true, [&] { SetValue(tex.UPP_Greyscale(), true); });
  EXPECT_EQ(grey[0], (TPixel{54, 54, 54, 255}));
  // Flags persist in the program: the next draw clears them.
  const auto inverted = Draw(1, 1, Square2(), 2, true, [&] {
    SetValue(tex.UPP_Greyscale(), false);
    SetValue(tex.UPP_Invert(), true);
  });
  EXPECT_EQ(inverted[0], (TPixel{0, 255, 255, 255}));
  SetValue(tex.UPP_Invert(), false);
  GL().glDeleteTextures(1, &texture);
  GL().glDeleteTextures(1, &red);
}

TEST_F(ZglGlslRender, TheInfinitePlaneIsHalfTransparentAtDistanceFifty) {
  // Corners from (−50, −100) to (150, 100); the view maps them onto the clip square, so the one pixel's centre
  // is the plane's point (50, 0, 0).
  Host.MVP = ScaleMatrix(0.01f, 0.01f, 0.01f) * TranslationMatrix(-50, 0, 0);
  Programs->UseProgram(u"ucinf");
  TManagedProgram& p = Programs->GetProgram(u"ucinf");
  const std::vector<float> corners{-50, -100, 0, 150, -100, 0, -50, 100, 0, 150, 100, 0};
  const auto px = Draw(1, 1, corners, 3, false, [&] { SetValue(p.UColor(), zglv(0, 1, 0)); });
  EXPECT_EQ(px[0][1], 255);
  EXPECT_NEAR(px[0][3], 127.5, 1);
}

TEST_F(ZglGlslRender, LitProgramsAtTheOriginFacingLightAndEye) {
  Host.Eye = {0, 0, 10};
  Host.Light = {0, 0, 10};
  struct TCase {
    const char16_t* Program;
    zglv Normal;
  };
  // Ambient 0.3, diffuse 0.5, specular 0.2 of a colour mixed a fifth toward white, the fill lights: red saturates,
  // green and blue get the specular's 0.04. The unisided program lights the back face alike.
  for (const TCase& c : {TCase{u"uclight", {0, 0, 1}}, TCase{u"uclightus", {0, 0, -1}}}) {
    Programs->UseProgram(c.Program);
    TManagedProgram& p = Programs->GetProgram(c.Program);
    const auto px = Draw(1, 1, Square3(), 3, false, [&] {
      SetValue(p.UColor(), zglv(1, 0, 0));
      Attrib3(2, c.Normal);
    });
    SCOPED_TRACE(Utf16ToUtf8(c.Program));
    EXPECT_PIXEL_NEAR(px[0], 255, 10, 10);
  }
  // The one-sided program drops the diffuse term of a face turned away: ambient, the specular (its mirror ray
  // still meets the eye) and the one fill light on that side, 0.04 · 0.9/|(0.5, 0.4, 0.9)|.
  Programs->UseProgram(u"uclight");
  const auto back = Draw(1, 1, Square3(), 3, false, [&] {
    SetValue(Programs->GetProgram(u"uclight").UColor(), zglv(1, 0, 0));
    Attrib3(2, {0, 0, -1});
  });
  EXPECT_PIXEL_NEAR(back[0], 136, 10, 10);
}

TEST_F(ZglGlslRender, ScatterMarkersAreLitFromAFixedDirection) {
  Programs->UseProgram(u"scatter");
  TManagedProgram& p = Programs->GetProgram(u"scatter");
  const auto px = Draw(1, 1, Square3(), 3, false, [&] {
    SetValue(p.UColor(), zglv(1, 0, 0));
    SetValue(p.USize(), 1.0f);
    SetValue(p.UObjScale(), 1.0f);
    SetValue(p.UProjection(), zglm4::Identity());
    Attrib3(2, {0, 0, 1});
    Attrib3(3, {0, 0, 0});
  });
  // 0.5 + 0.5 · (0, 0, 1) · (1, 1, 1)/√3 of red.
  EXPECT_PIXEL_NEAR(px[0], 201, 0, 0);
}

TEST_F(ZglGlslRender, ImageModeEqualDiscardsExactlyTheTransparentColour) {
  // Two texels: the transparent colour itself and one two steps of blue away.
  const GLuint texture = Texture(2, 1, {{100, 150, 200, 255}, {100, 150, 202, 255}});
  Programs->UseProgram(u"zimage");
  TManagedProgram& p = Programs->GetProgram(u"zimage");
  const TPixel background{0, 0, 0, 0};
  const auto px = Draw(2, 1, Square3(), 3, true, [&] {
    SetValue(p.UTranspColorMode(), 1);
    SetValue(p.UTranspColor(), zglv(100 / 255.0f, 150 / 255.0f, 200 / 255.0f));
  }, background);
  EXPECT_EQ(px[0], background);
  EXPECT_EQ(px[1], (TPixel{100, 150, 202, 255}));
  // Mode 0 shows both.
  const auto off = Draw(2, 1, Square3(), 3, true, [&] { SetValue(p.UTranspColorMode(), 0); }, background);
  EXPECT_EQ(off[0], (TPixel{100, 150, 200, 255}));
  GL().glDeleteTextures(1, &texture);
}

}  // namespace
