// The editor control's screenshot driver: shows one control, runs a script of edits, keys, wheel steps and
// property changes against it, prints its state on request and writes PNG shots of it.
//
//   editorshot [--size WxH] [--file PATH] [--script FILE|-] [-o FILE]
//
// Script commands, one a line ("#" starts a comment line):
//   text S          the document's text becomes S (\n is a line break, \t a tab, \\ a backslash)
//   type S          types the characters of S (same escapes)
//   key SEQ         presses and releases a key sequence in Qt's text form ("Ctrl+Home", "Shift+Down")
//   wheel DELTA [MODS]  one wheel message; MODS joined by "+": Shift, Ctrl, Alt (the left Alt key)
//   click X Y       a left click at the client point
//   caret X Y       puts the caret at column X of line Y
//   set PROPERTY VALUE  colours as #RRGGBB, enumerations by name, Booleans as true/false
//   focus           gives the control the focus
//   wait MS         lets events run for MS milliseconds
//   dump            prints "dump caret X,Y anchor X,Y scroll X,Y zoom N lines N cell CX,CY"
//   copy, paste     the clipboard commands (copy, paste of text or a picture)
//   picture FILE LINE  inserts the picture in FILE as an embedded picture before line LINE
//   bookmark N      sets bookmark N at the caret
//   undo            prints the comments of the undo history from the oldest, one a line
//   shot FILE       writes the control as a PNG
//   load FILE       loads the file;  export FILE  writes the HTML export
//   class LINE NAME gives line LINE the class NAME;  default-classes  adds the six headings
//   prompt-class NAME  the class the console's prompt lines get
//   cli-prompt, cli-begin, cli-end  a new prompt; output nesting in and out
//   cli-write S CLASS, cli-writeln S CLASS  console output (\n in S is a CR LF)
//   lines           prints each line as "index TAB class TAB text"
//   command N [P1 [P2 [P3 [P4]]]]  runs editor command N (a command word) and prints "result R"; a parameter in
//                   double quotes passes that text (same escapes), any other an integer
//   dialog ruler FILE  writes the ruler properties dialog, filled from the control, as a PNG
//   dialog textinput TITLE PROMPT FILE  writes the text input box as a PNG (quote texts with blanks)
// Missing arguments are empty texts ("set LastLine" empties the last line). A submitted console line prints
// "input: TEXT".
// The control has no border, so PNG pixels are client pixels; the caret does not blink.
#include <QApplication>
#include <QFile>
#include <QImage>
#include <QKeyEvent>
#include <QKeySequence>
#include <QPixmap>
#include <QScrollBar>
#include <QTextStream>
#include <QThread>
#include <QWheelEvent>

#include <cstdio>
#include <functional>
#include <iostream>
#include <map>
#include <string>

#include <QDialog>
#include <QTimer>

#include "EditorControlUnit.h"
#include "MultiInput.h"
#include "RulerPropertiesWin.h"
#include "TextEditor.h"
#include "ShotArgs.h"

