// The kernel's execution context (what nodes and built-in functions reach of the kernel) and the request
// records of the dialog commands.
#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

#include "QBBitmap.h"
#include "QBFailures.h"
#include "QBKernelServices.h"
#include "QBSysColors.h"

class TQBKernel;

// Command 24: what the clipboard offers, read on the GUI thread where the clipboard lives: a bitmap before text,
// text before a wave sound (the block of a RIFF WAVE file).
struct TClipboardContent {
  enum TKind : uint8_t { ckNone, ckBitmap, ckText, ckWave };
  TKind Kind = ckNone;
  TBitmap Bitmap;
  String Text;
  std::vector<uint8_t> Wave;
};

// Command 9: a message box with custom buttons.
struct TMsgBoxInfo {
  String Text;
  // "information", "warning", "error" (any case) or anything else for none.
  String Icon;
  // Captions in order; "&" marks an accelerator, "&&" is a literal ampersand.
  std::vector<String> Buttons;
  int32_t DefButton = -1;     // -1: the first button
  int32_t CancelButton = -1;  // -1: none
  int32_t Result = 0;         // out: the chosen button; CancelButton when cancelled or closed

  // The caption without accelerator marks; "" for an index outside the buttons.
  String DisplayCaption(int32_t Index) const;
  std::vector<String> DisplayCaptions() const;
};

// Command 10: a line of text from the user.
struct TInputBoxInfo {
  String Caption;  // the prompt
  String DefVal;   // the initial text
  String OutText;
  bool Canceled = false;
};

// Command 17: the font a font dialog starts from and, when the user confirms, the chosen one. The colour is a
// 32-bit colour (system colours allowed).
struct TFontRequest {
  String Name = u"Sans Serif";
  int32_t Size = 9;  // points
  TColor Color = kSysColorFlag | COLOR_WINDOWTEXT;
  bool Bold = false, Italic = false, Underline = false, Strikethrough = false;
};

enum TFileDialogKind : uint8_t { fdkOpen, fdkSave };

// Command 18: an open or save dialog.
struct TFileDialogInfo {
  TFileDialogKind DialogKind = fdkOpen;
  String FileName;  // in: initial name; out: the chosen file (open without multiple selection, save)
  // Each a display name and a file mask separated by "|".
  std::vector<String> Filters;
  std::vector<String> Files;  // out: the chosen files of a multiple selection
  bool MultiSel = false;
  String DefaultExt;  // save: with or without a leading full stop
  bool Canceled = false;
};

// The per-kernel evaluation state: the last failure under its own lock, the recursion depth and the
// session's format options. Every other operation goes to the kernel.
class TExecutionContext : public TExecutionContextRef {
 public:
  // Raises "Cannot create an execution context without specifying a kernel." for nullptr.
  explicit TExecutionContext(TQBKernel* AKernel);
  ~TExecutionContext() override;

  TQBKernel* const Kernel;

  // Recursion depth 0; the kernel calls it before each evaluation.
  void Init() { FRecursionDepth = 0; }
  // Only the evaluating thread counts, so plain relaxed stores do: a locked increment on every function node
  // would cost more than the node itself.
  void EnterFcn() override { AddDepth(1); }
  void LeaveFcn() override { AddDepth(-1); }
  int32_t RecursionDepth() override { return FRecursionDepth.load(std::memory_order_relaxed); }

  // A copy of the last failure (the caller's), nullptr when the last evaluation succeeded.
  std::unique_ptr<TQuorbexFailure> _LastError() const;
  // Takes the failure itself (nullptr clears) and frees the previous one.
  void SetLastError(std::unique_ptr<TQuorbexFailure> AFailure);
  TQBObjectPtr GetLastError() override;

  bool Perform(int32_t ACommand, intptr_t AParam1, intptr_t AParam2, intptr_t AParam3, intptr_t AParam4) override;

  bool Restricted() override;
  bool AbortCurrent() override;
  bool EnterPause() override;
  void SetEnterPause(bool AValue);
  // The kernel's events; a missing abort or resume event raises ERuntimeException.
  TKernelEvent* AbortCurrentEvent() override;
  TKernelEvent* ResumeEvent() override;
  TKernelEvent* EnterPauseEvent() override;
  const std::atomic<uint8_t>* Requests() override;
  void NotifyPause() override;
  void NotifyResume() override;
  int32_t WaitForEither(TKernelEvent* AFirst, TKernelEvent* ASecond) override;
  int32_t WaitForEvents(const std::vector<TKernelEvent*>& AEvents, int32_t ATimeoutMs) override;

  void LoadDefVars() override;
  // On the GUI thread straight from the root store; elsewhere through the kernel's callback window.
  TQBObjectPtr GetPropVal(const String& AKey) override;
  TDateTime StartTime() override;
  TGUID SessionID() override;

  void BufferAppend(const String& ABufferName, const String& AText) override;
  void ClearBuffer(const String& ABufferName) override;
  void RemoveBuffer(const String& ABufferName) override;
  String GetBufferText(const String& ABufferName) override;
  std::vector<String> GetBuffers() override;
  void ClearAllBuffers() override;

  int32_t HistLength() override;
  std::unique_ptr<TCmdHistoryItem> HistItem(int32_t AIndex) override;
  std::unique_ptr<TCmdHistoryItem> HistItemNoObj(int32_t AIndex) override;
  void ClearHistory() override;
  void ClearHistoryRes(int32_t AIndex) override;
  void SaveHistory(bool AState) override;

  TFormatOptions FormatOptions() override;
  void SetFormatOptions(const TFormatOptions& AValue) override;
  TFormatOptions::TNumberOptions NumberFormatOptions() override;

  TObjStoreStack* StoreStack() override;
  TPropertyStore* PropertyStore() override;

 private:
  mutable std::mutex FLastErrorCS;
  std::unique_ptr<TQuorbexFailure> FLastError;
  std::atomic<int32_t> FRecursionDepth{0};
  void AddDepth(int32_t ADelta) {
    FRecursionDepth.store(FRecursionDepth.load(std::memory_order_relaxed) + ADelta, std::memory_order_relaxed);
  }
  mutable std::mutex FFormatCS;
  TFormatOptions FFormatOptions;
};
