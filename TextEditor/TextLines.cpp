// Splitting text at a separator.
#include "TextLines.h"

// Finds where a separator occurs in a text, as positions or as the pieces between; each call
// replaces the vector's old contents.
int32_t FindSeparatorPositions(StringView Text, StringView Separator, std::vector<int32_t>& Positions) {
  Positions.clear();
  if (Separator.empty()) return 0;
  size_t Count = 0;
  // Occurrences may overlap: "aa" in "aaaa" gives 1, 2 and 3.
  for (size_t p = Text.find(Separator); p != StringView::npos; p = Text.find(Separator, p + 1)) {
    if (Count == Positions.size()) Positions.resize(Positions.size() + 4096);
    Positions[Count++] = static_cast<int32_t>(p + 1);
  }
  Positions.resize(Count);
  return static_cast<int32_t>(Count);
}

void SplitLines(StringView Text, StringView Separator, std::vector<String>& Lines) {
  Lines.clear();
  if (Separator.empty()) {
    Lines.emplace_back(Text);
    return;
  }
  size_t Start = 0;
  for (size_t p = Text.find(Separator); p != StringView::npos; p = Text.find(Separator, Start)) {
    Lines.emplace_back(Text.substr(Start, p - Start));
    // The whole separator is skipped, so "aaaa" split at "aa" gives three empty parts.
    Start = p + Separator.size();
  }
  Lines.emplace_back(Text.substr(Start));
}
