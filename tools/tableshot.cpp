// The table editor's driver: a table built from the arguments shown in an editor of a given size, a script of
// queries and scroll requests answered line by line, and PNG shots of the control. Without a display it runs on
// Qt's offscreen platform.
//
//   tableshot [--size WxH] [--table CxR] [--cells 'a,b;c,d'] [--fill] [--style TEXT] [--layer NAME=TEXT]...
//             [--cellstyle X,Y=TEXT]... [--set PROP=VALUE]... [--active X,Y] [--anchor X,Y]
//             [--script FILE|-] [-o FILE.png] [--platform-clipboard]
//
// --platform-clipboard puts the window system's clipboard and beep in place of the in-process stand-ins, so that
// other programs see what is copied and give what is pasted.
// --cells gives the texts row by row (rows split at ";", cells at ","); --fill writes "X,Y" into every cell.
// Style texts are attribute lists "name: value; name: value". Layers: firstrow, lastrow, firstcol, lastcol,
// evenrows, oddrows, evencols, oddcols. Properties: Color (#RRGGBB), NoSelection, ReadOnly (true, false),
// CellWidth, CellHeight (integers, set after the table). --active and --anchor set the selection's two corners;
// --refuse X,Y makes the host's edit permission refuse that cell (repeatable).
//
// Script lines and what they print:
//   dump                  dump client W,H extents W,H collefts … colwidths … scroll X,Y active X,Y anchor X,Y
//   cellrect X Y          cellrect L,T,R,B (the client rectangle of cell (X, Y))
//   cellat X Y            cellat C,R (the cell under client point (X, Y))
//   hit X Y               hit true|false
//   scrollbar v|h CODE    the bar's action: lineup, linedown, lineleft, lineright, pageup, pagedown, top, bottom,
//                         track N; prints scroll X,Y
//   wheel DY [DX] [shift] wheel steps in the window system's signs (positive: away from the user, tilt right);
//                         prints scroll X,Y
//   bars                  bars v shown|hidden max M page P pos X h shown|hidden max M page P pos X
//   invalidations         the repaint requests since the last call (or the script's start), then end
//   shot FILE             a PNG of the control
//   press X Y [right|middle] [shift] [alt]   a mouse press (left unless named) with the event's modifiers
//   move X Y [left]       a mouse move, with the left button held when named
//   release X Y           the left button's release
//   dblclick X Y          a left double click as Qt delivers it: press, release, double click, release
//   keystate scrolllock|leftalt|shift on|off   the key states behind scroll mode (a fake from then on)
//   setactive X Y, setsel L T R B, selectall, selectrow N, selectcol N   the selection operations
//   edit [TEXT]           opens the in-place editor (on TEXT typed, when given)
//   etype TEXT, ekey [MODS+]NAME   characters and a key (ctrl, shift, alt; Enter, Tab, Escape, F2, Left, …) sent
//                         to the in-place editor
//   editor                editor visible|hidden rect L,T,R,B text "…"
//   clear                 empties the selection's editable cells
//   cursor                cursor control open|closed|default
//   beeps                 beeps N (refusals so far)
//   key [MODS+]NAME       a key to the table editor (as ekey); type TEXT  characters to the focused editor
//   clip TEXT             the clipboard's text (\t \r \n \\ escaped); clipboard  prints clipboard TEXT
//   copy, cut, paste, copycell, cutcell, pastecell   the clipboard operations
//   save [FILE]           answers the next save dialog with FILE (none cancels), then saves; a failure prints
//                         error MESSAGE
//   insertrow N, insertcol N, deleterow N, deletecol N   the row and column operations (−1: the active cell's)
//   styles                each cell's own attribute list, rows on lines, cells joined by "|" (escaped as cells)
//   answer set NAME=VALUE, answer click NAME, answer shot FILE, answer ok|cancel, answer user
//                         queued answers for the next modal dialog, applied in order once it shows: a control by
//                         its field name set as a user would (so its change handler runs), a button clicked, a
//                         PNG of the dialog, OK or Cancel, or "user": the dialog is left to real input from then on
//                         (printing dialog TITLE active once it is the active window);
//                         a dialog that shows without answers left is cancelled
//   styledialog LIST      the cell style dialog on the attribute list (the rest of the line); prints
//                         result true|false attrs …
//   designdialog          the table design dialog on the driver's table; prints applied N, style …, widths …
//                         (row 0's "column-width" values joined by "|")
//   answer text TEXT      (an input box) prints was "…", then types TEXT into the box's edit
//   answer dump           (a transformation window) transform table ROWS (cells joined by ",", rows by "|") or
//                         transform lines LINES (joined by "|"), then client W,H
//   answer close          closes the window; answer ok on a disabled OK prints ok disabled and cancels
//   menu [X Y]            the built-in menu as the keyboard opens it, or as a right click at (X, Y): menu at X,Y,
//                         then item CAPTION enabled|disabled for each top-level item but the separators
//   command TAG           the menu item with that tag (an error prints error MESSAGE)
//   quickdialog           the "Quick style..." command; prints scheme HEADER FOOTER ROWSTRIPE COLSTRIPE of the
//                         dialog when OK was answered, and the preview's lists as layer lines
//   layers                layer NAME TEXT for the table style (style) and the eight lists named as in --layer
//   fonts                 font NAME for each family of the font combo box, " symbol" after a symbol family
//   cells                 each row on a line, cells joined by "|" (\t \r \n \| \\ escaped)
//   waitscroll X,Y        runs the event loop until the scroll position is (X, Y), then prints scroll X,Y;
//   waitediting           … until the in-place editor is open, then prints the editor line;
//   waitcell X Y TEXT     … until cell (X, Y) holds TEXT, then prints cell X,Y TEXT;
//   waitmenu shown|hidden … until the built-in context menu is shown (or hidden), then prints menu shown|hidden. After 30 s without the state
//                         the driver fails (exit 1). Smoke tests send real input meanwhile.
// A bad argument or script line ends the driver with a message and exit code 2.
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QSocketNotifier>
#include <QFile>
#include <QImage>
#include <QPixmap>
#include <QScrollBar>
#include <QAbstractButton>
#include <QAction>
#include <QMenu>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSlider>
#include <QTimer>
#include <QMouseEvent>
#include <QWheelEvent>

