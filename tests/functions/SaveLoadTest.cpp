// Saving values to files in a private folder, loading them back by type name, the front end's save command when no
// file name is given, and input forms that read back as equal values.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "KernelSession.h"
#include "QBKernelChannel.h"
#include "QBStructValues.h"

namespace {

// A folder of this test's own (made by mkdtemp, so no other user can have planted anything in it), removed at the
// end.
class SaveLoadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "qbsaveload.XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    Dir = pattern;
  }
  void TearDown() override { std::filesystem::remove_all(Dir); }

  std::string Path(const std::string& AName) const { return (Dir / AName).string(); }
  static std::string Read(const std::string& APath) {
    std::ifstream f(APath, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
  }

  std::filesystem::path Dir;
  TKernelSession S;
};

TEST_F(SaveLoadTest, TheTextFormUsesPlainSignsAndLinesOfItsOwn) {
  const struct {
    const char* Value;
    const char* Text;
  } Cases[] = {
      {"-1/4", "-1/4"},
      {"-2 - 3⋅i", "-2 - 3⋅i"},
      {"\"What \"\"thing\"\"?\"", "What \"thing\"?"},
      {"\"\"", ""},
      {"❨5, −2, 7.5 − i, 0❩", "5\r\n-2\r\n7.5 - i\r\n0"},
  };
  for (const auto& c : Cases) {
    S.Reset();
    EXPECT_EQ(S.Eval(std::string("SaveToFile(") + c.Value + ", \"" + Path("v.txt") + "\")"), "success") << c.Value;
    EXPECT_EQ(Read(Path("v.txt")), c.Text) << c.Value;
  }
  // export is the same function; a variable is saved as stored.
  EXPECT_EQ(S.Eval("x ≔ 1024; export(x, \"" + Path("x.txt") + "\")"), "success");
  EXPECT_EQ(Read(Path("x.txt")), "1024");
}

TEST_F(SaveLoadTest, LoadingTakesTheNamedTypeOrTheExtensionsClass) {
  const std::string file = "\"" + Path("z.txt") + "\"";
  EXPECT_EQ(S.Eval("a ≔ 5 - 4⋅i; SaveToFile(a, " + file + "); b ≔ LoadFromFile(" + file +
                   ", \"complex number\"); a = b"),
            "true");
  // Text files belong to the string class.
  EXPECT_EQ(S.Eval("LoadFromFile(" + file + ") = \"5 - 4⋅i\""), "true");
  EXPECT_EQ(S.Eval("SaveToFile(1/2, " + file + "); LoadFromFile(" + file + ", \"integer\")"),
            "failure: Object cannot be represented as a 64-bit integer.");
  EXPECT_EQ(S.Eval("LoadFromFile(\"" + Path("none.qqq") + "\")"), "failure: Unknown file extension: \"qqq\".");
  EXPECT_EQ(S.Eval("LoadFromFile(" + file + ", \"String\")"), "failure: Unknown class type: \"String\".");
}

TEST_F(SaveLoadTest, WithoutAFileNameTheFrontEndIsAskedOnceAndItsAnswerIsNotUsed) {
  int calls = 0;
  std::string saved;
  bool hadOptions = false;
  S.Kernel.SetOnCommand([&](uint32_t ACommand, intptr_t AParam1, intptr_t AParam2, intptr_t AParam3,
                            intptr_t AParam4) -> TCmdRes {
    if (ACommand != pcSaveObjectAs) return TCmdRes::Unhandled();
    ++calls;
    saved = Utf16ToUtf8(reinterpret_cast<const TQuorbexObject*>(AParam1)->ToString());
    hadOptions = AParam3 != 0 && reinterpret_cast<const TQuorbexObject*>(AParam3)->Is<TQuorbexStructure>();
    EXPECT_EQ(AParam2, 0);
    EXPECT_EQ(AParam4, 0);
    return false;  // the user cancelled
  });
  EXPECT_EQ(S.Eval("x ≔ 7; SaveToFile(x)"), "success");
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(saved, "7");
  EXPECT_TRUE(hadOptions);
  EXPECT_EQ(S.Eval("SaveToFile(x, \"\")"), "success");
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(S.Eval("SaveToFile()"), "failure: At least 1 argument(s) required.");
  EXPECT_EQ(calls, 2);
}

TEST_F(SaveLoadTest, AFileThatCannotBeWrittenFailsTheCall) {
  const std::string r = S.Eval("SaveToFile(5, \"" + Path("missing/folder/v.txt") + "\")");
  EXPECT_EQ(r.rfind("failure: ", 0), 0u) << r;
  EXPECT_FALSE(std::filesystem::exists(Path("missing")));
}

TEST(InputForm, ReadsBackAsAnEqualValue) {
  TKernelSession s;
  for (const char* value : {"-1024", "-2.5", "1E300", "-0.1", "2 - 3⋅i", "\"say \"\"hi\"\"\"", "true", "{1, \"a\"}",
                            "'(1, '(2, \"x\"), true)", "❨1, i❩", "❨❨1, 2❩, ❨3, 4.5❩❩", "'()"}) {
    const std::string text = s.Eval(std::string("InputForm(") + value + ")");
    EXPECT_EQ(s.Eval(std::string("(") + value + ") = (" + text + ")"), "true") << value << " → " << text;
  }
}

}  // namespace
