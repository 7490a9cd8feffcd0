// TTextEditor: the system's multi-line Unicode text control, a Qt scroll area that paints its document itself.
#pragma once

#include <QAbstractScrollArea>
#include <QElapsedTimer>
#include <QFont>
#include <QPointer>

#include <algorithm>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

#include "QBVirtualKeys.h"
#include "BitmapEffects.h"
#include "EditorSupport.h"
#include "FormattingProcessor.h"
#include "PrintSettings.h"
#include "QBGeometry.h"
#include "QBScrollCodes.h"
#include "QBString.h"
#include "QBSysColors.h"
#include "QtPlatformServices.h"
#include "TextFile.h"
#include "ZColors.h"

class QAction;
class QDialog;
class QDrag;
class QLabel;
class QMenu;
class QPainter;
class QPrinter;
class TBalloonTip;

enum TTextFileOwner : uint8_t { tfoEditor, tfoApplication };
enum TScrollBehaviour : uint8_t { sbDefault, sbLine, sbPixel };
enum TBorderType : uint8_t { btNone, btWin32ThinLine, btWin32SunkenEdge, btThemeBorder, btSimpleColor };
enum TSelectionBarBehaviour : uint8_t { sbbAlwaysSelect, sbbNeverSelect, sbbAuto, sbbAutoMixed };
enum TBalloonIconKind : uint8_t { bikNone, bikInfo, bikWarning, bikError, bikInfoLarge, bikWarningLarge, bikErrorLarge };
enum TBalloonPersistence : uint8_t { bpTime, bpScroll, bpCaretPos, bpModify, bpRemain };
enum TTextEditorRegion : uint8_t { terText, terSelectionBar };
enum TInputTransform : uint8_t {
  itNone, itUpperCase, itLowerCase, itSuperscript, itSubscript, itCircled, itParenthesized, itFullStop, itDoublyCircled
};
using THyperlinkEvent = std::function<void(void* Sender, const TLinkRec& ALinkRec)>;
using THyperlinkList = std::vector<std::unique_ptr<THyperlink>>;

// A typed character mapped by an input transform; characters the transform does not list pass unchanged.
char16_t TransformInputChar(char16_t AChar, TInputTransform ATransform);
// The look-alike group (0 hyphens, 1 multiplication signs, 2 double quotes, 3 single quotes) of a character, or -1.
int32_t LookAlikeGroup(char16_t AChar);
// The characters of a look-alike group in the order the character selection offers them; empty for -1.
String LookAlikeChars(int32_t AGroup);

// Printing: the number of steps (lines) a job has; each line printed, answering false to abort the job.
using TProgressStartEvent = std::function<void(void* Sender, int32_t NumSteps)>;
using TProgressEvent = std::function<bool(void* Sender, int32_t CurStep, int32_t NumSteps)>;

using TNotificationMessage = std::function<void(void* Sender, uint32_t MsgID, bool AClear)>;
using TSimpleNotificationMessage = std::function<void(void* Sender, uint32_t MsgID, const String& AStr)>;
// Console mode: the host names the class of new prompt lines, and hears each submitted line (it may change the
// text that enters the history, or refuse the line with NewPrompt := false).
using TCliGetPromptClassEvent = std::function<void(void* Sender, String& AClassName)>;
using TCliInputEvent = std::function<void(void* Sender, String& AInput, bool& NewPrompt)>;
// A typed character before the control acts on it, with the modifiers held: the host may change it or consume it
// (character 0). Ctrl with a letter arrives as the letter's control code (1 for A to 26 for Z).
using TKeyPressEvent = std::function<void(void* Sender, char16_t& AKey, Qt::KeyboardModifiers AModifiers)>;
// A key going down, before the control acts on it: its virtual-key code and the modifiers held. A code set to 0
// consumes the key (the control does nothing with it, and no character follows); any other code leaves the key to
// the control as it came.
using TKeyDownEvent = std::function<void(void* Sender, uint16_t& AKey, Qt::KeyboardModifiers AModifiers)>;
// The virtual-key code of a Qt key: letters and digits by their upper-case character, the keys above, F1 to F24;
// 0 for a key without one.
uint16_t VirtualKeyOfQtKey(int AQtKey);
// The form the history dialog shows its list on (the control's parent window owns it); none: a plain dialog that
// the control sizes and places itself.
using TFormClass = std::function<QDialog*(QWidget* AOwner)>;

// The wheel's scroll distance in pixels (positive scrolls towards the top) for one wheel message; rounding
// halves to even. SPIScrollLines -1 scrolls a client height per notch, other negative counts not at all.
int32_t WheelScrollDistance(TScrollBehaviour ABehaviour, int32_t ASPIScrollLines, int32_t ACellHeight,
                            int32_t AClientHeight, int32_t ADelta, bool AShift);
// Scroll mode holds while exactly one of left Alt and Scroll Lock is on, and Shift is not held.
constexpr bool ScrollModeHolds(bool ALeftAlt, bool AScrollLock, bool AShift) {
  return (ALeftAlt != AScrollLock) && !AShift;
}
// The texts of the notification IDs 1 to 10; empty for any other ID.
String GetNotificationStr(int32_t AMsgID);

// An embedded control of a control line: its ID, the control (owned by the editor) and its size when it was
// received ((0, 0): none recorded).
struct TLineControlRecord {
  int32_t ID = 0;
  std::unique_ptr<QWidget> Control;
  TSize OriginalSize;
};

// The drop effect for the offered actions and the held keys: none without text, copy with Ctrl when allowed,
// else move, else copy.
Qt::DropAction ChooseDropEffect(bool ACompatFmt, Qt::DropActions AAllowed, Qt::KeyboardModifiers AModifiers);

// The text menu, list-box menu or ruler menu a context-menu request opens, and where (client pixels).
// cmkInherited: the request is the scroll bars' (outside the client area); cmkChild: an embedded control's.
enum TContextMenuKind : uint8_t { cmkNone, cmkInherited, cmkMenu, cmkRuler, cmkChild };
struct TContextMenuChoice {
  TContextMenuKind Kind = cmkNone;
  QMenu* Menu = nullptr;
  TPoint At;
};


// Host navigation (Back, Forward and command 281): the command number, and whether it is available now.
using TNavRequestEvent = std::function<void(void* Sender, int32_t AEditorCommand)>;
using TNavRequestEnabledEvent = std::function<void(void* Sender, int32_t AEditorCommand, bool& AEnabled)>;

// A script: editor command words with parameters that are constants or the results of other commands.
enum TParamType : uint8_t { ptConstant, ptCommand };
struct TScriptParam {
  TParamType ParamType = ptConstant;
  int32_t ParamValue = 0;
};
struct TEditorCommand {
  int32_t Verb = 0;
  TScriptParam Param1, Param2, Param3, Param4;
};
using TEditorScript = std::vector<TEditorCommand>;

// Command 271 filters only when its first parameter carries this record tag; the second points to the options.
constexpr intptr_t FilterOptionsTag = 20;

