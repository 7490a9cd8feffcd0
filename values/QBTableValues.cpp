// Table values: cells as strings, the functionals over cells, matrix conversion, texts, order and hash.
#include "QBTableValues.h"
#include "QBMessages.h"

#include "QBFormat.h"
#include "QBObjectCompare.h"
#include "QBValueFactories.h"

// Presents a grid of texts as a language value. Reads wrap a cell's text in a new string value,
// and writes store only text back into the owned table. Indexes and points are first turned into a
// 0-based offset or a cell, with offsets running along each row before the next. Width and height
// count as 0 while no table is held, so the loops over cells then do nothing. The string factory
// is shared by all tables of the process.
QBO_REGISTER(TQuorbexTable, u"table", QBO_VALUE | QBO_ORDERED | QBO_PLANAR, u"")

namespace {

// Null selects NewString in NewTableCellString.
TTableStringFactory StringFactory = nullptr;

[[noreturn]] void RaiseNotString(const TQuorbexObject& AValue) {
  Raise(TMsg::StringExpectedObjectTypeGiven, AValue.GetTypeName());
}

// The string class is the only one of the text sort class; its plain text is its content.
bool IsStringValue(const TQuorbexObject& AValue) { return AValue.SortClass() == TSortClass::SORTCLASS_TEXT; }

// Cell texts as the language reads numbers: en-US, spaces around allowed, no hexadecimal.
bool TryReadReal(const String& AText, long double& AValue) {
  // For " 1.5 " b is 1 and e is 3, so three characters remain; a blank or empty text has no first
  // character and is refused before e is used.
  size_t b = AText.find_first_not_of(u' '), e = AText.find_last_not_of(u' ');
  if (b == String::npos) return false;
  const String t = AText.substr(b, e - b + 1);
  // Refusing x and p keeps forms such as "0x1p3" from the C-style reader, and a space still
  // present here lies inside the text, as in "1 2".
  for (char16_t c : t)
    if (c > 0x7F || c == u'x' || c == u'X' || c == u'p' || c == u'P' || c == u' ') return false;
  return TryCStrToReal(Utf16ToUtf8(t), AValue);
}

}  // namespace

void SetTableStringFactory(TTableStringFactory AFactory) { StringFactory = AFactory; }

TQBObjectPtr NewTableCellString(const String& AText) {
  if (StringFactory) return StringFactory(AText);
  return NewString(AText);
}

// --- Construction ---

std::unique_ptr<TQuorbexTable> TQuorbexTable::CreateWithValue(const TQBTable& AValue) {
  return std::make_unique<TQuorbexTable>(std::make_unique<TQBTable>(AValue));
}

// ToTable returns a table even when the source holds none, so the new value holds an empty table
// in that case.
TQuorbexTable::TQuorbexTable(const TQuorbexObject& AObject) : FValue(std::make_unique<TQBTable>(AObject.ToTable())) {
  if (const TQuorbexTable* t = QBOCast<TQuorbexTable>(&AObject)) {
    FAlignment = t->FAlignment;
    FColSpacing = t->FColSpacing;
  }
}

std::unique_ptr<TQuorbexTable> NewTable(const TQBTable& AValue) { return TQuorbexTable::CreateWithValue(AValue); }

// --- Cells ---

const String& TQuorbexTable::CellText(int32_t AOffset) const {
  // The offset must lie below the cell count, because CellOfOffset divides by the width, which is
  // 0 without a table. The returned reference points into the table itself.
  const TPoint c = CellOfOffset(AOffset);
  return FValue->Cells()[c.Y][c.X].Text;
}

// The type is checked before the table is touched, so a refused value leaves the cell as it was.
void TQuorbexTable::SetCellText(TPoint ACell, const TQuorbexObject& AValue) {
  if (!IsStringValue(AValue)) RaiseNotString(AValue);
  FValue->SetString(ACell, AValue.ToString());
}

