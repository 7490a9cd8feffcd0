// PCM sounds: the sample record, its construction, arithmetic, generators and playback methods.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "QBNumErrors.h"
#include "QBString.h"

// Describes a PCM sound as a format, a shared byte buffer and playback state, with the operations
// that build, change, save and play it. A sound usually starts in one of the Create functions or a
// generator, and the length, offset and measuring methods derive their results from the format
// fields and the buffer size. Superpose and ScaleAmplitude change the record itself, while
// Reverse, Echo, ExtractChannel and ConvertTo return a new sound. The wave format type decides
// which header a saved sound gets, with wftAuto choosing by content.
enum TWaveFormatType : uint8_t { wftAuto, wftBasic, wftExtensible };

// Uncompressed interleaved PCM. Copies share the sample buffer; Clone detaches; an operation that
// changes the buffer's length gives the record a buffer of its own first.
struct TQBSound {
  // Frames per second; a frame holds one sample for each channel.
  int32_t FSampleFrequency = 0;
  int32_t FBitsPerSample = 0;
  int32_t FChannelCount = 0;
  uint32_t FChannelMask = 0;
  // Null in a default record; the accessors below treat that like an empty buffer.
  std::shared_ptr<std::vector<uint8_t>> FData;
  intptr_t FPlayerID = 0;
  double FStartTime = 0;

  static TQBSound CreateUsingSamples(int32_t ASampleFrequency, int32_t ABytesPerSample, int32_t AChannelCount,
                                     uint32_t AChannelMask, int32_t ASampleCount, bool AInitialize);
  static TQBSound CreateUsingTime(int32_t ASampleFrequency, int32_t ABytesPerSample, int32_t AChannelCount,
                                  uint32_t AChannelMask, double ADuration, bool AInitialize);

  TQBSound Clone() const;
  void Clear();
  void SetDuration(double ADuration);
  void SetSampleCount(int64_t ASampleCount);

  // Rounds down, so a depth under 8 bits gives 0 and leaves the record without a usable frame
  // size.
  int32_t BytesPerSample() const { return FBitsPerSample / 8; }
  int32_t SampleCount() const;
  double Duration() const;
  int64_t DataSize() const { return FData ? static_cast<int64_t>(FData->size()) : 0; }
  // Null for an empty buffer as well as a missing one, so callers must not dereference it when the
  // size is 0.
  uint8_t* Bytes() { return FData && !FData->empty() ? FData->data() : nullptr; }
  const uint8_t* Bytes() const { return FData && !FData->empty() ? FData->data() : nullptr; }
  // Rounds to the nearest frame without limiting the result to the sound.
  int64_t TimeToSampleIndex(double t) const;
  int64_t TimeToByteOffset(double t) const;
  int64_t MaxAbsSample() const;
  // Largest magnitude relative to full scale; a 16-bit sample of -32768 gives slightly more than
  // 1, because 32767 counts as full scale.
  double MaxAmplitude() const;

  // Returns this record, so calls can be chained.
  TQBSound& Superpose(const TQBSound& ASound, double ABeginningAt, double ACoeff1, double ACoeff2);
  void Append(const TQBSound& ASound);
  TQBSound Reverse() const;
  TQBSound Echo(double ADelay, double AIntensity) const;
  TQBSound& ScaleAmplitude(double AFactor);
  TQBSound ExtractChannel(int32_t AChannelIndex) const;
  TQBSound ConvertTo(int32_t ABitsPerSample) const;

  // WAV image on the clipboard and in files.
  void CopyToClipboard() const;
  void SaveToFile(const String& AFileName, TWaveFormatType AWaveFormatType = wftAuto) const;

  // Playback of one stream at a time, reported through SoundNotify.
  void Play(double AStartTime = 0);
  void Pause() const;
  void Restart() const;
  void Stop() const;
  bool WaitFor(uint32_t ATimeout) const;

  friend TQBSound operator+(const TQBSound& ALeft, const TQBSound& ARight);
  friend TQBSound operator-(const TQBSound& ALeft, const TQBSound& ARight);
  friend TQBSound operator*(const TQBSound& ALeft, const TQBSound& ARight);
  friend TQBSound operator*(double ALeft, const TQBSound& ARight);
  friend bool operator==(const TQBSound& ALeft, const TQBSound& ARight);
  friend bool operator!=(const TQBSound& ALeft, const TQBSound& ARight) { return !(ALeft == ARight); }
};

TQBSound SineTone(int32_t ABitsPerSample, int32_t ASampleRate, double AFrequency, double AAmplitude,
                  double ADuration);
TQBSound WhiteNoise(int32_t ASampleRate, double AAmplitude, double ADuration);
TQBSound MultichannelSound(const std::vector<TQBSound>& ASounds, uint32_t AChannelMask);
TQBSound FadeSounds(const TQBSound& ASound1, const TQBSound& ASound2, double AOverlap);
TQBSound ComputeSound(const std::function<double(double)>& AFunction, int32_t ASampleRate, double AAmplitude,
                      double AStart, double AEnd);
