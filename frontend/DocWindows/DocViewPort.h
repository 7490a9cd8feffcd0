// The documentation browser joined to the rest of the program: the main window's documentation port, the
// identifier search's topic requests, and the windows' end with the program.
#pragma once

// Installs the browser behind the documentation port (keeping the port it replaces for what the browser does not
// do) and behind the identifier search's F1.
void InitializeDocView();
// The open browser windows destroyed and the previous port back.
void FinalizeDocView();
