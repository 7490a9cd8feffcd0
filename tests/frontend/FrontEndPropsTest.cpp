// The "FrontEnd" and editor property stores: the window type table, the rows without a main window or an editor,
// the lengths and positions the content rows count, the errors of names and paths, and DeleteFile refusing the
// running program.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFileInfo>
#include <QLabel>

#include "FrontEndProps.h"
#include "Gallery.h"
#include "IdentForm.h"
#include "QBArray.h"
#include "QBException.h"
#include "QBFailures.h"
#include "QBKernel.h"
#include "QBObjectBase.h"
#include "QBProgramDir.h"
#include "QBValueFactories.h"
#include "Swaplist.h"
#include "TextEditor.h"
#include "TextFile.h"
#include "VisMgrForm.h"

namespace {

// Checks what two property stores answer, the front end's and an editor's, first with nothing
// assigned to them, then over a live editor and a whole main window. The tests read through two
// helpers: FailureOf turns a failed read into its message, and Text turns a value into one line,
// so that results compare as plain strings. The editor tests share a fixture whose store reads the
// very editor they change. The last test evaluates expressions in the main window's kernel, which
// also covers dotted names leading from one store into another.
struct TNoDialogs : IStartupDialogs {
  void Fatal(const String&, const String&) override {}
  void Info(const String&, const String&) override {}
};

// The message a read fails with, or the empty string when it answers.
String FailureOf(const TPropertyStore& AStore, const String& AKey) {
  try {
    const TQBObjectPtr v = AStore.GetValue(AKey);
    // A null value gets a text of its own; as an empty string it would pass for a read that
    // answered.
    return v ? String() : u"no value";
  } catch (const Exception& e) {
    return e.Message();
  }
}

String Text(const TPropertyStore& AStore, const String& AKey) {
  const TQBObjectPtr v = AStore.GetValue(AKey);
  return v ? v->GetAsSingleLineText(DefaultFormatOptions) : u"<none>";
}

TEST(FrontEndProps, WindowTypeNames) {
  QWidget plain;
  // Declared before the forms because locals are destroyed in reverse order: the forms are gone
  // before the widget they were given. A Qt parent deletes the children it still has, and these
  // live on the stack.
  QWidget owner;
  TPixmapForm pixmap(&owner);
  TSoundPlayerForm sound(&owner);
  TTableForm table(&owner);
  TTextQBOForm text(&owner);
  TQBOForm other(&owner);
  TIdentFrm idents(&owner);
  TVisMgr visMgr(&owner, nullptr);
  const struct {
    // The pointer is a plain QWidget, so the name has to come from the object's type at run time;
    // an ordinary widget and null both end at "form".
    const QWidget* Form;
    const char16_t* Name;
  } cases[] = {{&pixmap, u"pixmap viewer"}, {&sound, u"sound player"},        {&table, u"table viewer"},
               {&text, u"text-based object viewer"}, {&other, u"object viewer"}, {&idents, u"identifier list"},
               {&visMgr, u"visualization object manager"}, {&plain, u"form"}, {nullptr, u"form"}};
  for (const auto& c : cases) EXPECT_EQ(WindowTypeName(c.Form), c.Name);
  EXPECT_EQ(GUIModeName(guiGallery), u"gallery");
  EXPECT_EQ(GUIModeName(static_cast<TGUIMode>(9)), u"unknown");
}

TEST(FrontEndProps, WithoutAMainWindowOnlyTheWindowRowsFail) {
  const TFrontEndProperties store;
  const std::vector<String> windowRows = {u"maximized", u"fullscreen", u"FormLeft", u"FormTop", u"FormWidth",
                                          u"FormHeight", u"caption", u"window", u"layout", u"ScriptDir"};
  for (const String& row : windowRows) EXPECT_EQ(FailureOf(store, row), u"No front end assigned.") << Utf16ToUtf8(row);
  // These rows answer from the process and the application, so they need no main window.
  for (const char16_t* row : {u"ExeName", u"PID", u"StartTime", u"BuildTime", u"version", u"windows", u"CmdLine"})
    EXPECT_EQ(FailureOf(store, row), u"") << Utf16ToUtf8(row);
  EXPECT_EQ(Text(store, u"PID"), Utf8ToUtf16(std::to_string(QCoreApplication::applicationPid())));
  EXPECT_EQ(Text(store, u"ExeName"), ExecutableFileName());
  // Names are case-sensitive: "caption" is a row and fails for want of a window, while "Caption"
  // is reported as unknown.
  EXPECT_EQ(FailureOf(store, u"Caption"), u"There is no property named \"Caption\" in store \"FrontEnd\".");
  // No console store without a main window; a constructor given none fails.
  EXPECT_EQ(FailureOf(store, u"console.zoom"), u"There is no property named \"console.zoom\" in store \"FrontEnd\".");
  // A null window passed explicitly is refused at construction, whereas the default constructor
  // above gives a usable store.
  EXPECT_THROW(TFrontEndProperties(nullptr), Exception);
}

TEST(FrontEndProps, EditorStoreWithoutAnEditor) {
  const TTextEditorProperties store;
  const std::vector<String> rows = {
      u"enabled",   u"EditMode",   u"window",     u"zoom",       u"overwrite",   u"CaretBeyondEOL",
      u"ShowHiddenCharacters", u"MultiCharSelect", u"Swaplist", u"AutoIndent", u"LineHighlight",
      u"BracketHighlight", u"MultiSize", u"SelText", u"SelLength", u"SelStart", u"CaretPos", u"SelWord",
      u"SelURL",    u"SelChar",    u"text",       u"TextLength", u"LineCount",   u"CharCount",
      u"IndentSize", u"FormattingProcessor", u"FileName", u"FileModified", u"SwaplistList", u"font"};
  // Guards the list itself, so that a row lost while editing it does not go unnoticed in the loop.
  ASSERT_EQ(rows.size(), 30u);
  for (const String& row : rows) EXPECT_EQ(FailureOf(store, row), u"No editor assigned.") << Utf16ToUtf8(row);
  // The name is checked before the editor: an unknown name is reported as such even though no
  // editor is assigned either.
  EXPECT_EQ(FailureOf(store, u"Zoom"), u"There is no property named \"Zoom\" in store \"editor\".");
  EXPECT_EQ(FailureOf(store, u"zoom.x"), u"There is no property named \"zoom.x\" in store \"editor\".");
}

class EditorPropsTest : public ::testing::Test {
 protected:
  // Must stay above Store, which takes its address; members are built in this order and destroyed
  // in the reverse one.
  TTextEditor Editor;
  TTextEditorProperties Store{&Editor};
  String Read(const char16_t* AKey) { return Text(Store, AKey); }
};

TEST_F(EditorPropsTest, EmptyDocument) {
  EXPECT_EQ(Read(u"text"), u"");
  EXPECT_EQ(Read(u"TextLength"), u"0");
  EXPECT_EQ(Read(u"LineCount"), u"1");
  EXPECT_EQ(Read(u"CaretPos"), u"(x: 1, y: 1)");
  EXPECT_EQ(Read(u"SelStart"), u"1");
  EXPECT_EQ(Read(u"SelLength"), u"0");
  // The row answers with an object of type null, not with a null pointer, so its type can be asked
  // for.
  EXPECT_EQ(Store.GetValue(u"SelURL")->GetTypeName(), u"null");
  const TQBObjectPtr c = Store.GetValue(u"SelChar");
  // With no character at the caret the value is one code unit of zero, not an empty string. The
  // counted constructor is needed, since a literal would end at the zero.
  EXPECT_EQ(c->ToString(), String(1, u'\0'));
  EXPECT_EQ(Read(u"zoom"), u"100");
  EXPECT_EQ(Read(u"EditMode"), u"0");
  EXPECT_EQ(Store.GetValue(u"FormattingProcessor")->GetTypeName(), u"null");
  // Two reads, two values.
  EXPECT_NE(Store.GetValue(u"text").get(), Store.GetValue(u"text").get());
}

TEST_F(EditorPropsTest, LengthsCountCodeUnitsAndControlLines) {
  // "a😀b" is 4 code units; the control line below it holds text and counts 1, the empty one 0.
  Editor.SetPlainText(u"a\U0001F600b\r\ncd\r\nx\r\n");
  Editor.TextFile()->UseLineClasses = true;
  // Line indexes start at 0 here: 2 is the line "x", and 3 is the empty line opened by the last
  // line break.
  Editor.SetClass(2, ControlLineClass);
  Editor.SetClass(3, ControlLineClass);
  EXPECT_EQ(Read(u"LineCount"), u"4");
  EXPECT_EQ(Read(u"CharCount"), u"7");     // 4 + 2 + 1 + 0
  // A line break counts as two code units: 7 + 3 * 2 = 13.
  EXPECT_EQ(Read(u"TextLength"), u"13");   // and three line breaks
  Editor.SetCaretPos(TPoint{0, 1});
  // Counts from 1 and leaves line breaks out, unlike TextLength: 4 code units on the first line,
  // plus 1.
  EXPECT_EQ(Read(u"SelStart"), u"5");
  EXPECT_EQ(Read(u"CaretPos"), u"(x: 1, y: 2)");
  EXPECT_EQ(Read(u"SelChar"), u"c");
  EXPECT_EQ(Read(u"SelWord"), u"cd");
  // The caret past the first code unit of the emoji: one code unit of it.
  Editor.SetCaretPos(TPoint{1, 0});
  // U+1F600 is stored as D83D DE00 in columns 1 and 2. The caret in column 1 reads the first half
  // without its partner.
  EXPECT_EQ(Store.GetValue(u"SelChar")->ToString(), String(1, u'\xD83D'));
}

TEST_F(EditorPropsTest, SelectionsLineBasedAndBlock) {
  Editor.SetPlainText(u"hello world\r\nab\r\nabcdef\r\nabcdefgh");
  // From the right end of "world" leftwards: the caret before it.
  Editor.TextFile()->CaretPos().CreateSelection(TPoint{11, 0}, TPoint{6, 0}, stLineBased);
  EXPECT_EQ(Read(u"SelText"), u"world");
  EXPECT_EQ(Read(u"SelLength"), u"5");
  // The caret rests at the second point given, column 6, and the position counts from 1.
  EXPECT_EQ(Read(u"SelStart"), u"7");
  // A block three columns wide over four lines, over lines shorter than it.
  Editor.TextFile()->CaretPos().CreateSelection(TPoint{1, 0}, TPoint{4, 3}, stBlock);
  EXPECT_EQ(Read(u"SelLength"), u"12");
  // One character selected: it, wherever the caret stands.
  Editor.TextFile()->CaretPos().CreateSelection(TPoint{0, 1}, TPoint{1, 1}, stLineBased);
  // The selection ends in column 1, before "b", so reading at the caret would give the wrong
  // letter.
  EXPECT_EQ(Read(u"SelChar"), u"a");
}

TEST_F(EditorPropsTest, SwaplistListAndFont) {
  const TQBObjectPtr list = Store.GetValue(u"SwaplistList");
  ASSERT_TRUE(QBOCast<TQuorbexArray>(list.get()));
  EXPECT_EQ(list->GetElementCount(), static_cast<int32_t>(SwaplistItems().size()));
  // The list may be empty, and then there is no first element, numbered 1, to look at.
  if (list->GetElementCount() > 0) {
    const String first = list->GetElement(1)->GetAsSingleLineText(DefaultFormatOptions);
    EXPECT_EQ(first.rfind(u"(token: ", 0), 0u) << Utf16ToUtf8(first);
    EXPECT_NE(first.find(u", value: "), String::npos);
  }
  QFont f(QStringLiteral("DejaVu Sans Mono"));
  f.setPointSize(31);
  Editor.SetFont(f);
  // The row gives the family name alone; the 31 points set above do not appear in it.
  EXPECT_EQ(Read(u"font"), u"DejaVu Sans Mono");
}

TEST(FrontEndPropsMainWindow, ReadsTheWindowAndRefusesToDeleteTheProgram) {
  TNoDialogs dialogs;
  // The second argument receives an exit code; a call to it during the test counts as a failure.
  TQuorbexMainForm form(&dialogs, [](int ACode) { FAIL() << "exit " << ACode; });
  TQBKernel& k = *form.Kernel();
  // The kernel returns a failure as a value instead of throwing, so the prefix keeps it apart from
  // an ordinary result.
  const auto eval = [&](const char16_t* AExpr) {
    const TQuorbexObject* v = k.Evaluate(AExpr);
    if (const auto* f = QBOCast<TQuorbexFailure>(v)) return u"failure: " + f->FailureReason();
    return v ? v->GetAsSingleLineText(DefaultFormatOptions) : String();
  };
  EXPECT_EQ(eval(u"property(\"FrontEnd.caption\")"), u"Quorbex");
  EXPECT_EQ(eval(u"property(\"FrontEnd.console.EditMode\")"), u"1");
  EXPECT_EQ(eval(u"property(\"FrontEnd.caption.x\")"),
            u"failure: There is no substore named \"caption\" in store \"FrontEnd\".");
  // The reverse of the case above: "console" is a substore and cannot be read as a property, just
  // as "caption" is a property and cannot be entered as a store.
  EXPECT_EQ(eval(u"property(\"FrontEnd.console\")"),
            u"failure: There is no property named \"console\" in store \"FrontEnd\".");
  EXPECT_EQ(eval(u"property(\"FrontEnd.console.zoom\", 1)"), u"failure: Too many arguments.");
  EXPECT_EQ(eval(u"property(\"FrontEnd.window\") = property(\"FrontEnd.console.window\")"), u"false");
  const QString exe = QString::fromStdU16String(ExecutableFileName());
  const String deleted = eval(u"DeleteFile(property(\"FrontEnd.ExeName\"))");
  EXPECT_EQ(deleted.rfind(u"failure", 0), 0u) << Utf16ToUtf8(deleted);
  // The failure value alone would not show that the file survived. On Unix the file of a running
  // program can be removed, so the disk is checked too.
  EXPECT_TRUE(QFileInfo::exists(exe));
  EXPECT_EQ(eval(u"FileExists(property(\"FrontEnd.ExeName\"))"), u"true");
  // The open windows, hidden ones too; an object window by its own type.
  ShowObject(&*NewInteger(7), u"seven", true);
  const String windows = eval(u"property(\"FrontEnd.windows\")");
  EXPECT_NE(windows.find(u"(caption: Quorbex, type: main window)"), String::npos) << Utf16ToUtf8(windows);
  EXPECT_NE(windows.find(u"(caption: seven, type: text-based object viewer)"), String::npos) << Utf16ToUtf8(windows);
}

}  // namespace