namespace {

QString Unescape(const QString& S) {
  QString r;
  for (qsizetype i = 0; i < S.size(); ++i) {
    if (S[i] != '\\' || i + 1 == S.size()) {
      r += S[i];
      continue;
    }
    const QChar c = S[++i];
    r += c == 'n' ? QChar('\n') : c == 't' ? QChar('\t') : c;
  }
  return r;
}


template <typename E>
E ParseEnum(const QString& V, std::initializer_list<const char*> ANames) {
  int i = 0;
  for (const char* n : ANames) {
    if (V == n) return static_cast<E>(i);
    ++i;
  }
  Fail("unknown value: " + V);
}

TBitmapEffect ParseEffect(const QString& V) {
  return ParseEnum<TBitmapEffect>(V, {"beNone", "beGrayscale", "beInvert", "bePixelWhite", "bePixelBlack", "beFadeBlack"});
}

using TSetter = std::function<void(TTextEditor&, const QString&)>;

const std::map<QString, TSetter>& Setters() {
  static const std::map<QString, TSetter> setters = {
      {"UseSystemColors", [](TTextEditor& e, const QString& v) { e.SetUseSystemColors(ParseBool(v)); }},
      {"UseZuxThemes", [](TTextEditor& e, const QString& v) { e.SetUseZuxThemes(ParseBool(v)); }},
      {"BackgroundColor", [](TTextEditor& e, const QString& v) { e.SetBackgroundColor(ParseColor(v)); }},
      {"ForegroundColor", [](TTextEditor& e, const QString& v) { e.SetForegroundColor(ParseColor(v)); }},
      {"SelBackgroundColor", [](TTextEditor& e, const QString& v) { e.SetSelBackgroundColor(ParseColor(v)); }},
      {"SelForegroundColor", [](TTextEditor& e, const QString& v) { e.SetSelForegroundColor(ParseColor(v)); }},
      {"EditMode", [](TTextEditor& e, const QString& v) {
         e.SetEditMode(ParseEnum<TEditMode>(v, {"emText", "emConsole", "emReadOnly"}));
       }},
      {"Zoom", [](TTextEditor& e, const QString& v) { e.SetZoom(ParseInt(v)); }},
      {"RulerWidth", [](TTextEditor& e, const QString& v) { e.SetRulerWidth(ParseInt(v)); }},
      {"RulerVisible", [](TTextEditor& e, const QString& v) { e.SetRulerVisible(ParseBool(v)); }},
      {"MarginLeft", [](TTextEditor& e, const QString& v) { e.SetMarginLeft(ParseInt(v)); }},
      {"MarginRight", [](TTextEditor& e, const QString& v) { e.SetMarginRight(ParseInt(v)); }},
      {"MarginTop", [](TTextEditor& e, const QString& v) { e.SetMarginTop(ParseInt(v)); }},
      {"MarginBottom", [](TTextEditor& e, const QString& v) { e.SetMarginBottom(ParseInt(v)); }},
      {"Overwrite", [](TTextEditor& e, const QString& v) { e.SetOverwrite(ParseBool(v)); }},
      {"ScrollBehaviour", [](TTextEditor& e, const QString& v) {
         e.SetScrollBehaviour(ParseEnum<TScrollBehaviour>(v, {"sbDefault", "sbLine", "sbPixel"}));
       }},
      {"LetterSpacing", [](TTextEditor& e, const QString& v) { e.SetLetterSpacing(ParseInt(v)); }},
      {"LineSpacing", [](TTextEditor& e, const QString& v) { e.SetLineSpacing(ParseInt(v)); }},
      {"Enabled", [](TTextEditor& e, const QString& v) { e.setEnabled(ParseBool(v)); }},
      {"CaretAfterEOL", [](TTextEditor& e, const QString& v) { e.SetCaretAfterEOL(ParseBool(v)); }},
      {"ShowHiddenCharacters", [](TTextEditor& e, const QString& v) { e.SetShowHiddenCharacters(ParseBool(v)); }},
      {"MultiSize", [](TTextEditor& e, const QString& v) { e.SetMultiSize(ParseBool(v)); }},
      {"SingleLine", [](TTextEditor& e, const QString& v) { e.SetSingleLine(ParseBool(v)); }},
      {"ListBoxMode", [](TTextEditor& e, const QString& v) { e.SetListBoxMode(ParseBool(v)); }},
      {"LineHighlight", [](TTextEditor& e, const QString& v) { e.SetLineHighlight(ParseBool(v)); }},
      {"MatchBrackets", [](TTextEditor& e, const QString& v) { e.SetMatchBrackets(ParseBool(v)); }},
      {"BorderType", [](TTextEditor& e, const QString& v) {
         e.SetBorderType(ParseEnum<TBorderType>(
             v, {"btNone", "btWin32ThinLine", "btWin32SunkenEdge", "btThemeBorder", "btSimpleColor"}));
       }},
      {"FindBackgroundColor", [](TTextEditor& e, const QString& v) { e.SetFindBackgroundColor(ParseColor(v)); }},
      {"FindForegroundColor", [](TTextEditor& e, const QString& v) { e.SetFindForegroundColor(ParseColor(v)); }},
      {"LinkBackgroundColor", [](TTextEditor& e, const QString& v) { e.SetLinkBackgroundColor(ParseColor(v)); }},
      {"LinkForegroundColor", [](TTextEditor& e, const QString& v) { e.SetLinkForegroundColor(ParseColor(v)); }},
      {"LineHighlightColor", [](TTextEditor& e, const QString& v) { e.SetLineHighlightColor(ParseColor(v)); }},
      {"BracketHighlightColor", [](TTextEditor& e, const QString& v) { e.SetBracketHighlightColor(ParseColor(v)); }},
      {"RulerColor", [](TTextEditor& e, const QString& v) { e.SetRulerColor(v == "clDefault" ? clDefault : ParseColor(v)); }},
      {"RulerFontColor", [](TTextEditor& e, const QString& v) { e.SetRulerFontColor(ParseColor(v)); }},
      {"RightLine", [](TTextEditor& e, const QString& v) { e.SetRightLine(ParseBool(v)); }},
      {"RightLinePos", [](TTextEditor& e, const QString& v) { e.SetRightLinePos(ParseInt(v)); }},
      {"RightLineColor", [](TTextEditor& e, const QString& v) { e.SetRightLineColor(ParseColor(v)); }},
      {"BitmapEffect", [](TTextEditor& e, const QString& v) { e.SetBitmapEffect(ParseEffect(v)); }},
      {"DisabledEffect", [](TTextEditor& e, const QString& v) { e.SetDisabledEffect(ParseEffect(v)); }},
      {"PasswordChar", [](TTextEditor& e, const QString& v) { e.SetPasswordChar(v.isEmpty() ? 0 : v[0].unicode()); }},
      {"UnicodeFallback", [](TTextEditor& e, const QString& v) { e.SetUnicodeFallback(ParseBool(v)); }},
      {"TextHint", [](TTextEditor& e, const QString& v) { e.SetTextHint(Unescape(v).toStdU16String()); }},
      {"LabelStyle", [](TTextEditor& e, const QString& v) { e.SetLabelStyle(ParseBool(v)); }},
      {"LabelEllipsis", [](TTextEditor& e, const QString& v) { e.SetLabelEllipsis(ParseBool(v)); }},
      {"FontSize", [](TTextEditor& e, const QString& v) {
         QFont f = e.Font();
         f.setPointSize(ParseInt(v));
         e.SetFont(f);
       }},
      {"LastLine", [](TTextEditor& e, const QString& v) { e.SetLastLine(Unescape(v).toStdU16String()); }},
      {"IndentSize", [](TTextEditor& e, const QString& v) { e.SetIndentSize(ParseInt(v)); }},
      {"ListBoxItemIndex", [](TTextEditor& e, const QString& v) { e.SetListBoxItemIndex(ParseInt(v)); }},
      {"ListBoxHideSelection", [](TTextEditor& e, const QString& v) { e.SetListBoxHideSelection(ParseBool(v)); }},
      {"Font", [](TTextEditor& e, const QString& v) {
         QFont f = e.Font();
         f.setFamily(v);
         e.SetFont(f);
       }},
  };
  return setters;
}

void Wait(int AMs) {
  QElapsedTimer t;
  t.start();
  do {
    QApplication::processEvents(QEventLoop::AllEvents, 10);
    if (AMs > 0) QThread::msleep(5);
  } while (t.elapsed() < AMs);
}

QWidget* KeyTarget(TTextEditor& E) { return QApplication::focusWidget() ? QApplication::focusWidget() : &E; }

void SendKey(TTextEditor& E, int AKey, Qt::KeyboardModifiers AMods, const QString& AText, quint32 ANativeKey = 0) {
  QKeyEvent press(QEvent::KeyPress, AKey, AMods, 0, ANativeKey, 0, AText);
  QKeyEvent release(QEvent::KeyRelease, AKey, AMods, 0, ANativeKey, 0, AText);
  QApplication::sendEvent(KeyTarget(E), &press);
  QApplication::sendEvent(KeyTarget(E), &release);
}

void Type(TTextEditor& E, const QString& S) {
  for (QChar c : S) {
    const int key = c == '\n' ? int(Qt::Key_Return) : c == '\t' ? int(Qt::Key_Tab) : int(c.toUpper().unicode());
    SendKey(E, key, c.isUpper() ? Qt::ShiftModifier : Qt::NoModifier, QString(c));
  }
}

void Keys(TTextEditor& E, const QString& ASeq) {
  const QKeySequence seq = QKeySequence::fromString(ASeq, QKeySequence::PortableText);
  if (seq.isEmpty()) Fail("not a key sequence: " + ASeq);
  for (int i = 0; i < seq.count(); ++i) {
    const QKeyCombination k = seq[i];
    const Qt::KeyboardModifiers mods = k.keyboardModifiers();
    QString text;
    const int key = k.key();
    if (!(mods & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) && key >= 0x20 && key < 0x1000000) {
      text = QString(QChar(key));
      text = (mods & Qt::ShiftModifier) ? text.toUpper() : text.toLower();
    }
    SendKey(E, key, mods, text);
  }
}

constexpr quint32 XK_Alt_L = 0xFFE9;

void Wheel(TTextEditor& E, int ADelta, const QString& AMods) {
  Qt::KeyboardModifiers mods;
  bool alt = false;
  for (const QString& m : AMods.split('+', Qt::SkipEmptyParts)) {
    if (m == "Shift") mods |= Qt::ShiftModifier;
    else if (m == "Ctrl") mods |= Qt::ControlModifier;
    else if (m == "Alt") alt = true;
    else Fail("unknown modifier: " + m);
  }
  if (alt) {
    mods |= Qt::AltModifier;
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Alt, mods, 0, XK_Alt_L, 0);
    QApplication::sendEvent(KeyTarget(E), &press);
  }
  const QPoint at(E.viewport()->width() / 2, E.viewport()->height() / 2);
  QWheelEvent wheel(at, E.viewport()->mapToGlobal(at), QPoint(), QPoint(0, ADelta), Qt::NoButton, mods,
                    Qt::NoScrollPhase, false);
  QApplication::sendEvent(E.viewport(), &wheel);
  if (alt) {
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Alt, Qt::NoModifier, 0, XK_Alt_L, 0);
    QApplication::sendEvent(KeyTarget(E), &release);
  }
}

