// The editor's document: lines with line classes, caret and selection, bookmarks and change events.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <unordered_map>
#include <vector>

#include "CaretPos.h"
#include "EditorState.h"
#include "EditorSupport.h"
#include "QBException.h"
#include "QBGeometry.h"
#include "QBStrTransforms.h"  // TChrTransformFunc and the editor's character transforms
#include "QBString.h"
#include "TextEncodings.h"
#include "Swaplist.h"
#include "UndoHistory.h"

enum TEditMode : uint8_t { emText, emConsole, emReadOnly };
enum TLineChangeType : uint8_t { lctAll, lctAppend, lctChangeFrom };

using TLineChangeEvent = std::function<void(void* Sender, TLineChangeType ChangeType, int32_t From)>;
using TControlEvent = std::function<void(void* Sender, int32_t ControlID)>;
using TLineEvent = std::function<void(void* Sender, int32_t LineIndex)>;
using TGetControlTextEvent = std::function<void(void* Sender, int32_t LineIndex, String& ControlText)>;
using TLineComparer = std::function<int32_t(const String& LineA, const String& LineB)>;
using TPointArray = std::vector<TPoint>;

// A range from A inclusive to B exclusive.
struct TTextSpan {
  TPoint A;
  TPoint B;
};
using TFindData = std::vector<TTextSpan>;

struct TFilterOptions {
  bool RemoveMatchingLines = false;
  String Contains;
  String StartsWith;
  String EndsWith;
  bool MatchCase = false;
};

enum TFileStatisticsFlag : uint8_t { fsfCharTypes, fsfLines, fsfWords, fsSourceCode, fsCaseSensitive };

// A set of statistics flags: bit n stands for ordinal n.
class TFileStatisticsFlags {
 public:
  constexpr TFileStatisticsFlags() = default;
  constexpr TFileStatisticsFlags(std::initializer_list<TFileStatisticsFlag> Members) {
    for (TFileStatisticsFlag f : Members) FBits |= static_cast<uint8_t>(1u << f);
  }
  constexpr bool Contains(TFileStatisticsFlag f) const { return (FBits >> f) & 1; }
  constexpr bool Empty() const { return FBits == 0; }
  friend constexpr bool operator==(TFileStatisticsFlags, TFileStatisticsFlags) = default;

 private:
  uint8_t FBits = 0;
};

struct TFileStatistics {
  TFileStatisticsFlags Flags;
  int32_t NumLines = 0;
  int32_t NumChars = 0;
  int32_t NumLetters = 0;
  int32_t NumDigits = 0;
  int32_t NumWhitespace = 0;
  int32_t NumPunctuation = 0;
  int32_t MaxLineLength = 0;
  double AvgLineLength = 0;
  std::vector<int32_t> LineLengthDistr;
  int32_t NumWords = 0;
  int32_t MaxWordLength = 0;
  double AvgWordLength = 0;
  std::vector<int32_t> WordLengthDistr;
  void Clear() { *this = TFileStatistics(); }
};

class TWordFreqItem {
 public:
  TWordFreqItem(const String& AInNaturalCase, bool AIsLower, int64_t ACount)
      : Count(ACount), InNaturalCase(AInNaturalCase), IsLower(AIsLower) {}
  int64_t Count;
  String InNaturalCase;  // the form of the word that is shown
  bool IsLower;          // InNaturalCase is the all-lower-case form
};
// The caller's table of word frequencies; it owns its items.
using TWordFreqDictionary = std::unordered_map<String, std::unique_ptr<TWordFreqItem>>;

QB_DECLARE_EXCEPTION(ETextFileStreamError, Exception)

// The class of a control line, and the mark its text starts with.
inline constexpr char16_t ControlLineClassChr = u'\uFFFF';
inline const String ControlLineClass = String(1, ControlLineClassChr);

// The 33 characters a new document wraps at (word wrap and the editor's WrapAtRestore).
String DefaultWrapChars();

// Case-insensitive line order: the default comparer of sorting.
int32_t DefaultLineComparer(const String& LineA, const String& LineB);

class TTextFile {
 public:
  TChangeEvent OnChange;
  TNotifyEvent OnCaretPosChange;
  TChangeEvent OnCaretPosSelChange;
  TNotifyEvent OnInputError;
  TNotifyEvent OnReadOnlyError;
  TNotifyEvent OnFileModified;
  TNotifyEvent OnFindDataClear;
  TLineChangeEvent OnLineChange;
  TControlEvent OnControlRemoved;
  TLineEvent OnLineClassChange;
  TGetControlTextEvent OnGetControlText;
  TNotifyEvent OnBookmarksMoved;
  TNotifyEvent OnLockVisualUpdates;
  TNotifyEvent OnUnlockVisualUpdates;

