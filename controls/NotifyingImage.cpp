// A 32-bit image with a change notice.
#include "NotifyingImage.h"

namespace {
// A null image passes through as it is; one already in the format is shared, not converted.
QImage As32Bit(const QImage& AImage) {
  return AImage.isNull() || AImage.format() == QImage::Format_ARGB32 ? AImage
                                                                      : AImage.convertToFormat(QImage::Format_ARGB32);
}
}  // namespace

void TNotifyingImage::Assign(const QImage& AImage) {
  FImage = As32Bit(AImage);
  Changed();
}

void TNotifyingImage::Change(const std::function<void(QImage&)>& AEdit) {
  try {
    AEdit(FImage);
  } catch (...) {
    // An edit may have put in an image of another format before it raised, so FImage is brought
    // back first.
    FImage = As32Bit(FImage);
    Changed();
    throw;
  }
  FImage = As32Bit(FImage);
  Changed();
}

void TNotifyingImage::Changed() {
  if (OnChange) OnChange();
}
