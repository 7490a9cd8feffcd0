// Named output buffers in which running code collects text lines; the front end mirrors them in windows.
#pragma once

#include <mutex>
#include <utility>
#include <vector>

#include "QBString.h"

class TOutputBuffers {
 public:
  // Appends one line, creating the buffer when missing.
  void Append(const String& ABufferName, const String& AText);
  // Empties the buffer, creating it (empty) when missing.
  void Clear(const String& ABufferName);
  // Raises "There is no output buffer named "%s"." when missing.
  void Remove(const String& ABufferName);
  void ClearAll();
  // Every line followed by CR LF.
  String GetText(const String& ABufferName) const;
  // In the order the buffers were created.
  std::vector<String> GetNames() const;

 private:
  using TBuffer = std::pair<String, std::vector<String>>;
  mutable std::mutex FLock;
  std::vector<TBuffer> FBuffers;
  TBuffer* Find(const String& AName);
  const TBuffer* Find(const String& AName) const;
  // Raises "Invalid buffer name "%s"." for a name that breaks the identifier rule.
  TBuffer& GetOrCreate(const String& AName);
};
