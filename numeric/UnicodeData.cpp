// Unicode character names, blocks and code-point texts from the embedded Unicode 8.0 resources.
#include "UnicodeData.h"

#include <mutex>

#include "QBException.h"

// Defined by the file that the build generates from the Unicode Character Database.
extern const char kU8Chrs[];
extern const std::size_t kU8ChrsSize;
extern const char kU8Blocks[];
extern const std::size_t kU8BlocksSize;

TUCD UCD;

std::string_view U8ChrsResource() { return {kU8Chrs, kU8ChrsSize}; }
std::string_view U8BlocksResource() { return {kU8Blocks, kU8BlocksSize}; }

namespace {

// Guards the one-time load of every TUCD's block table: the GUI and worker threads may both ask first.
std::mutex BlockLoadMutex;

// Calls f(line) for each line of text; CR LF, CR and LF end a line, and a final break adds no empty line.
template <typename F>
void ForEachLine(std::string_view text, F&& f) {
  size_t start = 0;
  const size_t n = text.size();
  while (start < n) {
    size_t end = start;
    while (end < n && text[end] != '\r' && text[end] != '\n') ++end;
    f(text.substr(start, end - start));
    if (end < n && text[end] == '\r' && end + 1 < n && text[end + 1] == '\n') ++end;
    start = end + 1;
  }
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// One to eight hexadecimal digits, nothing else.
bool TryParseHex(std::string_view s, int32_t& value) {
  if (s.empty() || s.size() > 8) return false;
  uint32_t v = 0;
  for (char c : s) {
    int d = HexDigit(c);
    if (d < 0) return false;
    v = v * 16 + static_cast<uint32_t>(d);
  }
  value = static_cast<int32_t>(v);
  return true;
}

// The code point as the resource writes it: upper-case hexadecimal, at least four digits.
std::string CodeText(int32_t cp) {
  static const char kDigits[] = "0123456789ABCDEF";
  uint32_t v = static_cast<uint32_t>(cp);
  std::string s;
  do {
    s.insert(s.begin(), kDigits[v & 0xF]);
    v >>= 4;
  } while (v != 0);
  if (s.size() < 4) s.insert(0, 4 - s.size(), '0');
  return s;
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'a' && x <= 'z') x = static_cast<char>(x - 32);
    if (y >= 'a' && y <= 'z') y = static_cast<char>(y - 32);
    if (x != y) return false;
  }
  return true;
}

// Calls f(codeText, name) for each line of the name resource, split at its first semicolon.
template <typename F>
void ForEachChrLine(F&& f) {
  ForEachLine(U8ChrsResource(), [&](std::string_view line) {
    size_t semi = line.find(';');
    if (semi == std::string_view::npos) {
      f(line, std::string_view());
    } else {
      f(line.substr(0, semi), line.substr(semi + 1));
    }
  });
}

[[noreturn]] void RaiseInvalidBlocks() { throw Exception(u"Invalid UCBLOCKS database."); }

}  // namespace

void ParseBlockTable(std::string_view Text, std::vector<TBlockInfo>& Blocks, int32_t& BMPBlockCount) {
  std::vector<TBlockInfo> blocks;
  int32_t bmpCount = 0;
  ForEachLine(Text, [&](std::string_view line) {
    size_t dots = line.find("..");
    size_t sep = line.find("; ");
    if (dots == std::string_view::npos || sep == std::string_view::npos || sep < dots + 2) RaiseInvalidBlocks();
    TBlockInfo info;
    if (!TryParseHex(line.substr(0, dots), info.BlockBegin) ||
        !TryParseHex(line.substr(dots + 2, sep - dots - 2), info.BlockEnd)) {
      RaiseInvalidBlocks();
    }
    info.BlockName = AsciiToString(line.substr(sep + 2));
    if (bmpCount == 0 && info.BlockBegin > 0xFFFF) bmpCount = static_cast<int32_t>(blocks.size());
    blocks.push_back(std::move(info));
  });
  Blocks = std::move(blocks);
  BMPBlockCount = bmpCount;
}

void TUCD::EnsureBlocks() const {
  std::lock_guard<std::mutex> lock(BlockLoadMutex);
  if (!FBlocks.empty()) return;
  ParseBlockTable(U8BlocksResource(), FBlocks, FBMPBlockCount);
}

String TUCD::GetChrName(int32_t ACodepoint) const {
  const std::string code = CodeText(ACodepoint);
  String result;
  bool found = false;
  ForEachChrLine([&](std::string_view codeText, std::string_view name) {
    if (!found && EqualsIgnoringCase(codeText, code)) {
      result = AsciiToString(name);
      found = true;
    }
  });
  return result;
}

String TUCD::GetChrBlock(int32_t ACodepoint) const {
  EnsureBlocks();
  for (const TBlockInfo& b : FBlocks) {
    if (b.BlockBegin <= ACodepoint && ACodepoint <= b.BlockEnd) return b.BlockName;
  }
  return u"No_Block";
}

String TUCD::GetChrCodepointStr(int32_t ACode) const { return u"U+" + AsciiToString(CodeText(ACode)); }

TIntegerArray TUCD::SearchChrNames(StringView SearchText, bool GetAll) const {
  // Names are ASCII, so only the ASCII letters of the search text can ever match.
  std::string needle;
  bool matchable = true;
  for (char16_t c : SearchText) {
    if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - 32);
    if (c > 0x7F) matchable = false;
    needle.push_back(static_cast<char>(c));
  }
  TIntegerArray result;
  ForEachChrLine([&](std::string_view codeText, std::string_view name) {
    if (!GetAll && (!matchable || name.find(needle) == std::string_view::npos)) return;
    int32_t cp;
    if (TryParseHex(codeText, cp)) result.push_back(cp);
  });
  return result;
}

int32_t TUCD::GetBlockCount() const {
  EnsureBlocks();
  return static_cast<int32_t>(FBlocks.size());
}

TBlockInfo TUCD::GetBlock(int32_t Index) const {
  EnsureBlocks();
  if (Index < 0 || static_cast<size_t>(Index) >= FBlocks.size()) throw ERangeError();
  return FBlocks[Index];
}