  TTextFile();
  TTextFile(const TTextFile&) = delete;
  TTextFile& operator=(const TTextFile&) = delete;

  // Properties.
  TCaretPos& CaretPos() { return FCaretPos; }
  const TCaretPos& CaretPos() const { return FCaretPos; }
  TLineComparer LineComparer;
  bool SortReverseOrder = false;
  int32_t LineCount() const { return static_cast<int32_t>(FLines.size()); }
  int32_t GetLineCount() const { return LineCount(); }
  int32_t LogicalLineCount() const { return Empty() ? 0 : LineCount(); }
  int32_t MaxLineWidth() const;
  int32_t GetMaxLineWidth() const { return MaxLineWidth(); }
  String LastLine() const;
  void SetLastLine(const String& Value);
  bool CaretAfterEOL() const { return FCaretAfterEOL; }
  void SetCaretAfterEOL(bool Value);
  bool AutoIndent = false;
  int32_t IndentSize = 2;
  TEditMode EditMode = emText;
  bool FileModified = false;
  String FileName;
  int32_t NumCharacters() const;
  int32_t GetNumCharacters() const { return NumCharacters(); }
  int32_t VirtualTextLength() const;
  int32_t GetVirtualTextLength() const { return VirtualTextLength(); }
  int32_t PhysicalTextLength() const;
  String PlainText() const { return GetPlainText(); }
  String GetPlainText() const;
  // The length of PlainText, and PlainText appended to R (one allocation at most).
  size_t PlainTextLength() const;
  void AppendPlainText(String& R) const;
  void SetPlainText(StringView Value);
  // Every line replaced at once by ready-made lines and their classes (as many; empty ones for none), for a view
  // filled from elsewhere: the previous lines and classes come back in their place, so the caller frees them where
  // it likes (a view of millions of lines is built and dropped off the GUI thread). No undo step, no modified flag;
  // the caret goes to the start.
  void ReplaceLines(std::vector<String>& ALines, std::vector<String>& AClasses);
  int32_t FindCount() const { return FFindDataActualLength; }
  bool SingleLine() const { return FSingleLine; }
  void SetSingleLine(bool Value);
  bool ControlAware = false;
  static constexpr int32_t BookmarkCount = 17;
  int32_t GetBookmarkCount() const { return BookmarkCount; }
  int32_t UsedBookmarkCount() const;
  int32_t GetUsedBookmarkCount() const { return UsedBookmarkCount(); }
  bool HasBookmarks() const { return UsedBookmarkCount() > 0; }
  String WrapAt;
  TTextFileFormatInfo Encoding;
  // The last load found bytes that the encoding asked for (or detected) does not keep, and read the file byte for
  // byte in the ANSI code page instead, which a save writes back; hosts tell the user.
  bool EncodingFallback = false;
  bool RecentlyOpened() const { return FRecentlyOpened; }
  bool StrictReadOnly = false;
  bool UseLineClasses = false;

  // Line and character access.
  const String& GetLine(int32_t Index) const { return FLines[static_cast<size_t>(Index)]; }
  const String& GetClass(int32_t Index) const { return FClasses[static_cast<size_t>(Index)]; }
  void SetLine(int32_t Index, const String& Value);
  void SetClass(int32_t Index, const String& Value);
  void AddLine(const String& ALine) { AddLine(ALine, String()); }
  void AddLine(const String& ALine, const String& AClassName);
  void BeginAddLine();
  void EndAddLine();
  void InsertLine(const String& ALine, int32_t LineIndex) { InsertLine(ALine, String(), LineIndex); }
  void InsertLine(const String& ALine, const String& AClassName, int32_t LineIndex);
  char16_t GetChar(int32_t Y, int32_t X) const;
  char16_t UnsafeGetChar(int32_t Y, int32_t X) const { return FLines[static_cast<size_t>(Y)][static_cast<size_t>(X)]; }
  void SetChar(int32_t Y, int32_t X, char16_t Value);
  bool LineExists(int32_t LineIndex) const { return LineIndex >= 0 && LineIndex < LineCount(); }
  bool LineIsEmpty(int32_t LineIndex) const { return GetLine(LineIndex).empty(); }
  bool Empty() const { return FLines.empty() || (FLines.size() == 1 && FLines[0].empty()); }
  String CurrentLine() const;
  String LineToLeft() const;
  String LineToRight() const;
  std::vector<String> LineArray() const { return FLines; }
  int32_t IndexOf(StringView ALine) const;
  int32_t IndexOfText(StringView ALine) const;
  int32_t IndexOfText2(StringView ALine) const;
  bool DeleteControlAtLine(int32_t LineIndex);
  bool IsControlLine(int32_t LineIndex) const;
  // What OnGetControlText gives for the line, or "Control".
  String ControlText(int32_t LineIndex) const;

