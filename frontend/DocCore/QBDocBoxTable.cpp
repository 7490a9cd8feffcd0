// Tables drawn with the light box-drawing characters as HTML tables: a header row, a header column and a
// diagonally split corner cell.
#include "QBDocHtmlRender.h"

#include <algorithm>

#include "QBCharClass.h"

namespace {

// Turns a block of drawn lines into table markup in the page's output. BoxTableToHtml makes one
// TBoxTable per table, whose Run finds the last drawn line, strips the common indentation and
// surveys rules, bars and corner before any row is written, because the row and header decisions
// depend on those totals. TableLine then gathers the pieces of each line into FCells, and
// EmitTableRow writes a row once a rule or a new first cell ends it. Lines, Output and the
// consumed range live in the caller's context and are changed in place.
constexpr char16_t Bar = u'\u2502', Dash = u'\u2500', Diagonal = u'\u2572';

bool IsBoxChar(char16_t c) {
  switch (c) {
    case u'\u250C':
    case u'\u2500':
    case u'\u252C':
    case u'\u2510':
    case u'\u2502':
    case u'\u2518':
    case u'\u251C':
    case u'\u253C':
    case u'\u2524':
    case u'\u2514':
    case u'\u2534':
      return true;
    default:
      return false;
  }
}

// The diagonal is not in the set, so a line holding it counts as part of the table only through
// its bars or other box characters.
bool HasBoxChar(StringView ALine) { return std::any_of(ALine.begin(), ALine.end(), IsBoxChar); }

// Cuts blanks and control characters up to U+0020 at both ends; a no-break space stays.
StringView Trimmed(StringView s) {
  size_t b = 0, e = s.size();
  while (b < e && s[b] <= u' ') ++b;
  while (e > b && s[e - 1] <= u' ') --e;
  return s.substr(b, e - b);
}

bool IsBlank(StringView s) { return Trimmed(s).empty(); }

int32_t LeadingWhiteSpace(StringView ALine) {
  int32_t n = 0;
  while (size_t(n) < ALine.size() && IsWhiteSpaceChr(ALine[size_t(n)])) ++n;
  return n;
}

// One blank between two bars is enough to make a line a text line. An empty line would pass as
// well, but lines without a box character never get here.
bool IsRuleLine(StringView ALine) {
  const StringView t = Trimmed(ALine);
  return std::all_of(t.begin(), t.end(), IsBoxChar);
}

// Blank up to the second bar: the line continues the row above it.
bool FirstCellBlank(StringView ALine) {
  // "│    │ x │" reaches the second bar and is a continuation, while "│ a │ x │" stops at the a
  // and is not.
  int32_t bars = 0;
  for (char16_t c : ALine) {
    if (c == Bar) {
      if (++bars == 2) return true;
    } else if (!IsWhiteSpaceChr(c)) {
      return false;
    }
  }
  return true;
}

class TBoxTable {
 public:
  TBoxTable(TTopicPageContext& AContext, int32_t AStartLine) : FContext(AContext), FStart(AStartLine) {}

  void Run() {
    std::vector<String>& lines = FContext.Lines;
    FContext.TableConsumed = true;
    // Holds when the drawing runs to the end of the topic; otherwise the loop moves it to the line
    // before the first one without a box character.
    FContext.TableLastLine = int32_t(lines.size()) - 1;
    for (int32_t i = FStart; i < int32_t(lines.size()); ++i)
      if (!HasBoxChar(lines[size_t(i)])) {
        FContext.TableLastLine = i - 1;
        break;
      }
    FLast = FContext.TableLastLine;
    // Must come before TableLine: blanks left of the outer bar would be read as a first cell and
    // shift each column by one.
    RemoveIndentation();
    Survey();
    if (FHasCorner) ReadCornerLabels();
    // Three rules are the top, the one under the header and the bottom. With more of them the
    // rules themselves separate the rows, and no header row is assumed.
    FHeaderRow = FRules == 3;
    // Three bars mean at least two columns. In a single column each line has text in the first
    // cell, so splitting there would tear a wrapped cell apart.
    FRowsByFirstColumn = FRules == 3 && FMaxBars >= 3;
    FHeaderColumn = FMaxBars >= 3 && FHasCorner;
    FContext.Output.push_back(u"<table>");
    for (int32_t i = FStart; i <= FLast; ++i) TableLine(lines[size_t(i)]);
    // A drawing that ends without a closing rule still has its last row pending.
    if (FRowOpen) EmitTableRow();
    FContext.Output.push_back(u"</table>");
  }

 private:
  TTopicPageContext& FContext;
  int32_t FStart, FLast = 0;
  std::vector<String> FCells;
  bool FRowOpen = false, FRowHasText = false, FPastHeader = false, FHasCorner = false;
  bool FHeaderRow = false, FHeaderColumn = false, FRowsByFirstColumn = false;
  int32_t FMaxBars = 0, FRules = 0, FRowNumber = 0, FRulesSeen = 0;
  String FRowsLabel, FColumnsLabel;

  void RemoveIndentation() {
    // Strips at most 80 characters. No line has fewer leading blanks than the minimum, so the
    // erase stays within each line.
    int32_t n = 80;
    for (int32_t i = FStart; i <= FLast; ++i) n = std::min(n, LeadingWhiteSpace(FContext.Lines[size_t(i)]));
    for (int32_t i = FStart; i <= FLast; ++i) FContext.Lines[size_t(i)].erase(0, size_t(n));
  }

