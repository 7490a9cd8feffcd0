// JPEG through libjpeg-turbo. libjpeg reports errors by calling error_exit, which must not return: it jumps
// back with longjmp into the C-style frame below, which holds no C++ objects, and the error becomes an
// exception only after that frame has cleaned up.
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>

// jpeglib.h needs size_t and FILE declared before it.
#include <jpeglib.h>

#include "QBFormat.h"
#include "QBImageCodecs.h"

namespace {

struct TJpegError {
  jpeg_error_mgr Mgr;
  std::jmp_buf Jump;
  char Message[JMSG_LENGTH_MAX];
};

extern "C" void JpegErrorExit(j_common_ptr cinfo) {
  auto* err = reinterpret_cast<TJpegError*>(cinfo->err);
  (*cinfo->err->format_message)(cinfo, err->Message);
  std::longjmp(err->Jump, 1);
}

// Warnings (a damaged but readable stream) are not errors; nothing is printed.
extern "C" void JpegOutputMessage(j_common_ptr) {}

struct TJpegDecodeResult {
  uint8_t* Pixels = nullptr;  // malloc'd BGRA rows
  uint32_t Width = 0;
  uint32_t Height = 0;
  int Failed = 0;  // 1 libjpeg error, 2 size refused, 3 out of memory
  char Message[JMSG_LENGTH_MAX] = {};
};

// Validates the size through the callback before any pixel memory is taken.
using TSizeCheck = int (*)(uint32_t AWidth, uint32_t AHeight, std::size_t ADataSize);

void JpegDecodeC(const unsigned char* AData, std::size_t ASize, TSizeCheck ACheck, TJpegDecodeResult* AResult) {
  jpeg_decompress_struct cinfo;
  TJpegError jerr;
  uint8_t* volatile pixels = nullptr;
  uint8_t* volatile row = nullptr;
  std::memset(&cinfo, 0, sizeof cinfo);
  cinfo.err = jpeg_std_error(&jerr.Mgr);
  jerr.Mgr.error_exit = JpegErrorExit;
  jerr.Mgr.output_message = JpegOutputMessage;
  if (setjmp(jerr.Jump)) {
    jpeg_destroy_decompress(&cinfo);
    std::free(pixels);
    std::free(row);
    AResult->Failed = 1;
    std::memcpy(AResult->Message, jerr.Message, sizeof jerr.Message);
    return;
  }
  jpeg_create_decompress(&cinfo);
  jpeg_mem_src(&cinfo, AData, static_cast<unsigned long>(ASize));
  jpeg_read_header(&cinfo, TRUE);
  const bool cmyk = cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK;
  cinfo.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_BGRA;
  jpeg_calc_output_dimensions(&cinfo);
  if (!ACheck(cinfo.output_width, cinfo.output_height, ASize)) {
    jpeg_destroy_decompress(&cinfo);
    AResult->Failed = 2;
    AResult->Width = cinfo.output_width;
    AResult->Height = cinfo.output_height;
    return;
  }
  const std::size_t stride = std::size_t(cinfo.output_width) * 4;
  pixels = static_cast<uint8_t*>(std::malloc(stride * cinfo.output_height));
  if (!pixels) {
    jpeg_destroy_decompress(&cinfo);
    AResult->Failed = 3;
    return;
  }
  // Missing data shows as grey, as libjpeg fills a truncated stream.
  std::memset(pixels, 0, stride * cinfo.output_height);
  jpeg_start_decompress(&cinfo);
  // Adobe's CMYK files store the inks inverted.
  const bool inverted = cmyk && cinfo.saw_Adobe_marker;
  while (cinfo.output_scanline < cinfo.output_height) {
    uint8_t* dst = pixels + stride * cinfo.output_scanline;
    JSAMPROW rows[1] = {dst};
    jpeg_read_scanlines(&cinfo, rows, 1);
    if (cmyk) {
      for (uint32_t x = 0; x < cinfo.output_width; ++x) {
        uint8_t* p = dst + 4 * x;
        uint32_t c = p[0], m = p[1], y = p[2], k = p[3];
        if (!inverted) c = 255 - c, m = 255 - m, y = 255 - y, k = 255 - k;
        // Here c, m, y, k are the complements of the inks: channel = complement·(1 − ink k).
        p[0] = uint8_t((y * k + 127) / 255);
        p[1] = uint8_t((m * k + 127) / 255);
        p[2] = uint8_t((c * k + 127) / 255);
        p[3] = 255;
      }
    }
  }
  jpeg_finish_decompress(&cinfo);
  jpeg_destroy_decompress(&cinfo);
  AResult->Pixels = pixels;
  AResult->Width = cinfo.output_width;
  AResult->Height = cinfo.output_height;
}

int JpegSizeAcceptable(uint32_t AWidth, uint32_t AHeight, std::size_t ADataSize) {
  try {
    QBImageCodecs::CheckDecodedSize("JPEG", AWidth, AHeight, ADataSize);
    return 1;
  } catch (...) {
    return 0;
  }
}

struct TJpegEncodeResult {
  unsigned char* Data = nullptr;  // malloc'd by libjpeg's memory destination
  unsigned long Size = 0;
  int Failed = 0;
  char Message[JMSG_LENGTH_MAX] = {};
};

void JpegEncodeC(const uint8_t* ARgb, uint32_t AWidth, uint32_t AHeight, TJpegEncodeResult* AResult) {
  jpeg_compress_struct cinfo;
  TJpegError jerr;
  std::memset(&cinfo, 0, sizeof cinfo);
  cinfo.err = jpeg_std_error(&jerr.Mgr);
  jerr.Mgr.error_exit = JpegErrorExit;
  jerr.Mgr.output_message = JpegOutputMessage;
  if (setjmp(jerr.Jump)) {
    jpeg_destroy_compress(&cinfo);
    std::free(AResult->Data);
    AResult->Data = nullptr;
    AResult->Failed = 1;
    std::memcpy(AResult->Message, jerr.Message, sizeof jerr.Message);
    return;
  }
  jpeg_create_compress(&cinfo);
  jpeg_mem_dest(&cinfo, &AResult->Data, &AResult->Size);
  cinfo.image_width = AWidth;
  cinfo.image_height = AHeight;
  cinfo.input_components = 3;
  cinfo.in_color_space = JCS_RGB;
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, 90, TRUE);  // baseline tables; progressive stays off by default
  jpeg_start_compress(&cinfo, TRUE);
  while (cinfo.next_scanline < cinfo.image_height) {
    JSAMPROW rows[1] = {const_cast<uint8_t*>(ARgb + std::size_t(cinfo.next_scanline) * AWidth * 3)};
    jpeg_write_scanlines(&cinfo, rows, 1);
  }
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
}

}  // namespace

