// The settings registry: a typed key/value tree under the predefined root keys, kept in one file.
#include "QBRegistry.h"

#include <sys/stat.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include "QBFiles.h"

namespace {

// The order must match the values of TRegRoot: ParseRegRoot casts an index here to the enum, and
// Save indexes with the enum.
const char16_t* const RootNames[] = {u"HKEY_CLASSES_ROOT", u"HKEY_CURRENT_USER", u"HKEY_LOCAL_MACHINE", u"HKEY_USERS",
                                     u"HKEY_PERFORMANCE_DATA", u"HKEY_CURRENT_CONFIG", u"HKEY_DYN_DATA"};

char16_t FoldAscii(char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c; }
// Makes the lookup form of key paths and value names, so these compare without regard to ASCII
// case; other letters, such as Ä and ä, stay distinct. The spelling to show is stored apart, in
// Path and beside each value.
String Fold(StringView s) {
  String r(s);
  for (char16_t& c : r) c = FoldAscii(c);
  return r;
}

// Leading and trailing separators are ignored, so "\Software\X\" and "Software\X" name one key.
String NormalPath(const String& APath) {
  // A path of separators alone becomes empty, which the store takes as the root key itself.
  // Doubled separators inside the path are kept.
  size_t a = 0, b = APath.size();
  while (a < b && APath[a] == u'\\') ++a;
  while (b > a && APath[b - 1] == u'\\') --b;
  return APath.substr(a, b - a);
}

// Text in the file: quoted, with backslash escapes for the quote, the backslash and control characters.
std::string Quote(const String& s) {
  std::string r = "\"";
  for (char16_t c : s) {
    if (c == u'"' || c == u'\\') {
      r += '\\';
      r += static_cast<char>(c);
    } else if (c < 0x20) {
      char buf[8];
      snprintf(buf, sizeof buf, "\\u%04X", static_cast<unsigned>(c));
      r += buf;
    } else {
      r += Utf16ToUtf8(StringView(&c, 1));
    }
  }
  return r + "\"";
}

// Reads a quoted text at s[i]; i moves past it. False on damage.
bool Unquote(const std::string& s, size_t& i, String& out) {
  if (i >= s.size() || s[i] != '"') return false;
  std::string raw;
  for (++i; i < s.size(); ++i) {
    if (s[i] == '"') {
      ++i;
      // Converted only once the whole text is collected, because a UTF-8 character may span
      // several bytes of raw.
      out = Utf8ToUtf16(raw);
      return true;
    }
    if (s[i] != '\\') {
      raw += s[i];
      continue;
    }
    if (++i >= s.size()) return false;
    if (s[i] == 'u') {
      if (i + 4 >= s.size()) return false;
      raw += static_cast<char>(std::strtoul(s.substr(i + 1, 4).c_str(), nullptr, 16));
      i += 4;
    } else {
      raw += s[i];
    }
  }
  return false;
}

// Surrogates survive only in the hex form, so a string is written as text only when it round-trips.
bool IsPlainText(const TRegValue& v, String& text) {
  if (v.Type != TRegValueType::Sz && v.Type != TRegValueType::ExpandSz) return false;
  if (v.Data.size() < 2 || v.Data.size() % 2 != 0) return false;
  text = v.AsString();
  // Rebuilding the value catches bytes that the text form would lose. The bytes 41 00 00 00 give
  // "A" and match; 41 00 without the terminator, or data after an inner null, does not match and
  // goes to hex.
  return TRegValue::FromString(text, v.Type) == v && Utf8ToUtf16(Utf16ToUtf8(text)) == text;
}

std::string ValueText(const TRegValue& v) {
  String text;
  if (IsPlainText(v, text)) return (v.Type == TRegValueType::Sz ? "sz:" : "expand_sz:") + Quote(text);
  // A value of this type with any length but four bytes falls through to the hex form, which keeps
  // its bytes as they are.
  if (v.Type == TRegValueType::Dword && v.Data.size() == 4) {
    uint32_t x = 0;
    // The data is little-endian, so the highest byte is shifted in first: 10 00 00 00 gives 16.
    for (int k = 3; k >= 0; --k) x = x << 8 | v.Data[static_cast<size_t>(k)];
    return "dword:" + std::to_string(x);
  }
  if (v.Type == TRegValueType::Qword && v.Data.size() == 8) {
    uint64_t x = 0;
    for (int k = 7; k >= 0; --k) x = x << 8 | v.Data[static_cast<size_t>(k)];
    return "qword:" + std::to_string(x);
  }
  // The fallback for everything else keeps the type as a number: type 3 with the bytes 01 ff is
  // written as hex(3):01,ff.
  std::string r = "hex(" + std::to_string(static_cast<uint32_t>(v.Type)) + "):";
  char buf[4];
  for (size_t k = 0; k < v.Data.size(); ++k) {
    snprintf(buf, sizeof buf, k ? ",%02x" : "%02x", v.Data[k]);
    r += buf;
  }
  return r;
}

// The inverse of ValueText. On false the caller must drop the line.
bool ParseValue(const std::string& s, TRegValue& v) {
  auto starts = [&](const char* p) { return s.compare(0, strlen(p), p) == 0; };
  String text;
  size_t i;
  if (starts("sz:") || starts("expand_sz:")) {
    i = s.find(':') + 1;
    if (!Unquote(s, i, text) || i != s.size()) return false;
    v = TRegValue::FromString(text, starts("sz:") ? TRegValueType::Sz : TRegValueType::ExpandSz);
    return true;
  }
  if (starts("dword:") || starts("qword:")) {
    // Both prefixes are six characters long.
    const std::string digits = s.substr(6);
    // strtoull would also accept blanks and a sign, so anything but digits is refused first.
    if (digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos) return false;
    const unsigned long long x = std::strtoull(digits.c_str(), nullptr, 10);
    v = starts("dword:") ? TRegValue::FromDword(static_cast<uint32_t>(x)) : TRegValue::FromQword(x);
    return true;
  }
  if (!starts("hex(")) return false;
  const size_t close = s.find("):");
  if (close == std::string::npos) return false;
  v.Type = static_cast<TRegValueType>(std::strtoul(s.substr(4, close - 4).c_str(), nullptr, 10));
  v.Data.clear();
  // Each byte takes two digits and a comma, hence the step of 3: in "01,ff" the digits start at
  // offsets 0 and 3. Empty data gives no turn at all.
  for (i = close + 2; i + 2 <= s.size(); i += 3)
    v.Data.push_back(static_cast<uint8_t>(std::strtoul(s.substr(i, 2).c_str(), nullptr, 16)));
  return true;
}

}  // namespace