class TTextEditor : public QAbstractScrollArea {
 public:
  explicit TTextEditor(QWidget* AOwner = nullptr);
  ~TTextEditor() override;

  // Events.
  TNotifyEvent OnChange, OnSelChange, OnModified, OnOverwriteChange, OnBookmarksMoved, OnZoomChange, OnFindDataClear;
  THyperlinkEvent OnHyperlinkClick;
  TNotifyEvent OnListBoxChange, OnListBoxSelect;
  TNotificationMessage OnNotification;
  TSimpleNotificationMessage OnSimpleNotification;
  TCliGetPromptClassEvent OnCliGetPromptClass;
  TCliInputEvent OnCliInput;
  TKeyPressEvent OnKeyPress;
  TKeyDownEvent OnKeyDown;

  // Files, lines and line classes. The file operations begin a new undo state; the line operations record none.
  // A failed load leaves a new empty document and passes the error on.
  void LoadFromFile(const String& AFileName, const TEncoding* AEncoding = nullptr);
  void SaveToFile(const String& AFileName, bool ATrimRight = false);
  void NewFile();
  void AddLine(const String& AText, const String& AClassName);
  void AddLine(const String& AText) { AddLine(AText, String()); }
  void AddLine();
  void BeginAddLine();
  void EndAddLine();
  void InsertLine(const String& AText, const String& AClassName, int32_t LineIndex);
  void InsertLine(const String& AText, int32_t LineIndex) { InsertLine(AText, String(), LineIndex); }
  void InsertLine(int32_t LineIndex) { InsertLine(String(), String(), LineIndex); }
  void SetLine(int32_t Index, const String& Value);
  String LastLine() const;
  void SetLastLine(const String& Value);
  std::vector<String> LineArray() const { return FTextFile ? FTextFile->LineArray() : std::vector<String>(); }
  bool RemoveClass(const String& AClassName);
  void ClearClasses();
  void LoadDefaultClasses();
  int32_t ClassCount() const { return static_cast<int32_t>(FClassArray.size()); }
  int32_t GetClassIndex(const String& AClassName) const;
  bool ClassExists(const String& AClassName) const { return GetClassIndex(AClassName) != -1; }
  bool ClassExists(const String& AClassName, int32_t& Index) const;
  bool GetClassFromName(const String& AClassName, TClassRecord& AClassRecord) const;
  TClassRecord GetClassRecord(int32_t Index) const { return FClassArray.at(static_cast<size_t>(Index)); }
  String GetClass(int32_t Index) const;
  void SetClass(int32_t Index, const String& Value);
  // The document as an XHTML page (UTF-8 with a byte-order mark, CR LF), CSS from the classes and the processor.
  void ExportToHTML(const String& AFileName);

  // Console mode: the last line is the input line; the lines above are output and earlier input.
  void CliNewPrompt();
  void CliWrite(const String& AStr, const String& AClass);
  void CliWriteLn(const String& AStr, const String& AClass);
  void CliWriteLn(const String& AStr) { CliWriteLn(AStr, String()); }
  void CliWriteLn() { CliWriteLn(String(), String()); }
  void CliBeginOutput() { ++FCliMultiOutput; }
  void CliEndOutput();
  int32_t CliOutputDepth() const { return FCliMultiOutput; }
  void CliClear();
  void CliAddHistory(const String& AStr);
  void CliClearHistory() { FCliHistory.clear(); }
  bool CliHistoryRecall(int32_t Index);
  // An index outside the history raises the list's out-of-range error.
  String GetCliHistory(int32_t Index) const;
  void SetCliHistory(int32_t Index, const String& Value);
  int32_t CliHistoryCount() const { return static_cast<int32_t>(FCliHistory.size()); }
  int32_t CliHistoryIndex() const { return FCliHistoryIndex; }
  // The modal history list: the chosen entry's index, or -1.
  int32_t CliHistoryDialog(const TFormClass& AFormClass);
  bool CliHistoryDialogSelect(const TFormClass& AFormClass);
  const TFormClass& CliHistoryDialogFormClass() const { return FCliHistoryDialogFormClass; }
  void SetCliHistoryDialogFormClass(const TFormClass& Value) { FCliHistoryDialogFormClass = Value; }
  // The history dialog while it is shown (tests drive it); null otherwise.
  QDialog* CliHistoryDialogWindow() const { return FCliHistoryForm; }

  // The document.
  TTextFile* TextFile() const { return FTextFile; }
  // Switches documents; null gives a new empty document the control owns.
  void SetTextFile(TTextFile* Value);
  TTextFileOwner TextFileOwner() const { return FTextFileOwner; }
  void SetTextFileOwner(TTextFileOwner Value) { FTextFileOwner = Value; }
  void PushEditorState();
  void RegisterFP(TFormattingProcessor* AFormattingProcessor);
  TFormattingProcessor* FormattingProcessor() const { return FFormattingProcessor; }
  void SetFormattingProcessor(TFormattingProcessor* Value);

  // Document accessors.
  TPoint CaretPos() const { return FTextFile->CaretPos().Data(); }
  TPoint SelEndPos() const { return FTextFile->CaretPos().SelEnd(); }
  int32_t SelStart() const { return FTextFile->SelStart(); }
  int32_t SelLength() const { return FTextFile->SelLength(); }
  String SelText() const { return FTextFile->SelText(); }
  TSelectionType SelectionType() const { return FTextFile->CaretPos().SelectionType(); }
  bool CaretAfterEOL();
  void SetCaretAfterEOL(bool Value);
  char16_t GetCharAtCaret() const;
  char16_t GetCharBeforeCaret() const;
  String GetLine(int32_t Index) const;
  int32_t LineCount() const { return FTextFile ? FTextFile->LineCount() : 0; }
  String PlainText() const { return FTextFile ? FTextFile->PlainText() : String(); }
  // Replaces the whole text as one undo step.
  void SetPlainText(const String& Value);
  String GetWord() const { return FTextFile ? FTextFile->GetWord() : String(); }
  String GetWord(const TPoint& Point) const { return FTextFile ? FTextFile->GetWord(Point) : String(); }
  bool GetWordBoundary(int32_t& StartPos, int32_t& EndPos) const;
  bool GetWordBoundary(const TPoint& Point, int32_t& StartPos, int32_t& EndPos) const;
  bool GetURLAtCaret(String& AURL) const;
  bool SingleLine() const { return FTextFile && FTextFile->SingleLine(); }
  // On: no ruler or margins, Tab and Enter left to the dialog; the automatic height applies.
  void SetSingleLine(bool Value);
  bool SortReverseOrder() const { return FTextFile && FTextFile->SortReverseOrder; }
  String WrapAt() const { return FTextFile ? FTextFile->WrapAt : String(); }
  bool WrapAtRestore() const { return false; }
  TEditMode EditMode() const { return FTextFile->EditMode; }
  void SetEditMode(TEditMode Value);
  bool MessageInterface() const { return FMessageInterface; }
  void SetMessageInterface(bool Value) { FMessageInterface = Value; }
  // Answers an edit-control message (EditorMessages.h) while MessageInterface is on; otherwise, and for any other
  // message, 0. Pointer parameters carry the addresses of the caller's records and buffers.
  intptr_t Perform(uint32_t Msg, intptr_t WParam, intptr_t LParam);
  // The position of a character index; an index at or past the end gives the end of the text.
  TPoint PointOfIndexOrEnd(int32_t Index) const;

