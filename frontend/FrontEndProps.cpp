// The "FrontEnd" and editor property stores.
#include "FrontEndProps.h"

#include <QScreen>

#include "FormRegistry.h"
#include "ProcessInfo.h"
#include "QBArray.h"
#include "QBException.h"
#include "QBKernelDefs.h"
#include "QBProgramDir.h"
#include "QBStructValues.h"
#include "QBStructs.h"
#include "QBValueFactories.h"
#include "QtText.h"
#include "Swaplist.h"
#include "TextEditor.h"
#include "TextFile.h"

namespace {

TQBObjectPtr Null() { return std::make_unique<TQuorbexNullObject>(); }
TQBObjectPtr Int(int64_t AValue) { return NewInteger(AValue); }
TQBObjectPtr Bool(bool AValue) { return NewBoolean(AValue); }
TQBObjectPtr Str(const String& AValue) { return NewString(AValue); }
// A window's handle as the number it is, shown in base 16.
TQBObjectPtr Handle(const QWidget& AWidget) {
  // The id is cut to its low 32 bits and widened without a sign, so the number is never negative:
  // an id of 255 reads as ff.
  return NewIntegerInBase(16, false, static_cast<int64_t>(static_cast<uint32_t>(AWidget.winId())));
}

}  // namespace

void GetExeVersion(TVersionRecord& AVersion) {
  AVersion = TVersionRecord{QB_VERSION_MAJOR, QB_VERSION_MINOR, QB_VERSION_PATCH, QB_VERSION_TWEAK};
}

// Built from GetExeVersion, so both version forms share one source. Each part is cast because the
// record holds unsigned numbers and TVersion is filled with signed ones.
TVersion GetFrontEndVersion() {
  TVersionRecord v;
  GetExeVersion(v);
  return TVersion{static_cast<int32_t>(v.Major), static_cast<int32_t>(v.Minor), static_cast<int32_t>(v.Release),
                  static_cast<int32_t>(v.Build)};
}

String GUIModeName(TGUIMode AMode) {
  switch (AMode) {
    case guiConsole: return u"console";
    case guiGallery: return u"gallery";
    case guiMixed: return u"mixed";
  }
  // Reached only by a value outside the three modes, such as a number cast to TGUIMode.
  return u"unknown";
}

// --- TTextEditorProperties ---

