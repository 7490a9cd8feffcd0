// The document's caret queries, keyboard movements, word boundaries and selection commands.
#include <algorithm>

#include "QBCharClass.h"
#include "TextFile.h"

// Holds the desired column while a vertical move runs.
class TPreserveDesiredCol {
 public:
  explicit TPreserveDesiredCol(TTextFile& F) : FFile(F) { F.FPreserveDesiredCol = true; }
  // Runs on an exception too. It writes false rather than the former value, so two of these must
  // not be nested on one document.
  ~TPreserveDesiredCol() { FFile.FPreserveDesiredCol = false; }

 private:
  TTextFile& FFile;
};

// ---- Queries ----

bool TTextFile::AllSelected() const {
  TPoint F, S;
  FCaretPos.GetSelBdry(F, S);
  // The end may lie past the last line's text, as after a block SelectAll that reaches to the
  // widest line, hence the >=.
  return F == TPoint{0, 0} && S.Y == LastIndex() && S.X >= GetVirtualLineWidth(LastIndex());
}

bool TTextFile::AtEOL() const { return FCaretPos.X() == GetVirtualLineWidth(FCaretPos.Y()); }
bool TTextFile::AtOrBeyondEOL() const { return FCaretPos.X() >= GetVirtualLineWidth(FCaretPos.Y()); }
bool TTextFile::BeyondEOL() const { return FCaretPos.X() > GetVirtualLineWidth(FCaretPos.Y()); }

bool TTextFile::ValidCaretPos(TPoint APoint) const {
  return LineExists(APoint.Y) && (FCaretAfterEOL || (APoint.X >= 0 && APoint.X <= GetVirtualLineWidth(APoint.Y)));
}

bool TTextFile::CharacterExistsEx(int32_t Y, int32_t X) const {
  return LineExists(Y) && X >= 0 && X < GetVirtualLineWidth(Y);
}

// A control line has a width but no characters, so the word scans built on this stop at it.
bool TTextFile::CharacterExists(int32_t Y, int32_t X) const { return CharacterExistsEx(Y, X) && !IsControlLine(Y); }

bool TTextFile::IsCharInRgn(int32_t X, int32_t Y, TSelectionType T, TPoint F, TPoint S) {
  if (T == stBlock) return F.X <= X && X < S.X && F.Y <= Y && Y <= S.Y;
  if (F.Y == S.Y) return Y == F.Y && F.X <= X && X < S.X;
  return (F.Y < Y && Y < S.Y) || (Y == F.Y && X >= F.X) || (Y == S.Y && X < S.X);
}

bool TTextFile::IsCharSel(int32_t X, int32_t Y) const {
  TPoint F, S;
  FCaretPos.GetSelBdry(F, S);
  return CharacterExistsEx(Y, X) && IsCharInRgn(X, Y, FCaretPos.SelectionType(), F, S);
}

bool TTextFile::IsCharFound(int32_t X, int32_t Y) const {
  // Entries of FFindData from FFindDataActualLength on are not current matches and must not be
  // read as such.
  for (int32_t i = 0; i < FFindDataActualLength; ++i)
    if (IsCharInRgn(X, Y, stLineBased, FFindData[static_cast<size_t>(i)].A, FFindData[static_cast<size_t>(i)].B))
      return true;
  return false;
}

int32_t TTextFile::GetIndent(int32_t LineIndex) const {
  const String& L = GetLine(LineIndex);
  // An empty line has no indent of its own, so where the caret may stand past the end its present
  // column serves as the indent.
  if (FCaretAfterEOL && L.empty()) return FCaretPos.X();
  const size_t n = L.find_first_not_of(u' ');
  return n == String::npos ? GetVirtualLineWidth(LineIndex) : static_cast<int32_t>(n);
}

// ---- Movements ----

void TTextFile::GotoSOF(bool Selection) { FCaretPos.SetPoint(0, 0, Selection); }

