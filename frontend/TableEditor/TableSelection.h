// The table editor's selection rules: the corners kept inside the table, the cell ranges a move of the active cell
// repaints, how far a cell scrolls into view, the moves of select-all, row and column selection, and scroll mode.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "QBGeometry.h"

// The active cell, the anchor (the selection's fixed corner) and what select-all saved to restore.
struct TSelectionState {
  TPoint ActiveCell;
  TPoint SelAnchor;
  bool SelectedAll = false;
  TPoint OldActiveCell;
  TPoint OldSelAnchor;
};

// One call of the central move: the cell, whether the anchor stays, whether the cell scrolls into view.
struct TSelectionMove {
  TPoint Cell;
  bool KeepAnchor = false;
  bool ScrollIntoView = false;
  friend bool operator==(const TSelectionMove&, const TSelectionMove&) = default;
};

// A cell brought into a table of AWidth × AHeight cells.
TPoint ClampCell(TPoint ACell, int32_t AWidth, int32_t AHeight);

// The cell ranges whose selection state changes when the active cell goes from P to Q, the anchor from S to
// ANewAnchor, in the order they are repainted; empty ranges are left out.
std::vector<TRect> MoveInvalidRanges(TPoint P, TPoint S, TPoint Q, TPoint ANewAnchor);

// The scroll target that brings a cell's far edge (right or bottom, client coordinates) inside a client of
// AClient pixels, and the one that then brings its near edge (left or top) to the client's edge.
std::optional<int64_t> FarEdgeTarget(int32_t AFar, int32_t AClient, int32_t AScroll);
std::optional<int64_t> NearEdgeTarget(int32_t ANear, int32_t AScroll);

// The two moves of select-all: everything, or back to what the previous select-all saved.
std::array<TSelectionMove, 2> SelectAllMoves(const TSelectionState& AState, int32_t AWidth, int32_t AHeight);
std::array<TSelectionMove, 2> SelectColumnMoves(int32_t AIndex, int32_t AHeight);
std::array<TSelectionMove, 2> SelectRowMoves(int32_t AIndex, int32_t AWidth);

// The next cell in reading order (wrapping to the next row's start) and the previous one; the last (first) cell
// of the table stays where it is.
TPoint GetNextCell(TPoint ACell, int32_t AWidth, int32_t AHeight);
TPoint GetPrevCell(TPoint ACell, int32_t AWidth);

// The key states behind scroll mode, read afresh at each event.
struct TTableKeyStates {
  bool LeftAlt = false;
  bool ScrollLock = false;
  bool Shift = false;
};

// Keyboard scroll mode: Left Alt held differs from Scroll Lock on, and Shift is not held. The mouse flavour
// passes the mouse event's Alt flag for Left Alt.
bool TableScrollModeHolds(bool AAltDown, bool AScrollLockOn, bool AShiftDown);
