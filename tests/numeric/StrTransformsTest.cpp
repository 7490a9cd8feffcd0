// Character and text transforms: case, title and sentence case, ROT13, Caesar, Vigenère, editor copies.
#include <gtest/gtest.h>

#include "QBTestSupport.h"

#include <climits>

#include "QBEditorTransforms.h"
#include "QBException.h"
#include "QBStrFcns.h"

namespace {

// Feeds short texts to character and text transforms and compares the results, mostly as UTF-8.
// TextTransformFunc, ChrCaesar and TxtVigenère return functions: the character map, the shift or
// the key is fixed first, and the text or character follows in a second call. The editor's
// transforms share names with the string functions but live in EditorTransforms, and their tests
// pin the places where the two give different results.
String S(const char* utf8) { return Utf8ToUtf16(utf8); }
std::string U8(const String& s) { return Utf16ToUtf8(s); }


}  // namespace

TEST(StrTransforms, ChrInvertCase) {
  struct Case {
    char16_t in, out;
  } cases[] = {
      {u'a', u'A'}, {u'A', u'a'}, {u'1', u'1'}, {u'-', u'-'},
      {u'\u00E9', u'\u00C9'}, {u'\u00C9', u'\u00E9'},
      {u'\u00DF', u'\u00DF'},  // ß has no one-character upper case
      {u'\u01C5', u'\u01C4'},  // the title-case letter ǅ is no upper-case letter: it becomes Ǆ
      {u'\u03A3', u'\u03C3'},
      {u'\xD835', u'\xD835'}, {u'\xDC65', u'\xDC65'},  // surrogate halves stay
  };
  // Compared as int so that a failure shows code unit numbers, which also works for a lone
  // surrogate half.
  for (const Case& c : cases) EXPECT_EQ(int(ChrInvertCase(c.in)), int(c.out)) << int(c.in);
}

TEST(StrTransforms, TextTransformKeepsLengthAndSurrogatePairs) {
  // The letter 𝑥 and the emoji each take two UTF-16 units. The map runs on single units, so both
  // survive only because it returns surrogate halves unchanged.
  const String in = S("Hello, W\u00D6RLD \U0001D465\U0001F600!");
  const String out = TextTransformFunc(ChrInvertCase)(in);
  EXPECT_EQ(out.size(), in.size());
  EXPECT_EQ(U8(out), "hELLO, w\u00F6rld \U0001D465\U0001F600!");
  EXPECT_EQ(U8(TextTransformFunc(ChrUpperCase)(u"ab\u00E7")), "AB\u00C7");
  EXPECT_EQ(U8(TextTransformFunc(ChrLowerCase)(u"AB\u00C7")), "ab\u00E7");
}

TEST(StrTransforms, Rot13AndCaesar) {
  const auto rot13 = TextTransformFunc(ChrROT13);
  EXPECT_EQ(U8(rot13(u"Hello, World! 123 \u00E9z")), "Uryyb, Jbeyq! 123 \u00E9m");
  // Two shifts of 13 make 26, a full turn of the alphabet, so ROT13 undoes itself.
  EXPECT_EQ(U8(rot13(rot13(u"Round Trip"))), "Round Trip");

  // The shift counts modulo 26 and may be negative: -53 acts as -1, so a wraps to z, b becomes a
  // and c becomes b.
  struct Case {
    int32_t n;
    const char *in, *out;
  } cases[] = {
      {-1, "aA", "zZ"},
      {27, "abzZ", "bcaA"},  // 27 acts as 1
      {1, "09\u00E9@[`{", "09\u00E9@[`{"},  // neighbours of the alphabets stay
      {26, "abc", "abc"},
      {-53, "abc", "zab"},
      {INT32_MAX, "a", "x"},  // 2147483647 mod 26 = 23, no overflow
      {INT32_MIN, "a", "c"},  // -2147483648 mod 26 = 2
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.n);
    EXPECT_EQ(U8(TextTransformFunc(ChrCaesar(c.n))(S(c.in))), c.out);
  }
}

// Title case raises the first letter after white space, sentence case the first after a sentence
// mark, and both raise the first letter of the text. Other characters leave a pending capital
// waiting, so the quote mark in 'quote' is passed over, while the apostrophe in don't starts
// nothing. A sentence mark needs no blank after it: e.g. becomes E.G. in sentence case.
TEST(StrTransforms, TitleAndSentenceCase) {
  struct Case {
    const char *in, *title, *sentence;
  } cases[] = {
      {"hello world", "Hello World", "Hello world"},
      {"hello-world", "Hello-world", "Hello-world"},
      {"1st place", "1St Place", "1St place"},  // a digit leaves the flag set
      {"don't 'quote'", "Don't 'Quote'", "Don't 'quote'"},
      {"ALL CAPS stay", "ALL CAPS Stay", "ALL CAPS stay"},  // nothing is lower-cased
      {"one. two\u203D three", "One. Two\u203D Three", "One. Two\u203D Three"},
      {"hi! ok? e.g. x", "Hi! Ok? E.g. X", "Hi! Ok? E.G. X"},
      {"a\u00A0b\tc\u2028d\u3000e", "A\u00A0B\tC\u2028D\u3000E", "A\u00A0b\tc\u2028d\u3000e"},
      {"\u00E9t\u00E9 \u03B1\u03B2", "\u00C9t\u00E9 \u0391\u03B2", "\u00C9t\u00E9 \u03B1\u03B2"},
      // A supplementary letter is upper-cased whole; an emoji is no letter.
      {"\U00010428x \U0001F600a", "\U00010400x \U0001F600A", "\U00010400x \U0001F600a"},
      {"", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.in);
    EXPECT_EQ(U8(TxtTitleCase(S(c.in))), c.title);
    EXPECT_EQ(U8(TxtSentenceCase(S(c.in))), c.sentence);
  }
}

