// PCM sound record: construction, measures, arithmetic, transforms and the generators.
#include "qbsounds.h"

#include <cfenv>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "QBFormat.h"
#include "QBPollHook.h"
#include "QBRandom.h"

namespace {

// Builds PCM sounds, measures and transforms them, and synthesises tones, noise and sampled
// functions. Creation runs through CreateSized, which checks the format and the byte limit before
// NewSampleBytes allocates; SetSampleCount applies the same limit when a length changes.
// Arithmetic follows one path: ReadSample decodes little-endian bytes to a signed integer, the
// calculation runs in double, and StoreSample rounds, clamps and writes back. Reverse and
// ExtractChannel move bytes without decoding them. Records can share one buffer, so an in-place
// change is seen by its other holders; the operators therefore work on a Clone.
constexpr int64_t MaxSoundBytes = 1073741824;  // keeps every size within 32-bit arithmetic

[[noreturn]] void Fail(StringView AMessage) { throw ESoundException(String(AMessage)); }

[[noreturn]] void FailBitDepth(int32_t ABits) { throw ESoundException(Format(u"Unsupported bit depth %d.", ABits)); }

// Ties to even; out-of-range values saturate (the callers check sizes afterwards), NaN gives 0.
int64_t Nearest(double x) {
  if (std::isnan(x)) return 0;
  // 9.2e18 lies just under 2^63 (about 9.223e18), so whatever reaches llrint fits in 64 bits;
  // infinities end in these two tests as well.
  if (!std::isless(x, 9.2e18)) return std::numeric_limits<int64_t>::max();
  if (!std::isgreater(x, -9.2e18)) return std::numeric_limits<int64_t>::min();
  // llrint follows the current rounding mode; under the default one 2.5 gives 2 and 3.5 gives 4.
  return std::llrint(x);
}

// Limits of a signed sample: two bytes give -32768 and 32767. ABytes must be at least 1, or the
// shift count becomes negative.
int64_t SampleLow(int ABytes) { return -(int64_t(1) << (8 * ABytes - 1)); }
int64_t SampleHigh(int ABytes) { return (int64_t(1) << (8 * ABytes - 1)) - 1; }

// A computed sample rounded and clamped to its bit depth, so that loud results saturate instead of
// wrapping into full-scale clicks.
int64_t ToSample(double x, int ABytes) {
  if (std::isnan(x)) return 0;
  const double lo = double(SampleLow(ABytes)), hi = double(SampleHigh(ABytes));
  // The limits are tested before rounding, so llrint sees only values strictly between them. With
  // two bytes, 40000.0 returns 32767 and -40000.0 returns -32768.
  if (!std::isgreater(x, lo)) return SampleLow(ABytes);
  if (!std::isless(x, hi)) return SampleHigh(ABytes);
  return std::llrint(x);
}

// Signed value of a sample (8-bit samples measured from 128).
int64_t ReadSample(const uint8_t* p, int ABytes) {
  switch (ABytes) {
    // The stored byte is unsigned: 0 reads as -128, 128 as 0 and 255 as 127.
    case 1: return int64_t(p[0]) - 128;
    case 2: return int16_t(uint16_t(p[0] | p[1] << 8));
    // The three bytes go into the top of a 32-bit word so that the shift back down extends the
    // sign: 00 00 80 becomes 0x80000000 and then -8388608.
    case 3: return int32_t(uint32_t(p[0] << 8 | p[1] << 16 | uint32_t(p[2]) << 24)) >> 8;
    case 4: return int32_t(uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24);
  }
  // Other widths read as 0 without touching the memory, so callers check the depth where that
  // matters.
  return 0;
}

void WriteSample(uint8_t* p, int ABytes, int64_t v) {
  if (v < SampleLow(ABytes)) v = SampleLow(ABytes);
  if (v > SampleHigh(ABytes)) v = SampleHigh(ABytes);
  if (ABytes == 1) {
    p[0] = uint8_t(v + 128);
    return;
  }
  // The low bytes of the two's complement value go out least significant first, whatever the
  // machine's byte order: -2 in two bytes is stored as FE FF.
  const uint64_t u = uint64_t(v);
  for (int i = 0; i < ABytes; ++i) p[i] = uint8_t(u >> (8 * i));
}

void StoreSample(uint8_t* p, int ABytes, double x) { WriteSample(p, ABytes, ToSample(x, ABytes)); }

// The integer that stands for amplitude 1. An unsupported depth gives 0, so a caller that divides
// by the result must have checked the depth first.
double FullScale(int32_t ABits) {
  switch (ABits) {
    case 8: return 128;
    case 16: return 32767;
    case 32: return 2147483647;
  }
  return 0;
}

bool IsCommonDepth(int32_t ABits) { return ABits == 8 || ABits == 16 || ABits == 32; }
// 24-bit samples can be moved whole between buffers, but the arithmetic methods accept only the
// common depths.
bool IsCopyableDepth(int32_t ABits) { return IsCommonDepth(ABits) || ABits == 24; }

// Compares the four format fields only, not lengths or playback state. Methods that combine two
// buffers byte for byte rely on it for equal sample and frame sizes.
bool SameFormat(const TQBSound& a, const TQBSound& b) {
  return a.FSampleFrequency == b.FSampleFrequency && a.FBitsPerSample == b.FBitsPerSample &&
         a.FChannelCount == b.FChannelCount && a.FChannelMask == b.FChannelMask;
}

// Counts samples over all channels, leaving out a trailing partial frame.
int64_t SampleTotal(const TQBSound& s) { return int64_t(s.SampleCount()) * s.FChannelCount; }

// ASize bytes of AFill, written a block at a time with a poll between blocks: a long sound is abortable while its
// memory is being set up.
std::shared_ptr<std::vector<uint8_t>> NewSampleBytes(size_t ASize, uint8_t AFill) {
  constexpr size_t kBlock = size_t(1) << 22;
  auto data = std::make_shared<std::vector<uint8_t>>();
  // Reserving the full size first keeps the growing resize calls from moving the blocks already
  // filled.
  data->reserve(ASize);
  while (data->size() < ASize) {
    if (!data->empty()) NumericPoll();
    data->resize(std::min(ASize, data->size() + kBlock), AFill);
  }
  return data;
}

// ACount is 64 bits wide so that a count saturated by Nearest arrives intact and is refused as too
// large instead of being cut to a small number.
TQBSound CreateSized(int32_t ARate, int32_t ABytes, int32_t AChannels, uint32_t AMask, int64_t ACount,
                     bool AInitialize) {
  if (ARate <= 0) Fail(u"Sample rate must be positive.");
  if (ABytes <= 0) Fail(u"Number of bytes per sample must be positive.");
  if (AChannels <= 0) Fail(u"Number of channels must be positive.");
  if (ACount < 0) Fail(u"Sample count must be non-negative.");
  TQBSound s;
  s.FSampleFrequency = ARate;
  // 8 * ABytes could overflow 32 bits; 0 marks that case, and the size check below rejects it.
  s.FBitsPerSample = ABytes <= std::numeric_limits<int32_t>::max() / 8 ? 8 * ABytes : 0;
  s.FChannelCount = AChannels;
  s.FChannelMask = AMask;
  const int64_t frame = int64_t(ABytes) * AChannels;
  // Dividing the limit avoids overflow in ACount * frame. For 16-bit stereo a frame takes 4 bytes,
  // so up to 268435456 frames pass.
  if (s.FBitsPerSample == 0 || ACount > MaxSoundBytes / frame) Fail(u"Sound is too large.");
  // Silence is byte 128 at 8 bits and 0 at larger widths. Without AInitialize an 8-bit buffer
  // holds zeros, which read as -128, so such a caller has to write each sample itself.
  s.FData = NewSampleBytes(size_t(ACount * frame), AInitialize && ABytes == 1 ? 128 : 0);
  return s;
}

}  // namespace

