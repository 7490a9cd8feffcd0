// The document's lines, classes, geometry, modes, lifecycle, bookmarks and its notification protocol.
#include "TextFile.h"

#include <algorithm>
#include <clocale>
#include <cstdlib>
#include <cwchar>
#include <locale.h>
#include <string>

#include "QBCharClass.h"
#include "QBFormat.h"
#include "TextLines.h"

namespace {

// Joins lines in GetPlainText and splits them in SetPlainText. The length methods count a break as
// a literal 2, so the separator's length cannot change without changing them too.
const String CRLF = u"\r\n";
// Marks an empty bookmark slot. The Bm rules below must skip it, or an edit would shift the -1
// coordinates and turn an empty slot into a false bookmark.
constexpr TPoint NoBookmark{-1, -1};

// The counter is shared by the whole process. It returns to 1 after INT32_MAX, because going one
// further would overflow a signed integer.
int32_t NextNewFileNumber() {
  static int32_t Counter = 1;
  const int32_t N = Counter;
  Counter = Counter == INT32_MAX ? 1 : Counter + 1;
  return N;
}

// The no-break spaces U+00A0, U+2007 and U+202F are absent, so text is not wrapped at them by
// default.
const char16_t DefaultWrapAt[] = u"\u0009\u0020\u1680\u2000\u2001\u2002\u2003\u2004\u2005\u2006\u2008\u2009\u200A"
                                 u"\u205F\u3000\u180E\u200B\u200C\u200D\u002D\u00AD\u2010\u2013\u2014;:@?=>)]}";

}  // namespace

String DefaultWrapChars() { return DefaultWrapAt; }

namespace {

// The user's collation (from the environment), or code point order when it cannot be had.
locale_t UserCollation() {
  // A function-local static, so the locale is created once, on the first comparison, and kept
  // until the process ends.
  static const locale_t L = [] {
    locale_t U = newlocale(LC_COLLATE_MASK, "", static_cast<locale_t>(nullptr));
    return U ? U : newlocale(LC_COLLATE_MASK, "C", static_cast<locale_t>(nullptr));
  }();
  return L;
}

// Builds one wide character per code point: CharUnitsAt steps over both halves of a surrogate
// pair. This relies on a wchar_t wide enough for any code point.
std::wstring LowerWide(const String& S) {
  const String L = TextToLower(S);
  std::wstring W;
  for (size_t i = 0; i < L.size(); i += CharUnitsAt(L, i)) W.push_back(static_cast<wchar_t>(CodePointAt(L, i)));
  return W;
}

}  // namespace

// Both lines are lowercased before anything is compared, so "Abc" and "aBC" give 0. A sort that
// must separate them needs another LineComparer.
int32_t DefaultLineComparer(const String& LineA, const String& LineB) {
  const std::wstring A = LowerWide(LineA), B = LowerWide(LineB);
  // wcscoll_l stops at the first zero character, so two lines that differ only after one come out
  // equal here and are told apart by the comparison below.
  const int c = wcscoll_l(A.c_str(), B.c_str(), UserCollation());
  if (c != 0) return c < 0 ? -1 : 1;
  // Equal for the collation (embedded zeros included): the code points decide, so the order is total.
  const int d = A.compare(B);
  return d < 0 ? -1 : (d > 0 ? 1 : 0);
}

// The caret handlers are installed before the first line is added, because adding a line moves the
// caret through GotoEOF.
TTextFile::TTextFile() {
  EnsureSwaplistRead();
  LineComparer = DefaultLineComparer;
  Encoding.TextEncoding = TTextEncoding::teUTF8;
  WrapAt = DefaultWrapAt;
  ClearBookmarks();
  // Remembers the caret's column as the desired one unless FPreserveDesiredCol is set, so a move
  // made under that flag can pass through shorter lines without losing the column.
  FCaretPos.OnChange = [this](void*) {
    if (!FPreserveDesiredCol) FDesiredCol = FCaretPos.X();
    if (OnCaretPosChange) OnCaretPosChange(this);
  };
  FCaretPos.OnSelChange = [this](void* Sender, TChangeType T, int32_t D1, int32_t D2, int32_t D3, int32_t D4) {
    if (OnCaretPosSelChange) OnCaretPosSelChange(Sender, T, D1, D2, D3, D4);
  };
  AddLine(String(), String());
}

// ---- Notification protocol ----

