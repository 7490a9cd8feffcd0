// What display and window send to a recording front end, and the dialog functions answered by scripted dialogs:
// confirmed, cancelled, or a command nobody carries out.
#include <gtest/gtest.h>

#include "KernelSession.h"
#include "QBKernelChannel.h"
#include "QBKernelCommands.h"
#include "QBObjStore.h"

namespace {

// The texts are copied while the command is being handled, so they can be read after the program
// has ended. Object is kept only to compare addresses and is not read through later.
struct TShown {
  uint32_t Command;
  const TQuorbexObject* Object;
  std::string ObjectText, Name;
};

class ObjectDisplayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The first parameter carries the object's address and the second a zero-terminated UTF-16
    // name, hence the casts back from integers. Commands other than the two recorded ones are
    // reported as unhandled, so they leave no entry in Shown.
    S.Kernel.SetOnCommand([this](uint32_t ACommand, intptr_t AParam1, intptr_t AParam2, intptr_t, intptr_t) -> TCmdRes {
      if (ACommand != pcDisplayObject && ACommand != pcShowObjectWindow) return TCmdRes::Unhandled();
      const auto* object = reinterpret_cast<const TQuorbexObject*>(AParam1);
      Shown.push_back({ACommand, object, Utf16ToUtf8(object->ToString()),
                       Utf16ToUtf8(String(reinterpret_cast<const char16_t*>(AParam2)))});
      return false;  // the answer is not looked at
    });
  }
  TKernelSession S;
  std::vector<TShown> Shown;
};

// The cases share one session and depend on their order: window(x, "five") uses the x that the
// first case assigned. The vector shows both forms of one value, a line per component as its text
// and a one-line preview as its name.
TEST_F(ObjectDisplayTest, TheShownObjectIsNamedByItsVariableItsPreviewOrTheGivenName) {
  // The two lengths sit on either side of the cut: 110 characters are used whole as the name, 111
  // are shortened to the first 100 plus three dots, 103 in all. The object's own text stays uncut
  // in both cases.
  const std::string s110(110, 'a'), s111(111, 'b');
  const struct {
    std::string Program;
    uint32_t Command;
    std::string Text, Name;
  } Cases[] = {
      {"x ≔ 5; display(x)", pcDisplayObject, "5", "x"},
      {"display(1 + 2)", pcDisplayObject, "3", "3"},
      {"window(❨1, 2❩)", pcShowObjectWindow, "1\r\n2", "(1, 2)"},
      {"window(x, \"five\")", pcShowObjectWindow, "5", "five"},
      {"display(\"" + s110 + "\")", pcDisplayObject, s110, s110},
      {"display(\"" + s111 + "\")", pcDisplayObject, s111, std::string(100, 'b') + "..."},
  };
  for (const auto& c : Cases) {
    Shown.clear();
    EXPECT_EQ(S.Eval(c.Program), "null") << c.Program;
    // Stops the test here if nothing was recorded, because the next lines read Shown[0].
    ASSERT_EQ(Shown.size(), 1u) << c.Program;
    EXPECT_EQ(Shown[0].Command, c.Command) << c.Program;
    EXPECT_EQ(Shown[0].ObjectText, c.Text) << c.Program;
    EXPECT_EQ(Shown[0].Name, c.Name) << c.Program;
  }
}

// Addresses are compared, not texts, so a copy with equal contents would fail. That holds for an
// element too: L[2] must arrive as the very object inside the stored list, with indices counted
// from 1.
TEST_F(ObjectDisplayTest, AVariableIsPassedAsItsStoredObject) {
  S.Eval("L ≔ '(1, 2)");
  EXPECT_EQ(S.Eval("display(L); window(L[2])"), "null");
  ASSERT_EQ(Shown.size(), 2u);
  TQuorbexVariable* variable = nullptr;
  ASSERT_TRUE(S.Kernel.GlobalStore()->TryGetVariable(u"L", variable));
  const TQuorbexObject* stored = variable->ObjRef();
  EXPECT_EQ(Shown[0].Object, stored);
  EXPECT_EQ(Shown[1].Object, stored->GetElement(2));
}

