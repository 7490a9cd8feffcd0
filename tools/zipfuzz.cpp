// libFuzzer target: ZIP archives and the resource bundle. The first byte picks the mode: even, the rest is an
// archive whose every entry is read; odd, the rest (up to a zero byte) is the bundle's index "residx", and what
// follows is the content of the resources "A" (text, bitmap and sound) and, zipped, "Z", read by every resource
// reader. Built with clang when configured with -DQB_FUZZ=ON.
#include <cstdint>
#include <string>
#include <string_view>

#include "QBResources.h"
#include "QBZipArchive.h"
#include "fuzzsupport.h"

namespace {

void ReadArchive(std::string_view ABytes) {
  try {
    const std::unique_ptr<TZipReader> zip = TZipReader::OpenBytes(ABytes);
    for (int64_t i = 0; i < zip->EntryCount(); ++i) {
      try {
        (void)zip->ReadEntry(i);
      } catch (const Exception&) {
      }
    }
  } catch (const Exception&) {
  }
}

template <class F>
void Quietly(F AReader) {
  try {
    AReader();
  } catch (const Exception&) {
  }
}

void ReadBundle(std::string_view ABytes) {
  const size_t cut = ABytes.find('\0');
  const std::string index(ABytes.substr(0, cut));
  const std::string content(cut == std::string_view::npos ? std::string_view() : ABytes.substr(cut + 1));
  TZipWriter inner;
  inner.Add("text", content);
  TZipWriter bundle;
  bundle.Add("RCDATA/RESIDX", index);
  bundle.Add("RCDATA/A", content);
  bundle.Add("BITMAP/A", content);
  bundle.Add("RCDATA/Z", inner.Finish());
  const std::string bytes = bundle.Finish();
  const std::string file = WriteFuzzFile("zipfuzz", ".dll", bytes);
  if (file.empty()) return;
  SetResourceLibraryFileName(Utf8ToUtf16(file));
  Quietly([] { (void)LoadResText(u"A"); });
  Quietly([] { (void)LoadResBitmap(u"A"); });
  Quietly([] {
    TQBSound sound;
    LoadResSound(u"A", sound);
  });
  Quietly([] { (void)LoadResZippedText(u"Z"); });
  // Every name the index lists, through the readers of its kind.
  const String text = Utf8ToUtf16(index);
  for (size_t start = 0; start < text.size();) {
    size_t end = text.find(u"\r\n", start);
    if (end == String::npos) end = text.size();
    const String name = text.substr(start, text.find(u'\t', start) < end ? text.find(u'\t', start) - start : 0);
    Quietly([&] { (void)GetResMeta(name); });
    Quietly([&] { (void)LoadResourceObject(name); });
    start = end + 2;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AData, size_t ASize) {
  if (ASize == 0) return 0;
  const std::string_view rest(reinterpret_cast<const char*>(AData + 1), ASize - 1);
  if (AData[0] & 1)
    ReadBundle(rest);
  else
    ReadArchive(rest);
  return 0;
}