TQBSound TQBSound::CreateUsingSamples(int32_t ASampleFrequency, int32_t ABytesPerSample, int32_t AChannelCount,
                                      uint32_t AChannelMask, int32_t ASampleCount, bool AInitialize) {
  return CreateSized(ASampleFrequency, ABytesPerSample, AChannelCount, AChannelMask, ASampleCount, AInitialize);
}

TQBSound TQBSound::CreateUsingTime(int32_t ASampleFrequency, int32_t ABytesPerSample, int32_t AChannelCount,
                                   uint32_t AChannelMask, double ADuration, bool AInitialize) {
  // The frame count is rounded: 0.5 s at 44100 Hz gives 22050 frames. A NaN duration gives an
  // empty sound, and an infinite one fails the size or sign check.
  return CreateSized(ASampleFrequency, ABytesPerSample, AChannelCount, AChannelMask,
                     Nearest(double(ASampleFrequency) * ADuration), AInitialize);
}

TQBSound TQBSound::Clone() const {
  // Takes over the format and the playback fields; only the sample buffer is replaced.
  TQBSound r = *this;
  // Copied a block at a time with a poll between blocks: reading a long sound stays abortable.
  r.FData = std::make_shared<std::vector<uint8_t>>();
  // A record without a buffer clones to one with an empty buffer, so the result's FData is never
  // null.
  if (!FData) return r;
  constexpr size_t kBlock = size_t(1) << 22;
  r.FData->reserve(FData->size());
  for (size_t k = 0; k < FData->size(); k += kBlock) {
    if (k > 0) NumericPoll();
    r.FData->insert(r.FData->end(), FData->begin() + k, FData->begin() + std::min(FData->size(), k + kBlock));
  }
  return r;
}

