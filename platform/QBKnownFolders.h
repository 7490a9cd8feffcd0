// The known folders of the desktop: the user's and the machine-wide application-data folders (XDG).
#pragma once

#include "QBString.h"

// $XDG_DATA_HOME, else $HOME/.local/share; empty when neither is set.
String UserAppDataFolder();
// The first entry of $XDG_DATA_DIRS, else /usr/local/share.
String CommonAppDataFolder();
