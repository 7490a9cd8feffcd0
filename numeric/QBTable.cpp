// The styled text table: cells, layered styles, resizing, text form and saving as UTF-8.
#include "QBTable.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <string>
#include <system_error>

#include "QBException.h"
#include "QBFormat.h"

namespace {

[[noreturn]] void RaiseNoCell(TPoint ACell) {
  throw ETableException(Format(u"Table has no cell with index %d, %d.", ACell.X, ACell.Y));
}

String ErrnoText(int err) { return Utf8ToUtf16(std::system_category().message(err)); }

[[noreturn]] void RaiseCreateError(const String& AFileName, int err) {
  throw EInOutError(Format(u"Cannot create file \"%s\". %s", AFileName, ErrnoText(err)));
}

// Writes the bytes to a new file beside the target and renames it over the target, so a failed
// write leaves the old content in place. An existing target's permission bits are kept.
void WriteFileReplacing(const String& AFileName, const std::string& ABytes) {
  std::string target = Utf16ToUtf8(AFileName);
  struct stat st {};
  bool haveMode = false;
  if (lstat(target.c_str(), &st) == 0) {
    if (S_ISLNK(st.st_mode)) {
      // Replace the file the link points at, not the link.
      if (char* real = realpath(target.c_str(), nullptr)) {
        target = real;
        std::free(real);
        haveMode = stat(target.c_str(), &st) == 0;
      }
    } else {
      haveMode = S_ISREG(st.st_mode);
    }
  }

  static std::atomic<uint32_t> counter{0};
  std::string temp;
  int fd = -1;
  for (int attempt = 0; fd < 0; ++attempt) {
    temp = target + ".~" + std::to_string(getpid()) + "-" + std::to_string(counter.fetch_add(1)) + ".tmp";
    fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && (errno != EEXIST || attempt > 100)) RaiseCreateError(AFileName, errno);
  }

  int err = 0;
  if (haveMode && fchmod(fd, st.st_mode & 07777) != 0) err = errno;
  for (size_t done = 0; err == 0 && done < ABytes.size();) {
    const ssize_t n = write(fd, ABytes.data() + done, ABytes.size() - done);
    if (n < 0) {
      if (errno != EINTR) err = errno;
    } else {
      done += static_cast<size_t>(n);
    }
  }
  if (err == 0 && fsync(fd) != 0) err = errno;
  if (close(fd) != 0 && err == 0) err = errno;
  if (err == 0 && rename(temp.c_str(), target.c_str()) != 0) err = errno;
  if (err != 0) {
    unlink(temp.c_str());
    RaiseCreateError(AFileName, err);
  }
}

}  // namespace

TQBTable::TQBTable() : FCells(1, TRow(1)) {}

TQBTable::TQBTable(const TQBTable& ATable) : TQBTable() { Assign(&ATable); }

TQBTable::TQBTable(const TQBTable* ATable) : TQBTable() { Assign(ATable); }

TQBTable& TQBTable::operator=(const TQBTable& ATable) {
  Assign(&ATable);
  return *this;
}

std::unique_ptr<TQBTable> TQBTable::Clone() const { return std::make_unique<TQBTable>(*this); }

void TQBTable::Assign(const TQBTable* ATable) {
  if (ATable == nullptr) throw Exception(u"TQBTable.Assign: Source is nil.");
  if (ATable == this) return;
  TCells cells;
  cells.reserve(ATable->FCells.size());
  for (const TRow& row : ATable->FCells) {
    TRow& r = cells.emplace_back();
    r.reserve(row.size());
    for (const TCell& c : row) r.push_back({c.Text, c.Style.Clone()});
  }
  FCells = std::move(cells);
  FTableStyle = ATable->FTableStyle.Clone();
  FFirstRowStyle = ATable->FFirstRowStyle.Clone();
  FLastRowStyle = ATable->FLastRowStyle.Clone();
  FFirstColStyle = ATable->FFirstColStyle.Clone();
  FLastColStyle = ATable->FLastColStyle.Clone();
  FEvenRowStyle = ATable->FEvenRowStyle.Clone();
  FOddRowStyle = ATable->FOddRowStyle.Clone();
  FEvenColStyle = ATable->FEvenColStyle.Clone();
  FOddColStyle = ATable->FOddColStyle.Clone();
  FColSepChar = ATable->FColSepChar;
}

bool TQBTable::Equals(const TQBTable* ATable) const {
  if (ATable == nullptr) return false;
  if (ATable->GetWidth() != GetWidth() || ATable->GetHeight() != GetHeight()) return false;
  for (size_t y = 0; y < FCells.size(); ++y)
    for (size_t x = 0; x < FCells[y].size(); ++x)
      if (FCells[y][x].Text != ATable->FCells[y][x].Text) return false;
  return true;
}