std::optional<TRegRoot> ParseRegRoot(StringView AName) {
  const String f = Fold(AName);
  for (size_t k = 0; k < std::size(RootNames); ++k)
    if (f == Fold(RootNames[k])) return static_cast<TRegRoot>(k);
  return std::nullopt;
}

TRegValue TRegValue::FromString(const String& AText, TRegValueType AType) {
  TRegValue v;
  v.Type = AType;
  for (char16_t c : AText) {
    // Low byte first, then the high byte: "A" becomes 41 00, followed by the 00 00 terminator
    // added below.
    v.Data.push_back(static_cast<uint8_t>(c & 0xFF));
    v.Data.push_back(static_cast<uint8_t>(c >> 8));
  }
  v.Data.insert(v.Data.end(), {0, 0});
  return v;
}

// Each text keeps its own terminator and one more null ends the list: "a" and "b" give 61 00 00 00
// 62 00 00 00 00 00. An empty text inside the list would read back as its end.
TRegValue TRegValue::FromMultiString(const std::vector<String>& ATexts) {
  TRegValue v = FromString(String());
  v.Type = TRegValueType::MultiSz;
  v.Data.clear();
  for (const String& t : ATexts) {
    const TRegValue one = FromString(t);
    v.Data.insert(v.Data.end(), one.Data.begin(), one.Data.end());
  }
  v.Data.insert(v.Data.end(), {0, 0});
  return v;
}

TRegValue TRegValue::FromDword(uint32_t AValue) {
  TRegValue v;
  v.Type = TRegValueType::Dword;
  for (int k = 0; k < 4; ++k) v.Data.push_back(static_cast<uint8_t>(AValue >> (8 * k)));
  return v;
}

TRegValue TRegValue::FromQword(uint64_t AValue) {
  TRegValue v;
  v.Type = TRegValueType::Qword;
  for (int k = 0; k < 8; ++k) v.Data.push_back(static_cast<uint8_t>(AValue >> (8 * k)));
  return v;
}

TRegValue TRegValue::FromBytes(const std::vector<uint8_t>& ABytes, TRegValueType AType) {
  TRegValue v;
  v.Type = AType;
  v.Data = ABytes;
  return v;
}