namespace QBImageCodecs {

TBitmap DecodeJpeg(std::string_view AData) {
  TJpegDecodeResult r;
  JpegDecodeC(reinterpret_cast<const unsigned char*>(AData.data()), AData.size(), JpegSizeAcceptable, &r);
  if (r.Failed == 1) RaiseDamaged("JPEG", r.Message);
  if (r.Failed == 2) CheckDecodedSize("JPEG", r.Width, r.Height, AData.size());  // raises the size error
  if (r.Failed) throw EOutOfMemory();
  TBitmap bmp;
  try {
    bmp = TBitmap(int32_t(r.Width), int32_t(r.Height));
  } catch (...) {
    std::free(r.Pixels);
    throw;
  }
  std::memcpy(bmp.ScanLine(0), r.Pixels, std::size_t(r.Width) * r.Height * 4);
  std::free(r.Pixels);
  return bmp;
}

}  // namespace QBImageCodecs

std::string EncodeJpeg(const TBitmap& ABitmap) {
  if (ABitmap.Width() <= 0 || ABitmap.Height() <= 0) throw EImageCodecError(u"JPEG encoder: the bitmap is empty.");
  const int32_t w = ABitmap.Width(), h = ABitmap.Height(), bpp = ABitmap.BytesPerPixel();
  std::string rgb(std::size_t(w) * h * 3, '\0');
  for (int32_t y = 0; y < h; ++y) {
    const uint8_t* src = ABitmap.ScanLine(y);
    auto* dst = reinterpret_cast<uint8_t*>(&rgb[std::size_t(y) * w * 3]);
    for (int32_t x = 0; x < w; ++x) {
      dst[3 * x] = src[bpp * x + 2];
      dst[3 * x + 1] = src[bpp * x + 1];
      dst[3 * x + 2] = src[bpp * x];
    }
  }
  TJpegEncodeResult r;
  JpegEncodeC(reinterpret_cast<const uint8_t*>(rgb.data()), uint32_t(w), uint32_t(h), &r);
  if (r.Failed) throw EImageCodecError(Format(u"JPEG encoder: %s", Utf8ToUtf16(r.Message)));
  std::string out(reinterpret_cast<const char*>(r.Data), r.Size);
  std::free(r.Data);
  return out;
}