TEST_F(ObjectDisplayTest, AFailingNameOrAWrongCountSendsNothing) {
  EXPECT_EQ(S.Eval("display(1, 1/0)"), "failure: Division by zero");
  EXPECT_EQ(S.Eval("display(1, 2)"),
            "failure: An object of type string was expected as argument 2, but an object of type integer was given.");
  EXPECT_EQ(S.Eval("window()"), "failure: There is no version of this function that can take 0 argument(s).");
  EXPECT_EQ(S.Eval("display(1, \"a\", \"b\")"),
            "failure: There is no version of this function that can take 3 argument(s).");
  // Shown is not cleared between the calls above, so this one check covers all four of them.
  EXPECT_TRUE(Shown.empty());
}

// Dialogs that answer as a script says: confirm with the scripted value, or cancel.
struct TScriptedDialogs : IKernelDialogs {
  bool Confirm = true;
  uint32_t Color = 0;
  TFontRequest Font;
  std::vector<String> Files;
  // The Seen members keep what a dialog was opened with. They are filled whether the script
  // confirms or cancels.
  uint32_t SeenColor = 0;
  TFontRequest SeenFont;
  TFileDialogInfo SeenFile;
  String SeenExt;
  void MessageBox(TMsgBoxInfo&) override {}
  bool InputBox(const String&, const String&, String&) override { return false; }
  bool FileDialog(const TFileDialogInfo& AInfo, const std::vector<TFileType>&, const String& ADefaultExt,
                  std::vector<String>& AChosen) override {
    SeenFile = AInfo;
    SeenExt = ADefaultExt;
    if (Confirm) AChosen = Files;
    return Confirm;
  }
  // The parameter goes both ways: it brings the starting colour and takes the choice away. It must
  // be recorded before it is overwritten, and on cancelling it stays as it came.
  bool ColorDialog(uint32_t& AColor) override {
    SeenColor = AColor;
    if (Confirm) AColor = Color;
    return Confirm;
  }
  bool FontDialog(TFontRequest& AFont) override {
    SeenFont = AFont;
    if (Confirm) AFont = Font;
    return Confirm;
  }
};

class DialogFunctionsTest : public ::testing::Test {
 protected:
  void SetUp() override { SetKernelDialogs(&Dialogs); }
  // The kernel is given only a pointer to a member of this fixture, so it must be withdrawn before
  // the fixture is destroyed.
  void TearDown() override { SetKernelDialogs(nullptr); }
  TKernelSession S;
  TScriptedDialogs Dialogs;
  static constexpr const char* Cancelled = "failure: The operation was cancelled by the user.";
};

TEST_F(DialogFunctionsTest, ColourDialogStartsFromTheColourAndReturnsTheChoice) {
  Dialogs.Color = 0x336699;  // blue 0x33, green 0x66, red 0x99
  // Red is the lowest byte: 0x99 = 153 and 153/255 = 0.6, then 0x66 gives 0.4 and 0x33 gives 0.2.
  EXPECT_EQ(S.Eval("c ≔ ColorDialog(); c = rgb(0.6, 0.4, 0.2)"), "true");
  EXPECT_EQ(Dialogs.SeenColor, 0x0000FFu);  // red by default
  S.Eval("ColorDialog(rgb(0, 1, 0))");
  EXPECT_EQ(Dialogs.SeenColor, 0x00FF00u);
  Dialogs.Confirm = false;
  EXPECT_EQ(S.Eval("ColorDialog()"), Cancelled);
  // Confirm is still false here, yet the answer is the argument count's failure and not the
  // cancellation.
  EXPECT_EQ(S.Eval("ColorDialog(1, 2)"), "failure: Too many arguments.");
}

