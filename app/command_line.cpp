/*
 * Parses the program's arguments into a CommandLine and builds the --help and --version text.
 * parseCommandLine walks the arguments once. Help and version return at once, and every error goes
 * through the fail lambda. Qt's window options are stepped over together with their values, and
 * the checks after the loop choose between the windowed and the scripted run. usage puts the
 * documentation folder in place of each DOCS in its text.
 */
#include "command_line.h"

#include <array>
#include <string_view>

#include "lab2siv_version.h"

namespace app {

namespace {

// Options the Qt toolkit reads itself, with a value.
constexpr std::array<std::string_view, 7> kQtWithValue = {"-platform",   "-platformtheme", "-display",        "-style",
                                                          "-stylesheet", "-geometry",      "-qwindowgeometry"};

// The Qt option `a` is (given as "-name value" or "-name=value"), empty when it is none.
std::string_view qtOption(std::string_view a, bool& takesValue) {
  // Each name matches either whole or as a prefix followed by '='. "-style" sets takesValue, but
  // "-style=Fusion" returns "-style" and leaves it false. "-stylesheet=x" does not match "-style"
  // because its seventh character is 's', not '='.
  for (std::string_view o : kQtWithValue) {
    if (a == o) {
      takesValue = true;
      return o;
    }
    if (a.size() > o.size() && a.substr(0, o.size()) == o && a[o.size()] == '=') return o;
  }
  // -reverse takes no value, so takesValue stays false.
  return a == "-reverse" ? a : std::string_view();
}

}  // namespace

CommandLine parseCommandLine(const std::vector<std::string>& args) {
  CommandLine out;
  bool headless = false;
  // Returns a copy of the result with the error set, so `return fail(...)` ends parsing at once.
  const auto fail = [&](std::string message) {
    out.action = CommandLine::Action::Error;
    out.error = std::move(message);
    return out;
  };
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // "--name VALUE" or "--name=VALUE"; true when `a` is the option.
    const auto valued = [&](std::string_view name, std::string& into) -> bool {
      if (a == name) {
        if (i + 1 < args.size())
          into = args[++i];
        else
          out.error = std::string(name) + " needs a file name";
        return true;
      }
      // "--script=" with nothing after it stores an empty name, which later counts as no script.
      if (a.size() > name.size() && a.compare(0, name.size(), name) == 0 && a[name.size()] == '=') {
        into = a.substr(name.size() + 1);
        return true;
      }
      return false;
    };
    // Reset for each argument, since qtOption only ever sets it to true.
    bool qtValue = false;
    if (a == "--help" || a == "-h") {
      out.action = CommandLine::Action::Help;
      return out;
    } else if (a == "--version") {
      out.action = CommandLine::Action::Version;
      return out;
    } else if (a == "--headless") {
      headless = true;
    } else if (a == "--work-dir" || a.rfind("--work-dir=", 0) == 0) {
      out.workDirAsked = true;
      // "--work-dir" is 10 characters, so a longer argument is the "=DIR" form, and substr(11)
      // drops "--work-dir=". The bare form takes no following argument; then workDir stays empty
      // and the directory comes from the environment.
      if (a.size() > 10) out.workDir = a.substr(11);
    } else if (valued("--script", out.script) || valued("--transcript", out.transcript)) {
      if (!out.error.empty()) return fail(out.error);
    } else if (const std::string_view o = qtOption(a, qtValue); !o.empty()) {
      // The value is only skipped, never stored; main hands the whole argv to Qt, which reads it.
      // "-platform=offscreen" also marks the screen as named.
      if (qtValue && ++i >= args.size()) return fail(a + " needs a value");
      if (o == "-platform" || o == "-display") out.screenNamed = true;
    } else if (!a.empty() && a[0] == '-') {
      return fail("unknown option " + a);
    } else {
      return fail("unexpected argument " + a);
    }
  }
  // These checks run only after every argument has been read, so the order of the options does not
  // matter.
  if (headless && out.script.empty()) return fail("--headless needs --script FILE");
  if (out.script.empty() && !out.transcript.empty()) return fail("--transcript goes with --script");
  // Without a script the action stays Windows, and headless needs no copying because it was
  // refused above.
  if (!out.script.empty()) {
    out.action = CommandLine::Action::Scripted;
    out.headless = headless;
  }
  return out;
}

std::string versionText() { return std::string("lab2siv ") + lab2siv::kVersion + " (" + lab2siv::kVersionDate + ")\n"; }

std::string usage(const std::string& docs) {
  // Each DOCS in this text stands for the documentation folder and is replaced below.
  std::string text = R"(Usage: lab2siv [OPTION]...
Imports laboratory results (dBase/FoxPro exports) into the wastewater-plant registry.

  --script FILE [--transcript FILE]
                     the user played by the script FILE (verbs in DOCS/script-format.md)
                     on the real windows, through Qt's own key, mouse and wheel events;
                     the transcript goes to FILE, else to stdout. Exit code 0 (or the
                     program's own), 2 when the script fails.
  --headless         with --script: the same run without windows (no display needed)
  --work-dir[=DIR]   start in DIR, else in $LAB2SIV_WORK_DIR, else in the home directory
                     (the desktop entry starts the program so)
  --help             print this text and exit
  --version          print the version and exit
  Qt's window options (-platform NAME, -display DISPLAY, -style NAME, ...) are passed on.

Where it keeps its files:
  current directory  the program's own files (Lab2Siv.Tps, Labuser.tps) and the dataset list
                     Datasett.tps: start the program in its working directory
  settings file      Siv2000.ini (section [Datasett] names the dataset, [PROVEX] the choices)
                     in $LAB2SIV_SYSTEM_DIR, else $XDG_CONFIG_HOME, else ~/.config
  data directory     the registry's files, the directory that Datasett.tps gives for the
                     chosen dataset (chosen in the settings window); when it is blank they
                     go to $LAB2SIV_DRIVE_ROOT, else $XDG_DATA_HOME/lab2siv, else
                     ~/.local/share/lab2siv

Environment:
  LAB2SIV_SYSTEM_DIR   directory of Siv2000.ini
  LAB2SIV_WORK_DIR     the working directory --work-dir (and so the desktop entry) starts in
  XDG_CONFIG_HOME      directory of Siv2000.ini when LAB2SIV_SYSTEM_DIR is not set
  LAB2SIV_DRIVE_ROOT   where names that begin with "\" resolve and a blank data directory's
                       files go (default $XDG_DATA_HOME/lab2siv, else ~/.local/share/lab2siv)
  XDG_DATA_HOME        holds lab2siv/ when LAB2SIV_DRIVE_ROOT is not set
  LAB2SIV_ICONS        directory searched for the windows' icon files
  VISUAL, EDITOR       the editor for batch files from the settings window
  QT_QPA_PLATFORM      Qt's window platform (offscreen, xcb, wayland)

A demo working directory: lab2siv-demo DIR, then start lab2siv in DIR with
LAB2SIV_SYSTEM_DIR=DIR/system.

Documentation in DOCS: script-format.md (scripts and transcripts), demo.md (the
demo working directory) and, installed, README.md (first steps, a dataset of your own;
in the source tree it is the top folder's README.md).
)";
  // Each search starts after the folder put in, which may itself hold "DOCS".
  for (std::size_t at = 0; (at = text.find("DOCS", at)) != std::string::npos; at += docs.size())
    text.replace(at, 4, docs);
  return text;
}

}  // namespace app
