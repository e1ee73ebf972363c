#include "platform/sys/process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <thread>

extern char** environ;

namespace sys {
namespace {

// How a child is started. Every child gets only the standard descriptors: files this process
// holds (a script, a transcript, a lock) are never inherited, whatever flags they were opened
// with.
struct Spawn {
  bool commandIo = false;  // stdin /dev/null, stdout onto our stderr
  bool ownGroup = false;   // a process group of its own, to be stopped as a whole
};

// Starts argv[0] (looked up in PATH); -1 when it could not start. glibc reports a failed exec
// from posix_spawnp itself.
pid_t spawn(const std::vector<std::string>& argv, Spawn how) {
  if (argv.empty() || argv.front().empty()) return -1;
  std::vector<char*> args;
  args.reserve(argv.size() + 1);
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);

  posix_spawn_file_actions_t files;
  posix_spawnattr_t attr;
  posix_spawn_file_actions_init(&files);
  posix_spawnattr_init(&attr);
  if (how.commandIo) {
    posix_spawn_file_actions_addopen(&files, 0, "/dev/null", O_RDONLY, 0);
    if (::fcntl(2, F_GETFD) != -1)
      posix_spawn_file_actions_adddup2(&files, 2, 1);
    else
      posix_spawn_file_actions_addopen(&files, 1, "/dev/null", O_WRONLY, 0);
  }
  posix_spawn_file_actions_addclosefrom_np(&files, 3);
  // The starting thread's blocked or ignored signals are not the command's: stop() needs SIGTERM.
  sigset_t none, defaults;
  sigemptyset(&none);
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGTERM);
  sigaddset(&defaults, SIGPIPE);
  posix_spawnattr_setsigmask(&attr, &none);
  posix_spawnattr_setsigdefault(&attr, &defaults);
  short flags = POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF;
  if (how.ownGroup) {
    flags |= POSIX_SPAWN_SETPGROUP;
    posix_spawnattr_setpgroup(&attr, 0);
  }
  posix_spawnattr_setflags(&attr, flags);

  pid_t pid = -1;
  const int rc = posix_spawnp(&pid, args[0], &files, &attr, args.data(), environ);
  posix_spawnattr_destroy(&attr);
  posix_spawn_file_actions_destroy(&files);
  return rc == 0 ? pid : -1;
}

// The child's exit code, -1 when it was killed.
int reapChild(pid_t pid) {
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return -1;
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A child nobody waits for is reaped by a small thread of its own, so it leaves no zombie.
void reapLater(pid_t pid) {
  try {
    std::thread([pid] { reapChild(pid); }).detach();
  } catch (...) {
    // No thread to spare: the zombie stays until the program ends; the command still runs.
  }
}

std::vector<std::string> commandArgv(std::string_view commandLine, bool throughInterpreter) {
  if (commandLine.find_first_not_of(" \t\r\n") == std::string_view::npos) return {};
  if (throughInterpreter) return {"/bin/sh", "-c", std::string(commandLine)};
  return splitCommandLine(commandLine);
}

bool start(const std::vector<std::string>& argv, bool wait, Spawn how) {
  const pid_t pid = spawn(argv, how);
  if (pid < 0) return false;
  if (!wait) {
    reapLater(pid);
    return true;
  }
  reapChild(pid);
  return true;
}

}  // namespace

Command::Command(std::string_view commandLine, bool throughInterpreter)
    : pid_(spawn(commandArgv(commandLine, throughInterpreter), {.commandIo = true, .ownGroup = true})),
      shell_(throughInterpreter) {}

Command::~Command() {
  if (!started() || reaped_) return;
  if (!ended()) stop(std::chrono::seconds(1));
  reap();
}

bool Command::ended() {
  if (!started() || ended_) return true;
  // WNOWAIT: the ended child stays a zombie, so its process group cannot be reused before
  // stop() has signalled what is left in it.
  siginfo_t info{};
  const int rc = ::waitid(P_PID, static_cast<id_t>(pid_), &info, WEXITED | WNOHANG | WNOWAIT);
  if ((rc == 0 && info.si_pid == pid_) || (rc < 0 && errno == ECHILD)) ended_ = true;
  return ended_;
}

bool Command::waitFor(std::chrono::milliseconds timeout) {
  const auto until =
      std::chrono::steady_clock::now() + std::min(timeout, std::chrono::milliseconds(std::chrono::hours(24)));
  auto pause = std::chrono::milliseconds(1);
  while (!ended()) {
    const auto now = std::chrono::steady_clock::now();
    if (now >= until) return false;
    std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(pause, until - now));
    pause = std::min(pause * 2, std::chrono::milliseconds(20));
  }
  return true;
}

void Command::stop(std::chrono::milliseconds grace) {
  if (!started() || reaped_) return;
  ::kill(-pid_, SIGTERM);
  waitFor(grace);
  // What did not end when asked (the command, or a process it left behind) is killed.
  ::kill(-pid_, SIGKILL);
  reap();
}

void Command::reap() {
  if (!started() || reaped_) return;
  exitCode_ = reapChild(pid_);
  reaped_ = true;
  ended_ = true;
}

bool Command::ran() {
  if (!started()) return false;
  reap();
  // The shell reports a command it could not find or run as 127 or 126.
  return !(shell_ && (exitCode_ == 127 || exitCode_ == 126));
}

std::vector<std::string> splitCommandLine(std::string_view line) {
  std::vector<std::string> words;
  std::string word;
  bool inWord = false;
  char quote = 0;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (quote == '\'') {
      if (c == '\'')
        quote = 0;
      else
        word += c;
    } else if (c == '\\' && i + 1 < line.size()) {
      word += line[++i];
      inWord = true;
    } else if (quote == '"') {
      if (c == '"')
        quote = 0;
      else
        word += c;
    } else if (c == '"' || c == '\'') {
      quote = c;
      inWord = true;
    } else if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
      if (inWord) words.push_back(std::move(word));
      word.clear();
      inWord = false;
    } else {
      word += c;
      inWord = true;
    }
  }
  if (inWord) words.push_back(std::move(word));
  return words;
}

bool runCommand(std::string_view commandLine, bool throughInterpreter, bool wait) {
  if (wait) {
    Command command(commandLine, throughInterpreter);
    return command.ran();  // waits for it to end
  }
  return start(commandArgv(commandLine, throughInterpreter), false, {.commandIo = true});
}

bool runProgram(const std::string& program, const std::vector<std::string>& args, bool wait) {
  std::vector<std::string> argv{program};
  argv.insert(argv.end(), args.begin(), args.end());
  return start(argv, wait, {});
}

}  // namespace sys
