// Named output buffers in which running code collects text lines; the front end mirrors them in windows.
#include "QBOutputBuffers.h"
#include "QBMessages.h"

#include <algorithm>

#include "QBFormat.h"
#include "QBKernelDefs.h"

namespace {
// Keeps the buffers in a vector in order of creation, each a name with its lines, under one mutex.
// The public methods take the lock and then use Find and GetOrCreate, which do not lock. The mutex
// is not recursive, so a public method must not call another one.
[[noreturn]] void RaiseNoBuffer(const String& AName) {
  Raise(TMsg::NoOutputBuffer, AName);
}
}  // namespace

// Names are compared exactly, case included. The pointer is good only while the lock is held and
// no buffer is added or removed.
TOutputBuffers::TBuffer* TOutputBuffers::Find(const String& AName) {
  for (TBuffer& b : FBuffers)
    if (b.first == AName) return &b;
  return nullptr;
}
const TOutputBuffers::TBuffer* TOutputBuffers::Find(const String& AName) const {
  return const_cast<TOutputBuffers*>(this)->Find(AName);
}

// The identifier rule is tested only when a buffer is about to be created, so an invalid name
// never enters the vector.
TOutputBuffers::TBuffer& TOutputBuffers::GetOrCreate(const String& AName) {
  if (TBuffer* b = Find(AName)) return *b;
  if (!IsValidIdent(AName)) Raise(TMsg::InvalidBufferName, AName);
  FBuffers.emplace_back(AName, std::vector<String>());
  return FBuffers.back();
}

void TOutputBuffers::Append(const String& ABufferName, const String& AText) {
  std::lock_guard<std::mutex> g(FLock);
  GetOrCreate(ABufferName).second.push_back(AText);
}

void TOutputBuffers::Clear(const String& ABufferName) {
  std::lock_guard<std::mutex> g(FLock);
  GetOrCreate(ABufferName).second.clear();
}

void TOutputBuffers::Remove(const String& ABufferName) {
  std::lock_guard<std::mutex> g(FLock);
  auto it = std::find_if(FBuffers.begin(), FBuffers.end(), [&](const TBuffer& b) { return b.first == ABufferName; });
  if (it == FBuffers.end()) RaiseNoBuffer(ABufferName);
  FBuffers.erase(it);
}

// Drops the names too, whereas Clear keeps the buffer and empties it.
void TOutputBuffers::ClearAll() {
  std::lock_guard<std::mutex> g(FLock);
  FBuffers.clear();
}

String TOutputBuffers::GetText(const String& ABufferName) const {
  std::lock_guard<std::mutex> g(FLock);
  const TBuffer* b = Find(ABufferName);
  if (!b) RaiseNoBuffer(ABufferName);
  String text;
  // The lines "a" and "b" give "a\r\nb\r\n"; an existing buffer without lines gives an empty
  // string.
  for (const String& line : b->second) text += line + u"\r\n";
  return text;
}

std::vector<String> TOutputBuffers::GetNames() const {
  std::lock_guard<std::mutex> g(FLock);
  std::vector<String> names;
  for (const TBuffer& b : FBuffers) names.push_back(b.first);
  return names;
}
