// Registration of the function-value base class.
#include "QBKernelServices.h"

QBO_REGISTER(TQuorbexFunctionObject, u"function", 0, u"")
