// The main window's documentation-editor command behind the real documentation port: each use in developer mode
// one more editor with a kernel of its own; developer mode off, nothing; a wrong "DevMode" or a missing source
// folder raises and leaves no editor behind.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <QApplication>
#include <QPointer>

#include <filesystem>

#include "DocEd.h"
#include "DocViewPort.h"
#include "HelpCommands.h"
#include "QBDoc.h"
#include "QBRegistry.h"

namespace {

// Runs the command through the initialized documentation port against a temporary folder that is
// also the registry's "DocPath". "DevMode" is left unset, so each test begins with developer mode
// off and sets the flag itself. Editors are found among the application's top-level windows, since
// the command returns none.
class HelpCommandsDocEditor : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/qbdocedcmd-XXXXXX";
    FDir = mkdtemp(pattern);
    TQBDoc::SetDocFolder(Utf8ToUtf16(FDir));
    Set(u"Software\\Kestrane\\Quorbex", u"DocPath", TRegValue::FromString(Utf8ToUtf16(FDir)));
    InitializeDocView();
  }
  // Editors are deleted before FinalizeDocView and before their folder goes. Both registry values
  // are removed as well: a "DevMode" left behind would break the next test's assumption that the
  // mode is off.
  void TearDown() override {
    std::vector<QPointer<TDocEdFrm>> editors;
    for (TDocEdFrm* e : Editors()) editors.emplace_back(e);
    for (const QPointer<TDocEdFrm>& e : editors) delete e.data();
    FinalizeDocView();
    for (auto [key, name] : {std::pair{u"Software\\Kestrane\\Quorbex", u"DocPath"},
                             std::pair{u"Software\\Kestrane", u"DevMode"}})
      TRegistryStore::Default().DeleteValue(TRegRoot::CurrentUser, key, name);
    TQBDoc::SetDocFolder(String());
    std::filesystem::remove_all(FDir);
  }
  static void Set(const char16_t* AKey, const char16_t* AName, const TRegValue& AValue) {
    TRegistryStore::Default().WriteValue(TRegRoot::CurrentUser, AKey, AName, AValue);
  }
  // Visibility plays no part, so a window that was created but never shown counts too.
  static std::vector<TDocEdFrm*> Editors() {
    std::vector<TDocEdFrm*> found;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* e = dynamic_cast<TDocEdFrm*>(w)) found.push_back(e);
    return found;
  }
  std::string FDir;
};

TEST_F(HelpCommandsDocEditor, EachUseInDeveloperModeOpensAnEditorWithItsOwnKernel) {
  DocEdExecute();
  EXPECT_TRUE(Editors().empty()) << "developer mode off";
  Set(u"Software\\Kestrane", u"DevMode", TRegValue::FromDword(1));
  DocEdExecute();
  DocEdExecute();
  const auto editors = Editors();
  // Must be an ASSERT, because the elements 0 and 1 are read further down.
  ASSERT_EQ(editors.size(), 2u);
  for (TDocEdFrm* e : editors) {
    EXPECT_TRUE(e->isVisible());
    EXPECT_FALSE(e->isModal());
    ASSERT_TRUE(e->Kernel());
    EXPECT_TRUE(e->OwnsKernel());
  }
  // Owning a kernel is not enough: two editors could each claim the same one, so the pointers are
  // compared as well.
  EXPECT_NE(editors[0]->Kernel(), editors[1]->Kernel());
  // The flag is read at each use: off again, no third editor.
  Set(u"Software\\Kestrane", u"DevMode", TRegValue::FromDword(0));
  DocEdExecute();
  EXPECT_EQ(Editors().size(), 2u);
}

TEST_F(HelpCommandsDocEditor, AWrongFlagOrAMissingFolderRaisesAndLeavesNoEditor) {
  // The string "1" is not converted to a number; the wrong type raises an error instead of
  // counting as on or off.
  Set(u"Software\\Kestrane", u"DevMode", TRegValue::FromString(u"1"));
  try {
    DocEdExecute();
    // ADD_FAILURE records the failure without leaving the test, so the folder case below still
    // runs.
    ADD_FAILURE() << "no error for a string";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), u"Invalid data type for 'DevMode'");
  }
  // The flag is made valid first, so the next error can only come from the folder.
  Set(u"Software\\Kestrane", u"DevMode", TRegValue::FromDword(1));
  Set(u"Software\\Kestrane\\Quorbex", u"DocPath", TRegValue::FromString(Utf8ToUtf16(FDir + "/missing")));
  try {
    DocEdExecute();
    ADD_FAILURE() << "no error for a missing folder";
  } catch (const EDocException& e) {
    EXPECT_EQ(e.Message(), u"You don't have access to the documentation editor.");
  }
  // Queued events run before the count, so an editor whose creation was merely posted would be
  // found too.
  QApplication::processEvents();
  EXPECT_TRUE(Editors().empty());
}

}  // namespace
