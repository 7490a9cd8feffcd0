// Pixmap values: pixels as colours by index and point, the list algorithms over them, files, order and hash.
#include "QBPixmapValues.h"
#include "QBMessages.h"

#include <unordered_map>

#include "QBArray.h"
#include "QBColorValues.h"
#include "QBFormat.h"
#include "QBNumericArrays.h"
#include "QBObjectCompare.h"
#include "QBRealMatrix.h"
#include "qbpixmapfiles.h"

// Presents a raster image as a list of colours. Index and point access both reduce to an offset
// into one row-major pixel array held by FValue, and SetPixel is where SetValue and
// SetValueFromPoint meet. Pixels become objects at the edge: NewPixelColor makes one that the
// receiver owns, while the list algorithms lend a single reused TScratchColor to their callbacks.
// Comparison, equality, hashing and binary output work on the raw pixels and build no colour
// objects.
QBO_REGISTER(TQuorbexPixmap, u"pixmap", QBO_VALUE | QBO_ORDERED | QBO_PLANAR, u"bmp,png,gif,jpg")

namespace {

// The cast is unchecked, so the comparison methods must be handed pixmaps on both sides.
const TQBPixmap& PixmapOf(const TQuorbexObject& AObject) { return static_cast<const TQuorbexPixmap&>(AObject).Value(); }

std::unique_ptr<TQuorbexColor> NewPixelColor(TQBPixel APixel) {
  auto c = std::make_unique<TQuorbexColor>();
  c->SetAsPixel(APixel);
  return c;
}

// The one colour value that carries each pixel to a callback in turn.
class TScratchColor {
 public:
  // Returns the same object each time, and the next call overwrites it. A callback that wants to
  // keep a colour must copy it, and two pixels cannot be held side by side through one scratch.
  const TQuorbexObject& operator()(TQBPixel APixel) {
    FColor.SetAsPixel(APixel);
    return FColor;
  }

 private:
  TQuorbexColor FColor;
};

}  // namespace

TQuorbexPixmap::TQuorbexPixmap(const TQuorbexObject& AObject) {
  const auto* p = QBOCast<TQuorbexPixmap>(&AObject);
  if (!p) RaiseNoCopyConstructor(AObject);
  // Copying a TQBPixmap shares its pixels; the clone is what keeps writes to this value from
  // showing in the source.
  FValue = p->FValue.Clone();
}

std::unique_ptr<TQuorbexPixmap> TQuorbexPixmap::CreateWithValue(const TQBPixmap& AValue) {
  return std::make_unique<TQuorbexPixmap>(AValue);
}

TQBObjectPtr TQuorbexPixmap::GetValue(int32_t Index) const {
  return NewPixelColor(FValue.Data()[IndexToOffset(Index, GetValueCount())]);
}

// Indexes are 32-bit, so the count is meaningful up to 2,147,483,647 pixels.
int32_t TQuorbexPixmap::GetValueCount() const { return static_cast<int32_t>(FValue.PixelCount()); }

// AOffset must already be checked by the caller. The parameter owns AValue, so it is freed both
// after the write and when a missing or non-colour value raises, in which case the pixel keeps its
// old word.
void TQuorbexPixmap::SetPixel(size_t AOffset, TQBObjectPtr AValue) {
  const auto* c = QBOCast<TQuorbexColor>(AValue.get());
  if (!c)
    Raise(TMsg::ColourExpectedObjectTypeGiven, AValue ? AValue->GetTypeName() : String(u"nil"));
  FValue.Data()[AOffset] = c->AsPixel();
}

void TQuorbexPixmap::SetValue(int32_t Index, TQBObjectPtr AValue) {
  // Resolved before the value is moved on, so an index error comes ahead of a type error.
  const int32_t offset = IndexToOffset(Index, GetValueCount());
  SetPixel(static_cast<size_t>(offset), std::move(AValue));
}

void TQuorbexPixmap::SetPlanarExtent(TSize AExtent) { FValue.SetSize(AExtent.cx, AExtent.cy); }

size_t TQuorbexPixmap::PointOffset(TPoint APoint) const {
  // An image of width or height 0 rejects all points, as no X or Y can satisfy both bounds. The
  // message takes the row first, then the column.
  if (APoint.X < 1 || APoint.X > FValue.Width() || APoint.Y < 1 || APoint.Y > FValue.Height())
    Raise(TMsg::IndexPairOutOfBounds, APoint.Y, APoint.X);
  // In an image 4 pixels wide, the point X = 3, Y = 2 gives 1·4 + 2 = 6, the seventh pixel. Both
  // factors are widened first so that the product is not formed in 32 bits.
  return static_cast<size_t>(APoint.Y - 1) * static_cast<size_t>(FValue.Width()) + static_cast<size_t>(APoint.X - 1);
}

TQBObjectPtr TQuorbexPixmap::GetValueFromPoint(TPoint APoint) const {
  return NewPixelColor(FValue.Data()[PointOffset(APoint)]);
}

void TQuorbexPixmap::SetValueFromPoint(TPoint APoint, TQBObjectPtr AValue) {
  const size_t offset = PointOffset(APoint);
  SetPixel(offset, std::move(AValue));
}