void Click(TTextEditor& E, int X, int Y) {
  const QPointF at(X, Y);
  const QPointF global = E.viewport()->mapToGlobal(at);
  QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(E.viewport(), &press);
  QApplication::sendEvent(E.viewport(), &release);
}

void Shot(TTextEditor& E, const QString& AFile) {
  Wait(0);
  if (!E.grab().save(AFile, "PNG")) Fail("cannot write " + AFile);
}

void Dump(TTextEditor& E) {
  const TPoint c = E.CaretPos(), a = E.SelEndPos(), s = E.ScrollPos();
  const TSize cell = E.CellSize();
  std::printf("dump caret %d,%d anchor %d,%d scroll %d,%d zoom %d lines %d cell %d,%d\n", c.X, c.Y, a.X, a.Y, s.X,
              s.Y, E.Zoom(), E.LineCount(), cell.cx, cell.cy);
  std::fflush(stdout);
}

// The words of a script line; a word in double quotes may hold blanks and is marked as a text.
struct TWord {
  QString Text;
  bool Quoted = false;
};

std::vector<TWord> Words(const QString& ALine) {
  std::vector<TWord> r;
  qsizetype i = 0;
  while (i < ALine.size()) {
    if (ALine[i] == ' ') {
      ++i;
      continue;
    }
    TWord w;
    if (ALine[i] == '"') {
      const qsizetype end = ALine.indexOf('"', i + 1);
      if (end < 0) Fail("unterminated text: " + ALine);
      w.Text = Unescape(ALine.mid(i + 1, end - i - 1));
      w.Quoted = true;
      i = end + 1;
    } else {
      qsizetype end = ALine.indexOf(' ', i);
      if (end < 0) end = ALine.size();
      w.Text = ALine.mid(i, end - i);
      i = end;
    }
    r.push_back(w);
  }
  return r;
}

