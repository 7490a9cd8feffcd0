// The kernel's command history: one item per evaluated command with its timings and, optionally, its result.
#include "QBCommandHistory.h"
#include "QBMessages.h"

#include "QBFormat.h"
#include "QBKernelDefs.h"

std::unique_ptr<TCmdHistoryItem> TCmdHistoryItem::Copy(bool AWithResult) const {
  auto c = std::make_unique<TCmdHistoryItem>(StartTime, Cmd);
  c->EvalTime = EvalTime;
  if (AWithResult && Result) c->Result = Result->Clone();
  return c;
}

void TCommandHistory::Add(std::unique_ptr<TCmdHistoryItem> AItem) {
  std::lock_guard<std::mutex> g(FLock);
  FItems.push_back(std::move(AItem));
}

void TCommandHistory::Clear() {
  std::vector<std::unique_ptr<TCmdHistoryItem>> old;
  {
    std::lock_guard<std::mutex> g(FLock);
    old.swap(FItems);
  }
  // The items die outside the lock: freeing results may take long.
}

int32_t TCommandHistory::Length() const {
  std::lock_guard<std::mutex> g(FLock);
  return static_cast<int32_t>(FItems.size());
}

std::unique_ptr<TCmdHistoryItem> TCommandHistory::GetItem(int32_t Index) const {
  std::lock_guard<std::mutex> g(FLock);
  if (Index < 0 || static_cast<size_t>(Index) >= FItems.size()) return nullptr;
  return FItems[static_cast<size_t>(Index)]->Copy(true);
}

size_t TCommandHistory::LanguageIndexToOffset(int32_t AIndex) const {
  const int64_t n = static_cast<int64_t>(FItems.size());
  const int64_t i = AIndex;
  if (i == 0 || i > n || -i > n) Raise(TMsg::IndexOutOfBounds, AIndex);
  return static_cast<size_t>(i > 0 ? i - 1 : n + i);
}

std::unique_ptr<TCmdHistoryItem> TCommandHistory::HistItem(int32_t AIndex, bool AWithResult) const {
  std::lock_guard<std::mutex> g(FLock);
  return FItems[LanguageIndexToOffset(AIndex)]->Copy(AWithResult);
}

void TCommandHistory::ClearResult(int32_t AIndex) {
  TQBObjectPtr old;
  std::lock_guard<std::mutex> g(FLock);
  old = std::move(FItems[LanguageIndexToOffset(AIndex)]->Result);
}
