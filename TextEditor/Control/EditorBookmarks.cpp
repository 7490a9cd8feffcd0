// TTextEditor: the document's 17 bookmarks as the control offers them: set and cleared as undo steps, the
// ruler repainted where they were and are, and their menu captions.
#include "QBFormat.h"
#include "TextEditor.h"

namespace {
constexpr TPoint NoBookmark{-1, -1};
}  // namespace

void TTextEditor::AddBookmark(int32_t AIndex) { AddBookmark(AIndex, CaretPos()); }

void TTextEditor::AddBookmark(int32_t AIndex, const TPoint& APoint) {
  if (!FTextFile) throw Exception(u"No text file.");
  TypeTimerEnd();
  const TPoint old = FTextFile->GetBookmark(AIndex);
  FTextFile->AddBookmark(AIndex, APoint);
  AddUndoStep(APoint == NoBookmark ? u"Bookmark cleared" : u"Bookmark added");
  if (old.Y >= 0) InvalidateRulerLine(old.Y);
  if (APoint.Y >= 0) InvalidateRulerLine(APoint.Y);
}

int32_t TTextEditor::AddBookmark(const TPoint& APoint) {
  if (!FTextFile) throw Exception(u"No text file.");
  TypeTimerEnd();
  const int32_t index = FTextFile->AddBookmark(APoint);
  if (index >= 0) {
    AddUndoStep(APoint == NoBookmark ? u"Bookmark cleared" : u"Bookmark added");
    if (APoint.Y >= 0) InvalidateRulerLine(APoint.Y);
  }
  return index;
}

int32_t TTextEditor::AddBookmark() { return AddBookmark(CaretPos()); }

TPoint TTextEditor::GetBookmark(int32_t Index) const {
  if (!FTextFile) throw Exception(u"No text file.");
  return FTextFile->GetBookmark(Index);
}

bool TTextEditor::BookmarkUsed(int32_t AIndex) const { return GetBookmark(AIndex) != NoBookmark; }

int32_t TTextEditor::GetLineBookmark(int32_t ALineIndex) const {
  if (!FTextFile) throw Exception(u"No text file.");
  for (int32_t i = 0; i < TTextFile::BookmarkCount; ++i)
    if (FTextFile->GetBookmark(i).Y == ALineIndex) return i;
  return -1;
}

bool TTextEditor::GotoBookmark(int32_t AIndex) { return FTextFile && FTextFile->GotoBookmark(AIndex); }

void TTextEditor::ClearBookmarks() {
  if (!FTextFile) throw Exception(u"No text file.");
  TypeTimerEnd();
  FTextFile->ClearBookmarks();
  AddUndoStep(u"Bookmarks cleared");
  InvalidateRuler();
}

String TTextEditor::BookmarkCaption(int32_t AIndex) const {
  if (AIndex < 0 || AIndex >= TTextFile::BookmarkCount) return u"Invalid bookmark";
  const TPoint p = GetBookmark(AIndex);
  if (p == NoBookmark) return Format(u"Bookmark %d (empty)", AIndex);
  return Format(u"Bookmark %d (%d, %d)", AIndex, p.Y + 1, p.X + 1);
}