// Installs a new empty buffer instead of emptying the current one, so records sharing the old
// buffer keep their samples. The format fields stay.
void TQBSound::Clear() { FData = std::make_shared<std::vector<uint8_t>>(); }

void TQBSound::SetDuration(double ADuration) { SetSampleCount(Nearest(double(FSampleFrequency) * ADuration)); }

void TQBSound::SetSampleCount(int64_t ASampleCount) {
  if (ASampleCount < 0) Fail(u"Sample count must be non-negative.");
  const int64_t frame = int64_t(BytesPerSample()) * FChannelCount;
  // A record without a complete format, such as a default one, has no frame size; it can only be
  // set to zero length.
  if (frame <= 0) {
    if (ASampleCount > 0) Fail(u"Number of bytes per sample must be positive.");
    Clear();
    return;
  }
  if (ASampleCount > MaxSoundBytes / frame) Fail(u"Sound is too large.");
  const size_t size = size_t(ASampleCount * frame);
  // A new length means a buffer of our own; the samples kept are copied over.
  auto data = NewSampleBytes(size, BytesPerSample() == 1 ? 128 : 0);
  // Copies the shorter of the two sizes: shrinking drops the tail, and growing leaves the silence
  // just written after the old samples. Records sharing the old buffer are unaffected.
  if (FData) std::memcpy(data->data(), FData->data(), std::min(size, FData->size()));
  FData = std::move(data);
}

// Counts whole frames, one sample per channel each: 10 bytes of 16-bit stereo hold 2 frames, and
// the last 2 bytes are ignored. A missing format gives 0 instead of a division by zero.
int32_t TQBSound::SampleCount() const {
  const int64_t frame = int64_t(BytesPerSample()) * FChannelCount;
  if (DataSize() == 0 || frame <= 0) return 0;
  return int32_t(DataSize() / frame);
}

double TQBSound::Duration() const {
  if (DataSize() == 0 || FSampleFrequency == 0) return 0;
  return double(SampleCount()) / FSampleFrequency;
}

// The index is not limited to the sound; a negative time or one past the end gives an index
// outside the buffer, which the caller must check.
int64_t TQBSound::TimeToSampleIndex(double t) const { return Nearest(double(FSampleFrequency) * t); }

