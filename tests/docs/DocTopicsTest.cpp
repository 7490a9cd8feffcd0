// Topic archives in the editor control: source-mode loading with pictures, saving with renumbered pictures.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <QImage>
#include <QLabel>
#include <filesystem>

#include "QBFiles.h"
#include "QBDocTopics.h"
#include "QBTestSupport.h"
#include "QBZipArchive.h"
#include "TextEditor.h"

namespace {

// Gives each test a fresh folder and makes it the documentation folder, a static setting of TQBDoc
// rather than a member of the fixture.
class QBDocTopics : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/qbdocs-test-XXXXXX";
    FDir = mkdtemp(pattern);
    TQBDoc::SetDocFolder(Utf8ToUtf16(FDir));
  }
  void TearDown() override { std::filesystem::remove_all(FDir); }
  String Path(const std::string& AName) const { return Utf8ToUtf16(FDir + "/" + AName); }
  static QImage Picture(int AWidth, int AHeight, QColor AColor) {
    QImage image(AWidth, AHeight, QImage::Format_RGB32);
    image.fill(AColor);
    return image;
  }
  static std::vector<std::string> Lines(const TTextEditor& AEditor) {
    std::vector<std::string> lines;
    for (int32_t i = 0; i < AEditor.LineCount(); ++i) lines.push_back(Utf16ToUtf8(AEditor.GetLine(i)));
    return lines;
  }
  std::string FDir;
};

TEST_F(QBDocTopics, SaveNumbersPicturesAfreshAndLoadGivesThemBack) {
  TTextEditor editor(nullptr);
  editor.SetPlainText(u"\u00A7 Pictures\r\nafter");
  editor.InsertGraphic(Picture(3, 2, Qt::red), 1);
  editor.InsertGraphic(Picture(5, 4, Qt::green), 2);
  editor.InsertGraphic(Picture(7, 6, Qt::blue), 3);
  ASSERT_TRUE(editor.DeleteControlAtLine(2));
  QBDoc::SaveTopic(u"Pictures", &editor, Path("Pictures.qbdoc"));

  const std::unique_ptr<TZipReader> zip = TZipReader::OpenFile(FDir + "/Pictures.qbdoc");
  EXPECT_EQ(zip->EntryCount(), 5);
  // Pictures are numbered from 1 in line order at saving, so blue becomes 2 and no third file may
  // exist. A missing entry gives a negative index.
  EXPECT_LT(zip->FindEntry("image3.png"), 0);
  // A picture line is stored as U+FFFC, U+FFFF and the number. The literals are split before the
  // digit because a hex escape would otherwise swallow it.
  EXPECT_EQ(zip->ReadEntry(zip->FindEntry("text.qbml")),
            "\xC2\xA7 Pictures\r\n\xEF\xBF\xBC\xEF\xBF\xBF" "1\r\n\r\n\xEF\xBF\xBC\xEF\xBF\xBF" "2\r\nafter");

  TTextEditor loaded(nullptr);
  TTopicInfo info;
  QBDoc::LoadTopic(&loaded, Path("Pictures.qbdoc"), info, 0);
  EXPECT_EQ(Lines(loaded), Lines(editor));
  EXPECT_EQ(info.Name, u"Pictures");
  EXPECT_TRUE(info.Metadata.starts_with(u"Author: "));
  const auto* first = dynamic_cast<const QLabel*>(loaded.GetControlFromLine(1));
  const auto* second = dynamic_cast<const QLabel*>(loaded.GetControlFromLine(3));
  ASSERT_TRUE(first && second);
  // Red was the first picture and 7 by 6 the size of the blue one, so the two checks together show
  // that none was swapped.
  EXPECT_EQ(first->pixmap().toImage().pixelColor(0, 0), QColor(Qt::red));
  EXPECT_EQ(second->pixmap().size(), QSize(7, 6));
  EXPECT_EQ(loaded.EditMode(), emText);
  EXPECT_FALSE(loaded.RulerVisible());
  EXPECT_TRUE(loaded.MultiSize());
}

TEST_F(QBDocTopics, LoadFailuresAndMissingPictures) {
  TZipWriter zip;
  // The marker asks for picture 4, which the archive does not hold. Loading goes on with a plain
  // text line in its place.
  zip.Add("text.qbml", "a\r\n\xEF\xBF\xBC\xEF\xBF\xBF" "4\r\nb");
  WriteFileReplacing(Path("m.qbdoc"), zip.Finish());
  TZipWriter empty;
  empty.Add("name.txt", "x");
  WriteFileReplacing(Path("e.qbdoc"), empty.Finish());

  TTextEditor editor(nullptr);
  TTopicInfo info;
  QBDoc::LoadTopic(&editor, Path("m.qbdoc"), info, 0);
  EXPECT_EQ(Lines(editor), (std::vector<std::string>{"a", "[Missing image.]", "b"}));
  EXPECT_EQ(editor.TextFile()->GetClass(1), String());
  // This archive has no entry other than the text, so the name is taken from the file.
  EXPECT_EQ(info.Name, u"m");
  EXPECT_EQ(info.Metadata, u"");

  // The archive is valid here, so the mode is what fails. The next call passes the same bad mode
  // with an archive that lacks text.qbml and gets the other message: the archive is checked before
  // the mode.
  EXPECT_EQ(MessageText<EDocException>([&] { QBDoc::LoadTopic(&editor, Path("m.qbdoc"), info, 2); }),
            "Invalid document mode: 2");
  EXPECT_EQ(MessageText<EDocException>([&] { QBDoc::LoadTopic(&editor, Path("e.qbdoc"), info, 2); }),
            "Invalid documentation file.");
  // A failed load leaves no remains of the earlier topic: the name "m" and the three lines are
  // gone.
  EXPECT_EQ(info.Name, u"");
  EXPECT_EQ(editor.PlainText(), u"");
  EXPECT_EQ(editor.EditMode(), emText);
}

}  // namespace