  void Survey() {
    for (int32_t i = FStart; i <= FLast; ++i) {
      const String& line = FContext.Lines[size_t(i)];
      FMaxBars = std::max(FMaxBars, int32_t(std::count(line.begin(), line.end(), Bar)));
      if (IsRuleLine(line)) ++FRules;
      // The corner lies in the first cell of the top row.
      const size_t diagonal = line.find(Diagonal);
      // FRules already includes the current line, so only lines before the second rule qualify,
      // with at most the outer bar left of the diagonal.
      if (FRules <= 1 && !FHasCorner && diagonal != String::npos &&
          std::count(line.begin(), line.begin() + ptrdiff_t(diagonal), Bar) <= 1)
        FHasCorner = true;
    }
  }

  // Positions here count from 1, 0 meaning none, as the bars and the diagonal are compared.
  void ReadCornerLabels() {
    // The second line with a dash is normally the rule under the header; nothing below it belongs
    // to the corner.
    int32_t dashLines = 0;
    for (int32_t i = FStart; i <= FLast; ++i) {
      const String& line = FContext.Lines[size_t(i)];
      if (line.find(Dash) != String::npos && ++dashLines == 2) break;
      const size_t diagonal = line.find(Diagonal);
      if (diagonal == String::npos) continue;
      const size_t p = diagonal + 1;
      const size_t firstBar = line.find(Bar);
      const size_t l = firstBar == String::npos ? 0 : firstBar + 1;
      const size_t nextBar = l == 0 ? String::npos : line.find(Bar, l);
      const size_t m = nextBar == String::npos ? 0 : nextBar + 1;
      // Takes what lies strictly between two positions counted from 1. In "│ ╲ X │" the bars are
      // at 1 and 7 and the diagonal at 3, so between(3, 7) gives " X ".
      auto between = [&](size_t AFrom, size_t ATo) { return line.substr(AFrom, ATo - AFrom - 1); };
      // Text left of the diagonal names the rows, text right of it the columns. Pieces of several
      // lines are joined with their blanks, and only the ends are trimmed on output.
      if (l <= p && p <= m) {
        FRowsLabel += between(l, p);
        FColumnsLabel += between(p, m);
      } else if (p < l) {
        // Without an outer left bar the corner cell starts at the line's beginning and ends at the
        // first bar.
        FRowsLabel += line.substr(0, p - 1);
        FColumnsLabel += between(p, l);
      }
    }
  }

  void TableLine(const String& ALine) {
    const bool rule = IsRuleLine(ALine);
    // The second rule closes the header, so a header of several lines stays one row until then.
    if (rule && ++FRulesSeen >= 2) FPastHeader = true;
    // A new row begins at a rule, or below the header where the first column has text.
    if (FRowOpen && FRowHasText && (rule || (FPastHeader && FRowsByFirstColumn && !FirstCellBlank(ALine))))
      EmitTableRow();
    if (rule) return;
    if (!FRowOpen) {
      FCells.clear();
      FRowOpen = true;
      FRowHasText = false;
      ++FRowNumber;
    }
    bool inCell = false;
    size_t k = 0, s = 0;
    for (size_t i = 0; i < ALine.size(); ++i) {
      const char16_t c = ALine[i];
      // The outer left bar finds no open cell and is skipped. A cell of blanks still opens and
      // counts, which keeps the later columns in their places.
      if (c == Bar && inCell) {
        AddPiece(k, String(Trimmed(StringView(ALine).substr(s, i - s))), true);
        inCell = false;
      } else if (!IsBoxChar(c)) {
        if (!inCell) {
          inCell = true;
          ++k;
          s = i;
        }
        if (!IsWhiteSpaceChr(c)) FRowHasText = true;
      }
    }
    // A line without a closing bar appends its last piece without a line break.
    if (inCell) AddPiece(k, String(Trimmed(StringView(ALine).substr(s))), false);
  }

  // Cell k counts from 1.
  void AddPiece(size_t k, const String& APiece, bool ANewLine) {
    // Pieces arrive in column order, so k is at most one past the end and push_back puts the piece
    // at position k.
    if (k > FCells.size()) {
      FCells.push_back(APiece);
      return;
    }
    String& cell = FCells[k - 1];
    // Blank pieces add no line break, so a short cell beside a wrapped one gets no empty lines.
    if (!ANewLine || IsBlank(cell) || APiece.empty())
      cell += APiece;
    else
      cell += u"\r\n" + APiece;
  }

  void EmitTableRow() {
    std::vector<String>& out = FContext.Output;
    out.push_back(u"  <tr>");
    for (size_t k = 1; k <= FCells.size(); ++k) {
      // The opening and the closing tag both depend on this one flag and so match.
      const bool header = (FHeaderRow && FRowNumber == 1) || (FHeaderColumn && k == 1);
      const bool corner = FHasCorner && FRowNumber == 1 && k == 1;
      out.push_back(header ? (corner ? u"    <th class=\"superheader\">" : u"    <th>") : u"    <td>");
      if (corner)
        // The labels are the topic's own text: escaped like the rest of it.
        out.push_back(Format(u"<div><span class=\"rows\" title=\"Rows\">%s</span>"
                             u"<span class=\"cols\" title=\"Columns\">%s</span></div>",
                             HtmlAttributeEscape(Trimmed(FRowsLabel)), HtmlAttributeEscape(Trimmed(FColumnsLabel))));
      else
        out.push_back(u"      " + ReplaceText(InlineToHtml(FContext, FCells[k - 1]), u"\r\n", u"<br/>"));
      out.push_back(header ? u"    </th>" : u"    </td>");
    }
    out.push_back(u"  </tr>");
    FCells.clear();
    FRowOpen = FRowHasText = false;
  }
};

}  // namespace

// AStartLine should be the first drawn line. A fresh object is needed for each table, since the
// counters and labels are not reset.
void BoxTableToHtml(TTopicPageContext& AContext, int32_t AStartLine) { TBoxTable(AContext, AStartLine).Run(); }
