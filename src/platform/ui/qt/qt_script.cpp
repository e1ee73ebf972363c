/*
 * Runs a script against the real Qt windows. runScripted opens the transcript, starts the backend
 * run and plays the script on a thread of its own, while the calling thread runs a local event
 * loop until the player posts its end. finishScripted settles the exit code. The quietHalt flag is
 * shared between the player and the recorder, so a failed run's forced halt writes no "halt" line.
 */
#include "platform/ui/qt/qt_script.h"

#include <QApplication>
#include <QEventLoop>
#include <atomic>
#include <iostream>
#include <sstream>
#include <thread>

#include "platform/ui/api/procedure.h"
#include "platform/ui/qt/gui_call.h"
#include "platform/ui/qt/qt_backend.h"
#include "platform/ui/qt/qt_driver.h"
#include "platform/ui/qt/qt_run.h"
#include "platform/ui/script/play.h"
#include "platform/ui/script/robot.h"

namespace ui::qt {

using ui::script::kRunFailed;

int finishScripted(ui::script::Robot& r, ui::script::Transcript& t, std::atomic<bool>& quietHalt) {
  ui::script::endScript(r);
  int code = 0;
  // A failed script or a procedure still running ends in a forced halt with kRunFailed. Otherwise
  // the code is the program's own halt code, or 0 if it never halted.
  if (r.failed() || ui::runningProcedures() > 0) {
    quietHalt = true;
    try {
      ui::haltProgram(kRunFailed);
    } catch (const ui::ProgramHalted&) {
      // Expected: haltProgram always unwinds its caller.
    }
    if (!r.waitEndedQuietly()) t.add("error: a procedure did not end");
    code = kRunFailed;
  } else {
    code = ui::programHalted() ? ui::haltCode() : 0;
  }
  t.add("end " + std::to_string(code));
  return code;
}

int runScripted(const std::string& scriptPath, const std::string& transcriptPath, std::function<void()> start) {
  ui::script::Transcript transcript;
  if (transcriptPath.empty()) {
    transcript.mirrorTo(std::cout);
  } else if (!transcript.openFile(transcriptPath)) {
    std::cerr << "lab2siv: cannot write the transcript " << ui::script::quote(transcriptPath) << "\n";
    return kRunFailed;
  }
  int code = kRunFailed;
  {
    QtRun run;
    std::atomic<bool> quietHalt{false};
    // A halt that ends a failed run is not the program's own: no "halt" line.
    run.backend().setRecorder([&](std::string line) {
      // rfind from position 0 only matches a line that starts with "halt ".
      if (quietHalt && line.rfind("halt ", 0) == 0) return;
      transcript.add(std::move(line));
    });
    QtDriver driver(run.backend(), transcript);
    ui::script::Robot robot(driver);
    std::string text;
    const bool readable = ui::script::readScript(scriptPath, text);
    std::istringstream script(text);
    if (!readable)
      robot.fail("cannot read the script " + ui::script::quote(scriptPath));
    else if (!run.start(std::move(start)))
      robot.fail("the first procedure could not be started");
    QEventLoop loop;
    // The script waits for the GUI, so it plays on a thread of its own; the loop here ends with it.
    std::thread player([&] {
      if (!robot.failed()) ui::script::playScript(robot, transcript, script);
      code = finishScripted(robot, transcript, quietHalt);
      // The loop may only be quit on the GUI thread, so the quit is posted there. The player
      // refers to loop and code by reference, which holds because join follows exec.
      guiPost([&loop] { loop.quit(); });
    });
    loop.exec();
    player.join();
    // The recorder refers to quietHalt, which ends with this block, so it is removed before
    // leaving.
    run.backend().setRecorder(nullptr);
  }
  return ui::script::reportFailure(transcript, code);
}

}  // namespace ui::qt
