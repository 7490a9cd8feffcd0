// The controls' screenshot driver: shows one control in a window of its size, sets its properties, optionally
// gives it the focus, lets events run and writes the control as a PNG.
//
//   controlshot --control NAME [--size WxH] [--set PROPERTY=VALUE]... [--focus] [--wait MS] [-o FILE]
//
// Controls and their properties (colours as #RRGGBB, Booleans as true/false):
//   uxpanel     Caption, Color, FontColor, BorderWidth, CaptionSize, Alignment (left, right, center), Enabled
//   uxbutton    Caption, Default, Down, Enabled
//   uxclient    Caption, SizeGrip, MousePassthrough, Enabled
//   valuebar, saturationbar, huebar, hsmap, svmap
//               Hue, Saturation, Value (numbers with a decimal point), Enabled; huebar also Immune
//   swatch      Color, Interactive, Enabled
//   colordialog Hue, Saturation, Value (as above), Color (the form "Colour Selector" at its own size)
//   taskdialog  Caption, Title, Text, Icon (none, warning, error, information, shield), Buttons (ok, yes, no,
//               cancel, retry, close joined by ","), Radios (captions joined by "|"), Details, Footer,
//               Verification
//   progress    State (stopped, running, pausing, paused, stopping, failure), AccentColor, Color, SavedSeconds
//   listview    ViewStyle (icon, smallicon, list, report), Columns (captions joined by ","), Rows (items joined
//               by ";", an item's caption and sub-items by ","), EmptyText, MultiSelect, SortColumn, SortAscending
//               (sorting the columns as text)
//   tabledialog Caption, Title, Rows (name=value joined by ";"), DialogType (custom, warning, error,
//               information, confirmation); one OK button, sized to the rows
//   imagesize   Width, Height, Aspect (a ratio with a decimal point, 0 for none)
// The dialogs are shown as plain windows, without a modal loop.
// Without --focus the window keeps the focus itself, so the control shows its unfocused look. The window sits at
// the screen's top left corner, away from the pointer of a fresh X server.
#include <QApplication>
#include <QElapsedTimer>
#include <QPixmap>
#include <QThread>

#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <tuple>

#include "ColorContainer.h"
#include "ImageSizeForm.h"
#include "ListViewEx.h"
#include "SProgressIndicator.h"
#include "TableDialog.h"
#include "ControlsUnit.h"
#include "HSColorMap.h"
#include "HueSelector.h"
#include "SVColorMap.h"
#include "SaturationSelector.h"
#include "ValueSelector.h"
#include "colorWin.h"
#include "QtText.h"
#include "TDMB.h"
#include "UxPanel.h"
#include "ShotArgs.h"

