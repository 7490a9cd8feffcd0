// Syntax colouring of the expression language: number and string literals, from per-line colouring events.
#pragma once

#include <utility>
#include <vector>

#include "FormattingProcessor.h"

class TQuorbex3FormattingProcessor : public TFormattingProcessor {
 public:
  enum TChrEvent : uint8_t { ceDefault, ceNumberBegin, ceNumberEnd, ceStringBegin, ceStringEnd };
  // (column, event); the head of every line's list is (-1, the state at the start of the line).
  using TLineEvents = std::vector<std::pair<int32_t, TChrEvent>>;

  String ClassName() const override { return u"TQuorbex3FormattingProcessor"; }
  void Assign(const TPersistent* Source) override;

  TColor NumberColor() const { return FNumberColor; }
  TColor StringColor() const { return FStringColor; }
  void SetNumberColor(TColor Value);
  void SetStringColor(TColor Value);

  void GetCharFormat(int32_t ALineIndex, int32_t ACol, char16_t AChar, TFontRecord& AFontRecord) override;
  TChangeRecord FileChangeNotification(TChangeType ChangeType, int32_t Data1, int32_t Data2, int32_t Data3,
                                       int32_t Data4) override;
  TCSSRules GetCSSRules() override;
  // 0 default, 1 number, 2 string.
  int32_t GetCharCSSClass(int32_t ALineIndex, int32_t ACol, char16_t AChar) override;
  void ApplyColorScheme(const TColorScheme& AColorScheme) override;

  // One list per line; lists of deleted lines may remain at the end.
  const std::vector<TLineEvents>& ChrEvents() const { return FChrEvents; }
  // Rebuilds the events from line R on, to the last line; with ALast ≥ 0 (the last line whose text changed, the line
  // count the same as at the previous rebuild) it stops before the first line after ALast whose state at its start
  // is unchanged, since the lines from there on colour as before. Returns the last line rebuilt.
  int32_t Reparse(int32_t R, int32_t ALast = -1);

 private:
  std::vector<TLineEvents> FChrEvents;
  // The line count of the last rebuild; another count shifts the lines' lists, so everything after R is rebuilt.
  int32_t FParsedLineCount = -1;
  TColor FNumberColor = 0x000099;
  TColor FStringColor = 0xFF0000;
};
