// The colour selector form, the dialog component around it, and the colour swatch: running and cancelling, the
// coordinate edits, the named colours, the swatch's look and its clipboard text.
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QSlider>
#include <QTabWidget>
#include <QTimer>

#include "ColorContainer.h"
#include "ColorDialog.h"
#include "ControlsFixture.h"
#include "QBClipboardText.h"
#include "UxPanel.h"
#include "colorWin.h"

namespace {
// Tests the colour selector in two ways. TForm shows the form without blocking and opens one page,
// so a test can act on its controls and read the colour at once; ExecuteWith runs the component's
// blocking Execute and acts from a timer inside its event loop. The swatch is tested apart from
// both. A TColor holds red in its lowest byte, so the orange 0x0080FF reads #FF8000 as hex text.
constexpr TColor Red = 0x0000FF, Orange = 0x0080FF, Green = 0x00FF00;

// The form with one of its pages shown.
struct TForm {
  std::unique_ptr<TcolorDlg> Dlg = std::make_unique<TcolorDlg>();
  explicit TForm(const char* APage, TColor AColor = Red) {
    // The colour is set before the page is opened, because the named colours page selects its
    // entry from the current colour.
    Dlg->SetColor(AColor);
    Dlg->show();
    Dlg->findChild<QTabWidget*>("pcControls")->setCurrentWidget(Dlg->findChild<QWidget*>(APage));
    ProcessEvents();
  }
  QLineEdit* Edit(const char* AName) const { return Dlg->findChild<QLineEdit*>(AName); }
  QString Label(const char* AName) const { return Dlg->findChild<QLabel*>(AName)->text(); }
  // Types the text into the edit and presses Enter.
  void Enter(const char* AName, const QString& AText) const {
    QLineEdit* e = Edit(AName);
    // Setting the text alone applies nothing; the Return key sent next does.
    e->setText(AText);
    SendKey(e, QEvent::KeyPress, Qt::Key_Return);
  }
  QStringList Listed() const {
    QStringList names;
    auto* list = Dlg->findChild<QListWidget*>("lvNamedColors");
    for (int i = 0; i < list->count(); ++i) names << list->item(i)->text();
    return names;
  }
};

// Formats as the edits do, in the current locale, so the comparisons hold with a decimal comma or
// a point.
QString Real(double AValue, int ADecimals) { return QLocale().toString(AValue, 'f', ADecimals); }

// Runs Execute while AUser acts on the form it shows.
bool ExecuteWith(TColorDialog& ADialog, std::function<void(TcolorDlg&)> AUser) {
  bool seen = false;
  // The timer fires once Execute has entered its modal loop; nothing after Execute could reach the
  // form while it is open.
  QTimer::singleShot(0, [&] {
    auto* form = qobject_cast<TcolorDlg*>(QApplication::activeModalWidget());
    if (!form) return;
    seen = true;
    AUser(*form);
    // Closes a form that AUser left open, as Execute would otherwise not return.
    if (form->isVisible()) form->done(-99);
  });
  const bool r = ADialog.Execute();
  EXPECT_TRUE(seen) << "the colour selector did not show";
  return r;
}

void Click(TcolorDlg& AForm, const char* AButton) { AForm.findChild<QPushButton*>(AButton)->click(); }
}  // namespace

TEST(ColourDialog, ExecuteTakesTheColourOnlyOnOk) {
  TColorDialog dialog;
  EXPECT_EQ(dialog.Color(), Red);
  auto pickOrange = [](TcolorDlg& F) { F.SetColor(Orange); };
  EXPECT_FALSE(ExecuteWith(dialog, [&](TcolorDlg& F) {
    pickOrange(F);
    Click(F, "btnCancel");
  }));
  EXPECT_EQ(dialog.Color(), Red);
  EXPECT_TRUE(ExecuteWith(dialog, [&](TcolorDlg& F) {
    // The second run starts from the component's colour again, not from the orange picked in the
    // cancelled run.
    EXPECT_EQ(F.Color(), Red);
    pickOrange(F);
    Click(F, "btnOk");
  }));
  EXPECT_EQ(dialog.Color(), Orange);
}

TEST(ColourDialog, ColorAsHex) {
  TColorDialog dialog;
  dialog.SetColor(Orange);
  EXPECT_EQ(dialog.ColorAsHex(), u"#FF8000");
  // The first character is skipped, whether # or x, and three pairs follow. A single last digit is
  // a blue byte of its own, so #00FF0 gives blue 0; a missing or malformed pair makes the whole
  // colour red.
  const std::pair<const char16_t*, TColor> cases[] = {
      {u"#00ff00", Green}, {u"x0080FF", 0xFF8000}, {u"#00FF0", Green}, {u"#00FF", Red}, {u"#GG0000", Red}, {u"", Red}};
  for (const auto& [text, expected] : cases) {
    // Starts from a colour that no case expects, so red is seen to be set and not left over.
    dialog.SetColor(0x123456);
    dialog.SetColorAsHex(text);
    EXPECT_EQ(dialog.Color(), expected) << QStr(text).toStdString();
  }
}