void TTextFile::GotoEOF(bool Selection) { FCaretPos.SetPoint(GetVirtualLineWidth(LastIndex()), LastIndex(), Selection); }

void TTextFile::GotoBottomRight(bool Selection) { FCaretPos.SetPoint(MaxLineWidth(), LastIndex(), Selection); }

void TTextFile::Home(bool AFile, bool Selection) {
  if (AFile) return GotoSOF(Selection);
  // Repeated calls toggle: on a line indented by 4, column 0 leads to 4, and 4 or any other column
  // leads back to 0.
  FCaretPos.SetX(FCaretPos.X() <= 0 ? GetIndent() : 0, Selection);
}

void TTextFile::KEnd(bool AFile, bool Selection) {
  if (AFile) return GotoEOF(Selection);
  FCaretPos.SetX(GetVirtualLineWidth(FCaretPos.Y()), Selection);
}

void TTextFile::Left(bool Word, bool Selection, bool Block) {
  const int32_t X = FCaretPos.X(), Y = FCaretPos.Y();
  if (EditMode == emConsole && AtLastLine() && X == 0) InputError();
  bool Sel = Selection;
  // A selection cannot start from virtual space unless it is a block; the key then just moves the
  // caret. One that exists goes on being extended.
  if (Sel && !HasSelection()) Sel = Block || !BeyondEOL();
  if (Block && Sel) FCaretPos.SetSelectionType(stBlock);
  // A block is a range of columns, so it does not wrap to the end of the line above.
  if (FCaretPos.SelectionType() == stBlock && X == 0) InputError();
  if (X > 0)
    FCaretPos.SetX(Word ? PrevWordBoundary() : X - 1, Sel);
  else if (Y > 0)
    FCaretPos.SetPoint(GetVirtualLineWidth(Y - 1), Y - 1, Sel);
  else
    InputError();
}

void TTextFile::Right(bool Word, bool Selection, bool Block) {
  const int32_t X = FCaretPos.X(), Y = FCaretPos.Y();
  bool Sel = Selection;
  // Unlike in Left, the end of the line itself counts here: there is no character to its right
  // with which a selection could start.
  if (Sel && !HasSelection()) Sel = Block || !AtOrBeyondEOL();
  if (Block && Sel) FCaretPos.SetSelectionType(stBlock);
  // Past the end, a plain step goes further into virtual space if that is allowed. A word step
  // wraps to the next line, as there are no words out there.
  if (AtOrBeyondEOL() && (!FCaretAfterEOL || Word)) {
    if (AtLastLine()) InputError();
    FCaretPos.SetPoint(0, Y + 1, Sel);
  } else {
    FCaretPos.SetX(Word ? NextWordBoundary() : X + 1, Sel);
  }
}

void TTextFile::Up(bool Selection, bool Block) {
  if (Block && Selection) FCaretPos.SetSelectionType(stBlock);
  const int32_t Y = FCaretPos.Y();
  if (Y <= 0) InputError();
  if (FCaretAfterEOL) return FCaretPos.SetY(Y - 1, Selection);
  // FDesiredCol 0 means none is set. With 10, a line of width 4 puts the caret at 4 and a line of
  // width 20 puts it at 10, so short lines on the way do not pull it left for good.
  const int32_t Col = FDesiredCol != 0 ? FDesiredCol : FCaretPos.X();
  TPreserveDesiredCol Hold(*this);
  FCaretPos.SetPoint(std::min(Col, GetVirtualLineWidth(Y - 1)), Y - 1, Selection);
}

void TTextFile::Down(bool Selection, bool Block) {
  if (Block && Selection) FCaretPos.SetSelectionType(stBlock);
  const int32_t Y = FCaretPos.Y();
  if (Y >= LastIndex()) InputError();
  if (FCaretAfterEOL) return FCaretPos.SetY(Y + 1, Selection);
  const int32_t Col = FDesiredCol != 0 ? FDesiredCol : FCaretPos.X();
  TPreserveDesiredCol Hold(*this);
  FCaretPos.SetPoint(std::min(Col, GetVirtualLineWidth(Y + 1)), Y + 1, Selection);
}

