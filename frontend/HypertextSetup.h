// The hypertext compile inside the program: the documentation compiler behind the documentation port, page kernels
// with the front end's property store, and a missing recording on the clipboard and in a message box.
#pragma once

// Once, at start-up, before the main window's start-up timer can run the compile.
void InstallHypertextCompiler();
