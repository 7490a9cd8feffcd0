// Sample record, arithmetic, transforms and generators of PCM sounds.
#include <gtest/gtest.h>

#include <cmath>

#include "QBRandom.h"
#include "qbsounds.h"

namespace {

// Decodes the sample at position k of the interleaved data to a signed number, at any depth from
// one to four bytes. k counts single samples, so channel c of frame f is at f times the channel
// count plus c.
int64_t Sample(const TQBSound& s, int64_t k) {
  const int b = s.BytesPerSample();
  const uint8_t* p = s.Bytes() + k * b;
  switch (b) {
    // Samples of 8 bits are stored unsigned with silence at 128, while the wider depths are
    // signed.
    case 1: return int64_t(p[0]) - 128;
    case 2: return int16_t(p[0] | p[1] << 8);
    // The three bytes go into the upper part of a 32-bit word, and the signed shift back by 8
    // spreads the sign: bytes 00 00 80 give -8388608.
    case 3: return int32_t(uint32_t(p[0] << 8 | p[1] << 16 | uint32_t(p[2]) << 24)) >> 8;
    default: return int32_t(uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24);
  }
}

// Inverse of Sample: writes the low bytes of v, least significant first, so -2 at 16 bits becomes
// FE FF. Nothing is clamped; v must fit the depth.
void SetSample(TQBSound& s, int64_t k, int64_t v) {
  const int b = s.BytesPerSample();
  uint8_t* p = s.Bytes() + k * b;
  if (b == 1) {
    p[0] = uint8_t(v + 128);
    return;
  }
  for (int i = 0; i < b; ++i) p[i] = uint8_t(uint64_t(v) >> (8 * i));
}

// A sound with the given samples (interleaved) and format.
TQBSound Make(int bytes, int channels, std::initializer_list<int64_t> samples, int rate = 1000, uint32_t mask = 0) {
  // A mask of 0 picks the usual one, 4 for mono and 3 otherwise. The default rate of 1000 makes
  // one frame last a millisecond, which keeps the times in the tests easy to read as frame counts.
  if (mask == 0) mask = channels == 1 ? 4 : 3;
  // The sound gets samples.size() / channels frames, so the list must hold whole frames for every
  // SetSample below to land inside the buffer.
  TQBSound s = TQBSound::CreateUsingSamples(rate, bytes, channels, mask, int32_t(samples.size() / channels), true);
  int64_t k = 0;
  for (int64_t v : samples) SetSample(s, k++, v);
  return s;
}

// Returns all channels interleaved. The product is formed in 64 bits, as frames times channels.
std::vector<int64_t> Samples(const TQBSound& s) {
  std::vector<int64_t> r;
  for (int64_t k = 0; k < int64_t(s.SampleCount()) * s.FChannelCount; ++k) r.push_back(Sample(s, k));
  return r;
}

using V = std::vector<int64_t>;

// Passes only if the statement throws ESoundException with exactly this text. Another exception
// type is not caught here and fails the test on its own.
#define EXPECT_SOUND_ERROR(stmt, text)                           \
  try {                                                          \
    stmt;                                                        \
    ADD_FAILURE() << "no exception";                             \
  } catch (const ESoundException& e) {                           \
    EXPECT_EQ(Utf16ToUtf8(e.Message()), std::string(text));       \
  }

TEST(SoundTest, CreationSizesAndInitialisation) {
  TQBSound s = TQBSound::CreateUsingTime(44100, 2, 1, 4, 1.0, false);
  EXPECT_EQ(s.SampleCount(), 44100);
  // 44100 frames of one channel at 2 bytes each.
  EXPECT_EQ(s.DataSize(), 88200);
  EXPECT_EQ(s.FBitsPerSample, 16);
  EXPECT_DOUBLE_EQ(s.Duration(), 1.0);
  TQBSound b = TQBSound::CreateUsingSamples(8000, 1, 2, 3, 5, true);
  // Initialised 8-bit data must be filled with 128, because zero bytes would be full negative
  // deflection rather than silence.
  for (uint8_t v : *b.FData) EXPECT_EQ(v, 128);
  EXPECT_NO_THROW(TQBSound::CreateUsingSamples(8000, 2, 2, 3, 0, false));
  EXPECT_EQ(TQBSound().SampleCount(), 0);
  EXPECT_EQ(TQBSound().Duration(), 0);
}

TEST(SoundTest, CreationErrorsInOrder) {
  // Several arguments are wrong at once, and each following call corrects one more, so the
  // messages pin down the order of the checks.
  EXPECT_SOUND_ERROR(TQBSound::CreateUsingSamples(0, 0, 0, 0, -1, false), "Sample rate must be positive.");
  EXPECT_SOUND_ERROR(TQBSound::CreateUsingSamples(1, 0, 0, 0, -1, false), "Number of bytes per sample must be positive.");
  EXPECT_SOUND_ERROR(TQBSound::CreateUsingSamples(1, 1, 0, 0, -1, false), "Number of channels must be positive.");
  EXPECT_SOUND_ERROR(TQBSound::CreateUsingSamples(1, 1, 1, 0, -1, false), "Sample count must be non-negative.");
  // At 4 bytes a frame this comes to 1073741828 bytes, one frame more than 2 to the power 30.
  EXPECT_SOUND_ERROR(TQBSound::CreateUsingSamples(8000, 2, 2, 3, 268435457, false), "Sound is too large.");
  // The frame count for this duration fits no integer type, so the size has to be judged before
  // the conversion.
  EXPECT_SOUND_ERROR(TQBSound::CreateUsingTime(8000, 2, 2, 3, 1e300, false), "Sound is too large.");
}

TEST(SoundTest, CopiesShareAndCloneDetaches) {
  TQBSound a = Make(2, 1, {1, 2, 3});
  TQBSound shared = a;
  TQBSound clone = a.Clone();
  // Scaling works in the shared buffer, so it silences the sharing copy as well, but not the
  // clone.
  a.ScaleAmplitude(0);
  EXPECT_EQ(Samples(shared), (V{0, 0, 0}));
  EXPECT_EQ(Samples(clone), (V{1, 2, 3}));
  // A new length gives the record a buffer of its own.
  shared.SetSampleCount(5);
  SetSample(shared, 0, 7);
  EXPECT_EQ(Samples(a), (V{0, 0, 0}));
  EXPECT_EQ(Samples(shared), (V{7, 0, 0, 0, 0}));
  TQBSound e = Make(1, 1, {5});
  e.SetDuration(0.003);
  EXPECT_EQ(Samples(e), (V{5, 0, 0}));  // 8-bit silence appended
  e.Clear();
  EXPECT_EQ(e.Duration(), 0);
}

TEST(SoundTest, MeasuresPerBitDepth) {
  EXPECT_EQ(Make(1, 1, {-100, 20}).MaxAbsSample(), 100);
  // 8-bit amplitudes are relative to 128 and 16-bit ones to 32767, so -128 and -32767 both measure
  // as full scale.
  EXPECT_DOUBLE_EQ(Make(1, 1, {-128}).MaxAmplitude(), 1.0);
  // The maximum is taken over all channels; here it comes from the second.
  EXPECT_DOUBLE_EQ(Make(2, 2, {100, -32767}).MaxAmplitude(), 1.0);
  EXPECT_EQ(Make(4, 1, {-2147483647, 5}).MaxAbsSample(), 2147483647);
  EXPECT_EQ(TQBSound::CreateUsingSamples(8000, 2, 1, 4, 0, false).MaxAbsSample(), 0);
  EXPECT_SOUND_ERROR(Make(3, 1, {1}).MaxAmplitude(), "Unsupported bit depth.");
}

TEST(SoundTest, SuperposeLengthensAndCombinesOnlyTheOverlap) {
  TQBSound a = Make(2, 1, {10, 20, 30, 40}, 4);
  TQBSound b = Make(2, 1, {1, 2, 3, 4}, 4);
  // At 4 samples a second, 0.5 s is an offset of 2: 30 + 1 and 40 + 2 overlap, and the remaining 3
  // and 4 lengthen the sound to 6 samples.
  a.Superpose(b, 0.5, 1, 1);
  EXPECT_DOUBLE_EQ(a.Duration(), 1.5);
  EXPECT_EQ(Samples(a), (V{10, 20, 31, 42, 3, 4}));
  // Superposing a sound onto itself reads the samples as they were.
  TQBSound c = Make(2, 1, {1, 2, 3}, 2);
  c.Superpose(c, 0.5, 1, 1);
  // The offset is one sample: 1, 2 + 1, 3 + 2, 3. Reading samples already changed would give other
  // sums.
  EXPECT_EQ(Samples(c), (V{1, 3, 5, 3}));
  TQBSound d = Make(1, 1, {10, -10});
  d.Superpose(Make(1, 1, {3, 3}), 0, 0.5, 0.5);
  EXPECT_EQ(Samples(d), (V{6, -4}));  // 6.5 and -3.5 to even
}

TEST(SoundTest, SampleArithmeticClampsInsteadOfWrapping) {
  // The sums of 60000 and -60000 stop at the ends of the 16-bit range, which are not symmetric.
  EXPECT_EQ(Samples(Make(2, 1, {30000, -30000}) + Make(2, 1, {30000, -30000})), (V{32767, -32768}));
  EXPECT_EQ(Samples(Make(1, 1, {100, -100}) + Make(1, 1, {100, -100})), (V{127, -128}));
  EXPECT_EQ(Samples(Make(4, 1, {2000000000}) - Make(4, 1, {-2000000000})), (V{2147483647}));
  // Four samples at a quarter period each.
  EXPECT_EQ(Samples(SineTone(8, 8, 2, 1, 0.5)), (V{0, 127, 0, -128}));  // +128 at full scale saturates
  // The amplitude of 3 clips the troughs to -32768, whose absolute value does not fit in 16 bits,
  // so the measure must be taken in a wider type.
  EXPECT_EQ(SineTone(16, 8000, 1000, 3, 0.001).MaxAbsSample(), 32768);
}

TEST(SoundTest, SuperposeErrors) {
  TQBSound a = Make(2, 1, {1});
  EXPECT_SOUND_ERROR(a.Superpose(Make(2, 2, {1, 1}), 0, 1, 1),
                     "Cannot superpose two sounds with different sample rates, bit depths, channel counts, or "
                     "channel masks.");
  // Only the channel mask differs here, and that is enough to refuse.
  EXPECT_SOUND_ERROR(a.Superpose(Make(2, 1, {1}, 1000, 3), 0, 1, 1),
                     "Cannot superpose two sounds with different sample rates, bit depths, channel counts, or "
                     "channel masks.");
  // Both formats agree, so the call gets past the format check and is stopped by the bit depth.
  EXPECT_SOUND_ERROR(Make(3, 1, {1}).Superpose(Make(3, 1, {1}), 0, 1, 1), "Unsupported bit depth 24.");
  EXPECT_SOUND_ERROR(a.Superpose(a, -0.1, 1, 1), "Time index must be non-negative.");
  // None of the refused calls may have altered the sound.
  EXPECT_EQ(Samples(a), (V{1}));
}

TEST(SoundTest, OperatorsLeaveOperandsAndCompareFormatAndBytes) {
  TQBSound a = Make(2, 1, {100, 200}), b = Make(2, 1, {10, 20, 30});
  EXPECT_EQ(Samples(a + b), (V{110, 220, 30}));
  EXPECT_EQ(Samples(a - b), (V{90, 180, -30}));
  // The product is the mean of both sounds: (100 + 10) / 2 = 55. The shorter sound counts as
  // silence past its end, hence 30 / 2 = 15.
  EXPECT_EQ(Samples(a * b), (V{55, 110, 15}));
  EXPECT_EQ(Samples(0.5 * a), (V{50, 100}));
  EXPECT_EQ(Samples(a), (V{100, 200}));
  EXPECT_EQ(Samples(b), (V{10, 20, 30}));
  TQBSound c = a.Clone();
  // The player ID and start time belong to playback and do not take part in equality; the format,
  // the mask and the sample bytes do.
  c.FPlayerID = 42;
  c.FStartTime = 3;
  EXPECT_TRUE(a == c);
  SetSample(c, 1, 201);
  EXPECT_TRUE(a != c);
  TQBSound m = a.Clone();
  m.FChannelMask = 1;
  EXPECT_FALSE(a == m);
}

TEST(SoundTest, AppendAndReverse) {
  TQBSound a = Make(2, 2, {1, 2, 3, 4});
  TQBSound shared = a;
  // The source is the sound being lengthened, so its old content must be copied exactly once. The
  // result has its own buffer, and shared keeps the old two frames.
  a.Append(a);
  EXPECT_EQ(Samples(a), (V{1, 2, 3, 4, 1, 2, 3, 4}));
  EXPECT_EQ(Samples(shared), (V{1, 2, 3, 4}));
  // Reversal moves whole frames; swapping single samples would exchange the two channels.
  EXPECT_EQ(Samples(a.Reverse()), (V{3, 4, 1, 2, 3, 4, 1, 2}));
  EXPECT_SOUND_ERROR(a.Append(Make(2, 1, {1})),
                     "Cannot combine two sounds with different sample rates, bit depths, channel counts, or channel "
                     "masks.");
}

TEST(SoundTest, Echo) {
  TQBSound a = Make(2, 1, {100, 200, 300, 400});
  EXPECT_EQ(Samples(a.Echo(0, 0.5)), Samples(a));
  // The sound is weighted by 1 - intensity and its delayed copy by intensity. With a delay of 2
  // samples the third value is 0.5 * 300 + 0.5 * 100 = 200. With no delay the two weights add up
  // to the original.
  EXPECT_EQ(Samples(a.Echo(0.002, 0.5)), (V{50, 100, 200, 300, 150, 200}));
  // The echo starts after the sound has ended: attenuated sound, silence, echo.
  EXPECT_EQ(Samples(Make(2, 1, {100, 200}).Echo(0.003, 0.25)), (V{75, 150, 0, 25, 50}));
  EXPECT_SOUND_ERROR(a.Echo(-1, 0.5), "The delay cannot be negative.");
  EXPECT_SOUND_ERROR(a.Echo(1, 1.5), "The intensity of the echo must lie within [0, 1].");
  EXPECT_SOUND_ERROR(Make(1, 1, {1}).Echo(1, 0.5), "Unsupported audio format.");
}

TEST(SoundTest, ScaleAmplitude) {
  TQBSound a = Make(1, 1, {100, -100});
  a.ScaleAmplitude(0.25);
  EXPECT_EQ(Samples(a), (V{25, -25}));
  EXPECT_SOUND_ERROR(a.ScaleAmplitude(1.5), "Scaling factor must lie within [0, 1].");
  EXPECT_SOUND_ERROR(Make(3, 1, {1}).ScaleAmplitude(0.5), "Unsupported bit depth 24.");
}

TEST(SoundTest, ExtractChannel) {
  TQBSound s = Make(2, 2, {1, -1, 2, -2});
  TQBSound r = s.ExtractChannel(1);
  EXPECT_EQ(r.FChannelCount, 1);
  // The result is mono and takes the mono mask 4, whatever channel was extracted.
  EXPECT_EQ(r.FChannelMask, 4u);
  EXPECT_EQ(Samples(r), (V{-1, -2}));
  // Extraction also works at 24 bits, a depth that the amplitude methods refuse.
  EXPECT_EQ(Samples(Make(3, 2, {5, -8388608, 6, 8388607}).ExtractChannel(1)), (V{-8388608, 8388607}));
  EXPECT_SOUND_ERROR(s.ExtractChannel(2), "The sound does not contain a channel with the specified index.");
  EXPECT_SOUND_ERROR(s.ExtractChannel(-1), "The sound does not contain a channel with the specified index.");
}

TEST(SoundTest, ConvertTo) {
  // Values are rescaled by full scale, 128 to 32767, instead of shifted: 127 / 128 * 32767 rounds
  // to 32511.
  EXPECT_EQ(Samples(Make(1, 1, {-128, 0, 127}).ConvertTo(16)), (V{-32767, 0, 32511}));
  // Full scale maps to 128, which is clamped to 127 on the positive side only.
  EXPECT_EQ(Samples(Make(2, 1, {32767, -32767}).ConvertTo(8)), (V{127, -128}));
  // A shift by 16 bits would give -1073741824 for the second value; scaling by 2147483647 / 32767
  // gives -1073774593.
  EXPECT_EQ(Samples(Make(2, 1, {32767, -16384}).ConvertTo(32)), (V{2147483647, -1073774593}));
  EXPECT_SOUND_ERROR(Make(2, 1, {16384}).ConvertTo(12), "Unsupported target bit depth.");
  EXPECT_EQ(Make(2, 1, {5}).ConvertTo(16), Make(2, 1, {5}));
  EXPECT_SOUND_ERROR(Make(3, 1, {1}).ConvertTo(16), "Unsupported source bit depth.");
  EXPECT_SOUND_ERROR(Make(2, 1, {1}).ConvertTo(24), "Unsupported target bit depth.");
  // The same source depth is refused when there are samples, but an empty sound has nothing to
  // convert and passes.
  EXPECT_NO_THROW(TQBSound::CreateUsingSamples(8000, 3, 1, 4, 0, false).ConvertTo(16));
}

TEST(SoundTest, SineToneSamples) {
  TQBSound s = SineTone(16, 8000, 1000, 0.5, 0.001);
  EXPECT_EQ(s.SampleCount(), 8);
  EXPECT_EQ(s.FChannelMask, 4u);
  // Eight samples cover one period. The peak is 0.5 * 32767 = 16383.5, rounded to 16384, and at 45
  // degrees the value is about 11584.9.
  EXPECT_EQ(Samples(s), (V{0, 11585, 16384, 11585, 0, -11585, -16384, -11585}));
  EXPECT_EQ(Samples(SineTone(32, 4, 1, 1, 1)), (V{0, 2147483647, 0, -2147483647}));
  EXPECT_SOUND_ERROR(SineTone(24, 8000, 1000, 0.5, 0.001), "Unsupported bit depth.");
}

TEST(SoundTest, WhiteNoiseAndComputeSound) {
  SetRandomSeed(7);
  TQBSound n = WhiteNoise(1000, 0.5, 0.1);
  EXPECT_EQ(n.FBitsPerSample, 32);
  EXPECT_EQ(n.SampleCount(), 100);
  EXPECT_LE(n.MaxAbsSample(), 1073741824);
  // The lower bound shows that the noise really uses its amplitude and is not merely quiet enough
  // to pass the upper one.
  EXPECT_GT(n.MaxAbsSample(), 500000000);
  SetRandomSeed(7);
  // The same seed must reproduce the sound sample by sample.
  EXPECT_EQ(WhiteNoise(1000, 0.5, 0.1), n);

  std::vector<double> times;
  TQBSound c = ComputeSound([&](double t) { times.push_back(t); return t < 0.0015 ? 0.5 : 2.0; }, 1000, 1, 1, 1.004);
  // The function receives the time since the start of the interval, from 0 and not from 1, and is
  // called once per sample in order.
  EXPECT_EQ(times, (std::vector<double>{0, 0.001, 0.002, 0.003}));
  // 0.5 becomes half of full scale, and the out-of-range 2.0 is clamped to the maximum.
  EXPECT_EQ(Samples(c), (V{1073741824, 1073741824, 2147483647, 2147483647}));
  // NaN has no integer value and is turned into silence.
  EXPECT_EQ(Samples(ComputeSound([](double) { return std::nan(""); }, 1000, 1, 0, 0.001)), (V{0}));
  // A reversed or too long interval fails before any sample is allocated or computed.
  int calls = 0;
  const auto counted = [&](double) { ++calls; return 0.0; };
  EXPECT_SOUND_ERROR(ComputeSound(counted, 1000, 1, 1, 0.5), "The end of the time interval must not precede its start.");
  EXPECT_SOUND_ERROR(ComputeSound(counted, 48000, 1, 0, 1e12), "The time interval is too long for a sound at this sample rate.");
  EXPECT_SOUND_ERROR(ComputeSound(counted, 48000, 1, 0, HUGE_VAL), "The time interval is too long for a sound at this sample rate.");
  EXPECT_EQ(calls, 0);
}

TEST(SoundTest, MultichannelSound) {
  TQBSound r = MultichannelSound({Make(2, 1, {1, 2}), Make(2, 1, {3, 4}), Make(2, 1, {5, 6})}, 7);
  EXPECT_EQ(r.FChannelCount, 3);
  EXPECT_EQ(r.FChannelMask, 7u);
  // One sample from each source in turn forms a frame, so the order of the array decides the order
  // of the channels.
  EXPECT_EQ(Samples(r), (V{1, 3, 5, 2, 4, 6}));
  const char* unequal =
      "Cannot create a multichannel sound from an array of sounds with non-equal sample frequencies, bits per "
      "sample, or durations, or with multiple channels themselves.";
  // The three cases break one condition each: a source with two channels, unequal lengths, and
  // unequal bit depths.
  EXPECT_SOUND_ERROR(MultichannelSound({Make(2, 2, {1, 2}), Make(2, 1, {3})}, 3), unequal);
  EXPECT_SOUND_ERROR(MultichannelSound({Make(2, 1, {1, 2}), Make(2, 1, {3})}, 3), unequal);
  EXPECT_SOUND_ERROR(MultichannelSound({Make(2, 1, {1}), Make(1, 1, {3})}, 3), unequal);
  EXPECT_SOUND_ERROR(MultichannelSound({}, 3), "Cannot create a multichannel sound from zero individual channels.");
}

TEST(SoundTest, FadeSounds) {
  TQBSound one = TQBSound::CreateUsingTime(100, 2, 1, 4, 1, false);
  // The overlap is shared by both sounds, so the length is 1 + 1 - 0.25.
  EXPECT_DOUBLE_EQ(FadeSounds(one, one, 0.25).Duration(), 1.75);
  TQBSound a = Make(2, 1, {100, 100, 100, 100}), b = Make(2, 1, {0, 0, 0, 0, 7});
  // Two samples overlap. The weight of the second sound is 0 and then 1/2, so the blend is 100,
  // 50, and the rest of b follows.
  EXPECT_EQ(Samples(FadeSounds(a, b, 0.002)), (V{100, 100, 100, 50, 0, 0, 7}));
  // 0.4 of a sample rounds to no overlap, which leaves plain concatenation.
  EXPECT_EQ(Samples(FadeSounds(a, b, 0.0004)), (V{100, 100, 100, 100, 0, 0, 0, 0, 7}));
  // The weight grows per sample, not per frame.
  TQBSound s1 = Make(2, 2, {100, 100, 100, 100}), s2 = Make(2, 2, {0, 0, 0, 0});
  EXPECT_EQ(Samples(FadeSounds(s1, s2, 0.001)), (V{100, 100, 100, 50, 0, 0}));
  EXPECT_SOUND_ERROR(FadeSounds(a, Make(2, 2, {0, 0}), 0),
                     "Cannot fade two sounds with different sample rates, bit depths, channel counts, or channel "
                     "masks.");
  EXPECT_SOUND_ERROR(FadeSounds(Make(3, 1, {0}), Make(3, 1, {0}), 0), "Unsupported bit depth.");
  EXPECT_SOUND_ERROR(FadeSounds(a, b, 0.0051), "The duration of the overlap exceeds the duration of the first sound.");
  // The limits are tested in whole samples: 0.0051 s rounds to 5, which the 5 samples of b allow
  // but the 4 samples of a do not. That is why the second sound is blamed here.
  EXPECT_SOUND_ERROR(FadeSounds(b, a, 0.0051), "The duration of the overlap exceeds the duration of the second sound.");
}

}  // namespace
