// qbreg: lists and changes values of the user's settings registry (HKEY_CURRENT_USER unless the key names a root).
//   qbreg list KEY                        NAME|TYPE|VALUE per value (DWORD decimal, SZ as text, others in hex)
//   qbreg set KEY NAME dword|sz VALUE
//   qbreg delete KEY NAME
#include <cstdio>
#include <iostream>
#include <string>

#include "QBException.h"
#include "QBRegistry.h"

namespace {

// Returns 2 so that callers can pass it straight on as the exit status, distinct from the 1 used
// when an operation fails or finds nothing.
int Usage() {
  std::cerr << "usage: qbreg list KEY | set KEY NAME dword|sz VALUE | delete KEY NAME\n";
  return 2;
}

// "HKEY_LOCAL_MACHINE\Software\X" or "Software\X" (the current user's).
void SplitKey(const std::string& AKey, TRegRoot& ARoot, String& APath) {
  const String key = Utf8ToUtf16(AKey);
  const size_t sep = key.find(u'\\');
  // Without a backslash sep is npos, so substr takes the whole key and a bare root name gives an
  // empty path.
  if (const auto root = ParseRegRoot(key.substr(0, sep))) {
    ARoot = *root;
    APath = sep == String::npos ? String() : key.substr(sep + 1);
  } else {
    // The first component is no root name, so it stays in the path: "Software\X" is kept whole.
    ARoot = TRegRoot::CurrentUser;
    APath = key;
  }
}

std::string TypeName(TRegValueType AType) {
  switch (AType) {
    case TRegValueType::Sz: return "SZ";
    case TRegValueType::ExpandSz: return "EXPAND_SZ";
    case TRegValueType::Binary: return "BINARY";
    case TRegValueType::Dword: return "DWORD";
    case TRegValueType::MultiSz: return "MULTI_SZ";
    case TRegValueType::Qword: return "QWORD";
    default: return "NONE";
  }
}

// A DWORD whose data is not exactly four bytes falls through to the hex dump, like the types
// without a text form.
std::string ValueText(const TRegValue& AValue) {
  // The bytes are little-endian: 01 02 00 00 gives 1 + 2 * 256 = 513. The cast on the top byte
  // makes the sum unsigned, so FF FF FF FF prints 4294967295, not -1.
  if (AValue.Type == TRegValueType::Dword && AValue.Data.size() == 4)
    return std::to_string(AValue.Data[0] | (AValue.Data[1] << 8) | (AValue.Data[2] << 16) |
                          (static_cast<uint32_t>(AValue.Data[3]) << 24));
  if (AValue.Type == TRegValueType::Sz || AValue.Type == TRegValueType::ExpandSz)
    return Utf16ToUtf8(AValue.AsString());
  std::string hex;
  // Two hex digits and the terminating null.
  char buf[3];
  for (uint8_t b : AValue.Data) {
    std::snprintf(buf, sizeof buf, "%02x", b);
    hex += buf;
  }
  return hex;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return Usage();
  const std::string cmd = argv[1];
  TRegRoot root;
  String path;
  SplitKey(argv[2], root, path);
  TRegistryStore& store = TRegistryStore::Default();
  try {
    if (cmd == "list" && argc == 3) {
      for (const auto& [name, value] : store.ReadValues(root, path))
        std::cout << Utf16ToUtf8(name) << '|' << TypeName(value.Type) << '|' << ValueText(value) << '\n';
      return 0;
    }
    if (cmd == "set" && argc == 6) {
      const std::string type = argv[4], text = argv[5];
      if (type == "dword") {
        size_t used = 0;
        // Base 0 takes the radix from the prefix: "0x10" is 16 and "010" is 8. Text without a
        // number, or too large for long long, throws and ends in the usage handlers below.
        const long long v = std::stoll(text, &used, 0);
        // Trailing characters, as in "12abc", are refused. Signed and unsigned 32-bit values both
        // pass, so -1 is stored as 4294967295.
        if (used != text.size() || v < -2147483648LL || v > 4294967295LL) return Usage();
        store.WriteValue(root, path, Utf8ToUtf16(argv[3]), TRegValue::FromDword(static_cast<uint32_t>(v)));
      } else if (type == "sz") {
        store.WriteValue(root, path, Utf8ToUtf16(argv[3]), TRegValue::FromString(Utf8ToUtf16(text)));
      } else {
        return Usage();
      }
      return 0;
    }
    if (cmd == "delete" && argc == 4) return store.DeleteValue(root, path, Utf8ToUtf16(argv[3])) ? 0 : 1;
  } catch (const std::invalid_argument&) {
    return Usage();
  } catch (const std::out_of_range&) {
    return Usage();
  } catch (const Exception& e) {
    std::cerr << "qbreg: " << e.what() << '\n';
    return 1;
  }
  // Reached by an unknown command or a wrong argument count.
  return Usage();
}