TEST(ColourDialog, HexEntryAppliesOnEnterAndRewritesEveryEdit) {
  TForm f("tsCoords");
  f.Enter("eHex", "FF8000");
  EXPECT_EQ(f.Dlg->Color(), Orange);
  EXPECT_EQ(f.Edit("eHex")->text(), "FF8000");
  EXPECT_EQ(f.Edit("eHue")->text(), Real(f.Dlg->HSV().hsvHue, 1));
  EXPECT_EQ(f.Edit("eSat")->text(), Real(1, 3));
  EXPECT_EQ(f.Edit("eRed")->text(), Real(1, 3));
  EXPECT_EQ(f.Edit("eGreen")->text(), Real(128 / 255.0, 3));
  EXPECT_EQ(f.Edit("eBlue")->text(), Real(0, 3));
  EXPECT_EQ(f.Label("stGreen"), Real(128 / 255.0, 3));

  // A missing or malformed pair changes nothing and leaves the text as typed.
  for (const char* bad : {"FF80", "", "FFG000", "F 8000"}) {
    f.Enter("eHex", bad);
    EXPECT_EQ(f.Dlg->Color(), Orange) << bad;
    EXPECT_EQ(f.Edit("eHex")->text(), bad);
    EXPECT_EQ(f.Edit("eRed")->text(), Real(1, 3));
  }
  // A fifth digit alone is the blue byte; characters beyond the sixth are ignored.
  f.Enter("eHex", "00FF8");
  EXPECT_EQ(f.Dlg->Color(), 0x08FF00u);
  f.Enter("eHex", "0000FFzz");
  EXPECT_EQ(f.Dlg->Color(), 0xFF0000u);
}

TEST(ColourDialog, HsvAndRgbEditsApplyTheirGroup) {
  TForm f("tsCoords");
  // A hue beyond the circle is kept as typed: 400 is not wrapped to 40.
  f.Enter("eHue", "400");
  EXPECT_EQ(f.Dlg->HSV().hsvHue, 400);
  EXPECT_EQ(f.Label("stHue"), Real(400, 1));
  EXPECT_EQ(f.Edit("eHue")->text(), Real(400, 1));
  // Typed without Enter, the saturation waits in its edit until Enter in the value edit applies
  // the whole group. The RGB edits below work the same way.
  f.Edit("eSat")->setText("0" + QLocale().decimalPoint() + "5");
  f.Enter("eValue", "1");
  EXPECT_EQ(f.Dlg->HSV().hsvSaturation, 0.5);
  f.Edit("eRed")->setText("0");
  f.Edit("eGreen")->setText("1");
  f.Enter("eBlue", "0");
  EXPECT_EQ(f.Dlg->Color(), Green);
  f.Enter("eGreen", "half");  // does not parse: nothing
  EXPECT_EQ(f.Dlg->Color(), Green);
  EXPECT_EQ(f.Edit("eGreen")->text(), "half");
}

TEST(ColourDialog, EnteringAnEditTakesTheDefaultFromOk) {
  TForm f("tsCoords");
  auto* ok = f.Dlg->findChild<QPushButton*>("btnOk");
  f.Dlg->activateWindow();
  f.Edit("eRed")->setFocus();
  ProcessEvents();
  // While OK is the default button, Enter in an edit would press it. Giving up the default lets
  // Enter confirm the edit, and the hint shows for as long as this lasts.
  EXPECT_FALSE(ok->isDefault());
  EXPECT_TRUE(f.Dlg->findChild<QLabel*>("stConfirmEnter")->isVisible());
  ok->setFocus();
  ProcessEvents();
  EXPECT_TRUE(ok->isDefault());
  EXPECT_FALSE(f.Dlg->findChild<QLabel*>("stConfirmEnter")->isVisible());
}