// ---- Words ----

bool TTextFile::WordChar(int32_t Y, int32_t X, bool IdentifierChars) const {
  if (!CharacterExists(Y, X)) return false;
  const char32_t C = CodePointAt(GetLine(Y), static_cast<size_t>(X));
  return IsLetterOrDigitChr(C) || (IdentifierChars && C == U'_');
}

// Takes one step whatever is there, then runs over letters and digits. In "ab, cd" the stops from
// 0 are 2, 3 and 6.
int32_t TTextFile::NextWordBoundary(int32_t Y, int32_t X) const {
  const int32_t W = LineExists(Y) ? GetVirtualLineWidth(Y) : 0;
  int32_t P = X + 1;
  if (P > W) return W;
  while (P < W && WordChar(Y, P, false)) ++P;
  return P;
}

// The mirror of NextWordBoundary: in "ab, cd" the stops from 6 are 4, 3 and 0. From virtual space
// the first stop is the end of the line.
int32_t TTextFile::PrevWordBoundary(int32_t Y, int32_t X) const {
  const int32_t W = LineExists(Y) ? GetVirtualLineWidth(Y) : 0;
  if (X > W) return W;
  int32_t P = X - 1;
  while (P > 0 && WordChar(Y, P - 1, false)) --P;
  return std::max(P, 0);
}

bool TTextFile::GetWordBoundary(TPoint Point, int32_t& StartPos, int32_t& EndPos, bool IdentifierChars) const {
  const int32_t Y = Point.Y;
  // A caret just after a word counts as on it. This test ignores IdentifierChars, so a caret
  // touching nothing but underscores finds no word. In "foo_bar" at column 1 the result is 0 to 7
  // with IdentifierChars and 0 to 3 without; on false both outputs keep their values.
  if (!WordChar(Y, Point.X, false) && !WordChar(Y, Point.X - 1, false)) return false;
  int32_t S = Point.X, E = Point.X;
  while (S > 0 && WordChar(Y, S - 1, IdentifierChars)) --S;
  const int32_t W = GetVirtualLineWidth(Y);
  while (E < W && WordChar(Y, E, IdentifierChars)) ++E;
  StartPos = S;
  EndPos = E;
  return true;
}

String TTextFile::GetWord(TPoint Point, bool IdentifierChars) const {
  int32_t S = 0, E = 0;
  if (!GetWordBoundary(Point, S, E, IdentifierChars)) return String();
  return GetLine(Point.Y).substr(static_cast<size_t>(S), static_cast<size_t>(E - S));
}

// ---- Selection commands ----

void TTextFile::SelectAll() {
  const int32_t L = LastIndex();
  if (FCaretPos.SelectionType() == stLineBased)
    FCaretPos.CreateSelection({GetVirtualLineWidth(L), L}, {0, 0}, stLineBased);
  else
    FCaretPos.CreateSelection({MaxLineWidth(), L}, {0, 0}, stBlock);
}

void TTextFile::SelectNone() { FCaretPos.RemoveSelection(); }

void TTextFile::SelectAllNone() {
  if (AllSelected())
    SelectNone();
  else
    SelectAll();
}

void TTextFile::SelectLine(int32_t ALineIndex) {
  FCaretPos.CreateSelection({GetVirtualLineWidth(ALineIndex), ALineIndex}, {0, ALineIndex}, stLineBased);
}

void TTextFile::SelectLines(int32_t ALineA, int32_t ALineB) {
  // The end on ALineA is passed first in both branches, so the order of the arguments carries over
  // to the selection. Equal lines take the second branch and select that one line.
  if (ALineA < ALineB)
    FCaretPos.CreateSelection({0, ALineA}, {GetVirtualLineWidth(ALineB), ALineB}, stLineBased);
  else
    FCaretPos.CreateSelection({GetVirtualLineWidth(ALineA), ALineA}, {0, ALineB}, stLineBased);
}

