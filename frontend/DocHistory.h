// A documentation window's browsing state without Qt: topic names as the windows compare them, web addresses, the
// history of visits with its menu, and the Go to mode of the index panel.
#pragma once

#include <cstdint>
#include <vector>

#include "QBString.h"

// Which sidebar panel a documentation window shows.
enum TSidebar : uint8_t { sbNone, sbIndex, sbSearch };

// The name without the characters up to U+0020 at both ends.
String TrimTopic(StringView ATopic);
bool IsBlankTopic(StringView ATopic);
// The names denote the same page: equal once both are trimmed (case counts).
bool SameTopic(StringView A, StringView B);

// The text begins, in any letter case, with "http://", "https://", "ftp://", "file:", "gopher://", "ws://",
// "wss://", "mailto:" or "www.".
bool IsURL(StringView AText);
bool IsFileURL(StringView AText);
// The address the desktop opens: "www." addresses as "http://www.…", any other as it is.
String WebAddress(StringView AUrl);

// One entry of the history menu: newest first, the entry on display checked.
struct THistoryMenuItem {
  String Caption;
  int32_t Tag;
  bool Checked;
};

// The visits of one window, oldest first, and the position of the entry on display (-1 while empty).
class TDocHistory {
 public:
  const std::vector<String>& Entries() const { return FEntries; }
  int32_t Index() const { return FIndex; }
  int32_t Count() const { return static_cast<int32_t>(FEntries.size()); }
  const String& Current() const { return FEntries.at(static_cast<size_t>(FIndex)); }

  // A new visit: the entries after the one on display go, the topic is appended and shown.
  void Visit(const String& ATopic);
  bool CanBack() const { return FIndex >= 1 && FIndex <= Count() - 1; }
  bool CanForward() const { return FIndex >= 0 && FIndex <= Count() - 2; }
  // The position moves before the entry is shown, so a failure to show it leaves the position moved. False when
  // there is nowhere to go.
  bool Back();
  bool Forward();
  // To the entry at AIndex; false for the entry on display or a position outside the list.
  bool Go(int32_t AIndex);
  std::vector<THistoryMenuItem> MenuItems() const;

 private:
  std::vector<String> FEntries;
  int32_t FIndex = -1;
};

// The Go to mode: armed when Go to shows the index panel; the next topic chosen with Return puts the sidebar
// that was shown before back. Every change of the sidebar disarms it.
struct TGotoMode {
  TSidebar PreGotoSidebar = sbNone;
  bool Armed = false;
  // Go to while ACurrent shows: remembered, and armed unless the index panel showed already. Call after the
  // sidebar has been set to the index panel (which disarms).
  void Begin(TSidebar ACurrent) {
    PreGotoSidebar = ACurrent;
    Armed = ACurrent != sbIndex;
  }
};
