// The message-box builder's values, its task dialog as the user sees and answers it, and the plain message box.
#include <QCheckBox>
#include <QDesktopServices>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QUrl>

#include "ControlsFixture.h"
#include "QBModalLevel.h"
#include "TDMB.h"
#include "TDMessageBox.h"

namespace {
// Runs AExecute while AUser acts on the task dialog it shows; the dialog is closed if the user left it open.
template <typename F>
int32_t Answer(F&& AExecute, std::function<void(TTaskDialogForm&)> AUser) {
  // Stays false when the active modal widget is missing or is not a TTaskDialogForm. The check
  // after AExecute then fails instead of the test passing without its user actions having run.
  bool seen = false;
  // AExecute blocks in the dialog's own event loop, so the user's part is queued first and runs
  // from inside that loop. The captures by reference hold because Answer does not return before
  // AExecute does.
  QTimer::singleShot(0, [&] {
    auto* form = qobject_cast<TTaskDialogForm*>(QApplication::activeModalWidget());
    if (!form) return;
    seen = true;
    AUser(*form);
    ProcessEvents();
    // Ends a dialog that would otherwise block the test for good. No test expects -99, so a
    // comparison of the result fails as well.
    if (form->isVisible()) form->done(-99);
  });
  const int32_t r = AExecute();
  EXPECT_TRUE(seen) << "no task dialog showed";
  return r;
}

// A missing label and a hidden one both read as empty, so comparing with a non-empty text also
// proves that the label is shown.
QString LabelText(TTaskDialogForm& AForm, const char* AName) {
  auto* label = AForm.findChild<QLabel*>(AName);
  return label && label->isVisibleTo(&AForm) ? label->text() : QString();
}

void Press(TTaskDialogForm& AForm, int32_t AResult) {
  auto* button = AForm.findChild<QPushButton*>(QString("Button%1").arg(AResult));
  // The assertion leaves only Press, not the test that called it. The dialog then stays open until
  // Answer closes it with -99.
  ASSERT_TRUE(button) << "no button for result " << AResult;
  button->click();
}

void Escape(TTaskDialogForm& AForm) {
  // Goes to the focused child if there is one, as a key typed by a user would, and to the form
  // itself otherwise.
  SendKey(AForm.focusWidget() ? AForm.focusWidget() : &AForm, QEvent::KeyPress, Qt::Key_Escape);
}

// Stands in for the desktop's URL handlers.
class TUrlRecorder : public QObject {
  Q_OBJECT
 public:
  std::vector<QString> Urls;
 public slots:
  // Has to be a slot, since QDesktopServices calls it by the name "Open" given to setUrlHandler.
  // That is why the class needs Q_OBJECT and the moc include at the end.
  void Open(const QUrl& AUrl) { Urls.push_back(AUrl.toString()); }
};

// The callers compare the whole vector, so an extra button, a missing one or another order fails
// too.
std::vector<QString> Buttons(TTaskDialogForm& AForm) {
  std::vector<QString> r;
  for (QPushButton* b : AForm.findChildren<QPushButton*>()) r.push_back(b->text());
  return r;
}
}  // namespace

TEST(MessageBoxes, TextsFillMainInstructionThenContentThenParagraphs) {
  const TMsgBox m = MsgBox(u"A").Text(u"B").Text(u"C");
  EXPECT_EQ(m.FMainText, u"A");
  EXPECT_EQ(m.FSecondText, u"B\r\n\r\nC");
  // An empty main text is still free, so the first Text moves up into it and only the second
  // becomes content. No paragraph break is put before "B".
  const TMsgBox e = MsgBox(u"").Text(u"A").Text(u"B");
  EXPECT_EQ(e.FMainText, u"A");
  EXPECT_EQ(e.FSecondText, u"B");
  EXPECT_EQ(MsgBox(u"x").TextFmt(u"%d of %s", {3, u"ten"}).FSecondText, u"3 of ten");
}