int64_t TQBSound::TimeToByteOffset(double t) const {
  const int64_t i = TimeToSampleIndex(t);
  const int64_t frame = int64_t(BytesPerSample()) * FChannelCount;
  // Saturates instead of overflowing. In the normal case 0.5 s of 16-bit stereo at 44100 Hz is
  // frame 22050, byte 88200.
  if (frame > 0 && (i > std::numeric_limits<int64_t>::max() / frame || i < std::numeric_limits<int64_t>::min() / frame))
    return i < 0 ? std::numeric_limits<int64_t>::min() : std::numeric_limits<int64_t>::max();
  return i * frame;
}

int64_t TQBSound::MaxAbsSample() const {
  // Besides limiting the depth, this keeps bytes from being 0 in the division below.
  if (!IsCommonDepth(FBitsPerSample)) Fail(u"Unsupported bit depth.");
  const int bytes = BytesPerSample();
  const uint8_t* p = Bytes();
  const int64_t n = DataSize() / bytes;
  // 64 bits are needed here: the magnitude of the lowest 32-bit sample, 2147483648, does not fit
  // in int32_t. An empty sound gives 0.
  int64_t m = 0;
  for (int64_t k = 0; k < n; ++k, NumericPollEvery(size_t(k)))
    m = std::max(m, std::abs(ReadSample(p + k * bytes, bytes)));
  return m;
}

double TQBSound::MaxAmplitude() const {
  // MaxAbsSample has already refused unsupported depths, so FullScale cannot return 0 as the
  // divisor.
  const int64_t m = MaxAbsSample();
  return double(m) / FullScale(FBitsPerSample);
}

// Mixes ASound into this sound from ABeginningAt on, growing it when the other reaches past the
// end. ACoeff1 applies only where the two overlap; samples before and after the other sound keep
// their level. When nothing grows, the write goes into the existing buffer and shows in records
// sharing it.
TQBSound& TQBSound::Superpose(const TQBSound& ASound, double ABeginningAt, double ACoeff1, double ACoeff2) {
  if (!SameFormat(*this, ASound))
    Fail(u"Cannot superpose two sounds with different sample rates, bit depths, channel counts, or channel masks.");
  if (!IsCommonDepth(FBitsPerSample)) FailBitDepth(FBitsPerSample);
  // Written as a negated comparison so that NaN is refused too.
  if (!(ABeginningAt >= 0)) Fail(u"Time index must be non-negative.");
  // Hold the other's samples before this buffer may be replaced (ASound may be this very record).
  TQBSound other = ASound;
  const int64_t f = TimeToSampleIndex(ABeginningAt);
  const int64_t otherFrames = other.SampleCount();
  // Must come before the addition below: a huge time saturates f at the 64-bit maximum, and f +
  // otherFrames would overflow.
  if (f > MaxSoundBytes) Fail(u"Sound is too large.");
  // Growing fills any gap between the old end and the new part with silence and moves this record
  // to a new buffer, so pointers are taken only afterwards.
  if (SampleCount() < f + otherFrames) SetSampleCount(f + otherFrames);
  // Without growth both records may still hold the same buffer; the clone keeps the source apart
  // from the samples written below.
  if (other.FData == FData) other = other.Clone();
  const int bytes = BytesPerSample();
  uint8_t* dst = Bytes() + TimeToByteOffset(ABeginningAt);
  const uint8_t* src = other.Bytes();
  const int64_t n = SampleTotal(other);
  for (int64_t k = 0; k < n; ++k, NumericPollEvery(size_t(k))) {
    uint8_t* p = dst + k * bytes;
    // The sum is clamped on storing: 16-bit samples 30000 and 10000 with both coefficients 1 give
    // 32767, not a wrapped negative value.
    StoreSample(p, bytes, ACoeff1 * double(ReadSample(p, bytes)) + ACoeff2 * double(ReadSample(src + k * bytes, bytes)));
  }
  return *this;
}

