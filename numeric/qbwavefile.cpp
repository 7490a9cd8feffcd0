// WAV writer and reader, and the sound's clipboard copy and file save that use them.
#include "qbwavefile.h"

#include <bit>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <istream>
#include <ostream>
#include <sstream>

#include "QBClipboard.h"
#include "QBFiles.h"
#include "QBFormat.h"

namespace {

// Writes sounds as RIFF WAVE images and reads them back with strict checks, for files, streams and
// the clipboard. SaveWaveToStream builds the complete header in memory before sending it with the
// samples; the file save and the clipboard copy both go through it. LoadWaveFromStream walks the
// chunks through TReader, which limits reads to the bytes the stream holds, and collects format
// and samples in a local record. The caller's sound changes only after the last chunk has been
// accepted.
constexpr uint16_t TagPCM = 1, TagExtensible = 0xFFFE;
// Written into extensible headers and compared on loading, so both directions depend on the same
// 16 bytes.
constexpr uint8_t PcmSubFormat[16] = {0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x10, 0x00,
                                      0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
// Matches the limit in qbsounds.cpp; with a larger value here, a loaded sound could exceed what
// the operations there accept.
constexpr int64_t MaxSoundBytes = 1073741824;

// Least significant byte first, as RIFF requires: 0x1234 is appended as 34 12.
void Put16(std::string& s, uint32_t v) {
  s += char(v & 0xFF);
  s += char((v >> 8) & 0xFF);
}
void Put32(std::string& s, uint32_t v) {
  Put16(s, v & 0xFFFF);
  Put16(s, v >> 16);
}
uint16_t Get16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }
// Assembled byte by byte, so neither alignment nor the machine's byte order matters.
uint32_t Get32(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }

[[noreturn]] void FailIO(StringView AFormat, const String& AName) {
  throw ESoundIOException(Format(AFormat, AName));
}

// Byte access to the input stream that knows how many bytes are left.
class TReader {
 public:
  // Finds the size by seeking to the end and back. Positions are absolute, so an image may begin
  // in the middle of a stream.
  explicit TReader(std::istream& AStream) : FStream(AStream) {
    FPos = Tell();
    FStream.seekg(0, std::ios::end);
    FSize = Tell();
    FStream.seekg(FPos);
    // Keeps Left() from wrapping to a huge unsigned number when the end cannot be determined.
    if (FSize < FPos) FSize = FPos;
  }
  uint64_t Pos() const { return FPos; }
  uint64_t Left() const { return FSize - FPos; }
  size_t Read(void* ABuffer, size_t ACount) {
    if (ACount > Left()) ACount = size_t(Left());
    FStream.read(static_cast<char*>(ABuffer), std::streamsize(ACount));
    const size_t got = size_t(FStream.gcount());
    FPos += got;
    // A short read clears the stream's error state and moves the end to the current position, so
    // Left() becomes 0 and loops over it finish.
    if (got < ACount) {
      FStream.clear();
      FSize = FPos;
    }
    return got;
  }
  // Skips forward; past the end means the end.
  void Skip(uint64_t ACount) {
    // Comparing with Left() instead of adding first avoids overflow for a large count.
    FPos = ACount >= Left() ? FSize : FPos + ACount;
    FStream.seekg(std::streamoff(FPos));
  }

 private:
  uint64_t Tell() {
    const auto p = FStream.tellg();
    // A stream that cannot report its position counts as being at 0, with the error state cleared.
    if (p < 0) {
      FStream.clear();
      return 0;
    }
    return uint64_t(p);
  }
  std::istream& FStream;
  uint64_t FPos = 0, FSize = 0;
};

}  // namespace

uint32_t DefaultChannelMask(int32_t AChannelCount) {
  switch (AChannelCount) {
    case 1: return 4;
    case 2: return 3;
    case 4: return 0x33;
    case 6: return 0x3F;
    case 8: return 0x63F;
  }
  // 0 means that no default layout is defined for this channel count.
  return 0;
}

bool WritesExtensible(const TQBSound& ASound, TWaveFormatType AType) {
  switch (AType) {
    case wftExtensible: return true;
    case wftBasic: return false;
    case wftAuto: break;
  }
  // The basic header has no field for the channel mask, so a mask other than 3 or 4 would be lost
  // in it.
  return ASound.FChannelCount > 2 || ASound.FBitsPerSample > 16 ||
         (ASound.FChannelMask != 3 && ASound.FChannelMask != 4);
}

