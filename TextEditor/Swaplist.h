// The process-wide replacement-code list: codes typed before the caret and the texts that replace them.
#pragma once

#include <functional>
#include <vector>

#include "QBString.h"

struct TSwaplistItem {
  String Token;
  String ReplacedValue;
};
using TSwaplistItems = std::vector<TSwaplistItem>;

// The items of the list text: one per line (CR LF, LF or CR), code before the first space, replacement after it.
TSwaplistItems ParseSwaplist(StringView Text);

// Reads the list file once per process; a missing file or an empty path leaves the list unread, to be tried again.
void EnsureSwaplistRead();
const TSwaplistItems& SwaplistItems();

namespace SwaplistDetail {
// Where the list file lies; empty when there is none. The editor's start-up installs the support routine.
extern std::function<String()> FileNameSource;
// Forgets the list that was read, so tests can read another.
void Reset();
}  // namespace SwaplistDetail
