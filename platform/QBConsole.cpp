// Text console with positioned writes: the program's terminal, plain appended output, or an in-memory screen.
#include "QBConsole.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <iostream>

#include "QBException.h"

TConsoleCoord TConsoleCursorModel::Position() const {
  return {static_cast<int16_t>(std::min<int32_t>(FCol, FWidth > 0 ? FWidth - 1 : FCol)),
          static_cast<int16_t>(FRow)};
}

void TConsoleCursorModel::MoveTo(TConsoleCoord APos) {
  FCol = std::max<int32_t>(0, APos.X);
  if (FWidth > 0 && FCol >= FWidth) FCol = FWidth - 1;
  FRow = std::max<int32_t>(0, APos.Y);
  if (FRow > FBottom) FBottom = FRow;
}

// --- In-memory screen ---

void TMemoryConsole::PutChar(int32_t ACol, int32_t ARow, char16_t C) {
  if (ARow >= static_cast<int32_t>(FRows.size())) FRows.resize(ARow + 1);
  String& row = FRows[ARow];
  if (ACol >= static_cast<int32_t>(row.size())) row.resize(ACol + 1, u' ');
  row[ACol] = C;
}

void TMemoryConsole::WriteAt(TConsoleCoord APos, StringView AText) {
  int32_t col = APos.X;
  for (char16_t c : AText) {
    if (FCursor.Width() > 0 && col >= FCursor.Width()) break;
    PutChar(col++, APos.Y, c);
  }
}

void TMemoryConsole::Write(StringView AText) {
  if (FCursor.Row() >= static_cast<int32_t>(FRows.size())) FRows.resize(FCursor.Row() + 1);
  for (char16_t c : AText) {
    const int32_t before = FCursor.Row();
    const int32_t col = FCursor.Column();
    FCursor.Advance(StringView(&c, 1));
    if (c == u'\r' || c == u'\n') {
      if (FCursor.Row() >= static_cast<int32_t>(FRows.size())) FRows.resize(FCursor.Row() + 1);
      continue;
    }
    // A wrap moved the cursor first: the character lands in column 0 of the new row.
    if (FCursor.Row() != before)
      PutChar(0, FCursor.Row(), c);
    else
      PutChar(col, before, c);
  }
}

bool TMemoryConsole::ReadLine(String& ALine) {
  if (Input.empty()) return false;
  ALine = Input.front();
  Input.pop_front();
  Write(ALine);
  Write(u"\r\n");
  return true;
}

String TMemoryConsole::Row(int32_t AIndex) const {
  if (AIndex < 0 || AIndex >= static_cast<int32_t>(FRows.size())) return String();
  String s = FRows[AIndex];
  while (!s.empty() && s.back() == u' ') s.pop_back();
  return s;
}

String TMemoryConsole::Text() const {
  String s;
  for (int32_t i = 0; i < RowCount(); ++i) {
    if (i > 0) s += u'\n';
    s += Row(i);
  }
  return s;
}

// --- ANSI terminal ---

namespace {

std::string Csi(int32_t N, char ACode) {
  return "\x1b[" + std::to_string(N) + ACode;
}

// Lone LF becomes CR LF, so that the output does not depend on the terminal's line discipline.
std::string ToDeviceBytes(StringView AText) {
  String s;
  s.reserve(AText.size());
  for (size_t i = 0; i < AText.size(); ++i) {
    if (AText[i] == u'\n' && (i == 0 || AText[i - 1] != u'\r')) s += u'\r';
    s += AText[i];
  }
  return Utf16ToUtf8(s);
}

// Tabs become the spaces up to the next stop of eight, so that the terminal's cursor moves as the model counts
// (a terminal neither wraps nor writes on a tab). AColumn is the column the text starts in.
String ExpandTabs(StringView AText, int32_t AColumn, int32_t AWidth) {
  if (AText.find(u'\t') == StringView::npos) return String(AText);
  String s;
  int32_t col = AColumn;
  for (char16_t c : AText) {
    if (c == u'\r' || c == u'\n') {
      col = 0;
      s += c;
    } else if (c == u'\t') {
      int32_t stop = (col / 8 + 1) * 8;
      if (AWidth > 0) stop = std::min(stop, AWidth - 1);
      for (; col < stop; ++col) s += u' ';
    } else if (c < 0xDC00 || c > 0xDFFF) {
      if (AWidth > 0 && col >= AWidth) col = 0;
      ++col;
      s += c;
    } else {
      s += c;
    }
  }
  return s;
}

}  // namespace

TAnsiConsole::TAnsiConsole(TSink ASink, void* AContext, int32_t AWidth, int32_t AHeight)
    : FSink(ASink), FContext(AContext), FHeight(AHeight), FCursor(AWidth), FDevice(AWidth) {}

