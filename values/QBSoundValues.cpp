// Sound values: text, playback, WAVE files, clipboard, order, equality and hash.
#include "QBSoundValues.h"

#include <algorithm>
#include <cmath>

#include "QBFormat.h"
#include "QBObjectCompare.h"
#include "qbwavefile.h"

// Wraps one TQBSound record as a value and forwards playback, file and clipboard work to it.
// Ordering looks at duration, then size, then bytes, whereas equality and the hash also take in
// the format. Two sounds can therefore compare as 0 and still be unequal.
QBO_REGISTER(TQuorbexSound, u"sound", 0, u"wav")

namespace {

// The cast is unchecked, so both operands of a comparison must already be sound values.
const TQBSound& SoundOf(const TQuorbexObject& AObject) { return static_cast<const TQuorbexSound&>(AObject).Value(); }

// Three-way comparison of doubles with the default double tolerance: equal when the difference is at most
// max(min(|a|, |b|)·1e-12, 1e-12).
int32_t CompareDurations(double a, double b) {
  // Durations of 100 and 250 seconds get a tolerance of 1e-10; when either is below one second the
  // floor of 1e-12 applies.
  const double eps = std::max(std::min(std::fabs(a), std::fabs(b)) * 1e-12, 1e-12);
  if (std::fabs(a - b) <= eps) return 0;
  return a < b ? -1 : 1;
}

}  // namespace

TQuorbexSound::TQuorbexSound(const TQuorbexObject& AObject) {
  const auto* s = QBOCast<TQuorbexSound>(&AObject);
  if (!s) RaiseNoCopyConstructor(AObject);
  // Clone gives the new value its own data; constructing from a TQBSound shares the data instead.
  FValue = s->FValue.Clone();
}

std::unique_ptr<TQuorbexSound> TQuorbexSound::CreateWithValue(const TQBSound& AValue) {
  return std::make_unique<TQuorbexSound>(AValue);
}

void TQuorbexSound::Invoke() {
  TQuorbexObject::Invoke();
  FValue.Play(0);
}

void TQuorbexSound::SaveToFile(const String& AFileName) const { FValue.SaveToFile(AFileName, wftAuto); }

TQBObjectPtr TQuorbexSound::LoadFromFile(const String& AFileName, const TEncoding*, const String&) {
  TQBSound sound;
  LoadWaveFile(AFileName, sound);
  return std::make_unique<TQuorbexSound>(sound);
}

void TQuorbexSound::CopyToClipboard() const { FValue.CopyToClipboard(); }

int32_t TQuorbexSound::SortClassCompare(const TQuorbexObject& Left, const TQuorbexObject& Right) const {
  const TQBSound& l = SoundOf(Left);
  const TQBSound& r = SoundOf(Right);
  if (const int32_t c = CompareDurations(l.Duration(), r.Duration())) return c;
  // Sizes are settled before the bytes, so the loop below can index both buffers with one length.
  if (l.DataSize() != r.DataSize()) return l.DataSize() < r.DataSize() ? -1 : 1;
  const uint8_t* a = l.Bytes();
  const uint8_t* b = r.Bytes();
  for (int64_t i = 0, n = l.DataSize(); i < n; ++i)
    if (a[i] != b[i]) return a[i] < b[i] ? -1 : 1;
  return 0;
}

bool TQuorbexSound::SortClassSameObject(const TQuorbexObject& Left, const TQuorbexObject& Right, long double) const {
  // The tolerance argument is ignored: durations that compare as equal do not make two sounds the
  // same object.
  return Left.Equals(&Right);
}

int32_t TQuorbexSound::SortClassGetHashCode() const {
  const int64_t n = FValue.DataSize();
  // Gives the hash a valid address when there is no data; with length 0 the byte is not read.
  static const uint8_t kNoBytes = 0;
  const uint8_t* bytes = n ? FValue.Bytes() : &kNoBytes;
  const int32_t bytesHash = static_cast<int32_t>(hashlittle(bytes, static_cast<size_t>(n), 0));
  return HashIntegers({FValue.FSampleFrequency, FValue.FBitsPerSample, FValue.FChannelCount,
                       static_cast<int32_t>(FValue.FChannelMask), static_cast<int32_t>(n), bytesHash});
}

TRealVector TQuorbexSound::ToRealVector() const {
  // Each byte becomes its own component, so one 16-bit sample yields two.
  const uint8_t* b = FValue.Bytes();
  return TRealVector(std::vector<TQBR>(b, b + FValue.DataSize()));
}

bool TQuorbexSound::GetBinaryData(const uint8_t*& Buf, uint64_t& Len) const {
  // No copy is made here: the caller receives the record's own pointer and must not free it.
  Buf = FValue.Bytes();
  Len = static_cast<uint64_t>(FValue.DataSize());
  return true;
}

bool TQuorbexSound::Equals(const TQuorbexObject* Obj) const {
  const auto* s = QBOCast<TQuorbexSound>(Obj);
  return s && s->FValue == FValue;
}

String TQuorbexSound::ToString() const {
  return Format(u"A %.2f-second %d-bit %d Hz %d-channel sound.", FValue.Duration(), FValue.FBitsPerSample,
                FValue.FSampleFrequency, FValue.FChannelCount);
}

std::unique_ptr<TQuorbexSound> NewSound(const TQBSound& AValue) { return std::make_unique<TQuorbexSound>(AValue); }