void TTextFile::InputError() {
  if (OnInputError) OnInputError(this);
  throw EAbort();
}

void TTextFile::ReadOnlyError() {
  if (OnReadOnlyError) OnReadOnlyError(this);
  throw EAbort();
}

// In console mode only the last line accepts edits; in every mode other than text and console no
// line does.
bool TTextFile::Editable(int32_t LineIndex) const {
  switch (EditMode) {
    case emText: return true;
    case emConsole: return LineIndex == LastIndex();
    default: return false;
  }
}

void TTextFile::CheckEditable(int32_t LineIndex) {
  if (!Editable(LineIndex)) ReadOnlyError();
}

void TTextFile::RequireTextMode() {
  if (EditMode != emText) ReadOnlyError();
}

// The meaning of D1 to D4 depends on T: ctLine carries a line index, ctChar a line and a column,
// ctLineRange the first and last line, and ctFile nothing.
void TTextFile::Change(TChangeType T, int32_t D1, int32_t D2, int32_t D3, int32_t D4) {
  if (OnChange) OnChange(this, T, D1, D2, D3, D4);
}

void TTextFile::LineChange() {
  if (OnLineChange) OnLineChange(this, lctAll, 0);
}

void TTextFile::LineClassChange(int32_t LineIndex) {
  if (OnLineClassChange) OnLineClassChange(this, LineIndex);
}

void TTextFile::LockVisualUpdates() {
  if (OnLockVisualUpdates) OnLockVisualUpdates(this);
}

void TTextFile::UnlockVisualUpdates() {
  if (OnUnlockVisualUpdates) OnUnlockVisualUpdates(this);
}

void TTextFile::BookmarksMoved() {
  if (OnBookmarksMoved) OnBookmarksMoved(this);
}

void TTextFile::ClearFindData() {
  // Taken before the data is emptied, so that the event fires only when there were matches, and
  // its handler already sees the cleared state.
  const bool HadMatches = FFindDataActualLength > 0;
  FFindData.clear();
  FFindDataActualLength = 0;
  FFindResultValid = false;
  if (HadMatches && OnFindDataClear) OnFindDataClear(this);
}

// Call after every edit of the text: match positions refer to the old text and are dropped.
// OnFileModified fires only on the step from unmodified to modified.
void TTextFile::MarkChange() {
  const bool Was = FileModified;
  FileModified = true;
  FRecentlyOpened = false;
  ClearFindData();
  if (!Was && OnFileModified) OnFileModified(this);
}

// ---- Raw line storage: texts and classes move together ----

void TTextFile::InsertRawLines(int32_t At, int32_t Count) {
  FLines.insert(FLines.begin() + At, static_cast<size_t>(Count), String());
  FClasses.insert(FClasses.begin() + At, static_cast<size_t>(Count), String());
}

// The caller must keep At + Count within the line count, since erase does not check it. A Count of
// 0 removes nothing.
void TTextFile::RemoveRawLines(int32_t At, int32_t Count) {
  FLines.erase(FLines.begin() + At, FLines.begin() + At + Count);
  FClasses.erase(FClasses.begin() + At, FClasses.begin() + At + Count);
}

void TTextFile::SwapRawLines(int32_t A, int32_t B) {
  std::swap(FLines[static_cast<size_t>(A)], FLines[static_cast<size_t>(B)]);
  std::swap(FClasses[static_cast<size_t>(A)], FClasses[static_cast<size_t>(B)]);
}

// The spaces that pad line Y out to column X: a line of width 3 and X = 7 give four, and X = 2
// gives none.
String TTextFile::GapFill(int32_t Y, int32_t X) const {
  return String(static_cast<size_t>(std::max(0, X - GetPhysicalLineWidth(Y))), u' ');
}

// ---- Properties ----

int32_t TTextFile::MaxLineWidth() const {
  size_t W = 0;
  for (const auto& L : FLines) W = std::max(W, L.size());
  return static_cast<int32_t>(W);
}

String TTextFile::LastLine() const { return FLines.empty() ? String() : FLines.back(); }

void TTextFile::SetLastLine(const String& Value) {
  if (FLines.empty())
    AddLine(Value);
  else
    SetLine(LastIndex(), Value);
}

// Uses virtual widths, so a control line adds at most 1 however long its stored text is, and line
// breaks add nothing.
int32_t TTextFile::NumCharacters() const {
  int32_t N = 0;
  for (int32_t i = 0; i < LineCount(); ++i) N += GetVirtualLineWidth(i);
  return N;
}