TQBObjectPtr TQuorbexTable::GetValue(int32_t Index) const {
  // In a table three columns wide, index 5 becomes offset 4, which is column 1 of row 1 counted
  // from 0.
  return NewTableCellString(CellText(IndexToOffset(Index, GetValueCount())));
}

int32_t TQuorbexTable::GetValueCount() const { return Width() * Height(); }

void TQuorbexTable::SetValue(int32_t Index, TQBObjectPtr AValue) {
  // Only the text is stored, so the value taken over is freed on return, also when the cell
  // refuses it. It must not be null.
  const TQBObjectPtr value = std::move(AValue);
  SetCellText(CellOfOffset(IndexToOffset(Index, GetValueCount())), *value);
}

TSize TQuorbexTable::GetPlanarExtent() const { return {Width(), Height()}; }

void TQuorbexTable::SetPlanarExtent(TSize AExtent) {
  // Lets a value created without a table receive one; cx is the number of columns and cy the
  // number of rows.
  if (!FValue) FValue = std::make_unique<TQBTable>();
  FValue->SetSize(AExtent.cx, AExtent.cy);
}

TQBObjectPtr TQuorbexTable::GetValueFromPoint(TPoint APoint) const {
  // The result is a 0-based cell, column in X and row in Y, whereas the cell array is indexed by
  // row first.
  const TPoint c = PointToOffset(APoint, GetPlanarExtent());
  return NewTableCellString(FValue->Cells()[c.Y][c.X].Text);
}

void TQuorbexTable::SetValueFromPoint(TPoint APoint, TQBObjectPtr AValue) {
  const TQBObjectPtr value = std::move(AValue);
  SetCellText(PointToOffset(APoint, GetPlanarExtent()), *value);
}

// --- Functionals ---

int32_t TQuorbexTable::Count(const TQBOPredicate& APredicate) const {
  int32_t n = 0;
  const int32_t count = GetValueCount();
  for (int32_t k = 0; k < count; ++k)
    if (APredicate(*NewTableCellString(CellText(k)))) ++n;
  return n;
}

bool TQuorbexTable::Exists(const TQBOPredicate& APredicate) const {
  // Stops at the first match; a table without cells gives false.
  const int32_t count = GetValueCount();
  for (int32_t k = 0; k < count; ++k)
    if (APredicate(*NewTableCellString(CellText(k)))) return true;
  return false;
}

bool TQuorbexTable::ForAll(const TQBOPredicate& APredicate) const {
  // Stops at the first failure; a table without cells gives true.
  const int32_t count = GetValueCount();
  for (int32_t k = 0; k < count; ++k)
    if (!APredicate(*NewTableCellString(CellText(k)))) return false;
  return true;
}

void TQuorbexTable::Apply(const TQBOFunction& AFunction, const TQBOPredicate& ACondition, int32_t ALevel) {
  // Cells are strings with nothing nested below them, so a deeper level changes nothing, while 0
  // and negative levels act like 1.
  if (ALevel > 1) return;
  const int32_t count = GetValueCount();
  for (int32_t k = 0; k < count; ++k) {
    const TQBObjectPtr cell = NewTableCellString(CellText(k));
    // An empty condition selects every cell.
    if (ACondition && !ACondition(*cell)) continue;
    const TQBObjectPtr result = AFunction(*cell);
    // Checked cell by cell just before writing: when a later cell raises, the cells already
    // written keep their new texts.
    if (!result || !IsStringValue(*result))
      Raise(TMsg::StringApplicationFunctionMustReturn);
    FValue->SetString(CellOfOffset(k), result->ToString());
  }
}

void TQuorbexTable::Replace(const TQBOPredicate& APredicate, const TQuorbexObject& ANewValue, int32_t ALevel) {
  if (ALevel > 1) return;
  // Unlike Apply, this accepts a value of any type and uses its text. It is read once, before any
  // cell changes, so passing this very table as the new value is well defined.
  const String text = ANewValue.ToString();
  const int32_t count = GetValueCount();
  for (int32_t k = 0; k < count; ++k)
    if (!APredicate || APredicate(*NewTableCellString(CellText(k)))) FValue->SetString(CellOfOffset(k), text);
}