void SaveWaveToStream(const TQBSound& ASound, std::ostream& AStream, TWaveFormatType AType) {
  const bool ext = WritesExtensible(ASound, AType);
  // Size of the format chunk body: 18 bytes for the basic structure including its extension
  // length, and 22 more for the extension.
  const uint32_t f = ext ? 40 : 18;
  const uint32_t d = uint32_t(ASound.DataSize());
  // Chunks start at even offsets, so an odd data size gets one zero byte. That byte counts in the
  // RIFF size but not in the data chunk's own size.
  const uint32_t pad = d & 1;
  const uint32_t bytes = uint32_t(ASound.BytesPerSample());
  const uint32_t channels = uint32_t(ASound.FChannelCount);
  std::string h;
  h.reserve(28 + f);
  h += "RIFF";
  // Everything after this field: "WAVE", then both chunks with their 8-byte headers. A basic file
  // with 4000 data bytes gives 4 + 8 + 18 + 8 + 4000 = 4038.
  Put32(h, 4 + 8 + f + 8 + d + pad);
  h += "WAVEfmt ";
  Put32(h, f);
  Put16(h, ext ? TagExtensible : TagPCM);
  Put16(h, channels & 0xFFFF);
  Put32(h, uint32_t(ASound.FSampleFrequency));
  // Bytes per second; 44100 Hz in 16-bit stereo gives 176400. The reader checks this product.
  Put32(h, uint32_t(ASound.FSampleFrequency) * bytes * channels);
  Put16(h, channels * bytes);
  Put16(h, uint32_t(ASound.FBitsPerSample));
  // Length of the extension that follows: 2 bytes of valid bits, 4 of mask and 16 of subformat
  // make 22.
  Put16(h, ext ? 22 : 0);
  if (ext) {
    Put16(h, uint32_t(ASound.FBitsPerSample));
    Put32(h, ASound.FChannelMask);
    h.append(reinterpret_cast<const char*>(PcmSubFormat), 16);
  }
  h += "data";
  Put32(h, d);
  AStream.write(h.data(), std::streamsize(h.size()));
  if (d) AStream.write(reinterpret_cast<const char*>(ASound.Bytes()), std::streamsize(d));
  if (pad) AStream.put('\0');
  // One check is enough, because a failed write leaves the stream in its error state for the
  // writes after it.
  if (!AStream) throw EInOutError(String(u"Stream write error"));
}

void SaveWaveFile(const TQBSound& ASound, const String& AFileName, TWaveFormatType AType) {
  std::ostringstream image;
  // The image is complete before WriteFileReplacing is called, so an error while building it
  // leaves the target file alone.
  SaveWaveToStream(ASound, image, AType);
  WriteFileReplacing(AFileName, image.str());
}