  // Appearance that this part of the control reads (the painting of text comes with the full paint).
  bool UseSystemColors() const { return FUseSystemColors; }
  void SetUseSystemColors(bool Value);
  bool UseZuxThemes() const { return FUseZuxThemes; }
  void SetUseZuxThemes(bool Value);
  // Re-applies the theme's colours and repaints (the theme procedure calls it).
  void ThemeChanged();
  TColor BackgroundColor() const { return FBackgroundColor; }
  void SetBackgroundColor(TColor Value);
  TColor ForegroundColor() const { return FForegroundColor; }
  void SetForegroundColor(TColor Value);
  TColor SelBackgroundColor() const { return FSelBackgroundColor; }
  void SetSelBackgroundColor(TColor Value);
  TColor SelForegroundColor() const { return FSelForegroundColor; }
  void SetSelForegroundColor(TColor Value);
  // The effective colours (theme, system or properties).
  TColor BkColor() const { return FBkColor; }
  TColor FgColor() const { return FFgColor; }
  TColor SelBkColor() const { return FSelBkColor; }
  TColor SelFgColor() const { return FSelFgColor; }
  const QFont& Font() const { return FFont; }
  void SetFont(const QFont& Value);
  int32_t Zoom() const { return FZoom; }
  void SetZoom(int32_t Value);
  void ZoomIn() { SetZoom(FZoom + 10); }
  void ZoomOut() { SetZoom(std::max(FZoom - 10, 10)); }
  void ResetZoom() { SetZoom(100); }
  bool Overwrite() const { return FOverwrite; }
  void SetOverwrite(bool Value);
  bool ShowHiddenCharacters() const { return FShowHiddenCharacters; }
  void SetShowHiddenCharacters(bool Value);
  bool MultiSize() const { return FMultiSize; }
  void SetMultiSize(bool Value);
  int32_t RulerWidth() const { return FRulerWidth; }
  void SetRulerWidth(int32_t Value);
  bool RulerVisible() const { return FRulerWidth > 0; }
  void SetRulerVisible(bool Value);
  int32_t MarginLeft() const { return FMarginLeft; }
  int32_t MarginRight() const { return FMarginRight; }
  int32_t MarginTop() const { return FMarginTop; }
  int32_t MarginBottom() const { return FMarginBottom; }
  // A negative or unchanged value, or any value in single-line mode, is ignored.
  void SetMarginLeft(int32_t Value);
  void SetMarginRight(int32_t Value);
  void SetMarginTop(int32_t Value);
  void SetMarginBottom(int32_t Value);
  void RestoreAllMargins();
  void RemoveAllMargins();
  int32_t LetterSpacing() const { return FLetterSpacing; }
  void SetLetterSpacing(int32_t Value) { FLetterSpacing = Value; }
  int32_t LineSpacing() const { return FLineSpacing; }
  void SetLineSpacing(int32_t Value) { FLineSpacing = Value; }
  TBorderType BorderType() const { return FBorderType; }
  void SetBorderType(TBorderType Value);
  TColor BorderColor() const { return FBorderColor; }
  void SetBorderColor(TColor Value) { FBorderColor = Value; }
  TSelectionBarBehaviour SelectionBarBehaviour() const { return FSelectionBarBehaviour; }
  void SetSelectionBarBehaviour(TSelectionBarBehaviour Value) { FSelectionBarBehaviour = Value; }
  // The x left of which a press selects whole lines.
  int32_t SelectionBarEdge() const;
  bool ListBoxMode() const { return FListBoxMode; }
  void SetListBoxMode(bool Value);
  bool LineHighlight() const { return FLineHighlight; }
  void SetLineHighlight(bool Value);
  bool MatchBrackets() const { return FMatchBrackets; }
  void SetMatchBrackets(bool Value);
  bool BracketHighlighted(TPoint& P1, TPoint& P2) const;
  String TextHint() const { return FTextHint; }
  void SetTextHint(const String& Value);
  bool LabelStyle() const { return FLabelStyle; }
  void SetLabelStyle(bool Value);
  bool AutoHeight() const { return FAutoHeight; }
  void SetAutoHeight(bool Value) { FAutoHeight = Value; }
  int32_t IndentSize() const { return FIndentSize; }
  void SetIndentSize(int32_t Value);
  bool AutoIndent() const { return FAutoIndent; }
  void SetAutoIndent(bool Value);
  bool BeepOnInputError() const { return FBeepOnInputError; }
  void SetBeepOnInputError(bool Value) { FBeepOnInputError = Value; }
  bool ErrorMessageOnReadOnlyError() const { return FErrorMessageOnReadOnlyError; }
  void SetErrorMessageOnReadOnlyError(bool Value) { FErrorMessageOnReadOnlyError = Value; }
  int32_t NotificationMsgDuration() const { return FNotifyMsgDuration; }
  void SetNotificationMsgDuration(int32_t Value) { FNotifyMsgDuration = Value; }
  TPrintSettings& PrintSettings() { return *FPrintSettings; }