TEST(MessageBoxes, MsgBoxStartsClearedAndBuildersLeaveTheirReceiver) {
  const TMsgBox m = MsgBox(u"Main");
  EXPECT_EQ(m.FFlags, FlagSet({tfAllowDialogCancellation, tfPositionRelativeToWindow}));
  EXPECT_EQ(m.FButtons, 0u);
  EXPECT_EQ(m.FDefButton, tcbOk);
  EXPECT_EQ(m.FIcon, tdiNone);
  EXPECT_EQ(m.FDefRadioButton, 0);
  // The chain starts from the const m, and each builder returns a changed copy. The checks on m
  // below would fail if a builder wrote into its receiver or shared its radio button list.
  const TMsgBox w = m.Warning().YesNo().AddRadioButton(u"r").WindowCaption(u"Cap");
  EXPECT_EQ(m.FIcon, tdiNone);
  EXPECT_EQ(m.FButtons, 0u);
  EXPECT_TRUE(m.FRadioButtons.empty());
  EXPECT_TRUE(m.FCaption.empty());
  EXPECT_EQ(w.FIcon, tdiWarning);
  EXPECT_EQ(w.FCaption, u"Cap");
  EXPECT_EQ(m.Info().FIcon, tdiInformation);
  EXPECT_EQ(m.Error().FIcon, tdiError);
  EXPECT_EQ(m.Shield().FIcon, tdiShield);
}

TEST(MessageBoxes, YesNoThenOKStillRefusesEscape) {
  // YesNo takes away the cancellation flag that MsgBox sets. OK then replaces the two buttons with
  // its own but does not give the flag back, so the result differs from MsgBox(u"A").OK() in a way
  // only Escape or closing shows.
  TMsgBox m = MsgBox(u"A").Text(u"B").Text(u"C").YesNo().OK();
  EXPECT_FALSE(HasFlag(m.FFlags, tfAllowDialogCancellation));
  const int32_t r = Answer([&] { return m.Execute(); }, [](TTaskDialogForm& f) {
    EXPECT_EQ(LabelText(f, "Title"), "A");
    EXPECT_EQ(LabelText(f, "Text"), "B\r\n\r\nC");
    EXPECT_EQ(Buttons(f), std::vector<QString>{"OK"});
    Escape(f);
    ProcessEvents();
    EXPECT_TRUE(f.isVisible());  // Escape refused
    // QWidget::close sends the same close event as the title-bar button, so refusing the key alone
    // would not be enough.
    f.close();
    ProcessEvents();
    EXPECT_TRUE(f.isVisible());  // and so is the title-bar button
    // A button is the one way out left to this dialog. Without the press Answer would force it
    // shut and the result would be -99.
    Press(f, mrOk);
  });
  EXPECT_EQ(r, mrOk);
}

// With no button chosen FButtons stays 0, yet the dialog shows an OK. Escape works without a
// Cancel button because MsgBox starts with tfAllowDialogCancellation. The same box is executed
// twice, so a run must leave it usable for the next.
TEST(MessageBoxes, WithoutButtonsOneOKAndEscapeCancels) {
  TMsgBox m = MsgBox(u"Note");
  EXPECT_EQ(Answer([&] { return m.Execute(); }, [](TTaskDialogForm& f) {
              EXPECT_EQ(Buttons(f), std::vector<QString>{"OK"});
              Press(f, mrOk);
            }),
            mrOk);
  EXPECT_EQ(Answer([&] { return m.Execute(); }, [](TTaskDialogForm& f) { Escape(f); }), mrCancel);
}

TEST(MessageBoxes, CommonButtonsGiveTheirModalResults) {
  const struct {
    TMsgBox Box;
    int32_t Pressed;
  } cases[] = {
      {MsgBox(u"q").YesNo(), mrYes},         {MsgBox(u"q").YesNo(), mrNo},
      {MsgBox(u"q").YesNoCancel(), mrCancel}, {MsgBox(u"q").OKCancel(), mrCancel},
      {MsgBox(u"q").Close(), mrClose},
  };
  // Copied by value because the array is const and Execute is run on a box that may change.
  for (auto c : cases)
    EXPECT_EQ(Answer([&] { return c.Box.Execute(); }, [&](TTaskDialogForm& f) { Press(f, c.Pressed); }), c.Pressed);
  // Escape closes a dialog that has a Cancel button.
  TMsgBox ync = MsgBox(u"q").YesNoCancel();
  EXPECT_EQ(Answer([&] { return ync.Execute(); }, [](TTaskDialogForm& f) { Escape(f); }), mrCancel);
}

