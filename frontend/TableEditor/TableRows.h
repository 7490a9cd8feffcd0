// Inserting and deleting one row or column of a table with the texts and cell styles behind it moved along; the
// positional styles stay with their positions.
#pragma once

#include <cstdint>
#include <optional>

#include "QBGeometry.h"
#include "QBTable.h"

// AIndex −1 stands for the active cell's row (column); other indices are clamped into the table. Each answers the
// new active cell; a delete that would leave no row or column answers nothing and changes nothing.
TPoint InsertTableRow(TQBTable& ATable, int32_t AIndex, TPoint AActive);
TPoint InsertTableCol(TQBTable& ATable, int32_t AIndex, TPoint AActive);
std::optional<TPoint> DeleteTableRow(TQBTable& ATable, int32_t AIndex, TPoint AActive);
std::optional<TPoint> DeleteTableCol(TQBTable& ATable, int32_t AIndex, TPoint AActive);
