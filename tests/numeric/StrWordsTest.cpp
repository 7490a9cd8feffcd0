// Word extraction, line wrapping, padding and the removal of repeated characters.
#include <gtest/gtest.h>

#include <vector>

#include "QBException.h"
#include "QBStrFcns.h"

namespace {

// Checks how text is cut into words, broken into lines, padded to a length and freed of repeated
// characters. The tables hold UTF-8 text, which S turns into UTF-16 for the call and U8 turns back
// for the comparison. Widths and lengths therefore count UTF-16 units, a supplementary character
// counts as two, and several rows check that its halves stay together. Misuse, a null word list or
// a width below 1, is checked by the exact message of the exception.
String S(const char* utf8) { return Utf8ToUtf16(utf8); }
std::string U8(const String& s) { return Utf16ToUtf8(s); }

// Converts a whole word list, so that it can be compared with the expected UTF-8 words in one
// step.
std::vector<std::string> U8(const std::vector<String>& v) {
  std::vector<std::string> r;
  for (const String& s : v) r.push_back(U8(s));
  return r;
}

}  // namespace

// With these presets, words made of digits alone, such as 42, drop out, but 2z stays because it
// holds a letter. Marks are trimmed at the ends of a word and not inside it: It's keeps its
// apostrophe while "test". loses its quotes and full stop.
TEST(GetWords, Presets) {
  struct Case {
    const TWordExtractionOptions* options;
    const char* text;
    std::vector<std::string> words;
  } cases[] = {
      {&WordExtractionMath, "(x+y) = 2z", {"x", "y", "2z"}},
      {&WordExtractionEnglish, "(x+y) = 2z", {"x+y", "2z"}},  // "+" separates only with math separators
      {&WordExtractionEnglish, "Hello, world! It's a \"test\".", {"Hello", "world", "It's", "a", "test"}},
      {&WordExtractionEnglish, "and/or <b>x\u2014y 42 -- 3.5", {"and", "or", "b", "x", "y"}},
      {&WordExtractionEnglish, "a\u00A0b\u2028c\u3000d\u0085e", {"a", "b", "c", "d", "e"}},
      {&WordExtractionEnglish, "\u00ABqu\u00E9 ser\u00E1\u00BB \u00BFs\u00ED?", {"qu\u00E9", "ser\u00E1", "s\u00ED"}},
      {&WordExtractionEnglish, "\u00ADsoft\u00AD", {"soft"}},  // the soft hyphen is trimmed
      {&WordExtractionMath, "a\u00D7b \u2264 c\u2211d [e]{f}", {"a", "b", "c", "d", "e", "f"}},
      {&WordExtractionSourceCode, "foo.bar(baz, 42); x->y |a&b| _tmp_ $v ~w", {"foo", "bar", "baz", "x", "y", "a",
                                                                               "b", "tmp", "v", "w"}},
      {&WordExtractionSourceCode, "a\\b%c@d^e!f?g", {"a", "b", "c", "d", "e", "f", "g"}},
      {&WordExtractionEnglish, "", {}},
      // Supplementary characters: 𠀀 is a letter, 😀 is not; 𝛁 is a math symbol; 𐎟 is punctuation.
      {&WordExtractionEnglish, "\U00020000\U00020001 \U0001F600 \U0001039Fabc\U0001039F", {"\U00020000\U00020001",
                                                                                           "abc"}},
      {&WordExtractionMath, "\U0001D465+\U0001D466 a\U0001D6C1b", {"\U0001D465", "\U0001D466", "a", "b"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(U8(GetWords(S(c.text), *c.options)), c.words);
  }
}

TEST(GetWords, OptionsAppendAndNilList) {
  // The list starts with an entry to show that GetWords appends: found words go behind what is
  // there, so a caller reusing a list has to clear it first.
  std::vector<String> list{u"first"};
  GetWords(u"second third", WordExtractionEnglish, &list);
  EXPECT_EQ(U8(list), (std::vector<std::string>{"first", "second", "third"}));

  // The second and third rows differ only in the fourth option: with it on, "--" disappears and
  // "x." loses its full stop; with it off, both come back as typed. In the fourth row only the
  // listed characters * and # are trimmed, so (p) keeps its brackets.
  struct Case {
    TWordExtractionOptions options;
    const char* text;
    std::vector<std::string> words;
  } cases[] = {
      {{u"", false, u"", true, false, true}, "42 -- x. 3", {"42", "x", "3"}},
      {{u"", false, u"", true, false, false}, "42 -- x. \u00A9", {"42", "x", "\u00A9"}},  // © is no punctuation
      {{u"", false, u"", false, false, false}, "-- x.", {"--", "x."}},
      {{u"", false, u"*#", false, true, false}, "**bold** #tag# (p)", {"bold", "tag", "(p)"}},
      {{u";", false, u"\U0001F600", false, true, false}, "\U0001F600a\U0001F600;b", {"a", "b"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(U8(GetWords(S(c.text), c.options)), c.words);
  }

  try {
    GetWords(u"x", WordExtractionEnglish, nullptr);
    // Reached only if the null list is accepted; the handler below then has nothing to check.
    FAIL() << "no exception";
  } catch (const Exception& e) {
    EXPECT_EQ(U8(e.Message()), "GetWords: word list is nil.");
  }
}

// Lines break at a blank or after a hyphen where possible, and a word longer than the width is cut
// hard. CR, LF and CR LF in the input all come out as CR LF. With "ab cd." at width 5, "ab cd"
// would fit, but the full stop would then open the next line, so the break moves back to the
// blank. In "a  b" at width 1 only one of the two blanks goes with the break, which leaves an
// empty line in between.
TEST(WrapText, Lines) {
  struct Case {
    const char* text;
    int32_t width;
    const char* expected;
  } cases[] = {
      {"", 5, ""},
      {"abcd", 3, "abc\r\nd"},  // a hard cut
      {"abc", 3, "abc"},
      {"ab cd", 3, "ab\r\ncd"},
      {"abc def", 3, "abc\r\ndef"},  // the blank at the break is dropped
      {"abc de  ", 4, "abc\r\nde  "},  // the last line keeps its trailing spaces
      {"ab  ", 10, "ab  "},
      {"one\ntwo", 10, "one\r\ntwo"},
      {"one\r\ntwo", 10, "one\r\ntwo"},
      {"one\rtwo", 10, "one\r\ntwo"},
      {"one  \n\ntwo\n", 10, "one\r\n\r\ntwo\r\n"},
      {"ab-cd", 3, "ab-\r\ncd"},
      {"ab cd.", 5, "ab\r\ncd."},  // no break before a punctuation mark after a word
      {"ab cd\u2010e", 5, "ab\r\ncd\u2010e"},
      {"aa bb\u00A0cc", 7, "aa\r\nbb\u00A0cc"},  // no break at a no-break space
      {"aa bb\u2011cc", 7, "aa\r\nbb\u2011cc"},
      {"aa bb cc", 7, "aa bb\r\ncc"},
      {"it\u2019s ok", 4, "it\u2019s\r\nok"},
      {"a  b", 1, "a\r\n\r\nb"},
      {"aaaa bbbbbbb c", 4, "aaaa\r\nbbbb\r\nbbb\r\nc"},
      // A surrogate pair is never split: a hard cut moves before it, or keeps it on a line of its own.
      {"ab\U0001D465", 3, "ab\r\n\U0001D465"},
      {"\U0001D465\U0001D465", 1, "\U0001D465\r\n\U0001D465"},
      {"\U0001D465", 1, "\U0001D465"},
      {"\U0001F600\U0001F600\U0001F600", 3, "\U0001F600\r\n\U0001F600\r\n\U0001F600"},
      {"\U0001D465\U0001D466 \U0001D467", 4, "\U0001D465\U0001D466\r\n\U0001D467"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " / " + std::to_string(c.width));
    EXPECT_EQ(U8(WrapText(S(c.text), c.width)), c.expected);
  }
}

TEST(WrapText, WidthBelowOneRaises) {
  // Covers the nearest refused value, a plain negative one and the lowest int32_t, where
  // arithmetic on the width could overflow.
  for (int32_t width : {0, -1, INT32_MIN}) {
    try {
      WrapText(u"abc", width);
      // ADD_FAILURE records the failure and lets the loop go on to the remaining widths, where
      // FAIL would leave the test.
      ADD_FAILURE() << "no exception for " << width;
    } catch (const Exception& e) {
      EXPECT_EQ(U8(e.Message()), "WrapText: width must be at least 1.");
    }
  }
}

// Alignment 0 fills on the right, 1 on the left and 2 on both sides; other values return the text
// unpadded. A text already at or above the length, or a negative length, also leaves it unchanged,
// so nothing is ever cut off. For "ab" at length 5 with alignment 2, three fill characters are
// needed: 3 / 2 = 1 goes left and 2 go right.
TEST(PadText, Alignments) {
  struct Case {
    const char* text;
    int32_t length, alignment;
    const char* expected;
  } cases[] = {
      {"ab", 5, 0, "ab***"},
      {"ab", 5, 1, "***ab"},
      {"ab", 5, 2, "*ab**"},  // the left side gets the smaller half
      {"ab", 6, 2, "**ab**"},
      {"", 3, 2, "***"},
      {"abc", 3, 1, "abc"},
      {"abcd", 2, 0, "abcd"},
      {"ab", -4, 0, "ab"},
      {"ab", 5, 3, "ab"},
      {"ab", 5, -1, "ab"},
      {"\U0001F600", 4, 2, "*\U0001F600*"},  // a pair is two characters
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " " + std::to_string(c.length) + " " + std::to_string(c.alignment));
    EXPECT_EQ(U8(PadText(S(c.text), c.length, c.alignment, u'*')), c.expected);
  }
}

// The first function keeps the first occurrence of each character in the whole text, the second
// only shortens runs: "aabbba" gives "ab" and "aba". Case counts, so a and A are different.
// Comparing single units would drop the second high surrogate in 𝑥𝑦 and leave the low half of 𝑦 on
// its own.
TEST(Duplicates, RemoveDuplicateAndAdjacentChars) {
  struct Case {
    const char *in, *unique, *adjacent;
  } cases[] = {
      {"banana", "ban", "banana"},
      {"aabbba", "ab", "aba"},
      {"", "", ""},
      {"aA aA", "aA ", "aA aA"},
      // 𝑥 and 𝑦 share their high surrogate: pairs are compared whole.
      {"\U0001D465\U0001D466\U0001D465", "\U0001D465\U0001D466", "\U0001D465\U0001D466\U0001D465"},
      {"\U0001D465\U0001D465\U0001D466", "\U0001D465\U0001D466", "\U0001D465\U0001D466"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.in);
    EXPECT_EQ(U8(RemoveDuplicateChars(S(c.in))), c.unique);
    EXPECT_EQ(U8(RemoveAdjacentDuplicateChars(S(c.in))), c.adjacent);
  }
}
