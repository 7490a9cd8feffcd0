// Context help's topic text around the caret and the developer-mode flag, without windows.
#include <gtest/gtest.h>

#include <filesystem>

#include <unistd.h>

#include "DevMode.h"
#include "HelpText.h"
#include "QBRegistry.h"
#include "QBRegistryKey.h"

namespace {

TEST(HelpCommandsText, TheRunAroundTheCaret) {
  const struct {
    const char16_t* Line;
    int32_t Caret;
    const char16_t* Text;
  } cases[] = {
      {u"x := \u2211(v)", 6, u"\u2211"},   // just after the summation sign: the sign alone
      {u"x := \u2211(v)", 5, u"\u2211"},   // just before it
      {u"x := \u2211(v)", 8, u"v"},        // inside the brackets
      {u"sin(x)", 1, u"sin"},              // inside a word
      {u"sin(x)", 0, u"sin"},
      {u"a+b*c", 2, u"a+b*c"},             // operators belong to the run
      {u"f[1] g", 4, u""},                 // between ] and the space
      {u"abc def", 99, u"def"},            // beyond the end: the last run
      {u"abc ", 4, u""},                   // after a trailing space
      {u"", 0, u""},
      {u"a\u00A0b\u0085c", 1, u"a"},       // no-break space and next line are white space
      {u"a\u3000b\u2028c\u2029d", 3, u"b"},  // Zs, Zl, Zp above Latin-1
      {u"a\u00ADb", 1, u"a\u00ADb"},       // a soft hyphen is no space
      {u"a\u200Bb", 1, u"a\u200Bb"},       // nor the zero-width space (category Cf)
  };
  for (const auto& c : cases)
    EXPECT_EQ(GetTextAtCaret(c.Line, c.Caret), String(c.Text)) << Utf16ToUtf8(c.Line) << " @" << c.Caret;
}

TEST(HelpCommandsText, DelimitersAndBlanks) {
  for (char16_t d : {u'(', u')', u'[', u']', u'\t', u'\r', u' ', u'\u1680', u'\u2000', u'\u200A', u'\u202F', u'\u205F'})
    EXPECT_TRUE(IsHelpDelimiter(d)) << int(d);
  for (char16_t d : {u'{', u'}', u'<', u'a', u'\u2211', u'\u00B7', u'\u2060', u'\u0000'})
    EXPECT_FALSE(IsHelpDelimiter(d)) << int(d);
  EXPECT_TRUE(IsBlankHelpText(u" \t\r\n\u0001"));
  EXPECT_TRUE(IsBlankHelpText(u""));
  EXPECT_FALSE(IsBlankHelpText(u"\u00A0"));
}

class HelpCommandsDevMode : public ::testing::Test {
 protected:
  std::string Dir;
  std::unique_ptr<TRegistryStore> Store;
  void SetUp() override {
    char tmpl[] = "/tmp/qbdevmodeXXXXXX";
    Dir = mkdtemp(tmpl);
    Store = std::make_unique<TRegistryStore>(Utf8ToUtf16(Dir + "/registry"));
  }
  void TearDown() override { std::filesystem::remove_all(Dir); }
  void Set(const TRegValue& AValue) {
    Store->WriteValue(TRegRoot::CurrentUser, u"Software\\Kestrane", u"DevMode", AValue);
  }
};

TEST_F(HelpCommandsDevMode, OnWhenTheDwordIsNonZeroAndReadAtEveryUse) {
  EXPECT_FALSE(IsDevMode(*Store)) << "no key";
  EXPECT_FALSE(Store->KeyExists(TRegRoot::CurrentUser, u"Software\\Kestrane")) << "never created";
  Store->CreateKey(TRegRoot::CurrentUser, u"Software\\Kestrane");
  EXPECT_FALSE(IsDevMode(*Store)) << "no value";
  Set(TRegValue::FromDword(0));
  EXPECT_FALSE(IsDevMode(*Store));
  Set(TRegValue::FromDword(1));
  EXPECT_TRUE(IsDevMode(*Store));
  Set(TRegValue::FromDword(0xFFFFFFFF));
  EXPECT_TRUE(IsDevMode(*Store));
}

TEST_F(HelpCommandsDevMode, AnotherTypeRaisesTheDataTypeError) {
  Set(TRegValue::FromString(u"1"));
  try {
    IsDevMode(*Store);
    FAIL() << "no error";
  } catch (const ERegistryException& e) {
    EXPECT_EQ(e.Message(), u"Invalid data type for 'DevMode'");
  }
}

}  // namespace
