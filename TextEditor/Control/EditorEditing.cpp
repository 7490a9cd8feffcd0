// TTextEditor: the editing operations as named undo steps, the typing group, undo and redo, and the clipboard
// (text, and pictures as "PNG" or a plain image).
#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QThread>

#include "TextClipboard.h"
#include "TextEditor.h"

namespace {
// A decimal digit: 0–9, or above U+00FF a character of category Nd.
bool IsDigitChar(char16_t c) {
  // U+00B2, the superscript two, fails the range test, while U+0660, the Arabic-Indic zero, passes
  // by its category.
  return c <= 0xFF ? (c >= u'0' && c <= u'9') : QChar(c).category() == QChar::Number_DecimalDigit;
}

// Replaces the first "%s" only, and returns a pattern without one unchanged: "Text transformed
// (%s)" with "Upper" gives "Text transformed (Upper)".
String Named(const char16_t* APattern, const String& AName) {
  String s(APattern);
  const size_t at = s.find(u"%s");
  if (at != String::npos) s.replace(at, 2, AName);
  return s;
}
}  // namespace

// While a script runs, the single operations leave no steps of their own.
void TTextEditor::AddUndoStep(const String& AComment, UNDONAMEID UID) {
  if (!FScriptRunning) FTextFile->AddUndoRecord(AComment, UID);
}

// ---- The typing group and the history ----

void TTextEditor::TypeTimerEnd() {
  if (!FTypeTimer->Enabled()) return;
  FTypeTimer->SetEnabled(false);
  AddUndoStep(u"Typed", UID_TYPING);
}

// Pending typing counts, although the document has no record of it yet: Undo closes the group
// first and so has a step to take back.
bool TTextEditor::CanUndo() const { return FTextFile->CanUndo() || FTypeTimer->Enabled(); }

// Undo and redo move the caret themselves; the view then centres the restored selection once.
bool TTextEditor::StepHistory(const std::function<bool()>& AStep) {
  // Makes pending typing a version of its own, so that an undo takes back just that typing.
  TypeTimerEnd();
  // Keeps the view still during the step. The flag must be cleared on both ways out, or the view
  // would no longer follow the caret after an exception.
  FNoScrollToCaret = true;
  bool done = false;
  try {
    done = AStep();
  } catch (...) {
    FNoScrollToCaret = false;
    throw;
  }
  FNoScrollToCaret = false;
  // A step can remove lines that carry controls or bring them back, so the controls are matched to
  // the lines again before the view is centred.
  if (!FLineControls.empty()) {
    FixRemovedLineControlLines();
    UpdateLineControls();
  }
  if (done) CenterOnSelection(true);
  return done;
}

bool TTextEditor::Undo() { return StepHistory([this] { return FTextFile->Undo(); }); }

bool TTextEditor::Redo() { return StepHistory([this] { return FTextFile->Redo(); }); }

bool TTextEditor::GotoHistoryVersion(int32_t Index) {
  return StepHistory([this, Index] { return FTextFile->GotoHistoryVersion(Index); });
}

// Pending typing is dropped as a group without a step of its own, since the history goes anyway;
// the text stays. The new record is the version that later undos can return to.
void TTextEditor::ClearUndoHistory() {
  FTypeTimer->SetEnabled(false);
  FTextFile->ClearUndoHistory();
  FTextFile->AddUndoRecord(u"First version since undo history was removed", UID_UNKNOWN);
}

// Like ClearUndoHistory, but the text counts as the starting point of a new history.
void TTextEditor::MakeUndoRoot() {
  FTypeTimer->SetEnabled(false);
  FTextFile->ClearUndoHistory();
  FTextFile->AddUndoRecord(u"Initial text", UID_UNKNOWN);
}

// ---- Editing operations ----

void TTextEditor::SetPlainText(const String& Value) {
  TypeTimerEnd();
  FTextFile->SetPlainText(Value);
  AddUndoStep(u"Text set programmatically");
}

void TTextEditor::ClearLine() {
  TypeTimerEnd();
  FTextFile->ClearLine();
  AddUndoStep(u"Line cleared", UID_DELETE);
}

// Neither ends the typing group nor records a step; a caller that wants a separate step adds it.
void TTextEditor::ClearLine(int32_t LineIndex) { FTextFile->ClearLine(LineIndex); }

void TTextEditor::ClearSelection() {
  TypeTimerEnd();
  FTextFile->ClearSelection();
  AddUndoStep(u"Selection cleared", UID_DELETE);
}

