/*
 * Wires one scripted run together: a transcript, the headless backend writing to it, the driver
 * over the backend and the robot using the driver. The backend is installed as the ui layer's
 * backend for the session's life. start launches the program's first procedure, the script is
 * played through the robot, and finish settles the exit code once, bringing down any procedures
 * still running.
 */
#include "platform/ui/headless/session.h"

#include <iostream>
#include <sstream>

#include "platform/ui/api/procedure.h"

namespace ui::headless {

using script::endScript;
using script::playScript;
using script::readScript;
using script::reportFailure;
using script::Robot;

Session::Session() {
  // Procedures are reset before and after a session. The members are built in dependency order,
  // each holding a reference to the one before, and the backend is installed last.
  ui::resetProcedures();
  backend_ = std::make_unique<HeadlessBackend>(transcript_);
  driver_ = std::make_unique<HeadlessDriver>(*backend_);
  robot_ = std::make_unique<Robot>(*driver_);
  ui::setBackend(backend_.get());
}

Session::~Session() {
  if (!finished_) finish();
  ui::setBackend(nullptr);
  ui::resetProcedures();
}

bool Session::start(std::function<void()> procedure, std::size_t requestedStack) {
  if (ui::startProcedure(std::move(procedure), requestedStack)) return true;
  // A start failure marks the robot failed, so finish reports kRunFailed.
  robot_->fail("the first procedure could not be started");
  return false;
}

int Session::finish() {
  // Later calls return the exit code of the first call.
  if (finished_) return exitCode_;
  finished_ = true;
  Robot& r = *robot_;
  endScript(r);
  if (r.failed() || ui::runningProcedures() > 0) {
    // Nothing may hang: every procedure unwinds from its next wait.
    backend_->setQuietHalt(true);
    try {
      ui::haltProgram(kRunFailed);
    } catch (const ui::ProgramHalted&) {
      // Expected: haltProgram always unwinds its caller.
    }
    backend_->cancelAll();
    if (!ui::waitProceduresEnded(r.timeout())) transcript_.add("error: a procedure did not end");
    exitCode_ = kRunFailed;
  } else {
    // A run that ends well gives the program's own halt code if it halted, otherwise 0.
    exitCode_ = ui::programHalted() ? ui::haltCode() : 0;
  }
  transcript_.add("end " + std::to_string(exitCode_));
  return exitCode_;
}

int runScript(Session& session, std::istream& script) {
  playScript(session.robot(), session.transcript(), script);
  return session.finish();
}

int runScripted(const std::string& scriptPath, const std::string& transcriptPath, std::function<void()> start) {
  Session session;
  // An empty transcript path mirrors the transcript to standard output. An unreadable script still
  // goes through finish, so the transcript gets its end line.
  if (transcriptPath.empty()) {
    session.transcript().mirrorTo(std::cout);
  } else if (!session.transcriptFile(transcriptPath)) {
    std::cerr << "lab2siv: cannot write the transcript " << quote(transcriptPath) << "\n";
    return kRunFailed;
  }
  std::string text;
  if (!readScript(scriptPath, text)) {
    session.robot().fail("cannot read the script " + quote(scriptPath));
    return reportFailure(session.transcript(), session.finish());
  }
  std::istringstream script(text);
  // The first procedure starts before the script is played against it.
  session.start(std::move(start));
  return reportFailure(session.transcript(), runScript(session, script));
}

}  // namespace ui::headless
