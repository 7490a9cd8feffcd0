// The console status bar's texts.
#include "ConsoleStatus.h"

String OverwriteStatusText(bool AOverwrite) { return AOverwrite ? u"OVER" : u"INS"; }
