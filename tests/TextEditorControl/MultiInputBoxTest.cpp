// The multi-input box: the checks behind OK, the dialogs' edit boxes and buttons, and the painted white band.
#include <QLineEdit>
#include <QPushButton>

#include "EditorFixture.h"
#include "ModalHelper.h"
#include "MultiInput.h"

namespace {
// Exercises text, integer and real checks directly, then drives the input boxes built on such
// checks. Each box call blocks until its dialog closes, so a test first arms WhenModal and then
// makes the call; the handler runs inside the dialog's own event loop. It records what it sees in
// locals captured by reference, and these are compared after the call returns. The handler has to
// close the dialog by OK or reject, or the call would not come back.
QLineEdit* EditOf(QDialog* D) { return D->findChild<QLineEdit*>("edit"); }
QPushButton* OkOf(QDialog* D) { return D->findChild<QPushButton*>("ok"); }

TEST(MultiInputBox, CharacterCheck) {
  struct TCase {
    const char16_t* Text;
    bool AllowEmpty;
    TAllowOnlyOptions Set;
    bool Valid;
  };
  // Empty text is decided by AllowEmpty alone, and an empty set puts no limit on the characters.
  // Otherwise each character needs one option that admits it: é fails aoAZ, which covers the plain
  // Latin letters, but passes aoLetters.
  const TCase cases[] = {
      {u"", true, {aoDigits}, true},
      {u"", false, {}, false},
      {u"x y!", true, {}, true},
      {u"ABC", true, {aoCapitalAZ}, true},
      {u"AB1", true, {aoCapitalAZ}, false},
      {u"aBcZ", true, {aoAZ}, true},
      {u"\u00E9", true, {aoAZ}, false},
      {u"a\u00E9\u4E2D", true, {aoLetters}, true},
      {u"a b", true, {aoLetters}, false},
      {u"a b", true, {aoLetters, aoSpace}, true},
      {u"-12", true, {aoDigits, aoHyphenMinus}, true},
      {u"+12", true, {aoDigits, aoHyphenMinus}, false},
      {u"\u00B2", true, {aoLetters, aoDigits}, false},  // a digit of category No is no letter
      {u"a.b,c;d_e*f+g", true, {aoSmallAZ, aoPeriod, aoComma, aoSemicolon, aoUnderscore, aoAsterisk, aoPlus}, true},
  };
  for (const TCase& c : cases) {
    // CharCheck may change the set it is given, so each case passes a copy of its const entry.
    TAllowOnlyOptions set = c.Set;
    EXPECT_EQ(CharCheck(c.Text, c.AllowEmpty, set), c.Valid) << Utf16ToUtf8(c.Text);
  }
  // The change is visible to the caller: a set holding just aoLetters comes back with the three
  // narrower letter options added.
  TAllowOnlyOptions letters{aoLetters};
  CharCheck(u"x", true, letters);
  EXPECT_TRUE(letters.Contains(aoCapitalAZ) && letters.Contains(aoSmallAZ) && letters.Contains(aoAZ));
}

TEST(MultiInputBox, IntegerAndRealChecks) {
  struct TCase {
    const char16_t* Text;
    bool Valid;
  };
  // Both bounds belong to the range, so -26 and 26 pass while -27 and 27 fail. The last text
  // exceeds 32 bits and must be refused, not wrapped into the range.
  for (const TCase& c : {TCase{u"-26", true}, {u"26", true}, {u"+5", true}, {u"0", true}, {u"27", false},
                         {u"-27", false}, {u"", false}, {u"-", false}, {u" 5", false}, {u"1e1", false},
                         {u"99999999999", false}})
    EXPECT_EQ(IntCheck(c.Text, -26, 26), c.Valid) << Utf16ToUtf8(c.Text);
  int32_t v = 0;
  EXPECT_TRUE(IntCheck(u"-2147483648", INT32_MIN, INT32_MAX, &v));
  EXPECT_EQ(v, INT32_MIN);
  EXPECT_FALSE(IntCheck(u"2147483648", INT32_MIN, INT32_MAX));
  // With the bounds reversed no number fits, not even 3, which lies between them.
  EXPECT_FALSE(IntCheck(u"3", 5, 1));

  // The tests run under LC_ALL=de_DE.UTF-8: the user's decimal comma.
  double x = 0;
  EXPECT_TRUE(FloatCheck(u"1,5", 0, 2, &x));
  EXPECT_EQ(x, 1.5);
  EXPECT_TRUE(FloatCheck(u"2", 0, 2));
  EXPECT_TRUE(FloatCheck(u"-0,25", -0.25, 0));
  EXPECT_FALSE(FloatCheck(u"2,0001", 0, 2));
  EXPECT_FALSE(FloatCheck(u"abc", 0, 2));
  EXPECT_FALSE(FloatCheck(u"", 0, 2));
  EXPECT_EQ(FloatText(1.5), u"1,5");
}

TEST(MultiInputBox, FloatBoxReadsAndWritesTheUsersLocale) {
  double value = 0.25;
  QString shown;
  WhenModal([&](QDialog* D) {
    shown = EditOf(D)->text();
    EditOf(D)->setText("1,5");
    OkOf(D)->click();
  });
  EXPECT_TRUE(TMultiInputBox::FloatInputBox(nullptr, u"T", u"P", value, 0, 2));
  EXPECT_EQ(shown, "0,25");
  EXPECT_EQ(value, 1.5);
}

TEST(MultiInputBox, NumberBoxRangeAndUpDown) {
  int32_t value = 40;  // outside the range
  bool okAtStart = true, okForMinus = false, okEmpty = true;
  QString afterUp;
  WhenModal([&](QDialog* D) {
    okAtStart = OkOf(D)->isEnabled();
    EditOf(D)->clear();
    okEmpty = OkOf(D)->isEnabled();
    // The minus sign gets through because the lower bound is negative. -26 is the bound itself, so
    // OK is enabled, and the Up key then adds one to give -25.
    TypeInto(EditOf(D), "-26");
    okForMinus = OkOf(D)->isEnabled();
    QKeyEvent up(QEvent::KeyPress, Qt::Key_Up, Qt::NoModifier);
    QApplication::sendEvent(EditOf(D), &up);
    afterUp = EditOf(D)->text();
    OkOf(D)->click();
  });
  EXPECT_TRUE(TMultiInputBox::NumInputBox(nullptr, u"T", u"P", value, -26, 26));
  EXPECT_FALSE(okAtStart);
  EXPECT_FALSE(okEmpty);
  EXPECT_TRUE(okForMinus);
  EXPECT_EQ(afterUp, "-25");
  EXPECT_EQ(value, -25);

  // A lower bound of 0: digits only. Cancel leaves the value.
  QString typed;
  // The minus is dropped as it is typed and the 7 still arrives. The value is still -25 from the
  // first box, outside 0 to 10, and cancelling must not pull it into the range.
  WhenModal([&](QDialog* D) {
    EditOf(D)->clear();
    TypeInto(EditOf(D), "-7");
    typed = EditOf(D)->text();
    D->reject();
  });
  EXPECT_FALSE(TMultiInputBox::NumInputBox(nullptr, u"T", u"P", value, 0, 10));
  EXPECT_EQ(typed, "7");
  EXPECT_EQ(value, -25);
}

TEST(MultiInputBox, CharBoxTakesOneCharacter) {
  char16_t value = 0;
  bool okEmpty = true;
  QString text;
  WhenModal([&](QDialog* D) {
    okEmpty = OkOf(D)->isEnabled();
    // The x becomes X before the set is applied, so a capitals-only box accepts it. The y finds
    // the box full and is dropped.
    TypeInto(EditOf(D), "xy");
    text = EditOf(D)->text();
    OkOf(D)->click();
  });
  EXPECT_TRUE(TMultiInputBox::CharInputBox(nullptr, u"T", u"P", value, ecUpperCase, {aoCapitalAZ}));
  EXPECT_FALSE(okEmpty);
  EXPECT_EQ(text, "X");
  EXPECT_EQ(value, u'X');
}

TEST(MultiInputBox, TextBoxCaseSetAndVerifier) {
  String value = u"";
  bool okLetters = false, okDigit = true, okEmpty = true;
  WhenModal([&](QDialog* D) {
    okEmpty = OkOf(D)->isEnabled();
    TypeInto(EditOf(D), "ab");
    okLetters = OkOf(D)->isEnabled();
    // Unlike the number box, this one lets the refused character into the text and disables OK
    // instead. The backspace therefore removes the 1; had it been swallowed, the B would go and
    // the result would be A.
    TypeInto(EditOf(D), "1");
    okDigit = OkOf(D)->isEnabled();
    EditOf(D)->backspace();
    OkOf(D)->click();
  });
  EXPECT_TRUE(TMultiInputBox::TextInputBox(nullptr, u"T", u"P", value, ecUpperCase, false, {aoCapitalAZ}));
  EXPECT_FALSE(okEmpty);
  EXPECT_TRUE(okLetters);
  EXPECT_FALSE(okDigit);
  EXPECT_EQ(value, u"AB");

  bool okNoVerifier = false, okRefused = true;
  WhenModal([&](QDialog* D) {
    okNoVerifier = OkOf(D)->isEnabled();
    D->reject();
  });
  EXPECT_FALSE(TMultiInputBox::TextInputBoxEx(nullptr, u"T", u"P", value, ecNormal, nullptr));
  EXPECT_TRUE(okNoVerifier);
  // The value is still AB after the cancelled box, so the verifier refuses it at the start.
  // Setting the text must run the verifier again, because a click on a disabled OK would leave the
  // dialog open.
  WhenModal([&](QDialog* D) {
    okRefused = OkOf(D)->isEnabled();
    EditOf(D)->setText("yes");
    OkOf(D)->click();
  });
  EXPECT_TRUE(TMultiInputBox::TextInputBoxEx(nullptr, u"T", u"P", value, ecNormal,
                                             [](const String& S) { return S == u"yes"; }));
  EXPECT_FALSE(okRefused);
  EXPECT_EQ(value, u"yes");
}

TEST(MultiInputBox, WhiteBandAndWrappedPrompt) {
  struct TShape {
    QImage Image;
    int EditTop = 0, EditBottom = 0, Height = 0, OkTop = 0;
  };
  auto shape = [](const String& APrompt) {
    TShape s;
    WhenModal([&](QDialog* D) {
      s.Image = D->grab().toImage();
      s.EditTop = EditOf(D)->y();
      // QRect::bottom() is the last row inside the edit box, so one is added to get the first row
      // below it.
      s.EditBottom = EditOf(D)->geometry().bottom() + 1;
      s.Height = D->height();
      s.OkTop = OkOf(D)->y();
      D->reject();
    });
    String value;
    TMultiInputBox::TextInputBox(nullptr, u"Title", APrompt, value, ecNormal, true, {});
    return s;
  };
  const TShape one = shape(u"Short & sweet");
  ASSERT_FALSE(one.Image.isNull());
  EXPECT_EQ(one.Image.width(), 400);
  // The white area ends 11 rows below the edit box, followed by one grey row and then the dialog's
  // background. Column 2 lies near the left edge, clear of the controls, and the mask removes the
  // alpha byte.
  const int band = one.EditBottom + 11;
  EXPECT_EQ(one.Image.pixel(2, 2) & 0xFFFFFF, 0xFFFFFFu);
  EXPECT_EQ(one.Image.pixel(2, band - 1) & 0xFFFFFF, 0xFFFFFFu);
  EXPECT_EQ(one.Image.pixel(2, band) & 0xFFFFFF, 0xDFDFDFu);
  EXPECT_NE(one.Image.pixel(2, band + 1) & 0xFFFFFF, 0xFFFFFFu);
  EXPECT_EQ(one.OkTop, one.EditBottom + 23);
  EXPECT_EQ(one.Height, one.OkTop + 23 + 11);

  // 450 characters cannot fit on one line of a dialog 400 pixels wide. The wrapped prompt pushes
  // the edit box down, and the distance from there to the bottom edge must stay the same.
  String longPrompt;
  for (int i = 0; i < 30; ++i) longPrompt += u"wrapping words ";
  const TShape many = shape(longPrompt);
  EXPECT_GT(many.EditTop, one.EditTop + 20);
  EXPECT_EQ(many.Height - many.EditTop, one.Height - one.EditTop);
}
}  // namespace
