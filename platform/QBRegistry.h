// The settings registry: a typed key/value tree under the predefined root keys, kept in one file.
#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <vector>

#include "QBString.h"

class TFileLock;

enum class TRegRoot : uint8_t { ClassesRoot, CurrentUser, LocalMachine, Users, PerformanceData, CurrentConfig, DynData };
// "HKEY_CURRENT_USER" and its six siblings, without regard to case.
std::optional<TRegRoot> ParseRegRoot(StringView AName);

enum class TRegValueType : uint32_t { None = 0, Sz = 1, ExpandSz = 2, Binary = 3, Dword = 4, MultiSz = 7, Qword = 11 };

// A value as the bytes the system would hold: strings as UTF-16 LE with their terminating NUL,
// integers little-endian.
struct TRegValue {
  TRegValueType Type = TRegValueType::None;
  std::vector<uint8_t> Data;

  static TRegValue FromString(const String& AText, TRegValueType AType = TRegValueType::Sz);
  static TRegValue FromMultiString(const std::vector<String>& ATexts);
  static TRegValue FromDword(uint32_t AValue);
  static TRegValue FromQword(uint64_t AValue);
  static TRegValue FromBytes(const std::vector<uint8_t>& ABytes, TRegValueType AType = TRegValueType::Binary);
  // The characters up to the first NUL.
  String AsString() const;
  // The NUL-separated strings up to the first empty one; none for an odd or empty size.
  std::vector<String> AsMultiString() const;
  bool operator==(const TRegValue&) const = default;
};

// Keys and value names compare without regard to ASCII case and keep the spelling they were created with.
// Every change is written through at once: the file is read again, changed and replaced atomically, so
// two programs that write different values keep both.
class TRegistryStore {
 public:
  explicit TRegistryStore(const String& AFileName);
  // The user's store, "$XDG_CONFIG_HOME/Kestrane/registry" (~/.config when the variable is unset).
  static TRegistryStore& Default();

  bool KeyExists(TRegRoot ARoot, const String& APath);
  void CreateKey(TRegRoot ARoot, const String& APath);
  // Nothing when the key or the value does not exist.
  std::optional<TRegValue> ReadValue(TRegRoot ARoot, const String& APath, const String& AName);
  // The values of a key with their names as created, in the order of their folded names; none for a missing key.
  std::vector<std::pair<String, TRegValue>> ReadValues(TRegRoot ARoot, const String& APath);
  // Creates the key when missing. A failed write raises EInOutError and changes nothing.
  void WriteValue(TRegRoot ARoot, const String& APath, const String& AName, const TRegValue& AValue);
  // Several values of one key in one rewrite of the file.
  void WriteValues(TRegRoot ARoot, const String& APath, const std::vector<std::pair<String, TRegValue>>& AValues);
  // False when there was nothing to delete.
  bool DeleteValue(TRegRoot ARoot, const String& APath, const String& AName);
  // How often this object has rewritten the file.
  uint64_t Rewrites() const { return FRewrites; }

 private:
  struct TKey {
    String Path;
    std::map<String, std::pair<String, TRegValue>> Values;  // folded name → (name, value)
  };
  using TTree = std::map<std::pair<TRegRoot, String>, TKey>;  // (root, folded path)
  String FFileName;
  std::mutex FLock;
  TTree FTree;
  mutable uint64_t FRewrites = 0;
  void Load();
  // Under the exclusive lock the temporary files of dead writers go too.
  void Save(const TFileLock& ALock) const;
  // Every read-modify-write holds the file lock "<file>.lock" exclusively (reads hold it shared), so writers in
  // other processes never lose each other's values; writes also remove temporary files of dead writers.
  String LockFileName() const { return FFileName + u".lock"; }
  void CreateFolder() const;
  static void AddKey(TTree& ATree, TRegRoot ARoot, const String& APath);
};