void EditorCommandLine(TTextEditor& E, const std::vector<TWord>& W) {
  if (W.size() < 2 || W.size() > 6) Fail("command wants N and up to four parameters");
  std::vector<String> texts(4);
  intptr_t p[4] = {0, 0, 0, 0};
  for (size_t k = 2; k < W.size(); ++k) {
    if (W[k].Quoted) {
      texts[k - 2] = W[k].Text.toStdU16String();
      p[k - 2] = reinterpret_cast<intptr_t>(texts[k - 2].c_str());
    } else {
      bool ok = false;
      p[k - 2] = static_cast<intptr_t>(W[k].Text.toLongLong(&ok));
      if (!ok) Fail("not an integer: " + W[k].Text);
    }
  }
  const intptr_t r = E.EditorCommand(ParseInt(W[1].Text), p[0], p[1], p[2], p[3]);
  std::printf("result %lld\n", static_cast<long long>(r));
  std::fflush(stdout);
}

void SaveWidget(QWidget& AWidget, const QString& AFile) {
  if (!AWidget.grab().save(AFile, "PNG")) Fail("cannot write " + AFile);
}

void DialogLine(TTextEditor& E, const std::vector<TWord>& W) {
  if (W.size() == 3 && W[1].Text == "ruler") {
    TRulerPropertiesFrm dialog(&E);
    dialog.PrFont = E.RulerFont();
    dialog.PrFontColor = E.RulerFontColor();
    dialog.PrColor = E.RulerColor();
    dialog.PrWidth = E.RulerWidth();
    dialog.show();
    Wait(100);
    SaveWidget(dialog, W[2].Text);
  } else if (W.size() == 5 && W[1].Text == "textinput") {
    // The box is modal: it is shot from the event loop it runs, then cancelled.
    const QString file = W[4].Text;
    bool shot = false;
    QTimer poll;
    poll.setInterval(20);
    QObject::connect(&poll, &QTimer::timeout, [&] {
      auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      if (!box || shot) return;
      shot = true;
      Wait(100);
      SaveWidget(*box, file);
      box->reject();
    });
    poll.start();
    String value;
    TMultiInputBox::TextInputBox(&E, W[2].Text.toStdU16String(), W[3].Text.toStdU16String(), value, ecNormal, true,
                                 TAllowOnlyOptions{});
    if (!shot) Fail("the text input box did not show");
  } else {
    Fail("dialog wants ruler FILE or textinput TITLE PROMPT FILE");
  }
}

