// Pixmaps and platform bitmaps, image files, the clipboard and the canvas.
#include "qbpixmapfiles.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>

#include "QBCharClass.h"
#include "QBClipboardBitmap.h"
#include "QBFiles.h"
#include "QBFormat.h"
#include "QBImageCodecs.h"
#include "QBSaveDialog.h"

namespace {

// Indexed by TImageFormat.
const char16_t* const kImageExtensions[] = {u"", u"bmp", u"png", u"jpg|jpeg"};

// Compares AExt with whole entries of a bar-separated list, so "jpeg" matches "jpg|jpeg" on the
// second pass, where start is 4, while "jp" matches nothing. The comparison is case-sensitive; the
// caller lowers the extension first.
bool ListHas(StringView AList, StringView AExt) {
  // Without this test the empty entry for ifFromExtension would match a file name that has no
  // extension, since its only part is also empty.
  if (AList.empty()) return false;
  std::size_t start = 0;
  for (;;) {
    const std::size_t bar = AList.find(u'|', start);
    if (AList.substr(start, bar == StringView::npos ? StringView::npos : bar - start) == AExt) return true;
    if (bar == StringView::npos) return false;
    start = bar + 1;
  }
}

TImageFormat FormatFromFileName(const String& AFileName) {
  // The extension starts at the last dot of the last path component.
  const std::size_t slash = AFileName.find_last_of(u'/');
  const std::size_t dot = AFileName.find_last_of(u'.');
  String ext;
  // A dot before the last slash belongs to a directory: in "dir.png/photo" the dot is at 3 and the
  // slash at 7, so ext stays empty and the search below ends in the exception.
  if (dot != String::npos && (slash == String::npos || dot > slash)) ext = AFileName.substr(dot + 1);
  const String lower = TextToLower(ext);
  // The loop index serves both as table index and as result, so the table and the enumeration must
  // keep the same order.
  for (int32_t f = ifFromExtension; f <= ifJPG; ++f)
    if (ListHas(kImageExtensions[f], lower)) return TImageFormat(f);
  throw EPixmapException(Format(u"Unsupported file extension: \"%s\".", ext));
}

}  // namespace

void SaveBitmapByExtension(const TBitmap& ABitmap, const String& AFileName, TImageFormat AFormat) {
  if (AFormat == ifFromExtension) AFormat = FormatFromFileName(AFileName);
  std::string bytes;
  switch (AFormat) {
    case ifBitmap: {
      if (ABitmap.PixelFormat() == TPixelFormat::pf32bit) {
        bytes = EncodeBmp(ABitmap);
      } else {
        // The caller's bitmap is const, so the change of pixel format is made on a local one.
        TBitmap b32 = ABitmap;
        b32.SetPixelFormat(TPixelFormat::pf32bit);
        bytes = EncodeBmp(b32);
      }
      break;
    }
    case ifPNG:
      bytes = EncodePng(ABitmap);
      break;
    case ifJPG:
      bytes = EncodeJpeg(ABitmap);
      break;
    default:
      throw EPixmapException(Format(u"Unsupported image format: %d", int32_t(AFormat)));
  }
  // The file is touched only once all bytes exist, so a failed format lookup or an exception from
  // an encoder leaves an existing file as it was.
  WriteFileReplacing(AFileName, bytes);
}

void SaveBitmapWithDialog(const TBitmap& ABitmap, void* AOwner, const String& ADefFileName) {
  TSaveDialogRequest request;
  request.Owner = AOwner;
  // The order matters: the dialog's one-based type number is cast straight to TImageFormat below,
  // so type 2 must be PNG and type 3 JPEG.
  request.FileTypes = {{u"Bitmap images", u"*.bmp"}, {u"PNG images", u"*.png"}, {u"JPEG images", u"*.jpg;*.jpeg"}};
  request.DefaultExtension = u".bmp";
  request.FileName = ADefFileName;
  String fileName;
  int32_t fileType = 0;
  if (!SaveDialog().Execute(request, fileName, fileType)) return;
  // The chosen type decides the format, whatever the typed name's extension.
  if (fileType >= 1 && fileType <= 3) SaveBitmapByExtension(ABitmap, fileName, TImageFormat(fileType));
}

