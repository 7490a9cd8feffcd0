// Substring search and replace: overlapping, whole words, case folding, start offsets.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "QBStrFcns.h"

namespace {

String S(const char* utf8) { return Utf8ToUtf16(utf8); }
std::string U8(const String& s) { return Utf16ToUtf8(s); }

const TStringSearchOptions None{};
const TStringSearchOptions Ignore{ssoIgnoreCase};
const TStringSearchOptions Whole{ssoWholeWords};
const TStringSearchOptions IgnoreWhole{ssoIgnoreCase, ssoWholeWords};

}  // namespace

TEST(StrSearch, FindAllOccurrences) {
  struct Case {
    const char *sub, *str;
    TStringSearchOptions options;
    int32_t start;
    std::vector<int32_t> positions;
  } cases[] = {
      {"aa", "aaaa", None, 0, {1, 3}},  // non-overlapping
      {"aa", "aaaaa", None, 0, {1, 3}},
      {"", "abc", None, 0, {}},
      {"abcd", "abc", None, 0, {}},
      {"ab", "abab", None, 2, {3}},  // Start 2 begins at position 3
      {"ab", "abab", None, 1, {3}},
      {"ab", "abab", None, 4, {}},
      {"ab", "abab", None, 100, {}},
      {"ab", "abab", None, -7, {1, 3}},  // a negative offset searches from the beginning
      {"cat", "a cat.", Whole, 0, {3}},
      {"cat", "concat", Whole, 0, {}},
      {"cat", "cats", Whole, 0, {}},
      {"cat", "cat", Whole, 0, {1}},  // the ends of the text are boundaries
      {"cat", "cat_cat-cat2 cat", Whole, 0, {1, 5, 14}},
      {"cat", "\u00E9cat cat\u00E9 cat", Whole, 0, {11}},  // é is a letter
      {"ABC", "xabcx", None, 0, {}},
      {"ABC", "xabcx", Ignore, 0, {2}},
      {"Cat", "CAT concat cAt", IgnoreWhole, 0, {1, 12}},
      {"\u03A3", "\u03C3\u03A3\u03C2", Ignore, 0, {1, 2}},  // σ and Σ fold together; final ς does not
      // A supplementary character is two positions; case folding maps it whole.
      {"\U00010428", "x\U00010400y\U00010428", Ignore, 0, {2, 5}},
      {"\U00010428", "x\U00010400y\U00010428", None, 0, {5}},
      {"cat", "\U0001D465cat \U0001F600cat", Whole, 0, {9}},  // 𝑥 is a letter, 😀 is not
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.sub) + " in " + c.str + " from " + std::to_string(c.start));
    std::vector<int32_t> list{99, 98};  // a given list is cleared first
    EXPECT_EQ(FindAllOccurrences(S(c.sub), S(c.str), c.options, c.start, &list), int32_t(c.positions.size()));
    EXPECT_EQ(list, c.positions);
    EXPECT_EQ(FindAllOccurrences(S(c.sub), S(c.str), c.options, c.start), int32_t(c.positions.size()));
    EXPECT_EQ(FindFirstOccurrence(S(c.sub), S(c.str), c.options, c.start), c.positions.empty() ? 0 : c.positions[0]);
  }
}

TEST(StrSearch, FirstOccurrenceSkipsRejectedWholeWordMatches) {
  EXPECT_EQ(FindFirstOccurrence(u"cat", u"concat cats cat", Whole, 0), 13);
  EXPECT_EQ(FindFirstOccurrence(u"aa", u"baaa", None, 2), 3);
}

