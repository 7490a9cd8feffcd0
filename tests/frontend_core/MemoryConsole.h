// A console in memory with the console editor's rules for output, prompts and edits at the caret, and a kernel
// that records what it is asked to evaluate: the front end's controllers run on them without a window.
#pragma once

#include <cctype>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

#include "FrontEndPorts.h"
#include "JobOutput.h"
#include "QBException.h"

// Named apart from the platform's in-memory text console: two classes of one name would share their inline members.
class TMemoryCliConsole : public IConsole {
 public:
  struct TLine {
    String Text, Class;
  };
  std::vector<TLine> Lines;
  // Both count from zero: Y is an index into Lines, X a position in that line's text. Equal points
  // mean no selection; otherwise Caret is the moving end and may lie before Anchor.
  TPoint Caret, Anchor;
  std::vector<String> History;
  // Number of CliBeginOutput calls not yet matched by CliEndOutput. Writes add a prompt after
  // themselves only while it is zero.
  int32_t Depth = 0;
  // Set: a write with this class raises (a value that fails to print itself).
  String FailOnClass;

  // The first prompt keeps Lines from being empty, which the calls to Lines.back() rely on.
  TMemoryCliConsole() { NewPrompt(); }

  // Puts text on the input line with the caret at its end.
  void TypeLine(const String& AText) {
    Lines.back().Text = AText;
    Caret = Anchor = TPoint{static_cast<int32_t>(AText.size()), LineCount() - 1};
  }
  // The console as "class|text" lines.
  std::vector<std::string> Dump() const {
    std::vector<std::string> d;
    for (const TLine& l : Lines) d.push_back(Utf16ToUtf8(l.Class + u"|" + l.Text));
    return d;
  }

