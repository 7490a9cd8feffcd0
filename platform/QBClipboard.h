// The clipboard and the default beep as the core sees them; the front end installs the real ones.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

constexpr uint32_t CF_WAVE = 12;
constexpr uint32_t MB_OK = 0;

class IClipboard {
 public:
  virtual ~IClipboard() = default;
  // Replaces the clipboard's content with one block in one format; the block then belongs to it.
  virtual void SetData(uint32_t AFormat, std::vector<uint8_t> ABlock) = 0;
  virtual bool GetData(uint32_t AFormat, std::vector<uint8_t>& ABlock) const = 0;
};

// The process's clipboard: the installed one, or an in-memory one (headless use and tests).
IClipboard& Clipboard();
void SetClipboard(std::unique_ptr<IClipboard> AClipboard);

// The default beep; headless it counts the beeps, the front end installs the audible one.
using TBeepHook = void (*)(uint32_t AType);
void SetBeepHook(TBeepHook AHook);
void MessageBeep(uint32_t AType);
uint32_t HeadlessBeepCount();
