// Bitmaps on the clipboard: one block in the standard bitmap format, holding a Windows bitmap file image.
#pragma once

#include <cstdint>

#include "QBBitmap.h"

constexpr uint32_t CF_BITMAP = 2;

// Replaces the clipboard's content with the bitmap (32 bits per pixel, alpha as stored).
void SetClipboardBitmap(const TBitmap& ABitmap);
// False when the clipboard holds no bitmap or the block does not decode.
bool GetClipboardBitmap(TBitmap& ABitmap);
