// The table editor's commands as decisions.
#include "TableCommands.h"

#include "TableCellStyle.h"

namespace {
// Needed because the number parser accepts no blanks: in "3 x 4" both halves carry one.
StringView Trimmed(StringView S) {
  while (!S.empty() && S.front() <= u' ') S.remove_prefix(1);
  while (!S.empty() && S.back() <= u' ') S.remove_suffix(1);
  return S;
}
}  // namespace

bool TryParseTableSize(StringView AText, int32_t& AWidth, int32_t& AHeight) {
  // A second "x" lands in the height part and makes it unreadable, so "3x4x5" is refused, as is a
  // capital "X".
  const size_t x = AText.find(u'x');
  if (x == StringView::npos) return false;
  int32_t w, h;
  if (!TryStyleStrToInt(Trimmed(AText.substr(0, x)), w) || !TryStyleStrToInt(Trimmed(AText.substr(x + 1)), h))
    return false;
  constexpr int32_t kMaxSide = 1048576;
  // The product is taken in 64 bits, since two sides of 1048576 would overflow 32. Each side may
  // be in range and the size still refused: 4000 x 3000 is 12000000 cells.
  if (w < 1 || w > kMaxSide || h < 1 || h > kMaxSide || int64_t(w) * h > kMaxTableCells) return false;
  AWidth = w;
  AHeight = h;
  return true;
}

bool MenuItemEnabled(int32_t ATag, bool M, bool R, bool E, bool H) {
  switch (ATag) {
    case tcEditCell:
    case tcClear:
    case tcCut:
    // With several cells selected and no read-only, E is not asked, as it speaks for the active
    // cell alone. Otherwise the active cell must be editable and the menu opened on the cells.
    case tcCellStyle: return (M && !R) || (H && E);
    case tcCopy: return M || H;
    case tcPaste: return H && !R;
    case tcSelectAll:
    case tcSaveToFile:
    case tcTransform: return true;
    case tcSetSize:
    case tcTableStyle:
    case tcQuickStyle:
    case tcInsert:
    case tcDelete: return !R;
    // Tags of submenu entries such as tcTranspose end up here; only top-level items are decided.
    default: return false;
  }
}

TPoint KeyboardPopupPoint(const TRect& AActiveCellRect, int32_t ACellWidth, int32_t ACellHeight) {
  // Multiplying before dividing keeps the precision: a width of 65 gives 43, not 42.
  return TPoint{AActiveCellRect.Left + 2 * ACellWidth / 3, AActiveCellRect.Top + 2 * ACellHeight / 3};
}

TQBTable TransposedRange(const TQBTable& ATable, const TRect& ARange) {
  TQBTable t;
  // The range's row count becomes the width: two rows of three columns give a table 2 wide and 3
  // high.
  t.SetSize(ARange.Bottom - ARange.Top + 1, ARange.Right - ARange.Left + 1);
  for (int32_t i = 0; i < t.Height(); ++i)
    for (int32_t j = 0; j < t.Width(); ++j)
      t.SetString(TPoint{j, i}, ATable.GetString(TPoint{ARange.Left + i, ARange.Top + j}));
  return t;
}

std::vector<String> RangeAsLines(const TQBTable& ATable, const TRect& ARange, bool ARowMajor) {
  // The list is never empty, because it starts as one empty line like an empty document.
  std::vector<String> lines{String()};
  auto add = [&](TPoint C) {
    const String& text = ATable.Cells()[C.Y][C.X].Text;
    // Holds only until the first non-empty text; after that empty cells add lines. "", "a", "",
    // "b" gives "a", "", "b".
    if (lines.size() == 1 && lines[0].empty()) lines[0] = text;
    else lines.push_back(text);
  };
  if (ARowMajor) {
    for (int32_t y = ARange.Top; y <= ARange.Bottom; ++y)
      for (int32_t x = ARange.Left; x <= ARange.Right; ++x) add(TPoint{x, y});
  } else {
    for (int32_t x = ARange.Left; x <= ARange.Right; ++x)
      for (int32_t y = ARange.Top; y <= ARange.Bottom; ++y) add(TPoint{x, y});
  }
  return lines;
}