TTextEditorProperties::TTextEditorProperties() : TMultiProcPropertyStore(u"editor") {
  // Registers one getter. The stored closure keeps its own copy of ARead and asks GetEditor at
  // read time, so rows can be added before an editor is set. The closure also holds this store's
  // address, so the getters work only while the store stays where it is.
  const auto row = [this](const char16_t* AName, std::function<TQBObjectPtr(TTextEditor&)> ARead) {
    Add(AName, [this, ARead] { return ARead(GetEditor()); });
  };
  // Reads the explicit disabling of the editor itself: one that is grey only because its parent is
  // disabled still reports true.
  row(u"enabled", [](TTextEditor& e) { return Bool(!e.testAttribute(Qt::WA_ForceDisabled)); });
  row(u"EditMode", [](TTextEditor& e) { return Int(e.EditMode()); });
  row(u"window", [](TTextEditor& e) { return Handle(e); });
  row(u"zoom", [](TTextEditor& e) { return Int(e.Zoom()); });
  row(u"overwrite", [](TTextEditor& e) { return Bool(e.Overwrite()); });
  row(u"CaretBeyondEOL", [](TTextEditor& e) { return Bool(e.CaretAfterEOL()); });
  row(u"ShowHiddenCharacters", [](TTextEditor& e) { return Bool(e.ShowHiddenCharacters()); });
  row(u"MultiCharSelect", [](TTextEditor& e) { return Bool(e.MultiCharSelect()); });
  row(u"Swaplist", [](TTextEditor& e) { return Bool(e.Swaplist()); });
  row(u"AutoIndent", [](TTextEditor& e) { return Bool(e.AutoIndent()); });
  row(u"LineHighlight", [](TTextEditor& e) { return Bool(e.LineHighlight()); });
  row(u"BracketHighlight", [](TTextEditor& e) { return Bool(e.MatchBrackets()); });
  row(u"MultiSize", [](TTextEditor& e) { return Bool(e.MultiSize()); });
  row(u"SelText", [](TTextEditor& e) { return Str(e.SelText()); });
  row(u"SelLength", [](TTextEditor& e) { return Int(e.SelLength()); });
  // The editor counts from 0, the language from 1: a selection at the very start reads as 1.
  // Widening before the addition keeps the largest 32-bit position from overflowing.
  row(u"SelStart", [](TTextEditor& e) { return Int(int64_t(e.SelStart()) + 1); });
  row(u"CaretPos", [](TTextEditor& e) -> TQBObjectPtr {
    const TPoint p = e.CaretPos();
    return NewIntPointStruct(p.X + 1, p.Y + 1);
  });
  row(u"SelWord", [](TTextEditor& e) { return Str(e.GetWord()); });
  // Without a URL at the caret the value is the null object, not an empty string, so a script can
  // tell the two apart.
  row(u"SelURL", [](TTextEditor& e) {
    String url;
    return e.GetURLAtCaret(url) ? Str(url) : Null();
  });
  row(u"SelChar", [](TTextEditor& e) { return Str(String(1, e.GetCharAtCaret())); });
  row(u"text", [](TTextEditor& e) { return Str(e.PlainText()); });
  row(u"TextLength", [](TTextEditor& e) { return Int(e.TextFile()->VirtualTextLength()); });
  row(u"LineCount", [](TTextEditor& e) { return Int(e.LineCount()); });
  row(u"CharCount", [](TTextEditor& e) { return Int(e.TextFile()->NumCharacters()); });
  row(u"IndentSize", [](TTextEditor& e) { return Int(e.IndentSize()); });
  // Processors carry no component name here: one that is set has the empty name.
  row(u"FormattingProcessor", [](TTextEditor& e) { return e.FormattingProcessor() ? Str(String()) : Null(); });
  row(u"FileName", [](TTextEditor& e) { return Str(e.TextFile()->FileName); });
  row(u"FileModified", [](TTextEditor& e) { return Bool(e.TextFile()->FileModified); });
  // The items do not come from the editor, yet the row still goes through GetEditor and raises
  // without one. An empty swap list gives an empty array.
  row(u"SwaplistList", [](TTextEditor&) -> TQBObjectPtr {
    const TSwaplistItems& items = SwaplistItems();
    auto list = std::make_unique<TQuorbexArray>();
    list->SetCapacity(static_cast<int32_t>(items.size()));
    for (const TSwaplistItem& item : items) {
      std::vector<TQBObjectPtr> values;
      values.push_back(Str(item.Token));
      values.push_back(Str(item.ReplacedValue));
      // Names and values pair up by position, so the pushes above must keep the order token,
      // value. The vector is moved because its elements are owning pointers that cannot be copied.
      list->AddElement(TQuorbexStructure::CreateWithValue({u"token", u"value"}, std::move(values)));
    }
    return list;
  });
  row(u"font", [](TTextEditor& e) { return Str(FromQStr(e.Font().family())); });
}

// The delegated constructor adds the rows while FEditor is still null. That is harmless, since no
// row looks at the editor before it is read.
TTextEditorProperties::TTextEditorProperties(TTextEditor* AConsole) : TTextEditorProperties() { FEditor = AConsole; }

TTextEditor& TTextEditorProperties::GetEditor() const {
  if (!FEditor) throw Exception(u"No editor assigned.");
  return *FEditor;
}

// --- TFrontEndProperties ---

