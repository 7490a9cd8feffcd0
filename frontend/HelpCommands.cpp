// The main window's help and documentation commands.
#include "HelpCommands.h"

#include <QCoreApplication>
#include <QProcess>

#include "DevMode.h"
#include "DocumentationPort.h"
#include "HelpText.h"
#include "IdentForm.h"
#include "ListViewEx.h"
#include "TextEditor.h"
#include "TextFile.h"

// Context help picks its topic from the focused control and hands it to the documentation port. An
// editor offers its selection or the word at the caret, with the text between delimiters as
// fallback, while the identifier list offers the caption of its one selected row. HelpExecute
// tries the editor first, then the list, and ends at the home topic for other controls. The two
// documentation commands do nothing outside developer mode.
String GetTextAtCaret(const TTextEditor& AEditor) {
  const TPoint caret = AEditor.CaretPos();
  const TTextFile* file = AEditor.TextFile();
  if (!file || !file->LineExists(caret.Y)) return String();
  return GetTextAtCaret(file->GetLine(caret.Y), caret.X);
}

String GetHelpWord(const TTextEditor& AEditor) {
  const TPoint caret = AEditor.CaretPos();
  const TPoint selEnd = AEditor.SelEndPos();
  const bool noSelection = caret.X == selEnd.X && caret.Y == selEnd.Y;
  const String text = noSelection ? AEditor.GetWord() : AEditor.SelText();
  // A selection of spaces alone also falls back: in "foo(bar+1)" with the caret at column 7, the
  // text around it is "bar+1".
  return IsBlankHelpText(text) ? GetTextAtCaret(AEditor) : text;
}

namespace {

TTextEditor* EditorOf(QWidget* AFocus) {
  for (QWidget* w = AFocus; w; w = w->parentWidget()) {
    if (auto* e = dynamic_cast<TTextEditor*>(w)) return e;
    // The walk ends at the window that holds the focus, so an editor that merely owns that window
    // is not taken.
    if (w->isWindow()) break;
  }
  return nullptr;
}

bool Within(QWidget* AWidget, const QWidget* AAncestor) {
  for (QWidget* w = AWidget; w; w = w->parentWidget())
    if (w == AAncestor) return true;
  return false;
}

}  // namespace

void HelpExecute(QWidget* AFocus) {
  IDocumentationPort& doc = DocumentationPort();
  if (TTextEditor* editor = EditorOf(AFocus)) {
    // The word goes as it came, untrimmed: the documentation decides what it names.
    const String word = GetHelpWord(*editor);
    if (IsBlankHelpText(word)) doc.OpenHomeTopic();
    else doc.ShowHelpTopic(word, false);
    return;
  }
  // The focus may sit on a child of the list, so its ancestors are compared too.
  if (!IdentFrm || !AFocus || !Within(AFocus, IdentFrm->lvIdents)) {
    doc.OpenHomeTopic();
    return;
  }
  const TListViewEx& list = *IdentFrm->lvIdents;
  const int32_t index = list.SelectedIndex();
  if (list.SelCount() == 1 && index != -1) doc.ShowHelpTopic(list.Item(index).Caption, false);
  else doc.OpenTopic(u"Identifiers panel");
}

void DocEdExecute() {
  if (IsDevMode()) DocumentationPort().OpenDocEditor();
}

void DocHtmlCompileExecute() {
  if (!IsDevMode()) return;
  // A second process of our own, not through a shell; whether it starts is not reported.
  QProcess::startDetached(QCoreApplication::applicationFilePath(), {QStringLiteral("/makeht")});
}