String TRegValue::AsString() const {
  String s;
  // Stops at the first null or at the end of the data, so a missing terminator is accepted and an
  // odd last byte ignored. The type is not checked.
  for (size_t k = 0; k + 1 < Data.size(); k += 2) {
    const char16_t c = static_cast<char16_t>(Data[k] | Data[k + 1] << 8);
    if (c == 0) break;
    s += c;
  }
  return s;
}

std::vector<String> TRegValue::AsMultiString() const {
  std::vector<String> r;
  if (Data.empty() || Data.size() % 2 != 0) return r;
  String cur;
  for (size_t k = 0; k + 1 < Data.size(); k += 2) {
    const char16_t c = static_cast<char16_t>(Data[k] | Data[k + 1] << 8);
    if (c != 0) {
      cur += c;
      continue;
    }
    // A null with no text before it is the end of the list.
    if (cur.empty()) break;
    r.push_back(cur);
    cur.clear();
  }
  // Keeps a last text whose terminator is missing.
  if (!cur.empty()) r.push_back(cur);
  return r;
}

TRegistryStore::TRegistryStore(const String& AFileName) : FFileName(AFileName) {}

TRegistryStore& TRegistryStore::Default() {
  // The environment is read once, at the first call; later changes to it do not move the store.
  static TRegistryStore Store([] {
    std::string dir;
    if (const char* x = getenv("XDG_CONFIG_HOME"); x && *x) dir = x;
    else if (const char* h = getenv("HOME"); h && *h) dir = std::string(h) + "/.config";
    else dir = ".";
    return Utf8ToUtf16(dir + "/Kestrane/registry");
  }());
  return Store;
}

void TRegistryStore::AddKey(TTree& ATree, TRegRoot ARoot, const String& APath) {
  // Every ancestor exists as a key too, as in the system's tree.
  for (size_t end = 0; end != String::npos;) {
    // For Software\X\Y the turns add Software, Software\X and, when no separator is left, the
    // whole path. An empty path, the root itself, adds nothing here.
    end = APath.find(u'\\', end + 1);
    const String prefix = APath.substr(0, end);
    if (prefix.empty()) continue;
    // An existing key is left alone, so it keeps its values and its first spelling.
    auto [it, added] = ATree.try_emplace({ARoot, Fold(prefix)});
    if (added) it->second.Path = prefix;
  }
}

// A missing or damaged file reads as the part that could be understood; nothing here raises.
void TRegistryStore::Load() {
  // The tree is only a copy of the file, rebuilt for each operation so that changes by other
  // processes are seen. Callers hold FLock and the file lock.
  FTree.clear();
  std::ifstream in(Utf16ToUtf8(FFileName), std::ios::binary);
  std::string line;
  TKey* key = nullptr;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == ';') continue;
    if (line[0] == '[') {
      // Cleared first, so that the values under an unreadable header are skipped and not added to
      // the key before it.
      key = nullptr;
      size_t i = 1;
      String full;
      if (!Unquote(line, i, full) || line.substr(i) != "]") continue;
      const size_t sep = full.find(u'\\');
      const auto root = ParseRegRoot(StringView(full).substr(0, sep));
      if (!root) continue;
      const String path = sep == String::npos ? String() : NormalPath(full.substr(sep + 1));
      AddKey(FTree, *root, path);
      // The index also creates the entry of a root key, which AddKey leaves out. No key is
      // inserted before the next header, so the pointer stays valid for the value lines.
      key = &FTree[{*root, Fold(path)}];
      continue;
    }
    size_t i = 0;
    String name;
    TRegValue v;
    if (!key || !Unquote(line, i, name) || i >= line.size() || line[i] != '=' || !ParseValue(line.substr(i + 1), v))
      continue;
    // When a name occurs twice under one key, the later line wins.
    key->Values[Fold(name)] = {name, v};
  }
}

// Writes the whole tree anew. Comments and lines that Load skipped are not in the tree, so they
// are gone after a save.
void TRegistryStore::Save(const TFileLock& ALock) const {
  std::ostringstream out;
  out << "; Settings registry: [root\\key] lines, then \"name\"=type:value lines.\n";
  for (const auto& [id, key] : FTree) {
    const String root = RootNames[static_cast<size_t>(id.first)];
    // Quote doubles the separators, so a key line reads ["HKEY_CURRENT_USER\\Software"].
    out << "[" << Quote(key.Path.empty() ? root : root + u"\\" + key.Path) << "]\n";
    for (const auto& [folded, nv] : key.Values) out << Quote(nv.first) << "=" << ValueText(nv.second) << "\n";
  }
  if (ALock.Held()) RemoveStaleTempFiles(FFileName);
  WriteFileReplacing(FFileName, out.str());
  ++FRewrites;
}

