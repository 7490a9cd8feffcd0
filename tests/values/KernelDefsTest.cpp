// Kernel definitions: operator symbols, exception chain, identifier rule and the text helpers.
#include <gtest/gtest.h>

#include "QBKernelDefs.h"

namespace {
// Checks free-standing helpers with fixed inputs: operator symbols looked up by enumerator or
// number, exceptions that carry a call chain, the identifier rule, and small text and integer
// formatting. The tests share no state, so they can run in any order. U8 turns UTF-16 results into
// UTF-8 so that they compare with narrow literals and print readably on failure.
std::string U8(const String& s) { return Utf16ToUtf8(s); }
}  // namespace

TEST(KernelDefs, OperatorSymbols) {
  EXPECT_EQ(TOperatorHelper::Symbol(TOperator::oUnaryMinus), u'\u2212');
  EXPECT_EQ(TOperatorHelper::Symbol(TOperator::oCDot), u'\u22C5');
  EXPECT_EQ(TOperatorHelper::Symbol(TOperator::oAssign), u'\u2254');
  EXPECT_EQ(TOperatorHelper::Symbol(TOperator::oNumberSignPostfix), u'#');
  EXPECT_EQ(TOperatorHelper::Symbol(TOperator::oBackslash), u'\\');
  EXPECT_EQ(TOperatorHelper::Symbol(70), u'\\');
  // 70 was accepted just above, so 71 is the first number past the end and -1 the last before the
  // start.
  for (int32_t bad : {-1, 71}) {
    try {
      TOperatorHelper::Symbol(bad);
      FAIL();
    } catch (const ESyntaxException& e) {
      EXPECT_EQ(U8(e.Message()), "TOperatorHelper.Symbol: Unknown operator.");
    }
  }
}

TEST(KernelDefs, RuntimeExceptionCopiesSource) {
  TQBFunctionClassInfo f{u"TFcnSin"}, g{u"TFcnCos"};
  EXPECT_EQ(ERuntimeException(u"x", nullptr).Source(), nullptr);
  auto list = std::make_unique<TQBFunctionClassList>(TQBFunctionClassList{&f, &g});
  ERuntimeException e(u"reason", list.get());
  // Destroying the original list shows that the exception made its own copy; a stored pointer
  // would now dangle.
  list.reset();
  ASSERT_NE(e.Source(), nullptr);
  EXPECT_EQ(*e.Source(), (TQBFunctionClassList{&f, &g}));
  ERuntimeException copy(e);
  EXPECT_NE(copy.Source(), e.Source());
  EXPECT_EQ(*copy.Source(), *e.Source());
  EInvArgs inv(u"Invalid function arguments.");
  EXPECT_EQ(inv.Source(), nullptr);
  const EKernelException& asKernel = inv;
  EXPECT_EQ(U8(asKernel.Message()), "Invalid function arguments.");
}

TEST(KernelDefs, IsValidIdent) {
  for (const char16_t* ok : {u"x", u"\u03B1", u"\u03A92", u"\u00E91"}) EXPECT_TRUE(IsValidIdent(ok)) << U8(ok);
  for (const char16_t* bad : {u"", u"2x", u"x_y", u"x y", u"x\u00B2", u"_x", u"x\U0001D400"})
    EXPECT_FALSE(IsValidIdent(bad)) << U8(bad);
}

TEST(KernelDefs, TextHelpers) {
  const uint8_t bytes[] = {0x00, 0xAB, 0x10};
  EXPECT_EQ(U8(BytesToHex(bytes, 3)), "00 AB 10");
  EXPECT_EQ(BytesToHex(bytes, 0), u"");
  EXPECT_EQ(ToSubscriptChar(u'\u2212'), u'\u208B');
  EXPECT_EQ(ToSubscriptChar(u'-'), u'\u208B');
  EXPECT_EQ(ToSubscriptChar(u'7'), u'\u2087');
  EXPECT_EQ(ToSubscriptChar(u')'), u'\u208E');
  EXPECT_EQ(ToSubscriptChar(u'a'), u'a');
  EXPECT_EQ(U8(FormatThousands(-1234567)), "-1 234 567");
  EXPECT_EQ(U8(FormatThousands(999)), "999");
  EXPECT_EQ(U8(FormatThousands(1000)), "1 000");
  // -2147483648 has no positive counterpart in 32 bits, so the sign cannot be dropped by plain
  // negation in that type.
  EXPECT_EQ(U8(FormatThousands(INT32_MIN)), "-2 147 483 648");
  EXPECT_EQ(IndexOfInteger(5, {}), -1);
  EXPECT_EQ(IndexOfInteger(5, {1, 5, 5}), 1);
  EXPECT_EQ(IndexOfInteger(4, {1, 5}), -1);
  EXPECT_EQ(U8(VersionToString({1, 2, 3, 4})), "1.2.3.4");
  EXPECT_GT(GetLinkTimestamp(), 40000.0);
}

TEST(KernelDefs, ArrangeSideBySide) {
  // Each band ends with an empty line, even the last, which is why one short text is followed by
  // two line breaks.
  EXPECT_EQ(U8(ArrangeSideBySide({u"abc"}, 80, 2)), "abc\r\n\r\n");
  // The short column is centred: its one line stands in row 0 (offset (2-1) div 2 = 0), row 1 blank.
  EXPECT_EQ(U8(ArrangeSideBySide({u"ab\r\ncd", u"x"}, 80, 2)), "ab  x\r\ncd   \r\n\r\n");
  // A three-line text next to a one-line text: the single line moves to the middle row.
  EXPECT_EQ(U8(ArrangeSideBySide({u"a\r\nb\r\nc", u"x"}, 80, 1)), "a  \r\nb x\r\nc  \r\n\r\n");
  // Too wide for one band: the second text begins a new band.
  EXPECT_EQ(U8(ArrangeSideBySide({u"aaaa", u"bbbb"}, 6, 2)), "aaaa  \r\n\r\nbbbb\r\n\r\n");
}
