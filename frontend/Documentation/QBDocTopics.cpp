// Loading topic archives into a text-editor control and saving them from it.
#include "QBDocTopics.h"

#include <QBuffer>
#include <QImage>
#include <QLabel>
#include <QPixmap>

#include "QBFormat.h"
#include "TextEditor.h"

namespace QBDoc {

namespace {

bool IsPictureLineText(const String& ALine) {
  return ALine.size() >= 2 && ALine[0] == u'\uFFFC' && ALine[1] == u'\uFFFF';
}

// The line's number after the two marker characters; −1 when it is no decimal integer.
int32_t PictureNumber(const String& ALine) {
  if (ALine.size() < 3) return -1;
  int64_t n = 0;
  for (size_t i = 2; i < ALine.size(); ++i) {
    if (ALine[i] < u'0' || ALine[i] > u'9') return -1;
    n = n * 10 + (ALine[i] - u'0');
    if (n > INT32_MAX) return -1;
  }
  return int32_t(n);
}

std::string ImageMember(int32_t ANumber) { return "image" + std::to_string(ANumber) + ".png"; }

std::string PngOf(const QImage& AImage) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  if (AImage.isNull() || !AImage.save(&buffer, "PNG")) throw Exception(u"Couldn't convert the picture to PNG.");
  return std::string(bytes.constData(), size_t(bytes.size()));
}

}  // namespace

void LoadTopic(TTextEditor* AEditor, const String& AArchivePath, TTopicInfo& AInfo, uint8_t AMode) {
  AInfo = TTopicInfo();
  if (!AEditor) return;
  AEditor->TextFile()->StrictReadOnly = false;
  AEditor->SetEditMode(emText);
  AEditor->NewFile();

  const TTopicArchiveReader archive(AArchivePath);
  const std::optional<std::string> markup = archive.Member("text.qbml");
  if (!markup) throw EDocException(u"Invalid documentation file.");
  if (AMode != 0) throw EDocException(Format(u"Invalid document mode: %d", int32_t(AMode)));
  AEditor->SetPlainText(Utf8ToUtf16(*markup));

  const int32_t count = AEditor->LineCount();
  for (int32_t i = 0; i < count; ++i) {
    const String line = AEditor->GetLine(i);
    if (!IsPictureLineText(line)) continue;
    const int32_t number = PictureNumber(line);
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

  AInfo.Name = archive.DisplayName();
  const std::optional<std::string> metadata = archive.Member("metadata.txt");
  AInfo.Metadata = metadata ? Utf8ToUtf16(*metadata) : String();
  AEditor->SetMultiSize(true);
  AEditor->SetRulerVisible(false);
  AEditor->TextFile()->GotoSOF();
  AEditor->MakeUndoRoot();
}

void SaveTopic(const String& AName, TTextEditor* AEditor, const String& AArchivePath) {
  if (!AEditor) return;
  AEditor->TidyControlIDs();
  std::vector<TQBDoc::TPicture> pictures;
  for (int32_t i = 0; i < AEditor->LineCount(); ++i) {
    const auto* picture = dynamic_cast<const QLabel*>(AEditor->GetControlFromLine(i));
    if (!picture || picture->pixmap().isNull()) continue;
    pictures.push_back({AEditor->GetControlIDFromLine(i), PngOf(picture->pixmap().toImage())});
  }
  TQBDoc::WriteTopic(AName, AEditor->PlainText(), pictures, AArchivePath);
}

}  // namespace QBDoc
