// Image file encoders (BMP, PNG, JPEG) and the decoder of BMP, PNG, GIF and JPEG data into 32-bit bitmaps.
#pragma once

#include <string>
#include <string_view>

#include "QBBitmap.h"
#include "QBException.h"

// An image that cannot be decoded or encoded: damaged, unsupported or too large.
QB_DECLARE_EXCEPTION(EImageCodecError, Exception)

// Windows bitmap file, 32 bits per pixel, the four bytes of each pixel as stored. Needs a 32-bit bitmap.
std::string EncodeBmp(const TBitmap& ABitmap);
// 8-bit RGB truecolour (colour type 2), not interlaced, no alpha and no transparency chunk.
std::string EncodePng(const TBitmap& ABitmap);
// Baseline JPEG, quality 90, 24-bit colour; alpha is dropped.
std::string EncodeJpeg(const TBitmap& ABitmap);

// Decodes the first frame of BMP, PNG, GIF or JPEG data (recognised by content) into a 32-bit bitmap with
// straight alpha, top row first. Damaged data, an unknown format or a size out of proportion to the data
// raise EImageCodecError.
TBitmap DecodeImage(std::string_view AData);

// Internal to the codec units.
namespace QBImageCodecs {
TBitmap DecodeBmp(std::string_view AData);
TBitmap DecodePng(std::string_view AData);
TBitmap DecodeGif(std::string_view AData);
TBitmap DecodeJpeg(std::string_view AData);
// Refuses a declared size that is empty or larger than such data can plausibly hold.
void CheckDecodedSize(const char* AFormat, int64_t AWidth, int64_t AHeight, std::size_t ADataSize);
[[noreturn]] void RaiseDamaged(const char* AFormat, const std::string& ADetail);
}  // namespace QBImageCodecs