TEST(StrSearch, ReplaceOccurrences) {
  struct Case {
    const char *text, *oldPattern, *newPattern;
    TStringSearchOptions options;
    int32_t start;
    const char* expected;
  } cases[] = {
      {"aaaa", "aa", "b", None, 0, "bb"},
      {"abc", "", "x", None, 0, "abc"},  // an empty pattern replaces nothing
      {"abc", "d", "x", None, 0, "abc"},
      {"abab", "ab", "X", None, 1, "abX"},
      {"abab", "ab", "", None, 0, ""},
      {"a.b.c", ".", "<->", None, 0, "a<->b<->c"},
      {"Cat cat CAT", "cat", "dog", Ignore, 0, "dog dog dog"},
      {"ABC", "b", "xY", Ignore, 0, "AxYC"},  // the replacement is inserted as it is
      {"cat concat cats cat.", "cat", "dog", Whole, 0, "dog concat cats dog."},
      {"a\U0001F600b\U0001F600", "\U0001F600", "-", None, 0, "a-b-"},
      {"\U0001F600", "\U0001F600", "\U0001F600\U0001F600", None, 0, "\U0001F600\U0001F600"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(U8(ReplaceOccurrences(S(c.text), S(c.oldPattern), S(c.newPattern), c.options, c.start)), c.expected);
  }
}

// Texts longer than a block of the scan, the pattern's first unit frequent and its matches at every offset, at the
// end and overlapping: the positions the library's own find gives, the count of non-overlapping ones and the text
// with them replaced.
TEST(StrSearch, FindsWhatThePlainFindFinds) {
  std::mt19937 random(5);
  const char16_t units[] = u"aab\u00E9\u0100";
  for (int round = 0; round < 2000; ++round) {
    String text, pattern;
    for (int i = static_cast<int>(random() % 40); i > 0; --i) text += units[random() % 5];
    for (int i = 1 + static_cast<int>(random() % 3); i > 0; --i) pattern += units[random() % 5];
    const int32_t start = static_cast<int32_t>(random() % 4);
    std::vector<int32_t> expected;
    for (size_t p = text.find(pattern, start); p != String::npos; p = text.find(pattern, p + pattern.size()))
      expected.push_back(static_cast<int32_t>(p + 1));
    std::vector<int32_t> found;
    ASSERT_EQ(FindAllOccurrences(pattern, text, {}, start, &found), static_cast<int32_t>(expected.size()));
    ASSERT_EQ(FindAllOccurrences(pattern, text, {}, start), static_cast<int32_t>(expected.size())) << round;
    ASSERT_EQ(found, expected) << round;
    ASSERT_EQ(FindFirstOccurrence(pattern, text, {}, start), expected.empty() ? 0 : expected[0]) << round;
    // Replaced by a shorter, an equal and a longer text.
    for (const String& replacement : {String(), String(pattern.size(), u'x'), String(u"yyyy")}) {
      String replaced;
      size_t from = 0;
      for (const int32_t p : expected) {
        replaced += text.substr(from, size_t(p - 1) - from) + replacement;
        from = size_t(p - 1) + pattern.size();
      }
      replaced += text.substr(std::min(from, text.size()));
      ASSERT_EQ(ReplaceOccurrences(text, pattern, replacement, {}, start), replaced) << round;
    }
  }
}

namespace {

// The parts between the separators, each place tried with every separator in turn.
std::vector<String> PlainSplit(const String& AText, const std::vector<String>& ASeparators) {
  std::vector<String> parts;
  if (AText.empty()) return parts;
  size_t from = 0, p = 0;
  while (p < AText.size()) {
    size_t width = 0;
    for (const String& sep : ASeparators)
      if (!sep.empty() && AText.compare(p, sep.size(), sep) == 0) {
        width = sep.size();
        break;
      }
    if (width == 0) {
      ++p;
      continue;
    }
    parts.push_back(AText.substr(from, p - from));
    p += width;
    from = p;
  }
  parts.push_back(AText.substr(from));
  return parts;
}

std::vector<String> Split(const String& AText, const std::vector<String>& ASeparators) {
  std::vector<String> parts;
  for (StringView part : SplitText(AText, ASeparators)) parts.emplace_back(part);
  return parts;
}

}  // namespace

// Separators of one unit, of two and several at once, frequent, adjacent and at both ends.
TEST(StrSearch, SplitsAsThePlainScanSplits) {
  std::mt19937 random(7);
  const char16_t units[] = u"a,b\u00E9;";
  for (int round = 0; round < 2000; ++round) {
    String text;
    for (int i = static_cast<int>(random() % 40); i > 0; --i) text += units[random() % 5];
    std::vector<String> separators(1 + random() % 2);
    for (String& sep : separators)
      for (int i = 1 + static_cast<int>(random() % 2); i > 0; --i) sep += units[random() % 5];
    ASSERT_EQ(Split(text, separators), PlainSplit(text, separators)) << round;
  }
  EXPECT_TRUE(Split(u"", {u","}).empty());
  EXPECT_EQ(Split(u",", {u","}), (std::vector<String>{u"", u""}));
  EXPECT_EQ(Split(u"abc", {u""}), (std::vector<String>{u"abc"}));
}

// A text longer than the window the scans look ahead at a time, the unit at the window's edges and at the end.
TEST(StrSearch, ScansAcrossTheirWindows) {
  const size_t window = size_t(1) << 20;
  String text(2 * window + 5, u'a');
  const std::vector<size_t> places{0, window - 1, window, window + 1, 2 * window - 1, 2 * window + 4};
  for (size_t p : places) text[p] = u',';
  EXPECT_EQ(FindAllOccurrences(u",", text, {}, 0), int32_t(places.size()));
  EXPECT_EQ(FindAllOccurrences(u",", text, {}, int32_t(window)), int32_t(places.size() - 2));
  String replaced = text;
  for (size_t p : places)
    if (p >= 2) replaced[p] = u';';
  EXPECT_EQ(ReplaceOccurrences(text, u",", u";", {}, 2), replaced);
  EXPECT_EQ(Split(text, {u","}), PlainSplit(text, {u","}));
  EXPECT_EQ(Split(text, {u",a"}), PlainSplit(text, {u",a"}));
}