namespace {

double ParseReal(const QString& V) {
  bool ok = false;
  const double r = V.toDouble(&ok);  // QString reads the C locale's decimal point
  if (!ok) Fail("not a number: " + V);
  return r;
}

template <typename T>
T Choose(const QString& V, const std::map<QString, T>& AChoices) {
  const auto it = AChoices.find(V);
  if (it == AChoices.end()) Fail("unknown value: " + V);
  return it->second;
}

void Wait(int AMs) {
  QElapsedTimer t;
  t.start();
  do {
    QApplication::processEvents(QEventLoop::AllEvents, 10);
    QThread::msleep(5);
  } while (t.elapsed() < AMs);
}

using TSetter = std::function<void(const QString&)>;
using TSetters = std::map<QString, TSetter>;

// The control inside its window, with the setters of its properties.
struct TShown {
  std::unique_ptr<QWidget> Form;
  QWidget* Control = nullptr;
  TSetters Setters;
  std::function<void(TShown&)> BeforeShow;
};

TShown MakePanel() {
  TShown s;
  s.Form = std::make_unique<QWidget>();
  auto* p = new TUxPanel(s.Form.get());
  s.Control = p;
  s.Setters = {
      {"Caption", [p](const QString& v) { p->SetCaption(FromQStr(v)); }},
      {"Color", [p](const QString& v) { p->SetColor(ParseColor(v)); }},
      {"FontColor", [p](const QString& v) { p->SetFontColor(ParseColor(v)); }},
      {"BorderWidth", [p](const QString& v) { p->SetBorderWidth(ParseInt(v)); }},
      {"CaptionSize", [p](const QString& v) { p->SetCaptionSize(ParseInt(v)); }},
      {"Alignment", [p](const QString& v) {
         p->SetAlignment(Choose<TAlignment>(v, {{"left", taLeftJustify}, {"right", taRightJustify},
                                                {"center", taCenter}}));
       }},
      {"Enabled", [p](const QString& v) { p->setEnabled(ParseBool(v)); }},
  };
  return s;
}

TShown MakeButton() {
  TShown s;
  s.Form = std::make_unique<QWidget>();
  auto* b = new TUxButton(s.Form.get());
  s.Control = b;
  s.Setters = {
      {"Caption", [b](const QString& v) { b->SetCaption(FromQStr(v)); }},
      {"Default", [b](const QString& v) { b->SetDefault(ParseBool(v)); }},
      {"Down", [b](const QString& v) { b->SetDown(ParseBool(v)); }},
      {"Enabled", [b](const QString& v) { b->setEnabled(ParseBool(v)); }},
  };
  return s;
}

TShown MakeClient() {
  TShown s;
  s.Form = std::make_unique<QWidget>();
  auto* c = new TUxClient(s.Form.get());
  s.Control = c;
  s.Setters = {
      {"Caption", [c](const QString& v) { c->SetCaption(FromQStr(v)); }},
      {"SizeGrip", [c](const QString& v) { c->SetSizeGrip(ParseBool(v)); }},
      {"MousePassthrough", [c](const QString& v) { c->SetMousePassthrough(ParseBool(v)); }},
      {"Enabled", [c](const QString& v) { c->setEnabled(ParseBool(v)); }},
  };
  return s;
}

// A bar or map with its three components.
template <typename T>
TShown MakeSelector() {
  TShown s;
  s.Form = std::make_unique<QWidget>();
  auto* c = new T(s.Form.get());
  s.Control = c;
  s.Setters = {
      {"Hue", [c](const QString& v) { c->SetHue(ParseReal(v)); }},
      {"Saturation", [c](const QString& v) { c->SetSaturation(ParseReal(v)); }},
      {"Value", [c](const QString& v) { c->SetValue(ParseReal(v)); }},
      {"Enabled", [c](const QString& v) { c->setEnabled(ParseBool(v)); }},
  };
  if constexpr (std::is_same_v<T, THueSelector>)
    s.Setters["Immune"] = [c](const QString& v) { c->SetImmune(ParseBool(v)); };
  return s;
}

TShown MakeSwatch() {
  TShown s;
  s.Form = std::make_unique<QWidget>();
  auto* c = new TColorContainer(s.Form.get());
  s.Control = c;
  s.Setters = {
      {"Color", [c](const QString& v) { c->SetColor(ParseColor(v)); }},
      {"Interactive", [c](const QString& v) { c->SetInteractive(ParseBool(v)); }},
      {"Enabled", [c](const QString& v) { c->setEnabled(ParseBool(v)); }},
  };
  return s;
}

TShown MakeColorDialog() {
  TShown s;
  s.Form = std::make_unique<TcolorDlg>();
  auto* d = static_cast<TcolorDlg*>(s.Form.get());
  s.Control = d;
  auto component = [d](double ZColors::THSV::*AField) {
    return [d, AField](const QString& v) {
      ZColors::THSV c = d->HSV();
      c.*AField = ParseReal(v);
      d->SetHSV(c);
    };
  };
  s.Setters = {
      {"Hue", component(&ZColors::THSV::hsvHue)},
      {"Saturation", component(&ZColors::THSV::hsvSaturation)},
      {"Value", component(&ZColors::THSV::hsvValue)},
      {"Color", [d](const QString& v) { d->SetColor(ParseColor(v)); }},
  };
  return s;
}

TShown MakeTaskDialog(TTaskDialog& ADialog) {
  TShown s;
  TTaskDialog* d = &ADialog;
  d->Flags = FlagSet({tfAllowDialogCancellation});
  s.Setters = {
      {"Caption", [d](const QString& v) { d->Caption = FromQStr(v); }},
      {"Title", [d](const QString& v) { d->Title = FromQStr(v); }},
      {"Text", [d](const QString& v) { d->Text = FromQStr(v); }},
      {"Icon", [d](const QString& v) {
         d->MainIcon = Choose<TTaskDialogIcon>(v, {{"none", tdiNone}, {"warning", tdiWarning}, {"error", tdiError},
                                                   {"information", tdiInformation}, {"shield", tdiShield}});
       }},
      {"Buttons", [d](const QString& v) {
         d->CommonButtons = 0;
         for (const QString& b : v.split(',', Qt::SkipEmptyParts))
           d->CommonButtons |= ButtonSet({Choose<TTaskDialogCommonButton>(
               b, {{"ok", tcbOk}, {"yes", tcbYes}, {"no", tcbNo}, {"cancel", tcbCancel}, {"retry", tcbRetry},
                   {"close", tcbClose}})});
       }},
      {"Radios", [d](const QString& v) {
         d->RadioButtons.clear();
         for (const QString& r : v.split('|', Qt::SkipEmptyParts)) d->RadioButtons.push_back(FromQStr(r));
       }},
      {"Details", [d](const QString& v) { d->ExpandedText = FromQStr(v); }},
      {"Footer", [d](const QString& v) { d->FooterText = FromQStr(v); }},
      {"Verification", [d](const QString& v) { d->VerificationText = FromQStr(v); }},
  };
  // The window is built from the settings once they are all made.
  s.BeforeShow = [d](TShown& AShown) {
    AShown.Form = std::make_unique<TTaskDialogForm>(*d, nullptr);
    AShown.Control = AShown.Form.get();
  };
  return s;
}
TShown MakeProgress() {
  TShown s;
  s.Form = std::make_unique<QWidget>();
  auto* w = new TSProgressIndicator(s.Form.get());
  s.Control = w;
  s.Setters = {
      {"State", [w](const QString& v) {
         w->SetState(Choose<TSProgressIndicator::TState>(
             v, {{"stopped", TSProgressIndicator::sStopped}, {"running", TSProgressIndicator::sRunning},
                 {"pausing", TSProgressIndicator::sPausing}, {"paused", TSProgressIndicator::sPaused},
                 {"stopping", TSProgressIndicator::sStopping},
                 {"failure", TSProgressIndicator::sFailureStopped}}));
       }},
      {"AccentColor", [w](const QString& v) { w->SetAccentColor(ParseColor(v)); }},
      {"Color", [w](const QString& v) { w->SetColor(ParseColor(v)); }},
      {"SavedSeconds", [w](const QString& v) { w->SetSavedSeconds(ParseInt(v)); }},
  };
  return s;
}

TShown MakeListView() {
  TShown s;
  s.Form = std::make_unique<QWidget>();
  auto* l = new TListViewEx(s.Form.get());
  s.Control = l;
  auto sort = std::make_shared<std::pair<int, bool>>(-1, true);
  s.Setters = {
      {"ViewStyle", [l](const QString& v) {
         l->SetViewStyle(Choose<TViewStyle>(
             v, {{"icon", vsIcon}, {"smallicon", vsSmallIcon}, {"list", vsList}, {"report", vsReport}}));
       }},
      {"Columns", [l](const QString& v) {
         for (const QString& c : v.split(',')) l->AddColumn(FromQStr(c), 100);
       }},
      {"Rows", [l](const QString& v) {
         for (const QString& row : v.split(';', Qt::SkipEmptyParts)) {
           const QStringList texts = row.split(',');
           TListItem item{FromQStr(texts[0]), {}};
           for (qsizetype i = 1; i < texts.size(); ++i) item.SubItems.push_back(FromQStr(texts[i]));
           l->AddItem(std::move(item));
         }
       }},
      {"EmptyText", [l](const QString& v) { l->SetEmptyText(FromQStr(v)); }},
      {"MultiSelect", [l](const QString& v) { l->SetMultiSelect(ParseBool(v)); }},
      {"SortColumn", [sort](const QString& v) { sort->first = ParseInt(v); }},
      {"SortAscending", [sort](const QString& v) { sort->second = ParseBool(v); }},
  };
  s.BeforeShow = [l, sort](TShown&) {
    if (sort->first < 0) return;
    l->EnableSorting({});
    l->Sort(sort->first, sort->second);
  };
  return s;
}

struct TTableSettings {
  QString Caption, Title;
  std::vector<String> Names, Values;
  TMsgDlgType Type = mtInformation;
};

TShown MakeTableDialog() {
  TShown s;
  auto t = std::make_shared<TTableSettings>();
  s.Setters = {
      {"Caption", [t](const QString& v) { t->Caption = v; }},
      {"Title", [t](const QString& v) { t->Title = v; }},
      {"Rows", [t](const QString& v) {
         for (const QString& row : v.split(';', Qt::SkipEmptyParts)) {
           const qsizetype eq = row.indexOf('=');
           t->Names.push_back(FromQStr(eq < 0 ? row : row.left(eq)));
           t->Values.push_back(FromQStr(eq < 0 ? QString() : row.mid(eq + 1)));
         }
       }},
      {"DialogType", [t](const QString& v) {
         t->Type = Choose<TMsgDlgType>(v, {{"custom", mtCustom}, {"warning", mtWarning}, {"error", mtError},
                                          {"information", mtInformation}, {"confirmation", mtConfirmation}});
       }},
  };
  s.BeforeShow = [t](TShown& AShown) {
    AShown.Form = TTableDialog::BuildTable(nullptr, FromQStr(t->Caption), FromQStr(t->Title), t->Names, t->Values,
                                           {mrOk}, {u"OK"}, mrOk, mrOk, t->Type, 0, 0);
    AShown.Control = AShown.Form.get();
  };
  return s;
}

TShown MakeImageSize() {
  TShown s;
  s.Form = std::make_unique<TImageSizeFrm>();
  auto* d = static_cast<TImageSizeFrm*>(s.Form.get());
  s.Control = d;
  auto values = std::make_shared<std::tuple<int, int, double>>(640, 480, 0.0);
  s.Setters = {
      {"Width", [values](const QString& v) { std::get<0>(*values) = ParseInt(v); }},
      {"Height", [values](const QString& v) { std::get<1>(*values) = ParseInt(v); }},
      {"Aspect", [values](const QString& v) { std::get<2>(*values) = ParseReal(v); }},
  };
  s.BeforeShow = [d, values](TShown&) { d->Setup(std::get<0>(*values), std::get<1>(*values), std::get<2>(*values)); };
  return s;
}
}  // namespace