void TTextEditor::Clear() {
  // Several carets would point into text that is about to vanish, so that mode ends first.
  if (FMultipleCarets) EscAction(false);
  if (BalloonVisible()) HideBalloon();
  TypeTimerEnd();
  FListBoxSelection = false;
  FTextFile->Clear();
  FTextFile->ControlAware = false;
  AddUndoStep(u"Document cleared");
}

void TTextEditor::InsertText(const String& AText) {
  if (!FTextFile) return;
  TypeTimerEnd();
  FTextFile->InsertText(AText);
  AddUndoStep(u"Text inserted");
}

void TTextEditor::InsertTextAsBlock(const String& AText) {
  if (!FTextFile) return;
  TypeTimerEnd();
  FTextFile->InsertTextAsBlock(AText);
  AddUndoStep(u"Text inserted");
}

void TTextEditor::SurroundText(const String& APrefix, const String& APostfix) {
  if (!FTextFile) return;
  TypeTimerEnd();
  FTextFile->SurroundText(APrefix, APostfix);
  AddUndoStep(u"Selection surrounded by \"" + APrefix + u"\" and \"" + APostfix + u"\"");
}

bool TTextEditor::ChrTransformSelection(const TChrTransformFunc& Transformation, const String& TransformName) {
  TypeTimerEnd();
  // The document reports a transformed selection also when no character changed: that is no step.
  const String before = FTextFile->SelText();
  const bool done = FTextFile->ChrTransform(Transformation);
  if (done && FTextFile->SelText() != before) AddUndoStep(Named(u"Selection transformed (%s)", TransformName));
  return done;
}

void TTextEditor::ChrTransformText(const TChrTransformFunc& Transformation, const String& TransformName) {
  TypeTimerEnd();
  FTextFile->ChrTransformText(Transformation);
  AddUndoStep(Named(u"Text transformed (%s)", TransformName));
}

// Works on a line-based selection only; for another kind, or none, it returns false and changes
// nothing. The inserted text takes the place of the selection.
bool TTextEditor::TransformSelection(const TTextTransformFunc& Transformation, const String& TransformName) {
  if (!FTextFile->HasSelection() || SelectionType() != stLineBased) return false;
  TypeTimerEnd();
  FTextFile->InsertText(Transformation(FTextFile->SelText()));
  AddUndoStep(Named(u"Selection transformed (%s)", TransformName));
  return true;
}

void TTextEditor::TransformText(const TTextTransformFunc& Transformation, const String& TransformName) {
  SetPlainText(Transformation(FTextFile->PlainText()));
  AddUndoStep(Named(u"Text transformed (%s)", TransformName));
}

void TTextEditor::TrimRight() {
  TypeTimerEnd();
  FTextFile->TrimRight();
  AddUndoStep(u"Lines trimmed to the right");
}

void TTextEditor::TruncateAt(int32_t AFirstLine, int32_t ALastLine, int32_t AIndex, char16_t AChar,
                             bool PreserveChar, bool AReverse) {
  if (!FTextFile) return;
  TypeTimerEnd();
  FTextFile->TruncateAt(AFirstLine, ALastLine, AIndex, AChar, PreserveChar, AReverse);
  AddUndoStep(u"Lines truncated");
}

void TTextEditor::TruncateAt(int32_t AIndex, char16_t AChar, bool PreserveChar, bool AReverse) {
  // Line indexes start at 0 and the last one is included, so this covers the whole document.
  TruncateAt(0, FTextFile->LineCount() - 1, AIndex, AChar, PreserveChar, AReverse);
}

void TTextEditor::TruncateAtInSelection(int32_t AIndex, char16_t AChar, bool PreserveChar, bool AReverse) {
  const int32_t a = CaretPos().Y, b = SelEndPos().Y;
  TruncateAt(std::min(a, b), std::max(a, b), AIndex, AChar, PreserveChar, AReverse);
}

void TTextEditor::TruncateFileAt(int32_t Line, int32_t Col) {
  if (!FTextFile) return;
  TypeTimerEnd();
  FTextFile->TruncateFileAt(Line, Col);
  AddUndoStep(u"File truncated");
}

bool TTextEditor::MakeLinesUnique() {
  TypeTimerEnd();
  const bool changed = FTextFile->MakeLinesUnique();
  // A text without duplicates leaves no empty step in the history.
  if (changed) AddUndoStep(u"Removed duplicates, made lines unique");
  return changed;
}

void TTextEditor::WordWrap(int32_t ALineLength, bool ANice, char16_t AChr) {
  TypeTimerEnd();
  FTextFile->WordWrap(ALineLength, ANice, AChr);
  AddUndoStep(u"Word wrap performed");
}

// ---- Clipboard ----

