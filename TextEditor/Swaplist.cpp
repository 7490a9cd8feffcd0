// Reading the replacement-code list and replacing a code before the caret in a document.
#include "Swaplist.h"

#include <unistd.h>

#include "EditorSupport.h"
#include "QBCharClass.h"
#include "TextEncodings.h"
#include "TextFile.h"

namespace {

// Keeps one list of codes and replacements for the whole process and swaps the code before a
// document's caret for its text. EnsureSwaplistRead fills GItems through ParseSwaplist, and
// GListRead stops further reads. Swaplist asks CanSwaplist for the place and the entry, then hands
// both to DoSwaplist, so the caret must not move in between.
TSwaplistItems GItems;
bool GListRead = false;

}  // namespace

void ClearSwaplistItems() {
  GItems.clear();
  GItems.shrink_to_fit();
  GListRead = false;
}

TSwaplistItems ParseSwaplist(StringView Text) {
  TSwaplistItems R;
  size_t Start = 0;
  const size_t N = Text.size();
  while (Start < N) {
    size_t End = Start;
    while (End < N && Text[End] != u'\r' && Text[End] != u'\n') ++End;
    const StringView Line = Text.substr(Start, End - Start);
    TSwaplistItem I;
    const size_t Space = Line.find(u' ');
    // A line without a space keeps its place with an entry that never matches.
    if (Space != StringView::npos) {
      I.Token = String(Line.substr(0, Space));
      I.ReplacedValue = String(Line.substr(Space + 1));
    }
    R.push_back(std::move(I));
    // CR LF is skipped as one break, or each such line would add an extra empty entry. A break at
    // the very end of the text adds none.
    if (End < N && Text[End] == u'\r' && End + 1 < N && Text[End + 1] == u'\n') ++End;
    Start = End + 1;
  }
  return R;
}

void EnsureSwaplistRead() {
  if (GListRead) return;
  String Name;
  try {
    Name = GetSwaplistFileName();
  } catch (const EInOutError&) {
    return;  // the first-run copy failed: nothing to read this time
  }
  if (Name.empty() || access(Utf16ToUtf8(Name).c_str(), F_OK) != 0) return;
  GItems = ParseSwaplist(ReadTextFile(Name, TEncoding::UTF8()));
  GListRead = true;
}

const TSwaplistItems& SwaplistItems() { return GItems; }

void LeaveSwaplistUnread() {
  GItems.clear();
  GListRead = true;
}

// ---- The document's side ----

int32_t TTextFile::SwaplistItemCount() const { return static_cast<int32_t>(GItems.size()); }

TSwaplistItem TTextFile::GetSwaplistItem(int32_t Index) const { return GItems.at(static_cast<size_t>(Index)); }

bool TTextFile::CanSwaplist(int32_t& StartPos, int32_t& Index) const {
  StartPos = 1;
  Index = -1;
  const int32_t X = FCaretPos.X(), Y = FCaretPos.Y();
  if (!LineExists(Y) || X > GetVirtualLineWidth(Y) || X > GetPhysicalLineWidth(Y)) return false;
  const String& L = GetLine(Y);
  // StartPos counts from 1; a backslash belongs to the code, white space does not. With "ab
  // \alpha" and the caret at 9, the backslash is at index 3, so StartPos is 4 and the candidate is
  // the 6 characters from there.
  for (int32_t c = X - 1; c >= 0; --c) {
    if (L[static_cast<size_t>(c)] == u'\\') {
      StartPos = c + 1;
      break;
    }
    if (IsWhiteSpaceChr(L[static_cast<size_t>(c)])) {
      StartPos = c + 2;
      break;
    }
  }
  const String Candidate = L.substr(static_cast<size_t>(StartPos - 1), static_cast<size_t>(X - StartPos + 1));
  for (size_t i = 0; i < GItems.size(); ++i)
    if (GItems[i].Token == Candidate) {
      Index = static_cast<int32_t>(i);
      break;
    }
  // An empty candidate, as right after a space, equals the empty Token of a line without a space,
  // so a match alone is not enough.
  return Index != -1 && !Candidate.empty();
}

void TTextFile::DoSwaplist(int32_t StartPos, int32_t Index) {
  const int32_t X = FCaretPos.X(), Y = FCaretPos.Y();
  const String& Value = GItems.at(static_cast<size_t>(Index)).ReplacedValue;
  String& L = LineRef(Y);
  L.replace(static_cast<size_t>(StartPos - 1), static_cast<size_t>(X - StartPos + 1), Value);
  FCaretPos.SetPoint(StartPos - 1 + static_cast<int32_t>(Value.size()), Y, false);
  Change(ctLineFrom, Y, StartPos - 1);
}

bool TTextFile::Swaplist() {
  int32_t StartPos, Index;
  if (!CanSwaplist(StartPos, Index)) return false;
  DoSwaplist(StartPos, Index);
  return true;
}