  // Printing. Jobs go to the printer's default printer, or to a PDF file when its output file name is set.
  // Lines ALastLine -1 means the last line; the control is disabled and notification 5 shown while a job runs.
  // An aborted job ends in the silent abort; printer errors pass on, the clean-up done either way.
  TProgressStartEvent OnPrintBegin;
  TProgressEvent OnPrintProgress;
  TNotifyEvent OnPrintEnd;
  QPrinter& Printer();
  void Print(const String& ATitle, int32_t AFirstLine, int32_t ALastLine);
  void Print(int32_t AFirstLine, int32_t ALastLine) { Print(DocumentTitle(), AFirstLine, ALastLine); }
  // The selection's whole lines; without a selection nothing happens.
  void PrintSelection(const String& ATitle);
  void PrintSelection() { PrintSelection(DocumentTitle()); }
  // The print dialog; the selection is offered as a range only when there is one.
  void PrintGUI(const String& ATitle);
  // The lines printed on any painter of a page size in its device pixels; ANewPage starts the next page.
  void PrintOn(QPainter& APainter, const TSize& APage, const std::function<void()>& ANewPage, int32_t AFirstLine,
               int32_t ALastLine);
  // The document's file name without its folder.
  String DocumentTitle() const;
  TColor FindBackgroundColor() const { return FFndBkColor; }
  void SetFindBackgroundColor(TColor Value);
  TColor FindForegroundColor() const { return FFndFgColor; }
  void SetFindForegroundColor(TColor Value);
  TColor LinkBackgroundColor() const { return FLnkBkColor; }
  void SetLinkBackgroundColor(TColor Value);
  TColor LinkForegroundColor() const { return FLnkFgColor; }
  void SetLinkForegroundColor(TColor Value);
  TColor LineHighlightColor() const { return FLineHighlightColor; }
  void SetLineHighlightColor(TColor Value);
  TColor BracketHighlightColor() const { return FBracketHighlightColor; }
  void SetBracketHighlightColor(TColor Value);
  char16_t PasswordChar() const { return FPasswordChar; }
  void SetPasswordChar(char16_t Value);
  bool UnicodeFallback() const { return FUnicodeFallback; }
  void SetUnicodeFallback(bool Value);
  const QStringList& FallbackFonts() const { return FFallbackFonts; }
  void SetFallbackFonts(const QStringList& Value);
  void UseDefaultFallbackFonts();
  TColor RulerColor() const { return FRulerColor; }
  void SetRulerColor(TColor Value);
  const QFont& RulerFont() const { return FRulerFont; }
  void SetRulerFont(const QFont& Value);
  TColor RulerFontColor() const { return FRulerFontColor; }
  void SetRulerFontColor(TColor Value);
  bool RightLine() const { return FRightLine; }
  void SetRightLine(bool Value);
  int32_t RightLinePos() const { return FRightLinePos; }
  void SetRightLinePos(int32_t Value) { FRightLinePos = Value; }
  TColor RightLineColor() const { return FRightLineColor; }
  void SetRightLineColor(TColor Value) { FRightLineColor = Value; }
  TBitmapEffect BitmapEffect() const { return FBitmapEffect; }
  void SetBitmapEffect(TBitmapEffect Value);
  TBitmapEffect DisabledEffect() const { return FDisabledEffect; }
  void SetDisabledEffect(TBitmapEffect Value);
  bool LabelEllipsis() const { return FLabelEllipsis; }
  void SetLabelEllipsis(bool Value);
  void SetWrapAt(const String& Value) { FTextFile->WrapAt = Value; }
  // Writing any value restores the default wrap characters.
  void SetWrapAtRestore(bool) { FTextFile->WrapAt = DefaultWrapChars(); }
  // The named line classes (their formats); adding one computes its box size.
  void AddClass(const TClassRecord& AClass);
  const std::vector<TClassRecord>& Classes() const { return FClassArray; }
  // The active hyperlinks (one line each); painting draws them in the link colours.
  void AddHyperlink(const THyperlink& ALink);
  int32_t HyperlinkCount() const { return static_cast<int32_t>(FLinks.size()); }
  // The extra carets of multi-caret mode and the drop insertion point ((-1, -1): none), as painting draws them.
  const TPointArray& Carets() const { return FCarets; }
  bool MultipleCarets() const { return FMultipleCarets; }
  TPoint InsertionPoint() const { return FInsertionPoint; }
  // The character drawn for a document character (password character, hidden-character symbols), and whether it
  // takes the hidden-character colour.
  char16_t DisplayChar(char16_t AChar, bool& AHiddenSymbol) const;
  // The cell colours of a character: background brush and text colour, from the text colour the format gave.
  enum TPaintMode : uint8_t { pmNone, pmFind, pmLink };
  void CharacterColors(int32_t ALine, int32_t ACol, TPaintMode AMode, TColor AFormatColor, TColor& ABrush,
                       TColor& AText) const;

  // Input (keyboard and mouse).
  void InsertChar(char16_t AChar, bool AOverwrite);
  void Backspace(bool Word);
  void Delete(bool Word);
  void Return();
  void PageUp(bool Selection);
  void PageDown(bool Selection);
  void ApplySwaplist();

  // Editing operations: each closes the typing group and records one named undo step.
  void TypeTimerEnd();
  bool Undo();
  bool Redo();
  bool GotoHistoryVersion(int32_t Index);
  bool CanUndo() const;
  bool CanRedo() const { return FTextFile->CanRedo(); }
  void ClearUndoHistory();
  void MakeUndoRoot();
  void ClearLine();
  // Empties that line without a step.
  void ClearLine(int32_t LineIndex);
  void ClearSelection();
  void Clear();
  void InsertText(const String& AText);
  void SetSelText(const String& AText) { InsertText(AText); }
  void InsertTextAsBlock(const String& AText);
  // Nothing selected: both texts at the caret, the caret between them; else around the selection, which stays
  // selected. One undo step; refused like InsertText.
  void SurroundText(const String& APrefix, const String& APostfix);
  bool ChrTransformSelection(const TChrTransformFunc& Transformation, const String& TransformName);
  void ChrTransformText(const TChrTransformFunc& Transformation, const String& TransformName);
  bool TransformSelection(const TTextTransformFunc& Transformation, const String& TransformName);
  void TransformText(const TTextTransformFunc& Transformation, const String& TransformName);
  void TrimRight();
  void TruncateAt(int32_t AFirstLine, int32_t ALastLine, int32_t AIndex, char16_t AChar, bool PreserveChar,
                  bool AReverse);
  void TruncateAt(int32_t AIndex, char16_t AChar, bool PreserveChar, bool AReverse);
  void TruncateAtInSelection(int32_t AIndex, char16_t AChar, bool PreserveChar, bool AReverse);
  void TruncateFileAt(int32_t Line, int32_t Col);
  bool MakeLinesUnique();
  void WordWrap(int32_t ALineLength, bool ANice, char16_t AChr);
  // The clipboard: Unicode text, and pictures as "PNG" or a plain image.
  void CutToClipboard();
  void CopyToClipboard();
  void CopyAll();
  void CopyLine();
  bool PasteFromClipboard();
  bool PasteFromClipboardAsBlock();
  bool AllowBitmapPaste() const { return FAllowBitmapPaste; }
  void SetAllowBitmapPaste(bool Value) { FAllowBitmapPaste = Value; }
  // Mouse moves of the selection; nothing when ANewPos lies inside it.
  void MoveSelection(const TPoint& ANewPos);
  void CopySelection(const TPoint& ANewPos);
  void EscAction(bool AForce);
  void InputError(const String& ATitle = String(), const String& AText = String());
  void SelectAll();
  void SelectAllNone();
  void SelectNone() { FTextFile->SelectNone(); }
  void SelectLine() { FTextFile->SelectLine(); }
  void SelectLines(int32_t ALineA, int32_t ALineB);
  bool SelectWord() { return FTextFile->SelectWord(); }
  void SetCaretPos(const TPoint& Value);
  void SetSelEndPos(const TPoint& Value) { FTextFile->CaretPos().SetPoint(Value, true); }
  void EnterMultiCaretMode();
  void ChInfoBalloon();
  void NextHyperlink();
  void PrevHyperlink();
  bool OpenURLAtCaret();
  // Takes over the list (may be empty).
  void ActivateLinks(THyperlinkList ALinks);
  int32_t LinkAt(int32_t X, int32_t Y) const;
  bool HandleHotkeys() const { return FHandleHotkeys; }
  void SetHandleHotkeys(bool Value) { FHandleHotkeys = Value; }
  bool HandleBookmarkHotkeys() const { return FHandleBookmarkHotkeys; }
  void SetHandleBookmarkHotkeys(bool Value) { FHandleBookmarkHotkeys = Value; }
  bool Swaplist() const { return FSwaplist; }
  void SetSwaplist(bool Value) { FSwaplist = Value; }
  TInputTransform InputTransform() const { return FInputTransform; }
  void SetInputTransform(TInputTransform Value) { FInputTransform = Value; }
  bool NumbersOnly() const { return FNumbersOnly; }
  void SetNumbersOnly(bool Value) { FNumbersOnly = Value; }
  int32_t TabLength() const { return FTabLength; }
  void SetTabLength(int32_t Value) { FTabLength = Value; }
  bool MultiCharSelect() const { return FMultiCharSelect; }
  void SetMultiCharSelect(bool Value) { FMultiCharSelect = Value; }
  bool HyphenAsteriskToggle() const { return FQBHyphenAsteriskToggle; }
  void SetHyphenAsteriskToggle(bool Value) { FQBHyphenAsteriskToggle = Value; }
  bool ListBoxSelection() const { return FListBoxSelection; }
  void SetListBoxSelection(bool Value);
  int32_t ListBoxItemIndex() const;
  void SetListBoxItemIndex(int32_t Value);
  bool ListBoxHideSelection() const { return FListBoxHideSelection; }
  void SetListBoxHideSelection(bool Value);
  bool WantTab() const { return FWantTab; }
  void SetWantTab(bool Value) { FWantTab = Value; }
  bool WantReturn() const { return FWantReturn; }
  void SetWantReturn(bool Value) { FWantReturn = Value; }