void TQBSound::Append(const TQBSound& ASound) {
  if (!SameFormat(*this, ASound))
    Fail(u"Cannot combine two sounds with different sample rates, bit depths, channel counts, or channel masks.");
  if (int64_t(DataSize()) + ASound.DataSize() > MaxSoundBytes) Fail(u"Sound is too large.");
  // Joining in a new buffer lets ASound be this record itself, and the old buffer stays as it was
  // for its other holders.
  auto data = std::make_shared<std::vector<uint8_t>>();
  data->reserve(size_t(DataSize() + ASound.DataSize()));
  if (FData) data->insert(data->end(), FData->begin(), FData->end());
  if (ASound.FData) data->insert(data->end(), ASound.FData->begin(), ASound.FData->end());
  FData = std::move(data);
}

TQBSound TQBSound::Reverse() const {
  TQBSound r = Clone();
  const int64_t frames = SampleCount();
  const int64_t frame = int64_t(BytesPerSample()) * FChannelCount;
  const uint8_t* src = Bytes();
  uint8_t* dst = r.Bytes();
  // Whole frames change places, so channels keep their order: L1 R1 L2 R2 becomes L2 R2 L1 R1.
  for (int64_t i = 0; i < frames; ++i, NumericPollEvery(size_t(i)))
    std::memcpy(dst + (frames - 1 - i) * frame, src + i * frame, size_t(frame));
  return r;
}

TQBSound TQBSound::Echo(double ADelay, double AIntensity) const {
  if (ADelay < 0) Fail(u"The delay cannot be negative.");
  if (!(AIntensity >= 0 && AIntensity <= 1)) Fail(u"The intensity of the echo must lie within [0, 1].");
  // At these two depths zero bytes are silence, so the result can be created without
  // initialisation and the loop may skip samples that neither part reaches.
  if (FBitsPerSample != 16 && FBitsPerSample != 32) Fail(u"Unsupported audio format.");
  TQBSound r = CreateUsingTime(FSampleFrequency, BytesPerSample(), FChannelCount, FChannelMask, ADelay + Duration(),
                               false);
  const int64_t ownFrames = SampleCount();
  // The delay in frames is taken from the rounded result length, so the echo ends exactly with the
  // buffer. One second at 44100 Hz with a delay of 0.5 s gives 66150 frames and h = 22050; in
  // stereo s is 44100 samples.
  const int64_t h = std::max<int64_t>(0, r.SampleCount() - ownFrames);
  const int64_t s = h * FChannelCount;
  // The weights add up to 1, so the blend cannot exceed the louder of its two inputs. Intensity
  // 0.3 keeps 0.7 of the direct sound.
  const double c = AIntensity, d = 1 - AIntensity;
  const int bytes = BytesPerSample();
  const int64_t own = SampleTotal(*this), total = SampleTotal(r);
  const uint8_t* src = Bytes();
  uint8_t* dst = r.Bytes();
  // The attenuated sound plus the echo s samples later; where neither reaches, silence.
  for (int64_t k = 0; k < total; ++k, NumericPollEvery(size_t(k))) {
    // With a delay longer than the sound both can be false; that is the silent gap between the
    // original and its echo.
    const bool direct = k < own, echoed = k >= s && k - s < own;
    if (!direct && !echoed) continue;
    double v = 0;
    if (direct) v += d * double(ReadSample(src + k * bytes, bytes));
    if (echoed) v += c * double(ReadSample(src + (k - s) * bytes, bytes));
    StoreSample(dst + k * bytes, bytes, v);
  }
  return r;
}

// Works in place, so records sharing the buffer change as well; a factor of at most 1 cannot push
// a sample out of range.
TQBSound& TQBSound::ScaleAmplitude(double AFactor) {
  if (!(AFactor >= 0 && AFactor <= 1)) Fail(u"Scaling factor must lie within [0, 1].");
  if (!IsCommonDepth(FBitsPerSample)) FailBitDepth(FBitsPerSample);
  const int bytes = BytesPerSample();
  uint8_t* p = Bytes();
  const int64_t n = DataSize() / bytes;
  for (int64_t k = 0; k < n; ++k, NumericPollEvery(size_t(k)))
    StoreSample(p + k * bytes, bytes, AFactor * double(ReadSample(p + k * bytes, bytes)));
  return *this;
}