TEST(ColourDialog, NamedColourFilterIsCaseSensitive) {
  TForm f("tsNamedColors");
  EXPECT_EQ(f.Listed().size(), 147);
  EXPECT_TRUE(f.Edit("eNamedColorListFilter")->isVisible());
  // The filter matches anywhere in a name, so lightslategrey stays as well.
  f.Edit("eNamedColorListFilter")->setText("grey");
  EXPECT_EQ(f.Listed(), QStringList({"darkgrey", "darkslategrey", "dimgrey", "grey", "lightgrey", "lightslategrey",
                                     "slategrey"}));
  f.Edit("eNamedColorListFilter")->setText("Grey");
  EXPECT_TRUE(f.Listed().isEmpty());
  f.Dlg->findChild<QTabWidget*>("pcControls")->setCurrentIndex(0);
  EXPECT_FALSE(f.Edit("eNamedColorListFilter")->isVisible());
}

TEST(ColourDialog, OpeningNamedColoursSelectsTheColourAndSelectingAppliesOne) {
  TForm f("tsNamedColors", Red);
  auto* list = f.Dlg->findChild<QListWidget*>("lvNamedColors");
  ASSERT_EQ(list->selectedItems().size(), 1);
  EXPECT_EQ(list->selectedItems().front()->text(), "red");
  EXPECT_EQ(f.Dlg->Color(), Red);
  // Full green is named lime in the standard colour list; its green is a darker colour.
  list->findItems("lime", Qt::MatchExactly).front()->setSelected(true);
  EXPECT_EQ(f.Dlg->Color(), Green);

  TForm none("tsNamedColors", 0x123456);
  EXPECT_TRUE(none.Dlg->findChild<QListWidget*>("lvNamedColors")->selectedItems().isEmpty());
}

TEST(ColourDialog, TrackBarSetsTheValueFromTheTop) {
  TForm f("tsHSMap", Red);
  auto* bar = f.Dlg->findChild<QSlider*>("tbHSMap");
  EXPECT_EQ(bar->value(), 0);
  // The bar counts down from full value at the top: 1 - 75/100 = 0.25.
  bar->setValue(75);
  EXPECT_DOUBLE_EQ(f.Dlg->HSV().hsvValue, 0.25);
}

TEST(ColourDialog, DisabledSwatchShowsItsTextInParenthesesOnButtonFace) {
  auto form = ShownForm(200, 100);
  auto* swatch = new TColorContainer(form.get());
  swatch->setGeometry(0, 0, 120, 40);
  swatch->show();
  swatch->SetColor(Orange);
  EXPECT_EQ(swatch->Text(), u"#FF8000");
  // A point near the corner shows the background, clear of the centred text.
  EXPECT_EQ(PixelAt(*swatch, 2, 2), Orange);
  swatch->setEnabled(false);
  ProcessEvents();
  EXPECT_EQ(swatch->Text(), u"(#FF8000)");
  EXPECT_EQ(PixelAt(*swatch, 2, 2), ColorToRGB(clBtnFace));
}

TEST(ColourDialog, PastingAColourDescriptor) {
  // Pasting is stricter than SetColorAsHex: five digits are refused here, and a refused text keeps
  // the old colour instead of falling back to red.
  const std::pair<const char16_t*, bool> cases[] = {
      {u"#00ff00", true}, {u"lime", true}, {u"#00ff0", false}, {u"grün", false}, {u"", false}, {u"Lime Green", false}};
  for (const auto& [text, green] : cases) {
    TColorContainer swatch;
    swatch.SetColor(Red);
    int changes = 0;
    swatch.OnChange = [&] { ++changes; };
    SetClipboardText(text);
    swatch.PasteColor();
    EXPECT_EQ(swatch.Color(), green ? Green : Red) << QStr(text).toStdString();
    EXPECT_EQ(changes, green ? 1 : 0) << QStr(text).toStdString();
  }
}

TEST(ColourDialog, SwatchMenuAndCopy) {
  TColorContainer swatch;
  swatch.SetColor(Orange);
  int changes = 0;
  swatch.OnChange = [&] { ++changes; };
  swatch.CopyColor();
  String text;
  ASSERT_TRUE(GetClipboardText(text));
  EXPECT_EQ(text, u"#FF8000");
  const QList<QAction*> items = swatch.OwnMenu()->actions();
  ASSERT_EQ(items.size(), 5);
  items[0]->trigger();  // "Black"
  // The count of 1 below also shows that copying raised no change.
  items[0]->trigger();  // already black: nothing
  EXPECT_EQ(swatch.Color(), 0x000000u);
  EXPECT_EQ(changes, 1);
  items[1]->trigger();  // "White"
  EXPECT_EQ(swatch.Color(), 0xFFFFFFu);
  EXPECT_EQ(changes, 2);
  EXPECT_FALSE(swatch.focusPolicy() & Qt::TabFocus);
  // An interactive swatch joins the tab order; a plain one stays out of it.
  swatch.SetInteractive(true);
  EXPECT_TRUE(swatch.focusPolicy() & Qt::TabFocus);
}
