// The value model: base class and registry, failures and signals, order and hash, lists, conversions.
#pragma once

#include "QBArray.h"
#include "QBFailures.h"
#include "QBKernelDefs.h"
#include "QBKernelServices.h"
#include "QBListAlgorithms.h"
#include "QBObjectBase.h"
#include "QBObjectCompare.h"
#include "QBObjectRegistry.h"
#include "QBNumberValues.h"
#include "QBMatrixValues.h"
#include "QBObjectText.h"
#include "QBSetValues.h"
#include "QBStructTypes.h"
#include "QBStructValues.h"
#include "QBSubscript.h"
#include "QBTableValues.h"
