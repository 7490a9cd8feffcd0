// The frame actions of qbscene. Controls are found by their object names, prefixed with the names of the embedded
// frames they sit in.
#include "qbsceneframes.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QRadioButton>
#include <QSlider>
#include <QStackedWidget>

#include <cstdio>
#include <algorithm>
#include <functional>
#include <vector>

#include "ColorContainer.h"
#include "DrawableButton.h"
#include "DrawableOptionsFrm3D.h"
#include "ListViewEx.h"
#include "FrameFields.h"
#include "QBException.h"
#include "QtText.h"
#include "qbcolors.h"

namespace {

// Messages are UTF-8 here and converted for Exception. Because this never returns, callers such as
// Window() can use a value straight after the check that guards it.
[[noreturn]] void Fail(const std::string& AMessage) { throw Exception(Utf8ToUtf16(AMessage)); }

// Widget is borrowed from the window, so a list of these is good only while that window lives.
// Each action collects its own list afresh.
struct TNamedControl {
  std::string Path;
  QWidget* Widget;
};

// Depth first, children in the order they were made, which is the order the frames create their controls in.
void Collect(QWidget* AWidget, const std::string& APrefix, const QWidget* ATop, std::vector<TNamedControl>& AOut) {
  for (QObject* child : AWidget->children()) {
    auto* w = qobject_cast<QWidget*>(child);
    if (!w) continue;
    const QString name = w->objectName();
    std::string prefix = APrefix;
    // An embedded frame is not listed itself but lends its name to what is inside: Edit1 in frame
    // B in frame A becomes A.B.Edit1. An unnamed frame adds nothing, and neither does an ordinary
    // container, which is listed but leaves the prefix as it was.
    if (dynamic_cast<TDrawableOptionsFrm3D*>(w) && w != ATop) {
      if (!name.isEmpty()) prefix += name.toStdString() + ".";
    } else if (!name.isEmpty() && !name.startsWith(QLatin1String("qt_"))) {
      AOut.push_back({APrefix + name.toStdString(), w});
    }
    // A control's own parts are not controls of the frame.
    if (dynamic_cast<TDrawableButton*>(w)) AOut.push_back({Utf16ToUtf8(static_cast<TDrawableButton*>(w)->Caption()), w});
    if (qobject_cast<QComboBox*>(w) || dynamic_cast<TFrameEdit*>(w) || dynamic_cast<TFrameButton*>(w) ||
        dynamic_cast<TFontField*>(w) || dynamic_cast<TUxButton*>(w) || dynamic_cast<TListViewEx*>(w) ||
        qobject_cast<QListWidget*>(w))
      continue;
    Collect(w, prefix, ATop, AOut);
  }
}

// Cuts the text at the first tab and drops every ampersand, so "&Open\tCtrl+O" compares as "Open".
std::string Caption(const QString& AText) {
  QString text = AText.section(QLatin1Char('\t'), 0, 0);
  text.remove(QLatin1Char('&'));
  return text.toStdString();
}

std::string Hex(TColor AColor) { return Utf16ToUtf8(ColorToHex(AColor)); }

// The first matching type decides the text, so the order of the tests matters. A widget of no
// listed type gives an empty string.
std::string Value(QWidget* AWidget) {
  if (auto* e = dynamic_cast<TFrameEdit*>(AWidget)) return Utf16ToUtf8(e->Text());
  if (auto* b = qobject_cast<QAbstractButton*>(AWidget)) return b->isChecked() ? "true" : "false";
  if (auto* c = dynamic_cast<TColorContainer*>(AWidget)) return Hex(c->Color());
  if (auto* c = qobject_cast<QComboBox*>(AWidget)) return c->currentText().toStdString();
  if (auto* s = qobject_cast<QSlider*>(AWidget)) return std::to_string(s->value());
  if (auto* b = dynamic_cast<TFrameButton*>(AWidget)) return Utf16ToUtf8(b->Caption());
  if (auto* f = dynamic_cast<TFontField*>(AWidget)) return Utf16ToUtf8(f->Caption());
  if (auto* l = qobject_cast<QLabel*>(AWidget)) return l->text().toStdString();
  if (auto* s = qobject_cast<QStackedWidget*>(AWidget)) return std::to_string(s->currentIndex());
  return "";
}

// The length and digit checks come first, so stoul cannot throw. Red ends in the low byte and blue
// in the third: #102030 is read as 0x102030 and returned as 0x302010.
TColor ParseHexColor(const std::string& AText) {
  if (AText.size() != 7 || AText[0] != '#' ||
      AText.find_first_not_of("0123456789abcdefABCDEF", 1) != std::string::npos)
    Fail("a colour is #RRGGBB: " + AText);
  const unsigned long v = std::stoul(AText.substr(1), nullptr, 16);
  return static_cast<TColor>(((v >> 16) & 0xFF) | (v & 0xFF00) | ((v & 0xFF) << 16));
}

// Handling an event can post others, so the queue is run again after the posted events are
// delivered.
void Settle() {
  QApplication::processEvents();
  QApplication::sendPostedEvents();
  QApplication::processEvents();
}

}  // namespace