TEST(MessageBoxes, OKAfterAddButtonRemovesItAddButtonAfterOKKeepsBoth) {
  // OK sets the whole choice of buttons, so a custom button added earlier is dropped. The order of
  // the builder calls therefore matters.
  EXPECT_TRUE(MsgBox(u"q").AddButton(u"Save", 100).OK().FCustomButtons.empty());
  TMsgBox m = MsgBox(u"q").OK().AddButton(u"Save", 100, true);
  EXPECT_EQ(Answer([&] { return m.Execute(); }, [](TTaskDialogForm& f) {
              // The custom button comes before the common one, although OK was called first.
              EXPECT_EQ(Buttons(f), (std::vector<QString>{"Save", "OK"}));
              EXPECT_TRUE(f.findChild<QPushButton*>("Button100")->isDefault());
              Press(f, 100);
            }),
            100);
}

TEST(MessageBoxes, DefaultRadioButtonMinusOneThenZeroPreselectsNone) {
  // A plain 0 would name the first radio button, but after -1 it must not bring a preselection
  // back.
  TMsgBox m = MsgBox(u"Pick").AddRadioButtons({u"one", u"two"}).DefRadioButton(-1).DefRadioButton(0);
  // Starts at a value no button has, so the -1 below must have been written by Execute.
  int32_t radio = 5;
  Answer([&] { return m.Execute(radio); }, [](TTaskDialogForm& f) {
    for (QRadioButton* r : f.findChildren<QRadioButton*>()) EXPECT_FALSE(r->isChecked());
    Press(f, mrOk);
  });
  EXPECT_EQ(radio, -1);
  EXPECT_EQ(m.FRadioOut, -1);

  // Radio buttons count from 0, so 1 preselects "two", found as Radio1. The user then picks
  // Radio0, and Execute must report that choice, 0, and not the default it started with.
  TMsgBox d = MsgBox(u"Pick").AddRadioButton(u"one").AddRadioButton(u"two").DefRadioButton(1);
  Answer([&] { return d.Execute(radio); }, [](TTaskDialogForm& f) {
    EXPECT_TRUE(f.findChild<QRadioButton*>("Radio1")->isChecked());
    f.findChild<QRadioButton*>("Radio0")->setChecked(true);
    Press(f, mrOk);
  });
  EXPECT_EQ(radio, 0);
}

TEST(MessageBoxes, ExecuteWithoutRadioButtonsReportsMinusOne) {
  TMsgBox m = MsgBox(u"q");
  int32_t radio = 3;
  Answer([&] { return m.Execute(radio); }, [](TTaskDialogForm& f) { Press(f, mrOk); });
  EXPECT_EQ(radio, -1);
}

TEST(MessageBoxes, VerificationStateIsReportedThroughItsPointer) {
  // The pointer works both ways: its value sets the box's first state, and the state at closing is
  // written back. Starting from true and unticking shows both directions, and the variable has to
  // outlive Execute.
  bool checked = true;
  TMsgBox m = MsgBox(u"q").Verification(u"Do not ask again", &checked);
  Answer([&] { return m.Execute(); }, [](TTaskDialogForm& f) {
    auto* box = f.findChild<QCheckBox*>("Verification");
    ASSERT_TRUE(box);
    EXPECT_TRUE(box->isChecked());
    box->setChecked(false);
    Press(f, mrOk);
  });
  EXPECT_FALSE(checked);
  // Without a pointer the box starts unticked and its state has nowhere to go. Ticking it here
  // checks that closing the dialog copes with that.
  TMsgBox n = MsgBox(u"q").Verification(u"Remember", nullptr);
  Answer([&] { return n.Execute(); }, [](TTaskDialogForm& f) {
    EXPECT_FALSE(f.findChild<QCheckBox*>("Verification")->isChecked());
    f.findChild<QCheckBox*>("Verification")->setChecked(true);
    Press(f, mrOk);
  });
}

TEST(MessageBoxes, DetailsFooterAndIconsAreShown) {
  TMsgBox m = MsgBox(u"Main").Error().Details(u"More", dpFooter, u"Show more", true).Footer(u"Foot", tdiInformation);
  Answer([&] { return m.Execute(); }, [](TTaskDialogForm& f) {
    EXPECT_FALSE(f.findChild<QLabel*>("MainIcon")->pixmap().isNull());
    EXPECT_EQ(LabelText(f, "FooterText"), "Foot");
    EXPECT_FALSE(f.findChild<QLabel*>("FooterIcon")->pixmap().isNull());
    auto* details = f.findChild<QLabel*>("ExpandedText");
    // dpFooter decides the parent of the expanded text, so the place is checked through the
    // parent's name. The text is visible without a click because the details were asked for
    // already expanded.
    EXPECT_EQ(details->parentWidget()->objectName(), "Footer");
    EXPECT_TRUE(details->isVisibleTo(&f));
    Press(f, mrOk);
  });
}