// A key holds only the capitals A to Z, so a lower-case letter, a blank, an accented capital or an
// emoji is refused.
TEST(StrTransforms, VigenereKeyErrorsBeforeAnyText) {
  const std::string invalid = "Invalid character in Vigen\u00E8re key.";
  struct Case {
    const char* key;
    std::string message;
  } cases[] = {
      {"LEMoN", invalid}, {"A B", invalid}, {"\u00C4B", invalid}, {"AB\U0001F600", invalid},
      {"", "Vigen\u00E8re key is empty."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    // The returned function is never called, so the message can only come from the check made
    // while the key is taken.
    EXPECT_EQ(MessageText([&] { TxtVigenère(S(c.key), false); }), c.message);
    EXPECT_EQ(MessageText([&] { TxtVigenère(S(c.key), true); }), c.message);
  }
}

TEST(StrTransforms, VigenereEncodesAndDecodes) {
  EXPECT_EQ(U8(TxtVigenère(u"LEMON", false)(u"ATTACKATDAWN")), "LXFOPVEFRNHR");
  // The key advances with every character, letters or not.
  EXPECT_EQ(U8(TxtVigenère(u"LEMON", false)(u"attack at dawn!")), "lxfopv mh oeib!");
  // Decoding subtracts the same key letters, so it has to step over blanks as encoding did: the h
  // in ninth place meets O, and 7 − 14 = −7 wraps to 19, which is t.
  EXPECT_EQ(U8(TxtVigenère(u"LEMON", true)(u"lxfopv mh oeib!")), "attack at dawn!");

  const String text = S("Zebra, 42 \u00E9l\u00E8ves & \U0001F600 quiz? YES.");
  for (const char16_t* key : {u"A", u"KEY", u"ZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZ"}) {
    const String coded = TxtVigenère(key, false)(text);
    EXPECT_EQ(coded.size(), text.size());
    EXPECT_EQ(TxtVigenère(key, true)(coded), text);
  }
  EXPECT_EQ(TxtVigenère(u"A", false)(text), text);  // shift 0
  // A transform that changed nothing would pass the round trips above; this rules it out.
  EXPECT_NE(TxtVigenère(u"KEY", false)(text), text);
}

TEST(EditorTransforms, AlphabeticTestAndSentenceEnds) {
  // Roman numerals are letter numbers: alphabetic for the editor, no letter for the string functions.
  EXPECT_EQ(U8(EditorTransforms::TxtTitleCase(S("\u2170x \u2171y"))), "\u2160x \u2161y");
  // Here ⅰ is no letter, so it stays as it is and the pending capital passes on to x.
  EXPECT_EQ(U8(TxtTitleCase(S("\u2170x \u2171y"))), "\u2170X \u2171Y");
  EXPECT_EQ(U8(EditorTransforms::TxtTitleCase(u"hello-world 1st")), "Hello-world 1St");
  // The editor does not end a sentence at ‽, so three stays lower-case, whereas the string
  // function's version raises it.
  EXPECT_EQ(U8(EditorTransforms::TxtSentenceCase(S("one. two\u203D three"))), "One. Two\u203D three");
  EXPECT_EQ(U8(EditorTransforms::TxtSentenceCase(u"a! b? c.")), "A! B? C.");
}

// A plain reversal by units would turn CR LF into LF CR and put the low half of a surrogate pair
// before the high one; both pairs have to keep their inner order.
TEST(EditorTransforms, TxtReverseKeepsLineBreaksAndPairs) {
  struct Case {
    const char *in, *out;
  } cases[] = {
      {"", ""},
      {"abc", "cba"},
      {"ab\r\ncd", "dc\r\nba"},
      {"\r\n\r\n", "\r\n\r\n"},
      {"a\n\rb", "b\r\na"},  // LF CR is no pair: its two characters swap
      {"a\U0001F600b\U0001D465", "\U0001D465b\U0001F600a"},
  };
  for (const Case& c : cases) EXPECT_EQ(U8(EditorTransforms::TxtReverse(S(c.in))), c.out) << c.in;
}
