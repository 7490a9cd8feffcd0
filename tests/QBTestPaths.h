// Where a test finds the build's programs and the tree's data, worked out from the test executable's own place.
// The build defines the places relative to those folders (QB_FEPROBE "tools/qbfe-probe"), so the compile commands name
// no absolute path and a clone in another folder hits the compiler cache.
#pragma once

// A path below the build folder (the folder above the one holding the test executable).
const char* QBBuildPath(const char* ARelative);
// A path below the source tree.
const char* QBSourcePath(const char* ARelative);