// Four bytes a pixel plus a fixed 24, so a 10×10 image reports 424.
uint64_t TQuorbexPixmap::GetMemorySize() const { return static_cast<uint64_t>(FValue.PixelCount()) * 4 + 24; }

void TQuorbexPixmap::SaveToFile(const String& AFileName) const { FValue.SaveToFile(AFileName, ifFromExtension); }

void TQuorbexPixmap::SaveToFile(void* ADlgOwner, const String& ADefFileName) const {
  FValue.SaveToFile(ADlgOwner, ADefFileName);
}

TQBObjectPtr TQuorbexPixmap::LoadFromFile(const String& AFileName, const TEncoding*, const String&) {
  std::unique_ptr<TBitmap> bitmap = LoadImageFile(AFileName);
  // Converted before the pixmap is built from it, because a pixel here is a four-byte word.
  bitmap->SetPixelFormat(TPixelFormat::pf32bit);
  return std::make_unique<TQuorbexPixmap>(TQBPixmap(bitmap.get()));
}

void TQuorbexPixmap::CopyToClipboard() const { FValue.CopyToClipboard(); }

// Without a predicate each pixel counts, which makes the result the pixel count.
int32_t TQuorbexPixmap::Count(const TQBOPredicate& APredicate) const {
  TScratchColor s;
  const TQBPixel* p = FValue.Data();
  int32_t c = 0;
  for (size_t i = 0, n = FValue.PixelCount(); i < n; ++i)
    if (!APredicate || APredicate(s(p[i]))) ++c;
  return c;
}

bool TQuorbexPixmap::ForAll(const TQBOPredicate& APredicate) const {
  // No predicate means no condition to fail; an empty image also yields true, since the loop never
  // runs.
  if (!APredicate) return true;
  TScratchColor s;
  const TQBPixel* p = FValue.Data();
  for (size_t i = 0, n = FValue.PixelCount(); i < n; ++i)
    if (!APredicate(s(p[i]))) return false;
  return true;
}

bool TQuorbexPixmap::Exists(const TQBOPredicate& APredicate) const {
  const size_t n = FValue.PixelCount();
  // Without a predicate the question is just whether there is a pixel, so an empty image gives
  // false.
  if (!APredicate) return n > 0;
  TScratchColor s;
  const TQBPixel* p = FValue.Data();
  for (size_t i = 0; i < n; ++i)
    if (APredicate(s(p[i]))) return true;
  return false;
}

void TQuorbexPixmap::Apply(const TQBOFunction& AFunction, const TQBOPredicate& ACondition, int32_t ALevel) {
  // Pixels have no elements below them, so a deeper level has nothing to act on; 1 and lower
  // values are treated alike.
  if (ALevel > 1) return;
  TScratchColor s;
  TQBPixel* p = FValue.Data();
  for (size_t i = 0, n = FValue.PixelCount(); i < n; ++i) {
    if (ACondition && !ACondition(s(p[i]))) continue;
    const TQBObjectPtr r = AFunction(s(p[i]));
    const auto* c = QBOCast<TQuorbexColor>(r.get());
    // Pixels are rewritten in place, so when this raises, those before the current one hold new
    // colours and the rest are unchanged.
    if (!c) Raise(TMsg::ColourApplicationFunctionMustReturn);
    p[i] = c->AsPixel();
  }
}

void TQuorbexPixmap::Replace(const TQBOPredicate& APredicate, const TQuorbexObject& ANewValue, int32_t ALevel) {
  if (ALevel > 1) return;
  // Converted once ahead of the loop, so a conversion that raises leaves the image untouched.
  const TQBPixel v = ANewValue.ToPixel();
  TScratchColor s;
  TQBPixel* p = FValue.Data();
  for (size_t i = 0, n = FValue.PixelCount(); i < n; ++i)
    if (!APredicate || APredicate(s(p[i]))) p[i] = v;
}

TQBObjectPtr TQuorbexPixmap::Accumulate(const TQuorbexObject& AInitialValue, const TQBOAccumulator& AFunction) const {
  TScratchColor s;
  const TQBPixel* p = FValue.Data();
  TQBObjectPtr r = AInitialValue.Clone();
  // The old accumulator stays alive while the function reads it and is released when the result is
  // assigned. An empty image returns the copy of the initial value.
  for (size_t i = 0, n = FValue.PixelCount(); i < n; ++i) r = AFunction(*r, s(p[i]));
  return r;
}

std::unique_ptr<TQuorbexArray> TQuorbexPixmap::AccumulateStepsList(const TQuorbexObject& AInitialValue,
                                                                   const TQBOAccumulator& AFunction) const {
  TScratchColor s;
  const TQBPixel* p = FValue.Data();
  auto list = std::make_unique<TQuorbexArray>();
  list->SetCapacity(GetValueCount());
  // Borrowed pointer to the latest accumulator: first the caller's initial value, then the last
  // element, which the list owns. The list gets one entry a pixel and leaves out the initial
  // value.
  const TQuorbexObject* a = &AInitialValue;
  for (size_t i = 0, n = FValue.PixelCount(); i < n; ++i) {
    list->Add(AFunction(*a, s(p[i])));
    a = list->GetElement(list->GetElementCount());
  }
  return list;
}

