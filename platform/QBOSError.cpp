// Operating-system errors with the system's text for their code.
#include "QBOSError.h"

#include "QBFiles.h"
#include "QBFormat.h"

EOSError::EOSError(int32_t AErrorCode)
    : Exception(Format(u"System Error.  Code: %d.\r\n%s", AErrorCode, ErrnoText(AErrorCode))),
      FErrorCode(AErrorCode) {}

void RaiseOSError(int32_t AErrorCode) { throw EOSError(AErrorCode); }
