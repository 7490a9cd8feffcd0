// The documentation windows' names, addresses, history and Go to mode.
#include "DocHistory.h"

#include <algorithm>

namespace {

// Only the text's letters A to Z are lowered, so the prefix must be given in lower case to match.
bool StartsWithNoCase(StringView AText, StringView APrefix) {
  if (AText.size() < APrefix.size()) return false;
  for (size_t i = 0; i < APrefix.size(); ++i) {
    char16_t c = AText[i];
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
    if (c != APrefix[i]) return false;
  }
  return true;
}

}  // namespace

String TrimTopic(StringView ATopic) {
  size_t b = 0, e = ATopic.size();
  while (b < e && ATopic[b] <= u' ') ++b;
  while (e > b && ATopic[e - 1] <= u' ') --e;
  return String(ATopic.substr(b, e - b));
}

bool IsBlankTopic(StringView ATopic) { return TrimTopic(ATopic).empty(); }

// Ignores blanks at the ends but not case.
bool SameTopic(StringView A, StringView B) { return TrimTopic(A) == TrimTopic(B); }

// Also true for whatever IsFileURL accepts, so a caller that treats files differently must ask
// that first.
bool IsURL(StringView AText) {
  static constexpr StringView prefixes[] = {u"http://", u"https://", u"ftp://", u"file:",  u"gopher://",
                                            u"ws://",   u"wss://",   u"mailto:", u"www."};
  return std::any_of(std::begin(prefixes), std::end(prefixes),
                     [AText](StringView p) { return StartsWithNoCase(AText, p); });
}

bool IsFileURL(StringView AText) { return StartsWithNoCase(AText, u"file:"); }

String WebAddress(StringView AUrl) {
  if (StartsWithNoCase(AUrl, u"www.")) return u"http://" + String(AUrl);
  return String(AUrl);
}

void TDocHistory::Visit(const String& ATopic) {
  // Visiting D from B in A, B, C leaves A, B, D: the way forward is lost.
  if (FIndex + 1 < Count()) FEntries.erase(FEntries.begin() + (FIndex + 1), FEntries.end());
  FEntries.push_back(ATopic);
  FIndex = Count() - 1;
}

bool TDocHistory::Back() {
  if (FIndex < 1) return false;
  --FIndex;
  return FIndex >= 0 && FIndex < Count();
}

bool TDocHistory::Forward() {
  if (FIndex >= Count() - 1) return false;
  ++FIndex;
  return FIndex >= 0 && FIndex < Count();
}

// Choosing the current entry returns false, as an index out of range does. The entries stay, so
// Back and Forward continue from the new place.
bool TDocHistory::Go(int32_t AIndex) {
  if (AIndex == FIndex || AIndex < 0 || AIndex > Count() - 1) return false;
  FIndex = AIndex;
  return true;
}

std::vector<THistoryMenuItem> TDocHistory::MenuItems() const {
  std::vector<THistoryMenuItem> items;
  // Newest first, so menu position and history index differ: of three entries the top item carries
  // index 2, the value that Go expects.
  for (int32_t i = Count() - 1; i >= 0; --i) items.push_back({FEntries[static_cast<size_t>(i)], i, i == FIndex});
  return items;
}