std::unique_ptr<TBitmap> LoadImageFile(const String& AFileName) {
  std::ifstream in(Utf16ToUtf8(AFileName), std::ios::binary);
  if (!in) {
    // Saved at once, because building the message may run library calls that change errno.
    const int err = errno;
    throw EInOutError(Format(u"Cannot open file \"%s\". %s", AFileName, ErrnoText(err)));
  }
  std::ostringstream buf;
  buf << in.rdbuf();
  if (in.bad()) throw EInOutError(Format(u"Cannot read file \"%s\".", AFileName));
  return std::make_unique<TBitmap>(DecodeImage(buf.str()));
}

void TQBPixmap::AssignToBitmap(TBitmap* ABitmap) const {
  if (!ABitmap) throw EPixmapException(u"TQBPixmap.AssignToBitmap: Bitmap is nil.");
  ABitmap->SetPixelFormat(TPixelFormat::pf32bit);
  // Format and size must both be in place before the copy, which writes FWidth * 4 bytes into each
  // scan line.
  ABitmap->SetSize(FWidth, FHeight);
  for (int32_t y = 0; y < FHeight; ++y) std::memcpy(ABitmap->ScanLine(y), Row(y), std::size_t(FWidth) * 4);
}

std::unique_ptr<TBitmap> TQBPixmap::CreateGDIBitmap() const {
  auto bitmap = std::make_unique<TBitmap>();
  AssignToBitmap(bitmap.get());
  return bitmap;
}

void TQBPixmap::AssignFromBitmap(const TBitmap* ABitmap) {
  if (!ABitmap) throw EPixmapException(u"TQBPixmap.AssignFromBitmap: Bitmap is nil.");
  if (ABitmap->PixelFormat() != TPixelFormat::pf32bit)
    throw EPixmapException(u"TQBPixmap.AssignFromBitmap: Bitmap has incorrect pixel format.");
  // The pixels are gathered in a separate pixmap, so an exception up to this point leaves the
  // current content alone.
  TQBPixmap p = CreateUninitialized(ABitmap->Width(), ABitmap->Height());
  for (int32_t y = 0; y < p.FHeight; ++y) {
    std::memcpy(p.Row(y), ABitmap->ScanLine(y), std::size_t(p.FWidth) * 4);
    // The bitmap's own alpha is dropped; each pixel taken over becomes opaque.
    for (int32_t x = 0; x < p.FWidth; ++x) p.Row(y)[x].Alpha = 255;
  }
  TakeContent(p);
  FBackgroundColor = kWhitePixel;
}

TQBPixmap::TQBPixmap(const TBitmap* ABitmap) { AssignFromBitmap(ABitmap); }
TQBPixmap::TQBPixmap(const TBitmap& ABitmap) { AssignFromBitmap(&ABitmap); }

// The temporary bitmap lives until the end of the call expression, so the canvas may use it only
// during DrawBitmap.
void TQBPixmap::DrawTo(ICanvas& ACanvas, int32_t X, int32_t Y) const { ACanvas.DrawBitmap(X, Y, *CreateGDIBitmap()); }

void TQBPixmap::CopyToClipboard() const { SetClipboardBitmap(*CreateGDIBitmap()); }

void TQBPixmap::SaveToFile(const String& AFileName, TImageFormat AFormat) const {
  SaveBitmapByExtension(*CreateGDIBitmap(), AFileName, AFormat);
}

void TQBPixmap::SaveToFile(void* ADlgOwner, const String& ADefFileName) const {
  SaveBitmapWithDialog(*CreateGDIBitmap(), ADlgOwner, ADefFileName);
}