// Adds two units for each break between lines: "ab" and "c" give 3 + 4 - 2 = 5. The formula
// assumes at least one line.
int32_t TTextFile::VirtualTextLength() const { return NumCharacters() + 2 * LineCount() - 2; }

int32_t TTextFile::PhysicalTextLength() const {
  int32_t N = 0;
  for (const auto& L : FLines) N += static_cast<int32_t>(L.size()) + 2;
  return N - 2;
}

int32_t TTextFile::UsedBookmarkCount() const {
  int32_t N = 0;
  for (int32_t i = 0; i < BookmarkCount; ++i) N += FBookmarks[i] != NoBookmark;
  return N;
}

// ---- Line and character access ----

void TTextFile::SetLine(int32_t Index, const String& Value) {
  CheckEditable(Index);
  LineRef(Index) = Value;
}

// In text mode CheckEditable accepts any index, and the access below is unchecked, so the line
// must exist.
void TTextFile::SetClass(int32_t Index, const String& Value) {
  CheckEditable(Index);
  FClasses[static_cast<size_t>(Index)] = Value;
}

void TTextFile::AppendLine(const String& ALine, const String& AClassName) {
  FLines.push_back(ALine);
  FClasses.push_back(AClassName);
  // Inside BeginAddLine and EndAddLine the line is only stored; EndAddLine then sends one
  // notification for the whole batch.
  if (FMultiAddLineMode > 0) return;
  LineChange();
  Change(ctLine, LastIndex());
  GotoEOF(false);
  MarkChange();
}

// Refuses only read-only mode, so console mode can still append, whereas InsertLine demands text
// mode.
void TTextFile::AddLine(const String& ALine, const String& AClassName) {
  if (EditMode == emReadOnly) ReadOnlyError();
  if (FSingleLine) throw EInvalidOperation(u"Cannot insert line in single-line mode.");
  AppendLine(ALine, AClassName);
}

void TTextFile::BeginAddLine() { ++FMultiAddLineMode; }

void TTextFile::EndAddLine() {
  // Calls may nest, and only the outermost one announces the batch. The first test also stops an
  // unmatched call from driving the counter below zero.
  if (FMultiAddLineMode <= 0 || --FMultiAddLineMode > 0) return;
  LineChange();
  Change(ctFile);
  GotoEOF(false);
  MarkChange();
}

void TTextFile::InsertLine(const String& ALine, const String& AClassName, int32_t LineIndex) {
  if (EditMode != emText) ReadOnlyError();
  if (FSingleLine) throw EInvalidOperation(u"Cannot insert line in single-line mode.");
  // An index out of range is moved to the nearest end: -5 inserts at the top, and one past the
  // count appends.
  LineIndex = std::clamp(LineIndex, 0, LineCount());
  InsertRawLines(LineIndex, 1);
  LineRef(LineIndex) = ALine;
  FClasses[static_cast<size_t>(LineIndex)] = AClassName;
  BmLines(LineIndex, 1, true);
  LineChange();
  LineClassChange(LineIndex);
  FCaretPos.SetPoint(static_cast<int32_t>(ALine.size()), LineIndex, false);
  // The range runs to the last line because every line below the new one has changed its index.
  Change(ctLineRange, LineIndex, LastIndex());
  MarkChange();
}

bool TTextFile::IsControlLine(int32_t LineIndex) const {
  return LineExists(LineIndex) && GetClass(LineIndex) == ControlLineClass;
}

// Gives a space for any position outside the text and for control lines, so callers can read past
// a line's end without testing first.
char16_t TTextFile::GetChar(int32_t Y, int32_t X) const {
  if (!LineExists(Y) || X < 0 || X >= GetVirtualLineWidth(Y) || IsControlLine(Y)) return u' ';
  return UnsafeGetChar(Y, X);
}

void TTextFile::SetChar(int32_t Y, int32_t X, char16_t Value) {
  if (!CharacterExists(Y, X)) return;
  LineRef(Y)[static_cast<size_t>(X)] = Value;
  Change(ctChar, Y, X);
  MarkChange();
}

String TTextFile::CurrentLine() const { return LineExists(FCaretPos.Y()) ? GetLine(FCaretPos.Y()) : String(); }