void RunCommand(TTextEditor& E, const QString& ALine) {
  const QString line = ALine.trimmed();
  if (line.isEmpty() || line.startsWith('#')) return;
  const qsizetype sp = line.indexOf(' ');
  const QString cmd = line.left(sp < 0 ? line.size() : sp);
  const QString arg = sp < 0 ? QString() : line.mid(sp + 1);
  const QStringList args = arg.split(' ', Qt::SkipEmptyParts);
  auto need = [&](int n) {
    if (args.size() < n) Fail("too few arguments: " + line);
  };
  // The arguments from the n-th on, as one text; empty when there are none.
  auto rest = [&](int n) { return args.size() > n ? args.mid(n).join(' ') : QString(); };
  auto text = [&](int n) { return args.size() > n ? Unescape(args[n]).replace("\n", "\r\n").toStdU16String() : String(); };
  if (cmd == "command") return EditorCommandLine(E, Words(line));
  if (cmd == "dialog") return DialogLine(E, Words(line));
  if (cmd == "text") {
    E.TextFile()->SetPlainText(Unescape(arg).replace("\n", "\r\n").toStdU16String());
  } else if (cmd == "type") {
    Type(E, Unescape(arg));
  } else if (cmd == "key") {
    Keys(E, arg);
  } else if (cmd == "wheel") {
    need(1);
    Wheel(E, ParseInt(args[0]), args.size() > 1 ? args[1] : QString());
  } else if (cmd == "click") {
    need(2);
    Click(E, ParseInt(args[0]), ParseInt(args[1]));
  } else if (cmd == "caret") {
    need(2);
    E.TextFile()->CaretPos().SetPoint(ParseInt(args[0]), ParseInt(args[1]), false);
  } else if (cmd == "set") {
    need(1);
    auto it = Setters().find(args[0]);
    if (it == Setters().end()) Fail("unknown property: " + args[0]);
    it->second(E, rest(1));
  } else if (cmd == "focus") {
    E.activateWindow();
    E.setFocus(Qt::OtherFocusReason);
    Wait(50);
    if (!E.hasFocus()) Fail("the control did not get the focus");
  } else if (cmd == "wait") {
    need(1);
    Wait(ParseInt(args[0]));
  } else if (cmd == "dump") {
    Wait(0);
    Dump(E);
  } else if (cmd == "copy") {
    E.CopyToClipboard();
  } else if (cmd == "paste") {
    try {
      E.PasteFromClipboard();
    } catch (const EAbort&) {
    }
  } else if (cmd == "picture") {
    need(2);
    const QImage picture(args[0]);
    if (picture.isNull()) Fail("cannot read the picture " + args[0]);
    E.InsertGraphic(picture, ParseInt(args[1]));
  } else if (cmd == "bookmark") {
    need(1);
    E.AddBookmark(ParseInt(args[0]));
  } else if (cmd == "undo") {
    E.TypeTimerEnd();
    THistoryManager& h = E.TextFile()->HistoryManager();
    for (int32_t i = h.FirstItem(); i <= h.LastItem(); ++i)
      std::printf("%s\n", Utf16ToUtf8(h.GetUndoData(i).Comment).c_str());
    std::fflush(stdout);
  } else if (cmd == "load") {
    need(1);
    try {
      E.LoadFromFile(arg.toStdU16String());
    } catch (const std::exception& e) {
      Fail(QString("cannot read %1: %2").arg(arg, e.what()));
    }
  } else if (cmd == "export") {
    need(1);
    E.ExportToHTML(arg.toStdU16String());
  } else if (cmd == "class") {
    need(1);
    E.SetClass(ParseInt(args[0]), rest(1).toStdU16String());
  } else if (cmd == "default-classes") {
    E.LoadDefaultClasses();
  } else if (cmd == "prompt-class") {
    const String name = arg.toStdU16String();
    E.OnCliGetPromptClass = [name](void*, String& AClassName) { AClassName = name; };
  } else if (cmd == "cli-prompt") {
    E.CliNewPrompt();
  } else if (cmd == "cli-begin") {
    E.CliBeginOutput();
  } else if (cmd == "cli-end") {
    E.CliEndOutput();
  } else if (cmd == "cli-write") {
    E.CliWrite(text(0), rest(1).toStdU16String());
  } else if (cmd == "cli-writeln") {
    E.CliWriteLn(text(0), rest(1).toStdU16String());
  } else if (cmd == "lines") {
    for (int32_t i = 0; i < E.LineCount(); ++i)
      std::printf("%d\t%s\t%s\n", i, Utf16ToUtf8(E.GetClass(i)).c_str(), Utf16ToUtf8(E.GetLine(i)).c_str());
    std::fflush(stdout);
  } else if (cmd == "shot") {
    need(1);
    Shot(E, arg);
  } else {
    Fail("unknown command: " + cmd);
  }
}
}  // namespace

