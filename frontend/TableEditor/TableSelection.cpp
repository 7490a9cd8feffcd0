// The table editor's selection rules.
#include "TableSelection.h"

#include <algorithm>

// Computes cells, ranges and scroll targets from the arguments alone; no state is kept, and the
// caller carries out the results. Selections come as two moves whose order matters: the first
// takes the anchor along to one corner, the second leaves it there and brings the active cell to
// the other. Widths and heights must be at least 1, as the clamping and the last-cell arithmetic
// count on it.
TPoint ClampCell(TPoint ACell, int32_t AWidth, int32_t AHeight) {
  return TPoint{std::clamp(ACell.X, 0, AWidth - 1), std::clamp(ACell.Y, 0, AHeight - 1)};
}

namespace {
// The span from two ends with the end nearest the anchor dropped when the span does not cross it: those cells
// keep their selection state.
std::pair<int32_t, int32_t> SpanAgainst(int32_t A, int32_t B, int32_t AAnchor) {
  // With the anchor at 2, a move from 4 to 6 gives 5 to 6, since 4 stays selected. With the anchor
  // at 5 the span crosses it and stays 4 to 6. Equal ends give an empty span, lo above hi.
  int32_t lo = std::min(A, B), hi = std::max(A, B);
  if (lo >= AAnchor) ++lo;
  if (hi <= AAnchor) --hi;
  return {lo, hi};
}

void AddRange(std::vector<TRect>& ARanges, int32_t L, int32_t T, int32_t R, int32_t B) {
  if (L <= R && T <= B) ARanges.push_back(TRect{L, T, R, B});
}
}  // namespace

std::vector<TRect> MoveInvalidRanges(TPoint P, TPoint S, TPoint Q, TPoint ANewAnchor) {
  std::vector<TRect> r;
  if (P == S && Q == ANewAnchor) return r;
  // With the anchor fixed, only the strips between the old and the new active cell change, not the
  // whole selection.
  if (ANewAnchor == S) {
    const TPoint A = S;
    if (Q.Y == P.Y) {
      const auto [l, rr] = SpanAgainst(P.X, Q.X, A.X);
      AddRange(r, l, std::min(A.Y, Q.Y), rr, std::max(A.Y, Q.Y));
    } else if (Q.X == P.X) {
      const auto [t, b] = SpanAgainst(P.Y, Q.Y, A.Y);
      AddRange(r, std::min(A.X, Q.X), t, std::max(A.X, Q.X), b);
    } else {
      // A diagonal move gives a strip of columns and one of rows, which may overlap. Anchor (0,0),
      // from (1,1) to (2,3): column 2 over rows 0 to 3, then rows 2 to 3 over columns 0 to 2.
      const auto [l, rr] = SpanAgainst(P.X, Q.X, A.X);
      AddRange(r, l, std::min({A.Y, P.Y, Q.Y}), rr, std::max({A.Y, P.Y, Q.Y}));
      const auto [t, b] = SpanAgainst(P.Y, Q.Y, A.Y);
      AddRange(r, std::min({A.X, P.X, Q.X}), t, std::max({A.X, P.X, Q.X}), b);
    }
    return r;
  }
  auto range = [](TPoint X, TPoint Y) {
    return TRect{std::min(X.X, Y.X), std::min(X.Y, Y.Y), std::max(X.X, Y.X), std::max(X.Y, Y.Y)};
  };
  // The anchor moved, so the old and the new selection are given whole; one whose corners coincide
  // adds no range.
  if (!(P == S)) r.push_back(range(P, S));
  if (!(Q == ANewAnchor)) r.push_back(range(Q, ANewAnchor));
  return r;
}

// A far edge at 130 in a client of 100 scrolled to 40 gives 70. The sum is made in 64 bits, so it
// cannot overflow.
std::optional<int64_t> FarEdgeTarget(int32_t AFar, int32_t AClient, int32_t AScroll) {
  if (AFar > AClient) return int64_t(AScroll) + AFar - AClient;
  return std::nullopt;
}

std::optional<int64_t> NearEdgeTarget(int32_t ANear, int32_t AScroll) {
  if (ANear < 0) return int64_t(AScroll) + ANear;
  return std::nullopt;
}

std::array<TSelectionMove, 2> SelectAllMoves(const TSelectionState& AState, int32_t AWidth, int32_t AHeight) {
  // The saved anchor goes first, as a move that takes the anchor along; the saved active cell
  // follows with the anchor kept.
  if (AState.SelectedAll) return {TSelectionMove{AState.OldSelAnchor, false, false},
                                  TSelectionMove{AState.OldActiveCell, true, false}};
  return {TSelectionMove{TPoint{AWidth - 1, AHeight - 1}, false, false}, TSelectionMove{TPoint{0, 0}, true, false}};
}

std::array<TSelectionMove, 2> SelectColumnMoves(int32_t AIndex, int32_t AHeight) {
  return {TSelectionMove{TPoint{AIndex, AHeight - 1}, false, false}, TSelectionMove{TPoint{AIndex, 0}, true, false}};
}

std::array<TSelectionMove, 2> SelectRowMoves(int32_t AIndex, int32_t AWidth) {
  return {TSelectionMove{TPoint{AWidth - 1, AIndex}, false, false}, TSelectionMove{TPoint{0, AIndex}, true, false}};
}

TPoint GetNextCell(TPoint ACell, int32_t AWidth, int32_t AHeight) {
  if (ACell.X < AWidth - 1) return TPoint{ACell.X + 1, ACell.Y};
  if (ACell.Y < AHeight - 1) return TPoint{0, ACell.Y + 1};
  return ACell;
}

TPoint GetPrevCell(TPoint ACell, int32_t AWidth) {
  if (ACell.X > 0) return TPoint{ACell.X - 1, ACell.Y};
  if (ACell.Y > 0) return TPoint{AWidth - 1, ACell.Y - 1};
  return ACell;
}

// Scroll Lock inverts Alt: either one alone turns the mode on, both together turn it off.
bool TableScrollModeHolds(bool AAltDown, bool AScrollLockOn, bool AShiftDown) {
  return AAltDown != AScrollLockOn && !AShiftDown;
}