TQBSound TQBSound::ExtractChannel(int32_t AChannelIndex) const {
  if (AChannelIndex < 0 || AChannelIndex >= FChannelCount)
    Fail(u"The sound does not contain a channel with the specified index.");
  const int bytes = BytesPerSample();
  // The result is mono with mask 4, the value DefaultChannelMask gives for one channel.
  TQBSound r = CreateUsingSamples(FSampleFrequency, bytes, 1, 4, SampleCount(), true);
  // At other depths the silent sound of matching length is returned without an error.
  if (!IsCopyableDepth(FBitsPerSample)) return r;
  const int64_t frames = SampleCount();
  const uint8_t* src = Bytes();
  uint8_t* dst = r.Bytes();
  // Picks one sample out of each frame. For channel 1 of 16-bit stereo, frame 3 is read from byte
  // (3 * 2 + 1) * 2 = 14 and written to byte 6.
  for (int64_t i = 0; i < frames; ++i, NumericPollEvery(size_t(i)))
    std::memcpy(dst + i * bytes, src + (i * FChannelCount + AChannelIndex) * bytes, size_t(bytes));
  return r;
}

TQBSound TQBSound::ConvertTo(int32_t ABitsPerSample) const {
  // An equal depth needs no decoding, so this also serves depths the conversion below does not
  // know, and the result still has a buffer of its own.
  if (ABitsPerSample == FBitsPerSample) return Clone();
  // The target first: 12 bits would otherwise make a one-byte sound.
  if (!IsCommonDepth(ABitsPerSample)) Fail(u"Unsupported target bit depth.");
  TQBSound r = CreateUsingSamples(FSampleFrequency, ABitsPerSample / 8, FChannelCount, FChannelMask, SampleCount(),
                                  false);
  const int srcBytes = BytesPerSample();
  const int64_t n = SampleTotal(*this);
  const uint8_t* src = Bytes();
  uint8_t* dst = r.Bytes();
  for (int64_t k = 0; k < n; ++k, NumericPollEvery(size_t(k))) {
    double x;
    const int64_t v = ReadSample(src + k * srcBytes, srcBytes);
    // Goes through a value near [-1, 1]: the 16-bit sample 16384 becomes about 0.50002, then 64 at
    // 8 bits, stored as byte 192. An unsupported source depth is noticed at the first sample, so
    // an empty sound does not raise it.
    switch (FBitsPerSample) {
      case 8: x = double(v) / 128; break;
      case 16: x = double(v) / 32767; break;
      case 32: x = double(v) / 2147483647; break;
      default: Fail(u"Unsupported source bit depth.");
    }
    switch (r.FBitsPerSample) {
      case 8: StoreSample(dst + k, 1, x * 128); break;  // stored + 128, so full scale saturates at 255
      case 16: StoreSample(dst + k * 2, 2, x * 32767); break;
      case 32: StoreSample(dst + k * 4, 4, x * 2147483647); break;
    }
  }
  return r;
}

// The left operand is cloned first, so neither operand changes; the result is as long as the
// longer one.
TQBSound operator+(const TQBSound& ALeft, const TQBSound& ARight) {
  return ALeft.Clone().Superpose(ARight, 0, 1, 1);
}

TQBSound operator-(const TQBSound& ALeft, const TQBSound& ARight) {
  return ALeft.Clone().Superpose(ARight, 0, 1, -1);
}

// Half of each where they overlap, so the mix stays in range without clamping.
TQBSound operator*(const TQBSound& ALeft, const TQBSound& ARight) {
  return ALeft.Clone().Superpose(ARight, 0, 0.5, 0.5);
}

// ScaleAmplitude sets the limits: a factor outside [0, 1] raises an error.
TQBSound operator*(double ALeft, const TQBSound& ARight) { return ARight.Clone().ScaleAmplitude(ALeft); }

