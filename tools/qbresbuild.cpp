// Builds the resource library bundle (a ZIP archive) from a manifest of typed, named source files.
//
// Usage: qbresbuild OUTPUT MANIFEST. Each manifest line holds a type (RCDATA or BITMAP), a resource name
// and a source file relative to the manifest's folder, separated by blanks; "#" starts a comment line.
// The source's extension chooses how it is stored: .idx text with every line ending made CR LF;
// .ppm a plain ("P3") portable pixmap written as a 32-bit BMP file; .tone a sine tone description
// (lines "bits", "rate", "frequency", "amplitude", "duration" with a number each) rendered as a
// RIFF WAVE file; .obj a text packed as the only entry of a ZIP archive; anything else as it is.
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "QBBitmap.h"
#include "QBFiles.h"
#include "QBFormat.h"
#include "QBImageCodecs.h"
#include "QBResourceLibrary.h"
#include "QBZipArchive.h"
#include "qbwavefile.h"

namespace {

[[noreturn]] void Fail(const std::string& AWhere, const std::string& AWhat) {
  throw std::runtime_error(AWhere + ": " + AWhat);
}

std::string ReadFile(const std::string& APath) {
  std::ifstream in(APath, std::ios::binary);
  if (!in) Fail(APath, "cannot open");
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

bool EndsWith(const std::string& S, const std::string& ASuffix) {
  return S.size() >= ASuffix.size() && S.compare(S.size() - ASuffix.size(), ASuffix.size(), ASuffix) == 0;
}

std::string WithCrLf(const std::string& AText) {
  std::string out;
  for (char c : AText) {
    if (c == '\r') continue;
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

// Plain PPM: "P3", width, height, maximum value, then red, green and blue of each pixel; "#" comments.
std::string PpmToBmp(const std::string& APath, const std::string& AText) {
  std::istringstream in;
  std::string cleaned;
  std::istringstream lines(AText);
  for (std::string line; std::getline(lines, line);) cleaned += line.substr(0, line.find('#')) + '\n';
  in.str(cleaned);
  std::string magic;
  int w = 0, h = 0, maxval = 0;
  if (!(in >> magic >> w >> h >> maxval) || magic != "P3" || w < 1 || h < 1 || maxval < 1 || maxval > 65535)
    Fail(APath, "not a plain PPM file");
  TBitmap bmp(w, h, TPixelFormat::pf32bit);
  for (int y = 0; y < h; ++y) {
    uint8_t* row = bmp.ScanLine(y);
    for (int x = 0; x < w; ++x) {
      int rgb[3];
      for (int& c : rgb)
        if (!(in >> c) || c < 0 || c > maxval) Fail(APath, "bad or missing sample");
      row[4 * x + 0] = static_cast<uint8_t>((rgb[2] * 255 + maxval / 2) / maxval);
      row[4 * x + 1] = static_cast<uint8_t>((rgb[1] * 255 + maxval / 2) / maxval);
      row[4 * x + 2] = static_cast<uint8_t>((rgb[0] * 255 + maxval / 2) / maxval);
      row[4 * x + 3] = 255;
    }
  }
  return EncodeBmp(bmp);
}

std::string ToneToWave(const std::string& APath, const std::string& AText) {
  std::map<std::string, long double> v{{"bits", 16}, {"rate", 8000}, {"frequency", 440}, {"amplitude", 0.5L},
                                       {"duration", 0.25L}};
  std::istringstream lines(AText);
  for (std::string line; std::getline(lines, line);) {
    std::istringstream words(line.substr(0, line.find('#')));
    std::string key, value;
    if (!(words >> key)) continue;
    long double x;
    if (!(words >> value) || !v.count(key) || !TryCStrToReal(value, x)) Fail(APath, "bad line: " + line);
    v[key] = x;
  }
  const TQBSound sound = SineTone(static_cast<int32_t>(v["bits"]), static_cast<int32_t>(v["rate"]),
                                  static_cast<double>(v["frequency"]), static_cast<double>(v["amplitude"]),
                                  static_cast<double>(v["duration"]));
  std::ostringstream out;
  SaveWaveToStream(sound, out, wftAuto);
  return out.str();
}

std::string Convert(const std::string& APath) {
  const std::string bytes = ReadFile(APath);
  if (EndsWith(APath, ".idx")) return WithCrLf(bytes);
  if (EndsWith(APath, ".ppm")) return PpmToBmp(APath, bytes);
  if (EndsWith(APath, ".tone")) return ToneToWave(APath, bytes);
  if (EndsWith(APath, ".obj")) {
    TZipWriter inner;
    const size_t slash = APath.rfind('/');
    inner.Add(APath.substr(slash == std::string::npos ? 0 : slash + 1), bytes);
    return inner.Finish();
  }
  return bytes;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: qbresbuild OUTPUT MANIFEST\n");
    return 2;
  }
  try {
    const std::string manifest = argv[2];
    const size_t slash = manifest.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string(".") : manifest.substr(0, slash);
    TZipWriter bundle;
    std::istringstream lines(ReadFile(manifest));
    int lineNo = 0;
    for (std::string line; std::getline(lines, line);) {
      ++lineNo;
      std::istringstream words(line);
      std::string type, name, source, extra;
      if (!(words >> type) || type[0] == '#') continue;
      if (!(words >> name >> source) || (words >> extra) || (type != "RCDATA" && type != "BITMAP"))
        Fail(manifest + ":" + std::to_string(lineNo), "expected: RCDATA|BITMAP NAME SOURCE");
      const TResourceType kind = type == "BITMAP" ? TResourceType::rtBitmap : TResourceType::rtRCData;
      bundle.Add(ResourceEntryName(kind, Utf8ToUtf16(name)), Convert(folder + "/" + source));
    }
    WriteFileReplacing(Utf8ToUtf16(argv[1]), bundle.Finish());
  } catch (const Exception& e) {
    std::fprintf(stderr, "qbresbuild: %s\n", e.what());
    return 1;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "qbresbuild: %s\n", e.what());
    return 1;
  }
  return 0;
}
