// The kernel's command history: one item per evaluated command with its timings and, optionally, its result.
#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

#include "QBDateTime.h"
#include "QBObjectBase.h"

struct TCmdHistoryItem {
  TDateTime StartTime = 0;  // local time at which evaluation began, after parsing
  double EvalTime = 0;      // seconds spent evaluating the tree
  String Cmd;
  TQBObjectPtr Result;  // a clone of the result; null when results were not kept or were cleared

  TCmdHistoryItem(TDateTime AStartTime, const String& ACmd) : StartTime(AStartTime), Cmd(ACmd) {}
  // A copy with a clone of the result, or without it.
  std::unique_ptr<TCmdHistoryItem> Copy(bool AWithResult) const;
};

// Oldest first, without a length limit; the worker appends while the GUI thread reads.
class TCommandHistory {
 public:
  void Add(std::unique_ptr<TCmdHistoryItem> AItem);
  void Clear();
  int32_t Length() const;
  // A copy of item Index (0-based) taken under the lock, so a concurrent Clear cannot free it under the
  // caller; null outside 0 .. Length − 1.
  std::unique_ptr<TCmdHistoryItem> GetItem(int32_t Index) const;

  // The language's view: 1 .. n, or −n .. −1 counting from the newest; anything else raises
  // "Index %d out of bounds.".
  std::unique_ptr<TCmdHistoryItem> HistItem(int32_t AIndex, bool AWithResult) const;
  void ClearResult(int32_t AIndex);

  bool SaveResults() const { return FSaveResults; }
  void SetSaveResults(bool AValue) { FSaveResults = AValue; }

 private:
  mutable std::mutex FLock;
  std::vector<std::unique_ptr<TCmdHistoryItem>> FItems;
  std::atomic<bool> FSaveResults{true};
  size_t LanguageIndexToOffset(int32_t AIndex) const;  // call under the lock
};
