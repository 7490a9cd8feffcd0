// The document's side of the undo history: recording the current state and restoring a version.
#include "TextFile.h"
#include "TextLines.h"
#include "TouchedBuffers.h"

namespace {
const String LineBreak = u"\r\n";
}  // namespace

void TTextFile::AddUndoRecord(const String& AComment, UNDONAMEID UID) {
  size_t N = FClasses.empty() ? 0 : 2 * (FClasses.size() - 1);
  for (const String& C : FClasses) N += C.size();
  String Classes = TakeTouchedBuffer(N);
  Classes.reserve(N);
  for (size_t i = 0; i < FClasses.size(); ++i) {
    if (i) Classes += LineBreak;
    Classes += FClasses[i];
  }
  // Each version is a new copy of the whole text that the history keeps: written into memory made ready off this
  // thread, a long document's version costs no page faults here.
  String Text = TakeTouchedBuffer(PlainTextLength());
  AppendPlainText(Text);
  FHistory.Add(std::move(Text), std::move(Classes), FCaretPos.Data(), FCaretPos.SelEnd(), FCaretPos.SelectionType(),
               NowDateTime(), AComment, FBookmarks, UID);
}

void TTextFile::RestoreVersion(const TUndoDataItem& Item) {
  SplitLines(Item.Text, LineBreak, FLines);
  SplitLines(Item.Classes, LineBreak, FClasses);
  // A version read from a damaged stream may disagree in its counts; the lines decide.
  FClasses.resize(FLines.size());
  LineChange();
  Change(ctFile);
  GotoEOF(false);
  MarkChange();
  FBookmarks = Item.Bookmarks;
  // A version from a damaged stream may place the caret off its lines; it then stays at the end.
  auto OnLine = [this](TPoint P) { return P.X >= 0 && LineExists(P.Y); };
  if (OnLine(Item.SelStartPos) && OnLine(Item.CaretPos))
    FCaretPos.CreateSelection(Item.SelStartPos, Item.CaretPos, Item.SelType);
}

bool TTextFile::Undo() {
  TUndoDataItem Item;
  if (!FHistory.Undo(Item)) return false;
  RestoreVersion(Item);
  return true;
}

bool TTextFile::Redo() {
  TUndoDataItem Item;
  if (!FHistory.Redo(Item)) return false;
  RestoreVersion(Item);
  return true;
}

bool TTextFile::GotoHistoryVersion(int32_t Index) {
  TUndoDataItem Item;
  if (!FHistory.GotoVersion(Index, Item)) return false;
  RestoreVersion(Item);
  return true;
}
