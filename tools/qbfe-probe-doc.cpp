// qbfe-probe's documentation commands: help, open, doc, doc-action, doc-key, doc-type, doc-link.
#include "qbfe-probe-doc.h"
#include "qbfe-probe-point.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QMenu>

#include <iostream>
#include <memory>

#include "DocEd.h"
#include "DocSrc.h"
#include "DocumentationPort.h"
#include "DocView.h"
#include "EditorStatusBar.h"
#include "ZoomControl.h"
#include "DocViewPort.h"
#include "DocumentationPort.h"
#include "QtText.h"
#include "TextEditor.h"

namespace {

// Every call the help commands make into the documentation system, printed as helpcall|FUNCTION|TOPIC|FLAG and
// passed on to the browser.
class THelpCallPort : public IDocumentationPort {
 public:
  // The browser is only borrowed and must outlive this object; Browser() hands it back when the
  // probe ends.
  explicit THelpCallPort(IDocumentationPort& ABrowser) : FBrowser(ABrowser) {}
  void OpenTopic(const String& ATopic) override {
    // Printed before the call is passed on, so the line comes ahead of any output the browser
    // causes.
    Print("OpenTopic", ATopic, "0");
    FBrowser.OpenTopic(ATopic);
  }
  // Passed on without a helpcall line, as are OpenDocEditor and CompileHypertext.
  void ShowHelp(const String& AWord) override { FBrowser.ShowHelp(AWord); }
  void ShowHelpTopic(const String& ATopic, bool ANewWindow) override {
    Print("ShowHelpTopic", ATopic, ANewWindow ? "1" : "0");
    FBrowser.ShowHelpTopic(ATopic, ANewWindow);
  }
  void OpenHomeTopic() override {
    // The home topic carries no arguments, so fixed texts stand in the topic and flag fields; a
    // reader of the output must expect a word there, not just 0 or 1.
    Print("OpenTopicWindow", u"Quorbex", "sbIndex");
    FBrowser.OpenHomeTopic();
  }
  void OpenDocEditor() override { FBrowser.OpenDocEditor(); }
  void CompileHypertext() override { FBrowser.CompileHypertext(); }
  IDocumentationPort& Browser() const { return FBrowser; }

 private:
  IDocumentationPort& FBrowser;
  static void Print(const char* AFunction, const String& ATopic, const char* AFlag) {
    std::cout << "helpcall|" << AFunction << '|' << Utf16ToUtf8(ATopic) << '|' << AFlag << std::endl;
  }
};

// Set between StartDocProbe and EndDocProbe, null otherwise. While set, it is the registered
// documentation port.
std::unique_ptr<THelpCallPort> GHelpCalls;

// A text with outer blanks comes in double quotes; AArgs keeps what follows it.
QString TakeText(QString& AArgs) {
  // For "two words" new, with the quotes, the text is two words and AArgs keeps new. An empty pair
  // of quotes gives an empty text. Without a closing quote the search yields -1 and the argument
  // is split at the first blank, its quote kept.
  if (AArgs.startsWith('"')) {
    const qsizetype end = AArgs.indexOf('"', 1);
    if (end > 0) {
      const QString text = AArgs.mid(1, end - 1);
      AArgs = AArgs.mid(end + 1).trimmed();
      return text;
    }
  }
  const QString text = AArgs.section(' ', 0, 0);
  AArgs = AArgs.section(' ', 1);
  return text;
}

// The whole rest as a text, quoted or not.
QString RestText(const QString& AArgs) {
  // The length test keeps a single quote character, which both starts and ends the text, from
  // being taken for a quoted one. Only the outer pair goes; quotes inside stay.
  if (AArgs.size() >= 2 && AArgs.startsWith('"') && AArgs.endsWith('"')) return AArgs.mid(1, AArgs.size() - 2);
  return AArgs;
}

const char* SidebarName(TSidebar ASidebar) {
  switch (ASidebar) {
    case sbIndex: return "index";
    case sbSearch: return "search";
    default: return "none";
  }
}

void ListLines(const char* APrefix, TTextEditor* AList, bool AMarkSelected) {
  const int32_t selected = AList->ListBoxItemIndex();
  for (int32_t i = 0; i < AList->LineCount(); ++i) {
    const String line = AList->GetLine(i);
    // An empty list still has one blank line, which is not an entry. A blank line among others is
    // printed.
    if (line.empty() && AList->LineCount() == 1) break;
    std::cout << APrefix << '|' << (AMarkSelected && i == selected ? "*" : "") << Utf16ToUtf8(line) << '\n';
  }
}

void DumpWindow(TDocFrm& AWindow) {
  // Brings the actions up to date first, since their enabled states are printed below.
  AWindow.UpdateActions();
  std::string history;
  for (const String& e : AWindow.History().Entries()) history += (history.empty() ? "" : ";") + Utf16ToUtf8(e);
  std::cout << "doc|" << AWindow.windowTitle().toStdString() << '|' << SidebarName(AWindow.Sidebar()) << '|'
            << AWindow.History().Index() << '|' << history << '\n';
  ListLines("docindex", AWindow.lbIndex, true);
  ListLines("docmatch", AWindow.lbSearchMatches, true);
  for (QAction* a : {AWindow.aBack, AWindow.aForward, AWindow.aHome})
    std::cout << "docaction|" << a->objectName().toStdString() << '|' << (a->isEnabled() ? "enabled" : "disabled")
              << '\n';
  std::cout.flush();
}

QAction* ActionNamed(TDocFrm& AWindow, const QString& AName) {
  for (QAction* a : AWindow.actions())
    if (a->objectName() == AName) return a;
  return nullptr;
}

QWidget* ControlNamed(TDocFrm& AWindow, const QString& AName) {
  // Only these editors can be reached by name; a control to be driven by doc-key, doc-type or
  // doc-point has to be listed here.
  for (TTextEditor* e : {AWindow.teDocView, AWindow.teIndexFilter, AWindow.lbIndex, AWindow.eSearchText,
                         AWindow.lbSearchMatches, AWindow.eFind})
    if (e->objectName() == AName) return e;
  return nullptr;
}

}  // namespace

