// The window watcher and the window managers' class-level reports are declared with the "Windows" window.
#pragma once

#include "WinMgrForm.h"
