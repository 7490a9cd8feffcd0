// The program entry's choice of mode from the first command-line parameter.
#pragma once

#include "QBString.h"

enum TStartMode : uint8_t { smWindowed, smSelfTest, smGraphicsTest, smMakeHypertext };

// The first parameter as the entry reads it, its double quotes dropped; parameters that are empty without their
// quotes (an empty pair of quotes) are skipped. Empty without parameters. Only this one parameter counts.
String FirstParameter(int argc, const char* const* argv);
// In any letter case "/selftest": the self-test without a window; "/grphtest": the windowed front end running the
// graphics test; "/makeht": the windowed front end compiling the documentation and ending; anything else, or
// nothing: the windowed front end.
TStartMode StartModeOf(const String& AFirstParameter);