// The caret may stand beyond the end of the line, so its column is clamped. LineToRight clamps
// alike, and the two parts always add up to the current line.
String TTextFile::LineToLeft() const {
  const String L = CurrentLine();
  return L.substr(0, static_cast<size_t>(std::clamp(FCaretPos.X(), 0, static_cast<int32_t>(L.size()))));
}

String TTextFile::LineToRight() const {
  const String L = CurrentLine();
  return L.substr(static_cast<size_t>(std::clamp(FCaretPos.X(), 0, static_cast<int32_t>(L.size()))));
}

int32_t TTextFile::IndexOf(StringView ALine) const {
  for (int32_t i = 0; i < LineCount(); ++i)
    if (GetLine(i) == ALine) return i;
  return -1;
}

int32_t TTextFile::IndexOfText(StringView ALine) const {
  const String Key = TextToLower(ALine);
  for (int32_t i = 0; i < LineCount(); ++i)
    if (TextToLower(GetLine(i)) == Key) return i;
  return -1;
}

// An exact match anywhere beats an earlier one that differs in case: with lines "ABC" and "abc",
// looking for "abc" gives 1, not 0.
int32_t TTextFile::IndexOfText2(StringView ALine) const {
  const int32_t i = IndexOf(ALine);
  return i >= 0 ? i : IndexOfText(ALine);
}

// Reads the control's number after the two marker units: an optional minus and decimal digits, so
// "-12" there reports -12. If anything else follows, it returns false and leaves the line
// untouched.
bool TTextFile::DeleteControlAtLine(int32_t LineIndex) {
  if (!IsControlLine(LineIndex)) return false;
  const String& L = GetLine(LineIndex);
  if (L.size() < 3) return false;
  size_t i = 2;
  const bool Negative = L[i] == u'-';
  if (Negative) ++i;
  if (i >= L.size()) return false;
  int64_t Id = 0;
  for (; i < L.size(); ++i) {
    if (L[i] < u'0' || L[i] > u'9') return false;
    Id = Id * 10 + (L[i] - u'0');
    // Tested after each digit, so the 64-bit value cannot overflow however long the line is.
    // INT32_MIN is refused too, since its magnitude exceeds INT32_MAX.
    if (Id > INT32_MAX) return false;
  }
  // The line itself stays as an empty ordinary line, so no line index or bookmark has to move.
  LineRef(LineIndex).clear();
  FClasses[static_cast<size_t>(LineIndex)].clear();
  if (OnControlRemoved) OnControlRemoved(this, static_cast<int32_t>(Negative ? -Id : Id));
  LineClassChange(LineIndex);
  return true;
}

String TTextFile::ControlText(int32_t LineIndex) const {
  String Text = u"Control";
  if (OnGetControlText) {
    // The default text serves only when there is no handler; a handler that sets nothing yields an
    // empty string.
    Text.clear();
    OnGetControlText(const_cast<TTextFile*>(this), LineIndex, Text);
  }
  return Text;
}

// ---- Geometry ----

int32_t TTextFile::GetVirtualLineWidth(int32_t Index) const {
  const int32_t W = GetPhysicalLineWidth(Index);
  return GetClass(Index) == ControlLineClass ? std::min(W, 1) : W;
}

// Counts characters without breaks: with "ab" and "cde", the point X = 1, Y = 1 gives 3.
// GetPhysicalIndexOfPoint adds two per break and gives 5; GetPhysicalPhysicalIndexOfPoint also
// counts control lines at their full stored width.
int32_t TTextFile::GetIndexOfPoint(TPoint APoint) const {
  int32_t N = 0;
  for (int32_t i = 0; i < APoint.Y && i < LineCount(); ++i) N += GetVirtualLineWidth(i);
  return N + APoint.X;
}

int32_t TTextFile::GetPhysicalIndexOfPoint(TPoint APoint) const {
  int32_t N = 0;
  for (int32_t i = 0; i < APoint.Y && i < LineCount(); ++i) N += GetVirtualLineWidth(i) + 2;
  return N + APoint.X;
}

int32_t TTextFile::GetPhysicalPhysicalIndexOfPoint(TPoint APoint) const {
  int32_t N = 0;
  for (int32_t i = 0; i < APoint.Y && i < LineCount(); ++i) N += GetPhysicalLineWidth(i) + 2;
  return N + APoint.X;
}