  // Geometry and index conversion.
  int32_t GetPhysicalLineWidth(int32_t Index) const { return static_cast<int32_t>(GetLine(Index).size()); }
  int32_t GetVirtualLineWidth(int32_t Index) const;
  int32_t GetIndexOfPoint(TPoint APoint) const;
  int32_t GetPhysicalIndexOfPoint(TPoint APoint) const;
  int32_t GetPhysicalPhysicalIndexOfPoint(TPoint APoint) const;
  TPoint GetPointOfIndex(int32_t Index) const;

  // Document lifecycle.
  void NewFile();
  // NewFile, then the first version "Document created".
  void NewFileAndInitUndo();
  // Without Encoding the file's encoding is detected. ClassAware lines read as U+FFFE class U+FFFE text.
  void LoadFromFile(const String& AFileName, const TEncoding* AEncoding = nullptr, bool ClassAware = false);
  void LoadFromFileAndInitUndo(const String& AFileName, const TEncoding* AEncoding = nullptr);
  void SaveToFile(const String& AFileName, bool ATrimRight, bool AExport);
  void Clear();
  void TruncateFileAt(int32_t Line, int32_t Col);
  // Discards the matches of the last search.
  void ClearFindData();

  // The document state stream ("ZTES"): text, classes, caret, bookmarks, flags, view state and history.
  void SaveToStream(TStream* AStream) const;
  void LoadFromStream(TStream* AStream);
  // The stream in a new block the caller frees with delete[].
  void CreateDataStream(uint8_t*& Data, uint64_t& Len) const;
  void LoadFromBuffer(const void* Data, uint64_t Len);
  TEditorState& EditorState() { return *FEditorState; }
  const TEditorState& EditorState() const { return *FEditorState; }
  // Takes over a state; null gives a fresh one.
  void SetEditorState(std::unique_ptr<TEditorState> Value);

  // Find, replace, word wrap and statistics.
  int32_t Find(const TFindQuery& AFindData, bool AInternal = false);
  TTextSpan GetFindData(int32_t Index) const { return FFindData.at(static_cast<size_t>(Index)); }
  const TFindQuery& FindQuery() const { return FFindQuery; }
  int32_t ReplaceAll(const String& ReplaceText, bool SelOnly);
  bool IsWrappable(char16_t AChar) const { return WrapAt.find(AChar) != String::npos; }
  void FindWhereToWrap(int32_t ALineIndex, int32_t MaxLength, std::vector<int32_t>& AWrapList) const;
  void WordWrap(int32_t ALineLength, bool ANice, char16_t AChr);
  TFileStatistics GetFileStatistics(TFileStatisticsFlags AFileStatisticsFlags, TWordFreqDictionary* AWordFreqs);
  int32_t NumCharsOfType(const std::function<bool(char32_t)>& ATest) const;
  int32_t GetControlCharCount() const;
  int32_t GetNoncharacterCount() const;
  std::vector<int32_t> GetUnicodeBlockStatistics() const;
  TPoint MatchBracket(TPoint BracketPoint) const;
  bool GetURLAtCaret(String& AURL) const;

  // Bookmarks.
  void AddBookmark(int32_t AIndex, TPoint APoint);
  void AddBookmark(int32_t AIndex);
  int32_t AddBookmark(TPoint APoint);
  int32_t AddBookmark();
  TPoint GetBookmark(int32_t Index) const;
  bool GotoBookmark(int32_t AIndex);
  void ClearBookmarks();
  bool RemoveGhostBookmarks();

