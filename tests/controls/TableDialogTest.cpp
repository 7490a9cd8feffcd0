// The table dialog's checks, sizing, clipboard text and closing keys, and the image size dialog's reading rule,
// aspect-ratio exchange and OK rule.
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <QTreeWidget>

#include "ClientDefs.h"
#include "ControlsFixture.h"
#include "ImageSizeForm.h"
#include "QBClipboardText.h"
#include "QBException.h"
#include "TableDialog.h"
#include "TaskDialog.h"

namespace {
// Expected sizes are written in unscaled units and scaled here, so the comparisons don't depend on
// the pixel density of the display that runs the tests.
int32_t S(int32_t AValue) { return DpiScale(AValue); }

// Builds the dialog without running its modal loop, so a test can read its geometry and send it
// keys. The caller owns the form, which goes away at the end of its scope. The single OK stands
// for both special answers.
std::unique_ptr<TTableDialogForm> Build(const std::vector<String>& ANames, const std::vector<String>& AValues,
                                        TMsgDlgType AType = mtCustom, StringView ATitle = u"") {
  return TTableDialog::BuildTable(nullptr, u"Table", ATitle, ANames, AValues, {mrOk}, {u"OK"}, mrOk, mrOk, AType, 0,
                                  0);
}

void PressCtrlC(QWidget* ATarget) {
  // Character 3 is the text that a real Ctrl+C carries. sendEvent delivers the event before it
  // returns, so the clipboard can be read straight afterwards.
  QKeyEvent e(QEvent::KeyPress, Qt::Key_C, Qt::ControlModifier, QString(QChar(3)));
  QApplication::sendEvent(ATarget, &e);
}

String Clipboard() {
  String text;
  // A failed read is recorded but doesn't end the test; the caller then gets whatever the call
  // left in the text, which starts out empty.
  EXPECT_TRUE(GetClipboardText(text));
  return text;
}

// Types into the edit as the user would: the whole text replaced.
void Type(QWidget* AEdit, const QString& AText) {
  auto* line = qobject_cast<QLineEdit*>(AEdit);
  // The target may also be a compound control such as a spin box, whose line edit is a child.
  if (!line) line = AEdit->findChild<QLineEdit*>();
  // ASSERT leaves this function only; the calling test goes on after the recorded failure.
  ASSERT_TRUE(line);
  line->selectAll();
  // insert replaces the selection and lets a validator refuse the result, which setText would
  // skip. An empty text just deletes the selection.
  line->insert(AText);
}
}  // namespace

TEST(TableDialog, MismatchedArraysRaiseBeforeAnyWindow) {
  // Counted first for the comparison at the end: a form left alive by either refused call would
  // make the number higher.
  const size_t before = QApplication::topLevelWidgets().size();
  try {
    TTableDialog::ShowTable(nullptr, u"T", {u"a", u"b"}, {u"1"}, mtInformation);
    ADD_FAILURE() << "no exception";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), u"The lengths of the columns don't match.");
  }
  try {
    // The rows agree here, one name and one value, so only the two results against one label can
    // raise.
    TTableDialog::ShowTable(nullptr, u"T", u"", {u"a"}, {u"1"}, {mrYes, mrNo}, {u"Yes"}, mrYes, mrNo, mtCustom);
    ADD_FAILURE() << "no exception";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), u"The lengths of the button arrays don't match.");
  }
  EXPECT_EQ(QApplication::topLevelWidgets().size(), before);
}

TEST(TableDialog, NoRowsGivesTheSmallestDialogAndAnEmptyCopy) {
  auto form = Build({}, {});
  EXPECT_EQ(form->size(), QSize(S(300), S(100)));
  EXPECT_EQ(form->Data().ListView->topLevelItemCount(), 0);
  // A known text goes in first, so that an empty clipboard afterwards proves a copy of nothing
  // rather than no copy at all.
  SetClipboardText(u"before");
  PressCtrlC(form->Data().ListView);
  EXPECT_EQ(Clipboard(), u"");
}

TEST(TableDialog, RowsAreCopiedAsTabSeparatedLines) {
  auto form = Build({u"Rate", u"Channels"}, {u"44100 Hz", u"2"});
  SetClipboardText(u"before");
  // Sent to the button instead of the list: the copy must work wherever in the dialog the focus
  // is.
  PressCtrlC(form->Buttons().at(0));
  // A tab parts name and value, and CR LF stands between rows only, with none after the last.
  EXPECT_EQ(Clipboard(), u"Rate\t44100 Hz\r\nChannels\t2");
}

