// The known folders of the desktop: the user's and the machine-wide application-data folders (XDG).
#pragma once

#include <vector>

#include "QBString.h"

// $XDG_DATA_HOME, else $HOME/.local/share; empty when neither is set.
String UserAppDataFolder();
// The machine-wide application-data folders, most important first: the entries of $XDG_DATA_DIRS (else
// /usr/local/share and /usr/share), then the data folder "share" beside the running executable, which holds what the
// build ships with a program that runs from its build tree.
std::vector<String> CommonAppDataFolders();
