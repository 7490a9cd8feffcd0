// Exception classes of the numeric core and the value libraries.
#pragma once

#include "QBException.h"

// Numeric domain errors (fixed English messages).
QB_DECLARE_EXCEPTION(EMathException, Exception)
QB_DECLARE_EXCEPTION(EColorException, Exception)
QB_DECLARE_EXCEPTION(EPixmapException, Exception)
QB_DECLARE_EXCEPTION(ESoundException, Exception)
QB_DECLARE_EXCEPTION(ESoundIOException, ESoundException)
QB_DECLARE_EXCEPTION(EMIDIException, Exception)
QB_DECLARE_EXCEPTION(EAttributeException, Exception)
QB_DECLARE_EXCEPTION(ETableException, Exception)
