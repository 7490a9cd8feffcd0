// Byte streams for the editor's binary formats: an abstract stream and one held in memory.
#pragma once

#include <cstdint>
#include <algorithm>
#include <cstring>
#include <vector>

#include "QBException.h"

// Gives the binary formats one small interface for reading and writing bytes, with a version held
// in a growing vector. Loaders call ReadBuffer, which turns a short read into an exception, and
// use Remaining to test stored lengths before they allocate.
QB_DECLARE_EXCEPTION(EReadError, Exception)

class TStream {
 public:
  virtual ~TStream() = default;
  // Reads up to Count bytes; returns the number read.
  virtual size_t Read(void* Buffer, size_t Count) = 0;
  virtual void Write(const void* Buffer, size_t Count) = 0;
  virtual uint64_t Position() const = 0;
  virtual uint64_t Size() const = 0;
  // The difference is unsigned, so it is meaningful only while the position is not past the end.
  uint64_t Remaining() const { return Size() - Position(); }
  // Reads exactly Count bytes or raises EReadError.
  void ReadBuffer(void* Buffer, size_t Count) {
    if (Read(Buffer, Count) != Count) throw EReadError(u"Stream read error.");
  }
  void WriteBuffer(const void* Buffer, size_t Count) { Write(Buffer, Count); }
};

class TMemoryStream : public TStream {
 public:
  TMemoryStream() = default;
  TMemoryStream(const void* Data, size_t Len)
      : FData(static_cast<const uint8_t*>(Data), static_cast<const uint8_t*>(Data) + Len) {}
  size_t Read(void* Buffer, size_t Count) override {
    // A position at or past the end reads nothing. Reads and writes share FPos, so reading back
    // what was written needs SetPosition(0) first.
    const size_t N = FPos >= FData.size() ? 0 : std::min(Count, FData.size() - FPos);
    if (N) std::memcpy(Buffer, FData.data() + FPos, N);
    FPos += N;
    return N;
  }
  void Write(const void* Buffer, size_t Count) override {
    // Writing replaces bytes from the position on and grows the vector only for what reaches past
    // its end.
    if (FPos + Count > FData.size()) FData.resize(FPos + Count);
    if (Count) std::memcpy(FData.data() + FPos, Buffer, Count);
    FPos += Count;
  }
  uint64_t Position() const override { return FPos; }
  uint64_t Size() const override { return FData.size(); }
  void SetPosition(uint64_t P) { FPos = static_cast<size_t>(P); }
  std::vector<uint8_t>& Bytes() { return FData; }
  const std::vector<uint8_t>& Bytes() const { return FData; }

 private:
  std::vector<uint8_t> FData;
  size_t FPos = 0;
};