  // Geometry (text positions, virtual pixels of the laid-out document, physical client pixels).
  TSize CellSize();
  TPoint ScrollPos() const { return FScrollPos; }
  TPoint VirtualPixelAtChar(const TPoint& Point);
  TPoint PhysicalPixelAtChar(const TPoint& Point);
  TPoint CharAtVirtualPixel(const TPoint& Pixel);
  TPoint CharAtPhysicalPixel(const TPoint& Pixel);
  TPoint CaretPosAtVirtualPixel(const TPoint& Pixel);
  TPoint CaretPosAtPhysicalPixel(const TPoint& Pixel);
  void CenterOnSelection(bool AReducedScroll);
  int32_t TotalVerticalExtent();
  int32_t TotalHorizontalExtent();
  TScrollBehaviour ScrollBehaviour() const { return FScrollBehaviour; }
  void SetScrollBehaviour(TScrollBehaviour Value) { FScrollBehaviour = Value; }
  int32_t SPIScrollLines() const { return FSPIScrollLines; }
  void SetSPIScrollLines(int32_t Value) { FSPIScrollLines = Value; }
  bool NoScrollToCaret() const { return FNoScrollToCaret; }
  void SetNoScrollToCaret(bool Value) { FNoScrollToCaret = Value; }

  void UpdateScrollBars();
  void ScrollTo(int32_t X, int32_t Y, bool Clamp);
  void SetHorzScroll(int32_t X);
  void SetVertScroll(int32_t Y, bool Clamp);
  bool ScrollToCaret();
  // The scroll-bar requests (SB_LINEUP … SB_BOTTOM; SB_LEFT … SB_RIGHT); others do nothing.
  void VertScrollRequest(int32_t ACode, int32_t ATrackPos = 0);
  void HorzScrollRequest(int32_t ACode, int32_t ATrackPos = 0);
  // One wheel message; false (nothing done) in single-line mode.
  bool MouseWheel(int32_t ADelta, Qt::KeyboardModifiers AModifiers, bool ALeftAlt);
  bool MouseHWheel(int32_t ADelta, Qt::KeyboardModifiers AModifiers, bool ALeftAlt);
  void RecalcLineMetrics();
  int32_t FirstVisibleLine(bool FromClip = false);
  int32_t LastVisibleLine(bool FromWindow = true);
  void InvalidateChange(TChangeType AChangeType, int32_t Data1 = 0, int32_t Data2 = 0, int32_t Data3 = 0,
                        int32_t Data4 = 0);
  void InvalidateRulerLine(int32_t ALine);
  void InvalidateRuler();

  // Scroll mode.
  bool ScrollMode() const { return FScrollMode; }
  void UpdateScrollMode();

  // Caret.
  void RecreateCaret();
  void UpdateCaretPos();
  bool CaretVisible() const { return FCaretVisible; }
  // The caret's rectangle in client pixels and its colour, while it is shown.
  QRect CaretRect() const { return FCaretRect; }
  TColor CaretColor() const;
  void ValidatePaintState();
  bool ValidPaintState() const { return FValidPaintState; }

  // Visual-update lock and size hooks.
  void BeginVisualUpdate();
  void EndVisualUpdate(bool AUpdate = false);
  int32_t VisualUpdateLock() const { return FVisualUpdateLock; }
  void SetSizeHooks();
  void RemoveSizeHooks();

  // Notifications: a stack of IDs, the newest last.
  void AddNotification(int32_t AID);
  void AddTimedNotification(int32_t AID);
  void RemoveNotification(int32_t AID);
  bool HasNotificationMessage(int32_t AMsgID) const;
  int32_t GetNotification(int32_t AIndex) const { return FNotifications.at(static_cast<size_t>(AIndex)); }
  int32_t NotificationCount() const { return static_cast<int32_t>(FNotifications.size()); }

  // Embedded controls on control lines.
  void InsertLineControl(QWidget* AControl, int32_t LineIndex);
  void AddLineControl(QWidget* AControl);
  void InsertGraphic(const QImage& AGraphic, int32_t LineIndex);
  void AddGraphic(const QImage& AGraphic);
  void ReceiveLineControl(QWidget* AControl, int32_t LineIndex, bool AllowUnprepared);
  void ReceiveGraphic(const QImage& AGraphic, int32_t LineIndex, bool AllowUnprepared);
  QWidget* GetControlFromID(int32_t ID) const;
  int32_t GetIDFromControl(const QWidget* AControl) const;
  int32_t GetControlIDFromLine(int32_t LineIndex) const;
  int32_t GetLineFromControlID(int32_t ID) const;
  QWidget* GetControlFromLine(int32_t LineIndex) const { return GetControlFromID(GetControlIDFromLine(LineIndex)); }
  bool LineIsControl(int32_t LineIndex) const;
  bool LineIsWinControlOrHasPopup(int32_t LineIndex) const;
  TSize GetLineControlSize(int32_t LineIndex);
  bool ControlInSelection() const;
  void UpdateLineControls();
  void ZoomLineControls();
  void TidyControlIDs();
  void ClearControls();
  void DeleteAllLineControls();
  bool DeleteControlAtLine(int32_t LineIndex);
  void FixRemovedLineControlLines();
  const std::vector<TLineControlRecord>& LineControls() const { return FLineControls; }
  uint32_t NextControlID() const { return FNextControlID; }
  QMenu* ImageMenu() const { return FImagePopup; }