bool operator==(const TQBSound& ALeft, const TQBSound& ARight) {
  if (!SameFormat(ALeft, ARight) || ALeft.DataSize() != ARight.DataSize()) return false;
  // Empty sounds are settled before memcmp, since Bytes() is null for them. Playback fields play
  // no part in equality.
  return ALeft.DataSize() == 0 || std::memcmp(ALeft.Bytes(), ARight.Bytes(), size_t(ALeft.DataSize())) == 0;
}

TQBSound SineTone(int32_t ABitsPerSample, int32_t ASampleRate, double AFrequency, double AAmplitude,
                  double ADuration) {
  // Checked before the division by 8, which would turn 12 bits into a valid one-byte width.
  if (!IsCommonDepth(ABitsPerSample)) Fail(u"Unsupported bit depth.");
  const int bytes = ABitsPerSample / 8;
  TQBSound r = TQBSound::CreateUsingTime(ASampleRate, bytes, 1, 4, ADuration, true);
  // Phase step per sample: 441 Hz at 44100 Hz gives 2π/100, a period of 100 samples with its peak
  // at sample 25. CreateUsingTime has already refused a rate of 0.
  const double omega = 2 * M_PI * AFrequency / ASampleRate;
  const double scale = AAmplitude * FullScale(ABitsPerSample);
  uint8_t* p = r.Bytes();
  const int64_t n = r.SampleCount();
  for (int64_t i = 0; i < n; ++i, NumericPollEvery(size_t(i)))
    StoreSample(p + i * bytes, bytes, scale * std::sin(double(i) * omega));
  return r;
}

TQBSound WhiteNoise(int32_t ASampleRate, double AAmplitude, double ADuration) {
  TQBSound r = TQBSound::CreateUsingTime(ASampleRate, 4, 1, 4, ADuration, false);
  uint8_t* p = r.Bytes();
  const int64_t n = r.SampleCount();
  // Reading each random word as signed centres the noise on 0; an amplitude above 1 clips at the
  // 32-bit limits.
  for (int64_t i = 0; i < n; ++i, NumericPollEvery(size_t(i)))
    StoreSample(p + i * 4, 4, AAmplitude * double(static_cast<int32_t>(RandomBits32())));
  return r;
}

TQBSound MultichannelSound(const std::vector<TQBSound>& ASounds, uint32_t AChannelMask) {
  if (ASounds.empty()) Fail(u"Cannot create a multichannel sound from zero individual channels.");
  const TQBSound& first = ASounds[0];
  // The first sound passes through the same test, so its channel count is checked too. Equal
  // lengths and depths let the copy below use one frame count for all sources.
  for (const TQBSound& s : ASounds)
    if (s.FChannelCount != 1 || s.FSampleFrequency != first.FSampleFrequency ||
        s.FBitsPerSample != first.FBitsPerSample || s.SampleCount() != first.SampleCount())
      Fail(u"Cannot create a multichannel sound from an array of sounds with non-equal sample frequencies, bits per "
           u"sample, or durations, or with multiple channels themselves.");
  if (ASounds.size() > size_t(std::numeric_limits<int32_t>::max())) Fail(u"Sound is too large.");
  const int32_t channels = int32_t(ASounds.size());
  const int bytes = first.BytesPerSample();
  TQBSound r = TQBSound::CreateUsingSamples(first.FSampleFrequency, bytes, channels, AChannelMask,
                                            first.SampleCount(), true);
  if (!IsCopyableDepth(first.FBitsPerSample)) return r;
  const int64_t frames = first.SampleCount();
  uint8_t* dst = r.Bytes();
  for (int32_t c = 0; c < channels; ++c) {
    const uint8_t* src = ASounds[c].Bytes();
    // Fills one channel slot in all frames before moving to the next: sample i of sound c lands at
    // position i * channels + c.
    for (int64_t i = 0; i < frames; ++i, NumericPollEvery(size_t(i)))
      std::memcpy(dst + (i * channels + c) * bytes, src + i * bytes, size_t(bytes));
  }
  return r;
}