#include <poll.h>

#include <cstdio>
#include <cstdlib>
#include <deque>
#include <set>
#include <functional>
#include <map>
#include <optional>
#include <tuple>
#include <vector>

#include "QBClipboard.h"
#include "QBClipboardText.h"
#include "QBModalLevel.h"
#include "QBSaveDialog.h"
#include "QtPlatformServices.h"
#include "ColorContainer.h"
#include "FontCombobox.h"
#include "QBTableEditor.h"
#include "TableDesignWin.h"
#include "TableQuickDesignWin.h"
#include "TableStyleDialogWin.h"
#include "TextEditor.h"
#include "QtText.h"
#include "TableScroll.h"
#include "qbcolors.h"

namespace {

[[noreturn]] void Fail(const QString& AMessage) {
  std::fprintf(stderr, "tableshot: %s\n", AMessage.toUtf8().constData());
  std::exit(2);
}

// Flushed at once, so that a smoke test waiting for an answer sees it.
void Print(const QString& ALine) {
  std::fputs((ALine + "\n").toUtf8().constData(), stdout);
  std::fflush(stdout);
}

int ToInt(const QString& V) {
  bool ok = false;
  const int r = V.toInt(&ok);
  if (!ok) Fail("not an integer: " + V);
  return r;
}

bool ToBool(const QString& V) {
  if (V == "true") return true;
  if (V == "false") return false;
  Fail("not a Boolean: " + V);
}

TColor ToColor(const QString& V) {
  TColor c;
  if (!TryStrToColor(FromQStr(V), c)) Fail("not a colour: " + V);
  return c;
}

// "A<sep>B" as two integers.
std::pair<int, int> ToPair(const QString& V, QChar ASeparator) {
  const QStringList parts = V.split(ASeparator);
  if (parts.size() != 2) Fail("not a pair: " + V);
  return {ToInt(parts[0]), ToInt(parts[1])};
}

TPoint ToPoint(const QString& V) {
  const auto [x, y] = ToPair(V, ',');
  return TPoint{x, y};
}

// "name: value; name: value"; blanks around names and values are dropped.
TQBAttributes ToAttributes(const QString& V) {
  TQBAttributes a;
  for (const QString& item : V.split(';', Qt::SkipEmptyParts)) {
    const qsizetype colon = item.indexOf(':');
    if (colon < 0) {
      if (item.trimmed().isEmpty()) continue;
      Fail("not an attribute: " + item);
    }
    a.SetProp(TQBAttribute(FromQStr(item.left(colon).trimmed()), FromQStr(item.mid(colon + 1).trimmed())));
  }
  return a;
}

// "NAME=VALUE" split at the first "=".
std::pair<QString, QString> ToAssignment(const QString& V) {
  const qsizetype eq = V.indexOf('=');
  if (eq <= 0) Fail("not NAME=VALUE: " + V);
  return {V.left(eq), V.mid(eq + 1)};
}

QString Pt(TPoint P) { return QString("%1,%2").arg(P.X).arg(P.Y); }
QString Rc(const TRect& R) { return QString("%1,%2,%3,%4").arg(R.Left).arg(R.Top).arg(R.Right).arg(R.Bottom); }

// Queued scroll-bar and layout events run, so that bars shown or hidden have resized the client.
void Settle() {
  for (int i = 0; i < 5; ++i) QApplication::processEvents();
}

void SetLayer(TQBTable& ATable, const QString& AName, const TQBAttributes& AStyle) {
  static const std::map<QString, void (TQBTable::*)(const TQBAttributes&)> setters = {
      {"firstrow", &TQBTable::SetFirstRow}, {"lastrow", &TQBTable::SetLastRow},
      {"firstcol", &TQBTable::SetFirstCol}, {"lastcol", &TQBTable::SetLastCol},
      {"evenrows", &TQBTable::SetEvenRows}, {"oddrows", &TQBTable::SetOddRows},
      {"evencols", &TQBTable::SetEvenCols}, {"oddcols", &TQBTable::SetOddCols}};
  const auto it = setters.find(AName);
  if (it == setters.end()) Fail("unknown layer: " + AName);
  (ATable.*(it->second))(AStyle);
}

void Shot(TQBTableEditor& AEditor, const QString& AFile) {
  if (!AEditor.grab().toImage().save(AFile, "PNG")) Fail("cannot write " + AFile);
}

class TScript {
 public:
  explicit TScript(TQBTableEditor& AEditor) : FEditor(AEditor) {
    // Modal dialogs are found as they show, from inside their own event loops.
    QObject::connect(&FPump, &QTimer::timeout, [this] { Pump(); });
    FPump.start(10);
  }