void TRegistryStore::CreateFolder() const {
  const std::string file = Utf16ToUtf8(FFileName);
  const size_t slash = file.rfind('/');
  // A bare file name, or a file directly under "/", needs no folder.
  if (slash != std::string::npos && slash > 0) {
    // Create the folder chain; failures surface in the write.
    for (size_t p = file.find('/', 1); p != std::string::npos && p <= slash; p = file.find('/', p + 1))
      mkdir(file.substr(0, p).c_str(), 0700);
  }
}

bool TRegistryStore::KeyExists(TRegRoot ARoot, const String& APath) {
  // FLock guards FTree between threads, the file lock guards the file between store objects and
  // processes. Every operation takes them in this order; readers pass false to the file lock,
  // writers true.
  std::lock_guard<std::mutex> g(FLock);
  const String path = NormalPath(APath);
  if (path.empty()) return true;
  TFileLock file(LockFileName(), false);
  Load();
  return FTree.count({ARoot, Fold(path)}) > 0;
}

void TRegistryStore::CreateKey(TRegRoot ARoot, const String& APath) {
  std::lock_guard<std::mutex> g(FLock);
  const String path = NormalPath(APath);
  if (path.empty()) return;
  CreateFolder();
  TFileLock file(LockFileName(), true);
  // Loaded after the write lock is taken, so that the save below cannot overwrite another
  // process's change with an older tree.
  Load();
  // An existing key causes no rewrite of the file.
  if (FTree.count({ARoot, Fold(path)})) return;
  AddKey(FTree, ARoot, path);
  Save(file);
}

std::optional<TRegValue> TRegistryStore::ReadValue(TRegRoot ARoot, const String& APath, const String& AName) {
  std::lock_guard<std::mutex> g(FLock);
  {
    // The file lock ends with this block; the lookup below needs only the tree, which FLock still
    // guards.
    TFileLock file(LockFileName(), false);
    Load();
  }
  auto key = FTree.find({ARoot, Fold(NormalPath(APath))});
  if (key == FTree.end()) return std::nullopt;
  auto v = key->second.Values.find(Fold(AName));
  if (v == key->second.Values.end()) return std::nullopt;
  return v->second.second;
}

// A missing key and a key without values both give an empty list. Names come back in their stored
// spelling.
std::vector<std::pair<String, TRegValue>> TRegistryStore::ReadValues(TRegRoot ARoot, const String& APath) {
  std::lock_guard<std::mutex> g(FLock);
  {
    TFileLock file(LockFileName(), false);
    Load();
  }
  std::vector<std::pair<String, TRegValue>> result;
  auto key = FTree.find({ARoot, Fold(NormalPath(APath))});
  if (key != FTree.end())
    for (const auto& [folded, nv] : key->second.Values) result.push_back(nv);
  return result;
}

void TRegistryStore::WriteValue(TRegRoot ARoot, const String& APath, const String& AName, const TRegValue& AValue) {
  WriteValues(ARoot, APath, {{AName, AValue}});
}

// All the values go in with one load and one save, so a group of settings costs a single rewrite.
// The save happens even if nothing changed.
void TRegistryStore::WriteValues(TRegRoot ARoot, const String& APath,
                                 const std::vector<std::pair<String, TRegValue>>& AValues) {
  std::lock_guard<std::mutex> g(FLock);
  const String path = NormalPath(APath);
  CreateFolder();
  TFileLock file(LockFileName(), true);
  Load();
  AddKey(FTree, ARoot, path);
  auto& slot = FTree[{ARoot, Fold(path)}];
  if (slot.Path.empty()) slot.Path = path;
  for (const auto& [name, value] : AValues) {
    auto& nv = slot.Values[Fold(name)];
    // An existing value keeps its first spelling: writing WIDTH over Width changes the data, not
    // the name.
    if (nv.first.empty()) nv.first = name;
    nv.second = value;
  }
  Save(file);
}

bool TRegistryStore::DeleteValue(TRegRoot ARoot, const String& APath, const String& AName) {
  std::lock_guard<std::mutex> g(FLock);
  CreateFolder();
  TFileLock file(LockFileName(), true);
  Load();
  auto key = FTree.find({ARoot, Fold(NormalPath(APath))});
  // The erase is part of the test: if the key or the value is missing, the file is not rewritten.
  // A key that loses its last value remains.
  if (key == FTree.end() || key->second.Values.erase(Fold(AName)) == 0) return false;
  Save(file);
  return true;
}
