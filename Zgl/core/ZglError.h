// The exception class of the 3D layer: every error the layer raises itself, unless a routine says otherwise.
#pragma once

#include "QBException.h"

QB_DECLARE_EXCEPTION(EZglError, Exception)
