// A 32-bit image that tells its owner when its pixels or its size change; QImage itself sends no such notice.
#pragma once

#include <QImage>

#include <functional>

class TNotifyingImage {
 public:
  const QImage& Image() const { return FImage; }
  bool IsEmpty() const { return FImage.isNull(); }
  int Width() const { return FImage.width(); }
  int Height() const { return FImage.height(); }

  // Copies the image (a null one empties it), kept at 32 bits per pixel.
  void Assign(const QImage& AImage);
  // Changes the image in place (drawing on it, resizing it); the notice follows, also when the edit raises,
  // as the image may already have changed.
  void Change(const std::function<void(QImage&)>& AEdit);

  std::function<void()> OnChange;

 private:
  void Changed();
  QImage FImage;
};