TEST(TableDialog, TheIconAndTheHeadingPlaceTheList) {
  // The icon moves the list right from 8 to 48 and the heading moves it down from 8 to 48, each
  // without regard to the other; the last row has both.
  const struct {
    TMsgDlgType Type;
    const char16_t* Title;
    int32_t Left, Top;
  } cases[] = {
      {mtCustom, u"", S(8), S(8)},
      {mtWarning, u"", S(48), S(8)},
      {mtCustom, u"Sound", S(8), S(48)},
      {mtConfirmation, u"Delete?", S(48), S(48)},
  };
  for (const auto& c : cases) {
    auto form = Build({u"a"}, {u"1"}, c.Type, c.Title);
    const QRect list = form->Data().ListView->geometry();
    EXPECT_EQ(list.left(), c.Left) << c.Type;
    EXPECT_EQ(list.top(), c.Top) << c.Type;
    // QRect::right() is the last column inside, hence the extra 1: in a form 300 wide, a list from
    // 8 with width 284 has right() 291, and 300 - 291 - 1 gives the margin of 8.
    EXPECT_EQ(form->width() - list.right() - 1, S(8)) << c.Type;
    EXPECT_EQ(form->Data().IconKind != 0, c.Type != mtCustom);
  }
}

TEST(TableDialog, ALongValueWidensTheDialogOnlyToTheLimit) {
  auto shortRows = Build({u"a"}, {u"1"});
  EXPECT_EQ(shortRows->width(), S(300));
  auto longRows = Build({u"a", u"b"}, {String(400, u'W'), u"2"});
  EXPECT_EQ(longRows->width(), S(800));
  // The names keep a column of their own beside the long value.
  const QTreeWidget* list = longRows->Data().ListView;
  // Without a lower bound the long value could squeeze the names out of sight; they keep at least
  // a sixth of the list.
  EXPECT_GE(list->columnWidth(0), list->width() / 6);
  EXPECT_GT(list->columnWidth(1), list->columnWidth(0));
  // Many rows stop growing at the height limit.
  std::vector<String> names(200, u"n"), values(200, u"v");
  // Two hundred rows would fit into 600 only at 3 units or less each, so here the limit decides
  // the height.
  EXPECT_EQ(Build(names, values)->height(), S(600));
}

TEST(TableDialog, EscapeAnswersTheCancelButton) {
  const struct {
    std::vector<int32_t> Types;
    std::vector<String> Labels;
    int32_t Cancel;
    int32_t Expected;
  } cases[] = {
      {{mrOk}, {u"OK"}, mrOk, mrOk},  // the one-button dialog: OK is the cancel button too
      {{mrYes, mrNo}, {u"Yes", u"No"}, mrNo, mrNo},
  };
  for (const auto& c : cases) {
    bool seen = false;
    // Armed before ShowTable, because that call returns only once the dialog has closed. The timer
    // fires inside the modal loop, while seen is still alive for the reference.
    QTimer::singleShot(0, [&seen] {
      QWidget* modal = QApplication::activeModalWidget();
      if (!modal) return;
      seen = true;
      // The key goes to the focused widget, as from a keyboard, so it has to find its way from
      // there to the dialog.
      SendKey(modal->focusWidget() ? modal->focusWidget() : modal, QEvent::KeyPress, Qt::Key_Escape);
      ProcessEvents();
      // If Escape didn't close the dialog, this ends the modal loop, and the test fails on the
      // result instead of hanging. No case expects -99.
      if (auto* d = qobject_cast<QDialog*>(modal); d && d->isVisible()) d->done(-99);
    });
    // The first type is the default button. In the second case that is mrYes while cancel is mrNo,
    // so an Escape that answered with the default would show.
    const int32_t r = TTableDialog::ShowTable(nullptr, u"T", u"", {u"a"}, {u"1"}, c.Types, c.Labels, c.Types[0],
                                              c.Cancel, mtCustom);
    EXPECT_TRUE(seen);
    EXPECT_EQ(r, c.Expected);
  }
}

TEST(ImageSizeDialog, ReadingRule) {
  const struct {
    QString Text;
    std::optional<int32_t> Value;
  } cases[] = {
      {"1 024", 1024}, {QString("1") + QChar(0x00A0) + "024", 1024}, {" 7 ", 7}, {"", std::nullopt},
      {"12a", std::nullopt}, {"1.024", std::nullopt}, {"99999999999", std::nullopt},
  };
  // Plain and no-break spaces are dropped wherever they stand, but a point or a letter makes the
  // whole text unreadable. 99999999999 is beyond int32_t and gives no value instead of a wrapped
  // one.
  for (const auto& c : cases) EXPECT_EQ(TImageSizeFrm::ReadNumber(c.Text), c.Value) << c.Text.toStdString();
  EXPECT_EQ(TImageSizeFrm::AspectTermText(16000), "16 000");
  EXPECT_EQ(TImageSizeFrm::AspectTermText(999), "999");
}

