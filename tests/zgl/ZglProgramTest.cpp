// Shaders, programs and the program manager: the stage split, compile errors with the driver's log and a retry
// that loads again, one load per name, attaching twice, uniforms a program lacks, and the view's state fed to
// every program made current.
#include <gtest/gtest.h>

#include "QBResourceLibrary.h"
#include "QBTestSupport.h"
#include "ZglGlsl.h"
#include "ZglTestSupport.h"

namespace {

TEST(ZglProgramStages, HeadersOpenStagesAndOtherLinesFollowAsCrLfLines) {
  const TProgramStages s = SplitProgramStages("#vertex shader\n#version 330 core\nA\n\n#fragment shader\r\nB\r\n#version x");
  EXPECT_EQ(s.Vertex, "\r\n#version 330 core\r\nA\r\n");
  EXPECT_EQ(s.Geometry, "");
  EXPECT_EQ(s.Fragment, "\r\nB\r\n#version x");
  // Without a header everything is the vertex stage; a stage name is matched exactly.
  const TProgramStages plain = SplitProgramStages("x\n#Vertex\n#fragmentation");
  EXPECT_EQ(plain.Vertex, "\r\nx\r\n#Vertex");
  EXPECT_EQ(plain.Fragment, "");
  EXPECT_EQ(SplitProgramStages("#geometry\ng").Geometry, "\r\ng");
}

TEST(ZglProgramStages, TheTwelveResourcesAreFoundWhateverTheCase) {
  EXPECT_EQ(GlslResources().size(), 12u);
  EXPECT_EQ(GlslProgramText(u"uclight"), GlslProgramText(u"UCLIGHT"));
  EXPECT_EQ(GlslProgramText(u"Tex").substr(0, 14), "#vertex shader");
  EXPECT_EQ(MessageText<EResNotFound>([] { GlslProgramText(u"uclight2"); }), "Resource uclight2 not found");
}

using ZglProgramLoad = ZglGLTest;

TEST_F(ZglProgramLoad, ACompileErrorCarriesTheLogKeepsNothingAndTheNextCallTriesAgain) {
  int calls = 0;
  const std::string good = GlslProgramText(u"ucdef");
  TProgramMgr manager(&Host, [&](StringView) {
    ++calls;
    return calls == 1 ? "#vertex shader\n#version 330 core\nvoid main() { undefined_name; }\n" : good;
  });
  const std::string message = MessageText<EZglError>([&] { manager.GetProgram(u"ucdef"); });
  EXPECT_EQ(message.rfind("Shader not successfully compiled: ", 0), 0u) << message;
  EXPECT_GT(message.size(), std::string("Shader not successfully compiled: ").size()) << "no driver log";
  EXPECT_TRUE(manager.Programs().empty());
  TManagedProgram& p = manager.GetProgram(u"ucdef");
  EXPECT_EQ(calls, 2);
  // Loaded once per name: the second request compiles nothing.
  EXPECT_EQ(&manager.GetProgram(u"ucdef"), &p);
  EXPECT_EQ(calls, 2);
  // Names are exact: another spelling is another program.
  EXPECT_NE(&manager.GetProgram(u"UCDEF"), &p);
  EXPECT_EQ(manager.Programs().size(), 2u);
}

TEST_F(ZglProgramLoad, AttachingTwiceRaisesAndLinkErrorsCarryTheLog) {
  TZglContext* ctx = Control->Context();
  // A function declared and never defined compiles and does not link.
  TZglVertexShader vertex(ctx, "#version 330 core\nvoid f();\nvoid main() { f(); gl_Position = vec4(0.0); }\n");
  vertex.Compile();
  TZglProgram program(ctx);
  program.AttachShader(vertex);
  EXPECT_EQ(MessageText<EZglError>([&] { program.AttachShader(vertex); }),
            "A shader of this kind has already been attached to the program.");
  const std::string link = MessageText<EZglError>([&] { program.Link(); });
  EXPECT_EQ(link.rfind("Program not successfully linked: ", 0), 0u) << link;
  EXPECT_EQ(MessageText<EZglError>([&] { program.AddAttribute(u"nothing"); }), "Couldn't bind attribute.");
}

TEST_F(ZglProgramLoad, UseFeedsTheViewsStateAndSkipsMissingUniforms) {
  Host.MVP = ScaleMatrix(2, 3, 4);
  Host.Eye = {1, 2, 3};
  Host.Light = {4, 5, 6};
  Programs->BeginMonitorTime();
  Programs->UseProgram(u"uclight");
  EXPECT_FALSE(Programs->EndMonitorTime());
  TManagedProgram& p = Programs->GetProgram(u"uclight");
  EXPECT_EQ(Programs->CurrentProgram(), &p);
  // A uniform the program lacks is nullptr and its setter does nothing.
  ASSERT_EQ(p.UOpacity(), nullptr);
  SetValue(p.UOpacity(), 0.5f);
  SetValue(p.UColor(), zglv(0.25f, 0.5f, 1));
  EXPECT_EQ(GL().glGetError(), GLenum(GL_NO_ERROR));

  const GLuint h = p.Program().Handle();
  float m[16];
  GL().glGetUniformfv(h, p.UMVP()->Handle(), m);
  // Uploaded transposed: GL's column-major storage holds the row-major matrix's transpose, so the diagonal shows.
  EXPECT_EQ(m[0], 2);
  EXPECT_EQ(m[5], 3);
  EXPECT_EQ(m[10], 4);
  float v[3];
  GL().glGetUniformfv(h, p.UEye()->Handle(), v);
  EXPECT_EQ(zglv(v[0], v[1], v[2]), zglv(1, 2, 3));
  GL().glGetUniformfv(h, p.ULightPos()->Handle(), v);
  EXPECT_EQ(zglv(v[0], v[1], v[2]), zglv(4, 5, 6));
  // A translation's column shows up where GL keeps the last column: the transposition is requested.
  SetValue(p.UObjectMatrix(), TranslationMatrix(7, 8, 9));
  GL().glGetUniformfv(h, p.UObjectMatrix()->Handle(), m);
  EXPECT_EQ(zglv(m[12], m[13], m[14]), zglv(7, 8, 9));
  // Using it again resets the object matrix to the identity.
  Programs->UseProgram(u"uclight");
  GL().glGetUniformfv(h, p.UObjectMatrix()->Handle(), m);
  EXPECT_EQ(m[12], 0);
  // A program with "t" makes the frame time-dependent.
  Programs->UseProgram(u"tex");
  EXPECT_TRUE(Programs->EndMonitorTime());
}

}  // namespace