int main(int argc, char** argv) {
  ShotToolName = "controlshot";
  QApplication app(argc, argv);
  QString control, out;
  QSize size;
  QStringList sets;
  bool focus = false;
  int wait = 100;
  const QStringList a = QApplication::arguments();
  for (qsizetype i = 1; i < a.size(); ++i) {
    auto value = [&]() -> QString {
      if (i + 1 >= a.size()) Fail("missing value after " + a[i]);
      return a[++i];
    };
    if (a[i] == "--control") {
      control = value();
    } else if (a[i] == "--size") {
      const QStringList wh = value().split('x');
      if (wh.size() != 2) Fail("--size wants WxH");
      size = QSize(ParseInt(wh[0]), ParseInt(wh[1]));
    } else if (a[i] == "--set") {
      sets << value();
    } else if (a[i] == "--focus") {
      focus = true;
    } else if (a[i] == "--wait") {
      wait = ParseInt(value());
    } else if (a[i] == "-o") {
      out = value();
    } else {
      Fail("unknown option " + a[i]);
    }
  }
  if (control.isEmpty()) Fail("--control NAME is required (see the source's head for the names)");

  InitializeControlsUnit();
  {
    TTaskDialog dialog;
    TShown shown;
    if (control == "uxpanel") shown = MakePanel();
    else if (control == "uxbutton") shown = MakeButton();
    else if (control == "uxclient") shown = MakeClient();
    else if (control == "taskdialog") shown = MakeTaskDialog(dialog);
    else if (control == "valuebar") shown = MakeSelector<TValueSelector>();
    else if (control == "saturationbar") shown = MakeSelector<TSaturationSelector>();
    else if (control == "huebar") shown = MakeSelector<THueSelector>();
    else if (control == "hsmap") shown = MakeSelector<THSColorMap>();
    else if (control == "svmap") shown = MakeSelector<TSVColorMap>();
    else if (control == "swatch") shown = MakeSwatch();
    else if (control == "colordialog") shown = MakeColorDialog();
    else if (control == "progress") shown = MakeProgress();
    else if (control == "listview") shown = MakeListView();
    else if (control == "tabledialog") shown = MakeTableDialog();
    else if (control == "imagesize") shown = MakeImageSize();
    else Fail("unknown control " + control);
    // Sized before the properties are set: a bar takes its own component only at a size of 4 × 4 or more.
    if (shown.Control && !size.isEmpty()) shown.Control->setGeometry(0, 0, size.width(), size.height());
    for (const QString& s : sets) {
      const qsizetype eq = s.indexOf('=');
      if (eq <= 0) Fail("--set wants PROPERTY=VALUE: " + s);
      const auto it = shown.Setters.find(s.left(eq));
      if (it == shown.Setters.end()) Fail("unknown property " + s.left(eq) + " of " + control);
      it->second(s.mid(eq + 1));
    }
    if (shown.BeforeShow) shown.BeforeShow(shown);
    QWidget* form = shown.Form.get();
    // A form of a fixed size (the dialogs) keeps it; other forms show at their size hint.
    const bool fixed = form->minimumSize() == form->maximumSize();
    if (size.isEmpty()) size = form == shown.Control ? (fixed ? form->minimumSize() : form->sizeHint()) : QSize(200, 100);
    form->setFocusPolicy(Qt::StrongFocus);
    form->move(0, 0);
    form->resize(size);
    if (shown.Control != form) shown.Control->setGeometry(0, 0, size.width(), size.height());
    form->show();
    form->activateWindow();
    Wait(50);
    if (focus) shown.Control->setFocus(Qt::OtherFocusReason);
    else form->setFocus(Qt::OtherFocusReason);
    Wait(wait);
    if (!out.isEmpty() && !shown.Control->grab().save(out, "PNG")) Fail("cannot write " + out);
  }
  FinalizeControlsUnit();
  return 0;
}