bool TTextFile::SelectWord() {
  int32_t S = 0, E = 0;
  if (!GetWordBoundary(FCaretPos.Data(), S, E, false)) return false;
  // The first move drops any selection and sets the fixed end; the second extends from it, leaving
  // the caret at the start of the word.
  FCaretPos.SetX(E, false);
  FCaretPos.SetX(S, true);
  return true;
}

// ---- Selection as text and numbers ----

int32_t TTextFile::SelStart() const { return GetIndexOfPoint(FCaretPos.Data()); }

void TTextFile::SetSelStart(int32_t Value) {
  const TPoint P = GetPointOfIndex(Value);
  if (P.Y < 0)
    GotoEOF(false);
  else
    FCaretPos.SetPoint(P, false);
}

int32_t TTextFile::SelLength() const {
  TPoint F, S;
  FCaretPos.GetSelBdry(F, S);
  // A block counts its full rectangle, including columns past the ends of short lines.
  if (FCaretPos.SelectionType() == stBlock) return std::abs(S.X - F.X) * (S.Y - F.Y + 1);
  if (F.Y == S.Y) return S.X - F.X;
  // Line breaks add nothing: for "abc", "de", "fgh" from column 1 of the first to column 2 of the
  // third, the sum is 2 + 2 + 2 = 6.
  int32_t N = GetVirtualLineWidth(F.Y) - F.X;
  for (int32_t i = F.Y + 1; i < S.Y; ++i) N += GetVirtualLineWidth(i);
  return N + S.X;
}

void TTextFile::SetSelLength(int32_t Value) {
  const TPoint P = GetPointOfIndex(std::max(GetIndexOfPoint(FCaretPos.FirstPoint()) + Value, 0));
  if (P.Y < 0)
    GotoEOF(true);
  else
    FCaretPos.SetPoint(P, true);
}

String TTextFile::SelText() const {
  if (!HasSelection()) return String();
  TPoint F, S;
  FCaretPos.GetSelBdry(F, S);
  auto Part = [this](int32_t Y, int32_t A, int32_t B) {
    const String& L = GetLine(Y);
    const auto Len = static_cast<int32_t>(L.size());
    // Columns in virtual space have no text. Clamping B to at least A makes a part wholly past the
    // end come out empty, so short rows of a block are not padded.
    A = std::clamp(A, 0, Len);
    B = std::clamp(B, A, Len);
    return L.substr(static_cast<size_t>(A), static_cast<size_t>(B - A));
  };
  auto Control = [this](int32_t Y) { return u"[" + ControlText(Y) + u"]"; };
  const bool Controls = ControlAware;
  if (FCaretPos.SelectionType() == stBlock) {
    String R;
    for (int32_t Y = F.Y; Y <= S.Y; ++Y) {
      if (Y > F.Y) R += u"\r\n";
      R += Part(Y, F.X, S.X);
    }
    return R;
  }
  if (F.Y == S.Y) {
    // A control line is one unit: its bracketed text is copied when the selection covers its
    // column 0, otherwise nothing is.
    if (Controls && IsControlLine(F.Y)) return F.X == 0 && S.X > 0 ? Control(F.Y) : String();
    return Part(F.Y, F.X, S.X);
  }
  String R;
  if (Controls && IsControlLine(F.Y))
    R += F.X == 0 ? Control(F.Y) : String();
  else
    R += Part(F.Y, F.X, GetPhysicalLineWidth(F.Y));
  R += u"\r\n";
  for (int32_t Y = F.Y + 1; Y < S.Y; ++Y) R += (Controls && IsControlLine(Y) ? Control(Y) : GetLine(Y)) + u"\r\n";
  if (Controls && IsControlLine(S.Y))
    R += S.X > 0 ? Control(S.Y) : String();
  else
    R += Part(S.Y, 0, S.X);
  return R;
}
