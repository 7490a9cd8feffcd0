// Loading topic archives into a text-editor control and saving them from it.
#include "QBDocTopics.h"

#include <QBuffer>
#include <QImage>
#include <QLabel>
#include <QPixmap>

#include "DocPixmapImage.h"
#include "DocScriptButton.h"
#include "SndPlayer.h"
#include "EditorSupport.h"
#include "QBDocMarkup.h"
#include "QBFormat.h"
#include "QBPixmapValues.h"
#include "QBSoundValues.h"
#include "TextEditor.h"

namespace QBDoc {

namespace {

// Moves topics between archive files and a text editor. LoadTopic reads the markup, puts it in the
// editor as source or as a parsed, rendered document, then walks the lines twice: first to replace
// picture lines by the archive's images, then, in the rendered view alone, to turn object and Run
// markers into pictures and controls. SaveTopic goes the other way, gathering the pictures from
// the lines and writing them with the text. Picture lines are recognised by two leading marker
// characters, followed by the image's number.
bool IsPictureLineText(const String& ALine) {
  return ALine.size() >= 2 && ALine[0] == u'\uFFFC' && ALine[1] == u'\uFFFF';
}

// The line's number after the two marker characters; −1 when it is no decimal integer.
int32_t PictureNumber(const String& ALine) {
  // Two characters are the marker alone, with no digit after it. For a marker followed by "12", n
  // goes from 1 to 12 and the image asked for is image12.png.
  if (ALine.size() < 3) return -1;
  int64_t n = 0;
  for (size_t i = 2; i < ALine.size(); ++i) {
    if (ALine[i] < u'0' || ALine[i] > u'9') return -1;
    n = n * 10 + (ALine[i] - u'0');
    // Checked after each digit, so n stays far below the 64-bit limit however long the line is.
    if (n > INT32_MAX) return -1;
  }
  return int32_t(n);
}

// The marker's number: the text after its three characters as a decimal integer, −1 when it is none.
int32_t MarkerNumber(const String& ALine) {
  if (ALine.size() < 4) return -1;
  int64_t n = 0;
  for (size_t i = 3; i < ALine.size(); ++i) {
    if (ALine[i] < u'0' || ALine[i] > u'9') return -1;
    n = n * 10 + (ALine[i] - u'0');
    if (n > INT32_MAX) return -1;
  }
  return int32_t(n);
}

// Object and Run markers of a rendered document become pictures, sound players and buttons.
void PlaceMarkerControl(TTextEditor* AEditor, int32_t ALine, const TDocObjectMap& AObjects) {
  const String line = AEditor->GetLine(ALine);
  if (line.starts_with(ObjectMarker)) {
    // A malformed number arrives here as −1 and is looked up like any other; a number without an
    // entry becomes a visible note in the text instead of an error.
    const auto found = AObjects.find(MarkerNumber(line));
    if (found == AObjects.end()) {
      AEditor->SetLine(ALine, u"[Missing object.]");
    } else if (const auto* pixmap = QBOCast<TQuorbexPixmap>(found->second.get())) {
      AEditor->SetLine(ALine, String());
      AEditor->ReceiveGraphic(PixmapToImage(pixmap->Value()), ALine, true);
    } else if (const auto* sound = QBOCast<TQuorbexSound>(found->second.get())) {
      // An object that is neither pixmap nor sound matches no branch, and its line stays as it is.
      AEditor->SetLine(ALine, String());
      // The viewport is the parent, so the player sits in the scrolled text area and Qt frees it
      // with the editor at the latest.
      auto* player = new TSoundPlayer(AEditor->viewport());
      player->SetSound(sound->Value());
      player->resize(10 * TSoundPlayer::PreferredHeight(), TSoundPlayer::PreferredHeight());
      AEditor->ReceiveLineControl(player, ALine, true);
    }
  } else if (line.starts_with(RunMarker)) {
    auto* button = new TScriptButton(AEditor->viewport());
    button->setText(QStringLiteral("Run"));
    // Everything after the marker's three characters is the script, kept as text until the button
    // is clicked.
    button->Script = line.substr(3);
    button->resize(button->sizeHint());
    AEditor->ReceiveLineControl(button, ALine, true);
  }
}

std::string ImageMember(int32_t ANumber) { return "image" + std::to_string(ANumber) + ".png"; }

std::string PngOf(const QImage& AImage) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  // A null image would have no data to write, so it raises just as a failed conversion does.
  if (AImage.isNull() || !AImage.save(&buffer, "PNG")) throw Exception(u"Couldn't convert the picture to PNG.");
  return std::string(bytes.constData(), size_t(bytes.size()));
}

}  // namespace