TPoint TTextFile::GetPointOfIndex(int32_t Index) const {
  if (Index < 0) throw Exception(Format(u"TTextFile: Invalid character index %d.", Index));
  int32_t Sum = 0;
  for (int32_t i = 0; i < LineCount(); ++i) {
    const int32_t W = GetVirtualLineWidth(i);
    if (Sum + W > Index) return {Index - Sum, i};
    Sum += W;
  }
  return {Index - Sum, -1};
}

// ---- Plain text and modes ----

size_t TTextFile::PlainTextLength() const {
  // The size is unsigned, so the empty case is split off before 1 is subtracted.
  size_t N = FLines.empty() ? 0 : 2 * (FLines.size() - 1);
  for (const String& L : FLines) N += L.size();
  return N;
}

void TTextFile::AppendPlainText(String& R) const {
  R.reserve(R.size() + PlainTextLength());
  for (size_t i = 0; i < FLines.size(); ++i) {
    // The break goes before every line but the first, so the text does not end with an extra one.
    if (i) R += CRLF;
    R += FLines[i];
  }
}

String TTextFile::GetPlainText() const {
  String R;
  AppendPlainText(R);
  return R;
}

void TTextFile::SetPlainText(StringView Value) {
  SplitLines(Value, CRLF, FLines);
  // The classes are rebuilt at the new size, because both vectors must always have the same
  // length.
  FClasses.assign(FLines.size(), String());
  if (ControlAware)
    for (size_t i = 0; i < FLines.size(); ++i)
      if (FLines[i].size() >= 2 && FLines[i][0] == u'\uFFFC' && FLines[i][1] == u'\uFFFF') FClasses[i] = ControlLineClass;
  LineChange();
  Change(ctFile);
  if (FSingleLine)
    GotoSOF(false);
  else
    GotoEOF(false);
  MarkChange();
}

// Takes the lines by swapping, so the caller's vectors hold the old text and classes afterwards.
// An empty list becomes one empty line, and classes are padded or cut to match. The file is not
// marked as modified here.
void TTextFile::ReplaceLines(std::vector<String>& ALines, std::vector<String>& AClasses) {
  if (ALines.empty()) ALines.emplace_back();
  AClasses.resize(ALines.size());
  ClearFindData();
  FLines.swap(ALines);
  FClasses.swap(AClasses);
  FCaretPos.Reset();
  LineChange();
  Change(ctFile);
  GotoSOF(false);
}

void TTextFile::SetSingleLine(bool Value) {
  if (Value == FSingleLine) return;
  // Set before SetPlainText runs, because that method reads it to decide between the start and the
  // end of the text for the caret.
  FSingleLine = Value;
  if (Value) {
    if (LineCount() > 1) {
      String T = GetPlainText();
      // Each break becomes two visible symbols, so "a", break, "b" turns into one line of four
      // units. The replacement is as long as the break, so the search can go on at p + 2. Leaving
      // single-line mode does not bring the breaks back.
      for (size_t p = T.find(CRLF); p != String::npos; p = T.find(CRLF, p + 2)) T.replace(p, 2, u"\u240D\u240A");
      SetPlainText(T);
    }
    SetCaretAfterEOL(false);
  }
}

void TTextFile::SetCaretAfterEOL(bool Value) {
  if ((Value && FSingleLine) || Value == FCaretAfterEOL) return;
  FCaretAfterEOL = Value;
  // A caret left beyond the line's end would no longer be allowed, so it is pulled back to the
  // end.
  if (!Value && LineExists(FCaretPos.Y()) && BeyondEOL()) FCaretPos.SetX(GetVirtualLineWidth(FCaretPos.Y()), false);
}

// ---- Lifecycle ----

void TTextFile::NewFile() {
  ClearFindData();
  ClearUndoHistory();
  FLines.clear();
  FClasses.clear();
  ClearBookmarks();
  FileModified = false;
  FRecentlyOpened = false;
  ControlAware = false;
  FileName = Format(u"New file %d", NextNewFileNumber());
  // Resets the byte-order mark flag and the line break type as well. The structure defaults to
  // ASCII, hence the UTF-8 assignment after it.
  Encoding = TTextFileFormatInfo();
  Encoding.TextEncoding = TTextEncoding::teUTF8;
  EncodingFallback = false;
  FLines.emplace_back();
  FClasses.emplace_back();
  FCaretPos.Reset();
  LineChange();
  Change(ctFile);
  GotoEOF(false);
}

