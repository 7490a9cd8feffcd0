// The value model: base class and registry, failures and signals, order and hash, lists, conversions.
#pragma once

#include "QBArray.h"
#include "QBBooleanValues.h"
#include "QBFailures.h"
#include "QBKernelDefs.h"
#include "QBKernelServices.h"
#include "QBObjectBase.h"
#include "QBObjectCompare.h"
#include "QBObjectRegistry.h"
#include "QBNumberValues.h"
#include "QBObjectText.h"
#include "QBStringValues.h"
#include "QBSubscript.h"
#include "QBValueFactories.h"
