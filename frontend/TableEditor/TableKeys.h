// The table editor's keyboard as decisions: the adjacent cell and the Ctrl+arrow jump, and what a key or a typed
// character does, outside and inside scroll mode.
#pragma once

#include <cstdint>

#include "QBVirtualKeys.h"
#include "QBGeometry.h"
#include "QBTable.h"
#include "TableSelection.h"

enum class TCellDirection : uint8_t { Up, Right, Down, Left };

// One step towards the table's edge, or with AJump the end of the run of filled or empty cells (a cell is
// filled when its text is not empty).
TPoint GetAdjacentCell(const TQBTable& ATable, TPoint ACell, TCellDirection ADirection, bool AJump);


// What the control is in when the key arrives.
struct TKeyContext {
  TPoint ActiveCell;
  bool Shift = false;
  bool Ctrl = false;
  bool ScrollMode = false;
  int32_t ClientHeight = 0;
  TPoint ScrollPos;
  int32_t RowPitch = 33;
  int32_t ColPitch = 101;
  int32_t TotalVerticalExtent = 0;
};

struct TKeyAction {
  enum TKind : uint8_t {
    None,
    Move,           // MoveActiveCell(Cell, KeepAnchor, scrolled into view)
    SetActive,      // SetActiveCell(Cell)
    StartEditing,   // the in-place editor on the cell's own text
    UpdateCursor,
    ScrollVert,     // ScrollVertTo(Target)
    ScrollHorz,     // ScrollHorzTo(Target)
    ClearSelection,
  };
  TKind Kind = None;
  TPoint Cell;
  bool KeepAnchor = false;
  int64_t Target = 0;
};
TKeyAction DecideKey(const TQBTable& ATable, int32_t AKey, const TKeyContext& AContext);

struct TCharAction {
  enum TKind : uint8_t { None, StartEditing, SelectAll, Copy, Paste, Cut };
  TKind Kind = None;
};
// Code 32 and above opens the editor on the character; Ctrl+A, C, V and X arrive as the codes 1, 3, 22 and 24.
TCharAction DecideChar(char16_t AChar);