int32_t TQuorbexPixmap::SortClassCompare(const TQuorbexObject& Left, const TQuorbexObject& Right) const {
  const TQBPixmap& l = PixmapOf(Left);
  const TQBPixmap& r = PixmapOf(Right);
  // Height decides before width, so an image 2 wide and 3 high sorts after one 100 wide and 2
  // high. Once both agree, one count bounds both arrays.
  if (l.Height() != r.Height()) return l.Height() < r.Height() ? -1 : 1;
  if (l.Width() != r.Width()) return l.Width() < r.Width() ? -1 : 1;
  const TQBPixel* a = l.Data();
  const TQBPixel* b = r.Data();
  for (size_t i = 0, n = l.PixelCount(); i < n; ++i)
    if (const int32_t c = ComparePixels(a[i], b[i])) return c;
  return 0;
}

bool TQuorbexPixmap::SortClassSameObject(const TQuorbexObject& Left, const TQuorbexObject& Right, long double) const {
  return PixmapOf(Left) == PixmapOf(Right);
}

// Only the pixels are hashed, so a 2×3 and a 3×2 image with the same pixel sequence collide. Equal
// images still hash alike, as the rule for hashes demands.
int32_t TQuorbexPixmap::SortClassGetHashCode() const {
  const size_t n = FValue.PixelCount();
  if (n == 0) return 0;
  return static_cast<int32_t>(hashlittle(FValue.Data(), n * sizeof(TQBPixel), 0));
}

std::unique_ptr<TQuorbexArray> TQuorbexPixmap::Frequencies() const {
  const size_t n = FValue.PixelCount();
  const TQBPixel* p = FValue.Data();
  std::unordered_map<uint32_t, size_t> slotOf;
  std::vector<std::pair<TQBPixel, int64_t>> pairs;
  for (size_t i = 0; i < n; ++i) {
    // The slot offered is the one a new pixel would take; for a known word it is ignored and the
    // stored slot returned. Pixels A, B, A give slots 0 and 1 with counts 2 and 1. The vector
    // keeps the first-seen order, which the map does not.
    const auto [it, isNew] = slotOf.try_emplace(p[i].Word(), pairs.size());
    if (isNew) pairs.emplace_back(p[i], 0);
    ++pairs[it->second].second;
  }
  auto list = std::make_unique<TQuorbexArray>();
  // Room for the case that all pixels differ; the surplus is trimmed at the end.
  list->SetCapacity(GetValueCount());
  for (const auto& [pixel, count] : pairs) list->Add(QBNumericArrays::PairValue(NewPixelColor(pixel), count));
  list->TrimExcess();
  return list;
}

TQBObjectPtr TQuorbexPixmap::WithSpecificValues(const TQuorbexArray& AValues) const {
  const int32_t n = AValues.GetElementCount();
  if (n != GetValueCount())
    Raise(TMsg::PopulateArrayListValues, FValue.Height(),
                                         FValue.Width(), n);
  auto result = std::make_unique<TQuorbexPixmap>();
  // The size must be set before the data pointer is taken, since the new pixmap starts as 0×0.
  result->SetPlanarExtent(GetPlanarExtent());
  TQBPixel* p = result->FValue.Data();
  for (int32_t k = 1; k <= n; ++k) p[k - 1] = AValues.GetElement(k)->ToPixel();
  return result;
}

TRealMatrix TQuorbexPixmap::ToRealMatrix() const {
  const size_t n = FValue.PixelCount();
  // An empty image has no usable width to split entries into rows by.
  if (n == 0) return TRealMatrix();
  std::vector<TQBR> entries(n);
  const TQBPixel* p = FValue.Data();
  // Red 10, green 2, blue 1 becomes 10 + 512 + 65536 = 66058.
  for (size_t i = 0; i < n; ++i) entries[i] = static_cast<TQBR>(static_cast<TColor>(p[i]));
  return TRealMatrix(entries, FValue.Width());
}

bool TQuorbexPixmap::GetBinaryData(const uint8_t*& Buf, uint64_t& Len) const {
  // Points into the live image without copying, so the buffer must not outlive this value or a
  // change of its size.
  Buf = reinterpret_cast<const uint8_t*>(FValue.Data());
  Len = static_cast<uint64_t>(FValue.PixelCount()) * sizeof(TQBPixel);
  return true;
}

bool TQuorbexPixmap::Equals(const TQuorbexObject* Obj) const {
  const auto* p = QBOCast<TQuorbexPixmap>(Obj);
  return p && p->FValue == FValue;
}

String TQuorbexPixmap::ToString() const {
  return Format(u"A pixmap of size %d×%d.", FValue.Width(), FValue.Height());
}

std::unique_ptr<TQuorbexPixmap> NewPixmap(const TQBPixmap& AValue) { return std::make_unique<TQuorbexPixmap>(AValue); }
