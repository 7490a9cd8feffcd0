// The hypertext pages' shared parts: text routines, the hash, the string builder, the template and page writing.
#include <algorithm>

#include "DocFixture.h"
#include "QBDocHtml.h"
#include "QBTestSupport.h"

namespace {

using QBDocHtmlPage = DocFolderFixture;

// The cases pin the route from UTF-16 through UTF-8 to percent signs. U+1D400 is a surrogate pair
// and must be joined first to give the four bytes F0 9D 90 80. A blank becomes %20, so a literal
// plus has to be encoded too.
TEST(QBDocHtml, UrlEncodeAndEscape) {
  const std::pair<String, String> urls[] = {{u"\u2211", u"%E2%88%91"}, {u"\U0001D400", u"%F0%9D%90%80"},
                                            {u" ", u"%20"},          {u"+", u"%2B"},
                                            {u"\u00E9", u"%C3%A9"},  {u"Az09-._~", u"Az09-._~"},
                                            {u"", u""}};
  for (const auto& [text, encoded] : urls) EXPECT_EQ(UrlEncode(text), encoded) << Utf16ToUtf8(text);
  // The ampersand of an existing entity is escaped again, so "&lt;" comes out as the text the
  // reader typed. Quotes stay as they are in running text and are replaced only for attributes.
  EXPECT_EQ(HtmlEscape(u"&lt; <a> \"q\""), u"&amp;lt; &lt;a&gt; \"q\"");
  EXPECT_EQ(HtmlAttributeEscape(u"x\"y&"), u"x&quot;y&amp;");
}

TEST(QBDocHtml, NameHashIsLookup3OverUtf16) {
  // With no input there is nothing to mix, so lookup3's start value comes back. The text form
  // keeps leading zeros, as in 0C3BD14B.
  EXPECT_EQ(NameHash(u""), u"DEADBEEF");
  EXPECT_EQ(NameHash(u"sin"), u"0C3BD14B");
  EXPECT_EQ(NameHash(u"Quorbex"), u"4CD79DB7");
}

TEST(QBDocHtml, DateTimeElements) {
  // Only the date part is interpreted. The time may be any text with two colons, and the attribute
  // repeats the input unchanged.
  EXPECT_EQ(HtmlFormatDateTime(u"2020-1-2 x:y:z"), u"<time datetime=\"2020-1-2 x:y:z\">02 January 2020</time>");
  EXPECT_EQ(HtmlFormatDateTime(u"2019-03-07 16:05:09.042Z"),
            u"<time datetime=\"2019-03-07 16:05:09.042Z\">07 March 2019</time>");
  // Each reject breaks one rule: a T as separator, a single colon, a doubled blank, a month that
  // is no number.
  for (const String& bad : {String(u"2020-01-02T12:34:56"), String(u"2020-01-02 12:34"), String(u"2020-01-02  1:2:3"),
                            String(u"2020-x-02 1:2:3")})
    EXPECT_EQ(MessageOf<EDocException>([&] { HtmlFormatDateTime(bad); }),
              u"HtmlFormatDateTime: invalid string \"" + bad + u"\".");
  // 30 February is well formed, so it passes the syntax check and fails later with the date
  // encoder's own message.
  EXPECT_EQ(MessageText([] { HtmlFormatDateTime(u"2020-02-30 00:00:00"); }), "Invalid argument to date encode");
}

TEST(QBDocHtml, StringBuilderGrowsBy1024BeyondTheNeed) {
  TString s = TString::Create(0);
  s.Append(u'a');
  EXPECT_EQ(s.Capacity(), 1024);
  s.Append(u"");
  EXPECT_EQ(s.Capacity(), 1024);
  // The need is 1 + 1100 = 1101, above the 1024 available, so the buffer grows to 1101 + 1024 =
  // 2125.
  s.Append(String(1100, u'b'));
  EXPECT_EQ(s.Capacity(), 1 + 1100 + 1024);
  EXPECT_EQ(String(s).size(), 1101u);
  s.TrimExcess();
  EXPECT_EQ(s.Capacity(), 1101);
}

TEST_F(QBDocHtmlPage, PagesAreTheFilledTemplateAfterAByteOrderMark) {
  const String path = Utf8ToUtf16(PathOf("p.html"));
  // Title and author are escaped, while the content goes in as markup. Its %TITLE% is filled as
  // well, so the content must be inserted before the title is replaced.
  WritePage(path, u"a<b", u"x\"y", u"C %TITLE%", u"m");
  const std::string page = ReadFile("p.html");
  EXPECT_TRUE(page.starts_with("\xEF\xBB\xBF<!DOCTYPE html>\r\n"));
  EXPECT_TRUE(page.ends_with("</html>"));
  EXPECT_NE(page.find("<title>a&lt;b \xE2\x80\x93 Quorbex documentation</title>"), std::string::npos);
  EXPECT_NE(page.find("content=\"x&quot;y\""), std::string::npos);
  EXPECT_NE(page.find("<main>\r\nC a&lt;b\r\n</main>"), std::string::npos);
  EXPECT_NE(page.find("<header>\r\n\r\n</header>"), std::string::npos);
  // The include file's byte order mark must not end up in the middle of the page.
  WriteFile("header.inc", "\xEF\xBB\xBFH");
  WriteFile("footer.inc", "made %MODIFIED% for %TITLE%");
  WritePage(path, u"T", u"A", u"C", u"today");
  const std::string second = ReadFile("p.html");
  EXPECT_NE(second.find("<header>\r\nH\r\n</header>"), std::string::npos);
  EXPECT_NE(second.find("<footer>\r\nmade today for T\r\n</footer>"), std::string::npos);
  // Each placeholder filled with itself gives the template: 21 lines, 390 characters.
  const String bare = FillPageTemplate(u"%CONTENT%", u"%HEADER%", u"%FOOTER%", u"%TITLE%", u"%AUTHOR%", u"");
  EXPECT_EQ(bare.size(), 390u);
  EXPECT_EQ(std::count(bare.begin(), bare.end(), u'\n'), 20);
}

TEST_F(QBDocHtmlPage, PageNamesFollowTheArchiveNames) {
  WriteArchive("2D plots.qbdoc", {{"text.qbml", ""}});
  WriteArchive("=.qbdoc", {{"text.qbml", ""}});
  EXPECT_EQ(TQBDoc::TopicHtmlFileName(u"2D plots", true), u"2D plots.html");
  EXPECT_EQ(TQBDoc::TopicPageLink(u"2D plots"), u"2D%20plots.html");
  // The topic "<=" resolves to the archive named "=", and that name is then encoded.
  EXPECT_EQ(TQBDoc::TopicPageLink(u"<="), u"%3D.html");
  EXPECT_EQ(MessageText<EDocException>([] { TQBDoc::TopicPageLink(u"x"); }), "Topic \"x\" not found.");
}

}  // namespace
