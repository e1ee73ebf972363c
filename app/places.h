#pragma once
// Places the program finds before anything else runs: the folder of its documentation, and the
// working directory --work-dir asks for.
#include <string>

#include "command_line.h"

namespace app {

// The folder that holds script-format.md: PREFIX/share/doc/lab2siv beside an installed
// program, the source tree's docs/ beside a built one.
std::string docsDir();

// With --work-dir, changes into the directory it names ($LAB2SIV_WORK_DIR, else the home
// directory, when it names none); the script and transcript named on the command line stay
// where the caller meant them. Returns why that failed, else "".
std::string enterWorkDir(CommandLine& cmd);

}  // namespace app