TQBObjectPtr TQuorbexTable::Accumulate(const TQuorbexObject& AInitialValue, const TQBOAccumulator& AFunction) const {
  // A left fold: cells "a" and "b" give f(f(initial, "a"), "b"). Without cells the result is the
  // clone of the initial value.
  TQBObjectPtr running = AInitialValue.Clone();
  const int32_t count = GetValueCount();
  for (int32_t k = 0; k < count; ++k) running = AFunction(*running, *NewTableCellString(CellText(k)));
  return running;
}

std::unique_ptr<TQuorbexArray> TQuorbexTable::AccumulateStepsList(const TQuorbexObject& AInitialValue,
                                                                  const TQBOAccumulator& AFunction) const {
  auto list = std::make_unique<TQuorbexArray>();
  const int32_t count = GetValueCount();
  list->SetCapacity(count);
  // Borrowed: first the caller's initial value, then the latest result, which the list owns. No
  // result needs cloning to serve as the next input.
  const TQuorbexObject* previous = &AInitialValue;
  for (int32_t k = 0; k < count; ++k) {
    const int32_t at = list->Add(AFunction(*previous, *NewTableCellString(CellText(k))));
    // Add returns a 0-based position while GetElement counts from 1. The initial value is not put
    // in the list, so n cells give n results.
    previous = list->GetElement(at + 1);
  }
  return list;
}

TQBObjectPtr TQuorbexTable::WithSpecificValues(const TQuorbexArray& AValues) const {
  const int32_t w = Width(), h = Height();
  // The count must match exactly: 2 rows of 3 columns need 6 values.
  if (AValues.GetElementCount() != w * h)
    Raise(TMsg::PopulateArrayListValues, h, w,
                                         AValues.GetElementCount());
  auto table = std::make_unique<TQBTable>();
  table->SetSize(w, h);
  // Values of any type are accepted through their text. CellOfOffset uses this table's width,
  // which the new table shares.
  for (int32_t k = 0; k < w * h; ++k) table->SetString(CellOfOffset(k), AValues.GetElement(k + 1)->ToString());
  return std::make_unique<TQuorbexTable>(std::move(table));
}

// --- Conversions ---

TRealMatrix TQuorbexTable::ToRealMatrix() const {
  const int32_t w = Width(), h = Height();
  std::vector<std::vector<TQBR>> rows(h, std::vector<TQBR>(w));
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x) {
      const String& text = FValue->Cells()[y][x].Text;
      // One unreadable cell, a blank one included, fails the whole conversion, and the message
      // carries its text.
      if (!TryReadReal(text, rows[y][x]))
        Raise(TMsg::ConvertStringRealNumber, text);
    }
  // A table with rows but no columns would otherwise hand over a list of empty rows, so a zero
  // extent gives the default matrix.
  return w == 0 || h == 0 ? TRealMatrix() : TRealMatrix(rows);
}

TComplexMatrix TQuorbexTable::ToComplexMatrix() const {
  const int32_t w = Width(), h = Height();
  std::vector<std::vector<TQBC>> rows(h, std::vector<TQBC>(w));
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x) {
      const String& text = FValue->Cells()[y][x].Text;
      // Cells go to the parser untrimmed, unlike in ToRealMatrix.
      if (!TryParseComplex(text, rows[y][x]))
        Raise(TMsg::ConvertStringComplexNumber, text);
    }
  return w == 0 || h == 0 ? TComplexMatrix() : TComplexMatrix(rows);
}

TQBTable TQuorbexTable::ToTable() const { return FValue ? TQBTable(*FValue) : TQBTable(); }

void TQuorbexTable::SaveToFile(const String& AFileName) const { ToTable().SaveTextToFile(AFileName); }

// --- Texts ---

String TQuorbexTable::ToString() const { return FValue ? FValue->ToString() : String(); }

