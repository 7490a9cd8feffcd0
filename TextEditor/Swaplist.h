// The process-wide replacement-code list: codes typed before the caret and the texts that replace them.
#pragma once

#include <vector>

#include "QBString.h"

struct TSwaplistItem {
  String Token;
  String ReplacedValue;
};
using TSwaplistItems = std::vector<TSwaplistItem>;

// The items of the list text: one per line (CR LF, LF or CR), code before the first space, replacement after it.
TSwaplistItems ParseSwaplist(StringView Text);

// Reads the list file (GetSwaplistFileName) once per process; a missing file, an empty path or a failed first-run
// copy leaves the list unread, to be tried again with the next document.
void EnsureSwaplistRead();
const TSwaplistItems& SwaplistItems();
// Empties the list and forgets that it was read (the editor unit's shutdown; tests read another list).
void ClearSwaplistItems();
// For a program whose editors never replace codes (the list's own editor): the list counts as read and empty, so
// no document reads the user's list or seeds it from the machine-wide one.
void LeaveSwaplistUnread();