  // Caret queries.
  bool HasSelection() const { return FCaretPos.Data() != FCaretPos.SelEnd(); }
  bool SelectionIsMultiline() const { return FCaretPos.Y() != FCaretPos.SelEnd().Y; }
  bool AllSelected() const;
  bool AtEOL() const;
  bool AtOrBeyondEOL() const;
  bool BeyondEOL() const;
  bool AtEOF() const { return AtLastLine() && AtEOL(); }
  bool AtOrBeyondEOF() const { return AtLastLine() && AtOrBeyondEOL(); }
  bool AtLastLine() const { return FCaretPos.Y() == LineCount() - 1; }
  bool AtSOF() const { return FCaretPos.Data() == TPoint{0, 0}; }
  bool ValidCaretPos(TPoint APoint) const;
  bool CharacterExists(int32_t Y, int32_t X) const;
  bool CharacterExists(TPoint P) const { return CharacterExists(P.Y, P.X); }
  bool CharacterExistsEx(int32_t Y, int32_t X) const;
  bool CharacterExistsEx(TPoint P) const { return CharacterExistsEx(P.Y, P.X); }
  static bool IsCharInRgn(int32_t X, int32_t Y, TSelectionType T, TPoint F, TPoint S);
  static bool IsCharInRgn(TPoint P, TSelectionType T, TPoint F, TPoint S) { return IsCharInRgn(P.X, P.Y, T, F, S); }
  bool IsCharSel(int32_t X, int32_t Y) const;
  bool IsCharSel(TPoint P) const { return IsCharSel(P.X, P.Y); }
  bool IsCharFound(int32_t X, int32_t Y) const;
  int32_t GetIndent(int32_t LineIndex) const;
  int32_t GetIndent() const { return GetIndent(FCaretPos.Y()); }

  // Caret movement.
  void GotoSOF(bool Selection = false);
  void GotoEOF(bool Selection = false);
  void GotoBottomRight(bool Selection = false);
  void Home(bool AFile, bool Selection);
  void KEnd(bool AFile, bool Selection);
  void Left(bool Word, bool Selection, bool Block);
  void Right(bool Word, bool Selection, bool Block);
  void Up(bool Selection, bool Block);
  void Down(bool Selection, bool Block);

  // Words.
  int32_t NextWordBoundary() const { return NextWordBoundary(FCaretPos.Y(), FCaretPos.X()); }
  int32_t NextWordBoundary(TPoint P) const { return NextWordBoundary(P.Y, P.X); }
  int32_t NextWordBoundary(int32_t Y, int32_t X) const;
  int32_t PrevWordBoundary() const { return PrevWordBoundary(FCaretPos.Y(), FCaretPos.X()); }
  int32_t PrevWordBoundary(TPoint P) const { return PrevWordBoundary(P.Y, P.X); }
  int32_t PrevWordBoundary(int32_t Y, int32_t X) const;
  bool GetWordBoundary(TPoint Point, int32_t& StartPos, int32_t& EndPos, bool IdentifierChars = false) const;
  bool GetWordBoundary(int32_t& StartPos, int32_t& EndPos, bool IdentifierChars = false) const {
    return GetWordBoundary(FCaretPos.Data(), StartPos, EndPos, IdentifierChars);
  }
  String GetWord(TPoint Point, bool IdentifierChars = false) const;
  String GetWord(bool IdentifierChars = false) const { return GetWord(FCaretPos.Data(), IdentifierChars); }

  // Selection.
  void SelectAll();
  void SelectNone();
  void SelectAllNone();
  void SelectLine(int32_t ALineIndex);
  void SelectLine() { SelectLine(FCaretPos.Y()); }
  void SelectLines(int32_t ALineA, int32_t ALineB);
  bool SelectWord();
  int32_t SelStart() const;
  int32_t GetSelStart() const { return SelStart(); }
  void SetSelStart(int32_t Value);
  int32_t SelLength() const;
  int32_t GetSelLength() const { return SelLength(); }
  void SetSelLength(int32_t Value);
  String SelText() const;
  String GetSelText() const { return SelText(); }
  void SetSelText(StringView Value) { InsertText(Value); }

  // Editing.
  void InsertChar(char16_t AChar, bool Overwrite);
  void InsertText(StringView AText);
  void InsertTextAsBlock(StringView AText);
  void Backspace(bool Word);
  void Delete(bool Word);
  void Return();
  void ClearSelection();
  void ClearLine(int32_t LineIndex);
  void ClearLine() { ClearLine(FCaretPos.Y()); }
  void MultiInsertChar(TPointArray& ACarets, char16_t AChar, bool Overwrite);
  void MultiInsertText(TPointArray& ACarets, StringView AText);
  void MultiBackspace(TPointArray& ACarets);
  void SurroundText(StringView APrefix, StringView APostfix);
  bool ReplaceCodepoint();
  void CutToClipboard();
  void CopyToClipboard();
  bool PasteFromClipboard();
  bool PasteFromClipboardAsBlock();