void TTextFile::Clear() {
  if (EditMode != emText) InputError();
  ClearFindData();
  FLines.clear();
  FClasses.clear();
  ClearBookmarks();
  // Appended without the single-line refusal: a cleared single-line field keeps its one line.
  AppendLine(String(), String());
  Change(ctPostFile, 0);
  MarkChange();
}

void TTextFile::TruncateFileAt(int32_t Line, int32_t Col) {
  RequireTextMode();
  if (Line < 0 || (Line == 0 && Col <= 0)) return Clear();
  if (Line > LastIndex() || (Line == LastIndex() && Col >= GetPhysicalLineWidth(Line))) return;
  RemoveRawLines(Line + 1, LastIndex() - Line);
  if (GetPhysicalLineWidth(Line) > Col) LineRef(Line).resize(static_cast<size_t>(std::max(Col, 0)));
  LineChange();
  Change(ctFile);
  GotoEOF(false);
  LineClassChange(LastIndex());
  MarkChange();
  // Comes last because it compares bookmarks with the final line count and widths.
  RemoveGhostBookmarks();
}

// ---- Bookmarks ----

// The table has fixed indexes; a wrong one is a caller's fault and must not write outside it.
static void CheckBookmarkIndex(int32_t Index) {
  if (Index < -1 || Index > 16) throw Exception(Format(u"Assertion failed: bookmark index %d (TextEditor)", Index));
}

void TTextFile::AddBookmark(int32_t AIndex, TPoint APoint) {
  CheckBookmarkIndex(AIndex);
  FBookmarks[AIndex] = APoint;
}

void TTextFile::AddBookmark(int32_t AIndex) { AddBookmark(AIndex, FCaretPos.Data()); }

// Takes the first free slot from 0 upwards. A result of -1 means that none was free; do not pass
// it on as an index, because the other methods accept -1 as a slot.
int32_t TTextFile::AddBookmark(TPoint APoint) {
  for (int32_t i = 0; i < BookmarkCount; ++i)
    if (FBookmarks[i] == NoBookmark) {
      FBookmarks[i] = APoint;
      return i;
    }
  return -1;
}

int32_t TTextFile::AddBookmark() { return AddBookmark(FCaretPos.Data()); }

TPoint TTextFile::GetBookmark(int32_t Index) const {
  CheckBookmarkIndex(Index);
  return FBookmarks[Index];
}

// Unlike GetBookmark, a wrong index gives false instead of an exception, as does an empty slot or
// a position the caret may not take.
bool TTextFile::GotoBookmark(int32_t AIndex) {
  if (AIndex < -1 || AIndex > 16) return false;
  const TPoint P = FBookmarks[AIndex];
  if (P == NoBookmark || !ValidCaretPos(P)) return false;
  FCaretPos.SetPoint(P, false);
  return true;
}

void TTextFile::ClearBookmarks() { FBookmarks.Points.fill(NoBookmark); }

// Drops bookmarks whose line is gone or whose column is past the line's width. A column equal to
// the width, just after the last character, is kept.
bool TTextFile::RemoveGhostBookmarks() {
  bool Any = false;
  for (auto& P : FBookmarks.Points)
    if (P != NoBookmark && (!LineExists(P.Y) || P.X > GetVirtualLineWidth(P.Y))) {
      P = NoBookmark;
      Any = true;
    }
  if (Any) BookmarksMoved();
  return Any;
}

// The rules by which bookmarks follow edits; empty entries never match.

bool TTextFile::BmSplit(TPoint P) {
  bool Any = false;
  for (auto& B : FBookmarks.Points) {
    if (B == NoBookmark) continue;
    if (B.Y == P.Y && B.X >= P.X) {
      B = {B.X - P.X, B.Y + 1};
      Any = true;
    } else if (B.Y > P.Y) {
      ++B.Y;
      Any = true;
    }
  }
  if (Any) BookmarksMoved();
  return Any;
}

bool TTextFile::BmRegionMove(TPoint P, TPoint Q) {
  bool Any = false;
  for (auto& B : FBookmarks.Points) {
    if (B == NoBookmark) continue;
    if (B.Y == P.Y && B.X >= P.X) {
      B = {B.X + Q.X - P.X, B.Y + Q.Y - P.Y};
      Any = true;
    } else if (B.Y > P.Y) {
      B.Y += Q.Y - P.Y;
      Any = true;
    }
  }
  if (Any) BookmarksMoved();
  return Any;
}