void LoadWaveFromStream(std::istream& AStream, const String& AName, TQBSound& ASound) {
  TReader r(AStream);
  uint8_t head[12];
  // The size stored in bytes 4 to 7 is not used; the real length of the stream limits the reading.
  if (r.Read(head, 12) < 12 || std::memcmp(head, "RIFF", 4) != 0)
    FailIO(u"The specified file \"%s\" appears not to be a RIFF file.", AName);
  if (std::memcmp(head + 8, "WAVE", 4) != 0)
    FailIO(u"The specified file \"%s\" appears not to be a RIFF WAVE file.", AName);

  // Everything is collected here and handed over only when the file has been read completely.
  TQBSound s = ASound;
  bool haveFormat = false, haveData = false;
  while (r.Left() > 0) {
    uint8_t ch[8];
    if (r.Read(ch, 8) < 8) FailIO(u"The specified RIFF WAVE file \"%s\" appears to be corrupt.", AName);
    const uint32_t size = Get32(ch + 4);
    if (std::memcmp(ch, "fmt ", 4) == 0) {
      if (size < 14) FailIO(u"The format chunk of the RIFF WAVE file \"%s\" is too small.", AName);
      // Reads the largest known layout that fits the chunk. The 14-byte one has no bit depth
      // field, so that comparison is skipped below.
      const uint32_t want = size >= 40 ? 40 : size >= 18 ? 18 : size >= 16 ? 16 : 14;
      uint8_t fmt[40] = {};
      if (r.Read(fmt, want) < want)
        FailIO(u"The format chunk of the RIFF WAVE file \"%s\" is not complete.", AName);
      const uint16_t tag = Get16(fmt), channels = Get16(fmt + 2), align = Get16(fmt + 12);
      const uint32_t rate = Get32(fmt + 4), avg = Get32(fmt + 8);
      if (tag != TagPCM && tag != TagExtensible)
        FailIO(u"The specified RIFF WAVE file \"%s\" has an unsupported data format.", AName);
      // Zero channels would divide by zero below; a rate the record cannot hold is no format either.
      if (channels == 0) FailIO(u"The format chunk of the RIFF WAVE file \"%s\" declares no channels.", AName);
      if (rate == 0 || rate > uint32_t(INT32_MAX))
        FailIO(u"The specified RIFF WAVE file \"%s\" has an unsupported data format.", AName);
      // The depth is derived from the frame size: 4 bytes and 2 channels give 16 bits. It must
      // then agree with the stored depth and byte rate.
      const int32_t bits = int32_t(align) * 8 / channels;
      s.FSampleFrequency = int32_t(rate);
      s.FBitsPerSample = bits;
      s.FChannelCount = channels;
      // A provisional mask, replaced by the stored one when the header is extensible.
      s.FChannelMask = DefaultChannelMask(channels);
      if (bits == 0 || uint64_t(align) * rate != avg || (want >= 16 && bits != Get16(fmt + 14)))
        FailIO(u"The specified RIFF WAVE file \"%s\" contains contradictory format information.", AName);
      if (tag == TagExtensible) {
        if (want < 40 || Get16(fmt + 16) < 22)
          FailIO(u"The extensible format structure in the specified RIFF WAVE file \"%s\" is not complete.", AName);
        if (std::memcmp(fmt + 24, PcmSubFormat, 16) != 0)
          FailIO(u"The specified RIFF WAVE file \"%s\" has an unsupported (extensible) data format.", AName);
        if (Get16(fmt + 18) != Get16(fmt + 14))
          FailIO(u"The specified RIFF WAVE file \"%s\" has an unsupported number of valid bits per sample.", AName);
        const uint32_t mask = Get32(fmt + 20);
        // Each set bit stands for one speaker position, so the number of bits has to equal the
        // channel count.
        if (std::popcount(mask) != int(channels))
          FailIO(u"The channel mask in the specified RIFF WAVE file \"%s\" doesn't match the specified number of "
                 u"channels.",
                 AName);
        s.FChannelMask = mask;
      }
      // Passes over format bytes beyond those read, so the next chunk header is found at the right
      // place.
      r.Skip(size - want);
      haveFormat = true;
    } else if (std::memcmp(ch, "data", 4) == 0) {
      // The size comes from outside: compare it with what the stream holds before allocating.
      if (size > r.Left()) FailIO(u"The specified RIFF WAVE file \"%s\" appears to be truncated.", AName);
      if (size > MaxSoundBytes) throw ESoundIOException(String(u"Sound is too large."));
      auto data = std::make_shared<std::vector<uint8_t>>(size);
      if (r.Read(data->data(), size) < size)
        FailIO(u"The specified RIFF WAVE file \"%s\" appears to be truncated.", AName);
      // The samples are kept as raw bytes, so the data chunk may come before the format chunk; if
      // there are several, the last one counts.
      s.FData = std::move(data);
      haveData = true;
    } else {
      r.Skip(size);
    }
    // Steps over the padding byte after an odd-sized chunk; Skip stops at the end if a file leaves
    // it out.
    if (size & 1) r.Skip(1);
  }
  if (!haveFormat) FailIO(u"The specified RIFF WAVE file \"%s\" has no format chunk.", AName);
  if (!haveData) FailIO(u"The specified RIFF WAVE file \"%s\" has no data chunk.", AName);
  // Copies only format and samples, so the caller's playback fields survive the load.
  ASound.FSampleFrequency = s.FSampleFrequency;
  ASound.FBitsPerSample = s.FBitsPerSample;
  ASound.FChannelCount = s.FChannelCount;
  ASound.FChannelMask = s.FChannelMask;
  ASound.FData = s.FData;
}

void LoadWaveFile(const String& AFileName, TQBSound& ASound) {
  // Binary mode prevents newline translation, which would corrupt samples on Windows.
  std::ifstream in(Utf16ToUtf8(AFileName), std::ios::binary);
  if (!in) throw EInOutError(Format(u"Cannot open file \"%s\". %s", AFileName, ErrnoText(errno)));
  LoadWaveFromStream(in, AFileName, ASound);
}

void TQBSound::SaveToFile(const String& AFileName, TWaveFormatType AWaveFormatType) const {
  SaveWaveFile(*this, AFileName, AWaveFormatType);
}

void TQBSound::CopyToClipboard() const {
  std::ostringstream image;
  SaveWaveToStream(*this, image, wftAuto);
  // The clipboard gets the same bytes a file saved with wftAuto would contain, header included.
  const std::string bytes = image.str();
  Clipboard().SetData(CF_WAVE, std::vector<uint8_t>(bytes.begin(), bytes.end()));
  MessageBeep(MB_OK);
}