// Joins two sounds with a linear crossfade: the first up to the overlap, the blend, then the rest
// of the second. Lengths of 1000 and 800 frames with 200 overlapping give 1600 frames.
TQBSound FadeSounds(const TQBSound& ASound1, const TQBSound& ASound2, double AOverlap) {
  if (!SameFormat(ASound1, ASound2))
    Fail(u"Cannot fade two sounds with different sample rates, bit depths, channel counts, or channel masks.");
  if (!IsCommonDepth(ASound1.FBitsPerSample)) Fail(u"Unsupported bit depth.");
  // A negative overlap joins the sounds, like an overlap too short for one frame.
  const int64_t a = std::max<int64_t>(0, Nearest(double(ASound1.FSampleFrequency) * AOverlap));
  const int64_t n1 = ASound1.SampleCount(), n2 = ASound2.SampleCount();
  if (a > n1) Fail(u"The duration of the overlap exceeds the duration of the first sound.");
  if (a > n2) Fail(u"The duration of the overlap exceeds the duration of the second sound.");
  const int bytes = ASound1.BytesPerSample();
  const int32_t ch = ASound1.FChannelCount;
  TQBSound r = TQBSound::CreateUsingSamples(ASound1.FSampleFrequency, bytes, ch, ASound1.FChannelMask,
                                            int32_t(n1 + n2 - a), true);
  const int64_t frame = int64_t(bytes) * ch;
  uint8_t* dst = r.Bytes();
  const uint8_t* s1 = ASound1.Bytes();
  const uint8_t* s2 = ASound2.Bytes();
  if (n1 - a > 0) std::memcpy(dst, s1, size_t((n1 - a) * frame));
  // The weight advances per sample, not per frame, so neighbouring channels differ by one step.
  // With 4 blended samples w takes 0, 0.25, 0.5 and 0.75.
  const int64_t blended = a * ch;
  const double step = blended > 0 ? 1.0 / double(blended) : 0;
  double w = 0;
  uint8_t* mid = dst + (n1 - a) * frame;
  // Avoids pointer arithmetic on null when the first sound is empty; the overlap is then 0 and the
  // loop does not run.
  const uint8_t* tail1 = s1 ? s1 + (n1 - a) * frame : nullptr;
  for (int64_t k = 0; k < blended; ++k, NumericPollEvery(size_t(k))) {
    StoreSample(mid + k * bytes, bytes,
                (1 - w) * double(ReadSample(tail1 + k * bytes, bytes)) + w * double(ReadSample(s2 + k * bytes, bytes)));
    w += step;
  }
  if (n2 - a > 0) std::memcpy(mid + a * frame, s2 + a * frame, size_t((n2 - a) * frame));
  return r;
}

// Fills a 32-bit mono sound from AFunction, called once per frame. Results beyond full scale are
// clamped and NaN is stored as 0. An exception from AFunction passes through, and the unfinished
// sound is released.
TQBSound ComputeSound(const std::function<double(double)>& AFunction, int32_t ASampleRate, double AAmplitude,
                      double AStart, double AEnd) {
  // The interval and its frame count are checked before the samples are allocated.
  if (!(AEnd >= AStart)) Fail(u"The end of the time interval must not precede its start.");
  if (ASampleRate <= 0) Fail(u"Sample rate must be positive.");
  // At 4 bytes per frame this allows fewer than 268435456 frames. The negated form also refuses an
  // infinite interval.
  if (!(double(ASampleRate) * (AEnd - AStart) < double(MaxSoundBytes / 4)))
    Fail(u"The time interval is too long for a sound at this sample rate.");
  TQBSound r = TQBSound::CreateUsingTime(ASampleRate, 4, 1, 4, AEnd - AStart, false);
  uint8_t* p = r.Bytes();
  const int64_t n = r.SampleCount();
  for (int64_t i = 0; i < n; ++i, NumericPollEvery(size_t(i)))
    StoreSample(p + i * 4, 4, 2147483647.0 * AAmplitude * AFunction(double(i) / ASampleRate));
  return r;
}