  // Bookmarks of the document (0..16; -1 is the editor's own); each change is one undo step.
  void AddBookmark(int32_t AIndex);
  void AddBookmark(int32_t AIndex, const TPoint& APoint);
  int32_t AddBookmark(const TPoint& APoint);
  int32_t AddBookmark();
  TPoint GetBookmark(int32_t Index) const;
  bool BookmarkUsed(int32_t AIndex) const;
  int32_t GetLineBookmark(int32_t ALineIndex) const;
  bool GotoBookmark(int32_t AIndex);
  void ClearBookmarks();
  int32_t BookmarkCount() const { return FTextFile ? TTextFile::BookmarkCount : 0; }
  int32_t UsedBookmarkCount() const { return FTextFile ? FTextFile->UsedBookmarkCount() : 0; }
  // The menu caption of bookmark AIndex.
  String BookmarkCaption(int32_t AIndex) const;

  // Character selection (F9): the related characters offered for the character before the caret.
  bool MultiCharReportView() const { return FMultiCharReportView; }
  void SetMultiCharReportView(bool Value) { FMultiCharReportView = Value; }
  void ShowCharSelection();

  // Balloon tool tip.
  bool ShowBalloon(const String& ATitle, const String& AText, TBalloonIconKind AKind,
                   TBalloonPersistence APersistence, const TPoint& APoint);
  void HideBalloon();
  bool BalloonVisible() const;
  // The balloon's tool-tip window; null before the first balloon.
  QWidget* BalloonWindow() const;
  String BalloonTitle() const;
  String BalloonText() const;
  void MoveBalloonPostScroll();

  // Context menus: the host's menu (none by default), the text, list-box and ruler menus.
  QMenu* PopupMenu() const { return FHostPopupMenu; }
  void SetPopupMenu(QMenu* Value) { FHostPopupMenu = Value; }
  QMenu* RulerPopupMenu() const { return FRulerPopupMenu; }
  void SetRulerPopupMenu(QMenu* Value) { FRulerPopupMenu = Value; }
  QMenu* TextMenu() const { return FPopupMenu; }
  QMenu* ListboxMenu() const { return FListboxMenu; }
  QMenu* RulerMenu() const { return FRulerMenu; }
  // Which menu a request opens; keyboard requests give no point.
  TContextMenuChoice ContextMenuChoice(bool AKeyboard, const TPoint& AClientPoint);

  // Left Alt as last seen by the key handlers (Qt's modifiers do not tell left from right).
  bool LeftAltDown() const { return FLeftAltDown; }

  // Editor commands: the low 16 bits of a word are the command (1..282), high bits other than 0 replace Param1.
  // A text parameter is a zero-terminated UTF-16 pointer (null reads as empty); the result is 0 when there is none.
  intptr_t EditorCommand(int32_t Command, intptr_t Param1 = 0, intptr_t Param2 = 0, intptr_t Param3 = 0,
                         intptr_t Param4 = 0);
  bool CommandEnabled(int32_t Command);
  bool CommandVisible(int32_t Command);
  bool CommandChecked(int32_t Command) { return (Command & 0xFFFF) == 282 && CaretAfterEOL(); }
  TNotifyEvent OnBeforeContextPopup;
  TNavRequestEvent OnNavRequest;
  TNavRequestEnabledEvent OnNavRequestGetEnabled;
  bool BrowserContextMenu() const { return FBrowserContextMenu; }
  void SetBrowserContextMenu(bool Value) { FBrowserContextMenu = Value; }
  // The host's own items (not owned): appended to whichever menu is shown.
  void AddMenuItem(QAction* AMenuItem);
  void AddMenuItems(QMenu* AMenu);
  void RemoveMenuItem(QAction* AMenuItem);
  // The text and list-box menus' refresh before they show (enabled, visible, checked, the filled submenus).
  void RefreshContextMenu(QMenu* AMenu);
  // Moves the host's items to the end of the menu about to be shown.
  void AttachCustomMenuItems(QMenu* AMenu);
  // The modal ruler dialog; its applies reach RulerFont, RulerFontColor, RulerColor and RulerWidth.
  void ShowRulerProperties();

  // Find, replace, sort, filter and the line edits; each edit is one undo step.
  int32_t Find(const TFindQuery& AFindQuery);
  int32_t FindNext();
  int32_t FindPrevious();
  int32_t FindFromTop();
  bool StartOver() const { return FStartOver; }
  void SetStartOver(bool Value) { FStartOver = Value; }
  int32_t ReplaceAll(const TFindQuery& AFindQuery, const String& AReplaceText, bool ASelOnly);
  bool Sort(int32_t AFirstLine, int32_t ALastLine);
  bool Sort();
  bool SortSelection();
  const TLineComparer& LineComparer() const { return FTextFile->LineComparer; }
  void SetLineComparer(const TLineComparer& Value) { FTextFile->LineComparer = Value; }
  void SetSortReverseOrder(bool Value) { FTextFile->SortReverseOrder = Value; }
  void Filter(const TFilterOptions& AFilterOptions);
  void Filter(const String& AContains, const String& AStarts, const String& AEnds, bool ACaseSensitive,
              bool ARemoveMatches);
  bool FillWithChar(char16_t AChar);
  void SwapLinesAbove();
  void SwapLinesBelow();
  void AddIndent();
  void RemoveIndent();
  void RemoveAllIndent();
  void ReplaceCodepoint();
  // Runs the script AIterations times, the counter advancing after each pass; Esc, AbortScript and the commands
  // 215 and 217–220 stop it. The whole run is one undo step.
  void RunScript(const TEditorScript& AScript, int32_t AIterations, int32_t ACounterInit, int32_t ACounterInc);
  void AbortScript() { FAbortScript = true; }
  bool ScriptRunning() const { return FScriptRunning; }
  int32_t ScriptCounter() const { return FScriptCounter; }

  QSize sizeHint() const override { return QSize(400, 200); }

 protected:
  void paintEvent(QPaintEvent* AEvent) override;
  void resizeEvent(QResizeEvent* AEvent) override;
  void wheelEvent(QWheelEvent* AEvent) override;
  void focusInEvent(QFocusEvent* AEvent) override;
  void focusOutEvent(QFocusEvent* AEvent) override;
  void keyPressEvent(QKeyEvent* AEvent) override;
  void keyReleaseEvent(QKeyEvent* AEvent) override;
  void enterEvent(QEnterEvent* AEvent) override;
  void leaveEvent(QEvent* AEvent) override;
  void contextMenuEvent(QContextMenuEvent* AEvent) override;
  void mousePressEvent(QMouseEvent* AEvent) override;
  void mouseMoveEvent(QMouseEvent* AEvent) override;
  void mouseReleaseEvent(QMouseEvent* AEvent) override;
  void mouseDoubleClickEvent(QMouseEvent* AEvent) override;
  bool focusNextPrevChild(bool ANext) override;
  void changeEvent(QEvent* AEvent) override;
  void scrollContentsBy(int dx, int dy) override;
  bool eventFilter(QObject* AWatched, QEvent* AEvent) override;
  void dragEnterEvent(QDragEnterEvent* AEvent) override;
  void dragMoveEvent(QDragMoveEvent* AEvent) override;
  void dragLeaveEvent(QDragLeaveEvent* AEvent) override;
  void dropEvent(QDropEvent* AEvent) override;