  void Run(const QString& ALine) {
    const QStringList w = ALine.split(' ', Qt::SkipEmptyParts);
    if (w.isEmpty() || w[0].startsWith('#')) return;
    const QString& cmd = w[0];
    auto arg = [&](int i) -> const QString& {
      if (i >= w.size()) Fail("missing argument: " + ALine);
      return w[i];
    };
    if (cmd == "dump") Dump();
    else if (cmd == "cellrect") Print("cellrect " + Rc(FEditor.CellRect(TPoint{ToInt(arg(1)), ToInt(arg(2))})));
    else if (cmd == "cellat") Print("cellat " + Pt(FEditor.GetCellAt(ToInt(arg(1)), ToInt(arg(2)))));
    else if (cmd == "hit") Print(QString("hit ") + (FEditor.CellHitTest(ToInt(arg(1)), ToInt(arg(2))) ? "true" : "false"));
    else if (cmd == "scrollbar") ScrollBar(arg(1), arg(2), w.size() > 3 ? w[3] : QString());
    else if (cmd == "wheel") Wheel(w);
    else if (cmd == "bars") Bars();
    else if (cmd == "invalidations") {
      for (const QString& s : FEditor.TakeInvalidations()) Print(s);
      Print("end");
    } else if (cmd == "shot") Shot(FEditor, arg(1));
    else if (cmd == "waitscroll") {
      const TPoint target = ToPoint(arg(1));
      WaitFor([&] { return FEditor.ScrollPos() == target; }, "the scroll position " + arg(1));
      Print("scroll " + Pt(target));
    } else if (cmd == "waitediting") {
      WaitFor([&] { return FEditor.Editing(); }, "the in-place editor");
      EditorState();
    } else if (cmd == "waitmenu") {
      const bool shown = arg(1) == "shown";
      WaitFor([&] { return FEditor.BuiltInMenu()->isVisible() == shown; }, "the context menu");
      Print(QString("menu ") + (shown ? "shown" : "hidden"));
    } else if (cmd == "waitcell") {
      const TPoint c{ToInt(arg(1)), ToInt(arg(2))};
      const String text = FromQStr(w.mid(3).join(' '));
      WaitFor([&] { return FEditor.Table().CellExists(c) && FEditor.Table().GetString(c) == text; }, "the cell's text");
      Print("cell " + Pt(c) + " " + QStr(text));
    }
    else if (cmd == "press") Press(w);
    else if (cmd == "move") Mouse(QEvent::MouseMove, Qt::NoButton, w.contains("left") ? Qt::LeftButton : Qt::NoButton,
                                  Qt::NoModifier, ToInt(arg(1)), ToInt(arg(2)));
    else if (cmd == "release") Mouse(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, Qt::NoModifier,
                                     ToInt(arg(1)), ToInt(arg(2)));
    else if (cmd == "dblclick") DoubleClick(ToInt(arg(1)), ToInt(arg(2)));
    else if (cmd == "keystate") KeyState(arg(1), arg(2));
    else if (cmd == "setactive") FEditor.SetActiveCell(TPoint{ToInt(arg(1)), ToInt(arg(2))});
    else if (cmd == "setsel") FEditor.SetSelection(TRect{ToInt(arg(1)), ToInt(arg(2)), ToInt(arg(3)), ToInt(arg(4))});
    else if (cmd == "selectall") FEditor.SelectAll();
    else if (cmd == "selectrow") FEditor.SelectRow(ToInt(arg(1)));
    else if (cmd == "selectcol") FEditor.SelectColumn(ToInt(arg(1)));
    else if (cmd == "edit") FEditor.StartEditing(FromQStr(Rest(ALine)));
    else if (cmd == "etype") TypeIntoEditor(Rest(ALine));
    else if (cmd == "ekey") KeyToEditor(arg(1));
    else if (cmd == "editor") EditorState();
    else if (cmd == "clear") FEditor.ClearSelection();
    else if (cmd == "cursor") Cursor();
    else if (cmd == "beeps") Print(QString("beeps %1").arg(HeadlessBeepCount()));
    else if (cmd == "cells") Cells();

    else if (cmd == "answer") {
      const QString kind = arg(1);
      QString value;
      if (kind == "set" || kind == "click" || kind == "shot" || kind == "text") {
        if (w.size() < 3) Fail("missing argument: " + ALine);
        value = Rest(Rest(ALine));
      }
      FAnswers.push_back({kind, value});
    } else if (cmd == "styledialog") {
      TQBAttributes attrs = ToAttributes(Rest(ALine));
      const bool ok = ExecuteStyleDialog(nullptr, String(), attrs);
      Print(QString("result %1 attrs %2").arg(ok ? "true" : "false", QStr(attrs.ToString())));
    } else if (cmd == "designdialog") DesignDialog();
    else if (cmd == "menu") Menu(w);
    else if (cmd == "command") Command(ToInt(arg(1)));
    else if (cmd == "quickdialog") {
      FQuick.clear();
      Command(104);
      for (const QString& l : FQuick) Print(l);
    } else if (cmd == "layers") {
      for (const QString& l : LayerLines(FEditor.Table())) Print(l);
    } else if (cmd == "fonts") {
      TFontCombobox fonts;
      for (const TFontCombobox::TFontEntry& f : fonts.Fonts()) Print("font " + f.Name + (f.Symbol ? " symbol" : ""));
    }
    else if (cmd == "styles") Styles();
    else if (cmd == "key") {
      const auto [key, mods, text] = ParseKey(arg(1));
      SendKey(FEditor, key, mods, text);
    } else if (cmd == "type") Type(Rest(ALine));
    else if (cmd == "clip") SetClipboardText(FromQStr(Unescaped(Rest(ALine))));
    else if (cmd == "clipboard") {
      String text;
      GetClipboardText(text);
      Print("clipboard " + Escaped(text));
    } else if (cmd == "copy") FEditor.CopyToClipboard();
    else if (cmd == "cut") FEditor.CutToClipboard();
    else if (cmd == "paste") FEditor.PasteFromClipboard();
    else if (cmd == "copycell") FEditor.CopyCurrentCellToClipboard();
    else if (cmd == "cutcell") FEditor.CutCurrentCellToClipboard();
    else if (cmd == "pastecell") FEditor.PasteFromClipboardToCurrentCell();
    else if (cmd == "save") Save(w.size() > 1 ? Rest(ALine) : QString());
    else if (cmd == "insertrow") FEditor.InsertRow(ToInt(arg(1)));
    else if (cmd == "insertcol") FEditor.InsertCol(ToInt(arg(1)));
    else if (cmd == "deleterow") FEditor.DeleteRow(ToInt(arg(1)));
    else if (cmd == "deletecol") FEditor.DeleteCol(ToInt(arg(1)));
    else Fail("unknown script line: " + ALine);
    Settle();
  }

