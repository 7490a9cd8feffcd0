// TTextEditor: find with match navigation, replace all, sorting and filtering of lines and the line and selection
// edits, each a thin layer over the document that records one undo step.
#include "TextEditor.h"

namespace {
// Replaces each "%s" in turn and continues behind the inserted text, so a search text that itself
// contains "%s" is kept literally and doesn't swallow the next argument. Surplus arguments are
// ignored.
String Quoted(const char16_t* APattern, std::initializer_list<String> AArgs) {
  String s(APattern);
  size_t from = 0;
  for (const String& a : AArgs) {
    const size_t at = s.find(u"%s", from);
    if (at == String::npos) break;
    s.replace(at, 2, a);
    from = at + a.size();
  }
  return s;
}

// Strict order by line, then column. Equal points are not before each other, and FindNext and
// FindPrevious rely on that to move off the current match.
bool Before(const TPoint& A, const TPoint& B) { return A.Y < B.Y || (A.Y == B.Y && A.X < B.X); }
}  // namespace

// ---- Find ----

int32_t TTextEditor::Find(const TFindQuery& AFindQuery) {
  const TFindQuery query = AFindQuery;
  const int32_t count = FTextFile->Find(query, false);
  // Makes the next FindFromTop select the first match wherever the caret is; SelectMatch clears
  // the flag again.
  FStartOver = true;
  viewport()->update();
  return count;
}

// The match is selected with the caret at its start; the view centres on it once instead of following the caret.
void TTextEditor::SelectMatch(int32_t AIndex) {
  const TTextSpan s = FTextFile->GetFindData(AIndex);
  const bool noScroll = FNoScrollToCaret;
  FNoScrollToCaret = true;
  try {
    // The first call sets the caret at the end of the match without a selection, the second
    // extends from there back to the start.
    FTextFile->CaretPos().SetPoint(s.B, false);
    FTextFile->CaretPos().SetPoint(s.A, true);
  } catch (...) {
    FNoScrollToCaret = noScroll;
    throw;
  }
  FNoScrollToCaret = noScroll;
  CenterOnSelection(true);
  FStartOver = false;
}

// Takes the first match that starts strictly after the caret and returns -1 after the last one,
// without wrapping. With matches at columns 0, 5 and 9 of a line and the caret at 5, it selects
// the one at 9. The caret sits at the start of a selected match, so repeated calls advance.
int32_t TTextEditor::FindNext() {
  const TPoint caret = CaretPos();
  for (int32_t i = 0; i < FTextFile->FindCount(); ++i)
    if (Before(caret, FTextFile->GetFindData(i).A)) {
      SelectMatch(i);
      return i;
    }
  return -1;
}

int32_t TTextEditor::FindPrevious() {
  const TPoint caret = CaretPos();
  for (int32_t i = FTextFile->FindCount() - 1; i >= 0; --i)
    if (Before(FTextFile->GetFindData(i).A, caret)) {
      SelectMatch(i);
      return i;
    }
  return -1;
}

// Starts with the first match after a new search and goes on like FindNext once a match has been
// selected.
int32_t TTextEditor::FindFromTop() {
  if (FTextFile->FindCount() == 0) return -1;
  if (!FStartOver) return FindNext();
  SelectMatch(0);
  return 0;
}

int32_t TTextEditor::ReplaceAll(const TFindQuery& AFindQuery, const String& AReplaceText, bool ASelOnly) {
  // A search across line breaks has nothing to do in a single-line document, so it ends before
  // anything is touched.
  if (FTextFile->SingleLine() && AFindQuery.Linebreak) return 0;
  TypeTimerEnd();
  // The matches are searched anew here, so the replacement doesn't depend on an earlier call of
  // Find.
  FTextFile->Find(AFindQuery, true);
  const int32_t count = FTextFile->ReplaceAll(AReplaceText, ASelOnly);
  if (count > 0)
    AddUndoStep(Quoted(u"Replaced %s instance(s) of \"%s\" by \"%s\"",
                       {Utf8ToUtf16(std::to_string(count)), AFindQuery.SearchString, AReplaceText}));
  return count;
}

// ---- Sort and filter ----

bool TTextEditor::Sort(int32_t AFirstLine, int32_t ALastLine) {
  TypeTimerEnd();
  const bool sorted = FTextFile->Sort(AFirstLine, ALastLine, FTextFile->HasBookmarks());
  if (sorted) AddUndoStep(u"Sorted lines");
  return sorted;
}

bool TTextEditor::Sort() { return Sort(0, LineCount() - 1); }

bool TTextEditor::SortSelection() {
  if (!FTextFile->HasSelection()) return false;
  // The caret may be at either end of the selection. Both end lines are sorted along, even if one
  // is selected only in part.
  const int32_t a = CaretPos().Y, b = SelEndPos().Y;
  return Sort(std::min(a, b), std::max(a, b));
}

void TTextEditor::Filter(const TFilterOptions& AFilterOptions) {
  TypeTimerEnd();
  FTextFile->Filter(AFilterOptions);
  // Recorded even if the filter removed no line, since the document's result isn't examined,
  // unlike in Sort.
  AddUndoStep(u"Lines filtered");
}

void TTextEditor::Filter(const String& AContains, const String& AStarts, const String& AEnds, bool ACaseSensitive,
                         bool ARemoveMatches) {
  // Options that have no parameter here keep the defaults of TFilterOptions.
  TFilterOptions o;
  o.RemoveMatchingLines = ARemoveMatches;
  o.Contains = AContains;
  o.StartsWith = AStarts;
  o.EndsWith = AEnds;
  o.MatchCase = ACaseSensitive;
  Filter(o);
}

// ---- Line and selection edits ----

bool TTextEditor::FillWithChar(char16_t AChar) {
  TypeTimerEnd();
  const bool changed = FTextFile->FillWithChar(AChar);
  if (changed) AddUndoStep(Quoted(u"Filled selection with character %s", {String(1, AChar)}));
  return changed;
}

void TTextEditor::SwapLinesAbove() {
  TypeTimerEnd();
  // Nothing is recorded if the document reports no swap, so undo gains no empty step.
  if (FTextFile->SwapLinesAbove()) AddUndoStep(u"Lines swapped");
}

void TTextEditor::SwapLinesBelow() {
  TypeTimerEnd();
  if (FTextFile->SwapLinesBelow()) AddUndoStep(u"Lines swapped");
}

// The three indent commands record their step unconditionally, unlike the swaps above.
void TTextEditor::AddIndent() {
  TypeTimerEnd();
  FTextFile->AddIndent();
  AddUndoStep(u"Indent increased");
}

void TTextEditor::RemoveIndent() {
  TypeTimerEnd();
  FTextFile->RemoveIndent();
  AddUndoStep(u"Indent decreased");
}

void TTextEditor::RemoveAllIndent() {
  TypeTimerEnd();
  FTextFile->RemoveAllIndent();
  AddUndoStep(u"Indent removed");
}

void TTextEditor::ReplaceCodepoint() {
  TypeTimerEnd();
  if (FTextFile->ReplaceCodepoint()) AddUndoStep(u"Unicode codepoint replaced by character");
}