QDialog& TFrameDriver::Window() const {
  if (!FWindow) Fail("no settings window (--frame PATH first)");
  return *FWindow;
}

// The old window is destroyed before the new one is built. If none can be made, FWindow stays null
// and later actions fail in Window().
void TFrameDriver::Open(TDrawable3D& ADrawable) {
  FWindow.reset();
  FWindow = NewSettingsWindow3D(ADrawable, nullptr);
  if (!FWindow) Fail("This object has no configurable properties.");
  FWindow->show();
  Settle();
}

void TFrameDriver::Set(const std::string& AAssignment) {
  // Only the first equals sign splits, so "a=b=c" sets control a to "b=c".
  const std::size_t eq = AAssignment.find('=');
  if (eq == std::string::npos) Fail("--frame-set needs NAME=TEXT: " + AAssignment);
  const std::string name = AAssignment.substr(0, eq), text = AAssignment.substr(eq + 1);
  std::vector<TNamedControl> controls;
  Collect(&Window(), "", SettingsWindowFrame3D(Window()), controls);
  for (const TNamedControl& c : controls) {
    if (c.Path != name) continue;
    QWidget* w = c.Widget;
    if (auto* e = dynamic_cast<TFrameEdit*>(w)) {
      e->SetText(Utf8ToUtf16(text));
    } else if (auto* b = qobject_cast<QAbstractButton*>(w); b && b->isCheckable()) {
      if (text != "true" && text != "false") Fail("a check box takes true or false: " + text);
      b->setChecked(text == "true");
    } else if (auto* s = dynamic_cast<TColorContainer*>(w)) {
      const TColor colour = ParseHexColor(text);
      // OnChange runs after the new colour is stored, so a handler reads the new value. Setting
      // the colour already shown calls nothing.
      if (colour != s->Color()) {
        s->SetColor(colour);
        if (s->OnChange) s->OnChange();
      }
    } else if (auto* d = qobject_cast<QComboBox*>(w)) {
      // findText matches the whole item text, case included, and gives -1 when there is none.
      const int index = d->findText(QString::fromStdString(text));
      if (index < 0) Fail("no item " + text + " in " + name);
      d->setCurrentIndex(index);
    } else if (auto* t = qobject_cast<QSlider*>(w)) {
      t->setValue(std::stoi(text));
    } else {
      Fail(name + " takes no value");
    }
    Settle();
    return;
  }
  Fail("no control " + name);
}

// Frame buttons are tried first, then other buttons by caption, then actions; the first match is
// clicked and ends the search. Hidden buttons are passed over, so a caption repeated on a hidden
// page does not match there.
void TFrameDriver::Click(const std::string& AName) {
  std::vector<TNamedControl> controls;
  Collect(&Window(), "", SettingsWindowFrame3D(Window()), controls);
  for (TFrameButton* b : Window().findChildren<TFrameButton*>()) {
    if (!b->isVisibleTo(&Window())) continue;
    std::string path;
    for (const TNamedControl& c : controls)
      if (c.Widget == b) path = c.Path;
    if (path == AName || b->objectName().toStdString() == AName ||
        Caption(QStr(b->Caption())) == AName) {
      Answering([b] { b->Click(); });
      Settle();
      return;
    }
  }
  for (TUxButton* b : Window().findChildren<TUxButton*>()) {
    // A button inside a TFrameButton belongs to the loop above. The parent is never null, since
    // findChildren returns only descendants of the window.
    if (!b->isVisibleTo(&Window()) || b->parent()->inherits("TFrameButton")) continue;
    if (Caption(QStr(b->Caption())) == AName) {
      Answering([b] { b->Click(); });
      Settle();
      return;
    }
  }
  for (QAction* a : Window().findChildren<QAction*>())
    if (a->objectName().toStdString() == AName || Caption(a->text()) == AName) {
      Answering([a] { a->trigger(); });
      Settle();
      return;
    }
  Fail("no button " + AName);
}

