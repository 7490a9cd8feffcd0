// The value model's unit: its families live in QBObjectBase, QBArray, QBFailures, QBObjectCompare, QBObjectText.
#include "QBObjects.h"
