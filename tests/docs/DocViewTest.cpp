// The rendered view in the editor control: line classes, pictures, sound players and Run buttons on their lines,
// active links, strictly read-only.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <QLabel>
#include <filesystem>

#include "DocScriptButton.h"
#include "SndPlayer.h"
#include "QBDocTopics.h"
#include "QBPixmapValues.h"
#include "QBTestSupport.h"
#include "TextEditor.h"

namespace {

class QBDocView : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/qbdocs-view-XXXXXX";
    FDir = mkdtemp(pattern);
    TQBDoc::SetDocFolder(Utf8ToUtf16(FDir));
  }
  void TearDown() override {
    // The handler set by a test refers to that test's local variables, so it must be removed
    // before the next test.
    SetShowDocObject(nullptr);
    std::filesystem::remove_all(FDir);
  }
  // Writes the topic under the file name TQBDoc derives from it and returns that path for loading.
  String Save(const String& AName, const String& AText) {
    const String path = TQBDoc::TopicFileName(AName, false);
    TQBDoc::WriteTopic(AName, AText, {}, path);
    return path;
  }
  std::string FDir;
};

TEST_F(QBDocView, ExamplesBecomeControlsOnTheirLines) {
  const String path = Save(u"t", u"\u00A7 T \u2039sin\u203A\r\n>>>\r\nSineTone(440, 0.5, 1)\r\n>>\r\n>>>\r\n"
                                  u"CreatePixmap(40, 30)\r\n>>\r\n>>!\r\nCreatePixmap(2, 3)\r\n>>\r\n>>>\r\n)(\r\n>>");
  TTextEditor editor(nullptr);
  QBDoc::AddTopicLineClasses(&editor);
  TTopicInfo info;
  QBDoc::LoadTopic(&editor, path, info, 1);
  EXPECT_EQ(editor.GetLine(1), u"T sin");
  EXPECT_EQ(editor.TextFile()->GetClass(1), u"Heading 1");
  const auto* player = dynamic_cast<const TSoundPlayer*>(editor.GetControlFromLine(3));
  ASSERT_TRUE(player);
  EXPECT_EQ(player->size(), QSize(10 * TSoundPlayer::PreferredHeight(), TSoundPlayer::PreferredHeight()));
  // The tone's last argument is its length, 1.
  EXPECT_NEAR(player->Sound().Duration(), 1.0, 1e-9);
  const auto* picture = dynamic_cast<const QLabel*>(editor.GetControlFromLine(5));
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->pixmap().size(), QSize(40, 30));
  auto* run = dynamic_cast<TScriptButton*>(editor.GetControlFromLine(7));
  ASSERT_TRUE(run);
  EXPECT_EQ(run->text(), QStringLiteral("Run"));
  // The script is rebuilt from the block's lines with a blank after each, hence the one at the
  // end.
  EXPECT_EQ(run->Script, u"CreatePixmap(2, 3) ");
  EXPECT_EQ(editor.GetLine(9), u"Couldn't evaluate expression.");
  EXPECT_EQ(editor.TextFile()->GetClass(9), u"Error output");
  EXPECT_EQ(editor.EditMode(), emReadOnly);
  EXPECT_TRUE(editor.TextFile()->StrictReadOnly);

  // The Run button's own kernel; its result goes to the object window.
  TSize shown{0, 0};
  // The handler must be set before the click. It copies out just the extent, 2 by 3 as the script
  // asks, instead of keeping the reference.
  SetShowDocObject([&](const TQuorbexObject& AValue) { shown = AValue.GetPlanarExtent(); });
  run->Click();
  EXPECT_EQ(shown.cx, 2);
  EXPECT_EQ(shown.cy, 3);
}

TEST_F(QBDocView, MissingPartsAndArchivesWithoutText) {
  // Neither picture 7 nor object 9 exists. Both numbers must lead to a substitute text, and the
  // object's line keeps the class of the output block it stands in.
  const String path = Save(u"m", u"\uFFFC\uFFFF7\r\n<<\r\n<~<9\r\n<<");
  TTextEditor editor(nullptr);
  TTopicInfo info;
  QBDoc::LoadTopic(&editor, path, info, 1);
  EXPECT_EQ(editor.GetLine(1), u"[Missing image.]");
  EXPECT_EQ(editor.GetLine(2), u"[Missing object.]");
  EXPECT_EQ(editor.TextFile()->GetClass(2), u"Output");
}

TEST_F(QBDocView, ARunButtonsFailureReachesTheCaller) {
  TScriptButton button(nullptr);
  button.Script = u"x \u2254 )(";
  // On a page, a failing example becomes an error line. A click has no such line, so the exception
  // must come through.
  EXPECT_THROW(button.Click(), Exception);
}

}  // namespace
