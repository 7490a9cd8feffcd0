// Build-time generator of the Unicode 8.0 character-name and block resources from the Unicode Character Database.
//
// ucdgen UnicodeData.txt Blocks.txt DerivedAge.txt OUTPUT.cpp
//
// The installed database is newer than 8.0; DerivedAge.txt tells which entries and blocks already existed then.
// The output defines kU8Chrs/kU8ChrsSize and kU8Blocks/kU8BlocksSize; it is written only when the line and byte
// counts match the expected ones, so a different database fails the build instead of shipping other data.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kMaxCodePoint = 0x10FFFF;
constexpr uint16_t kUnassigned = 0xFFFF;
constexpr uint16_t kMaxAge = 8 * 100 + 0;  // Unicode 8.0

constexpr size_t kChrsLines = 29215, kChrsBytes = 978157;
constexpr size_t kBlocksLines = 262, kBlocksBytes = 7727;

[[noreturn]] void Fail(const std::string& message) {
  std::cerr << "ucdgen: " << message << "\n";
  std::exit(1);
}

std::vector<std::string> ReadLines(const std::string& fileName) {
  std::ifstream in(fileName, std::ios::binary);
  if (!in) Fail("cannot open " + fileName);
  std::vector<std::string> lines;
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

std::string Trim(const std::string& s) {
  size_t b = s.find_first_not_of(" \t");
  if (b == std::string::npos) return {};
  size_t e = s.find_last_not_of(" \t");
  return s.substr(b, e - b + 1);
}

uint32_t ParseHex(const std::string& text, const std::string& context) {
  std::string t = Trim(text);
  if (t.empty() || t.size() > 6) Fail("bad code point \"" + t + "\" in " + context);
  uint32_t v = 0;
  for (char c : t) {
    int d;
    if (c >= '0' && c <= '9') d = c - '0';
    else if (c >= 'A' && c <= 'F') d = c - 'A' + 10;
    else if (c >= 'a' && c <= 'f') d = c - 'a' + 10;
    else Fail("bad code point \"" + t + "\" in " + context);
    v = v * 16 + static_cast<uint32_t>(d);
  }
  if (v > kMaxCodePoint) Fail("code point out of range in " + context);
  return v;
}

// "a..b" or "a" -> [lo, hi].
void ParseRange(const std::string& text, const std::string& context, uint32_t& lo, uint32_t& hi) {
  size_t dots = text.find("..");
  if (dots == std::string::npos) {
    lo = hi = ParseHex(text, context);
  } else {
    lo = ParseHex(text.substr(0, dots), context);
    hi = ParseHex(text.substr(dots + 2), context);
  }
  if (hi < lo) Fail("reversed range in " + context);
}

// Age of every code point as major*100+minor, kUnassigned where DerivedAge.txt has none.
std::vector<uint16_t> ReadAges(const std::string& fileName) {
  std::vector<uint16_t> ages(kMaxCodePoint + 1, kUnassigned);
  for (const std::string& raw : ReadLines(fileName)) {
    std::string line = raw.substr(0, raw.find('#'));
    size_t semi = line.find(';');
    if (semi == std::string::npos) continue;
    uint32_t lo, hi;
    ParseRange(line.substr(0, semi), fileName, lo, hi);
    std::string age = Trim(line.substr(semi + 1));
    size_t dot = age.find('.');
    if (dot == std::string::npos) Fail("bad age \"" + age + "\" in " + fileName);
    uint16_t value = static_cast<uint16_t>(std::stoi(age.substr(0, dot)) * 100 + std::stoi(age.substr(dot + 1)));
    for (uint32_t cp = lo; cp <= hi; ++cp) ages[cp] = value;
  }
  return ages;
}

bool KnownIn8(const std::vector<uint16_t>& ages, uint32_t cp) { return ages[cp] <= kMaxAge; }

std::string Hex(uint32_t cp) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%04X", cp);
  return buf;
}

std::vector<std::string> SplitFields(const std::string& line) {
  std::vector<std::string> fields;
  std::string field;
  std::istringstream in(line);
  while (std::getline(in, field, ';')) fields.push_back(field);
  if (!line.empty() && line.back() == ';') fields.emplace_back();
  return fields;
}