TEST(ImageSizeDialog, TheRatioTiesTheSides) {
  TImageSizeFrm form;
  // The ratio 1.5 is shown as the whole terms 3 and 2, and the width becomes 100 * 1.5 = 150,
  // overriding the 100 passed in.
  form.Setup(100, 100, 1.5);
  EXPECT_TRUE(form.cbMaintainAspectRatio->isChecked());
  EXPECT_EQ(form.eWidthAspect->text(), "3");
  EXPECT_EQ(form.eHeightAspect->text(), "2");
  EXPECT_TRUE(form.eWidthAspect->isEnabled());
  EXPECT_EQ(form.WidthValue(), 150);  // the height and the ratio decide the width at the start
  Type(form.eWidth, "300");
  // The last edited side leads: 300 / 1.5 = 200 for the height, and below 201 * 1.5 = 301.5 for
  // the width.
  EXPECT_EQ(form.HeightValue(), 200);
  Type(form.eHeight, "201");
  EXPECT_EQ(form.WidthValue(), 302);  // 301.5 goes to the even neighbour
  EXPECT_TRUE(form.btnOk->isEnabled());
  // An emptied aspect edit reads "1" again once left.
  Type(form.eHeightAspect, "");
  QFocusEvent out(QEvent::FocusOut);
  // The form isn't shown, so no real focus change would come; the event is handed to the edit
  // directly.
  QApplication::sendEvent(form.eHeightAspect, &out);
  EXPECT_EQ(form.eHeightAspect->text(), "1");
}

TEST(ImageSizeDialog, AnAspectTermOfZeroLeavesOkOnlyForWidthOne) {
  TImageSizeFrm form;
  form.Setup(10, 10, 0);
  EXPECT_FALSE(form.cbMaintainAspectRatio->isChecked());
  EXPECT_FALSE(form.eWidthAspect->isEnabled());
  EXPECT_TRUE(form.btnOk->isEnabled());
  // click() acts as the user does and sends the clicked signal as well, which setChecked wouldn't.
  form.cbMaintainAspectRatio->click();
  EXPECT_TRUE(form.eWidthAspect->isEnabled());
  Type(form.eWidthAspect, "0");
  EXPECT_EQ(form.Aspect(), 0);
  EXPECT_FALSE(form.btnOk->isEnabled());
  // OK follows the current width and isn't latched: with the ratio still 0, a width of 1 turns it
  // on and 2 turns it off again.
  Type(form.eWidth, "1");
  EXPECT_TRUE(form.btnOk->isEnabled());
  Type(form.eWidth, "2");
  EXPECT_FALSE(form.btnOk->isEnabled());
}

TEST(ImageSizeDialog, OkNeedsReadableSizesInRange) {
  TImageSizeFrm form;
  // A ratio of 0 leaves the sides untied, so the typed width alone decides about OK.
  form.Setup(640, 480, 0);
  const struct {
    QString Width;
    bool Ok;
    int32_t Value;
  } cases[] = {{"1 024", true, 1024}, {"0", false, 1024}, {"64001", false, 1024}, {"64000", true, 64000}, {"", false, 64000}};
  // The order of the rows matters, as a refused text keeps the last accepted value: "0" and
  // "64001" leave the 1024 of the first row, and the empty text leaves 64000, the largest size
  // allowed.
  for (const auto& c : cases) {
    Type(form.eWidth, c.Width);
    EXPECT_EQ(form.btnOk->isEnabled(), c.Ok) << c.Width.toStdString();
    EXPECT_EQ(form.WidthValue(), c.Value) << c.Width.toStdString();
  }
}

TEST(ImageSizeDialog, OnlyConfirmingWritesBack) {
  for (bool confirm : {true, false}) {
    // 300 to 200 already is the ratio 1.5, so opening the dialog changes neither side and a
    // cancelled run can be told from a confirmed one.
    int32_t width = 300, height = 200;
    double aspect = 1.5;
    QTimer::singleShot(0, [confirm] {
      auto* form = qobject_cast<TImageSizeFrm*>(QApplication::activeModalWidget());
      if (!form) return;
      // The ratio carries the new width over to the height: 600 / 1.5 = 400.
      Type(form->eWidth, "600");
      (confirm ? form->btnOk : form->btnCancel)->click();
    });
    const bool r = ShowImageSizeDialog(nullptr, width, height, aspect);
    EXPECT_EQ(r, confirm);
    EXPECT_EQ(width, confirm ? 600 : 300);
    EXPECT_EQ(height, confirm ? 400 : 200);
    // 1.5 has an exact binary form, as has 3 / 2, so the doubles can be compared without a
    // tolerance.
    EXPECT_EQ(aspect, 1.5);
  }
}
