#pragma once
// Whether the windows have somewhere to open, asked before Qt is started: Qt ends a program
// without a display in an abort whose text points nowhere useful.
#include <string>

namespace app {

// The line to print when the windows cannot open (empty when they can, as far as can be told
// beforehand): no Qt platform or display named (`screenNamed`: -platform or -display;
// QT_QPA_PLATFORM) and no display in the environment.
std::string missingDisplay(bool screenNamed);

// The same line when Qt itself finds no platform to open on (a display that does not answer):
// the program says it and ends with 2 instead of aborting.
void endOnMissingPlatform();

}  // namespace app