  int32_t LineCount() const override { return static_cast<int32_t>(Lines.size()); }
  String GetLine(int32_t Index) const override { return Lines.at(static_cast<size_t>(Index)).Text; }
  void SetLine(int32_t Index, const String& Value) override {
    Lines.at(static_cast<size_t>(Index)).Text = Value;
    // A caret past the new end is pulled back to it: at X 5, a line shortened to 3 characters
    // leaves it at 3.
    if (Caret.Y == Index && Caret.X > static_cast<int32_t>(Value.size())) Caret.X = static_cast<int32_t>(Value.size());
  }
  String LastLine() const override { return Lines.back().Text; }
  void SetLastLine(const String& Value) override { SetLine(LineCount() - 1, Value); }
  TPoint CaretPos() const override { return Caret; }
  void SetCaretPos(const TPoint& Value) override { Caret = Anchor = Value; }
  TPoint SelEndPos() const override { return Anchor; }
  void SetSelEndPos(const TPoint& Value) override { Anchor = Value; }
  // A selection across lines counts as 1 whatever its extent, so the result there only says that
  // something is selected.
  int32_t SelLength() const override { return Caret.Y == Anchor.Y ? std::abs(Caret.X - Anchor.X) : 1; }
  char16_t GetCharBeforeCaret() const override {
    const String& line = Lines[static_cast<size_t>(Caret.Y)].Text;
    // A single selected character stands in for the one before the caret. The Y test is needed
    // because SelLength also gives 1 for a selection across lines.
    if (SelLength() == 1 && Caret.Y == Anchor.Y) return line[static_cast<size_t>(std::min(Caret.X, Anchor.X))];
    if (Caret.X == 0 || Caret.X > static_cast<int32_t>(line.size())) return 0;
    return line[static_cast<size_t>(Caret.X - 1)];
  }
  // Gives the word as a half-open range, preferring the character at the caret to the one before
  // it. In "ab cd" with the caret at 2, the space fails, "b" at 1 matches, and the result is 0 to
  // 2.
  bool GetWordBoundary(int32_t& StartPos, int32_t& EndPos) const override {
    const String& line = Lines[static_cast<size_t>(Caret.Y)].Text;
    auto word = [&](int32_t i) {
      return i >= 0 && i < static_cast<int32_t>(line.size()) && (std::isalnum(line[static_cast<size_t>(i)]) != 0);
    };
    int32_t at = word(Caret.X) ? Caret.X : word(Caret.X - 1) ? Caret.X - 1 : -1;
    if (at < 0) return false;
    StartPos = EndPos = at;
    while (word(StartPos - 1)) --StartPos;
    while (word(EndPos)) ++EndPos;
    return true;
  }
  void InsertText(const String& AText) override {
    RequireInputLine();
    DeleteSelection();
    String& line = Lines[static_cast<size_t>(Caret.Y)].Text;
    line.insert(static_cast<size_t>(Caret.X), AText);
    Caret.X += static_cast<int32_t>(AText.size());
    Anchor = Caret;
  }
  void ReplaceText(const TPoint& AFrom, const TPoint& ATo, const String& AText) override {
    RequireInputLine();
    ++ReplaceSteps;
    String& line = Lines.at(static_cast<size_t>(AFrom.Y)).Text;
    // The range excludes ATo.X and lies on AFrom's line: putting "xy" over 2 to 5 leaves the caret
    // at 4.
    line.replace(static_cast<size_t>(AFrom.X), static_cast<size_t>(ATo.X - AFrom.X), AText);
    Caret = Anchor = TPoint{AFrom.X + static_cast<int32_t>(AText.size()), AFrom.Y};
  }
  // The replacements made, each one undo step of a real editor.
  int32_t ReplaceSteps = 0;
  void SurroundText(const String& APrefix, const String& APostfix) override {
    RequireInputLine();
    String& line = Lines[static_cast<size_t>(Caret.Y)].Text;
    const int32_t from = std::min(Caret.X, Anchor.X), to = std::max(Caret.X, Anchor.X);
    // The postfix goes in first, since inserting the prefix would shift the position held in "to".
    // Surrounding the "b" of "abc" with brackets gives "a(b)c", with the selection moved from 1–2
    // to 2–3.
    line.insert(static_cast<size_t>(to), APostfix);
    line.insert(static_cast<size_t>(from), APrefix);
    const auto pre = static_cast<int32_t>(APrefix.size());
    if (from == to) Caret = Anchor = TPoint{from + pre, Caret.Y};
    else Anchor = TPoint{from + pre, Caret.Y}, Caret = TPoint{to + pre, Caret.Y};
  }
  void CliBeginOutput() override { ++Depth; }
  void CliEndOutput() override {
    // Only the outermost end brings the prompt back, so nested output blocks share one.
    if (--Depth == 0) NewPrompt();
  }
  void CliWrite(const String& AStr, const String& AClass) override {
    if (!FailOnClass.empty() && AClass == FailOnClass) throw Exception(u"cannot print");
    std::vector<String> pieces;
    size_t from = 0;
    // An empty string yields no pieces and so adds no line, while "a\r\n" yields "a" and an empty
    // line.
    if (!AStr.empty()) {
      for (size_t at; (at = AStr.find(u"\r\n", from)) != String::npos; from = at + 2) pieces.push_back(AStr.substr(from, at - from));
      pieces.push_back(AStr.substr(from));
    }
    size_t first = 0;
    // Output takes over an empty last line, class included, so a waiting prompt leaves no blank
    // line above the text.
    if (!pieces.empty() && LastLine().empty()) {
      Lines.back() = {pieces[0], AClass};
      first = 1;
    }
    for (size_t i = first; i < pieces.size(); ++i) Lines.push_back({pieces[i], AClass});
    if (Depth == 0) NewPrompt();
  }
  // Unlike CliWrite, this neither splits the text at line breaks nor skips an empty string.
  void CliWriteLn(const String& AStr, const String& AClass) override {
    if (LastLine().empty()) Lines.back() = {AStr, AClass};
    else Lines.push_back({AStr, AClass});
    if (Depth == 0) NewPrompt();
  }
  void CliClear() override {
    Lines.clear();
    Depth = 0;
    NewPrompt();
  }
  int32_t CliHistoryCount() const override { return static_cast<int32_t>(History.size()); }
  String GetCliHistory(int32_t Index) const override { return History.at(static_cast<size_t>(Index)); }

 private:
  void NewPrompt() {
    // An empty prompt already at the end is reused, so repeated calls don't stack prompts; an
    // empty line of another class still gets one after it.
    if (Lines.empty() || !Lines.back().Text.empty() || Lines.back().Class != PromptClass) Lines.push_back({String(), PromptClass});
    Caret = Anchor = TPoint{0, LineCount() - 1};
  }
  void RequireInputLine() const {
    // Edits are accepted only with the caret on the last line; the callers check this before
    // changing anything.
    if (Caret.Y != LineCount() - 1) throw EAbort();
  }
  void DeleteSelection() {
    if (Caret == Anchor) return;
    const int32_t from = std::min(Caret.X, Anchor.X), to = std::max(Caret.X, Anchor.X);
    Lines[static_cast<size_t>(Caret.Y)].Text.erase(static_cast<size_t>(from), static_cast<size_t>(to - from));
    Caret = Anchor = TPoint{from, Caret.Y};
  }
};

// Keeps expressions in the order they arrive and evaluates none. Each is accepted, yet the kernel
// still reports itself idle, so a test sees what was sent without any job starting.
class TRecordingKernel : public IJobKernel {
 public:
  std::vector<String> Received;
  bool EvaluateAsync(const String& AExpr) override {
    Received.push_back(AExpr);
    return true;
  }
  bool AsyncRunning() const override { return false; }
  TFormatOptions FormatOptions() const override { return DefaultFormatOptions; }
};