void TTextEditor::CutToClipboard() {
  TypeTimerEnd();
  FTextFile->CutToClipboard();
  AddUndoStep(u"Cut to clipboard", UID_CUT);
}

void TTextEditor::CopyToClipboard() {
  // In list box mode the current line stands for the selection.
  if (FListBoxMode && !FTextFile->HasSelection()) return CopyLine();
  if (FTextFile->HasSelection()) return FTextFile->CopyToClipboard();
  // Without a selection the word at the caret is copied and shown selected for a moment.
  const TPoint caret = CaretPos();
  // With no word at the caret the clipboard keeps its content.
  if (GetWord().empty() || !FTextFile->SelectWord()) return;
  FTextFile->CopyToClipboard();
  // Has to be repaint, which draws at once: an update would wait for the event loop, which is
  // blocked by the sleep, and the selection would never be seen.
  viewport()->repaint();
  QThread::msleep(250);
  FTextFile->CaretPos().SetPoint(caret, false);
}

void TTextEditor::CopyAll() { TextClipboard().SetText(FTextFile->PlainText()); }

void TTextEditor::CopyLine() {
  // The caret's line need not exist, and then the clipboard is left alone.
  if (FTextFile->LineExists(CaretPos().Y)) TextClipboard().SetText(FTextFile->GetLine(CaretPos().Y));
}

bool TTextEditor::PasteFromClipboard() {
  TypeTimerEnd();
  // Console mode takes input on the last line only, so a paste from further up goes to the end.
  if (FTextFile->EditMode == emConsole && !FTextFile->AtLastLine()) FTextFile->GotoEOF();
  bool pasted = false;
  if (TextClipboard().HasText()) {
    const String text = TextClipboard().GetText();
    // All or nothing: "12a" is refused as a whole, and so is a number followed by a line break.
    if (FNumbersOnly && !std::all_of(text.begin(), text.end(), IsDigitChar)) {
      InputError(u"Character not allowed", u"You can only type a number here.");
      return false;
    }
    if (FMultipleCarets) FTextFile->MultiInsertText(FCarets, text);
    else FTextFile->PasteFromClipboard();
    pasted = true;
  } else if (FAllowBitmapPaste && !SingleLine()) {
    // "PNG" keeps transparency, so it wins over the plain image form.
    const QMimeData* mime = QApplication::clipboard()->mimeData();
    QImage picture;
    if (mime && mime->hasFormat(QStringLiteral("PNG"))) picture.loadFromData(mime->data(QStringLiteral("PNG")), "PNG");
    else if (mime && mime->hasImage()) picture = qvariant_cast<QImage>(mime->imageData());
    // Data that could not be decoded leaves the picture null; nothing is then deleted or inserted.
    if (!picture.isNull()) {
      FTextFile->ClearSelection();
      // The line is read after the selection has gone, because clearing it can move the caret.
      InsertGraphic(picture, CaretPos().Y);
      pasted = true;
    }
  }
  if (pasted) AddUndoStep(u"Pasted from clipboard", UID_PASTE);
  return pasted;
}

bool TTextEditor::PasteFromClipboardAsBlock() {
  TypeTimerEnd();
  const bool pasted = FTextFile->PasteFromClipboardAsBlock();
  if (pasted) AddUndoStep(u"Pasted from clipboard", UID_PASTE);
  return pasted;
}

// ---- Mouse moves of the selection ----

void TTextEditor::MoveSelection(const TPoint& ANewPos) {
  if (FTextFile->IsCharSel(ANewPos)) return;
  TypeTimerEnd();
  const String text = FTextFile->SelText();
  // Bookmark -1 follows the target while the selection before it is deleted.
  FTextFile->AddBookmark(-1, ANewPos);
  try {
    FTextFile->ClearSelection();
    FTextFile->CaretPos().SetPoint(FTextFile->GetBookmark(-1), false);
    FTextFile->InsertText(text);
  } catch (...) {
    // The helper bookmark is reset on failure as well, so it does not stay behind in the text.
    FTextFile->AddBookmark(-1, TPoint{-1, -1});
    throw;
  }
  FTextFile->AddBookmark(-1, TPoint{-1, -1});
  AddUndoStep(u"Selection moved using mouse", UID_DRAGDROP);
}

void TTextEditor::CopySelection(const TPoint& ANewPos) {
  if (FTextFile->IsCharSel(ANewPos)) return;
  TypeTimerEnd();
  // The text must be read before the caret is moved, because that ends the selection.
  const String text = FTextFile->SelText();
  FTextFile->CaretPos().SetPoint(ANewPos, false);
  FTextFile->InsertText(text);
  AddUndoStep(u"Selection copied using mouse", UID_DRAGDROP);
}