int main(int argc, char** argv) {
  ShotToolName = "editorshot";
  QApplication app(argc, argv);
  QApplication::setCursorFlashTime(0);
  QSize size(400, 200);
  QString file, script, out;
  const QStringList a = QApplication::arguments();
  for (qsizetype i = 1; i < a.size(); ++i) {
    auto value = [&]() -> QString {
      if (i + 1 >= a.size()) Fail("missing value after " + a[i]);
      return a[++i];
    };
    if (a[i] == "--size") {
      const QStringList wh = value().split('x');
      if (wh.size() != 2) Fail("--size wants WxH");
      size = QSize(ParseInt(wh[0]), ParseInt(wh[1]));
    } else if (a[i] == "--file") {
      file = value();
    } else if (a[i] == "--script") {
      script = value();
    } else if (a[i] == "-o") {
      out = value();
    } else {
      Fail("unknown option " + a[i]);
    }
  }

  InitializeEditorControlUnit();
  int rc = 0;
  {
    TTextEditor editor;
    editor.SetBorderType(btNone);
    editor.resize(size);
    editor.OnCliInput = [](void*, String& AInput, bool&) {
      std::printf("input: %s\n", Utf16ToUtf8(AInput).c_str());
      std::fflush(stdout);
    };
    editor.show();
    Wait(50);
    if (!file.isEmpty()) {
      try {
        editor.TextFile()->LoadFromFile(file.toStdU16String());
      } catch (const std::exception& e) {
        Fail(QString("cannot read %1: %2").arg(file, e.what()));
      }
    }
    if (!script.isEmpty()) {
      QFile f;
      if (script == "-") f.open(stdin, QIODevice::ReadOnly);
      else f.setFileName(script);
      if (script != "-" && !f.open(QIODevice::ReadOnly)) Fail("cannot read " + script);
      QTextStream in(&f);
      while (!in.atEnd()) RunCommand(editor, in.readLine());
    }
    if (!out.isEmpty()) Shot(editor, out);
  }
  FinalizeEditorControlUnit();
  return rc;
}
