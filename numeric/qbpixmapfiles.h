// Saving platform bitmaps as BMP, PNG or JPEG by format or extension, with or without a dialog, and loading images.
#pragma once

#include <memory>

#include "QBBitmap.h"
#include "qbpixmap.h"

// ifFromExtension takes the format from the file name; an explicit format wins over the extension.
void SaveBitmapByExtension(const TBitmap& ABitmap, const String& AFileName, TImageFormat AFormat);
// Asks for a file name and type through the save dialog in use; a cancelled dialog saves nothing.
void SaveBitmapWithDialog(const TBitmap& ABitmap, void* AOwner, const String& ADefFileName);
// The first frame of a BMP, PNG, GIF or JPEG file as a 32-bit bitmap with straight alpha.
std::unique_ptr<TBitmap> LoadImageFile(const String& AFileName);
