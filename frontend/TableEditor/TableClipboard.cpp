// The table editor's clipboard blocks.
#include "TableClipboard.h"

#include <algorithm>

namespace {
// Separates rows in both directions, so a block copied from the table splits into the same rows
// when pasted.
constexpr StringView kLineBreak = u"\r\n";

// The next part of AText up to the separator (all of it when there is none); AText then starts after it, or is
// exhausted: k separators give k + 1 parts.
StringView NextPart(StringView& AText, StringView ASeparator, bool& AMore) {
  const size_t at = AText.find(ASeparator);
  if (at == StringView::npos) {
    const StringView part = AText;
    // Only AMore tells the end: after "a" and a TAB the rest is empty too, yet AMore is true and
    // one more, empty part follows.
    AText = StringView();
    AMore = false;
    return part;
  }
  const StringView part = AText.substr(0, at);
  AText.remove_prefix(at + ASeparator.size());
  AMore = true;
  return part;
}
}  // namespace

String SelectionText(const TQBTable& ATable, const TRect& ARange) {
  const TQBTable::TCells& cells = ATable.Cells();
  // Two characters per cell are enough for whatever follows it, a TAB or a CR LF, so the text is
  // built without reallocating.
  size_t size = 0;
  for (int32_t y = ARange.Top; y <= ARange.Bottom; ++y)
    for (int32_t x = ARange.Left; x <= ARange.Right; ++x) size += cells[y][x].Text.size() + 2;
  String r;
  r.reserve(size);
  for (int32_t y = ARange.Top; y <= ARange.Bottom; ++y) {
    if (y > ARange.Top) r += kLineBreak;
    for (int32_t x = ARange.Left; x <= ARange.Right; ++x) {
      if (x > ARange.Left) r += u'\t';
      r += cells[y][x].Text;
    }
  }
  return r;
}

TRect PasteBlock(TQBTable& ATable, TPoint AAt, StringView AText, const TCellPermission& ACanEdit) {
  // Only one line end is dropped. "a" followed by two of them still gives two lines, and the
  // second empties the cell below.
  if (AText.ends_with(kLineBreak)) AText.remove_suffix(kLineBreak.size());
  const int32_t rows = ATable.Height(), cols = ATable.Width();
  int32_t widest = 1, y = AAt.Y;
  // Starting with true makes empty text count as one line with one empty field, which empties the
  // cell at AAt if it may be edited.
  bool moreLines = true;
  for (; moreLines && y < rows; ++y) {
    StringView line = NextPart(AText, kLineBreak, moreLines);
    int32_t fields = 0;
    bool moreFields = true;
    for (int32_t x = AAt.X; moreFields; ++x, ++fields) {
      const StringView field = NextPart(line, u"\t", moreFields);
      // Fields past the last column or on a protected cell are skipped but still consumed, so
      // later fields keep their columns.
      if (x < cols && ACanEdit(TPoint{x, y})) ATable.SetString(TPoint{x, y}, String(field));
    }
    widest = std::max(widest, fields);
  }
  // y is already one past the last line written. Two lines of three fields at column 2, row 1 of a
  // table four columns wide give right = min(5, 4) - 1 = 3 and bottom = 3 - 1 = 2.
  return TRect{AAt.X, AAt.Y, std::min(AAt.X + widest, cols) - 1, y - 1};
}

String SingleCellText(StringView AText) {
  String r;
  r.reserve(AText.size());
  for (size_t i = 0; i < AText.size(); ++i) {
    // A CR or LF standing alone is copied unchanged; only the pair becomes the mark.
    if (AText[i] == u'\r' && i + 1 < AText.size() && AText[i + 1] == u'\n') {
      r += u'\u21B2';
      ++i;
    } else {
      r += AText[i];
    }
  }
  return r;
}

#ifdef _WIN32
String FromPlatformLineEnds(StringView AText) { return String(AText); }
String ToPlatformLineEnds(StringView AText) { return String(AText); }
#else
String FromPlatformLineEnds(StringView AText) {
  String r;
  r.reserve(AText.size() + AText.size() / 8);
  for (size_t i = 0; i < AText.size(); ++i) {
    // An LF that already has its CR gets no second one, so text with mixed line ends comes out
    // uniform.
    if (AText[i] == u'\n' && (i == 0 || AText[i - 1] != u'\r')) r += u'\r';
    r += AText[i];
  }
  return r;
}

// Drops a CR only when an LF follows directly; a lone CR stays in the text.
String ToPlatformLineEnds(StringView AText) {
  String r;
  r.reserve(AText.size());
  for (size_t i = 0; i < AText.size(); ++i)
    if (!(AText[i] == u'\r' && i + 1 < AText.size() && AText[i + 1] == u'\n')) r += AText[i];
  return r;
}
#endif