bool TAnsiConsole::RowVisible(int32_t ARow) const {
  return ARow >= 0 && FDevice.BottomRow() - ARow <= FHeight - 1;
}

bool TAnsiConsole::MoveDevice(TConsoleCoord APos, std::string& AOut) {
  const int32_t row = APos.Y;
  if (row < FDevice.Row() && !RowVisible(row)) return false;
  if (row > FDevice.BottomRow()) {
    if (FDevice.Row() < FDevice.BottomRow()) AOut += Csi(FDevice.BottomRow() - FDevice.Row(), 'B');
    FDevice.MoveTo({0, static_cast<int16_t>(FDevice.BottomRow())});
    while (FDevice.Row() < row) {
      AOut += "\r\n";
      FDevice.Advance(u"\r\n");
    }
  } else if (row < FDevice.Row()) {
    AOut += Csi(FDevice.Row() - row, 'A');
  } else if (row > FDevice.Row()) {
    AOut += Csi(row - FDevice.Row(), 'B');
  }
  // An absolute column also ends a pending wrap in the last column.
  AOut += Csi(APos.X + 1, 'G');
  FDevice.MoveTo(APos);
  return true;
}

void TAnsiConsole::SetCursorPosition(TConsoleCoord APos) {
  FCursor.MoveTo(APos);
  // The terminal's own cursor follows at once, so that it rests where the next text will appear.
  std::string out;
  if (MoveDevice(APos, out)) FSink(FContext, out);
}

void TAnsiConsole::WriteAt(TConsoleCoord APos, StringView AText) {
  std::string out;
  const TConsoleCoord saved = FCursor.Position();
  if (!MoveDevice(APos, out)) return;
  const String text = ExpandTabs(AText, FDevice.Column(), FDevice.Width());
  out += ToDeviceBytes(text);
  FDevice.Advance(text);
  FSink(FContext, out);
  FCursor.MoveTo(saved);
}

void TAnsiConsole::Write(StringView AText) {
  std::string out;
  if (!(FDevice.Position() == FCursor.Position() && FDevice.Column() == FCursor.Column())) {
    // A scrolled-off cursor row cannot be reached: the text follows at the device's own place.
    if (!MoveDevice(FCursor.Position(), out)) FCursor.MoveTo(FDevice.Position());
  }
  const String text = ExpandTabs(AText, FDevice.Column(), FDevice.Width());
  out += ToDeviceBytes(text);
  FDevice.Advance(text);
  FCursor.Advance(text);
  FSink(FContext, out);
}

bool TAnsiConsole::ReadLine(String& ALine) {
  Write(u"");
  std::string line;
  if (!std::getline(std::cin, line)) return false;
  ALine = Utf8ToUtf16(line);
  // The terminal echoes the input and its line break.
  FDevice.Advance(ALine + u"\r\n");
  FCursor.Advance(ALine + u"\r\n");
  return true;
}

// --- Standard output ---

namespace {

void StdoutSink(void*, const std::string& ABytes) {
  if (std::fwrite(ABytes.data(), 1, ABytes.size(), stdout) != ABytes.size() || std::fflush(stdout) != 0)
    throw EInOutError(u"Console write failed.");
}

}  // namespace

TAppendingConsole::TAppendingConsole(TSink ASink, void* AContext, TLineReader AReadLine)
    : FSink(ASink), FContext(AContext), FReadLine(AReadLine) {}

void TAppendingConsole::SetCursorPosition(TConsoleCoord APos) {
  // Rows above cannot be reached again; later rows are made with line breaks.
  std::string out;
  while (FCursor.Row() < APos.Y) {
    out += "\n";
    FCursor.Advance(u"\n");
  }
  if (!out.empty()) FSink(FContext, out);
}

void TAppendingConsole::Write(StringView AText) {
  // A file gets LF line ends.
  String text;
  for (char16_t c : AText)
    if (c != u'\r') text += c;
  FSink(FContext, Utf16ToUtf8(text));
  FCursor.Advance(AText);
}

bool TAppendingConsole::ReadLine(String& ALine) {
  if (FReadLine) return FReadLine(FContext, ALine);
  std::string line;
  if (!std::getline(std::cin, line)) return false;
  ALine = Utf8ToUtf16(line);
  return true;
}

std::unique_ptr<TConsole> CreateStdConsole() {
  winsize ws{};
  if (isatty(STDOUT_FILENO) && ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) == 0 && ws.ws_col > 0 && ws.ws_row > 0)
    return std::make_unique<TAnsiConsole>(&StdoutSink, nullptr, ws.ws_col, ws.ws_row);
  return std::make_unique<TAppendingConsole>(&StdoutSink, nullptr);
}
