// Text console with positioned writes: the program's terminal, plain appended output, or an in-memory screen.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "QBString.h"

// A console cell: column and row, 0-based, rows counted from where the console began.
struct TConsoleCoord {
  int16_t X = 0;
  int16_t Y = 0;
  bool operator==(const TConsoleCoord&) const = default;
};

// A console that keeps track of its own cursor (nothing is read back from the device).
class TConsole {
 public:
  virtual ~TConsole() = default;
  // Where the next text written with Write appears.
  virtual TConsoleCoord GetCursorPosition() const = 0;
  virtual void SetCursorPosition(TConsoleCoord APos) = 0;
  // Writes AText at APos, leaving the cursor where it was (no line breaks in AText).
  virtual void WriteAt(TConsoleCoord APos, StringView AText) = 0;
  // Writes at the cursor and moves it; CR returns to column 0, LF goes to the next row.
  virtual void Write(StringView AText) = 0;
  // One line of standard input without its line break; False at its end.
  virtual bool ReadLine(String& ALine) = 0;
  // False for a console that can only append: positioned writes of passing states are then not shown.
  virtual bool Positional() const { return true; }
  // Whether a positioned write to row ARow still reaches the screen.
  virtual bool RowReachable(int32_t ARow) const { return Positional(); }
};

// The terminal (ANSI cursor movement) when standard output is one, else plain appending to standard output.
std::unique_ptr<TConsole> CreateStdConsole();

// Tracks the cursor of a device that wraps at AWidth columns (0: never) with a pending wrap in the last column,
// the way terminals do.
class TConsoleCursorModel {
 public:
  explicit TConsoleCursorModel(int32_t AWidth = 0) : FWidth(AWidth) {}
  // Advances over AText, calling AOnRow for each row that begins (the row's number).
  template <class F>
  void Advance(StringView AText, F&& AOnNewRow);
  void Advance(StringView AText) {
    Advance(AText, [](int32_t) {});
  }
  TConsoleCoord Position() const;
  void MoveTo(TConsoleCoord APos);
  int32_t Width() const { return FWidth; }
  // The lowest row that exists so far.
  int32_t BottomRow() const { return FBottom; }
  int32_t Column() const { return FCol; }
  int32_t Row() const { return FRow; }

 private:
  int32_t FWidth;
  int32_t FCol = 0;
  int32_t FRow = 0;
  int32_t FBottom = 0;
};

template <class F>
void TConsoleCursorModel::Advance(StringView AText, F&& AOnNewRow) {
  for (char16_t c : AText) {
    if (c == u'\r') {
      FCol = 0;
    } else if (c == u'\n') {
      FCol = 0;
      ++FRow;
      if (FRow > FBottom) FBottom = FRow;
      AOnNewRow(FRow);
    } else if (c >= 0xDC00 && c <= 0xDFFF) {
      // The second half of a surrogate pair takes no cell of its own.
    } else {
      if (FWidth > 0 && FCol >= FWidth) {
        FCol = 0;
        ++FRow;
        if (FRow > FBottom) FBottom = FRow;
        AOnNewRow(FRow);
      }
      ++FCol;
    }
  }
}

// The in-memory screen of tests: a grid of rows that grows downwards, never scrolls, and reads input from a queue.
class TMemoryConsole : public TConsole {
 public:
  explicit TMemoryConsole(int32_t AWidth = 0) : FCursor(AWidth) {}
  TConsoleCoord GetCursorPosition() const override { return FCursor.Position(); }
  void SetCursorPosition(TConsoleCoord APos) override { FCursor.MoveTo(APos); }
  void WriteAt(TConsoleCoord APos, StringView AText) override;
  void Write(StringView AText) override;
  bool ReadLine(String& ALine) override;

  // Row AIndex without trailing spaces; empty beyond the last row.
  String Row(int32_t AIndex) const;
  int32_t RowCount() const { return static_cast<int32_t>(FRows.size()); }
  // Every row, trailing spaces removed, joined by LF.
  String Text() const;
  std::deque<String> Input;

 private:
  TConsoleCursorModel FCursor;
  std::vector<String> FRows;
  void PutChar(int32_t ACol, int32_t ARow, char16_t C);
};

// Output that is no terminal: texts are appended to a byte sink, a move to a later row appends line breaks, and
// positioned writes are dropped.
class TAppendingConsole : public TConsole {
 public:
  using TSink = void (*)(void* AContext, const std::string& ABytes);
  // AReadLine nullptr reads standard input.
  using TLineReader = bool (*)(void* AContext, String& ALine);
  TAppendingConsole(TSink ASink, void* AContext, TLineReader AReadLine = nullptr);
  TConsoleCoord GetCursorPosition() const override { return FCursor.Position(); }
  void SetCursorPosition(TConsoleCoord APos) override;
  void WriteAt(TConsoleCoord, StringView) override {}
  void Write(StringView AText) override;
  bool ReadLine(String& ALine) override;
  bool Positional() const override { return false; }

 private:
  TSink FSink;
  void* FContext;
  TLineReader FReadLine;
  TConsoleCursorModel FCursor;
};

// An ANSI terminal reached through a byte sink: rows are reached by relative cursor moves from the tracked
// cursor; rows that have scrolled out of the terminal's AHeight rows are not written to.
class TAnsiConsole : public TConsole {
 public:
  // ASink receives the UTF-8 bytes; AWidth and AHeight are the terminal's size.
  using TSink = void (*)(void* AContext, const std::string& ABytes);
  TAnsiConsole(TSink ASink, void* AContext, int32_t AWidth, int32_t AHeight);
  TConsoleCoord GetCursorPosition() const override { return FCursor.Position(); }
  void SetCursorPosition(TConsoleCoord APos) override;
  void WriteAt(TConsoleCoord APos, StringView AText) override;
  void Write(StringView AText) override;
  bool ReadLine(String& ALine) override;
  // Whether row ARow is still on the terminal's screen.
  bool RowVisible(int32_t ARow) const;
  bool RowReachable(int32_t ARow) const override { return RowVisible(ARow); }

 private:
  TSink FSink;
  void* FContext;
  int32_t FHeight;
  // The cursor as the runner sees it; the device's cursor is FDevice.
  TConsoleCursorModel FCursor;
  TConsoleCursorModel FDevice;
  // Moves the device cursor, creating rows below the bottom with line breaks; False for a scrolled-off row.
  bool MoveDevice(TConsoleCoord APos, std::string& AOut);
};