String TQuorbexTable::GetAsSingleLineText(const TFormatOptions&) const {
  const String text = ToString();
  String s;
  s.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    // A CR LF pair becomes one arrow character, so "a\r\nb" shrinks from four characters to three;
    // a lone CR or LF is copied as it is.
    if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') {
      s += u'\u21B2';
      ++i;
    } else {
      s += text[i];
    }
  }
  return s;
}

String TQuorbexTable::GetAsMultilineText(const TFormatOptions&) const {
  const int32_t w = Width(), h = Height();
  // The widest text of each column, measured in UTF-16 units, must be known before the first row
  // can be written.
  std::vector<int32_t> widths(w, 0);
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x)
      widths[x] = std::max(widths[x], static_cast<int32_t>(FValue->Cells()[y][x].Text.size()));
  // A negative spacing counts as 0, since a negative length would turn into a huge unsigned one.
  // With spacing 2 and rows "a", "bbb" and "cc", "d", the "a" is padded to 2 and followed by two
  // spaces.
  const String gap(std::max(FColSpacing, 0), u' ');
  String s;
  for (int32_t y = 0; y < h; ++y) {
    if (y > 0) s += u"\r\n";
    for (int32_t x = 0; x < w; ++x) {
      s += AlignText(FValue->Cells()[y][x].Text, widths[x], FAlignment);
      if (x < w - 1) s += gap;
    }
  }
  return s;
}

// --- Equality, order and hash ---

bool TQuorbexTable::Equals(const TQuorbexObject* Obj) const {
  const TQuorbexTable* other = QBOCast<TQuorbexTable>(Obj);
  // Two values without a table are equal, and one without never equals one with. The alignment and
  // spacing held here play no part.
  if (!other || !FValue || !other->FValue) return other && !FValue && !other->FValue;
  return FValue->Equals(other->FValue.get());
}

int32_t TQuorbexTable::SortClassCompare(const TQuorbexObject& Left, const TQuorbexObject& Right) const {
  // The casts are unchecked, so both operands must already be table values.
  const auto& l = static_cast<const TQuorbexTable&>(Left);
  const auto& r = static_cast<const TQuorbexTable&>(Right);
  // Height decides before width and width before content, so one row of nine columns sorts before
  // two rows of one. Equal extents also let both tables be read by the same offsets below.
  if (l.Height() != r.Height()) return l.Height() < r.Height() ? -1 : 1;
  if (l.Width() != r.Width()) return l.Width() < r.Width() ? -1 : 1;
  for (int32_t k = 0; k < l.GetValueCount(); ++k) {
    const int c = l.CellText(k).compare(r.CellText(k));
    if (c != 0) return c < 0 ? -1 : 1;
  }
  return 0;
}

bool TQuorbexTable::SortClassSameObject(const TQuorbexObject& Left, const TQuorbexObject& Right,
                                        long double) const {
  // The tolerance is ignored: texts must match exactly, so "1" and "1.0" differ.
  const auto& l = static_cast<const TQuorbexTable&>(Left);
  const auto& r = static_cast<const TQuorbexTable&>(Right);
  if (l.Height() != r.Height() || l.Width() != r.Width()) return false;
  for (int32_t k = 0; k < l.GetValueCount(); ++k)
    if (l.CellText(k) != r.CellText(k)) return false;
  return true;
}

int32_t TQuorbexTable::SortClassGetHashCode() const {
  const int32_t w = Width(), h = Height();
  // Each hash seeds the next, so the extent and the order of the cells count. It covers just what
  // SortClassSameObject compares, so tables that are the same there hash alike; anything added to
  // one must suit the other.
  uint32_t hash = hashlittle(&w, 4, 0);
  hash = hashlittle(&h, 4, hash);
  for (int32_t k = 0; k < w * h; ++k) {
    const String& t = CellText(k);
    hash = hashlittle(t.data(), t.size() * sizeof(char16_t), hash);
  }
  return static_cast<int32_t>(hash);
}
