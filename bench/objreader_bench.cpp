// The OBJ reader against a plain reader of the same text: a 1001 × 501 vertex grid with 10⁶ triangular faces
// "f a b c". (a) the split into lines and LoadObjFile on the text as the system holds it (UTF-16); (b) a reference
// over the UTF-8 bytes of the same text: std::string_view splitting, std::from_chars, the same fans and face normals
// into a std::vector<GLfloat6>. Best of five each; prints reader_ms, reference_ms and reader_ratio.
#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "ObjFile.h"

namespace {

constexpr int NX = 1001, NY = 501;

std::string GridText() {
  std::string s;
  s.reserve(40u * 1000000);
  char buf[96];
  for (int j = 0; j < NY; ++j)
    for (int i = 0; i < NX; ++i) {
      const double x = i / 100.0, y = j / 100.0;
      const int n = std::snprintf(buf, sizeof buf, "v %.4f %.4f %.6f\n", x, y, std::sin(x) * std::cos(y));
      s.append(buf, static_cast<std::size_t>(n));
    }
  for (int j = 0; j + 1 < NY; ++j)
    for (int i = 0; i + 1 < NX; ++i) {
      const int a = j * NX + i + 1, b = a + 1, c = a + NX, d = c + 1;
      const int n = std::snprintf(buf, sizeof buf, "f %d %d %d\nf %d %d %d\n", a, b, d, a, d, c);
      s.append(buf, static_cast<std::size_t>(n));
    }
  return s;
}

// The plain reader: positions and faces of plain indices, fans with their face normals.
std::vector<GLfloat6> Reference(std::string_view AText) {
  std::vector<zglv> positions;
  std::vector<GLfloat6> out;
  std::vector<std::string_view> tokens;
  std::vector<int> face;
  std::size_t start = 0;
  while (start < AText.size()) {
    std::size_t end = AText.find('\n', start);
    if (end == std::string_view::npos) end = AText.size();
    const std::string_view line = AText.substr(start, end - start);
    start = end + 1;
    tokens.clear();
    std::size_t i = 0;
    while (i < line.size()) {
      while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
      const std::size_t b = i;
      while (i < line.size() && !(line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
      if (i > b) tokens.push_back(line.substr(b, i - b));
    }
    if (tokens.size() < 4) continue;
    if (tokens[0] == "v") {
      // Through double, as the reader converts, so both give the same singles.
      double c[3];
      for (int k = 0; k < 3; ++k) std::from_chars(tokens[k + 1].data(), tokens[k + 1].data() + tokens[k + 1].size(), c[k]);
      positions.push_back({float(c[0]), float(c[1]), float(c[2])});
    } else if (tokens[0] == "f") {
      face.clear();
      for (std::size_t k = 1; k < tokens.size(); ++k) {
        int v = 0;
        std::from_chars(tokens[k].data(), tokens[k].data() + tokens[k].size(), v);
        face.push_back(v - 1);
      }
      for (std::size_t k = 1; k + 1 < face.size(); ++k) {
        const zglv& p = positions[face[0]];
        const zglv& q = positions[face[k]];
        const zglv& r = positions[face[k + 1]];
        zglv n = (q - p) ^ (r - q);
        if (n.Norm() > 1e-4f) n = n.Normalized();
        for (const zglv* v : {&p, &q, &r}) out.push_back({v->x, v->y, v->z, n.x, n.y, n.z});
      }
    }
  }
  return out;
}

double BestOfFiveMs(const std::function<void()>& ARun) {
  double best = 1e300;
  for (int i = 0; i < 5; ++i) {
    const auto t0 = std::chrono::steady_clock::now();
    ARun();
    const auto t1 = std::chrono::steady_clock::now();
    best = std::min(best, std::chrono::duration<double, std::milli>(t1 - t0).count());
  }
  return best;
}

}  // namespace

int main() {
  const std::string bytes = GridText();
  const String text = Utf8ToUtf16(bytes);
  std::vector<GLfloat6> mine, theirs;
  const double reader = BestOfFiveMs([&] { LoadObjFile(SplitObjLines(text), mine); });
  const double reference = BestOfFiveMs([&] { theirs = Reference(bytes); });
  if (mine != theirs) {
    std::fprintf(stderr, "the two readers disagree (%zu and %zu vertices)\n", mine.size(), theirs.size());
    return 1;
  }
  std::printf("vertices %zu\nreader_ms %.1f\nreference_ms %.1f\nreader_ratio %.3f\n", mine.size(), reader, reference,
              reader / reference);
  return 0;
}