TFrontEndProperties::TFrontEndProperties() : TMultiProcPropertyStore(u"FrontEnd") {
  // The counterpart of the editor's row helper: the window is looked up at each read, and a
  // missing one raises then rather than here.
  const auto form = [this](const char16_t* AName, std::function<TQBObjectPtr(TQuorbexMainForm&)> ARead) {
    Add(AName, [this, ARead] { return ARead(GetFrontEnd()); });
  };
  form(u"maximized", [](TQuorbexMainForm& f) { return Bool(f.isMaximized()); });
  // Judged by geometry, not by a window state: the window must be frameless and cover its screen
  // exactly. On a 1920 by 1080 screen a frameless window of 1920 by 1040 is not full screen.
  form(u"fullscreen", [](TQuorbexMainForm& f) {
    if (!(f.windowFlags() & Qt::FramelessWindowHint)) return Bool(false);
    const QScreen* s = f.screen();
    return Bool(s && f.frameGeometry() == s->geometry());
  });
  // The position and size rows measure the outer frame, title bar and borders included, in Qt's
  // coordinates, with no shift to 1-based counting.
  form(u"FormLeft", [](TQuorbexMainForm& f) { return Int(f.frameGeometry().left()); });
  form(u"FormTop", [](TQuorbexMainForm& f) { return Int(f.frameGeometry().top()); });
  form(u"FormWidth", [](TQuorbexMainForm& f) { return Int(f.frameGeometry().width()); });
  form(u"FormHeight", [](TQuorbexMainForm& f) { return Int(f.frameGeometry().height()); });
  form(u"caption", [](TQuorbexMainForm& f) { return Str(FromQStr(f.windowTitle())); });
  form(u"window", [](TQuorbexMainForm& f) { return Handle(f); });
  // Rows added with Add directly do not touch the main window, so they can also be read from a
  // store that has none.
  Add(u"ExeName", [] { return Str(ExecutableFileName()); });
  Add(u"PID", [] { return Int(ProcessId()); });
  // A start time that cannot be determined reads as the null object instead of raising.
  Add(u"StartTime", []() -> TQBObjectPtr {
    TDateTime start;
    if (!ProcessStartTime(start)) return Null();
    return NewDateTimeStruct(start);
  });
  Add(u"BuildTime", []() -> TQBObjectPtr { return NewDateTimeStruct(GetLinkTimestamp()); });
  Add(u"version", []() -> TQBObjectPtr {
    TVersionRecord v;
    GetExeVersion(v);
    return NewVersionDataStruct(v.Major, v.Minor, v.Release, v.Build);
  });
  form(u"layout", [](TQuorbexMainForm& f) { return Str(GUIModeName(f.GUIMode())); });
  // The list is built afresh at each read in the order RegisteredForms gives, so the most recently
  // activated form comes first. A top-level window of no known class appears with the type "form".
  Add(u"windows", []() -> TQBObjectPtr {
    auto list = std::make_unique<TQuorbexArray>();
    for (QWidget* w : RegisteredForms()) {
      std::vector<TQBObjectPtr> values;
      values.push_back(Str(FromQStr(w->windowTitle())));
      values.push_back(Str(WindowTypeName(w)));
      list->AddElement(TQuorbexStructure::CreateWithValue({u"caption", u"type"}, std::move(values)));
    }
    return list;
  });
  form(u"ScriptDir", [](TQuorbexMainForm& f) { return Str(f.StoragePath()); });
  Add(u"CmdLine", [] { return Str(ProcessCommandLine()); });
}

// FFrontEnd must be set before GetFrontEnd is called below, or even a valid window would raise.
// The console pointer is read once here; if it is null, the store is still added and its rows
// raise when read.
TFrontEndProperties::TFrontEndProperties(TQuorbexMainForm* AFrontEnd) : TFrontEndProperties() {
  FFrontEnd = AFrontEnd;
  // The name is passed explicitly because the editor store calls itself "editor", while scripts
  // reach it here as "console".
  AddSubstore(std::make_unique<TTextEditorProperties>(GetFrontEnd().teConsole), u"console");
}

TQuorbexMainForm& TFrontEndProperties::GetFrontEnd() const {
  if (!FFrontEnd) throw Exception(u"No front end assigned.");
  return *FFrontEnd;
}
