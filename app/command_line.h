#pragma once
// The program's command line: what to do, read from argv before anything opens a display.
#include <string>
#include <vector>

namespace app {

struct CommandLine {
  enum class Action { Windows, Scripted, Help, Version, Error };
  Action action = Action::Windows;
  std::string script, transcript;  // Scripted; an empty transcript goes to stdout
  bool headless = false;           // Scripted without windows
  bool workDirAsked = false;       // --work-dir: start in workDir, else $LAB2SIV_WORK_DIR, else home
  std::string workDir;
  bool screenNamed = false;  // Qt's -platform or -display names where the windows go
  std::string error;         // Error: the message for stderr
};

// Reads the options. Qt's own options (-platform NAME, -style NAME, ...) are let through for
// the window toolkit; anything else unknown is an error.
CommandLine parseCommandLine(const std::vector<std::string>& args);

// The text of --help (`docs`: the folder of the documentation) and of --version.
std::string usage(const std::string& docs);
std::string versionText();

}  // namespace app