// Needs EndDocProbe as its counterpart, which puts the original port back.
void StartDocProbe() {
  InitializeDocView();
  // The port registered so far is fetched before the wrapper takes its place, so that calls can
  // still reach it.
  GHelpCalls = std::make_unique<THelpCallPort>(DocumentationPort());
  SetDocumentationPort(GHelpCalls.get());
  // Links are printed instead of being opened, so a run starts no outside program.
  DocOpenUrl = [](const String& AUrl) { std::cout << "opened|" << Utf16ToUtf8(AUrl) << std::endl; };
}

void EndDocProbe() {
  // The original port goes back before the wrapper is freed, or the registered port would point to
  // a deleted object. The test covers a call without StartDocProbe.
  if (GHelpCalls) SetDocumentationPort(&GHelpCalls->Browser());
  GHelpCalls.reset();
  FinalizeDocView();
}

bool IsDocCommand(const QString& ACommand) {
  // The "doc-" prefix does not cover the editor's commands, whose names go on with "ed", so they
  // are listed separately.
  return ACommand == "help" || ACommand == "open" || ACommand == "doc" || ACommand.startsWith("doc-") ||
         ACommand == "wintext" || ACommand == "doced" || ACommand.startsWith("doced-");
}

namespace {

TDocEdFrm* NewestEditor() {
  // With several editors open the last one in Qt's list is used; with none the result is null.
  TDocEdFrm* found = nullptr;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* e = dynamic_cast<TDocEdFrm*>(w)) found = e;
  return found;
}

