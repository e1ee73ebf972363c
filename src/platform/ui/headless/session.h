#pragma once
// One headless run: installs the headless backend, starts the program's first procedure,
// lets the robot play the user and ends the run so that no thread is left behind.
// Used by tests in-process and by the program's --headless --script option.
#include <cstddef>
#include <functional>
#include <istream>
#include <memory>
#include <string>

#include "platform/ui/headless/headless_backend.h"
#include "platform/ui/headless/headless_driver.h"
#include "platform/ui/script/play.h"
#include "platform/ui/script/robot.h"
#include "platform/ui/script/transcript.h"

namespace ui::headless {

using script::kRunFailed;

class Session {
 public:
  // Resets the layer's process-wide state and installs the backend. One session at a time.
  Session();
  ~Session();  // finish() when not done yet; uninstalls the backend
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  // Mirrors the transcript into a file as it is written.
  bool transcriptFile(const std::string& path) { return transcript_.openFile(path); }
  bool start(std::function<void()> procedure, std::size_t requestedStack = 0);

  // Ends the run: waits until idle (a box still waiting fails the run), queues a close to
  // every window still open and waits until every procedure has ended (their closing steps
  // run; a box they show must have been answered). A failed run is ended by halting every
  // procedure. Writes "end CODE" and returns the exit code.
  int finish();

  script::Robot& robot() { return *robot_; }
  HeadlessBackend& backend() { return *backend_; }
  script::Transcript& transcript() { return transcript_; }
  std::string text() const { return transcript_.text(); }

 private:
  script::Transcript transcript_;
  std::unique_ptr<HeadlessBackend> backend_;
  std::unique_ptr<HeadlessDriver> driver_;
  std::unique_ptr<script::Robot> robot_;
  bool finished_ = false;
  int exitCode_ = 0;
};

// playScript with the session's robot, then finish(). Returns the exit code.
int runScript(Session& session, std::istream& script);
// The program's --headless --script FILE [--transcript FILE]: a session, `start` as the first
// procedure, the script, the transcript file (stdout when none is named). A failed run also
// prints its errors on stderr. Returns the process exit code.
int runScripted(const std::string& scriptPath, const std::string& transcriptPath, std::function<void()> start);

}  // namespace ui::headless