 private:
  TQBTableEditor& FEditor;
  TTableKeyStates FKeys;

  void Dump() {
    const TTableLayout& l = FEditor.Layout();
    QStringList lefts, widths;
    for (int32_t i = 0; i < l.ColCount(); ++i) {
      lefts << QString::number(l.ColLeft(i));
      widths << QString::number(l.ColWidth(i));
    }
    Print(QString("dump client %1,%2 extents %3,%4 collefts %5 colwidths %6 scroll %7 active %8 anchor %9")
              .arg(FEditor.ClientWidth())
              .arg(FEditor.ClientHeight())
              .arg(FEditor.TotalHorizontalExtent())
              .arg(FEditor.TotalVerticalExtent())
              .arg(lefts.join(','), widths.join(','), Pt(FEditor.ScrollPos()), Pt(FEditor.ActiveCell()),
                   Pt(FEditor.SelAnchor())));
  }

  void PrintScroll() {
    Settle();
    Print("scroll " + Pt(FEditor.ScrollPos()));
  }

  // Through the bar's own actions, as a user's click or drag reaches the control.
  void ScrollBar(const QString& AWhich, const QString& ACode, const QString& ATrack) {
    if (AWhich != "v" && AWhich != "h") Fail("not a bar: " + AWhich);
    QScrollBar* bar = AWhich == "v" ? FEditor.verticalScrollBar() : FEditor.horizontalScrollBar();
    static const std::map<QString, QAbstractSlider::SliderAction> actions = {
        {"lineup", QAbstractSlider::SliderSingleStepSub},  {"lineleft", QAbstractSlider::SliderSingleStepSub},
        {"linedown", QAbstractSlider::SliderSingleStepAdd}, {"lineright", QAbstractSlider::SliderSingleStepAdd},
        {"pageup", QAbstractSlider::SliderPageStepSub},    {"pagedown", QAbstractSlider::SliderPageStepAdd},
        {"top", QAbstractSlider::SliderToMinimum},         {"bottom", QAbstractSlider::SliderToMaximum}};
    if (ACode == "track") {
      if (ATrack.isEmpty()) Fail("track needs a position");
      bar->setSliderPosition(ToInt(ATrack));
    } else {
      const auto it = actions.find(ACode);
      if (it == actions.end()) Fail("unknown scroll code: " + ACode);
      bar->triggerAction(it->second);
    }
    PrintScroll();
  }