void EditorCommand(const QString& ACommand, const QString& AArgs, const TDocProbeInput& AInput, int& ACode) {
  // Sets the code only on failure. Success leaves it alone, so a failure of an earlier command is
  // not wiped out.
  auto fail = [&ACode](const std::string& AWhat) {
    std::cerr << "qbfe-probe: " << AWhat << '\n';
    ACode = 2;
  };
  if (ACommand == "doced") {
    // Handled before the lookup below, because this command needs no open editor.
    DocumentationPort().OpenDocEditor();
    return;
  }
  TDocEdFrm* e = NewestEditor();
  if (!e) return fail("no documentation editor");
  if (ACommand == "doced-list") {
    for (int32_t i = 0; i < e->lbIdents->LineCount(); ++i)
      std::cout << "ed|" << Utf16ToUtf8(e->lbIdents->TextFile()->GetClass(i)) << '|'
                << Utf16ToUtf8(e->lbIdents->GetLine(i)) << '\n';
    std::cout << "ed-status|" << e->sbIdents->text().toStdString() << std::endl;
  } else if (ACommand == "doced-select") {
    // As the user chooses a line: the list's change handler runs.
    const int32_t line = e->lbIdents->TextFile()->IndexOf(FromQStr(RestText(AArgs)));
    // A negative index means that no line of the list has exactly this text.
    if (line < 0) return fail("no list line " + AArgs.toStdString());
    // The focus moves first, as with a click, so that whatever reacts to leaving the previous
    // control happens before the selection changes.
    e->lbIdents->setFocus(Qt::MouseFocusReason);
    e->lbIdents->SetListBoxItemIndex(line);
  } else if (ACommand == "doced-type" || ACommand == "doced-key") {
    // Activation depends on the window system and comes later, so events are processed until it
    // arrives, for 3 seconds at most. After that the input is sent anyway.
    if (QApplication::activeWindow() != e) {
      e->activateWindow();
      QElapsedTimer t;
      t.start();
      while (QApplication::activeWindow() != e && t.elapsed() < 3000) QApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    e->teContent->setFocus(Qt::MouseFocusReason);
    if (ACommand == "doced-type") AInput.Type(e->teContent, RestText(AArgs));
    else if (!AInput.Key(e->teContent, AArgs)) fail("unknown key " + AArgs.toStdString());
  } else if (ACommand == "doced-state") {
    std::cout << "ed-topic|" << Utf16ToUtf8(e->TopicName()) << '|' << Utf16ToUtf8(e->FileName()) << '|'
              << (e->teContent->isEnabled() ? "enabled" : "disabled") << '\n';
    for (int32_t i = 0; i < e->teContent->LineCount(); ++i)
      std::cout << "ed-content|" << Utf16ToUtf8(e->teContent->GetLine(i)) << '\n';
    // The preview is joined into one output line, with semicolons between its lines: a;b for two
    // of them.
    std::string preview;
    for (int32_t i = 0; i < e->tePreview->LineCount(); ++i)
      preview += (i ? ";" : "") + Utf16ToUtf8(e->tePreview->GetLine(i));
    std::cout << "ed-preview|" << (e->tePreview->isEnabled() ? "enabled" : "disabled") << '|' << preview << std::endl;
  } else if (ACommand == "doced-point") {
    // The markup editor's middle on the screen, for a driver's clicks.
    PrintClickPoint("docedpoint", *e->teContent, e->teContent->rect().center());
  } else if (ACommand == "doced-close") {
    e->close();
  } else {
    fail("unknown command " + ACommand.toStdString());
  }
}

}  // namespace