void TFrameDriver::Dump() const {
  std::vector<TNamedControl> controls;
  Collect(&Window(), "", SettingsWindowFrame3D(Window()), controls);
  for (const TNamedControl& c : controls) {
    // Lists print one line per row instead of a path and value.
    if (auto* list = dynamic_cast<TListViewEx*>(c.Widget)) {
      for (int32_t i = 0; i < list->ItemCount(); ++i) {
        const TListItem item = list->Item(i);
        std::string line = "item " + Utf16ToUtf8(item.Caption);
        for (const String& sub : item.SubItems) line += " | " + Utf16ToUtf8(sub);
        if (list->Checkboxes() && list->Checked(i)) line += " | checked";
        std::printf("%s\n", line.c_str());
      }
      continue;
    }
    if (auto* list = qobject_cast<QListWidget*>(c.Widget)) {
      for (int i = 0; i < list->count(); ++i) std::printf("item %s\n", list->item(i)->text().toStdString().c_str());
      continue;
    }
    std::string line = c.Path + "\t";
    if (auto* b = dynamic_cast<TDrawableButton*>(c.Widget))
      line += b->Down() ? "down" : "up";
    else
      line += Value(c.Widget);
    // Hidden wins over disabled, so a control that is both is marked only as hidden.
    if (!c.Widget->isVisibleTo(&Window()))
      line += "\thidden";
    else if (!c.Widget->isEnabled())
      line += "\tdisabled";
    std::printf("%s\n", line.c_str());
  }
  std::fflush(stdout);
}

void TFrameDriver::Select(const std::string& ARows) {
  std::vector<std::string> wanted;
  // Splits at commas without trimming, so "a, b" looks for "a" and " b". The last piece has no
  // comma after it and ends the loop.
  for (std::size_t from = 0;;) {
    const std::size_t to = ARows.find(',', from);
    wanted.push_back(ARows.substr(from, to == std::string::npos ? std::string::npos : to - from));
    if (to == std::string::npos) break;
    from = to + 1;
  }
  const bool all = ARows == "all";
  const auto chosen = [&](const std::string& ACaption) {
    return all || std::find(wanted.begin(), wanted.end(), ACaption) != wanted.end();
  };
  // Only the first visible list is changed, and a QListWidget is considered only when no
  // TListViewEx is visible. Every row is set one way or the other, so rows not asked for lose
  // their selection.
  for (TListViewEx* list : Window().findChildren<TListViewEx*>()) {
    if (!list->isVisibleTo(&Window())) continue;
    for (int32_t i = 0; i < list->ItemCount(); ++i) list->SetSelected(i, chosen(Utf16ToUtf8(list->Item(i).Caption)));
    Settle();
    return;
  }
  for (QListWidget* list : Window().findChildren<QListWidget*>()) {
    if (!list->isVisibleTo(&Window())) continue;
    for (int i = 0; i < list->count(); ++i) {
      const bool on = chosen(list->item(i)->text().toStdString());
      // A single-selection list keeps one row, so when several are wanted the last of them remains
      // selected.
      if (on && list->selectionMode() == QAbstractItemView::SingleSelection) list->setCurrentRow(i);
      list->item(i)->setSelected(on);
    }
    Settle();
    return;
  }
  Fail("no list to select in");
}

// Runs on each timer tick from Answering. With no modal dialog up, or only the settings window
// itself, it does nothing.
void TFrameDriver::AnswerDialog() {
  auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget());
  if (!modal || modal == FWindow.get()) return;
  auto* edit = modal->findChild<QLineEdit*>(QStringLiteral("edit"));
  auto* ok = modal->findChild<QPushButton*>(QStringLiteral("ok"));
  if (edit && ok) {
    // With no input left the dialog is cancelled, so it cannot wait forever.
    if (FInputs.empty()) {
      modal->reject();
      return;
    }
    edit->setText(QString::fromStdString(FInputs.front()));
    // The input is taken off the queue before the click, so a dialog opened by that click gets the
    // next one.
    FInputs.pop_front();
    ok->click();
    return;
  }
  for (const char* name : {"Button1", "Button6"})
    if (auto* b = modal->findChild<QPushButton*>(name)) {
      b->click();
      return;
    }
  // Rejecting a dialog with none of these buttons ends its event loop and lets the action return.
  modal->reject();
}

// A modal dialog opened by the action blocks inside AAction, but its own event loop still fires
// this timer. It repeats every 20 ms, so several dialogs in a row are each answered, and it stops
// when the local timer is destroyed on return.
void TFrameDriver::Answering(const std::function<void()>& AAction) {
  QTimer answer;
  QObject::connect(&answer, &QTimer::timeout, [this] { AnswerDialog(); });
  answer.start(20);
  AAction();
}

// Pending layout and paint events are handled first, so the picture shows the effect of earlier
// actions.
void TFrameDriver::Png(const std::string& AFile) const {
  Settle();
  if (!Window().grab().save(QString::fromStdString(AFile), "PNG")) Fail("cannot write " + AFile);
}