bool EndsWith(const std::string& s, const std::string& suffix) {
  return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// One line per 8.0 entry ("XXXX;name" CR LF); ranges keep their First/Last markers, cut to their 8.0 extent.
std::string BuildChrs(const std::string& fileName, const std::vector<uint16_t>& ages) {
  std::string out;
  std::vector<std::string> lines = ReadLines(fileName);
  for (size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].empty()) continue;
    std::vector<std::string> f = SplitFields(lines[i]);
    if (f.size() < 11) Fail("short entry \"" + lines[i] + "\" in " + fileName);
    uint32_t cp = ParseHex(f[0], fileName);
    const std::string& name = f[1];
    if (EndsWith(name, ", First>")) {
      if (i + 1 >= lines.size()) Fail("range without its last line in " + fileName);
      std::vector<std::string> g = SplitFields(lines[++i]);
      if (g.size() < 2 || !EndsWith(g[1], ", Last>")) Fail("range without its last line in " + fileName);
      uint32_t last = ParseHex(g[0], fileName);
      if (!KnownIn8(ages, cp)) continue;
      uint32_t end = cp;
      while (end < last && KnownIn8(ages, end + 1)) ++end;
      out += Hex(cp) + ";" + name + "\r\n";
      out += Hex(end) + ";" + g[1] + "\r\n";
      continue;
    }
    if (!KnownIn8(ages, cp)) continue;
    std::string text = name;
    if (cp <= 0x1F && !f[10].empty()) text += " (" + f[10] + ")";
    out += Hex(cp) + ";" + text + "\r\n";
  }
  return out;
}

// The blocks that held at least one 8.0 code point, as "XXXX..YYYY; Name" LF.
std::string BuildBlocks(const std::string& fileName, const std::vector<uint16_t>& ages) {
  std::string out;
  for (const std::string& raw : ReadLines(fileName)) {
    std::string line = raw.substr(0, raw.find('#'));
    size_t semi = line.find(';');
    if (semi == std::string::npos) continue;
    uint32_t lo, hi;
    ParseRange(line.substr(0, semi), fileName, lo, hi);
    bool known = false;
    for (uint32_t cp = lo; cp <= hi && !known; ++cp) known = KnownIn8(ages, cp);
    if (!known) continue;
    out += Hex(lo) + ".." + Hex(hi) + "; " + Trim(line.substr(semi + 1)) + "\n";
  }
  return out;
}

size_t CountLines(const std::string& s) {
  size_t n = 0;
  for (char c : s) n += c == '\n';
  return n;
}

void Check(const char* resource, const std::string& data, size_t lines, size_t bytes) {
  size_t haveLines = CountLines(data);
  if (haveLines != lines || data.size() != bytes) {
    Fail(std::string(resource) + " has " + std::to_string(haveLines) + " lines / " + std::to_string(data.size()) +
         " bytes, expected " + std::to_string(lines) + " lines / " + std::to_string(bytes) +
         " bytes: the installed Unicode Character Database does not give the Unicode 8.0 data");
  }
}

// The data as a sequence of C++ string literals, one per resource line.
void WriteArray(std::ostream& out, const char* name, const std::string& data) {
  out << "extern const char " << name << "[] =\n";
  size_t start = 0;
  while (start < data.size()) {
    size_t end = data.find('\n', start);
    end = end == std::string::npos ? data.size() : end + 1;
    out << "    \"";
    for (size_t i = start; i < end; ++i) {
      char c = data[i];
      if (c == '\r') out << "\\r";
      else if (c == '\n') out << "\\n";
      else if (c == '"' || c == '\\') out << '\\' << c;
      else out << c;
    }
    out << "\"\n";
    start = end;
  }
  out << "    ;\n";
  out << "extern const std::size_t " << name << "Size = " << data.size() << ";\n\n";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) Fail("usage: ucdgen UnicodeData.txt Blocks.txt DerivedAge.txt OUTPUT.cpp");
  std::vector<uint16_t> ages = ReadAges(argv[3]);
  std::string chrs = BuildChrs(argv[1], ages);
  std::string blocks = BuildBlocks(argv[2], ages);
  Check("U8CHRS", chrs, kChrsLines, kChrsBytes);
  Check("U8BLOCKS", blocks, kBlocksLines, kBlocksBytes);
  for (char c : chrs + blocks) {
    if (static_cast<unsigned char>(c) > 0x7F) Fail("non-ASCII byte in the generated resources");
  }

  std::string outName = argv[4];
  std::string tmpName = outName + ".tmp";
  {
    std::ofstream out(tmpName, std::ios::binary | std::ios::trunc);
    if (!out) Fail("cannot write " + tmpName);
    out << "// Generated by ucdgen from the Unicode Character Database (Unicode 8.0 subset); do not edit.\n";
    out << "#include <cstddef>\n\n";
    WriteArray(out, "kU8Chrs", chrs);
    WriteArray(out, "kU8Blocks", blocks);
    out.flush();
    if (!out) Fail("cannot write " + tmpName);
  }
  if (std::rename(tmpName.c_str(), outName.c_str()) != 0) Fail("cannot rename " + tmpName + " to " + outName);
  return 0;
}