TEST_F(DialogFunctionsTest, FontDialogOpensWithTheStructuresFontAndReturnsSevenMembers) {
  Dialogs.Font.Name = u"Mono";
  Dialogs.Font.Size = 12;
  Dialogs.Font.Color = 0x0000FF;
  Dialogs.Font.Italic = true;
  EXPECT_EQ(S.Eval("f ≔ FontDialog(struct(\"name\": \"Serif\", \"size\": 20, \"bold\": true, \"color\": rgb(0, 0, 1)));"
                   "StructKeys(f)"),
            S.Eval("'(\"name\", \"size\", \"color\", \"bold\", \"italic\", \"underline\", \"strikethrough\")"));
  // The request holds the structure's members, and italic, which the structure leaves out, is
  // false. Blue alone arrives as 0xFF0000 because it is the highest byte.
  EXPECT_EQ(Utf16ToUtf8(Dialogs.SeenFont.Name), "Serif");
  EXPECT_EQ(Dialogs.SeenFont.Size, 20);
  EXPECT_TRUE(Dialogs.SeenFont.Bold);
  EXPECT_FALSE(Dialogs.SeenFont.Italic);
  EXPECT_EQ(Dialogs.SeenFont.Color, 0xFF0000u);
  // Every value comes from the dialog's answer, none from the structure passed in: the size is 12,
  // not 20, and bold is false although it was requested.
  EXPECT_EQ(S.Eval("'(f.name, f.size, f.color = rgb(1, 0, 0), f.bold, f.italic, f.underline)"),
                   "(Mono, 12, true, false, true, false)");
  // Without a structure the defaults; the window text colour comes back resolved.
  S.Eval("g ≔ FontDialog()");
  // Bold was true in the previous request, so false here shows that nothing is carried over from
  // one call to the next.
  EXPECT_FALSE(Dialogs.SeenFont.Bold);
  EXPECT_EQ(Dialogs.SeenFont.Size, 9);
  Dialogs.Font = TFontRequest();
  EXPECT_EQ(S.Eval("class(FontDialog().color)"), "color");
  EXPECT_EQ(S.Eval("FontDialog(5)"),
            "failure: An object of type structure was expected as argument 1, but an object of type integer was given.");
  Dialogs.Confirm = false;
  EXPECT_EQ(S.Eval("FontDialog(struct(\"bold\": true))"), Cancelled);
}

TEST_F(DialogFunctionsTest, FileDialogsReturnANameOrForAMultipleSelectionAList) {
  Dialogs.Files = {u"/data/one.txt"};
  // The third argument, not the number of files chosen, decides the result's type: one file still
  // gives an array of length 1. Without that argument the same answer is a plain string.
  EXPECT_EQ(S.Eval("r ≔ FileOpenDialog(\"start.txt\", '(\"Text|*.txt\"), true); '(class(r), #r, r[1])"),
            "(array, 1, /data/one.txt)");
  EXPECT_TRUE(Dialogs.SeenFile.MultiSel);
  EXPECT_EQ(Utf16ToUtf8(Dialogs.SeenFile.FileName), "start.txt");
  ASSERT_EQ(Dialogs.SeenFile.Filters.size(), 1u);
  EXPECT_EQ(S.Eval("r ≔ FileOpenDialog(\"\", '()); '(class(r), r)"), "(string, /data/one.txt)");
  EXPECT_FALSE(Dialogs.SeenFile.MultiSel);
  EXPECT_EQ(S.Eval("FileSaveDialog(\"out\", '(\"Text|*.txt\"), \".txt\")"), "/data/one.txt");
  EXPECT_EQ(Dialogs.SeenFile.DialogKind, fdkSave);
  // The extension is written with its dot in the program and reaches the dialog without it.
  EXPECT_EQ(Utf16ToUtf8(Dialogs.SeenExt), "txt");
  EXPECT_EQ(S.Eval("FileOpenDialog(\"\", '(1))"),
            "failure: The array must contain only objects of type string, but it contains an object of type integer.");
  Dialogs.Confirm = false;
  // Cancelling a multiple selection is a failure as well, not an empty list.
  EXPECT_EQ(S.Eval("FileOpenDialog(\"\", '(), true)"), Cancelled);
  EXPECT_EQ(S.Eval("FileSaveDialog(\"\", '())"), Cancelled);
}

// Nobody carries the commands out: a plain failure, told apart from a cancelled dialog.
TEST_F(DialogFunctionsTest, ACommandNobodyCarriesOutIsAPlainFailure) {
  // Takes back what SetUp installed, so the four programs below find no dialogs to ask.
  SetKernelDialogs(nullptr);
  for (const char* program : {"ColorDialog()", "FontDialog()", "FileOpenDialog(\"\", '())", "FileSaveDialog(\"\", '())"})
    EXPECT_EQ(S.Eval(program), "failure: ") << program;
}

}  // namespace
