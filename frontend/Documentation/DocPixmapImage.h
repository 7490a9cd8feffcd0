// A pixmap value's image as Qt draws it.
#pragma once

#include <QImage>

#include "qbpixmap.h"

QImage PixmapToImage(const TQBPixmap& APixmap);
