#pragma once
// External commands, started in the current directory. A started program inherits no file of
// this process but its standard input, output and error.
#include <sys/types.h>

#include <atomic>
#include <chrono>
#include <string>
#include <string_view>
#include <vector>

namespace sys {

// A command line the caller waits for in its own way (a window that says it waits). Started as
// runCommand starts it, in a process group of its own, so that stopping it also stops what it
// started. Its standard input is /dev/null and its output goes to this process's standard
// error: standard output is the program's own (a scripted run's transcript).
// waitFor may run on another thread than the owner's, but not while stop() runs.
class Command {
 public:
  Command(std::string_view commandLine, bool throughInterpreter);
  ~Command();  // a command still running is stopped
  Command(const Command&) = delete;
  Command& operator=(const Command&) = delete;

  bool started() const { return pid_ > 0; }
  // True once it has ended (or never started); waits at most `timeout` for that.
  bool waitFor(std::chrono::milliseconds timeout);
  // Ends it and every process left in its group: asked to end (SIGTERM), killed (SIGKILL) when
  // it has not after `grace`. Returns once it has ended.
  void stop(std::chrono::milliseconds grace);
  // Once it has ended: whether it ran, whatever its exit code; false when it could not start
  // or the shell reported it as not found or not runnable (127, 126).
  bool ran();

 private:
  bool ended();
  void reap();
  pid_t pid_ = -1;
  bool shell_ = false;
  bool reaped_ = false;
  int exitCode_ = -1;
  std::atomic<bool> ended_{false};
};

// Runs a command line. With throughInterpreter it runs as /bin/sh -c LINE; without, the line is
// split into program and arguments (blanks separate, "double" and 'single' quotes group,
// backslash escapes the next character outside single quotes, an unclosed quote runs to the
// end of the line) and the program is started directly, looked up in PATH. Its standard input
// and output are as for Command. With wait, returns when it ends and reports
// true when it ran (whatever its exit code: the caller only asked it to run); false when it could not start, also when
// a waited shell reports the command as not found or not runnable (127, 126). A child that is not waited for is reaped
// in the background, so no zombie remains.
bool runCommand(std::string_view commandLine, bool throughInterpreter, bool wait);

// Starts `program` (looked up in PATH) with `args` as they are, never through a shell.
bool runProgram(const std::string& program, const std::vector<std::string>& args, bool wait);

// The words a command line splits into (as runCommand without the interpreter splits it).
std::vector<std::string> splitCommandLine(std::string_view commandLine);

}  // namespace sys
