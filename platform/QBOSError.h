// The run-time library's operating-system error: a failed system call's error code with its message.
#pragma once

#include <cstdint>

#include "QBException.h"

class EOSError : public Exception {
 public:
  // "System Error.  Code: %d." CR LF and the system's text for the code.
  explicit EOSError(int32_t AErrorCode);
  EOSError(String AMessage, int32_t AErrorCode) : Exception(std::move(AMessage)), FErrorCode(AErrorCode) {}
  int32_t ErrorCode() const { return FErrorCode; }

 private:
  int32_t FErrorCode;
};

// Raises EOSError for an errno value.
[[noreturn]] void RaiseOSError(int32_t AErrorCode);