  // A wheel event sent to the viewport, with Qt's sign of the horizontal wheel (positive to the left).
  void Wheel(const QStringList& W) {
    if (W.size() < 2) Fail("wheel needs a delta");
    int dy = ToInt(W[1]), dx = 0;
    bool shift = false;
    for (int i = 2; i < W.size(); ++i) {
      if (W[i] == "shift") shift = true;
      else dx = ToInt(W[i]);
    }
    const QPointF at(FEditor.ClientWidth() / 2.0, FEditor.ClientHeight() / 2.0);
    QWheelEvent e(at, FEditor.viewport()->mapToGlobal(at), QPoint(), QPoint(-dx, dy), Qt::NoButton,
                  shift ? Qt::ShiftModifier : Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(FEditor.viewport(), &e);
    PrintScroll();
  }

  struct TAnswer {
    QString Kind;
    QString Arg;
  };
  std::deque<TAnswer> FAnswers;
  std::set<QWidget*> FHandling;
  QTimer FPump;

  // Finds a modal dialog that has just shown and queues the answering, since a timer's handler is not entered
  // again while it runs, and an answer may open a further dialog whose own event loop must find that one.
  void Pump() {
    QWidget* m = QApplication::activeModalWidget();
    if (!m || !m->isVisible() || FHandling.count(m)) return;
    FHandling.insert(m);
    QMetaObject::invokeMethod(&FPump, [this, m] { AnswerDialog(m); }, Qt::QueuedConnection);
  }

  // Applies the queued answers to the dialog one by one while it stays on top.
  void AnswerDialog(QWidget* m) {
    while (QApplication::activeModalWidget() == m) {
      if (FAnswers.empty()) {
        std::fprintf(stderr, "tableshot: a dialog without an answer is cancelled\n");
        if (auto* d = qobject_cast<QDialog*>(m)) d->reject();
        else m->close();
        break;
      }
      const TAnswer a = FAnswers.front();
      FAnswers.pop_front();
      if (a.Kind == "user") {
        // Once the window system has made it the active window, real keys reach it; until then it is looked at
        // again on the next tick.
        if (QApplication::activeWindow() != m) {
          FAnswers.push_front(a);
          FHandling.erase(m);
          return;
        }
        const QWidget* owner = m->parentWidget();
        Print(QString("dialog %1 active level %2 owner %3")
                  .arg(m->windowTitle())
                  .arg(ModalLevel())
                  .arg(owner ? owner->window()->windowTitle() : QString("none")));
        // Marked as handled while it lives, so nothing answers it any more; a later dialog may take its address.
        QObject::connect(m, &QObject::destroyed, [this, m] { FHandling.erase(m); });
        return;
      }
      Answer(*m, a);
    }
    FHandling.erase(m);
  }

  template <typename T>
  static T* Child(QWidget& ADialog, const QString& AName) {
    T* w = ADialog.findChild<T*>(AName);
    if (!w) Fail("the dialog has no " + AName);
    return w;
  }

  void Answer(QWidget& ADialog, const TAnswer& A) {
    if (A.Kind == "set") {
      const auto [name, value] = ToAssignment(A.Arg);
      QWidget* w = Child<QWidget>(ADialog, name);
      if (auto* f = qobject_cast<TFontCombobox*>(w)) f->setEditText(value);
      else if (auto* c = qobject_cast<QComboBox*>(w)) {
        const int i = c->findText(value);
        if (i < 0) Fail("no item " + value + " in " + name);
        c->setCurrentIndex(i);
        emit c->activated(i);
      } else if (auto* e = qobject_cast<QLineEdit*>(w)) e->setText(value);
      else if (auto* b = qobject_cast<QCheckBox*>(w)) b->setChecked(ToBool(value));
      else if (auto* sl = qobject_cast<QSlider*>(w)) sl->setValue(ToInt(value));
      else if (auto* s = qobject_cast<TColorContainer*>(w)) {
        s->SetColor(ToColor(value));
        if (s->OnChange) s->OnChange();
      } else if (auto* t = dynamic_cast<TTextEditor*>(w)) t->SetPlainText(FromQStr(Unescaped(value)));
      else Fail("cannot set " + name);
    } else if (A.Kind == "click") {
      Child<QAbstractButton>(ADialog, A.Arg)->click();
    } else if (A.Kind == "shot") {
      if (!ADialog.grab().toImage().save(A.Arg, "PNG")) Fail("cannot write " + A.Arg);
    } else if (A.Kind == "text") {
      auto* edit = Child<QLineEdit>(ADialog, "edit");
      Print("was \"" + edit->text() + "\"");
      edit->selectAll();
      edit->insert(A.Arg);
    } else if (A.Kind == "dump") {
      if (auto* t = ADialog.findChild<TQBTableEditor*>()) {
        QStringList rows;
        for (const TQBTable::TRow& row : t->Table().Cells()) {
          QStringList cells;
          for (const TQBTable::TCell& c : row) cells << QStr(c.Text);
          rows << cells.join(',');
        }
        Print("transform table " + rows.join('|'));
      } else if (auto* e = dynamic_cast<TTextEditor*>(ADialog.findChild<QAbstractScrollArea*>())) {
        QStringList lines;
        for (int32_t i = 0; i < e->LineCount(); ++i) lines << QStr(e->GetLine(i));
        Print("transform lines " + lines.join('|'));
      } else {
        Fail("not a transformation window");
      }
      Print(QString("client %1,%2").arg(ADialog.width()).arg(ADialog.height()));
    } else if (A.Kind == "close") {
      ADialog.close();
    } else if (A.Kind == "ok") {
      if (auto* q = qobject_cast<TTableQuickDesignFrm*>(&ADialog)) FQuick = Scheme(q->SchemeColors(), q->PreviewTable());
      QAbstractButton* ok = ADialog.findChild<QAbstractButton*>("btnOk");
      if (!ok) ok = Child<QAbstractButton>(ADialog, "ok");
      if (ok->isEnabled()) ok->click();
      else {
        Print("ok disabled");
        if (auto* d = qobject_cast<QDialog*>(&ADialog)) d->reject();
      }
    } else if (A.Kind == "cancel") {
      if (auto* c = ADialog.findChild<QAbstractButton*>("btnCancel")) c->click();
      else if (auto* c2 = ADialog.findChild<QAbstractButton*>("cancel")) c2->click();
      else if (auto* d = qobject_cast<QDialog*>(&ADialog)) d->reject();
    } else {
      Fail("unknown answer: " + A.Kind);
    }
  }

  QStringList FQuick;

  static QStringList LayerLines(const TQBTable& ATable) {
    const std::pair<const char*, TQBAttributes> lists[] = {
        {"style", ATable.Style()},       {"firstrow", ATable.FirstRow()}, {"lastrow", ATable.LastRow()},
        {"firstcol", ATable.FirstCol()}, {"lastcol", ATable.LastCol()},   {"evenrows", ATable.EvenRows()},
        {"oddrows", ATable.OddRows()},   {"evencols", ATable.EvenCols()}, {"oddcols", ATable.OddCols()}};
    QStringList r;
    for (const auto& [name, list] : lists) r << QString("layer %1 %2").arg(name, QStr(list.ToString()));
    return r;
  }

  static QStringList Scheme(const TSchemeColors& S, const TQBTable& APreview) {
    auto hex = [](TColor C) { return QStr(ColorToHex(C)); };
    return QStringList{QString("scheme %1 %2 %3 %4").arg(hex(S.Header), hex(S.Footer), hex(S.RowStripe), hex(S.ColStripe))} +
           LayerLines(APreview);
  }

  void Menu(const QStringList& W) {
    const bool keyboard = W.size() < 3;
    TPoint at;
    if (!keyboard) {
      at = TPoint{ToInt(W[1]), ToInt(W[2])};
      Mouse(QEvent::MouseButtonPress, Qt::RightButton, Qt::RightButton, Qt::NoModifier, at.X, at.Y);
      Mouse(QEvent::MouseButtonRelease, Qt::RightButton, Qt::NoButton, Qt::NoModifier, at.X, at.Y);
    }
    at = FEditor.PrepareContextMenu(keyboard, at);
    Print("menu at " + Pt(at));
    for (QAction* a : FEditor.BuiltInMenu()->actions())
      if (!a->isSeparator()) Print("item " + a->text() + (a->isEnabled() ? " enabled" : " disabled"));
  }

  void Command(int32_t ATag) {
    try {
      FEditor.MenuItemClick(ATag);
    } catch (const Exception& e) {
      Print("error " + QStr(e.Message()));
    }
  }

  void DesignDialog() {
    TTableDesignFrm d;
    d.SetTable(&FEditor.Table());
    int applied = 0;
    d.OnApply = [&](TTableDesignFrm&) {
      ++applied;
      FEditor.UpdateMetricsFromStyle();
    };
    d.exec();
    const TQBTable& t = FEditor.Table();
    QStringList widths;
    for (int32_t x = 0; x < t.Width(); ++x) widths << QStr(t.GetCellStyle(TPoint{x, 0}).GetValue(u"column-width"));
    Print(QString("applied %1").arg(applied));
    Print("style " + QStr(t.Style().ToString()));
    Print("widths " + widths.join('|'));
  }

  // The text after the command word and one blank.
  static QString Rest(const QString& ALine) {
    const qsizetype blank = ALine.indexOf(' ');
    return blank < 0 ? QString() : ALine.mid(blank + 1);
  }

  void Mouse(QEvent::Type AType, Qt::MouseButton AButton, Qt::MouseButtons AButtons, Qt::KeyboardModifiers AModifiers,
             int X, int Y) {
    const QPointF at(X, Y);
    QMouseEvent e(AType, at, FEditor.viewport()->mapToGlobal(at), AButton, AButtons, AModifiers);
    QApplication::sendEvent(FEditor.viewport(), &e);
  }

  void Press(const QStringList& W) {
    if (W.size() < 3) Fail("press needs a point");
    Qt::MouseButton button = Qt::LeftButton;
    Qt::KeyboardModifiers mods;
    for (int i = 3; i < W.size(); ++i) {
      if (W[i] == "right") button = Qt::RightButton;
      else if (W[i] == "middle") button = Qt::MiddleButton;
      else if (W[i] == "shift") mods |= Qt::ShiftModifier;
      else if (W[i] == "alt") mods |= Qt::AltModifier;
      else Fail("unknown press word: " + W[i]);
    }
    Mouse(QEvent::MouseButtonPress, button, button, mods, ToInt(W[1]), ToInt(W[2]));
  }

  void DoubleClick(int X, int Y) {
    Mouse(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier, X, Y);
    Mouse(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, Qt::NoModifier, X, Y);
    Mouse(QEvent::MouseButtonDblClick, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier, X, Y);
    Mouse(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, Qt::NoModifier, X, Y);
  }

  void KeyState(const QString& AKey, const QString& AState) {
    if (AState != "on" && AState != "off") Fail("not on or off: " + AState);
    const bool on = AState == "on";
    if (AKey == "scrolllock") FKeys.ScrollLock = on;
    else if (AKey == "leftalt") FKeys.LeftAlt = on;
    else if (AKey == "shift") FKeys.Shift = on;
    else Fail("unknown key: " + AKey);
    FEditor.SetKeyStateReader([this] { return FKeys; });
  }

  QWidget& InplaceEditor() {
    if (!FEditor.InplaceEditor()) Fail("no in-place editor");
    return *FEditor.InplaceEditor();
  }

  void SendKey(QWidget& ATarget, int AKey, Qt::KeyboardModifiers AModifiers, const QString& AText) {
    QKeyEvent press(QEvent::KeyPress, AKey, AModifiers, AText);
    QApplication::sendEvent(&ATarget, &press);
    QKeyEvent release(QEvent::KeyRelease, AKey, AModifiers, AText);
    QApplication::sendEvent(&ATarget, &release);
  }

  void TypeIntoEditor(const QString& AText) {
    for (const QChar c : AText) SendKey(InplaceEditor(), c.toUpper().unicode(), Qt::NoModifier, QString(c));
  }

  // "[ctrl+][shift+][alt+]NAME": a key as Qt delivers it (Shift+Tab arrives as Backtab).
  static std::tuple<int, Qt::KeyboardModifiers, QString> ParseKey(const QString& ASpec) {
    QStringList parts = ASpec.split('+');
    const QString name = parts.takeLast();
    Qt::KeyboardModifiers mods;
    for (const QString& m : parts) {
      if (m.compare("ctrl", Qt::CaseInsensitive) == 0) mods |= Qt::ControlModifier;
      else if (m.compare("shift", Qt::CaseInsensitive) == 0) mods |= Qt::ShiftModifier;
      else if (m.compare("alt", Qt::CaseInsensitive) == 0) mods |= Qt::AltModifier;
      else Fail("unknown modifier: " + m);
    }
    static const std::map<QString, int> keys = {
        {"Enter", Qt::Key_Return}, {"Return", Qt::Key_Return}, {"Tab", Qt::Key_Tab}, {"Escape", Qt::Key_Escape},
        {"Backspace", Qt::Key_Backspace}, {"Delete", Qt::Key_Delete}, {"Insert", Qt::Key_Insert},
        {"Left", Qt::Key_Left}, {"Right", Qt::Key_Right}, {"Up", Qt::Key_Up}, {"Down", Qt::Key_Down},
        {"Home", Qt::Key_Home}, {"End", Qt::Key_End}, {"PageUp", Qt::Key_PageUp}, {"PageDown", Qt::Key_PageDown},
        {"F2", Qt::Key_F2}, {"F10", Qt::Key_F10}, {"Menu", Qt::Key_Menu}, {"Space", Qt::Key_Space},
        {"Alt", Qt::Key_Alt}, {"ScrollLock", Qt::Key_ScrollLock}};
    int key;
    QString text;
    if (const auto it = keys.find(name); it != keys.end()) key = it->second;
    else if (name.size() == 1 && name[0].isLetterOrNumber()) {
      key = name[0].toUpper().unicode();
      // Ctrl with a letter carries its control code, as the X server's key events do.
      text = (mods & Qt::ControlModifier) && name[0].isLetter() ? QString(QChar(name[0].toUpper().unicode() - 64))
                                                                   : name;
    } else Fail("unknown key: " + name);
    if (key == Qt::Key_Tab && (mods & Qt::ShiftModifier)) key = Qt::Key_Backtab;
    if (key == Qt::Key_Return) text = "\r";
    if (key == Qt::Key_Tab) text = "\t";
    if (key == Qt::Key_Escape) text = QString(QChar(27));
    if (key == Qt::Key_Space) text = " ";
    return {key, mods, text};
  }

  void KeyToEditor(const QString& ASpec) {
    const auto [key, mods, text] = ParseKey(ASpec);
    SendKey(InplaceEditor(), key, mods, text);
  }

  void EditorState() {
    const TTextEditor* e = FEditor.InplaceEditor();
    const QRect g = e ? e->geometry() : QRect();
    Print(QString("editor %1 rect %2,%3,%4,%5 text \"%6\"")
              .arg(FEditor.Editing() ? "visible" : "hidden")
              .arg(g.left())
              .arg(g.top())
              .arg(g.left() + g.width())
              .arg(g.top() + g.height())
              .arg(e ? QStr(e->PlainText()) : QString()));
  }

  void Cursor() {
    const Qt::CursorShape shape = FEditor.viewport()->cursor().shape();
    Print(QString("cursor control ") +
          (shape == Qt::OpenHandCursor ? "open" : shape == Qt::ClosedHandCursor ? "closed" : "default"));
  }

  static QString Escaped(const String& AText) {
    QString r;
    for (const QChar c : QStr(AText)) {
      if (c == '\\') r += "\\\\";
      else if (c == '\t') r += "\\t";
      else if (c == '\r') r += "\\r";
      else if (c == '\n') r += "\\n";
      else if (c == '|') r += "\\|";
      else r += c;
    }
    return r;
  }

  static QString Unescaped(const QString& AText) {
    QString r;
    for (qsizetype i = 0; i < AText.size(); ++i) {
      if (AText[i] != '\\' || i + 1 == AText.size()) {
        r += AText[i];
        continue;
      }
      const QChar c = AText[++i];
      r += c == 't' ? QChar('\t') : c == 'r' ? QChar('\r') : c == 'n' ? QChar('\n') : c;
    }
    return r;
  }

  // Characters to the in-place editor while it has the focus, else to the table editor.
  void Type(const QString& AText) {
    for (const QChar c : AText) {
      QWidget* target = FEditor.Editing() ? static_cast<QWidget*>(FEditor.InplaceEditor()) : &FEditor;
      SendKey(*target, c.toUpper().unicode(), Qt::NoModifier, QString(c));
    }
  }

  void Save(const QString& AFile) {
    HeadlessSaveDialog().SetReply(!AFile.isEmpty(), FromQStr(AFile));
    try {
      FEditor.SaveTableToFile();
    } catch (const Exception& e) {
      Print("error " + QStr(e.Message()));
    }
  }

  void Styles() {
    const TQBTable& t = FEditor.Table();
    for (int32_t y = 0; y < t.Height(); ++y) {
      QStringList row;
      for (int32_t x = 0; x < t.Width(); ++x) row << Escaped(t.GetCellStyle(TPoint{x, y}).ToString());
      Print(row.join('|'));
    }
  }

  void Cells() {
    const TQBTable& t = FEditor.Table();
    for (int32_t y = 0; y < t.Height(); ++y) {
      QStringList row;
      for (int32_t x = 0; x < t.Width(); ++x) row << Escaped(t.GetString(TPoint{x, y}));
      Print(row.join('|'));
    }
  }

  // Runs the event loop until the state holds; real input from the X server arrives meanwhile.
  void WaitFor(const std::function<bool()>& AState, const QString& AWhat) {
    QElapsedTimer t;
    t.start();
    while (!AState()) {
      if (t.elapsed() > 30000) {
        std::fprintf(stderr, "tableshot: waited in vain for %s\n", AWhat.toUtf8().constData());
        std::exit(1);
      }
      QApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);
    }
  }

