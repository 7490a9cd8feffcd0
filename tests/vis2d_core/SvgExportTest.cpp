// The diagram's SVG export options: the size texts with their units and errors, validation, every root-size rule,
// stretching, the document's texts, and the file with its byte-order mark.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "QBTestSupport.h"
#include "SVGExportOptions.h"
#include "SVGTypes.h"
#include "Vis2DTestSupport.h"

namespace {

// Checks the way from two size texts to a finished SVG document. SetDimensionsFromText fills
// Width, Height and LengthUnit, Validate guards fields that were set by hand, and the host's AsSVG
// turns the options into the root element and its texts. The parsing tests need no host; the
// document tests take one whose client area supplies the viewBox and the ratio for a missing side.
constexpr auto npos = std::string::npos;

TEST(SvgExportOptions, SizeTextsAndTheirUnits) {
  struct TCase {
    const char16_t *Width, *Height;
    float W, H;
    const char16_t* Unit;
  };
  // A side of 0 counts as not given and takes no part in the unit comparison: "10.1cm" with "0in"
  // passes and keeps cm. Units are stored in lower case.
  for (const TCase& t : {TCase{u"10cm", u"", 10, 0, u"cm"}, TCase{u"", u" 5in", 0, 5, u"in"},
                         TCase{u"10", u"5", 10, 5, u""}, TCase{u"10CM", u"", 10, 0, u"cm"},
                         TCase{u"10.1cm", u"0in", 10.1f, 0, u"cm"}, TCase{u"1e2%", u"", 100, 0, u"%"},
                         TCase{u"  ", u"", 0, 0, u""}}) {
    TSVGExportOptions o;
    o.SetDimensionsFromText(t.Width, t.Height);
    EXPECT_EQ(o.Width, t.W) << Utf16ToUtf8(t.Width);
    EXPECT_EQ(o.Height, t.H) << Utf16ToUtf8(t.Height);
    EXPECT_EQ(o.LengthUnit, t.Unit) << Utf16ToUtf8(t.Width);
    EXPECT_NO_THROW(o.Validate());
  }
}

TEST(SvgExportOptions, ErrorsInTheirOrder) {
  struct TCase {
    const char16_t *Width, *Height;
    const char* Message;
  };
  // Both numbers are parsed before the units are compared, and signs come last: "-1cm" with "-2in"
  // reports the units, "abc" with "-2mm" the number.
  for (const TCase& t : {TCase{u"10cm", u"5in", "Width and height units do not match."},
                         TCase{u"-1cm", u"-2in", "Width and height units do not match."},
                         TCase{u"-1", u"-2", "Width must not be negative."},
                         TCase{u"", u"-2mm", "Height must not be negative."},
                         TCase{u"abc", u"-2mm", "'abc' is not a valid floating point value"},
                         TCase{u"3 pt", u"x1", "'x1' is not a valid floating point value"}}) {
    TSVGExportOptions o;
    EXPECT_EQ(MessageText([&] { o.SetDimensionsFromText(t.Width, t.Height); }), t.Message) << Utf16ToUtf8(t.Width);
    // The fields change only after every check has passed: "3 pt" alone would be fine, but the bad
    // height leaves Width at 0.
    EXPECT_EQ(o.Width, 0);
  }
  // Validate takes the fields as they stand, so "CM" fails here although the parser accepts it and
  // lowers its case.
  for (const auto& [w, unit] : {std::pair{-1.0f, u""}, std::pair{1.0f, u"CM"}, std::pair{1.0f, u"m"}}) {
    TSVGExportOptions o;
    o.Width = w;
    o.LengthUnit = unit;
    EXPECT_EQ(MessageText([&] { o.Validate(); }), "Invalid SVG export options.");
  }
}

// The root element of the host's document.
std::string Root(THeadlessDiagramHost& AHost, const TSVGExportOptions& AOptions) {
  const std::string s = Utf16ToUtf8(AHost.AsSVG(AOptions));
  const size_t from = s.find("<svg ");
  // The end position is inclusive, hence the + 1.
  return s.substr(from, s.find('>', from) + 1 - from);
}

TEST(SvgExportDocument, RootSizeRules) {
  THeadlessDiagramHost host(400, 300);
  struct TCase {
    const char16_t *Width, *Height;
    bool Stretch;
    std::string Size;
  };
  // The client area's ratio is 4:3, so 10cm wide gives 10 * 300 / 400 = 7.5cm, and 6in high gives
  // 6 * 400 / 300 = 8in. The width 10.1 is held as a float and shows its widened digits.
  for (const TCase& t : {TCase{u"", u"", true, "width=\"400px\" height=\"300px\" viewBox=\"0 0 400 300\""},
                         TCase{u"10cm", u"", false, "width=\"10cm\" height=\"7.5cm\" viewBox"},
                         TCase{u"", u"6in", false, "width=\"8in\" height=\"6in\" viewBox"},
                         TCase{u"10", u"5", true, "width=\"10\" height=\"5\" preserveAspectRatio=\"none\" viewBox"},
                         TCase{u"10.1cm", u"2cm", false, "width=\"10.1000003814697cm\" height=\"2cm\" viewBox"}}) {
    TSVGExportOptions o;
    o.SetDimensionsFromText(t.Width, t.Height);
    o.Stretch = t.Stretch;
    const std::string root = Root(host, o);
    EXPECT_NE(root.find(t.Size), npos) << root;
    // Stretching only with both sides given.
    if (!o.SpecificSize()) {
      EXPECT_EQ(root.find("preserveAspectRatio"), npos) << root;
    }
  }
}

TEST(SvgExportDocument, EmptyClientAreaNeedsBothSides) {
  THeadlessDiagramHost host(0, 300);
  TSVGExportOptions o;
  // A width of 0 leaves no ratio from which the missing height could follow; with both sides given
  // none is needed.
  o.SetDimensionsFromText(u"10cm", u"");
  EXPECT_EQ(MessageText([&] { host.AsSVG(o); }), "Client area has no aspect ratio.");
  o.SetDimensionsFromText(u"10cm", u"5cm");
  EXPECT_NE(Root(host, o).find("width=\"10cm\" height=\"5cm\" viewBox=\"0 0 0 300\""), npos);
  // A direct assignment bypasses the parser's checks, so AsSVG has to validate for itself.
  o.Width = -1;
  EXPECT_EQ(MessageText([&] { host.AsSVG(o); }), "Invalid SVG export options.");
}

TEST(SvgExportDocument, TextsAndTheFile) {
  THeadlessDiagramHost host(400, 300);
  TSVGExportOptions o;
  o.Title = u"T & U";
  o.Description = u"D";
  o.Language = u"de";
  const std::string s = Utf16ToUtf8(host.AsSVG(o));
  EXPECT_NE(s.find("xml:lang=\"de\""), npos);
  EXPECT_NE(s.find(">\r\n<title>T &amp; U</title>\r\n<desc>D</desc>\r\n"), npos) << s;

  const std::filesystem::path file = std::filesystem::temp_directory_path() / "qb-svg-export-test.svg";
  host.SaveAsSVG(Utf8ToUtf16(file.string()), o);
  // Binary mode keeps the CR LF pairs and the byte-order mark as they are on disk.
  std::ifstream in(file, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::filesystem::remove(file);
  EXPECT_EQ(bytes, "\xEF\xBB\xBF" + s);
  EXPECT_EQ(bytes.find("\n"), bytes.find("\r\n") + 1);
}

}  // namespace