// Info and editor are emptied before the archive is opened, so an unreadable archive cannot leave
// the previous topic showing. An unknown mode raises only after the markup was found.
void LoadTopic(TTextEditor* AEditor, const String& AArchivePath, TTopicInfo& AInfo, uint8_t AMode) {
  AInfo = TTopicInfo();
  if (!AEditor) return;
  // An earlier rendered load left the document strictly read-only, so the flag and the edit mode
  // are reset before the new file is made.
  AEditor->TextFile()->StrictReadOnly = false;
  AEditor->SetEditMode(emText);
  AEditor->NewFile();

  const TTopicArchiveReader archive(AArchivePath);
  const std::optional<std::string> markup = archive.Member("text.qbml");
  if (!markup) throw EDocException(u"Invalid documentation file.");
  TDocLinkList links;
  TDocObjectMap objects;
  if (AMode == 0)
    AEditor->SetPlainText(Utf8ToUtf16(*markup));
  else if (AMode == 1)
    AEditor->SetTextFile(
        QBDocMarkup::ParseQbml(QBDocMarkup::SplitMarkup(Utf8ToUtf16(*markup)), &links, &objects, DocExampleKernels())
            .release());
  else
    throw EDocException(Format(u"Invalid document mode: %d", int32_t(AMode)));

  // The count is taken once and serves both passes, so replacing a line by a picture or control
  // must not change the number of lines.
  const int32_t count = AEditor->LineCount();
  for (int32_t i = 0; i < count; ++i) {
    const String line = AEditor->GetLine(i);
    if (!IsPictureLineText(line)) continue;
    const int32_t number = PictureNumber(line);
    // A bad number and an image absent from the archive end the same way: the line loses its class
    // and shows a note, and loading goes on. Image data that is present but unreadable raises
    // instead.
    const std::optional<std::string> png = number < 0 ? std::nullopt : archive.Member(ImageMember(number));
    if (!png) {
      AEditor->SetClass(i, String());
      AEditor->SetLine(i, u"[Missing image.]");
      continue;
    }
    QImage image;
    if (!image.loadFromData(reinterpret_cast<const uchar*>(png->data()), qsizetype(png->size()), "PNG"))
      throw EDocException(Format(u"The picture \"%s\" of \"%s\" is no valid PNG.",
                                 Utf8ToUtf16(ImageMember(number)), AArchivePath));
    AEditor->SetClass(i, ControlLineClass);
    AEditor->ReceiveGraphic(image, i, false);
  }
  // In source mode the markers stay text, so that they can be edited and saved.
  if (AMode == 1)
    for (int32_t i = 0; i < count; ++i) PlaceMarkerControl(AEditor, i, objects);

  AInfo.Name = archive.DisplayName();
  const std::optional<std::string> metadata = archive.Member("metadata.txt");
  AInfo.Metadata = metadata ? Utf8ToUtf16(*metadata) : String();
  AEditor->SetMultiSize(true);
  AEditor->SetRulerVisible(false);
  if (AMode == 1) {
    // Links and read-only state come after the pictures and controls, because placing those still
    // edits lines.
    AEditor->ActivateLinks(std::move(links));
    AEditor->SetEditMode(emReadOnly);
    AEditor->TextFile()->StrictReadOnly = true;
  }
  AEditor->TextFile()->GotoSOF();
  // Comes after the edits of loading, so that they lie before the undo root.
  AEditor->MakeUndoRoot();
}

void AddTopicLineClasses(TTextEditor* AEditor) {
  if (!AEditor) return;
  AEditor->LoadDefaultClasses();
  const int32_t size = AEditor->Font().pointSize();
  const TColor colour = AEditor->ForegroundColor();
  AEditor->AddClass(MakeClassRecord(u"Input", size, {fsBold}, colour));
  AEditor->AddClass(MakeClassRecord(u"Output", size, {}, colour));
  // TColor holds red in its lowest byte, so this value is red and not blue.
  AEditor->AddClass(MakeClassRecord(u"Error output", size, {}, 0x0000FF));
}

void SaveTopic(const String& AName, TTextEditor* AEditor, const String& AArchivePath) {
  if (!AEditor) return;
  // Renumbering comes first, so that the IDs collected below are the new ones and fit the text
  // written with them.
  AEditor->TidyControlIDs();
  std::vector<TQBDoc::TPicture> pictures;
  for (int32_t i = 0; i < AEditor->LineCount(); ++i) {
    const auto* picture = dynamic_cast<const QLabel*>(AEditor->GetControlFromLine(i));
    // Lines without a control, with another kind of control or with an empty label give no
    // picture.
    if (!picture || picture->pixmap().isNull()) continue;
    pictures.push_back({AEditor->GetControlIDFromLine(i), PngOf(picture->pixmap().toImage())});
  }
  // Written only after each picture has been converted: a conversion that fails raises before the
  // archive is touched.
  TQBDoc::WriteTopic(AName, AEditor->PlainText(), pictures, AArchivePath);
}

}  // namespace QBDoc