  void Bars() {
    auto bar = [this](QScrollBar* B) {
      // Qt's maximum back in the window system's terms: max − page + 1.
      return QString("%1 max %2 page %3 pos %4")
          .arg(B->isVisibleTo(&FEditor) ? "shown" : "hidden")
          .arg(B->maximum() + B->pageStep() - 1)
          .arg(B->pageStep())
          .arg(B->value());
    };
    Print("bars v " + bar(FEditor.verticalScrollBar()) + " h " + bar(FEditor.horizontalScrollBar()));
  }
};

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("DISPLAY")) setenv("QT_QPA_PLATFORM", "offscreen", 0);
  // Qt would take "--style" as its own option, so it sees the program's name alone.
  QStringList args;
  for (int i = 0; i < argc; ++i) args << QString::fromLocal8Bit(argv[i]);
  int qtArgc = 1;
  QApplication app(qtArgc, argv);

  int width = 640, height = 480;
  TQBTable table;
  QString script, output;
  QStringList cells, sets;
  std::vector<TPoint> refused;
  bool fill = false;
  std::optional<TPoint> active, anchor;
  for (int i = 1; i < args.size(); ++i) {
    const QString& a = args[i];
    auto value = [&]() -> QString {
      if (i + 1 >= args.size()) Fail("missing value after " + a);
      return args[++i];
    };
    if (a == "--size") std::tie(width, height) = ToPair(value(), 'x');
    else if (a == "--table") {
      const auto [c, r] = ToPair(value(), 'x');
      if (c < 1 || r < 1) Fail("not a table size: " + args[i]);
      table.SetSize(c, r);
    } else if (a == "--cells") cells = value().split(';');
    else if (a == "--fill") fill = true;
    else if (a == "--platform-clipboard") InstallQtPlatformServices();
    else if (a == "--style") table.SetStyle(ToAttributes(value()));
    else if (a == "--layer") {
      const auto [name, text] = ToAssignment(value());
      SetLayer(table, name, ToAttributes(text));
    } else if (a == "--cellstyle") {
      const auto [cell, text] = ToAssignment(value());
      const TPoint p = ToPoint(cell);
      if (!table.CellExists(p)) Fail("no such cell: " + cell);
      table.SetCellStyle(p, ToAttributes(text));
    } else if (a == "--set") sets << value();
    else if (a == "--refuse") refused.push_back(ToPoint(value()));
    else if (a == "--active") active = ToPoint(value());
    else if (a == "--anchor") anchor = ToPoint(value());
    else if (a == "--script") script = value();
    else if (a == "-o") output = value();
    else Fail("unknown argument: " + a);
  }
  if (width < 1 || height < 1) Fail("not a window size");
  for (int32_t y = 0; y < table.Height(); ++y)
    for (int32_t x = 0; x < table.Width(); ++x)
      if (fill) table.SetString(TPoint{x, y}, FromQStr(QString("%1,%2").arg(x).arg(y)));
  for (int32_t y = 0; y < cells.size() && y < table.Height(); ++y) {
    const QStringList row = cells[y].split(',');
    for (int32_t x = 0; x < row.size() && x < table.Width(); ++x) table.SetString(TPoint{x, y}, FromQStr(row[x]));
  }

  TQBTableEditor editor;
  editor.setWindowTitle("Table");
  editor.resize(width, height);
  editor.SetTable(table);
  for (const QString& s : sets) {
    const auto [name, v] = ToAssignment(s);
    if (name == "Color") editor.SetColor(ToColor(v));
    else if (name == "NoSelection") editor.SetNoSelection(ToBool(v));
    else if (name == "ReadOnly") editor.SetReadOnly(ToBool(v));
    else if (name == "CellWidth") editor.SetCellWidth(ToInt(v));
    else if (name == "CellHeight") editor.SetCellHeight(ToInt(v));
    else Fail("unknown property: " + name);
  }
  if (!refused.empty())
    editor.SetOnCanEdit([refused](int32_t X, int32_t Y, bool& CanEdit) {
      for (const TPoint& p : refused)
        if (p == TPoint{X, Y}) CanEdit = false;
    });
  if (active || anchor) {
    const TPoint ac = active.value_or(editor.ActiveCell()), an = anchor.value_or(editor.SelAnchor());
    editor.SetSelection(TRect{an.X, an.Y, ac.X, ac.Y});
  }
  editor.move(0, 0);
  editor.show();
  editor.activateWindow();
  editor.setFocus();
  Settle();
  editor.SetInvalidationLog(true);

  if (!script.isEmpty()) {
    // Unbuffered and line by line, so that a script fed through a pipe runs as its lines arrive.
    QFile f;
    const auto mode = QIODevice::ReadOnly | QIODevice::Unbuffered;
    if (script == "-" ? !f.open(stdin, mode) : (f.setFileName(script), !f.open(mode))) Fail("cannot read " + script);
    TScript s(editor);
    while (true) {
      // Between lines the event loop runs, so that the window system is answered (another program reading the
      // clipboard, say) while the script's writer waits.
      pollfd p{f.handle(), POLLIN, 0};
      if (poll(&p, 1, 0) == 0) {
        QSocketNotifier readable(f.handle(), QSocketNotifier::Read);
        QEventLoop loop;
        QObject::connect(&readable, &QSocketNotifier::activated, &loop, &QEventLoop::quit);
        loop.exec();
      }
      const QByteArray line = f.readLine();
      if (line.isEmpty()) break;
      s.Run(QString::fromUtf8(line).remove('\r').remove('\n'));
    }
  }
  if (!output.isEmpty()) Shot(editor, output);
  std::fflush(stdout);
  return 0;
}
