// Inserting and deleting one row or column of a table.
#include "TableRows.h"

#include <algorithm>

namespace {
// ACount must be at least 1, or the clamp's upper bound falls below its lower one. With 5 rows, 9
// gives 4 and −3 gives 0, while −1 gives the active row.
int32_t Index(int32_t AIndex, int32_t AActive, int32_t ACount) {
  return std::clamp(AIndex == -1 ? AActive : AIndex, 0, ACount - 1);
}

// Cell ATo takes text and style of AFrom.
void Take(TQBTable& ATable, TPoint ATo, TPoint AFrom) {
  ATable.SetString(ATo, ATable.GetString(AFrom));
  ATable.SetCellStyle(ATo, ATable.GetCellStyle(AFrom));
}

void Empty(TQBTable& ATable, TPoint ACell) {
  ATable.SetString(ACell, String());
  ATable.SetCellStyle(ACell, TQBAttributes());
}
}  // namespace

TPoint InsertTableRow(TQBTable& ATable, int32_t AIndex, TPoint AActive) {
  const int32_t rows = ATable.Height(), cols = ATable.Width();
  const int32_t index = Index(AIndex, AActive.Y, rows);
  // Grown first, because the shift writes into the new last row.
  ATable.SetSize(cols, rows + 1);
  // From the bottom up, so that each row is read before it is overwritten: with 3 rows and index
  // 1, row 3 takes row 2, then row 2 takes row 1.
  for (int32_t y = rows; y > index; --y)
    for (int32_t x = 0; x < cols; ++x) Take(ATable, TPoint{x, y}, TPoint{x, y - 1});
  // The shift copies, so the row at index still holds its old cells until they are emptied.
  for (int32_t x = 0; x < cols; ++x) Empty(ATable, TPoint{x, index});
  return TPoint{AActive.X, index};
}

TPoint InsertTableCol(TQBTable& ATable, int32_t AIndex, TPoint AActive) {
  const int32_t rows = ATable.Height(), cols = ATable.Width();
  const int32_t index = Index(AIndex, AActive.X, cols);
  ATable.SetSize(cols + 1, rows);
  // From the right for the same reason as the rows go from the bottom.
  for (int32_t x = cols; x > index; --x)
    for (int32_t y = 0; y < rows; ++y) Take(ATable, TPoint{x, y}, TPoint{x - 1, y});
  for (int32_t y = 0; y < rows; ++y) Empty(ATable, TPoint{index, y});
  return TPoint{index, AActive.Y};
}

std::optional<TPoint> DeleteTableRow(TQBTable& ATable, int32_t AIndex, TPoint AActive) {
  const int32_t rows = ATable.Height(), cols = ATable.Width();
  if (rows <= 1) return std::nullopt;
  const int32_t index = Index(AIndex, AActive.Y, rows);
  // From the top down, the reverse of inserting: with 4 rows and index 1, row 1 takes row 2, row 2
  // takes row 3, and the resize then drops row 3.
  for (int32_t y = index; y <= rows - 2; ++y)
    for (int32_t x = 0; x < cols; ++x) Take(ATable, TPoint{x, y}, TPoint{x, y + 1});
  ATable.SetSize(cols, rows - 1);
  // After the last of 4 rows is deleted, index 3 becomes 2, the new last row.
  return TPoint{AActive.X, std::min(index, rows - 2)};
}

std::optional<TPoint> DeleteTableCol(TQBTable& ATable, int32_t AIndex, TPoint AActive) {
  const int32_t rows = ATable.Height(), cols = ATable.Width();
  if (cols <= 1) return std::nullopt;
  const int32_t index = Index(AIndex, AActive.X, cols);
  for (int32_t x = index; x <= cols - 2; ++x)
    for (int32_t y = 0; y < rows; ++y) Take(ATable, TPoint{x, y}, TPoint{x + 1, y});
  ATable.SetSize(cols - 1, rows);
  return TPoint{std::min(index, cols - 2), AActive.Y};
}