// Shifts bookmarks on line Y from column C onwards by D. With Event false the caller can combine
// several rules and must announce the move itself.
bool TTextFile::BmShift(int32_t Y, int32_t C, int32_t D, bool Event) {
  bool Any = false;
  for (auto& B : FBookmarks.Points)
    if (B != NoBookmark && B.Y == Y && B.X >= C && D != 0) {
      B.X = std::max(B.X + D, 0);  // a bookmark inside deleted text stays on its line
      Any = true;
    }
  if (Any && Event) BookmarksMoved();
  return Any;
}

// The reverse of BmSplit: W must be the width of line Y before the join. With W = 4, column 2 of
// the next line becomes column 6 of line Y.
bool TTextFile::BmJoin(int32_t Y, int32_t W) {
  bool Any = false;
  for (auto& B : FBookmarks.Points) {
    if (B == NoBookmark) continue;
    if (B.Y == Y + 1) {
      B = {B.X + W, Y};
      Any = true;
    } else if (B.Y > Y + 1) {
      --B.Y;
      Any = true;
    }
  }
  if (Any) BookmarksMoved();
  return Any;
}

// Moves bookmarks from line L downwards by K and drops none, so when lines are deleted, their own
// bookmarks must go first.
bool TTextFile::BmLines(int32_t L, int32_t K, bool Event) {
  bool Any = false;
  for (auto& B : FBookmarks.Points)
    if (B != NoBookmark && B.Y >= L && K != 0) {
      B.Y += K;
      Any = true;
    }
  if (Any && Event) BookmarksMoved();
  return Any;
}

bool TTextFile::BmSelectionRemoved(TSelectionType T, TPoint F, TPoint S) {
  bool Any = false;
  for (auto& B : FBookmarks.Points) {
    if (B == NoBookmark) continue;
    // Bookmarks inside the removed region are deleted before any shifting, so the branches below
    // only meet those that survive.
    if (IsCharInRgn(B, T, F, S)) {
      B = NoBookmark;
      Any = true;
    } else if (T == stLineBased) {
      if (B.Y == S.Y && B.X >= S.X) {
        B = {B.X + F.X - S.X, B.Y + F.Y - S.Y};
        Any = true;
      } else if (B.Y > S.Y && F.Y != S.Y) {
        B.Y += F.Y - S.Y;
        Any = true;
      }
    } else if (B.Y >= F.Y && B.Y <= S.Y && B.X >= S.X && F.X != S.X) {
      // In the other selection type each row loses the same columns and no line disappears: with
      // F.X = 2 and S.X = 5, column 8 becomes 5.
      B.X += F.X - S.X;
      Any = true;
    }
  }
  if (Any) BookmarksMoved();
  return Any;
}

bool TTextFile::BmShiftLines(int32_t F, int32_t S, int32_t D) {
  bool Any = false;
  for (auto& B : FBookmarks.Points)
    if (B != NoBookmark && B.Y >= F && B.Y <= S && D != 0) {
      B.X += D;
      Any = true;
    }
  if (Any) BookmarksMoved();
  return Any;
}

// A bookmark pushed past the left edge is dropped: column 2 with D = -4 disappears, where BmShift
// would keep it at 0. No event is raised, so the caller must announce a true result.
bool TTextFile::BmShiftRemove(int32_t Y, int32_t D) {
  bool Any = false;
  for (auto& B : FBookmarks.Points)
    if (B != NoBookmark && B.Y == Y && D != 0) {
      B.X += D;
      if (B.X < 0) B = NoBookmark;
      Any = true;
    }
  return Any;
}

// Counterpart of SwapRawLines. The two cases exclude each other, so a bookmark just moved to J is
// not moved back to I.
bool TTextFile::BmSwap(int32_t I, int32_t J, bool Event) {
  bool Any = false;
  for (auto& B : FBookmarks.Points) {
    if (B == NoBookmark) continue;
    if (B.Y == I) {
      B.Y = J;
      Any = true;
    } else if (B.Y == J) {
      B.Y = I;
      Any = true;
    }
  }
  if (Any && Event) BookmarksMoved();
  return Any;
}

// Neither raises an event nor moves later lines; the caller follows up with those steps when the
// result or the edit calls for them.
bool TTextFile::BmDropLine(int32_t Y) {
  bool Any = false;
  for (auto& B : FBookmarks.Points)
    if (B != NoBookmark && B.Y == Y) {
      B = NoBookmark;
      Any = true;
    }
  return Any;
}
