// The table editor's keyboard as decisions.
#include "TableKeys.h"

#include <algorithm>

namespace {
// Turns keys and characters into actions without performing them, so the results depend on the
// arguments alone. DecideKey first handles keys that mean the same in both modes, then either
// computes scroll targets or picks a new active cell, using GetAdjacentCell for the arrows.
// DecideChar does the same for typed text. The caller fills the context and carries out the
// returned action.
TPoint Step(TPoint C, TCellDirection D) {
  switch (D) {
    case TCellDirection::Up: return TPoint{C.X, C.Y - 1};
    case TCellDirection::Right: return TPoint{C.X + 1, C.Y};
    case TCellDirection::Down: return TPoint{C.X, C.Y + 1};
    case TCellDirection::Left: return TPoint{C.X - 1, C.Y};
  }
  return C;
}
}  // namespace

TPoint GetAdjacentCell(const TQBTable& ATable, TPoint ACell, TCellDirection ADirection, bool AJump) {
  const int32_t w = ATable.Width(), h = ATable.Height();
  auto inside = [&](TPoint C) { return C.X >= 0 && C.X < w && C.Y >= 0 && C.Y < h; };
  if (!AJump) {
    const TPoint next = Step(ACell, ADirection);
    // A step over the edge returns the starting cell. The clamp needs a table with at least one
    // row and one column.
    return TPoint{std::clamp(next.X, 0, w - 1), std::clamp(next.Y, 0, h - 1)};
  }
  auto filled = [&](TPoint C) { return !ATable.Cells()[C.Y][C.X].Text.empty(); };
  const TPoint first = Step(ACell, ADirection);
  // The starting cell is tested as well, because filled() indexes the cells without a check.
  if (!inside(ACell) || !inside(first)) return ACell;  // on the edge
  const bool startFilled = filled(ACell), firstFilled = filled(first);
  TPoint result = ACell;
  for (TPoint c = first; inside(c); c = Step(c, ADirection)) {
    const bool isEdge = !inside(Step(c, ADirection));
    const bool f = filled(c);
    // Take a row A, B, C, empty, D. From A the jump passes B and stops at C, the end of the filled
    // run. From C the first neighbour is empty, so it goes on to D. With nothing filled ahead, the
    // edge cell is taken.
    if (f || (isEdge && !firstFilled)) result = c;
    // Stops where filled turns to empty or the reverse, and also at once when an empty start has a
    // filled neighbour.
    if (f != firstFilled || (!startFilled && f && firstFilled)) break;
  }
  return result;
}

TKeyAction DecideKey(const TQBTable& ATable, int32_t AKey, const TKeyContext& K) {
  const int32_t w = ATable.Width(), h = ATable.Height();
  const TPoint a = K.ActiveCell;
  auto only = [](TKeyAction::TKind AKind) {
    TKeyAction r;
    r.Kind = AKind;
    return r;
  };
  // Shift keeps the anchor and so extends the selection; Ctrl turns an arrow step into a jump.
  auto move = [&](TPoint C) { return TKeyAction{TKeyAction::Move, C, K.Shift, 0}; };
  auto vert = [](int64_t T) { return TKeyAction{TKeyAction::ScrollVert, {}, false, T}; };
  auto horz = [](int64_t T) { return TKeyAction{TKeyAction::ScrollHorz, {}, false, T}; };
  auto adjacent = [&](TCellDirection D) { return move(GetAdjacentCell(ATable, a, D, K.Ctrl)); };
  const int64_t sx = K.ScrollPos.X, sy = K.ScrollPos.Y;
  switch (AKey) {
    case VK_TAB:
      // Tab never keeps the anchor; Shift reverses the direction instead.
      return TKeyAction{TKeyAction::SetActive, K.Shift ? GetPrevCell(a, w) : GetNextCell(a, w, h), false, 0};
    case VK_RETURN:
    case VK_F2: return only(TKeyAction::StartEditing);
    case VK_ALT:
    case VK_SCROLLLOCK: return only(TKeyAction::UpdateCursor);
    case VK_DELETE: return only(TKeyAction::ClearSelection);
    default: break;
  }
  if (K.ScrollMode) {
    switch (AKey) {
      // Targets are not limited here. End with an extent of 200 and a client height of 480 yields
      // -280.
      case VK_PRIOR: return vert(sy - K.ClientHeight);
      case VK_NEXT: return vert(sy + K.ClientHeight);
      case VK_HOME: return vert(0);
      case VK_END: return vert(int64_t(K.TotalVerticalExtent) - K.ClientHeight);
      case VK_LEFT: return horz(sx - (K.Ctrl ? 1 : K.ColPitch));
      case VK_UP: return vert(sy - (K.Ctrl ? 1 : K.RowPitch));
      case VK_RIGHT: return horz(sx + (K.Ctrl ? 1 : K.ColPitch));
      case VK_DOWN: return vert(sy + (K.Ctrl ? 1 : K.RowPitch));
      default: return TKeyAction{};
    }
  }
  // Whole rows that fit: 480 / 33 gives 14. A client lower than one row gives 0, and the move then
  // names the active cell itself.
  const int32_t page = K.RowPitch > 0 ? K.ClientHeight / K.RowPitch : 0;
  switch (AKey) {
    case VK_PRIOR: return move(TPoint{a.X, std::max(a.Y - page, 0)});
    // Added in 64 bits so that the sum cannot overflow before it is limited to the last row.
    case VK_NEXT: return move(TPoint{a.X, int32_t(std::min<int64_t>(int64_t(a.Y) + page, h - 1))});
    case VK_HOME: return move(K.Ctrl ? TPoint{0, 0} : TPoint{0, a.Y});
    case VK_END: return move(K.Ctrl ? TPoint{w - 1, h - 1} : TPoint{w - 1, a.Y});
    case VK_LEFT: return adjacent(TCellDirection::Left);
    case VK_UP: return adjacent(TCellDirection::Up);
    case VK_RIGHT: return adjacent(TCellDirection::Right);
    case VK_DOWN: return adjacent(TCellDirection::Down);
    default: return TKeyAction{};
  }
}

TCharAction DecideChar(char16_t AChar) {
  // Only printable characters start editing: DEL (the Delete key's text under X) and the C1 controls do not.
  if (AChar >= 32 && AChar != 0x7F && !(AChar >= 0x80 && AChar < 0xA0)) return TCharAction{TCharAction::StartEditing};
  // Other control codes, such as 13 for Return, yield None here; DecideKey handles that key.
  switch (AChar) {
    case 1: return TCharAction{TCharAction::SelectAll};
    case 3: return TCharAction{TCharAction::Copy};
    case 22: return TCharAction{TCharAction::Paste};
    case 24: return TCharAction{TCharAction::Cut};
    default: return TCharAction{TCharAction::None};
  }
}