 private:
  intptr_t PerformMessage(uint32_t Msg, intptr_t WParam, intptr_t LParam);
  bool StepHistory(const std::function<bool()>& AStep);
  TTextFile* FTextFile = nullptr;
  TTextFileOwner FTextFileOwner = tfoEditor;
  std::vector<TClassRecord> FClassArray;
  TColor FBkColor = 0, FFgColor = 0, FSelBkColor = 0, FSelFgColor = 0;
  TColor FFndBkColor = 0x00FFFF, FFndFgColor = 0x000000, FLnkBkColor = 0xFFFFFF, FLnkFgColor = 0xFF0000;
  bool FUseSystemColors = true;
  TColor FForegroundColor = 0, FBackgroundColor = 0xFFFFFF;
  TSize FFontSize;
  QFont FFont;
  int32_t FLetterSpacing = 1, FLineSpacing = 1;
  bool FAutoIndent = true, FHandleHotkeys = true, FHandleBookmarkHotkeys = true;
  TColor FSelForegroundColor = 0xFFFFFF, FSelBackgroundColor = 0;
  bool FBeepOnInputError = true, FErrorMessageOnReadOnlyError = true, FOverwrite = false;
  bool FDoubleClicking = false;
  int32_t FIndentSize = 2;
  TPoint FScrollPos;
  int32_t FPrevCursorX = 0, FPrevCursorY = 0, FMouseDownX = 0, FMouseDownY = 0;
  bool FShowHiddenCharacters = false, FLineHighlight = false;
  TColor FLineHighlightColor = 0xEEEEEE;
  int32_t FOldCaretPosY = 0;
  bool FMatchBrackets = true, FBracketHighlight = false;
  TPoint FBracketPos1, FBracketPos2;
  TColor FBracketHighlightColor = 0x77D9F5;
  bool FSwaplist = false;
  QMenu* FPopupMenu = nullptr;
  QMenu* FListboxMenu = nullptr;
  QMenu* FRulerMenu = nullptr;
  QMenu* FImagePopup = nullptr;
  std::unique_ptr<TQtTimer> FTypeTimer;
  bool FMessageInterface = true, FStartOver = true;
  QStringList FFallbackFonts;
  bool FUnicodeFallback = true;
  char16_t FPasswordChar = 0;
  bool FNumbersOnly = false;
  TBalloonTip* FHintWindow = nullptr;
  TPoint FBalloonPoint;
  TBalloonPersistence FBalloonPersistence = bpTime;
  std::unique_ptr<TQtTimer> FBalloonTimer;
  int32_t FTabLength = 2;
  bool FLabelStyle = false, FLabelEllipsis = true;
  std::unique_ptr<TQtTimer> FBlinkRemover;
  bool FAutoHeight = true, FMultiSize = false;
  TFontRecord FCurrentFormat;
  std::vector<TSize> FFontSizes;
  std::vector<int32_t> FAccumLineHeights;
  int32_t FCachedHorizontalExtent = 0;
  uint32_t FNextControlID = 0;
  TFormattingProcessor* FFormattingProcessor = nullptr;
  int32_t FRulerWidth = 60, FMarginLeft = 80, FMarginRight = 4, FMarginTop = 4, FMarginBottom = 4;
  TTextEditorRegion FRegion = terText;
  int32_t FSelectionBarInitialLine = 0;
  QFont FRulerFont;
  bool FCaretVisible = false, FNoScrollToCaret = false;
  TColor FRulerColor = clDefault;
  int32_t FZoom = 100;
  std::unique_ptr<TPrintSettings> FPrintSettings;
  std::unique_ptr<QPrinter> FPrinter;
  TColor FRightLineColor = 0xC0C0C0;
  int32_t FRightLinePos = 580;
  bool FRightLine = false;
  TColor FBorderColor = 0xC0C0C0;
  TBorderType FBorderType = btThemeBorder;
  QMenu* FRulerPopupMenu = nullptr;
  QMenu* FHostPopupMenu = nullptr;
  TSelectionBarBehaviour FSelectionBarBehaviour = sbbAutoMixed;
  std::vector<int32_t> FNotifications;
  std::map<int32_t, std::unique_ptr<QTimer>> FNotificationTimers;
  bool FScrollMode = false;
  int32_t FNotifyMsgDuration = 5000;
  bool FScriptRunning = false, FAbortScript = false;
  int32_t FScriptCounter = 0;
  int32_t FDesiredColumn = 0;
  bool FPreserveDesiredColumn = false;
  std::vector<String> FCliHistory;
  int32_t FCliHistoryIndex = -1;
  bool FListBoxMode = false, FListBoxSelection = false, FListBoxHideSelection = false;
  bool FValidPaintState = false;
  int32_t FCliMultiOutput = 0;
  TFormClass FCliHistoryDialogFormClass;
  QDialog* FCliHistoryForm = nullptr;
  void CliRecall(int32_t Index);
  bool CliHistoryKey(bool AUp);
  bool FMultiCharSelect = true, FQBHyphenAsteriskToggle = false, FNoVerifyFont = false;
  TBitmapEffect FDisabledEffect = beGrayscale, FBitmapEffect = beNone;
  TColor FRulerFontColor = 0;
  int32_t FVisualUpdateLock = 0;
  TScrollBehaviour FScrollBehaviour = sbDefault;
  int32_t FSPIScrollLines = 3;
  bool FCaretAfterEOL = true, FMultipleCarets = false;
  TPointArray FCarets;
  bool FAllowBitmapPaste = false, FWantTab = true, FWantReturn = true;
  TPoint FInsertionPoint{-1, -1};
  std::map<String, TFormattingProcessor*> FPDict;
  int32_t FXDRAG = 0, FYDRAG = 0;
  THyperlinkList FLinks;
  TInputTransform FInputTransform = itNone;
  bool FExpectDragDrop = false, FMouseContSel = false;
  // Drag and drop.
  bool FOLEDragging = false, FOLEInternalDrop = false, FDragCompatFmt = false, FRightDrag = false;
  Qt::MouseButton FDragButtonOLE = Qt::LeftButton;
  TPoint FDropLocation{-1, -1};
  int32_t FLastDropEffect = -1;
  Qt::DropAction FInternalDropEffect = Qt::IgnoreAction;
  uint32_t FDragScrollFirstChance = 0;
  bool FDragScrollTimed = false;
  std::unique_ptr<QTimer> FDragScrollTimer;
  TPoint FDragScrollPoint;
  void StartDrag();
  void DragCleanUp();
  void MoveDropMarker(const TPoint& APoint);
  void DragAutoScroll(const TPoint& AClientPoint, Qt::DropAction AEffect);
  Qt::DropAction DropMenu(const QPoint& AAt, Qt::DropActions AAllowed);
  // Embedded controls.
  std::vector<TLineControlRecord> FLineControls;
  bool FMultiCharReportView = false;
  QPointer<QLabel> FImageMenuTarget;  // the picture whose menu is open; cleared when it is freed
  QLabel* NewPicture(const QImage& AGraphic);
  void BuildImageMenu();
  void ChangeImage(QLabel* AImage);
  void ControlTextHandler(int32_t LineIndex, String& ControlText) const;
  bool EnsureControlAware();
  void AddUndoStep(const String& AComment, UNDONAMEID UID = UID_UNKNOWN);
  Qt::MouseButton FDragButton = Qt::LeftButton;
  // A left press in the selection bar keeps the pointer in the bar's strip until the release (Qt cannot confine the
  // pointer itself, so its positions are clamped to the strip).
  bool FPointerConfined = false;
  TPoint ClampToSelectionBar(TPoint P) const;
  bool KeyDown(QKeyEvent* AEvent);
  void KeyPress(char16_t AChar, Qt::KeyboardModifiers AModifiers);
  bool ScrollModeKey(int AKey, Qt::KeyboardModifiers AModifiers);
  void AddCaret(TPoint P);
  void MultiSizeUpDown(bool AUp, bool ASelection);
  void HyperlinkHover(int32_t ACol, int32_t ALine);
  int32_t FCharLinkIndex = -1, FPrevCharLinkIndex = -1, FMouseDownLinkIndex = -1;
  bool FUseZuxThemes = false;
  String FTextHint;