bool TQBTable::CellExists(TPoint ACell) const {
  return ACell.Y >= 0 && ACell.Y < GetHeight() && ACell.X >= 0 && ACell.X < GetWidth();
}

const TQBTable::TCell& TQBTable::CellAt(TPoint ACell) const {
  if (!CellExists(ACell)) RaiseNoCell(ACell);
  return FCells[ACell.Y][ACell.X];
}

TQBTable::TCell& TQBTable::CellAt(TPoint ACell) {
  if (!CellExists(ACell)) RaiseNoCell(ACell);
  return FCells[ACell.Y][ACell.X];
}

String TQBTable::GetString(TPoint ACell) const { return CellAt(ACell).Text; }

void TQBTable::SetString(TPoint ACell, const String& AValue) { CellAt(ACell).Text = AValue; }

TQBAttributes TQBTable::GetCellStyle(TPoint ACell) const { return CellAt(ACell).Style.Clone(); }

void TQBTable::SetCellStyle(TPoint ACell, const TQBAttributes& AValue) { CellAt(ACell).Style = AValue.Clone(); }

// Each layer goes under what is already there (layer × S), so the priority, highest first, is: cell,
// first or last row, first or last column, odd or even row, odd or even column, table.
TQBAttributes TQBTable::GetComputedStyle(TPoint ACell) const {
  const TCell& cell = CellAt(ACell);
  const int32_t x = ACell.X, y = ACell.Y;
  TQBAttributes s = cell.Style;
  if (y == 0)
    s = FFirstRowStyle * s;
  else if (y == GetHeight() - 1)
    s = FLastRowStyle * s;
  if (x == 0)
    s = FFirstColStyle * s;
  else if (x == GetWidth() - 1)
    s = FLastColStyle * s;
  s = ((y % 2 != 0) ? FOddRowStyle : FEvenRowStyle) * s;
  s = ((x % 2 != 0) ? FOddColStyle : FEvenColStyle) * s;
  s = FTableStyle * s;
  return s;
}

void TQBTable::Resize(int32_t AWidth, int32_t AHeight) {
  FCells.resize(static_cast<size_t>(AHeight));
  for (TRow& row : FCells) row.resize(static_cast<size_t>(AWidth));
}

void TQBTable::SetSize(int32_t AWidth, int32_t AHeight) {
  if (AWidth < 1 || AHeight < 1)
    throw ETableException(Format(u"Invalid table size %d\u00D7%d.", AWidth, AHeight));
  Resize(AWidth, AHeight);
}

void TQBTable::SetWidth(int32_t AWidth) {
  if (AWidth < 1) throw ETableException(Format(u"Invalid table width %d.", AWidth));
  Resize(AWidth, GetHeight());
}

void TQBTable::SetHeight(int32_t AHeight) {
  if (AHeight < 1) throw ETableException(Format(u"Invalid table height %d.", AHeight));
  Resize(GetWidth(), AHeight);
}

void TQBTable::ClearAllText() {
  for (TRow& row : FCells)
    for (TCell& c : row) c.Text.clear();
}

void TQBTable::ClearCellStyles() {
  for (TRow& row : FCells)
    for (TCell& c : row) c.Style = TQBAttributes();
}

void TQBTable::ClearAllStyles() {
  ClearCellStyles();
  for (TQBAttributes* a : {&FFirstRowStyle, &FLastRowStyle, &FFirstColStyle, &FLastColStyle, &FEvenRowStyle,
                           &FOddRowStyle, &FEvenColStyle, &FOddColStyle})
    *a = TQBAttributes();
}

void TQBTable::ClearAllTextAndStyle() {
  ClearAllText();
  ClearAllStyles();
}

String TQBTable::ToString() const {
  String s;
  for (size_t y = 0; y < FCells.size(); ++y) {
    if (y > 0) s += u"\r\n";
    for (size_t x = 0; x < FCells[y].size(); ++x) {
      if (x > 0) s += FColSepChar;
      s += FCells[y][x].Text;
    }
  }
  return s;
}

void TQBTable::SaveTextToFile(const String& AFileName) const {
  WriteFileReplacing(AFileName, "\xEF\xBB\xBF" + Utf16ToUtf8(ToString()));
}

int64_t TQBTable::GetMemorySize() const {
  int64_t n = static_cast<int64_t>(sizeof(TQBTable));
  for (const TQBAttributes* a : {&FTableStyle, &FFirstRowStyle, &FLastRowStyle, &FFirstColStyle, &FLastColStyle,
                                 &FEvenRowStyle, &FOddRowStyle, &FEvenColStyle, &FOddColStyle})
    n += a->MemorySize();
  for (const TRow& row : FCells) {
    n += 4;
    for (const TCell& c : row) n += 2 * static_cast<int64_t>(c.Text.size()) + 8 + c.Style.MemorySize();
  }
  return n;
}