  // Line and character transformations.
  void AddIndent();
  void RemoveIndent();
  void RemoveAllIndent();
  bool ChrTransform(const TChrTransformFunc& Transformation);
  void ChrTransformText(const TChrTransformFunc& Transformation);
  bool FillWithChar(char16_t AChar);
  bool SwapLines(int32_t FirstLine, int32_t SecondLine);
  bool SwapLinesAbove();
  bool SwapLinesBelow();
  bool Sort(int32_t AFirstLine, int32_t ALastLine, bool BookmarkAware);
  bool Sort(bool BookmarkAware);
  bool SortSelection(bool BookmarkAware);
  bool MakeLinesUnique();
  void Filter(const TFilterOptions& AFilterOptions);
  void TrimRight();
  void TruncateAt(int32_t AFirstLine, int32_t ALastLine, int32_t AIndex, char16_t AChar, bool PreserveChar,
                  bool AReverse);

  // Replacement codes of the process-wide list.
  int32_t SwaplistItemCount() const;
  TSwaplistItem GetSwaplistItem(int32_t Index) const;
  bool CanSwaplist(int32_t& StartPos, int32_t& Index) const;
  void DoSwaplist(int32_t StartPos, int32_t Index);
  bool Swaplist();

  // Undo history.
  void AddUndoRecord(const String& AComment, UNDONAMEID UID);
  void AddUndoRecord() { AddUndoRecord(String(), UID_UNKNOWN); }
  bool CanUndo() const { return FHistory.CanUndo(); }
  bool Undo();
  bool CanRedo() const { return FHistory.CanRedo(); }
  bool Redo();
  bool GotoHistoryVersion(int32_t Index);
  void ClearUndoHistory() { FHistory.Clear(); }
  THistoryManager& HistoryManager() { return FHistory; }
  const TBookmarkList& Bookmarks() const { return FBookmarks; }

 private:
  TFindData FFindData;
  std::vector<String> FLines;
  std::vector<String> FClasses;
  TCaretPos FCaretPos;
  bool FCaretAfterEOL = true;
  int32_t FFindDataActualLength = 0;
  bool FFindResultValid = false;
  bool FSingleLine = false;
  TBookmarkList FBookmarks;
  int32_t FDesiredCol = 0;
  bool FPreserveDesiredCol = false;
  int32_t FMultiAddLineMode = 0;
  bool FRecentlyOpened = false;
  THistoryManager FHistory;
  TFindQuery FFindQuery;
  std::unique_ptr<TEditorState> FEditorState = std::make_unique<TEditorState>();

  void RestoreVersion(const TUndoDataItem& Item);

  friend class TPreserveDesiredCol;

  [[noreturn]] void InputError();
  [[noreturn]] void ReadOnlyError();
  bool Editable(int32_t LineIndex) const;
  void CheckEditable(int32_t LineIndex);
  void RequireTextMode();
  void Change(TChangeType T, int32_t D1 = 0, int32_t D2 = 0, int32_t D3 = 0, int32_t D4 = 0);
  void LineChange();
  void LineClassChange(int32_t LineIndex);
  void LockVisualUpdates();
  void UnlockVisualUpdates();
  void MarkChange();
  void BookmarksMoved();
  void AddFindSpan(TPoint A, TPoint B);
  void AppendLine(const String& ALine, const String& AClassName);
  int32_t LastIndex() const { return LineCount() - 1; }
  String& LineRef(int32_t Index) { return FLines[static_cast<size_t>(Index)]; }
  void InsertRawLines(int32_t At, int32_t Count);
  void RemoveRawLines(int32_t At, int32_t Count);
  void SwapRawLines(int32_t A, int32_t B);
  // Spaces from the line's end up to column X (virtual space).
  String GapFill(int32_t Y, int32_t X) const;
  bool WordChar(int32_t Y, int32_t X, bool IdentifierChars) const;
  void Sorting(int32_t Lo, int32_t Hi, bool BookmarkAware);
  int32_t CompareLines(const String& A, const String& B) const;

  // Bookmarks following edits; each returns whether an entry changed and raises the event if asked.
  bool BmSplit(TPoint P);
  bool BmRegionMove(TPoint P, TPoint Q);
  bool BmShift(int32_t Y, int32_t C, int32_t D, bool Event = true);
  bool BmJoin(int32_t Y, int32_t W);
  bool BmLines(int32_t L, int32_t K, bool Event);
  bool BmSelectionRemoved(TSelectionType T, TPoint F, TPoint S);
  bool BmShiftLines(int32_t F, int32_t S, int32_t D);
  bool BmShiftRemove(int32_t Y, int32_t D);
  bool BmSwap(int32_t I, int32_t J, bool Event);
  bool BmDropLine(int32_t Y);
};