  // Qt state: the caret as drawn, its blink phase, the left Alt key, the windows watched by the size hooks.
  QRect FCaretRect;
  QSize FCaretSize;
  bool FCaretCreated = false, FCaretGrey = false, FCaretBlinkOn = true;
  int32_t FPaintClipTop = 0, FPaintClipBottom = -1;  // the clip rectangle's rows while painting
  std::unique_ptr<QTimer> FCaretBlinkTimer;
  bool FLeftAltDown = false;
  std::vector<QPointer<QWidget>> FSizeHookWindows;

  void BindTextFile(TTextFile* ADoc);
  void UnbindTextFile(TTextFile* ADoc);
  void TextChange(TChangeType ChangeType, int32_t Data1, int32_t Data2, int32_t Data3, int32_t Data4);
  void CaretMove();
  void InputErrorHandler();
  void ReadOnlyErrorHandler();
  void ModifiedHandler();
  void LineChangeHandler(TLineChangeType AChangeType, int32_t AFrom);
  void LineClassChangeHandler(int32_t ALineIndex);
  void AttachProcessor(TFormattingProcessor* Value, bool AWholeFileChange);
  TChangeRecord NotifyProcessor(TChangeType ChangeType, int32_t Data1, int32_t Data2, int32_t Data3, int32_t Data4);
  void UpdateEffectiveColors();
  void VerifyFont();
  void ComputeCellMetrics();
  void ClearLinks();
  void ClearBracketHighlight();
  void SetBracketPair(TPoint P, TPoint Q);
  void BracketHighlightAtCaret();
  void HideBalloonFor(std::initializer_list<TBalloonPersistence> APersistences);
  void DestroyCaret();
  void ShowCaretAt(const QRect& ARect);
  void InvalidateClient(const QRect& ARect);
  void ScrollPixels(int32_t Dx, int32_t Dy, bool AWithRuler);
  void AfterScroll();
  void ApplyScrollBarPolicy();
  void MarginsChanged();
  void ApplyAutoHeight();
  QRect TextRect() const;
  int32_t ClientWidth() const;
  int32_t ClientHeight() const;
  int32_t LineTop(int32_t ALine) const;
  int32_t LineHeight(int32_t ALine) const;
  int32_t CellWidth(int32_t ALine) const;
  int32_t DocumentBottom() const;
  TPoint ToVirtual(const TPoint& APhysical) const;
  TPoint PixelToPosition(const TPoint& AVirtual, bool ACaret);
  bool Visible() const { return isVisible(); }
  void UpdateCursor();

  // Painting.
  QImage FCanvas;
  QFont FDrawFont;
  struct TGlyphSet {
    QString Family;
    bool Installed = false;
    std::vector<uint8_t> Known;  // per BMP code unit: 0 not asked yet, 1 covered, 2 not covered
  };
  std::vector<TGlyphSet> FGlyphSets;
  void BuildGlyphSets();
  bool Covers(size_t ASet, char16_t AChar);
  QFont FallbackFont(char16_t AChar, const QFont& ABase, const TSize& ACell);
  void LineFont(int32_t ALine);
  void PaintFrame(QPainter& P, const QRect& AClip);
  void PaintLine(QPainter& P, const QRect& AClip, int32_t ALine, int32_t AFirstCol, int32_t ALastCol, TPaintMode AMode);
  void PaintRuler(QPainter& P, const QRect& AClip);
  void PaintHint(QPainter& P, const QString& AText, const QFont& AFont, TColor AColor);
  TColor LineBrush(int32_t ALine) const;
  bool IsSelectedListLine(int32_t ALine) const;
  // The selected item in list-box mode (-1: none), else the caret line.
  int32_t HighlightedLine() const { return FListBoxMode ? ListBoxItemIndex() : CaretPos().Y; }
  bool SlowFormatterQuestion();
  // Commands and menus.
  bool FBrowserContextMenu = false, FDoubleBuffered = true, FCommandChainBroken = false;
  int32_t FRepeatExNum = 0, FRepeatExCommand = 0, FCommandDepth = 0;
  std::vector<QPointer<QAction>> FCustomMenuItems;
  std::function<void(TTimer*)> FTypeTimerHandler;
  void BuildMenus();
  void MenuClick(QAction* AItem);
  void FillSubmenu(QMenu* AMenu, int32_t ATag);
  void SelectMatch(int32_t AIndex);
  intptr_t RunCommand(int32_t Command, intptr_t P1, intptr_t P2, intptr_t P3, intptr_t P4);
  intptr_t TransformCommand(int32_t Command, intptr_t P1, intptr_t P2);
  bool EscapeKeyDown() const;
  // The colouring of each line as last painted whole (a hash of its visible cells' characters and formats and of
  // its place): the formatting processor reports every line from an edited one to the end as changed, and only
  // the lines whose colouring really differs are repainted.
  std::unordered_map<int32_t, uint64_t> FPaintedColouring;
  struct TCellColumns {
    int32_t First = 0, Last = -1;
  };
  TCellColumns TextColumns(int32_t ALine, int32_t AWidth) const;
  struct TSlowCallClock {
    QElapsedTimer Clock;
    qint64 Last = 0;
  };
  char16_t CellFormat(int32_t ALine, int32_t ACol, char16_t AChar, TFontRecord& AFormat, TSlowCallClock* AClock);
  uint64_t LineColouring(int32_t ALine);
  void InvalidateProcessorChange(const TChangeRecord& AProcessor, const TChangeRecord& ADocument);
};
