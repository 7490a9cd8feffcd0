// The process's table of named clipboard formats.
#include "QBClipboardFormats.h"

#include <map>
#include <mutex>

namespace {
std::mutex GLock;
std::map<String, uint16_t> GFormats;

String Folded(StringView S) {
  String R(S);
  // Only a to z are folded, so names that differ in the case of an accented letter get separate
  // numbers.
  for (char16_t& c : R)
    if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - u'a' + u'A');
  return R;
}
}  // namespace

uint16_t RegisterClipboardFormat(StringView AName) {
  if (AName.empty()) return 0;
  std::lock_guard<std::mutex> G(GLock);
  const String Key = Folded(AName);
  if (auto It = GFormats.find(Key); It != GFormats.end()) return It->second;
  if (GFormats.size() >= 0x4000) return 0;
  // The table's size gives the next number, up to 0xFFFF for the last of 0x4000 names; removing an
  // entry would hand out a number twice.
  const uint16_t Id = static_cast<uint16_t>(0xC000 + GFormats.size());
  GFormats.emplace(Key, Id);
  return Id;
}