// The order counts: help, open, the doced commands and wintext work without a documentation
// window, while everything after them needs the current one.
void DocCommand(const QString& ACommand, const QString& AArgs, const TDocProbeInput& AInput, int& ACode) {
  auto fail = [&ACode](const std::string& AWhat) {
    std::cerr << "qbfe-probe: " << AWhat << '\n';
    ACode = 2;
  };
  if (ACommand == "help") {
    ShowHelpTopic(FromQStr(RestText(AArgs)), false);
    return;
  }
  if (ACommand == "open") {
    QString rest = AArgs;
    // TakeText shortens rest to what follows the topic, and only exactly new asks for a new
    // window; anything else there is ignored.
    const QString topic = TakeText(rest);
    OpenTopic(FromQStr(topic), rest == "new");
    return;
  }
  if (ACommand == "doced" || ACommand.startsWith("doced-")) return EditorCommand(ACommand, AArgs, AInput, ACode);
  if (ACommand == "wintext") {
    // The text lines of the newest window with the caption that shows a text editor (a documentation window's
    // view or source, an object's text window).
    TTextEditor* editor = nullptr;
    // The loop does not stop at a match, so with equal captions the last window in the list that
    // has an editor wins.
    for (QWidget* top : QApplication::topLevelWidgets())
      if (top->windowTitle() == AArgs) {
        // The two documentation windows are tested first to pick a definite editor; the search
        // among children takes the first one it finds, which in a window with several could be the
        // wrong one.
        if (auto* source = dynamic_cast<TDocSrcFrm*>(top)) editor = source->teDocSource;
        else if (auto* doc = dynamic_cast<TDocFrm*>(top)) editor = doc->teDocView;
        else if (auto* other = top->findChild<TTextEditor*>()) editor = other;  // an object's text window
      }
    if (!editor) return fail("no window " + AArgs.toStdString());
    for (int32_t i = 0; i < editor->LineCount(); ++i) std::cout << "wintext|" << Utf16ToUtf8(editor->GetLine(i)) << '\n';
    std::cout.flush();
    return;
  }
  TDocFrm* w = CurrentDocWindow;
  if (!w) return fail("no documentation window");
  if (ACommand == "doc") {
    DumpWindow(*w);
  } else if (ACommand == "doc-action") {
    QAction* a = ActionNamed(*w, AArgs);
    if (!a) return fail("no action " + AArgs.toStdString());
    // The state is refreshed before it is tested. A disabled action is skipped without an error,
    // as a click on it would do nothing.
    w->UpdateActions();
    if (a->isEnabled()) a->trigger();
  } else if (ACommand == "doc-key" || ACommand == "doc-type") {
    // The first word names the control, and what is left is the key or the text to type.
    QString rest = AArgs;
    const QString name = TakeText(rest);
    QWidget* control = ControlNamed(*w, name);
    if (!control) return fail("no control " + name.toStdString());
    // The window's shortcuts need it active, as a user's keys find it.
    if (QApplication::activeWindow() != w) {
      // The same wait as for the editor: up to 3 seconds, then the input goes out even if the
      // window did not become active.
      w->activateWindow();
      QElapsedTimer t;
      t.start();
      while (QApplication::activeWindow() != w && t.elapsed() < 3000) QApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    // The control takes the focus first, as a click into it gives it.
    control->setFocus(Qt::MouseFocusReason);
    if (ACommand == "doc-type") AInput.Type(control, RestText(rest));
    else if (!AInput.Key(control, rest)) fail("unknown key " + rest.toStdString());
  } else if (ACommand == "doc-point") {
    // The screen point at a control's middle, for a driver's clicks.
    QWidget* control = ControlNamed(*w, AArgs);
    if (!control) return fail("no control " + AArgs.toStdString());
    PrintClickPoint("docpoint", *control, control->rect().center());
  } else if (ACommand == "doc-status") {
    TEditorStatusBar& bar = *w->sbContent;
    // A simple text takes the place of the panels, so a reader gets either a status-simple line or
    // a status line, not both.
    if (!bar.SimpleText().empty()) std::cout << "status-simple|" << Utf16ToUtf8(bar.SimpleText()) << '\n';
    else
      std::cout << "status|" << bar.Panel(0)->text().toStdString() << '|' << bar.Panel(1)->text().toStdString() << '|'
                << bar.Panel(2)->text().toStdString() << '\n';
    // The zoom is read from the view and from its control, so a driver can tell whether the two
    // agree.
    std::cout << "zoom|" << w->teDocView->Zoom() << '|' << w->zcDocView->ZoomLevel() << '\n';
    std::cout << "slider|" << w->zcDocView->x() << '|' << w->zcDocView->width() << '|' << bar.width() << '\n';
    std::cout << "panels|" << bar.Panel(0)->width() << '|' << bar.Panel(1)->width() << '|' << bar.Panel(2)->width()
              << '|' << bar.Panel(3)->width() << std::endl;
  } else if (ACommand == "doc-zoom") {
    bool ok = false;
    // The number needs a point as its decimal sign whatever the locale: 1.5 is accepted, 1,5 is
    // refused and leaves the zoom unchanged.
    const double level = AArgs.toDouble(&ok);
    if (!ok) return fail("bad zoom " + AArgs.toStdString());
    w->zcDocView->SetZoomLevel(level);
  } else if (ACommand == "doc-dblclick") {
    // An argument that is not a number counts as 0.
    w->sbContent->DoubleClickAt(AArgs.toInt());
  } else if (ACommand == "doc-sel") {
    const TPoint c = w->teDocView->CaretPos(), a = w->teDocView->SelEndPos();
    // The first pair is the caret, the second the other value read from the selection. The marks
    // line gives the number of finds and then the length of the search text, not the text itself.
    std::cout << "sel|" << c.X << ',' << c.Y << '|' << a.X << ',' << a.Y << '\n'
              << "marks|" << w->teDocView->TextFile()->FindCount() << '|' << w->eFind->PlainText().size() << std::endl;
  } else if (ACommand == "doc-menu") {
    // The text must match the item's stored text exactly. The return after the trigger keeps the
    // failure below for the case that nothing matched.
    for (QAction* a : w->pmDocView->actions())
      if (!a->isSeparator() && a->text() == AArgs) return a->trigger();
    fail("no page menu item " + AArgs.toStdString());
  } else if (ACommand == "doc-link") {
    QString rest = AArgs;
    const QString url = TakeText(rest);
    // Only exactly shift after the link sets the flag.
    w->HyperlinkClick(FromQStr(url), rest == "shift");
  } else {
    // IsDocCommand accepts every name that starts with "doc-", so a mistyped one ends here, though
    // only if a documentation window is open.
    fail("unknown command " + ACommand.toStdString());
  }
}
