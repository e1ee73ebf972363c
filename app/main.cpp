// Program entry: reads the command line (--help, --version, [--headless] --script FILE
// [--transcript FILE]); a scripted run plays the user on the Qt windows, or with --headless
// through the headless backend; otherwise the windows open for the user.
#include <iostream>
#include <string>

#include "command_line.h"
#include "data/thread_state.h"
#include "display.h"
#include "import/window/register.h"
#include "maintenance/register.h"
#include "places.h"
#include "platform/report/report.h"
#include "platform/ui/api/dialogs.h"
#include "platform/ui/api/procedure.h"
#include "platform/ui/headless/session.h"
#ifdef LAB2SIV_WITH_QT
#include <QApplication>

#include "platform/ui/qt/qt_run.h"
#include "platform/ui/qt/qt_script.h"
#endif
#include "shell/main.h"
#include "shell/procedures.h"

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  app::CommandLine cmd = app::parseCommandLine(args);
  switch (cmd.action) {
    case app::CommandLine::Action::Help: std::cout << app::usage(app::docsDir()); return 0;
    case app::CommandLine::Action::Version: std::cout << app::versionText(); return 0;
    case app::CommandLine::Action::Error:
      std::cerr << "lab2siv: " << cmd.error << "\nTry 'lab2siv --help'.\n";
      return 2;
    default: break;
  }
#ifdef LAB2SIV_WITH_QT
  if (!cmd.headless) {
    if (const std::string missing = app::missingDisplay(cmd.screenNamed); !missing.empty()) {
      std::cerr << missing;
      return 2;
    }
    app::endOnMissingPlatform();
  }
#endif
  // Started from the desktop entry, the program is somewhere the user did not choose; a working
  // directory that cannot be entered is said in a box (a launcher has no terminal) and on stderr.
  const std::string workDirError = app::enterWorkDir(cmd);
  if (!workDirError.empty()) std::cerr << "lab2siv: " << workDirError << "\n";
  const auto first = [workDirError] {
    if (!workDirError.empty()) ui::halt("Kan ikke starte i arbeidskatalogen: " + workDirError, 2);
    shell::Main();
  };
  // The windows the frame starts by name.
  maintenance::registerProcedures();
  // The log viewer's Print goes through the report engine.
  report::installLinePrinter("Import.pdf");
  import::registerImportWindow();
  if (cmd.action == app::CommandLine::Action::Scripted) {
    // `start NAME "LAB"` in a script calls a registered procedure on a thread of its own with
    // that laboratory in the thread's MapLab buffer, as the laboratory windows leave it.
    ui::script::setStartHandler([](const std::string& name, const std::string& lab) {
      if (!shell::procedure(name)) return false;
      return ui::startProcedure([name, lab] {
        data::thr().LAB = lab;
        data::thr().MapLab.rec.LAB = lab;
        shell::callProcedure(name);
      });
    });
#ifdef LAB2SIV_WITH_QT
    if (!cmd.headless) {
      QApplication app(argc, argv);
      report::Painting painting(argc, argv);  // the reports paint in this application
      return ui::qt::runScripted(cmd.script, cmd.transcript, first);
    }
#endif
    // Reports paint also without windows: an offscreen Qt application on this main thread.
    report::Painting painting(argc, argv);
    return ui::headless::runScripted(cmd.script, cmd.transcript, first);
  }
#ifdef LAB2SIV_WITH_QT
  return ui::qt::runProgram(argc, argv, first);
#else
  std::cerr << "lab2siv: built without windows; run it with --headless --script FILE\n";
  return 2;
#endif
}