TEST(MessageBoxes, LinksGoToTheHandlerElseOnlyWebAndMailToTheDesktop) {
  std::vector<String> handled;
  TMsgBox m = MsgBox(u"q").Text(u"See <a href=\"topic:1\">topic</a> & more").Hypertext(
      [&](const String& ATarget) { handled.push_back(ATarget); });
  Answer([&] { return m.Execute(); }, [](TTaskDialogForm& f) {
    auto* text = f.findChild<QLabel*>("Text");
    EXPECT_EQ(text->textFormat(), Qt::RichText);
    // The link makes the label rich text, so the bare ampersand has to be escaped while the
    // anchor's markup stays as it is.
    EXPECT_TRUE(text->text().contains("&amp; more"));
    // Emitting the signal follows the link without having to find its place on the screen.
    // "topic:1" is no web address, yet the handler gets it, since the limit on schemes applies
    // only without a handler.
    emit text->linkActivated("topic:1");
    Press(f, mrOk);
  });
  EXPECT_EQ(handled, std::vector<String>{u"topic:1"});

  TUrlRecorder opened;
  // The schemes that must be refused are registered too. If LinkClicked let one through, it would
  // turn up in the recorder instead of starting a program on the desktop.
  for (const char* scheme : {"http", "https", "mailto", "file", "ftp"})
    QDesktopServices::setUrlHandler(scheme, &opened, "Open");
  const TMsgBox shell = MsgBox(u"q").Hypertext(nullptr);
  for (const char16_t* target : {u"https://example.org/a", u"file:///etc/passwd", u"mailto:a@b.c", u"ftp://x/y",
                                 u"http://example.org"})
    shell.LinkClicked(target);
  // URL handlers hold for the whole process, so they are removed before the recorder goes out of
  // scope.
  for (const char* scheme : {"http", "https", "mailto", "file", "ftp"}) QDesktopServices::unsetUrlHandler(scheme);
  EXPECT_EQ(opened.Urls, (std::vector<QString>{"https://example.org/a", "mailto:a@b.c", "http://example.org"}));
}

TEST(MessageBoxes, TaskMessageBoxShowsItsTextsAndTheApplicationIcon) {
  QPixmap pixmap(16, 16);
  pixmap.fill(Qt::red);
  // tdiApplication shows the application's window icon, so there must be one for the pixmap to be
  // non-null. It is global and is reset below before the next dialog.
  QApplication::setWindowIcon(QIcon(pixmap));
  const int32_t before = ModalLevel();
  const int32_t r = Answer([] { return TaskMessageBox(u"", u"Title", u"Text", tdiApplication, ButtonSet({tcbYes, tcbNo})); },
                           [&](TTaskDialogForm& f) {
                             EXPECT_EQ(f.windowTitle(), QApplication::applicationName());
                             // The level counts this dialog only while it is open; the check after
                             // Answer makes sure it is given back.
                             EXPECT_EQ(ModalLevel(), before + 1);
                             EXPECT_EQ(LabelText(f, "Title"), "Title");
                             EXPECT_EQ(LabelText(f, "Text"), "Text");
                             EXPECT_FALSE(f.findChild<QLabel*>("MainIcon")->pixmap().isNull());
                             Press(f, mrNo);
                           });
  EXPECT_EQ(r, mrNo);
  EXPECT_EQ(ModalLevel(), before);
  QApplication::setWindowIcon(QIcon());
  const int32_t c = Answer([] { return TaskMessageBox(u"Caption", u"T", u"", tdiNone, ButtonSet({tcbOk})); },
                           [](TTaskDialogForm& f) {
                             EXPECT_EQ(f.windowTitle(), "Caption");
                             EXPECT_FALSE(f.findChild<QLabel*>("MainIcon")->isVisibleTo(&f));
                             Press(f, mrOk);
                           });
  EXPECT_EQ(c, mrOk);
}

#include "MessageBoxesTest.moc"
